#ifndef VELDRIX_FRAME_SUMMARY_H_
#define VELDRIX_FRAME_SUMMARY_H_

struct RunState;

/// Writes how long the run took: "Worked real hard for hh:mm:ss, but I'm
/// ready now." with the country's time separator.
void ShowRunSummary(RunState& run);

#endif  // VELDRIX_FRAME_SUMMARY_H_
