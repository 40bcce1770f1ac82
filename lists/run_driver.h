#ifndef VELDRIX_LISTS_RUN_DRIVER_H_
#define VELDRIX_LISTS_RUN_DRIVER_H_

struct RunState;

/// Compiles every list of the run in one pass: creates the output lists,
/// reads the configuration file again from its first [AREA] line, lists each
/// area with its own settings between the list header and the list footer,
/// copies the request-list regions into their lists and closes them all.
/// Ends the run through FatalError on any failure; lists opened so far are
/// closed then too, holding what was written.
void RunLists(RunState& run);

#endif  // VELDRIX_LISTS_RUN_DRIVER_H_
