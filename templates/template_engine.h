#ifndef VELDRIX_TEMPLATES_TEMPLATE_ENGINE_H_
#define VELDRIX_TEMPLATES_TEMPLATE_ENGINE_H_

#include <string>

#include "lists/output_lists.h"

struct RunState;
struct SettingsBlock;

/// Whose settings a line is written with: the global ones (list header,
/// list footer, credit box) or those of the area being processed.
enum class LineScope { List, Area };

/// Which part of a list a line belongs to; only footers expand counters.
enum class LinePart { Header = 1, Entry = 2, Footer = 3 };

/// The line with every placeholder that applies to it replaced, for the list
/// id; cut at 255. A malformed placeholder ends the run with exit code 7.
std::string ExpandTemplate(RunState& run, const std::string& line,
                           LineScope scope, LinePart part, ListId id,
                           const SettingsBlock& settings,
                           const ListCounter& counter);

/// The line with the five characters at position (from 1) replaced by value
/// aligned "L", "C" or "R" in width (0: the value's length); any other
/// alignment leaves the line as it is. Cut at 255.
std::string FormatField(const std::string& line, int position, char alignment,
                        int width, const std::string& value);

#endif  // VELDRIX_TEMPLATES_TEMPLATE_ENGINE_H_
