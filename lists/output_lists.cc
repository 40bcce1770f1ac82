#include "lists/output_lists.h"

#include "console/fatal_door.h"
#include "frame/run_state.h"
#include "host/text_file.h"

std::span<const ListSource> ListSources() {
  static const ListSource kSources[kListKindCount] = {
      {ListKind::kFileList, &SettingsBlock::FL, &SettingsBlock::FLNAME},
      {ListKind::kOkFile, &SettingsBlock::BT, &SettingsBlock::BTOKFILENAME},
      {ListKind::kKnownReqList, &SettingsBlock::BT,
       &SettingsBlock::BTKREQLISTNAME},
      {ListKind::kProtReqList, &SettingsBlock::BT,
       &SettingsBlock::BTPREQLISTNAME},
      {ListKind::kAvail, &SettingsBlock::BT, &SettingsBlock::BTAVAILNAME},
      {ListKind::kKnownAvail, &SettingsBlock::BT, &SettingsBlock::BTKAVAILNAME},
      {ListKind::kProtAvail, &SettingsBlock::BT, &SettingsBlock::BTPAVAILNAME},
      {ListKind::kFdList, &SettingsBlock::FD, &SettingsBlock::FDLISTNAME},
      {ListKind::kFdAlias, &SettingsBlock::FD, &SettingsBlock::FDALIASNAME},
      {ListKind::kFdSecList, &SettingsBlock::FD, &SettingsBlock::FDSECLISTNAME},
      {ListKind::kFdSecAlias, &SettingsBlock::FD,
       &SettingsBlock::FDSECALIASNAME},
      {ListKind::kFdFileList, &SettingsBlock::FD, &SettingsBlock::FDFLNAME},
      {ListKind::kFdSecureFileList, &SettingsBlock::FD,
       &SettingsBlock::FDSECFLNAME},
  };
  return kSources;
}

ListKind KindOfListId(ListId id) {
  switch (id) {
    case ListId::FileList: return ListKind::kFileList;
    case ListId::Avail: return ListKind::kAvail;
    case ListId::KnownAvail: return ListKind::kKnownAvail;
    case ListId::ProtAvail: return ListKind::kProtAvail;
    case ListId::FdFileList: return ListKind::kFdFileList;
    case ListId::FdSecureFileList: return ListKind::kFdSecureFileList;
  }
  return ListKind::kFileList;
}

bool TakesListId(const SettingsBlock& settings, ListId id) {
  switch (id) {
    case ListId::FileList: return settings.FL && settings.FLADDTOFL;
    case ListId::Avail: return settings.BT && settings.BTADDTOAVAIL;
    case ListId::KnownAvail: return settings.BT && settings.BTADDTOKAVAIL;
    case ListId::ProtAvail: return settings.BT && settings.BTADDTOPAVAIL;
    case ListId::FdFileList: return settings.FD && settings.FDADDTOFL;
    case ListId::FdSecureFileList: return settings.FD && settings.FDADDTOSECFL;
  }
  return false;
}

host::FileHandle ListFile(const OutputLists& lists, ListKind kind) {
  const OutputList& list = lists[kind];
  if (list.open) return list.file;
  if (list.owner >= 0) {
    const OutputList& owner = lists.lists[static_cast<std::size_t>(list.owner)];
    if (owner.open) return owner.file;
  }
  return -1;
}

void AppendListLine(RunState& run, OutputLists& lists, ListKind kind,
                    const std::string& text) {
  host::FileHandle file = ListFile(lists, kind);
  if (file < 0) return;
  if (!run.host.Write(file, host::TextLine(text))) {
    const OutputList& list = lists[kind];
    const std::string& name =
        list.open || list.owner < 0
            ? list.name
            : lists.lists[static_cast<std::size_t>(list.owner)].name;
    FatalError(run.console, exit_code::kOutputList, "Couldn't write to " + name);
  }
}
