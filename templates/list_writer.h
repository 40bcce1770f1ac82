#ifndef VELDRIX_TEMPLATES_LIST_WRITER_H_
#define VELDRIX_TEMPLATES_LIST_WRITER_H_

#include <string>
#include <vector>

#include "lists/output_lists.h"
#include "templates/template_engine.h"

struct RunState;
struct SettingsBlock;

/// Writes line to each of the six file lists that settings select, wrapped
/// when wrap and WRAPDESCRIPTION are both YES, expanded once per list. A
/// selected list without a file name ends the run (exit code 3).
void WriteListLine(RunState& run, ListRun& lr, const SettingsBlock& settings,
                   const std::string& line, LineScope scope, LinePart part,
                   bool wrap);

/// The LISTHEAD template, with the global settings.
void WriteListHeader(RunState& run, ListRun& lr);

/// The LISTFOOT template and then the credit box, with the global settings.
void WriteListFooter(RunState& run, ListRun& lr);

/// The area's AREAHEAD template, with lr.AreaSettings.
void WriteAreaHeader(RunState& run, ListRun& lr);

/// The area's AREAFOOT template, with lr.AreaSettings.
void WriteAreaFooter(RunState& run, ListRun& lr);

/// The four lines of the credit box, as written at the end of a list.
std::vector<std::string> CreditBoxLines();

#endif  // VELDRIX_TEMPLATES_LIST_WRITER_H_
