#ifndef VELDRIX_FRAME_SUMMARY_H_
#define VELDRIX_FRAME_SUMMARY_H_

#include <string>

#include "console/console.h"

namespace host {
struct Host;
}
struct CountryFormat;

/// Writes how long the run took since start_time ("hh:mm:ss"): "Worked
/// real hard for hh:mm:ss, but I'm ready now." with the country's time
/// separator.
void ShowRunSummary(host::Host& host, Console& console,
                    const CountryFormat& country,
                    const std::string& start_time);

#endif  // VELDRIX_FRAME_SUMMARY_H_
