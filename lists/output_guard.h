#ifndef VELDRIX_LISTS_OUTPUT_GUARD_H_
#define VELDRIX_LISTS_OUTPUT_GUARD_H_

struct RunState;

/// Inputs stay inputs: before anything is written, ends the run (code 3)
/// with "X would overwrite Y" when an output of the run is the same file as
/// one of its inputs. The outputs are the thirteen lists and the backups of
/// the description lists; the inputs are run.input_files, the description
/// lists, and each backup for the outputs after it (two description lists
/// must not share one backup). Files are judged by device and inode, and by
/// name (ignoring ASCII case) where they are not there yet. A name that
/// cannot be examined ends the run with "Couldn't read " and the reason.
void CheckOutputsAreNotInputs(RunState& run);

#endif  // VELDRIX_LISTS_OUTPUT_GUARD_H_
