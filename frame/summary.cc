#include "frame/summary.h"

#include <string>

#include "frame/run_state.h"
#include "util/clock.h"
#include "util/country.h"

void ShowRunSummary(RunState& run) {
  std::string now = CurrentTimeText(run.host);
  std::string elapsed = TimeDiff(run.StartTime, now).substr(0, 8);
  elapsed = FormatClockText(run.country, elapsed);
  run.console.WriteLine("Worked real hard for " + elapsed +
                        ", but I'm ready now.");
}
