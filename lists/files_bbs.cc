#include "lists/files_bbs.h"

#include "frame/run_state.h"

WantedFilter LoadWantedFilter(RunState& run, const SettingsBlock& area) {
  return WantedFilter{};
}

bool IsWanted(const WantedFilter& filter, const std::string& name) {
  return false;
}

std::vector<host::FoundFile> MaintainFilesBbs(RunState& run,
                                              const SettingsBlock& area) {
  return {};
}
