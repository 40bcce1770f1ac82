// Random bytes as a configuration file through the checking pass: the pass
// must end, by returning or by exit code 3, leave the keyword table bound to
// GlobalSettings, and keep every text it stored within 255 characters.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "config/keywords.h"
#include "config/parser.h"
#include "config/settings.h"
#include "console/fatal_door.h"
#include "frame/run_state.h"
#include "frame/run_test_support.h"
#include "host/memory_host.h"
#include "mailers/setup_fd_test.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

/// A mailbox in which a good configuration can get all the way through:
/// templates, an area directory, a temporary directory and both mailer
/// setups.
void PrepareMailbox(host::MemoryHost& host) {
  for (const char* name : {"listhead.tpl", "listfoot.tpl", "areahead.tpl",
                           "areafoot.tpl", "include.lst", "exclude.lst"}) {
    host.AddFile(std::string("/cwd/") + name, "");
  }
  host.AddDirectory("/cwd/FILES");
  host.AddDirectory("/tmp");
  host.SetEnv("TEMP", "/tmp");
  host.AddFile("/BT/BINKLEY.CFG",
               "Sysop Fuzz Op\r\nSystem Fuzz Box\r\nAvail C:\\BT\\A.ZIP\r\n");
  host.SetEnv("BINKLEY", "/BT");
  host.AddFile("/FD/SETUP.FD", BuildSetupFd(SetupFdNames{}));
  host.SetEnv("FD", "/FD");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  host::MemoryHost host;
  PrepareMailbox(host);
  host.AddFile("/cwd/VELDRIX.CFG",
               std::string(reinterpret_cast<const char*>(data), size));
  RunState run(host);
  SetDefaults(run);
  run.ConfigFileName = "VELDRIX.CFG";
  int code = ExitCodeOf([&run] { ParseConfigFile(run); }, 0);
  Check(code == 0 || code == exit_code::kConfig);
  Check(run.bound_settings == &run.GlobalSettings);
  for (const KeywordRow& row : KeywordTable()) {
    if (row.text != nullptr) {
      Check((run.GlobalSettings.*row.text).size() <= 255);
    }
  }
  return 0;
}
