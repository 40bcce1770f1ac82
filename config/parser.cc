#include "config/parser.h"

#include <cstdint>
#include <string>
#include <utility>

#include "config/finish.h"
#include "config/keywords.h"
#include "console/fatal_door.h"
#include "frame/run_state.h"
#include "host/dos_files.h"
#include "host/dos_name.h"
#include "host/dos_path.h"
#include "host/host.h"
#include "host/text_file.h"
#include "util/strings.h"

namespace {

/// Where the checking pass stands.
struct ParseState {
  explicit ParseState(RunState& r) : run(r) {}

  RunState& run;
  long line_number = 0;
  std::string line_as_read;
  std::uint16_t seen = 0;  // bits of every region met so far
  const RegionRow* current = nullptr;
  const RegionRow* previous = nullptr;
  /// The [AREA] region being checked: a fresh copy of GlobalSettings taken
  /// at its own [AREA] line, so each area is checked with exactly the
  /// settings that the run will give it.
  SettingsBlock scratch;
};

/// Leaves the keyword table bound to GlobalSettings however the pass ends,
/// so that no binding outlives the scratch copy.
struct GlobalBinding {
  explicit GlobalBinding(RunState& r) : run(r) {}
  ~GlobalBinding() { BindKeywordTable(run, &run.GlobalSettings); }
  RunState& run;
};

[[noreturn]] void LineError(ParseState& state, const std::string& message) {
  ReportLineError(state.run.console, state.line_number, exit_code::kConfig,
                  state.line_as_read, message);
}

[[noreturn]] void Fatal(ParseState& state, const std::string& message) {
  FatalError(state.run.console, exit_code::kConfig, message);
}

std::string RangeMessage(int low, int high) {
  return "Range of number: " + NumberText(low) + "-" + NumberText(high);
}

bool NumberInRange(const std::string& value, int low, int high) {
  int number = 0;
  return value.size() <= 3 && ReadConfigNumber(value, &number) &&
         number >= low && number <= high;
}

/// The message for a value that the keyword does not accept; empty when
/// the value passes.
std::string CheckValue(ParseState& state, const KeywordRow& row,
                       const ConfigLine& line) {
  host::Host& host = state.run.host;
  const std::string& value = line.value;
  // A name that cannot be examined is a fault of its own, with the reason.
  std::string err;
  auto unless_unreadable = [&err, &value](const char* message) {
    return err.empty() ? std::string(message)
                       : WithReason("Couldn't read " + value, err);
  };
  switch (row.kind) {
    case ValueKind::YesNo:
      if (value.empty()) return "YES or NO is missing";
      if (value != "YES" && value != "NO") {
        return "Valid values are only YES or NO";
      }
      return "";
    case ValueKind::ExistingFile:
      if (value.empty()) return "Filename is missing";
      if (!host::FileExists(host, value, &err)) {
        return unless_unreadable("Couldn't find file");
      }
      return "";
    case ValueKind::PlainFileName:
      // In an [AREA] the name may carry a path: it is joined with AREADIR
      // only when it is plain.
      if (state.current->bit == kGlobalRegion && !host::IsPlainFileName(value)) {
        return "Only filename allowed";
      }
      return "";
    case ValueKind::Character:
      if (value.empty()) return "Character is missing";
      if (value.size() > 1) return "Only one character is allowed";
      return "";
    case ValueKind::Text:
      if (value.empty()) return "Text is missing";
      return "";
    case ValueKind::Number3To20:
      if (value.empty()) return "Number is missing";
      if (!NumberInRange(value, 3, 20)) return RangeMessage(3, 20);
      return "";
    case ValueKind::Number20To200:
      if (value.empty()) return "Number is missing";
      if (!NumberInRange(value, 20, 200)) return RangeMessage(20, 200);
      return "";
    case ValueKind::Number0To255:
      if (value.empty()) return "Number is missing";
      if (!NumberInRange(value, 0, 255)) return "Trying to get value failed";
      return "";
    case ValueKind::CreatableFile:
      if (value.empty()) return "Filename is missing";
      if (!host::CanCreateFile(host, value, &err)) {
        return unless_unreadable("Couldn't create file");
      }
      return "";
    case ValueKind::Directory:
      if (value.empty()) return "Directoryname is missing";
      if (!host::DirectoryExists(host, value, &err)) {
        return unless_unreadable("Couldn't find directory");
      }
      return "";
  }
  return "";
}

/// Ends the run when value, the name of an existing file, a file to create
/// or a directory, does not name what it must; other kinds have no name to
/// check here.
void CheckName(ParseState& state, ValueKind kind, const std::string& value) {
  host::Host& host = state.run.host;
  std::string err;
  bool passes = true;
  const char* message = "Couldn't find ";
  switch (kind) {
    case ValueKind::ExistingFile:
      passes = host::FileExists(host, value, &err);
      break;
    case ValueKind::CreatableFile:
      passes = host::CanCreateFile(host, value, &err);
      message = "Couldn't create ";
      break;
    case ValueKind::Directory:
      passes = host::DirectoryExists(host, value, &err);
      break;
    default:
      break;
  }
  if (passes) return;
  if (!err.empty()) Fatal(state, WithReason("Couldn't read " + value, err));
  Fatal(state, message + value);
}

/// Notes a file that the run reads, so that no output replaces it.
void NoteInput(ParseState& state, ValueKind kind, const std::string& value) {
  if (kind == ValueKind::ExistingFile && !value.empty()) {
    state.run.input_files.push_back(value);
  }
}

/// The names of [GLOBAL], defaults included, once the region is complete.
void CheckGlobalRegion(ParseState& state) {
  const SettingsBlock& block = state.run.GlobalSettings;
  for (const KeywordRow& row : KeywordTable()) {
    if ((row.regions & kGlobalRegion) == 0 || row.text == nullptr) continue;
    const std::string& value = block.*row.text;
    if (!value.empty()) CheckName(state, row.kind, value);
    NoteInput(state, row.kind, value);
  }
}

/// The description list of an area: a plain name lives in the area
/// directory, where it is found or can be created; a name with a path must
/// be found or creatable as it stands.
void CheckDescriptionList(ParseState& state, std::string* name) {
  host::Host& host = state.run.host;
  const bool plain = host::IsPlainFileName(*name);
  const std::string full = plain ? state.scratch.AREADIR + *name : *name;
  std::string err;
  bool found = host::FileExists(host, full, &err);
  if (!found && err.empty() && !host::CanCreateFile(host, full, &err) &&
      err.empty()) {
    Fatal(state, "Couldn't find nor create " + full);
  }
  if (!err.empty()) Fatal(state, WithReason("Couldn't read " + full, err));
  if (plain && !found) *name = full;
  state.run.description_lists.push_back(full);
}

/// The names of one [AREA] region, on its scratch copy, once it is complete.
void CheckAreaRegion(ParseState& state) {
  SettingsBlock& block = state.scratch;
  for (const KeywordRow& row : KeywordTable()) {
    if ((row.regions & kAreaRegion) == 0 || row.text == nullptr) continue;
    if (row.kind == ValueKind::PlainFileName) {
      CheckDescriptionList(state, &(block.*row.text));
    } else {
      CheckName(state, row.kind, block.*row.text);
      NoteInput(state, row.kind, block.*row.text);
    }
  }
}

void HandleRegionLine(ParseState& state, const ConfigLine& line) {
  const RegionRow* region = FindRegion(line.key);
  if (region == nullptr) LineError(state, "Unknown region keyword");
  for (const RegionRow& other : RegionTable()) {
    bool may_precede = (region->predecessors & other.bit) != 0;
    bool met = (state.seen & other.bit) != 0;
    if ((!may_precede && met) ||
        (may_precede && other.required && &other != region && !met)) {
      LineError(state, "Region-keyword at wrong place");
    }
  }
  state.seen |= region->bit;
  state.previous = state.current;
  state.current = region;

  if (state.previous != nullptr && state.previous->bit == kAreaRegion) {
    CheckAreaRegion(state);
  }
  if (region->bit == kAreaRegion) {
    if (state.previous->bit == kGlobalRegion) CheckGlobalRegion(state);
    state.scratch = state.run.GlobalSettings;
    BindKeywordTable(state.run, &state.scratch);
  }
}

void HandleKeywordLine(ParseState& state, const ConfigLine& line) {
  if (state.current == nullptr) LineError(state, "No region defined");
  if (!state.current->takesKeywords) return;  // a list entry
  const KeywordRow* row = FindKeyword(line.key);
  if (row == nullptr) LineError(state, "Unknown keyword");
  if ((row->regions & state.current->bit) == 0) {
    LineError(state, "Keyword in wrong region");
  }
  std::string message = CheckValue(state, *row, line);
  if (!message.empty()) LineError(state, message);
  StoreKeywordValue(*row, line, state.run.bound_settings);
}

}  // namespace

