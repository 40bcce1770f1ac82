/*
 * Builds the configuration in two steps: ReadConfiguration parses the file and, if that succeeds,
 * has FinishConfiguration check and complete the result. A failing step keeps the later ones from
 * running.
 */
#include "frame/configuration.h"

#include "config/finish.h"
#include "config/parser.h"
#include "mailers/mailer_imports.h"

bool ReadConfiguration(host::Host& host, Console& console,
                       const std::string& config_file_name,
                       Configuration* config, RunError* error) {
  return ParseConfigFile(host, console, config_file_name, config, error) &&
         FinishConfiguration(host, console, config, error);
}

bool FinishConfiguration(host::Host& host, Console& console,
                         Configuration* config, RunError* error) {
  // The order matters: system names are checked after the import, so the check sees the
  // configuration as the mailer setups left it.
  return CheckPackerDefinition(config->global, error) &&
         ImportMailerSetups(host, console, config, error) &&
         CheckSystemNames(config->global, error) &&
         SettleTempDirectory(host, &config->global, error);
}
