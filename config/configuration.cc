/*
 * Builds the settings for one area by replaying its keyword lines over a copy of the global block;
 * FILESBBS is joined last, since AREADIR may follow it.
 */
#include "config/configuration.h"

#include "host/dos_name.h"

std::string DescriptionListName(const SettingsBlock& settings) {
  if (!host::IsPlainFileName(settings.FILESBBS)) return settings.FILESBBS;
  return settings.AREADIR + settings.FILESBBS;
}

SettingsBlock AreaSettings(const SettingsBlock& global,
                           const AreaRegion& area) {
  SettingsBlock settings = global;
  for (const std::string& line : area.keyword_lines) {
    ApplyKeywordLine(line, &settings);
  }
  settings.FILESBBS = DescriptionListName(settings);
  return settings;
}
