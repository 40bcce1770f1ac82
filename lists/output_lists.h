#ifndef VELDRIX_LISTS_OUTPUT_LISTS_H_
#define VELDRIX_LISTS_OUTPUT_LISTS_H_

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "config/settings.h"
#include "host/host.h"
#include "host/replacement.h"

struct RunState;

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
constexpr int kListKindCount = 13;

/// Where a list's settings are: its mailer switch and its file name, both
/// in GlobalSettings. A list is created when the switch is YES and the name
/// is not empty.
struct ListSource {
  ListKind kind;
  bool SettingsBlock::*mailer;
  std::string SettingsBlock::*name;
};

/// The thirteen lists in creation order (the order of ListKind).
std::span<const ListSource> ListSources();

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

/// The six template-expanded file lists, numbered 1 to 6 in the order in which
/// every line is offered to them.
enum class ListId {
  FileList = 1,
  Avail = 2,
  KnownAvail = 3,
  ProtAvail = 4,
  FdFileList = 5,
  FdSecureFileList = 6,
};

/// The six ListIds in the order in which every line is offered to them.
constexpr ListId kListIds[] = {ListId::FileList,   ListId::Avail,
                               ListId::KnownAvail, ListId::ProtAvail,
                               ListId::FdFileList, ListId::FdSecureFileList};

/// The output list that a ListId writes to.
ListKind KindOfListId(ListId id);

/// True when settings put an area's lines into the file list: its mailer
/// switch and its add switch are both YES. The same test selects the lists a
/// line is written to and the lists an entry is counted in.
bool TakesListId(const SettingsBlock& settings, ListId id);

/// Counts of one file list: run totals and the current area's values. 64-bit,
/// since today's areas hold more bytes than a 32-bit counter can.
struct ListCounter {
  std::int64_t totalFiles = 0;
  std::int64_t areaFiles = 0;
  std::int64_t totalNew = 0;
  std::int64_t areaNew = 0;
  std::int64_t totalOffline = 0;
  std::int64_t areaOffline = 0;
  std::int64_t totalBytes = 0;
  std::int64_t areaBytes = 0;
};

/// Counters by ListId; index 0 is unused.
struct ListCounters {
  std::array<ListCounter, 7> by_id;
  ListCounter& operator[](ListId id) {
    return by_id[static_cast<std::size_t>(id)];
  }
  const ListCounter& operator[](ListId id) const {
    return by_id[static_cast<std::size_t>(id)];
  }
};

/// What the run driver owns for the whole list compilation: the open lists,
/// their counters and the settings of the area being processed.
struct ListRun {
  OutputLists lists;
  ListCounters counters;
  SettingsBlock AreaSettings;
};

/// The file that lines for this list go to: its own, the one it shares, or
/// none (-1) when the list was not created.
host::FileHandle ListFile(const OutputLists& lists, ListKind kind);

/// Appends text and CR LF to the list's file. A list without a file takes
/// nothing. A failed write ends the run: "Couldn't write to " + name, exit 5.
void AppendListLine(RunState& run, OutputLists& lists, ListKind kind,
                    const std::string& text);

#endif  // VELDRIX_LISTS_OUTPUT_LISTS_H_
