#include "lists/entry_format.h"

#include <utility>

#include "config/settings.h"
#include "host/dos_files.h"
#include "host/dos_name.h"
#include "host/dos_path.h"
#include "host/host.h"
#include "host/text_file.h"
#include "util/strings.h"

void FileEntryLineInto(std::string* line, std::string_view name_field,
                       std::uint64_t size, std::string_view date_text,
                       char mark, std::string_view description,
                       int bytes_width, Charset charset) {
  // Sizes are 64-bit; a number wider than the column pushes the rest of the
  // line to the right instead of being cut.
  char digits[24];
  std::size_t count = 0;
  do {
    digits[sizeof digits - 1 - count++] = static_cast<char>('0' + size % 10);
    size /= 10;
  } while (size != 0);
  line->assign(name_field);
  *line += ' ';
  if (static_cast<int>(count) < bytes_width) {
    line->append(static_cast<std::size_t>(bytes_width) - count, ' ');
  }
  line->append(digits + sizeof digits - count, count);
  *line += ' ';
  *line += date_text;
  *line += mark;
  *line += ' ';
  *line += description;
  if (line->size() > kShortStringMax) {
    line->resize(PrefixBytes(charset, *line, kShortStringMax));
  }
}

std::string FileEntryLine(std::string_view name_field, std::uint64_t size,
                          std::string_view date_text, char mark,
                          std::string_view description, int bytes_width,
                          Charset charset) {
  std::string line;
  FileEntryLineInto(&line, name_field, size, date_text, mark, description,
                    bytes_width, charset);
  return line;
}

void OfflineEntryLineInto(std::string* line, std::string_view name_field,
                          const std::string& offline_descr,
                          std::string_view description, int bytes_width,
                          Charset charset) {
  line->assign(name_field);
  *line += ' ';
  *line += PadCentre(charset, offline_descr, bytes_width + 10);
  *line += ' ';
  *line += description;
  if (line->size() > kShortStringMax) {
    line->resize(PrefixBytes(charset, *line, kShortStringMax));
  }
}

std::string OfflineEntryLine(std::string_view name_field,
                             const std::string& offline_descr,
                             std::string_view description, int bytes_width,
                             Charset charset) {
  std::string line;
  OfflineEntryLineInto(&line, name_field, offline_descr, description,
                       bytes_width, charset);
  return line;
}

namespace {

// The include list of the area, read whole.
bool ReadIncludeList(ListRun& list_run, const SettingsBlock& area,
                     std::string* contents, RunError* error) {
  std::string err;
  if (host::ReadDosFile(list_run.host, area.INCLUDE, contents, &err) ==
      host::ReadStatus::kOk) {
    return true;
  }
  // It was there when the configuration was checked: an include list that
  // is gone or unreadable now is a configuration fault.
  return Fail(error, exit_code::kConfig,
              WithReason("Couldn't read " + area.INCLUDE, err));
}

// A request line per include-list line: AREADIR and the line as read, or,
// with host_dir, the host directory and the trimmed pattern (none for empty
// and comment lines, "*" for "*.*"); the password after either.
bool WriteIncludeLines(ListRun& list_run, const SettingsBlock& area,
                       const std::string* host_dir, ListKind list,
                       RunError* error) {
  std::string contents;
  if (!ReadIncludeList(list_run, area, &contents, error)) return false;
  std::string suffix;
  if (!area.BTPASSWORD.empty()) suffix = " !" + area.BTPASSWORD;
  host::TextLineReader reader(std::move(contents));
  std::string line, text;
  while (reader.Next(&line)) {
    if (host_dir == nullptr) {
      text = CutShort(area.AREADIR + line + suffix);
    } else {
      std::string pattern = TrimChar(line, ' ');
      if (pattern.empty() || pattern[0] == ';') continue;
      if (pattern == "*.*") pattern = "*";
      // A file name, never cut: a request processor would open another file.
      text = host::JoinHostPath(*host_dir, pattern) + suffix;
    }
    if (!AppendListLine(list_run.host, list_run.lists, list, text, error)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool WriteDirectoryEntry(ListRun& list_run, const SettingsBlock& area,
                         ListKind list, RunError* error) {
  return AppendListLine(list_run.host, list_run.lists, list,
                        host::RemoveBackslash(area.AREADIR), error);
}

bool WritePatternEntries(ListRun& list_run, const SettingsBlock& area,
                         ListKind list, RunError* error) {
  return WriteIncludeLines(list_run, area, nullptr, list, error);
}

bool WriteHostPatternEntries(ListRun& list_run, const SettingsBlock& area,
                             const std::string& host_dir, ListKind list,
                             RunError* error) {
  return WriteIncludeLines(list_run, area, &host_dir, list, error);
}

bool WriteHostDirectoryEntry(ListRun& list_run, const std::string& host_dir,
                             ListKind list, RunError* error) {
  return AppendListLine(list_run.host, list_run.lists, list, host_dir, error);
}
