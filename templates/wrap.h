#ifndef VELDRIX_TEMPLATES_WRAP_H_
#define VELDRIX_TEMPLATES_WRAP_H_

#include <string>
#include <vector>

struct SettingsBlock;

/// The lines an entry line is written as when descriptions are wrapped: the
/// first piece, then continuation lines indented to the description column.
/// Pieces are cut as CutPiece (util/charset.h) cuts code page 437 text.
std::vector<std::string> WrapEntryLine(const std::string& line,
                                       const SettingsBlock& settings);

#endif  // VELDRIX_TEMPLATES_WRAP_H_
