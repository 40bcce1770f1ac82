#include "templates/list_writer.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "config/settings.h"
#include "console/fatal_door.h"
#include "frame/run_state.h"
#include "host/dos_files.h"
#include "host/host.h"
#include "host/text_file.h"
#include "templates/credit.h"
#include "templates/wrap.h"
#include "util/strings.h"

namespace {

// The file name of each of the six file lists, and the message when a
// selected list has none, in the order in which lines are offered to them.
struct ListSelection {
  ListId id;
  std::string SettingsBlock::*name;
  const char* missing_name;
};

const ListSelection kSelections[] = {
    {ListId::FileList, &SettingsBlock::FLNAME, "No FileList-name given"},
    {ListId::Avail, &SettingsBlock::BTAVAILNAME,
     "No BinkleyTerm AVAIL-name given"},
    {ListId::KnownAvail, &SettingsBlock::BTKAVAILNAME,
     "No BinkleyTerm KNOWNAVAIL-name given"},
    {ListId::ProtAvail, &SettingsBlock::BTPAVAILNAME,
     "No BinkleyTerm PROTAVAIL-name given"},
    {ListId::FdFileList, &SettingsBlock::FDFLNAME,
     "No FrontDoor filelist-name given"},
    {ListId::FdSecureFileList, &SettingsBlock::FDSECFLNAME,
     "No FrontDoor secure-filelist-name given"},
};

// One piece of text to every selected list. Lists that share one file (equal
// names) put the piece into that file once, for the first selected list of
// the group: the file holds each line once, as a list of its own would.
void WriteToSelectedLists(RunState& run, ListRun& lr,
                          const SettingsBlock& settings,
                          const std::string& piece, LineScope scope,
                          LinePart part) {
  host::FileHandle written[std::size(kSelections)];
  std::size_t written_count = 0;
  for (const ListSelection& sel : kSelections) {
    if (!TakesListId(settings, sel.id)) continue;
    if ((settings.*sel.name).empty()) {
      FatalError(run.console, exit_code::kConfig, sel.missing_name);
    }
    ListKind kind = KindOfListId(sel.id);
    host::FileHandle file = ListFile(lr.lists, kind);
    if (file >= 0 &&
        std::find(written, written + written_count, file) !=
            written + written_count) {
      continue;
    }
    std::string text = ExpandTemplate(run, piece, scope, part, sel.id,
                                      settings, lr.counters[sel.id]);
    AppendListLine(run, lr.lists, kind, text);
    if (file >= 0) written[written_count++] = file;
  }
}

// Every line of the template file through WriteListLine, unwrapped. The file
// is read anew on every call: an area template belongs to its area.
void WriteTemplate(RunState& run, ListRun& lr, const SettingsBlock& settings,
                   const std::string& name, LineScope scope, LinePart part) {
  std::string contents, err;
  if (host::ReadDosFile(run.host, name, &contents, &err) != host::ReadStatus::kOk) {
    // It was there when the configuration was checked; it is gone or
    // unreadable now, and a list without its frame would be wrong.
    FatalError(run.console, exit_code::kConfig,
               WithReason("Couldn't read " + name, err));
  }
  host::TextLineReader reader(std::move(contents));
  std::string line;
  while (reader.Next(&line)) {
    WriteListLine(run, lr, settings, line, scope, part, false);
  }
}

}  // namespace

std::vector<std::string> CreditBoxLines() {
  const std::string rule(76, '\xCD');
  return {
      "",
      " \xC9" + rule + "\xBB",
      " \xBA" + PadCentre(kCreditText, 76) + "\xBA",
      " \xC8" + rule + "\xBC",
  };
}

void WriteListLine(RunState& run, ListRun& lr, const SettingsBlock& settings,
                   const std::string& line, LineScope scope, LinePart part,
                   bool wrap) {
  if (wrap && settings.WRAPDESCRIPTION) {
    for (const std::string& piece : WrapEntryLine(line, settings)) {
      WriteToSelectedLists(run, lr, settings, piece, scope, part);
    }
  } else {
    WriteToSelectedLists(run, lr, settings, line, scope, part);
  }
}

void WriteListHeader(RunState& run, ListRun& lr) {
  WriteTemplate(run, lr, run.GlobalSettings, run.GlobalSettings.LISTHEAD,
                LineScope::List, LinePart::Header);
}

void WriteListFooter(RunState& run, ListRun& lr) {
  WriteTemplate(run, lr, run.GlobalSettings, run.GlobalSettings.LISTFOOT,
                LineScope::List, LinePart::Footer);
  for (const std::string& line : CreditBoxLines()) {
    WriteListLine(run, lr, run.GlobalSettings, line, LineScope::List,
                  LinePart::Footer, false);
  }
}

void WriteAreaHeader(RunState& run, ListRun& lr) {
  WriteTemplate(run, lr, lr.AreaSettings, lr.AreaSettings.AREAHEAD,
                LineScope::Area, LinePart::Header);
}

void WriteAreaFooter(RunState& run, ListRun& lr) {
  WriteTemplate(run, lr, lr.AreaSettings, lr.AreaSettings.AREAFOOT,
                LineScope::Area, LinePart::Footer);
}
