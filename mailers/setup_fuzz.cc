// BINKLEY.CFG and SETUP.FD from arbitrary bytes through their imports. The
// first byte chooses the file and what the configuration named already; the
// rest is the file. An import must end by returning or with exit code 3,
// keep every text within 255 characters, and leave the names the
// configuration gave as they were, but for the FrontDoor request lists,
// which SETUP.FD always names.

#include <cstddef>
#include <cstdint>
#include <string>

#include "config/keywords.h"
#include "config/settings.h"
#include "console/console.h"
#include "frame/run_test_support.h"
#include "host/fuzz_mailbox.h"
#include "host/memory_host.h"
#include "mailers/binkley.h"
#include "mailers/frontdoor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
  const bool frontdoor = flags & 1;

  host::MemoryHost fs;
  fs.AddDirectory("/BT");
  fs.AddDirectory("/FD");
  fs.AddFile(frontdoor ? "/FD/SETUP.FD" : "/BT/BINKLEY.CFG", file);
  Console console(fs);
  SettingsBlock s;
  if (flags & 2) s.SYSOPNAME = "Given Sysop";
  if (flags & 4) s.SYSTEMNAME = "Given System";
  if (flags & 8) {
    s.BTPACKAVAIL = s.BTPACKKAVAIL = s.BTPACKPAVAIL = true;
    s.FDPACKFL = s.FDPACKSECFL = true;
  }
  if (flags & 16) {
    s.BTAVAILNAME = "C:\\BT\\AVAIL.TXT";
    s.BTOKFILENAME = "C:\\BT\\OKFILE.LST";
    s.FDFLNAME = "C:\\FD\\FILES.TXT";
    s.FDPACKFLNAME = "C:\\FD\\FILES.ZIP";
  }
  if (flags & 32) {
    s.BTCFGNAME = "C:\\BT\\BINKLEY.CFG";
    s.FDCFGNAME = "C:\\FD\\SETUP.FD";
  } else {
    fs.SetEnv("BINKLEY", "/BT");
    fs.SetEnv("FD", "/FD");
  }
  const SettingsBlock given = s;

  int code = ExitCodeOf(
      [&](RunError* error) {
        return frontdoor ? ImportFrontDoorSetup(fs, console, &s, error)
                         : ImportBinkleySetup(fs, console, &s, error);
      },
      0);
  fuzz::Check(code == 0 || code == exit_code::kConfig);
  for (const KeywordRow& row : KeywordTable()) {
    if (row.text == nullptr) continue;
    fuzz::Check((s.*row.text).size() <= 255);
    const std::string& before = given.*row.text;
    bool always_taken =
        frontdoor && (row.text == &SettingsBlock::FDLISTNAME ||
                      row.text == &SettingsBlock::FDALIASNAME ||
                      row.text == &SettingsBlock::FDSECLISTNAME ||
                      row.text == &SettingsBlock::FDSECALIASNAME);
    if (!before.empty() && !always_taken) fuzz::Check(s.*row.text == before);
  }
  return 0;
}
