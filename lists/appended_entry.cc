#include "lists/appended_entry.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "config/keywords.h"
#include "config/settings.h"
#include "diz/diz_reader.h"
#include "host/dos_path.h"
#include "util/strings.h"

namespace {

/// The file behind the reader's questions, a bounded piece at a time.
ArchiveSource FileSource(host::Host& h, const std::string& path,
                         std::uint64_t size) {
  ArchiveSource source;
  source.size = size;
  source.read = [&h, path](std::uint64_t offset, std::size_t max,
                           std::string* out, std::string* err) {
    switch (h.ReadFileRange(path, offset, max, out, err)) {
      case host::ReadStatus::kOk:
        return true;
      case host::ReadStatus::kNotFound:
        *err = "file gone";
        return false;
      case host::ReadStatus::kError:
        break;
    }
    return false;
  };
  return source;
}

/// True for the outcomes that leave a file bare for a reason worth a line:
/// a file that is no archive, or an archive without a description, is
/// simply appended as before.
bool IsWorthANote(DizOutcome outcome) {
  return outcome != DizOutcome::kFound && outcome != DizOutcome::kNoArchive &&
         outcome != DizOutcome::kNoDescription;
}

}  // namespace

std::vector<std::string> DizLinesForList(const std::vector<std::string>& lines,
                                         Charset target, char template_char) {
  CharsetConverter converter;
  std::string err;
  // Without a converter for the pair the bytes stay as they are, which is
  // right for code page 437 and no worse than a bare name elsewhere.
  converter.Open(Charset::kCp437, target, &err);
  std::vector<std::string> converted;
  converted.reserve(lines.size());
  for (const std::string& line : lines) {
    std::string text = converter.Convert(line);
    std::replace(text.begin(), text.end(), template_char, ' ');
    converted.push_back(std::move(text));
  }
  return converted;
}

std::vector<std::string> AppendedDescription(host::Host& h,
                                             const SettingsBlock& area,
                                             const std::string& host_dir,
                                             const host::FoundFile& file,
                                             std::string* note) {
  note->clear();
  if (!area.DIZ) return {};
  const DizResult diz =
      ReadDiz(FileSource(h, host::JoinHostPath(host_dir, file.name), file.size),
              area.DIZLINES);
  if (diz.outcome == DizOutcome::kFound) {
    return DizLinesForList(diz.lines, TextCharset(area), area.TEMPLATECHAR);
  }
  if (IsWorthANote(diz.outcome)) {
    *note = "No description from " + file.name + " (" + diz.reason + ")";
  }
  return {};
}

std::string AppendedLines(const std::string& name_field,
                          const std::vector<std::string>& description,
                          int indent, const std::string& line_end) {
  if (description.empty()) return name_field + line_end;
  // The lists trim the first line anyway; the description list need not
  // keep the blanks that centred it in the DIZ.
  std::string lines =
      name_field + ' ' + TrimSide(description.front(), 'L', ' ') + line_end;
  const std::string blanks(static_cast<std::size_t>(std::max(indent, 0)), ' ');
  for (std::size_t i = 1; i < description.size(); ++i) {
    lines += blanks + description[i] + line_end;
  }
  return lines;
}
