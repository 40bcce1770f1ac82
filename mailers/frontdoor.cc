/*
 * Reads the fixed-size SETUP.FD record and copies names from fixed offsets into the settings.
 * ImportFrontDoorSetup locates the file, reads one record and lets IsKnownSetup judge it before
 * TextField cuts any name out. CheckFrontDoorNames runs last, so it sees names from the
 * configuration and from the record alike.
 */
#include "mailers/frontdoor.h"

#include <cstddef>
#include <string>

#include "host/dos_files.h"
#include "host/host.h"
#include "mailers/setup_file.h"

namespace {

// Where the names stand in the SETUP.FD record, and how wide their fields
// are.
constexpr std::size_t kVersionOffset = 5;
// 1060 + 71 = 1131, so the alias field follows directly. A list name that fills its field without
// a NUL is ended by the width alone.
constexpr std::size_t kListOffset = 1060;
constexpr std::size_t kAliasOffset = 1131;
constexpr std::size_t kSecListOffset = 4076;
constexpr std::size_t kSecAliasOffset = 4166;
constexpr std::size_t kNameWidth = 71;
constexpr std::size_t kSysopOffset = 10069;
constexpr std::size_t kSysopWidth = 37;
constexpr std::size_t kSystemOffset = 11287;
constexpr std::size_t kSystemWidth = 50;

/// The text before the field's first NUL, as it stands; a field without a
/// NUL is taken whole.
std::string TextField(const std::string& record, std::size_t offset,
                      std::size_t width) {
  // The offset must lie within the record, or substr throws. The size test in ImportFrontDoorSetup
  // ensures that: the last field ends at 11287 + 50 = 11337, below 14699.
  std::string field = record.substr(offset, width);
  std::size_t nul = field.find('\0');
  if (nul != std::string::npos) field.resize(nul);
  return field;
}

constexpr char kFingerprint[] = {'Q', 'e', 'L', 'u', '\0'};

bool IsKnownSetup(const std::string& record) {
  // The explicit count of 5 brings the closing NUL into the comparison.
  return record.compare(0, 5, kFingerprint, 5) == 0 &&
         record[kVersionOffset] == '\x00' &&
         record[kVersionOffset + 1] == '\x01';
}

/// The FrontDoor names once the import is done.
bool CheckFrontDoorNames(host::Host& host, const SettingsBlock& s,
                         RunError* error) {
  if (!CheckCreatable(host, {&s.FDFLNAME, &s.FDSECFLNAME}, error)) {
    return false;
  }
  if (s.FDPACKFL && s.FDPACKFLNAME.empty()) {
    return Fail(error, exit_code::kConfig,
                "No packed FD filelist name defined");
  }
  if (s.FDPACKSECFL && s.FDPACKSECFLNAME.empty()) {
    return Fail(error, exit_code::kConfig,
                "No packed FD secure-filelist name defined");
  }
  // Probed after the pack names and before the file-list test; this order decides which error is
  // reported when several apply.
  if (!CheckCreatable(
          host,
          {&s.FDLISTNAME, &s.FDSECLISTNAME, &s.FDALIASNAME, &s.FDSECALIASNAME},
          error)) {
    return false;
  }
  if (s.FDFLNAME.empty() && s.FDSECFLNAME.empty()) {
    return Fail(error, exit_code::kConfig, "No FD filelistname defined");
  }
  return true;
}

}  // namespace

bool NeedsFrontDoorSetup(const SettingsBlock& s) {
  return s.FD && (s.FDFLNAME.empty() || s.FDSECFLNAME.empty() ||
                  s.FDLISTNAME.empty() || s.FDSECLISTNAME.empty() ||
                  s.FDALIASNAME.empty() || s.FDSECALIASNAME.empty());
}

bool ImportFrontDoorSetup(host::Host& host, Console& console,
                          SettingsBlock* settings, RunError* error) {
  SettingsBlock& s = *settings;
  if (!LocateSetupFile(host, console, &s.FDCFGNAME, "FD", "SETUP.FD",
                       "FrontDoor", error)) {
    return false;
  }
  std::string record, err;
  // The size caps the read, so a longer file passes and a shorter one is refused.
  if (host::ReadDosFile(host, s.FDCFGNAME, &record, &err,
                        kFrontDoorSetupSize) != host::ReadStatus::kOk ||
      record.size() < kFrontDoorSetupSize) {
    return Fail(error, exit_code::kConfig,
                WithReason("Couldn't read " + s.FDCFGNAME, err));
  }
  if (!IsKnownSetup(record)) {
    return Fail(error, exit_code::kConfig,
                "Can't handle SETUP.FD: wrong version or fingerprint");
  }

  if (s.SYSOPNAME.empty()) {
    s.SYSOPNAME = TextField(record, kSysopOffset, kSysopWidth);
  }
  if (s.SYSTEMNAME.empty()) {
    s.SYSTEMNAME = TextField(record, kSystemOffset, kSystemWidth);
  }
  // Replaced even when already set; an empty field in the record therefore clears the name.
  s.FDLISTNAME = TextField(record, kListOffset, kNameWidth);
  s.FDALIASNAME = TextField(record, kAliasOffset, kNameWidth);
  s.FDSECLISTNAME = TextField(record, kSecListOffset, kNameWidth);
  s.FDSECALIASNAME = TextField(record, kSecAliasOffset, kNameWidth);
  return CheckFrontDoorNames(host, s, error);
}
