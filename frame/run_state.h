#ifndef VELDRIX_FRAME_RUN_STATE_H_
#define VELDRIX_FRAME_RUN_STATE_H_

#include <string>

#include "config/settings.h"
#include "frame/console.h"
#include "pack/swap.h"
#include "util/country.h"

namespace host {
struct Host;
}

/// What the design makes program-wide, in one place, passed to every phase.
struct RunState {
  explicit RunState(host::Host& h) : host(h), console(h) {}

  host::Host& host;
  Console console;
  CountryFormat country;        // read once at start-up
  std::string ConfigFileName;   // the configuration file in use
  std::string StartTime;        // "hh:mm:ss" at start-up
  SettingsBlock GlobalSettings;  // defaults, then [GLOBAL]; fixed after parsing
  /// The block that keyword lines are applied to (BindKeywordTable).
  SettingsBlock* bound_settings = &GlobalSettings;
  /// The swap area of the archiver runs; released when the run ends.
  SwapArea swap;
};

#endif  // VELDRIX_FRAME_RUN_STATE_H_
