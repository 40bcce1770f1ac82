#include "lists/files_bbs.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "config/keywords.h"
#include "host/dir_search.h"
#include "host/dos_files.h"
#include "host/dos_name.h"
#include "host/dos_path.h"
#include "host/file_owner.h"
#include "host/replacement.h"
#include "host/text_file.h"
#include "lists/appended_entry.h"
#include "lists/area_directory.h"
#include "lists/long_entry.h"
#include "templates/wrap.h"
#include "util/strings.h"
#include "util/wildcard.h"

namespace {

/// Width of the name field at the start of a description line.
constexpr std::size_t kNameField = 12;

bool ListFailure(RunError* error, const std::string& message,
                 const std::string& reason = std::string()) {
  return Fail(error, exit_code::kFilesBbs, WithReason(message, reason));
}

/// The patterns of one include or exclude list.
bool LoadPatterns(host::Host& h, const std::string& name,
                  std::vector<std::string>* patterns, RunError* error) {
  std::string contents, err;
  if (host::ReadDosFile(h, name, &contents, &err) != host::ReadStatus::kOk) {
    return Fail(error, exit_code::kConfig,
                WithReason("Couldn't read " + name, err));
  }
  host::TextLineReader reader(std::move(contents));
  std::string line;
  while (reader.Next(&line)) {
    std::string pattern = TrimChar(line, ' ');
    if (pattern.empty() || pattern[0] == ';') continue;
    patterns->push_back(std::move(pattern));
  }
  return true;
}

/// Creates path as a new file holding contents; false when any part of it
/// fails. Only a new file is made: nothing at the path is ever replaced.
bool WriteNewFile(host::Host& h, const std::string& path,
                  const std::string& contents) {
  host::FileOwner file(h, h.OpenForWriting(path, host::OpenMode::kCreateNew));
  if (!file.is_open()) return false;
  bool written = h.Write(file.get(), contents);
  // Closed also when the write failed, so no handle is left behind.
  return file.Close() && written;
}

/// Copies the list to its backup a piece at a time, every byte of it (lines
/// of any length, Ctrl-Z and all); the backup replaces the previous one only
/// once it is complete. A list that fits in one piece is kept in *whole, so
/// that it is read once.
bool CopyToBackup(host::Host& h, const std::string& list_path,
                  const std::string& backup_path,
                  std::optional<std::string>* whole, std::string* err) {
  std::string piece;
  std::uint64_t offset = 0;
  if (h.ReadFileAt(list_path, offset, host::kReadPieceBytes, &piece, err) !=
      host::ReadStatus::kOk) {
    return false;
  }
  host::Replacement r;
  if (!host::StartReplacement(h, backup_path, &r, err)) return false;
  const bool one_piece = piece.size() < host::kReadPieceBytes;
  for (;;) {
    if (!h.Write(r.file, piece)) {
      host::DropReplacement(h, &r);
      return false;
    }
    if (piece.size() < host::kReadPieceBytes) break;
    offset += piece.size();
    if (h.ReadFileAt(list_path, offset, host::kReadPieceBytes, &piece, err) !=
        host::ReadStatus::kOk) {
      host::DropReplacement(h, &r);
      return false;
    }
  }
  if (!host::FinishReplacement(h, &r, err)) return false;
  if (one_piece) *whole = std::move(piece);
  return true;
}

/// The directory of a host path as HostPath joins names to it: "" for a
/// name without one.
std::string JoinedDirectory(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

/// The one directory search of the area: the rewrite's lookups, the new
/// files, and the area scan after the maintenance all use it. A directory
/// that cannot be read is no empty one: with DELOFFLINES every entry would
/// go. spelling, when given, sees every name of the directory.
bool ListAreaDirectory(host::Host& h, const SettingsBlock& area,
                       AreaDirectory* directory, RunError* error,
                       host::SpellingSearch* spelling = nullptr) {
  std::string err;
  if (directory->Read(h, area.AREADIR, TextCharset(area), area.LONGNAMES,
                      &err, spelling) == host::ReadStatus::kError) {
    return ListFailure(error, "Couldn't read " + area.AREADIR, err);
  }
  return true;
}

/// A backup found in a spelling of its own, which the output check could
/// not know without listing the directory, must not be one of the files the
/// run may not write over (a link to one).
bool CheckFoundBackup(host::Host& h, const KnownBackups& known,
                      const std::string& backup, const std::string& path,
                      RunError* error) {
  const host::FileStatus status = h.Stat(path);
  if (status.type == host::EntryType::kError) {
    return Fail(error, exit_code::kConfig,
                WithReason("Couldn't read " + backup, status.error));
  }
  if (status.type != host::EntryType::kFile &&
      status.type != host::EntryType::kDirectory) {
    return true;
  }
  const auto it = known.protected_files.find({status.device, status.inode});
  if (it == known.protected_files.end()) return true;
  return Fail(error, exit_code::kConfig,
              backup + " would overwrite " + it->second);
}

/// The file just written at path, in the listing of the area directory
/// that was taken before it was written.
bool PutWrittenFile(host::Host& h, const SettingsBlock& area,
                    const std::string& name, const std::string& path,
                    AreaDirectory* directory, RunError* error) {
  const host::FileStatus status = h.Stat(path);
  if (status.type == host::EntryType::kError) {
    return ListFailure(error, "Couldn't read " + name, status.error);
  }
  const std::string entry = host::HostNameOf(path);
  if (status.type == host::EntryType::kFile &&
      host::SearchFinds(entry, area.LONGNAMES)) {
    directory->PutFile(entry, status.size, status.modified);
  }
  return true;
}

/// The old list's backup, or the list itself created with one empty line
/// when it is missing; then the listing of the area directory, which holds
/// what was written. A list of one piece comes back in *whole (a new one
/// too); a larger one is read again, a piece at a time, by the rewrite.
/// A backup that the output check found in neither common spelling is
/// looked for in the listing, taken first for that (KnownBackups).
bool BackUpAndList(host::Host& h, const SettingsBlock& area,
                   const std::string& list_path,
                   const KnownBackups* known_backups, AreaDirectory* directory,
                   std::optional<std::string>* whole, RunError* error) {
  const std::string& list = area.FILESBBS;
  std::string err;
  const bool exists = host::FileExists(h, list, &err);
  if (!err.empty()) return ListFailure(error, "Couldn't read " + list, err);
  if (!exists) {
    // Only a new file is made: a read-only list, a directory or a link of
    // that name is left alone, as DOS refused to create over them.
    if (!WriteNewFile(h, list_path, "\r\n")) {
      return ListFailure(error, "Couldn't create " + list);
    }
    *whole = "\r\n";
    return ListAreaDirectory(h, area, directory, error);
  }
  std::string backup = BackupName(list), backup_path;
  const auto known = known_backups
                         ? known_backups->paths.find(list)
                         : std::map<std::string, std::string>::const_iterator();
  const bool is_known = known_backups && known != known_backups->paths.end();
  if (is_known) {
    backup_path = known->second;
  } else if (!ResolveBackup(h, list, list_path, &backup, &backup_path, &err)) {
    return ListFailure(error, "Couldn't make backup of " + list, err);
  }
  // A backup in neither common spelling that lies in the area directory is
  // looked for in the area's listing, which is then taken first.
  const std::string dir = JoinedDirectory(list_path);
  std::optional<host::SpellingSearch> spelling;
  if (is_known && known_backups->unsettled.count(list) != 0) {
    std::string area_path;
    if (!host::HostPath(h, area.AREADIR, &area_path, &err)) {
      return ListFailure(error, "Couldn't read " + area.AREADIR, err);
    }
    if (area_path == dir) spelling.emplace(host::LastComponent(backup));
  }
  if (spelling) {
    if (!ListAreaDirectory(h, area, directory, error, &*spelling)) return false;
    if (spelling->found()) {
      backup_path = host::JoinHostPath(dir, spelling->spelling());
      if (backup_path == list_path &&
          !ResolveBackup(h, list, list_path, &backup, &backup_path, &err)) {
        return ListFailure(error, "Couldn't make backup of " + list, err);
      }
      if (!CheckFoundBackup(h, *known_backups, backup, backup_path, error)) {
        return false;
      }
    }
  }
  if (!CopyToBackup(h, list_path, backup_path, whole, &err)) {
    return ListFailure(error, "Couldn't make backup of " + list, err);
  }
  return spelling ? PutWrittenFile(h, area, backup, backup_path, directory,
                                   error)
                  : ListAreaDirectory(h, area, directory, error);
}

/// The upper-cased head (first twelve characters) of a line or a name, kept
/// without a string of its own: a list may have a million lines.
struct Head {
  char text[kNameField];
  std::uint8_t size;

  std::string_view view() const { return {text, size}; }
  bool operator<(const Head& other) const { return view() < other.view(); }
  bool StartsWith(std::string_view key) const {
    return view().substr(0, key.size()) == key;
  }
};

Head MakeHead(std::string_view text, Charset charset) {
  Head head;
  head.size = static_cast<std::uint8_t>(std::min(text.size(), kNameField));
  for (std::size_t i = 0; i < head.size; ++i) {
    head.text[i] = CharsetUpCase(charset, text[i]);
  }
  return head;
}

/// Answers the new-files step's "does a line, or a name added a moment
/// before, start with this name" (README beside README.TXT).
class ListedHeads {
 public:
  void AddLine(std::string_view line, Charset charset) {
    MakeRoomInListing(&lines_);
    lines_.push_back(MakeHead(line, charset));
  }
  /// Called once every line is in, before the first Listed.
  void Sort() {
    // Most lists are kept in order, with the files added last at the end.
    auto tail = std::is_sorted_until(lines_.begin(), lines_.end());
    if (tail == lines_.end()) return;
    std::sort(tail, lines_.end());
    std::inplace_merge(lines_.begin(), tail, lines_.end());
  }

  /// Names are asked in search order, which mostly is the order of the
  /// heads too: the search starts where the last one ended.
  bool Listed(const Head& key) {
    return StartsWithFrom(lines_, key, &line_cursor_) ||
           StartsWith(added_, key) ||
           (!late_.empty() && StartsWithIn(late_, key));
  }
  /// Names come in search order, which is their upper-cased order but for
  /// national letters: those few that come out of order are kept apart.
  void AddName(const Head& key) {
    if (added_.empty() || !(key < added_.back())) {
      added_.push_back(key);
    } else {
      late_.insert(key);
    }
  }

 private:
  static bool StartsWith(const std::vector<Head>& sorted, const Head& key) {
    auto it = std::lower_bound(sorted.begin(), sorted.end(), key);
    return it != sorted.end() && it->StartsWith(key.view());
  }
  // StartsWith, looking first at the few heads after *cursor, which is
  // left at the lower bound of key.
  static bool StartsWithFrom(const std::vector<Head>& sorted, const Head& key,
                             std::size_t* cursor) {
    std::size_t at = *cursor;
    const std::size_t limit = std::min(sorted.size(), at + 4);
    bool found = at <= sorted.size() && (at == 0 || sorted[at - 1] < key);
    if (found) {
      while (at < limit && sorted[at] < key) ++at;
      found = at == sorted.size() || !(sorted[at] < key);
    }
    if (!found) {
      at = static_cast<std::size_t>(
          std::lower_bound(sorted.begin(), sorted.end(), key) -
          sorted.begin());
    }
    *cursor = at;
    return at < sorted.size() && sorted[at].StartsWith(key.view());
  }
  static bool StartsWithIn(const std::set<Head>& set, const Head& key) {
    auto it = set.lower_bound(key);
    return it != set.end() && it->StartsWith(key.view());
  }

  std::vector<Head> lines_;
  std::size_t line_cursor_ = 0;
  std::vector<Head> added_;
  std::set<Head> late_;
};

/// Gathers the lines written to a file and hands them to the host in large
/// pieces; the first failure sticks.
class LineSink {
 public:
  LineSink(host::Host& h, host::FileHandle file) : h_(h), file_(file) {}
  void Add(std::string_view text) {
    buffer_ += text;
    if (buffer_.size() >= kFlushBytes) Flush();
  }
  bool Flush() {
    if (ok_ && !buffer_.empty()) ok_ = h_.Write(file_, buffer_);
    buffer_.clear();
    return ok_;
  }

 private:
  static constexpr std::size_t kFlushBytes = 64 * 1024;
  host::Host& h_;
  host::FileHandle file_;
  std::string buffer_;
  bool ok_ = true;
};

/// The old list as it is kept, line by line into sink: lines stay whole; an
/// entry of a file that is not wanted (or, with DELOFFLINES, not there)
/// goes, and the name field of every other entry is upper-cased. heads
/// receives the upper-cased heads of the lines kept, which answer the
/// new-files step's "does a line start with this name" without reading the
/// list again.
void KeepLines(host::FileLineReader& reader, const SettingsBlock& area,
               const WantedFilter& filter, AreaDirectory* directory,
               LineSink* sink, ListedHeads* heads, MaintenanceCounts* counts) {
  std::string_view line;
  std::string upper_head;
  while (reader.NextWhole(&line)) {
    const std::string_view head = line.substr(0, kNameField);
    if (host::IsPlainFileName(head)) {
      std::string_view name = head.substr(0, head.find_last_not_of(' ') + 1);
      if ((area.DELOFFLINES && directory->Find(name) == nullptr) ||
          !IsWanted(filter, name)) {
        ++counts->removed;
        continue;
      }
      upper_head.assign(head);
      for (char& c : upper_head) c = CharsetUpCase(filter.charset, c);
      if (upper_head != head) ++counts->upper_cased;
      ++counts->entries;
      sink->Add(upper_head);
      sink->Add(line.substr(head.size()));
    } else {
      sink->Add(line);
    }
    sink->Add("\r\n");
    heads->AddLine(head, filter.charset);
  }
}

/// With DIZ, the description inside a file to append (appended_entry.h);
/// *host_dir, the area directory's host path, is looked up for the first.
bool DescribeNewFile(host::Host& h, const SettingsBlock& area,
                     const host::FoundFile& file, std::string* host_dir,
                     std::vector<std::string>* description,
                     std::vector<std::string>* notes, RunError* error) {
  description->clear();
  if (!area.DIZ) return true;
  std::string err, note;
  if (host_dir->empty() && !host::HostPath(h, area.AREADIR, host_dir, &err)) {
    return ListFailure(error, "Couldn't read " + area.AREADIR, err);
  }
  *description = AppendedDescription(h, area, *host_dir, file, &note);
  if (!note.empty()) notes->push_back(std::move(note));
  return true;
}

/// The name padded to the twelve columns of a name field when a description
/// follows it.
std::string NameField(std::string name, std::size_t width,
                      const std::vector<std::string>& description) {
  if (!description.empty() && width < kNameField) {
    name.append(kNameField - width, ' ');
  }
  return name;
}

/// A line for each wanted file that no line lists yet (with DIZ, with the
/// description inside it). A name that starts some line counts as listed
/// (README beside README.TXT), and so does a name added a moment before.
bool AddNewFiles(host::Host& h, const SettingsBlock& area,
                 const AreaDirectory& directory, const WantedFilter& filter,
                 ListedHeads* heads, LineSink* sink, MaintenanceCounts* counts,
                 std::vector<std::string>* notes, RunError* error) {
  std::string host_dir;
  std::vector<std::string> description;
  for (std::size_t i = 0; i < directory.size(); ++i) {
    std::string_view name = directory.Name(i);
    if (!IsWanted(filter, name)) continue;
    const Head key = MakeHead(name, filter.charset);
    if (heads->Listed(key)) continue;
    if (area.DIZ) {
      const AreaFile& found = directory.file(i);
      host::FoundFile file{std::string(name), found.size, found.Modified()};
      if (!DescribeNewFile(h, area, file, &host_dir, &description, notes,
                           error)) {
        return false;
      }
      sink->Add(AppendedLines(
          NameField(file.name, file.name.size(), description), description,
          EntryIndent(area), "\r\n"));
    } else {
      sink->Add(name);
      sink->Add("\r\n");
    }
    heads->AddName(key);
    ++counts->appended;
    ++counts->entries;
  }
  return true;
}

/// LONGNAMES: the old list with every line as it is, its line end
/// included; only an entry of a file that is not wanted (or, with
/// DELOFFLINES, not there) goes, judged by its whole name. listed marks the
/// files of the directory that an entry names. *line_end receives the line
/// end the list uses (CR LF when it has none yet).
std::string KeptLongLines(std::string_view text, const SettingsBlock& area,
                          const WantedFilter& filter,
                          AreaDirectory* directory, std::vector<bool>* listed,
                          std::string* line_end, MaintenanceCounts* counts) {
  std::string kept;
  kept.reserve(text.size());
  LongLineReader reader(text);
  std::string_view line, end;
  LongEntry entry;
  bool end_known = false;
  *line_end = "\r\n";
  while (reader.Next(&line, &end)) {
    if (!end_known && !end.empty()) {
      *line_end = std::string(end);
      end_known = true;
    }
    if (ParseLongEntry(line, filter.charset, &entry)) {
      const AreaFile* found = directory->Find(entry.name);
      if ((area.DELOFFLINES && found == nullptr) ||
          !IsWanted(filter, entry.name)) {
        ++counts->removed;
        continue;
      }
      ++counts->entries;
      if (found != nullptr) {
        (*listed)[static_cast<std::size_t>(found - &directory->file(0))] = true;
      }
    }
    kept += line;
    kept += end;
  }
  return kept;
}

/// LONGNAMES: a line for each wanted file that no entry names, the name as
/// on disk (quoted where it must be), ended like the list's lines.
bool NewLongFileLines(host::Host& h, const SettingsBlock& area,
                      const AreaDirectory& directory,
                      const WantedFilter& filter,
                      const std::vector<bool>& listed,
                      const std::string& line_end, MaintenanceCounts* counts,
                      std::string* added, std::vector<std::string>* notes,
                      RunError* error) {
  std::string written, host_dir;
  std::vector<std::string> description;
  // In the lists a continuation line stands under the description after a
  // name column of NAMEWIDTH.
  const int indent = area.NAMEWIDTH + area.BYTESWIDTH + 12;
  for (std::size_t i = 0; i < directory.size(); ++i) {
    const AreaFile& found = directory.file(i);
    const host::FoundFile file{std::string(directory.Name(i)), found.size,
                               found.Modified()};
    if (listed[i] || !IsWanted(filter, file.name)) continue;
    if (!LongEntryName(file.name, filter.charset, &written)) continue;
    if (!DescribeNewFile(h, area, file, &host_dir, &description, notes,
                         error)) {
      return false;
    }
    *added += AppendedLines(
        NameField(written, TextWidth(filter.charset, written), description),
        description, indent, line_end);
    ++counts->appended;
    ++counts->entries;
  }
  return true;
}

/// How the new lines of a list went to its temporary file.
enum class Written {
  kOk,
  kWriteFailed,  // a write failed
  kFailed,       // something else failed; the error is set
};

/// The new list goes to a temporary file beside the list (beside the file a
/// link leads to), written by write, and replaces the list when it is on
/// the disk. Until then the list is untouched; from then on the backup holds
/// the old one. Messages name the temporary file actually used.
bool ReplaceList(host::Host& h, const std::string& list,
                 const std::string& list_path,
                 const std::function<Written(host::FileHandle, RunError*)>& write,
                 RunError* error) {
  host::Replacement r;
  std::string err;
  if (!host::StartReplacement(h, list_path, &r, &err)) {
    return ListFailure(error, "Couldn't replace " + list, err);
  }
  const std::string work = r.temp.empty() ? r.target : r.temp;
  const Written written = write(r.file, error);
  if (written != Written::kOk) {
    host::DropReplacement(h, &r);
    if (written == Written::kFailed) return false;
    return ListFailure(error, "Couldn't create " + work);
  }
  if (!host::FinishReplacement(h, &r, &err)) {
    return ListFailure(error, "Couldn't write back " + work + " to " + list,
                       err);
  }
  return true;
}

/// The kept old lines and the new ones into file. The old lines are read as
/// they are written (from whole, or from the list again when it was too
/// large to keep), so no second copy of a large list is held.
Written RewriteLines(host::Host& h, const SettingsBlock& area,
                     const std::string& list_path,
                     std::optional<std::string> whole,
                     const WantedFilter& filter, AreaDirectory* directory,
                     host::FileHandle file, MaintenanceCounts* counts,
                     std::vector<std::string>* notes, RunError* error) {
  host::FileLineReader reader = whole
                                    ? host::FileLineReader(std::move(*whole))
                                    : host::FileLineReader(h, list_path);
  LineSink sink(h, file);
  ListedHeads heads;
  KeepLines(reader, area, filter, directory, &sink, &heads, counts);
  if (reader.status() != host::ReadStatus::kOk) {
    ListFailure(error, "Couldn't read " + area.FILESBBS, reader.error());
    return Written::kFailed;
  }
  heads.Sort();
  if (!AddNewFiles(h, area, *directory, filter, &heads, &sink, counts, notes,
                   error)) {
    return Written::kFailed;
  }
  return sink.Flush() ? Written::kOk : Written::kWriteFailed;
}

/// The list has a new size and date; the area scan reads them from the
/// listing. Only a name that could be the list is mapped to a host path.
bool RestatList(host::Host& h, const SettingsBlock& area,
                const std::string& list_path, AreaDirectory* directory,
                RunError* error) {
  const std::string& list = area.FILESBBS;
  const Charset charset = TextCharset(area);
  const std::string list_base =
      CharsetUpperText(charset, host::LastComponent(list));
  for (std::size_t i : directory->SameKey(list_base)) {
    AreaFile& file = directory->file(i);
    const std::string name(directory->Name(i));
    if (CharsetUpperText(charset, name) != list_base) continue;
    std::string file_path, err;
    if (!host::HostPath(h, area.AREADIR + name, &file_path, &err)) {
      return ListFailure(error, "Couldn't read " + area.AREADIR + name, err);
    }
    if (file_path != list_path) continue;
    host::FileStatus status = h.Stat(list_path);
    if (status.type == host::EntryType::kError) {
      return ListFailure(error, "Couldn't read " + list, status.error);
    }
    file.size = status.size;
    file.SetModified(status.modified);
  }
  return true;
}

}  // namespace

std::string BackupName(const std::string& list) {
  std::size_t dot = list.rfind('.');
  if (dot != std::string::npos && dot >= host::LastComponentStart(list) &&
      dot + 4 >= list.size()) {
    return list.substr(0, dot + 1) + "bak";
  }
  return list + ".bak";
}

bool ResolveBackup(host::Host& h, const std::string& list,
                   const std::string& list_path, std::string* backup,
                   std::string* backup_path, std::string* err) {
  *backup = BackupName(list);
  if (!host::HostPath(h, *backup, backup_path, err)) return false;
  if (*backup_path == list_path) {
    // FILES.BAK would be its own backup and keep nothing of the old list.
    *backup = list + ".bak";
    if (!host::HostPath(h, *backup, backup_path, err)) return false;
  }
  return true;
}

bool ResolveBackupWithoutListing(host::Host& h, const std::string& list,
                                 const std::string& list_path,
                                 std::string* backup, std::string* backup_path,
                                 bool* settled, std::string* err) {
  *backup = BackupName(list);
  const std::string dir = JoinedDirectory(list_path);
  std::string spelling;
  if (!host::SpellingWithoutListing(h, dir, host::LastComponent(*backup),
                                    &spelling, settled, err)) {
    return false;
  }
  *backup_path = host::JoinHostPath(dir, spelling);
  if (*settled && *backup_path == list_path) {
    return ResolveBackup(h, list, list_path, backup, backup_path, err);
  }
  return true;
}

bool LoadWantedFilter(host::Host& host, const SettingsBlock& area,
                      WantedFilter* filter, RunError* error) {
  *filter = WantedFilter{};
  filter->charset = TextCharset(area);
  if (!LoadPatterns(host, area.EXCLUDE, &filter->exclude, error) ||
      !LoadPatterns(host, area.INCLUDE, &filter->include, error)) {
    return false;
  }
  // Upper-cased once here rather than for every name they are tried on.
  for (auto* patterns : {&filter->exclude, &filter->include}) {
    for (std::string& pattern : *patterns) {
      pattern = CharsetUpperText(filter->charset, pattern);
    }
  }
  return true;
}

bool IsWanted(const WantedFilter& filter, std::string_view name) {
  char upper[kNameField];
  std::string long_upper;
  std::string_view nam;
  if (name.size() <= kNameField) {
    for (std::size_t i = 0; i < name.size(); ++i) {
      upper[i] = CharsetUpCase(filter.charset, name[i]);
    }
    nam = std::string_view(upper, name.size());
  } else {
    long_upper = CharsetUpperText(filter.charset, std::string(name));
    nam = long_upper;
  }
  for (const std::string& pattern : filter.exclude) {
    if (WildcardMatchUpper(pattern, nam)) return false;
  }
  for (const std::string& pattern : filter.include) {
    if (WildcardMatchUpper(pattern, nam)) return true;
  }
  return false;
}

bool MaintainFilesBbs(host::Host& h, const SettingsBlock& area,
                      AreaDirectory* directory, RunError* error,
                      MaintenanceCounts* counts,
                      std::vector<std::string>* notes,
                      const KnownBackups* known_backups) {
  const std::string& list = area.FILESBBS;
  std::vector<std::string> unused_notes;
  if (notes == nullptr) notes = &unused_notes;
  // Both pattern lists are read before anything is touched, so that an
  // unreadable one leaves the area exactly as it was.
  WantedFilter filter;
  if (!LoadWantedFilter(h, area, &filter, error)) return false;
  std::string err, list_path;
  if (!host::HostPath(h, list, &list_path, &err)) {
    return ListFailure(error, "Couldn't read " + list, err);
  }
  std::optional<std::string> whole;
  if (!BackUpAndList(h, area, list_path, known_backups, directory, &whole,
                     error)) {
    return false;
  }
  MaintenanceCounts counted;
  if (area.LONGNAMES) {
    // A LONGNAMES list keeps its own line ends and what follows a Ctrl-Z,
    // so it is rewritten from the whole text.
    if (!whole) {
      whole.emplace();
      if (h.ReadFile(list_path, &*whole, &err) != host::ReadStatus::kOk) {
        return ListFailure(error, "Couldn't read " + list, err);
      }
    }
    // New lines go before a Ctrl-Z, which stays with what follows it.
    const std::string_view old_view(*whole);
    const std::size_t text_end = LongTextEnd(old_view);
    std::vector<bool> listed(directory->size(), false);
    std::string line_end;
    std::string kept = KeptLongLines(old_view.substr(0, text_end), area, filter,
                                     directory, &listed, &line_end, &counted);
    std::string added;
    if (!NewLongFileLines(h, area, *directory, filter, listed, line_end,
                          &counted, &added, notes, error)) {
      return false;
    }
    if (counts != nullptr) *counts = counted;
    if (!added.empty() && !kept.empty() && kept.back() != '\n' &&
        kept.back() != '\r') {
      kept += line_end;  // the last line had no end; it gets the list's own
    }
    added.append(old_view.substr(text_end));
    return ReplaceList(h, list, list_path,
                       [&](host::FileHandle file, RunError*) {
                         return h.Write(file, kept) && h.Write(file, added)
                                    ? Written::kOk
                                    : Written::kWriteFailed;
                       },
                       error) &&
           RestatList(h, area, list_path, directory, error);
  }
  const bool replaced = ReplaceList(
      h, list, list_path,
      [&](host::FileHandle file, RunError* failure) {
        return RewriteLines(h, area, list_path, std::move(whole), filter,
                            directory, file, &counted, notes, failure);
      },
      error);
  if (counts != nullptr) *counts = counted;
  return replaced && RestatList(h, area, list_path, directory, error);
}
