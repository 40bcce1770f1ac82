#include "templates/wrap.h"

#include "config/settings.h"
#include "util/strings.h"

int EntryIndent(const SettingsBlock& settings) {
  return settings.BYTESWIDTH + 24;
}

namespace {

// The bytes of the first count characters of line from byte at on.
std::size_t PrefixBytesFrom(Charset charset, const std::string& line,
                            std::size_t at, std::size_t count) {
  const std::size_t left = line.size() - at;
  if (charset != Charset::kUtf8) return count < left ? count : left;
  std::size_t end = at;
  for (std::size_t taken = 0; taken < count && end < line.size(); ++taken) {
    end += CharBytesAt(charset, line, end);
  }
  return end - at;
}

// The length of the piece of at most width characters that begins at byte
// at, as CutPiece (util/charset.h) cuts it.
std::size_t PieceBytes(Charset charset, const std::string& line,
                       std::size_t at, int width) {
  // A width below 1 would take nothing and never finish a line.
  const std::size_t w = width < 1 ? 1 : static_cast<std::size_t>(width);
  const std::size_t cut = PrefixBytesFrom(charset, line, at, w);
  if (at + cut == line.size()) return cut;
  // The character just after the width is not looked at; a space byte is
  // never part of a multi-byte character.
  for (std::size_t i = at + cut; i > at; --i) {
    if (line[i - 1] == ' ') return i - at;
  }
  return cut;
}

}  // namespace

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
