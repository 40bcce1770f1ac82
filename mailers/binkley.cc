#include "mailers/binkley.h"

#include <string>
#include <string_view>
#include <utility>

#include "host/dos_files.h"
#include "host/host.h"
#include "host/text_file.h"
#include "mailers/setup_file.h"
#include "util/strings.h"

namespace {

/// A BINKLEY.CFG keyword and the setting it fills while that is empty.
struct BinkleyLine {
  std::string_view keyword;  // in capitals
  std::string SettingsBlock::*target;
  bool keep_case;  // names of people and systems keep their letter case
};

constexpr BinkleyLine kBinkleyLines[] = {
    {"AVAIL", &SettingsBlock::BTPACKAVAILNAME, false},
    {"KNOWNAVAIL", &SettingsBlock::BTPACKKAVAILNAME, false},
    {"PROTAVAIL", &SettingsBlock::BTPACKPAVAILNAME, false},
    {"OKFILE", &SettingsBlock::BTOKFILENAME, false},
    {"KNOWNREQLIST", &SettingsBlock::BTKREQLISTNAME, false},
    {"PROTREQLIST", &SettingsBlock::BTPREQLISTNAME, false},
    {"SYSTEM", &SettingsBlock::SYSTEMNAME, true},
    {"SYSOP", &SettingsBlock::SYSOPNAME, true},
};

/// Takes what one line of BINKLEY.CFG names, into the settings still empty.
/// The mailer's own files align their values in columns, so the keyword is
/// the first word of the line and the value begins after the whole run of
/// blanks behind it. Only the blank separates; a tab is part of a word.
void TakeBinkleyLine(const std::string& line_as_read, SettingsBlock* s) {
  std::string line = TrimSide(line_as_read, 'L', ' ');
  std::size_t blank = line.find(' ');
  if (blank == std::string::npos) return;
  std::string keyword = NationalUpperText(line.substr(0, blank));
  for (const BinkleyLine& entry : kBinkleyLines) {
    if (entry.keyword != keyword) continue;
    std::string& target = s->*entry.target;
    if (!target.empty()) return;  // the configuration or an earlier line won
    std::size_t start = line.find_first_not_of(' ', blank);
    std::string value =
        start == std::string::npos ? std::string() : line.substr(start);
    target =
        entry.keep_case ? value : NationalUpperText(TrimSide(value, 'T', ' '));
    return;
  }
}

/// The BinkleyTerm names once the import is done.
bool CheckBinkleyNames(host::Host& host, const SettingsBlock& s,
                       RunError* error) {
  if (!CheckCreatable(
          host,
          {&s.BTPACKAVAILNAME, &s.BTPACKKAVAILNAME, &s.BTPACKPAVAILNAME,
           &s.BTOKFILENAME, &s.BTKREQLISTNAME, &s.BTPREQLISTNAME},
          error)) {
    return false;
  }
  if (s.BTAVAILNAME.empty() && s.BTKAVAILNAME.empty() &&
      s.BTPAVAILNAME.empty()) {
    return Fail(error, exit_code::kConfig,
                "No filelistname defined for BinkleyTerm");
  }
  if (s.BTPACKAVAIL && s.BTPACKAVAILNAME.empty()) {
    return Fail(error, exit_code::kConfig, "No packed AVAIL filename defined");
  }
  if (s.BTPACKKAVAIL && s.BTPACKKAVAILNAME.empty()) {
    return Fail(error, exit_code::kConfig,
                "No packed KNOWNAVAIL filename defined");
  }
  // PROTAVAIL shares the AVAIL message.
  if (s.BTPACKPAVAIL && s.BTPACKPAVAILNAME.empty()) {
    return Fail(error, exit_code::kConfig, "No packed AVAIL filename defined");
  }
  return true;
}

}  // namespace

bool NeedsBinkleySetup(const SettingsBlock& s) {
  return s.BT && (s.SYSTEMNAME.empty() || s.SYSOPNAME.empty() ||
                  s.BTOKFILENAME.empty() || s.BTKREQLISTNAME.empty() ||
                  s.BTPREQLISTNAME.empty() || s.BTPACKAVAILNAME.empty() ||
                  s.BTPACKKAVAILNAME.empty() || s.BTPACKPAVAILNAME.empty());
}

bool ImportBinkleySetup(host::Host& host, Console& console,
                        SettingsBlock* settings, RunError* error) {
  SettingsBlock& s = *settings;
  if (!LocateSetupFile(host, console, &s.BTCFGNAME, "BINKLEY", "BINKLEY.CFG",
                       "BinkleyTerm", error)) {
    return false;
  }
  std::string contents, err;
  if (host::ReadDosFile(host, s.BTCFGNAME, &contents, &err) !=
      host::ReadStatus::kOk) {
    return Fail(error, exit_code::kConfig,
                WithReason("Couldn't read " + s.BTCFGNAME, err));
  }
  host::TextLineReader reader(std::move(contents));
  std::string line;
  while (reader.Next(&line)) TakeBinkleyLine(line, &s);
  return CheckBinkleyNames(host, s, error);
}
