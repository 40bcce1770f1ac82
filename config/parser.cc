#include "config/parser.h"

#include <cstdint>
#include <string>
#include <utility>

#include "config/keywords.h"
#include "host/dos_files.h"
#include "host/dos_name.h"
#include "host/host.h"
#include "host/text_file.h"
#include "util/strings.h"

namespace {

/// Where the checking pass stands.
struct ParseState {
  ParseState(host::Host& h, Configuration* c, RunError* e)
      : host(h), config(c), error(e) {}

  host::Host& host;
  Configuration* config;
  RunError* error;
  long line_number = 0;
  Charset charset = Charset::kCp437;  // upper-cases every line
  std::string line_as_read;
  std::uint16_t seen = 0;  // bits of every region met so far
  const RegionRow* current = nullptr;
  const RegionRow* previous = nullptr;
  /// The [AREA] region being checked: a fresh copy of the global settings
  /// taken at its own [AREA] line, so each area is checked with exactly the
  /// settings that the run will give it.
  SettingsBlock scratch;
};

bool LineFault(ParseState& state, const std::string& message) {
  return FailLine(state.error, exit_code::kConfig, state.line_number,
                  state.line_as_read, message);
}

bool Fault(ParseState& state, const std::string& message) {
  return Fail(state.error, exit_code::kConfig, message);
}

// --- Values of keyword lines ---

std::string RangeMessage(int low, int high) {
  return "Range of number: " + NumberText(low) + "-" + NumberText(high);
}

bool NumberInRange(const std::string& value, int low, int high) {
  int number = 0;
  return value.size() <= 3 && ReadConfigNumber(value, &number) &&
         number >= low && number <= high;
}

/// The message for a number outside low to high; empty when it passes.
std::string CheckNumber(const std::string& value, int low, int high,
                        const std::string& out_of_range) {
  if (value.empty()) return "Number is missing";
  if (!NumberInRange(value, low, high)) return out_of_range;
  return "";
}

/// The message for a name that does not lead to what it must; empty when it
/// does. passes answers the question; a name that cannot be examined is a
/// fault of its own, with the reason.
std::string CheckNamed(const std::string& value, const char* missing,
                       const char* absent,
                       bool (*passes)(host::Host&, const std::string&,
                                      std::string*),
                       host::Host& host) {
  if (value.empty()) return missing;
  std::string err;
  if (passes(host, value, &err)) return "";
  if (!err.empty()) return WithReason("Couldn't read " + value, err);
  return absent;
}

/// The message for a value that the keyword does not accept; empty when
/// the value passes.
std::string CheckValue(ParseState& state, const KeywordRow& row,
                       const ConfigLine& line) {
  const std::string& value = line.value;
  switch (row.kind) {
    case ValueKind::kYesNo:
      if (value.empty()) return "YES or NO is missing";
      if (value != "YES" && value != "NO") {
        return "Valid values are only YES or NO";
      }
      return "";
    case ValueKind::kExistingFile:
      return CheckNamed(value, "Filename is missing", "Couldn't find file",
                        host::FileExists, state.host);
    case ValueKind::kPlainFileName:
      // In an [AREA] the name may carry a path: it is joined with AREADIR
      // only when it is plain.
      if (state.current->bit == kGlobalRegion &&
          !host::IsPlainFileName(value)) {
        return "Only filename allowed";
      }
      return "";
    case ValueKind::kCharacter:
      if (value.empty()) return "Character is missing";
      if (value.size() > 1) return "Only one character is allowed";
      return "";
    case ValueKind::kText:
      if (value.empty()) return "Text is missing";
      return "";
    case ValueKind::kNumber3To20:
      return CheckNumber(value, 3, 20, RangeMessage(3, 20));
    case ValueKind::kNumber20To200:
      return CheckNumber(value, 20, 200, RangeMessage(20, 200));
    case ValueKind::kNumber0To255:
      return CheckNumber(value, 0, 255, "Trying to get value failed");
    case ValueKind::kNumber1To99:
      return CheckNumber(value, 1, 99, RangeMessage(1, 99));
    case ValueKind::kCreatableFile:
      return CheckNamed(value, "Filename is missing", "Couldn't create file",
                        host::CanCreateFile, state.host);
    case ValueKind::kLogFile:
      if (value.empty()) return "Filename is missing";
      return "";
    case ValueKind::kDirectory:
      return CheckNamed(value, "Directoryname is missing",
                        "Couldn't find directory", host::DirectoryExists,
                        state.host);
    case ValueKind::kNumber12To80:
      return CheckNumber(value, 12, 80, RangeMessage(12, 80));
    case ValueKind::kCharset: {
      if (value.empty()) return "Character set is missing";
      Charset charset;
      if (!ParseCharset(value, &charset)) {
        return "Valid values are only CP437, CP850, CP866 or UTF-8";
      }
      return "";
    }
  }
  return "";
}

// --- Names, once a region is complete ---

/// Fails when value, the name of an existing file, a file to create or a
/// directory, does not name what it must; other kinds have no name to
/// check here.
bool CheckName(ParseState& state, ValueKind kind, const std::string& value) {
  std::string err;
  bool passes = true;
  const char* message = "Couldn't find ";
  switch (kind) {
    case ValueKind::kExistingFile:
      passes = host::FileExists(state.host, value, &err);
      break;
    case ValueKind::kCreatableFile:
      passes = host::CanCreateFile(state.host, value, &err);
      message = "Couldn't create ";
      break;
    case ValueKind::kDirectory:
      passes = host::DirectoryExists(state.host, value, &err);
      break;
    default:
      break;
  }
  if (passes) return true;
  if (!err.empty()) {
    return Fault(state, WithReason("Couldn't read " + value, err));
  }
  return Fault(state, message + value);
}

/// Notes a file that the run reads, so that no output replaces it.
void NoteInput(ParseState& state, ValueKind kind, const std::string& value) {
  if (kind == ValueKind::kExistingFile && !value.empty()) {
    state.config->input_files.push_back(value);
  }
}

/// The names of [GLOBAL], defaults included, once the region is complete.
bool CheckGlobalRegion(ParseState& state) {
  const SettingsBlock& block = state.config->global;
  for (const KeywordRow& row : KeywordTable()) {
    if ((row.regions & kGlobalRegion) == 0 || row.text == nullptr) continue;
    const std::string& value = block.*row.text;
    if (!value.empty() && !CheckName(state, row.kind, value)) return false;
    NoteInput(state, row.kind, value);
  }
  return true;
}

/// The description list of an area: a plain name lives in the area
/// directory, where it is found or can be created; a name with a path must
/// be found or creatable as it stands.
bool CheckDescriptionList(ParseState& state) {
  const std::string full = DescriptionListName(state.scratch);
  std::string err;
  bool found = host::FileExists(state.host, full, &err);
  if (!found && err.empty() && !host::CanCreateFile(state.host, full, &err) &&
      err.empty()) {
    return Fault(state, "Couldn't find nor create " + full);
  }
  if (!err.empty()) {
    return Fault(state, WithReason("Couldn't read " + full, err));
  }
  state.config->description_lists.push_back(full);
  return true;
}

/// The names of one [AREA] region, on its scratch copy, once it is complete.
bool CheckAreaRegion(ParseState& state) {
  const SettingsBlock& block = state.scratch;
  for (const KeywordRow& row : KeywordTable()) {
    if ((row.regions & kAreaRegion) == 0 || row.text == nullptr) continue;
    if (row.kind == ValueKind::kPlainFileName) {
      if (!CheckDescriptionList(state)) return false;
    } else {
      if (!CheckName(state, row.kind, block.*row.text)) return false;
      NoteInput(state, row.kind, block.*row.text);
    }
  }
  return true;
}

// --- Lines ---

/// A region may follow only the regions the table allows before it, and
/// only once all the required regions before it were met.
bool HandleRegionLine(ParseState& state, const ConfigLine& line) {
  const RegionRow* region = FindRegion(line.key);
  if (region == nullptr) return LineFault(state, "Unknown region keyword");
  for (const RegionRow& other : RegionTable()) {
    bool may_precede = (region->predecessors & other.bit) != 0;
    bool met = (state.seen & other.bit) != 0;
    if ((!may_precede && met) ||
        (may_precede && other.required && &other != region && !met)) {
      return LineFault(state, "Region-keyword at wrong place");
    }
  }
  state.seen |= region->bit;
  state.previous = state.current;
  state.current = region;

  if (state.previous != nullptr && state.previous->bit == kAreaRegion &&
      !CheckAreaRegion(state)) {
    return false;
  }
  if (region->bit == kAreaRegion) {
    if (state.previous->bit == kGlobalRegion && !CheckGlobalRegion(state)) {
      return false;
    }
    state.scratch = state.config->global;
    state.config->areas.emplace_back();
  } else if (!region->takes_keywords) {
    state.config->request_regions.push_back(RequestRegion{region->id, {}});
  }
  return true;
}

bool HandleKeywordLine(ParseState& state, const ConfigLine& line) {
  if (state.current == nullptr) return LineFault(state, "No region defined");
  const KeywordRow* row = FindKeyword(line.key);
  if (row == nullptr) return LineFault(state, "Unknown keyword");
  if ((row->regions & state.current->bit) == 0) {
    return LineFault(state, "Keyword in wrong region");
  }
  std::string message = CheckValue(state, *row, line);
  if (!message.empty()) return LineFault(state, message);
  if (state.current->bit == kAreaRegion) {
    StoreKeywordValue(*row, line, &state.scratch);
    state.config->areas.back().keyword_lines.push_back(state.line_as_read);
  } else {
    StoreKeywordValue(*row, line, &state.config->global);
  }
  return true;
}

/// One line of the file. A request-list region keeps every line up to the
/// next region line as it stands; elsewhere empty lines and comments are
/// passed over.
bool HandleLine(ParseState& state) {
  ConfigLine line = SplitConfigLine(state.line_as_read, state.charset);
  const bool region_line = !line.prepared.empty() && line.prepared[0] == '[';
  if (region_line) return HandleRegionLine(state, line);
  if (state.current != nullptr && !state.current->takes_keywords) {
    state.config->request_regions.back().lines.push_back(state.line_as_read);
    return true;
  }
  if (line.prepared.empty() || line.prepared[0] == ';') return true;
  return HandleKeywordLine(state, line);
}

/// The character set that the file's CHARSET line names, wherever it
/// stands in [GLOBAL], so that every line, those before it too, is
/// upper-cased alike: a national letter of a directory name must come out as
/// the run will look it up. A faulty CHARSET line is reported where the
/// checking pass meets it.
Charset DeclaredCharset(const std::string& contents) {
  host::TextLineReader reader(contents);
  std::string line_as_read;
  Charset charset = Charset::kCp437;
  while (reader.Next(&line_as_read)) {
    ConfigLine line = SplitConfigLine(line_as_read);
    if (!line.prepared.empty() && line.prepared[0] == '[' &&
        line.key != "[GLOBAL]") {
      break;
    }
    if (line.key == "CHARSET" && ParseCharset(line.value, &charset)) break;
  }
  return charset;
}

}  // namespace

