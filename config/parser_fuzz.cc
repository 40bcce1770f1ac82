// Random bytes as a configuration file through the checking pass and the
// steps after it: reading must end, by returning or by exit code 3, and keep
// every text it stored within 255 characters.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "config/configuration.h"
#include "config/keywords.h"
#include "config/settings.h"
#include "console/console.h"
#include "console/run_error.h"
#include "frame/configuration.h"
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
  Console console(host);
  Configuration config;
  RunError error;
  if (!ReadConfiguration(host, console, "VELDRIX.CFG", &config, &error)) {
    Check(error.code == exit_code::kConfig);
  }
  for (const KeywordRow& row : KeywordTable()) {
    if (row.text != nullptr) Check((config.global.*row.text).size() <= 255);
  }
  for (const RequestRegion& region : config.request_regions) {
    for (const std::string& line : region.lines) Check(line.size() <= 255);
  }
  return 0;
}
