// The description-list maintenance of a run's areas behind the fault-injecting
// host, then a rerun without faults. The mailbox comes from the input (see
// host/fuzz_mailbox.h); its option lines are keyword lines of the areas, and
// "[AREA]" starts the next area. Nothing the sysop wrote may be lost:
// - after each maintenance, faulted or not, the list's bytes from before it
//   are still in a file of the list's directory (the list or its backup);
// - where the rerun finishes, it keeps every described line that a run
//   without faults keeps.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "config/configuration.h"
#include "config/keywords.h"
#include "config/settings.h"
#include "frame/run_test_support.h"
#include "host/dos_path.h"
#include "host/fault_host.h"
#include "host/fuzz_mailbox.h"
#include "host/memory_host.h"
#include "lists/area_directory.h"
#include "lists/files_bbs.h"

namespace {

constexpr std::size_t kMaxAreas = 4;

std::vector<SettingsBlock> Areas(const std::vector<std::string>& options) {
  SettingsBlock defaults;
  defaults.AREADIR = "C:\\FILES\\";
  defaults.TEMPDIR = "C:\\TMP\\";
  std::vector<AreaRegion> regions(1);
  for (const std::string& line : options) {
    if (line == "[AREA]") {
      if (regions.size() == kMaxAreas) break;
      regions.emplace_back();
      continue;
    }
    regions.back().keyword_lines.push_back(line);
  }
  std::vector<SettingsBlock> areas;
  for (const AreaRegion& region : regions) {
    areas.push_back(AreaSettings(defaults, region));
  }
  return areas;
}

// The host path of a DOS name; empty when it cannot be told.
std::string PathOf(host::MemoryHost& fs, const std::string& dos_name) {
  std::string path, err;
  return host::HostPath(fs, dos_name, &path, &err) ? path : std::string();
}

std::string DirectoryOf(const host::MemoryHost& fs, const std::string& path) {
  std::string full =
      !path.empty() && path[0] == '/' ? path : fs.current_directory() + "/" + path;
  std::size_t slash = full.rfind('/');
  return slash == 0 ? "/" : full.substr(0, slash);
}

// Runs the maintenance of every area until one fails; the exit code of each
// area (0 when it finished). When check_old is set, the bytes a list held
// before its maintenance must be in a file of its directory afterwards.
std::vector<int> Maintain(host::Host& h, host::MemoryHost& fs,
                          const std::vector<SettingsBlock>& areas,
                          bool check_old) {
  std::vector<int> codes;
  for (const SettingsBlock& area : areas) {
    std::string path = PathOf(fs, area.FILESBBS);
    bool existed = fs.Peek(path).type == host::EntryType::kFile;
    std::string old = fs.Contents(path);
    AreaDirectory directory;
    codes.push_back(ExitCodeOf(
        [&](RunError* error) {
          return MaintainFilesBbs(h, area, &directory, error);
        },
        0));
    if (check_old && existed) {
      bool kept = false;
      std::string dir = DirectoryOf(fs, path);
      for (const std::string& name : fs.Names(dir)) {
        kept = kept || fs.Contents(dir + "/" + name) == old;
      }
      fuzz::Check(kept);
    }
    if (codes.back() != 0) break;
  }
  return codes;
}

// The lines of a list that carry something the sysop wrote: a description,
// a continuation, a comment. Bare names are left out; a run appends them.
std::map<std::string, int> DescribedLines(const std::string& list) {
  std::map<std::string, int> lines;
  for (const std::string& line : fuzz::SplitLines(list)) {
    if (line.find_first_of(" \t") != std::string::npos) ++lines[line];
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  host::MemoryHost reference_fs;
  fuzz::Mailbox box = fuzz::LoadMailbox(text, reference_fs);
  std::vector<SettingsBlock> areas = Areas(box.options);
  std::vector<int> reference = Maintain(reference_fs, reference_fs, areas, true);

  host::MemoryHost fs;
  fuzz::LoadMailbox(text, fs);
  host::FaultHost faults(fs);
  fuzz::PlanFaults(box, faults);
  Maintain(faults, fs, areas, true);
  fuzz::Check(fs.OpenFileCount() == 0);

  std::vector<int> rerun = Maintain(fs, fs, areas, true);
  for (std::size_t k = 0; k < reference.size() && k < rerun.size() &&
                          reference[k] == 0 && rerun[k] == 0;
       ++k) {
    std::string path = PathOf(fs, areas[k].FILESBBS);
    std::map<std::string, int> kept = DescribedLines(fs.Contents(path));
    for (const auto& [line, count] : DescribedLines(
             reference_fs.Contents(PathOf(reference_fs, areas[k].FILESBBS)))) {
      fuzz::Check(kept[line] >= count);
    }
  }
  return 0;
}
