/*
 * Holds the tables that tie each list kind to its settings, and sends text to the file that serves
 * a kind. AppendListLine makes a text line and passes it to WriteListText, which asks ListFile for
 * the handle: the list's own, or that of the list it names as owner. ListCounters finds a kind's
 * counter by its row in the file list table.
 */
#include "lists/output_lists.h"

#include "host/text_file.h"

namespace {

using S = SettingsBlock;

// TakesLines uses the ListKind value as the index, so the rows must stand in the order of the
// enum.
constexpr ListSource kSources[kListKindCount] = {
    {ListKind::kFileList, &S::FL, &S::FLNAME},
    {ListKind::kOkFile, &S::BT, &S::BTOKFILENAME},
    {ListKind::kKnownReqList, &S::BT, &S::BTKREQLISTNAME},
    {ListKind::kProtReqList, &S::BT, &S::BTPREQLISTNAME},
    {ListKind::kAvail, &S::BT, &S::BTAVAILNAME},
    {ListKind::kKnownAvail, &S::BT, &S::BTKAVAILNAME},
    {ListKind::kProtAvail, &S::BT, &S::BTPAVAILNAME},
    {ListKind::kFdList, &S::FD, &S::FDLISTNAME},
    {ListKind::kFdAlias, &S::FD, &S::FDALIASNAME},
    {ListKind::kFdSecList, &S::FD, &S::FDSECLISTNAME},
    {ListKind::kFdSecAlias, &S::FD, &S::FDSECALIASNAME},
    {ListKind::kFdFileList, &S::FD, &S::FDFLNAME},
    {ListKind::kFdSecureFileList, &S::FD, &S::FDSECFLNAME},
};

// A row's position is also the index of its counter in of_list: kKnownAvail is row 2 and uses
// of_list[2].
constexpr FileListRow kFileLists[kFileListCount] = {
    {ListKind::kFileList, &S::FLADDTOFL, "No FileList-name given"},
    {ListKind::kAvail, &S::BTADDTOAVAIL, "No BinkleyTerm AVAIL-name given"},
    {ListKind::kKnownAvail, &S::BTADDTOKAVAIL,
     "No BinkleyTerm KNOWNAVAIL-name given"},
    {ListKind::kProtAvail, &S::BTADDTOPAVAIL,
     "No BinkleyTerm PROTAVAIL-name given"},
    {ListKind::kFdFileList, &S::FDADDTOFL, "No FrontDoor filelist-name given"},
    {ListKind::kFdSecureFileList, &S::FDADDTOSECFL,
     "No FrontDoor secure-filelist-name given"},
};

std::size_t FileListIndex(ListKind kind) {
  // A kind without a row gives kFileListCount, one past the last row; the callers pass it to at(),
  // which checks the range.
  std::size_t index = 0;
  while (index < kFileListCount && kFileLists[index].kind != kind) ++index;
  return index;
}

}  // namespace

std::span<const ListSource> ListSources() { return kSources; }

std::span<const FileListRow> FileLists() { return kFileLists; }

bool TakesLines(const SettingsBlock& settings, const FileListRow& row) {
  const ListSource& source = kSources[static_cast<std::size_t>(row.kind)];
  // Both switches must be on: kProtAvail takes lines when BT and BTADDTOPAVAIL are set.
  return settings.*source.mailer && settings.*row.add;
}

ListCounter& ListCounters::operator[](ListKind kind) {
  return of_list.at(FileListIndex(kind));
}

const ListCounter& ListCounters::operator[](ListKind kind) const {
  return of_list.at(FileListIndex(kind));
}

bool IsContinuationLine(const std::string& line, bool long_names) {
  if (line.empty()) return false;
  // A name field never begins with a blank, so such a line is no entry.
  if (line[0] == ' ') return true;
  return long_names && (line[0] == '\t' || line[0] == '+' || line[0] == '|' ||
                        line[0] == '>');
}

host::FileHandle ListFile(const OutputLists& lists, ListKind kind) {
  const OutputList& list = lists[kind];
  if (list.open) return list.file;
  if (list.owner >= 0) {
    // One step only: an owner that is not open gives -1, even if it names an owner itself.
    const OutputList& owner = lists.lists[static_cast<std::size_t>(list.owner)];
    if (owner.open) return owner.file;
  }
  return -1;
}

bool AppendListLine(host::Host& host, const OutputLists& lists, ListKind kind,
                    const std::string& text, RunError* error) {
  return WriteListText(host, lists, kind, host::TextLine(text), error);
}

bool WriteListText(host::Host& host, const OutputLists& lists, ListKind kind,
                   std::string_view line, RunError* error) {
  host::FileHandle file = ListFile(lists, kind);
  // No file for this kind counts as success, so callers need not ask first whether a list is
  // written.
  if (file < 0) return true;
  if (host.Write(file, line)) return true;
  // Follows the choice made in ListFile, so the message names the list whose file was really
  // written to.
  const OutputList& list = lists[kind];
  const std::string& name =
      list.open || list.owner < 0
          ? list.name
          : lists.lists[static_cast<std::size_t>(list.owner)].name;
  return Fail(error, exit_code::kOutputList, "Couldn't write to " + name);
}
