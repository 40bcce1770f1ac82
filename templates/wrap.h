#ifndef VELDRIX_TEMPLATES_WRAP_H_
#define VELDRIX_TEMPLATES_WRAP_H_

#include <string>
#include <vector>

#include "util/charset.h"

struct SettingsBlock;

/// The columns before the description of an entry line with a name column
/// of twelve: BYTESWIDTH + 24, the indent of its continuation lines.
int EntryIndent(const SettingsBlock& settings);

/// The lines an entry line is written as when descriptions are wrapped: the
/// first piece of at most WRAPWIDTH + indent characters, then continuation
/// lines of indent blanks and at most WRAPWIDTH characters, so that their
/// text stands under the description. Pieces are cut as CutPiece
/// (util/charset.h) cuts text of charset: by characters, never inside one.
std::vector<std::string> WrapEntryLine(const std::string& line,
                                       const SettingsBlock& settings,
                                       int indent,
                                       Charset charset = Charset::kCp437);

/// WrapEntryLine with EntryIndent.
std::vector<std::string> WrapEntryLine(const std::string& line,
                                       const SettingsBlock& settings);

#endif  // VELDRIX_TEMPLATES_WRAP_H_
