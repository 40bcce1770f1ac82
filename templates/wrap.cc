/*
 * Splits an entry line into pieces for wrapped output. StartWrap sets up a cursor, NextWrapPiece
 * moves it on by one piece per call, and WrapEntryLine collects the pieces. The cursor only points
 * to the line, so the line must stay unchanged meanwhile.
 */
#include "templates/wrap.h"

#include "config/settings.h"
#include "util/strings.h"

int EntryIndent(const SettingsBlock& settings) {
  return settings.BYTESWIDTH + 24;
}

WrapCursor StartWrap(const std::string& line, const SettingsBlock& settings,
                     int indent, Charset charset) {
  WrapCursor cursor;
  cursor.line = &line;
  cursor.width = settings.WRAPWIDTH;
  cursor.indent = indent;
  cursor.charset = charset;
  return cursor;
}

bool NextWrapPiece(WrapCursor* cursor, std::string* piece) {
  const std::string& line = *cursor->line;
  if (!cursor->started) {
    cursor->started = true;
    // The first piece has no added blanks, so it may be wider by the indent: 47 + 32 = 79
    // characters.
    const std::size_t length = PieceBytes(cursor->charset, line, 0,
                                          cursor->width + cursor->indent);
    piece->assign(line, 0, length);
    cursor->at = length;
    return true;
  }
  if (cursor->at >= line.size()) return false;
  const std::size_t length =
      PieceBytes(cursor->charset, line, cursor->at, cursor->width);
  piece->assign(cursor->indent > 0 ? static_cast<std::size_t>(cursor->indent)
                                   : 0,
                ' ');
  piece->append(line, cursor->at, length);
  cursor->at += length;
  // Bytes are compared first, as 255 bytes cannot hold more than 255 characters. The cursor has
  // already passed the full piece, so text cut here does not return in the next one.
  if (piece->size() > kShortStringMax) {
    piece->resize(PrefixBytes(cursor->charset, *piece, kShortStringMax));
  }
  return true;
}

std::vector<std::string> WrapEntryLine(const std::string& line,
                                       const SettingsBlock& settings,
                                       int indent, Charset charset) {
  std::vector<std::string> pieces;
  WrapCursor cursor = StartWrap(line, settings, indent, charset);
  std::string piece;
  while (NextWrapPiece(&cursor, &piece)) pieces.push_back(piece);
  return pieces;
}

std::vector<std::string> WrapEntryLine(const std::string& line,
                                       const SettingsBlock& settings) {
  return WrapEntryLine(line, settings, EntryIndent(settings));
}
