#include "templates/wrap.h"

#include "config/settings.h"
#include "util/strings.h"

std::string CutPiece(std::string* text, int width) {
  // A width below 1 would take nothing and never finish a line.
  std::size_t w = width < 1 ? 1 : static_cast<std::size_t>(width);
  if (text->size() <= w) {
    std::string piece;
    piece.swap(*text);
    return piece;
  }
  // The position just after the width is not looked at: a word ending
  // exactly at the width goes to the next piece.
  std::size_t length = w;
  std::size_t space = text->rfind(' ', w - 1);
  if (space != std::string::npos) length = space + 1;
  std::string piece = text->substr(0, length);
  text->erase(0, length);
  return piece;
}

std::vector<std::string> WrapEntryLine(const std::string& line,
                                       const SettingsBlock& settings) {
  const int indent = settings.BYTESWIDTH + 24;
  const int width = settings.WRAPWIDTH;
  std::vector<std::string> pieces;
  std::string rest = line;
  pieces.push_back(CutPiece(&rest, width + indent));
  while (!rest.empty()) {
    pieces.push_back(CutShort(FillText(' ', indent) + CutPiece(&rest, width)));
  }
  return pieces;
}