bool ParseConfigFile(host::Host& host, Console& console,
                     const std::string& file_name, Configuration* config,
                     RunError* error) {
  *config = Configuration{};
  config->input_files.push_back(file_name);
  ParseState state(host, config, error);

  std::string contents, err;
  if (host::ReadDosFile(host, file_name, &contents, &err) !=
      host::ReadStatus::kOk) {
    // The file is read whole; the failure shows where reading line by line
    // would have failed: at the first line.
    console.StatusLine("Checking configfile line 1");
    return Fault(state, WithReason("Couldn't read configuration file", err));
  }
  state.charset = DeclaredCharset(contents);
  host::TextLineReader reader(std::move(contents));
  while (reader.Next(&state.line_as_read)) {
    ++state.line_number;
    console.StatusLine("Checking configfile line " +
                       NumberText(state.line_number));
    if (!HandleLine(state)) return false;
  }

  // The last [AREA] region is checked like every other one, also when no
  // region line follows it.
  if (state.current != nullptr && state.current->bit == kAreaRegion &&
      !CheckAreaRegion(state)) {
    return false;
  }
  for (const RegionRow& region : RegionTable()) {
    if (region.required && (state.seen & region.bit) == 0) {
      return Fault(state,
                   "No " + std::string(region.name) + " region in configfile");
    }
  }
  return true;
}
