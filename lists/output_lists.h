#ifndef VELDRIX_LISTS_OUTPUT_LISTS_H_
#define VELDRIX_LISTS_OUTPUT_LISTS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "config/settings.h"
#include "console/run_error.h"
#include "host/host.h"
#include "host/replacement.h"
#include "lists/files_bbs.h"
#include "templates/template_engine.h"
#include "util/charset.h"

struct CountryFormat;

/// The thirteen output lists, in the order in which they are created.
enum class ListKind {
  kFileList,
  kOkFile,
  kKnownReqList,
  kProtReqList,
  kAvail,
  kKnownAvail,
  kProtAvail,
  kFdList,
  kFdAlias,
  kFdSecList,
  kFdSecAlias,
  kFdFileList,
  kFdSecureFileList,
};
constexpr std::size_t kListKindCount = 13;

/// Where a list's settings are: its mailer switch and its file name, both
/// in the global settings. A list is created when the switch is YES and the
/// name is not empty.
struct ListSource {
  ListKind kind;
  bool SettingsBlock::*mailer;
  std::string SettingsBlock::*name;
};

/// The thirteen lists in creation order (the order of ListKind).
std::span<const ListSource> ListSources();

/// One of the six file lists that templates frame: which list, the switch
/// by which an area adds its lines to it, and the message when a list that
/// takes lines has no file name.
struct FileListRow {
  ListKind kind;
  bool SettingsBlock::*add;
  const char* missing_name;
};
constexpr std::size_t kFileListCount = 6;

/// The six file lists in the order in which every line is offered to them.
std::span<const FileListRow> FileLists();

/// True when settings put lines into the file list: its mailer switch and
/// its add switch are both YES. The same test selects the lists a line is
/// written to and the lists an entry is counted in.
bool TakesLines(const SettingsBlock& settings, const FileListRow& row);

/// The counts of one file list: run totals and the current area's.
struct ListCounter {
  ListCounts total;
  ListCounts area;
};

/// The counters of the six file lists.
struct ListCounters {
  std::array<ListCounter, kFileListCount> of_list;  // in FileLists() order
  /// The counter of a file list (one of the six).
  ListCounter& operator[](ListKind kind);
  const ListCounter& operator[](ListKind kind) const;
};

/// One output list: its file name and, when it was created, its open file.
/// The file is a replacement (host/replacement.h): the list is written under
/// a temporary name and takes the place of the old list only when it is
/// complete. A list whose name, or the file that name leads to, is that of a
/// list created before it has no file of its own; owner then names the list
/// whose file it shares.
struct OutputList {
  std::string name;
  host::FileHandle file = -1;
  bool open = false;
  int owner = -1;  // index of the list whose file this one shares, or -1
  host::Replacement replacement;  // while open
};

struct OutputLists {
  std::array<OutputList, kListKindCount> lists;
  OutputList& operator[](ListKind kind) {
    return lists[static_cast<std::size_t>(kind)];
  }
  const OutputList& operator[](ListKind kind) const {
    return lists[static_cast<std::size_t>(kind)];
  }
};

struct NewList;   // lists/new_list.h
struct JsonList;  // lists/json_list.h

/// What the list compilation works with from its start to its end: the
/// host, the country's date format, the open lists and their counters, and
/// the character sets of the texts and of the six file lists, and the list
/// of new files and the JSON list when they are written.
struct ListRun {
  ListRun(host::Host& h, const CountryFormat& c) : host(h), country(c) {}

  host::Host& host;
  const CountryFormat& country;
  OutputLists lists;
  ListCounters counters;
  Charset charset = Charset::kCp437;       // CHARSET
  Charset list_charset = Charset::kCp437;  // LISTCHARSET
  /// From charset to list_charset, open only when they differ.
  CharsetConverter converter;
  NewList* new_list = nullptr;
  JsonList* json_list = nullptr;
  std::string line;  // the line being written, its buffer reused
  /// The backups' host paths from the output check, when it was made.
  const KnownBackups* known_backups = nullptr;
};

/// One entry of a description list as the lists show it.
struct ListedEntry {
  std::string name;         // upper-cased, without trailing blanks
  std::string description;  // trimmed of blanks; empty when it has none
  bool present = false;     // the area directory holds the file
  std::uint64_t size = 0;
  host::LocalDateTime date;
  bool is_new = false;
};

/// True for a line of a description list that continues the description of
/// the entry before it: a line that begins with a blank (and so is no
/// entry); with LONGNAMES also a tab, "+", "|" or ">", as there.
bool IsContinuationLine(const std::string& line, bool long_names);

/// The file that lines for this list go to: its own, the one it shares, or
/// none (-1) when the list was not created.
host::FileHandle ListFile(const OutputLists& lists, ListKind kind);

/// Appends text and CR LF to the list's file. A list without a file takes
/// nothing. A failed write fails with "Couldn't write to " + name, exit
/// code 5.
bool AppendListLine(host::Host& host, const OutputLists& lists, ListKind kind,
                    const std::string& text, RunError* error);

/// Appends line, which ends in CR LF already, as AppendListLine does.
bool WriteListText(host::Host& host, const OutputLists& lists, ListKind kind,
                   std::string_view line, RunError* error);

#endif  // VELDRIX_LISTS_OUTPUT_LISTS_H_
