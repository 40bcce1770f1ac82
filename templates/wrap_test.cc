#include "templates/wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings.h"
#include "util/charset.h"

namespace {

// The piece rule as the lists use it: code page 437, one byte a character.
TEST(CutPieceTest, Cases) {
  struct Case {
    std::string text;
    int width;
    std::string piece;
    std::string rest;
  };
  const Case cases[] = {
      {"abc", 3, "abc", ""},
      {"abc", 5, "abc", ""},
      {"", 5, "", ""},
      // aaa bbbb would fit exactly, but the position after the width is not
      // looked at.
      {"aaa bbbb cc", 8, "aaa ", "bbbb cc"},
      {"aaa bbbb", 8, "aaa bbbb", ""},
      {"abcdefgh", 3, "abc", "defgh"},
      {"abc defg", 3, "abc", " defg"},
      // A space at the width followed by another: the rest keeps the second.
      {"abc  def", 4, "abc ", " def"},
      // Two spaces within the width both end the piece.
      {"ab  cdef", 5, "ab  ", "cdef"},
      {"a b c d e", 4, "a b ", "c d e"},
      {"    ", 2, "  ", "  "},
      {"abc", 0, "a", "bc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " / " + std::to_string(c.width));
    std::string text = c.text;
    EXPECT_EQ(c.piece, CutPiece(Charset::kCp437, &text, c.width));
    EXPECT_EQ(c.rest, text);
  }
}

TEST(WrapEntryLineTest, DefaultWidths) {
  const std::string indent(32, ' ');
  const std::string entry = "FOO.ZIP         12345 01.02.93* ";  // 32
  ASSERT_EQ(32u, entry.size());
  const std::string word(100, 'w');
  struct Case {
    const char* what;
    std::string line;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"79 characters stay whole", std::string(78, 'a') + "b",
       {std::string(78, 'a') + "b"}},
      {"short line", "FOO.ZIP  A nice file", {"FOO.ZIP  A nice file"}},
      {"space at column 70",
       std::string(69, 'a') + " " + std::string(30, 'b'),
       {std::string(69, 'a') + " ", indent + std::string(30, 'b')}},
      {"one long word",
       entry + word,
       {entry, indent + word.substr(0, 47), indent + word.substr(47, 47),
        indent + word.substr(94)}},
      {"space at 79 then another",
       std::string(78, 'a') + "  tail",
       {std::string(78, 'a') + " ", indent + " tail"}},
      {"word ending at 79 moves on",
       entry + std::string(40, 'd') + " eeeeee f",
       {entry + std::string(40, 'd') + " ", indent + "eeeeee f"}},
      {"rest of spaces only",
       std::string(78, 'a') + " " + "   ",
       {std::string(78, 'a') + " ", indent + "   "}},
      {"a line without spaces is cut hard",
       std::string(85, 'x'),
       {std::string(79, 'x'), indent + std::string(6, 'x')}},
  };
  SettingsBlock settings;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.pieces, WrapEntryLine(c.line, settings));
  }
}

TEST(WrapEntryLineTest, WidthsFollowTheSettings) {
  SettingsBlock settings;
  settings.BYTESWIDTH = 3;
  settings.WRAPWIDTH = 20;
  // EntryIndent 27, first width 47.
  const std::string indent(27, ' ');
  const std::string line = std::string(27, 'n') + "one two three four five six "
                           "seven eight nine ten";
  std::vector<std::string> expected = {
      std::string(27, 'n') + "one two three four ",
      indent + "five six seven ",
      indent + "eight nine ten",
  };
  EXPECT_EQ(expected, WrapEntryLine(line, settings));
}

// The cursor cuts a line where a copy of its rest, cut piece by piece with
// CutPiece, is cut: in every character set, with multi-byte characters at
// the cuts, a malformed byte, widths below one and continuation lines that
// outgrow 255 characters.
TEST(WrapCursorTest, CutsAsCutPieceDoes) {
  auto reference = [](const std::string& line, int width, int indent,
                      Charset charset) {
    std::vector<std::string> pieces;
    std::string rest = line;
    pieces.push_back(CutPiece(charset, &rest, width + indent));
    while (!rest.empty()) {
      pieces.push_back(CutShort(
          charset, std::string(static_cast<std::size_t>(indent), ' ') +
                       CutPiece(charset, &rest, width)));
    }
    return pieces;
  };
  const std::string e_acute = "\xC3\xA9";  // one character in UTF-8
  const std::string lines[] = {
      "",
      "short",
      std::string(69, 'a') + " " + std::string(30, 'b'),
      std::string(200, 'x'),
      "aa bb  cc   dd " + std::string(40, 'e') + " f",
      std::string(30, 'n') + e_acute + e_acute + " " + e_acute +
          std::string(20, 'z') + e_acute + " tail",
      std::string(10, 'q') + "\xC3" + std::string(10, 'r') + " \xE2\x82",
  };
  const int widths[] = {0, 1, 3, 7, 47, 255};
  const int indents[] = {0, 5, 32, 250, 300};
  for (Charset charset : {Charset::kCp437, Charset::kUtf8}) {
    for (const std::string& line : lines) {
      for (int width : widths) {
        for (int indent : indents) {
          SCOPED_TRACE(line + " / " + std::to_string(width) + " / " +
                       std::to_string(indent));
          SettingsBlock settings;
          settings.WRAPWIDTH = static_cast<std::uint8_t>(width);
          EXPECT_EQ(reference(line, width, indent, charset),
                    WrapEntryLine(line, settings, indent, charset));
        }
      }
    }
  }
}

}  // namespace
