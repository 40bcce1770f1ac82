#ifndef VELDRIX_MAILERS_FRONTDOOR_H_
#define VELDRIX_MAILERS_FRONTDOOR_H_

#include <cstddef>

struct RunState;

/// Size of the one SETUP.FD record that is read.
constexpr std::size_t kFrontDoorSetupSize = 14699;

/// Takes the list and alias names (always) and the sysop and system names
/// (when empty) of GlobalSettings from SETUP.FD, then checks the FrontDoor
/// names. A failure ends the run (code 3).
void ImportFrontDoorSetup(RunState& run);

#endif  // VELDRIX_MAILERS_FRONTDOOR_H_