void ParseConfigFile(RunState& run) {
  GlobalBinding binding(run);
  ParseState state(run);
  run.input_files.assign(1, run.ConfigFileName);
  run.description_lists.clear();

  std::string contents, err;
  if (host::ReadDosFile(run.host, run.ConfigFileName, &contents, &err) !=
      host::ReadStatus::kOk) {
    // The file is read whole; the failure shows where reading line by line
    // would have failed: at the first line.
    run.console.StatusLine("Checking configfile line 1");
    Fatal(state, WithReason("Couldn't read configuration file", err));
  }
  host::TextLineReader reader(std::move(contents));
  while (reader.Next(&state.line_as_read)) {
    ++state.line_number;
    run.console.StatusLine("Checking configfile line " +
                           NumberText(state.line_number));
    ConfigLine line = SplitConfigLine(state.line_as_read);
    if (line.prepared.empty() || line.prepared[0] == ';') continue;
    if (line.prepared[0] == '[') {
      HandleRegionLine(state, line);
    } else {
      HandleKeywordLine(state, line);
    }
  }

  // The last [AREA] region is checked like every other one, also when no
  // region line follows it.
  if (state.current != nullptr && state.current->bit == kAreaRegion) {
    CheckAreaRegion(state);
  }
  BindKeywordTable(run, &run.GlobalSettings);
  for (const RegionRow& region : RegionTable()) {
    if (region.required && (state.seen & region.bit) == 0) {
      Fatal(state, "No " + std::string(region.name) + " region in configfile");
    }
  }
  FinishSettings(run);
}
