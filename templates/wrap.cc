#include "templates/wrap.h"

#include "config/settings.h"
#include "util/strings.h"

int EntryIndent(const SettingsBlock& settings) {
  return settings.BYTESWIDTH + 24;
}

std::vector<std::string> WrapEntryLine(const std::string& line,
                                       const SettingsBlock& settings,
                                       int indent, Charset charset) {
  const int width = settings.WRAPWIDTH;
  std::vector<std::string> pieces;
  std::string rest = line;
  pieces.push_back(CutPiece(charset, &rest, width + indent));
  while (!rest.empty()) {
    pieces.push_back(CutShort(
        charset, FillText(' ', indent) + CutPiece(charset, &rest, width)));
  }
  return pieces;
}

std::vector<std::string> WrapEntryLine(const std::string& line,
                                       const SettingsBlock& settings) {
  return WrapEntryLine(line, settings, EntryIndent(settings));
}
