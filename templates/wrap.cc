#include "templates/wrap.h"

#include "config/settings.h"
#include "util/charset.h"
#include "util/strings.h"

std::vector<std::string> WrapEntryLine(const std::string& line,
                                       const SettingsBlock& settings) {
  const int indent = settings.BYTESWIDTH + 24;
  const int width = settings.WRAPWIDTH;
  std::vector<std::string> pieces;
  std::string rest = line;
  // The lists are code page 437 text: one character per byte.
  pieces.push_back(CutPiece(Charset::kCp437, &rest, width + indent));
  while (!rest.empty()) {
    pieces.push_back(CutShort(FillText(' ', indent) +
                              CutPiece(Charset::kCp437, &rest, width)));
  }
  return pieces;
}
