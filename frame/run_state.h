#ifndef VELDRIX_FRAME_RUN_STATE_H_
#define VELDRIX_FRAME_RUN_STATE_H_

#include <string>
#include <vector>

#include "config/settings.h"
#include "console/fatal_door.h"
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
  /// Files the run reads (DOS names, as configured): the configuration, the
  /// templates, include and exclude lists and the archiver of [GLOBAL] and
  /// of every area, BINKLEY.CFG and SETUP.FD when they are read. Gathered
  /// by the checking pass, so that no output is written over one of them.
  std::vector<std::string> input_files;
  /// The description list of every area (joined with AREADIR), in order.
  std::vector<std::string> description_lists;
  /// Locks held for the whole run: the configuration file and the
  /// temporary directory (-1 while not held).
  int config_lock = -1;
  int temp_lock = -1;
};

#endif  // VELDRIX_FRAME_RUN_STATE_H_
