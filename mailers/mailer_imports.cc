/*
 * Runs the BinkleyTerm import, then the FrontDoor one, on the same global settings; a setup file
 * is noted as input after its import succeeds, and a failure ends the sequence.
 */
#include "mailers/mailer_imports.h"

#include "mailers/binkley.h"
#include "mailers/frontdoor.h"

bool ImportMailerSetups(host::Host& host, Console& console,
                        Configuration* config, RunError* error) {
  SettingsBlock& s = config->global;
  if (NeedsBinkleySetup(s)) {
    if (!ImportBinkleySetup(host, console, &s, error)) return false;
    config->input_files.push_back(s.BTCFGNAME);
  }
  if (NeedsFrontDoorSetup(s)) {
    if (!ImportFrontDoorSetup(host, console, &s, error)) return false;
    config->input_files.push_back(s.FDCFGNAME);
  }
  return true;
}
