#ifndef VELDRIX_CONFIG_CONFIGURATION_H_
#define VELDRIX_CONFIG_CONFIGURATION_H_

#include <string>
#include <vector>

#include "config/keywords.h"
#include "config/settings.h"

/// One [AREA] region: its keyword lines as read, each checked, in file
/// order.
struct AreaRegion {
  std::vector<std::string> keyword_lines;
};

/// A request-list region ([OKFILE] to [SECALIAS]) and its lines exactly as
/// read: comments, empty lines and leading blanks included, each line cut
/// at 255 characters as every line read is.
struct RequestRegion {
  Region region;
  std::vector<std::string> lines;
};

/// The configuration file, read once. global holds the defaults and the
/// [GLOBAL] values, then what the steps after the checking pass fill in
/// (names from the mailer setups, the temporary directory); from then on the
/// run only reads it.
struct Configuration {
  SettingsBlock global;
  std::vector<AreaRegion> areas;
  std::vector<RequestRegion> request_regions;
  /// Files the run reads (DOS names, as configured): the configuration, the
  /// templates, include and exclude lists and the archiver of [GLOBAL] and
  /// of every area, BINKLEY.CFG and SETUP.FD when they are read. No output
  /// may be written over one of them.
  std::vector<std::string> input_files;
  /// The description list of every area (joined with AREADIR), in order.
  std::vector<std::string> description_lists;
};

/// The description list that settings name: FILESBBS, inside AREADIR when
/// it is a plain file name.
std::string DescriptionListName(const SettingsBlock& settings);

/// The settings an area is listed with: a fresh copy of global with the
/// area's keyword lines applied, so that nothing of one area carries over
/// to the next, and FILESBBS joined with AREADIR when plain.
SettingsBlock AreaSettings(const SettingsBlock& global, const AreaRegion& area);

#endif  // VELDRIX_CONFIG_CONFIGURATION_H_
