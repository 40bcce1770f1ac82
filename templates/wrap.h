#ifndef VELDRIX_TEMPLATES_WRAP_H_
#define VELDRIX_TEMPLATES_WRAP_H_

#include <string>
#include <vector>

struct SettingsBlock;

/// Removes and returns the next piece of at most width characters from the
/// front of text: up to and including the last space within width, else a
/// hard cut; a text not longer than width is taken whole.
std::string CutPiece(std::string* text, int width);

/// The lines an entry line is written as when descriptions are wrapped: the
/// first piece, then continuation lines indented to the description column.
std::vector<std::string> WrapEntryLine(const std::string& line,
                                       const SettingsBlock& settings);

#endif  // VELDRIX_TEMPLATES_WRAP_H_
