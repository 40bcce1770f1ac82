#ifndef VELDRIX_LISTS_RUN_DRIVER_H_
#define VELDRIX_LISTS_RUN_DRIVER_H_

struct RunState;

/// Compiles every list of the run in one pass: creates the output lists,
/// reads the configuration file again from its first [AREA] line, lists each
/// area with its own settings between the list header and the list footer,
/// copies the request-list regions into their lists and closes them all.
/// Every list is written under a temporary name beside it and put in place
/// of the old list only at the end, when all of it is written and on the
/// disk. Ends the run through FatalError on any failure; the temporary files
/// of the lists not yet in place are then removed, and those lists stay as
/// they were before the run.
void RunLists(RunState& run);

#endif  // VELDRIX_LISTS_RUN_DRIVER_H_
