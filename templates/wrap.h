#ifndef VELDRIX_TEMPLATES_WRAP_H_
#define VELDRIX_TEMPLATES_WRAP_H_

#include <cstddef>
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

/// One line on its way through WrapEntryLine, a piece at a time: the same
/// pieces, with no copy of the line and no new string per piece.
struct WrapCursor {
  const std::string* line = nullptr;
  std::size_t at = 0;  // where the next piece begins in *line
  bool started = false;
  int width = 0;   // WRAPWIDTH
  int indent = 0;  // of the continuation lines
  Charset charset = Charset::kCp437;
};

/// A cursor at the start of line, which must outlive it.
WrapCursor StartWrap(const std::string& line, const SettingsBlock& settings,
                     int indent, Charset charset);

/// The next piece of the line into *piece (its buffer reused); false when
/// the line is done. A line always has a first piece, the empty line too.
bool NextWrapPiece(WrapCursor* cursor, std::string* piece);

/// WrapEntryLine with EntryIndent.
std::vector<std::string> WrapEntryLine(const std::string& line,
                                       const SettingsBlock& settings);

#endif  // VELDRIX_TEMPLATES_WRAP_H_
