/*
 * Checks the character-set functions one area at a time: names, upper-casing, widths and cuts,
 * pads, pieces, box characters and conversion. Most tests walk a table of cases, with bytes
 * outside ASCII mostly written as hex escapes. Where a table alone would prove little, the results
 * are held against a second source: the byte functions of util/strings.h for the code pages, or
 * the C library's iconv and towupper. IconvAll supplies that second source without the "?" and
 * copy-through rules of CharsetConverter, so a character that does not fit shows up as a failure.
 * The tests share only constants and can run in any order.
 */
#include "util/charset.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <string>
#include <vector>

#include "util/strings.h"

namespace {

const Charset kAllCharsets[] = {Charset::kCp437, Charset::kCp850,
                                Charset::kCp866, Charset::kUtf8};
const Charset kCodePages[] = {Charset::kCp437, Charset::kCp850,
                              Charset::kCp866};

/// text converted by a fresh descriptor with no error handling; false when
/// the C library refuses any of it.
bool IconvAll(const char* from, const char* to, const std::string& text,
              std::string* out) {
  // iconv_open takes the target first and the source second, the reverse of this helper's
  // parameters.
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  // Four bytes for each input byte cover the widest result asked for here, one code page byte
  // becoming one UTF-32 unit; the extra 8 are slack, so the call does not fail for lack of room.
  std::string buffer(text.size() * 4 + 8, '\0');
  // iconv wants a pointer to non-const input; it moves the pointer along but does not write to the
  // text.
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char* dst = buffer.data();
  std::size_t dst_left = buffer.size();
  // The call advances both pointers and lowers both counts. The descriptor is closed before the
  // result is looked at, so the failure path releases it too.
  std::size_t result = iconv(cd, &in, &in_left, &dst, &dst_left);
  iconv_close(cd);
  if (result == static_cast<std::size_t>(-1)) return false;
  // dst_left is the unused tail. One code page byte to UTF-32LE gets a buffer of 12, leaves 8
  // unused and so yields 4 bytes.
  buffer.resize(buffer.size() - dst_left);
  *out = buffer;
  return true;
}

TEST(CharsetTest, ParseAndName) {
  struct Case {
    const char* value;
    bool ok;
    Charset charset;
  };
  // The refused rows carry kCp437, the value charset starts with below, so a failed parse is
  // expected to leave that value in place. The row with a leading space shows that the value is
  // not trimmed.
  const Case cases[] = {
      {"CP437", true, Charset::kCp437}, {"cp850", true, Charset::kCp850},
      {"Cp866", true, Charset::kCp866}, {"UTF-8", true, Charset::kUtf8},
      {"utf8", true, Charset::kUtf8},   {"UTF_8", false, Charset::kCp437},
      {"437", false, Charset::kCp437},  {"CP1251", false, Charset::kCp437},
      {" UTF-8", false, Charset::kCp437}, {"", false, Charset::kCp437},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Charset charset = Charset::kCp437;
    EXPECT_EQ(c.ok, ParseCharset(c.value, &charset));
    EXPECT_EQ(c.charset, charset);
  }
  // Each canonical name must parse back to the character set it came from, so a name written out
  // can be read in again.
  for (Charset charset : kAllCharsets) {
    Charset back = Charset::kCp437;
    EXPECT_TRUE(ParseCharset(CharsetName(charset), &back));
    EXPECT_EQ(charset, back);
  }
  // The parser also takes "utf8", so the round trip above would not notice a changed spelling;
  // this pins the one that is handed to iconv.
  EXPECT_STREQ("UTF-8", CharsetName(Charset::kUtf8));
}

TEST(CharsetTest, UpperText) {
  struct Case {
    Charset charset;
    std::string text;
    std::string upper;
  };
  // The same byte can change in one table and stay in another: 83 stays in CP437 but becomes B6 in
  // CP850, while E1 becomes "S" in CP437 and stays in CP850. The result has as many bytes as the
  // text in each row, even where CP850 D5 turns into the ASCII letter "I".
  const Case cases[] = {
      // The DOS table: eight pairs and the sharp s as "S"; letters whose
      // upper form the code page lacks stay.
      {Charset::kCp437, "caf\x82 \x81\x84\x86\x87\x91\x94\xA4\xE1",
       "CAF\x90 \x9A\x8E\x8F\x80\x92\x99\xA5S"},
      // The DOS table read over UTF-8 bytes: the bar E2 94 82 becomes E2 99 90.
      {Charset::kCp437, "\x83\xE5 \xE2\x94\x82", "\x83\xE5 \xE2\x99\x90"},
      {Charset::kCp850, "\x83t\x8A \xA0\xE1\x98\xD5",
       "\xB6T\xD4 \xB5\xE1\x98I"},
      // CP866: "baz" upper-cases; "BAZA.ZIP" is already upper case.
      {Charset::kCp866, "\xA1\xA0\xA7", "\x81\x80\x87"},
      {Charset::kCp866, "\x81\x80\x87\x80.zip", "\x81\x80\x87\x80.ZIP"},
      {Charset::kCp866, "\xAF\xE0\xEF\xF1\xF3\xF5\xF7",
       "\x8F\x90\x9F\xF0\xF2\xF4\xF6"},
      {Charset::kCp866, "\xB3\xC9\xF9", "\xB3\xC9\xF9"},
      // UTF-8: a box-drawing bar, Cyrillic and invalid bytes stay.
      {Charset::kUtf8, "a\xE2\x94\x82z", "A\xE2\x94\x82Z"},
      {Charset::kUtf8, "\xD0\xB1\xD0\xB0\xD0\xB7.zip",
       "\xD0\xB1\xD0\xB0\xD0\xB7.ZIP"},
      {Charset::kUtf8, "\xFFq\xE2\x94", "\xFFQ\xE2\x94"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(CharsetName(c.charset)) + " " + c.text);
    EXPECT_EQ(c.upper, CharsetUpperText(c.charset, c.text));
  }
}

TEST(CharsetTest, Cp437UpperIsTheDosTable) {
  std::string all;
  // The counter is an int because a char cannot reach 256, and the loop would then not end. Byte 0
  // is included, which a std::string holds like any other.
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(NationalUpperText(all), CharsetUpperText(Charset::kCp437, all));
}

// The CP850 and CP866 tables agree with the C library: every byte decoded,
// passed through towupper, and encoded again where the code page holds the
// result.
TEST(CharsetTest, CodePageUpperMatchesTheCLibrary) {
  // A locale object of its own lets towupper_l know letters beyond ASCII without changing the
  // locale of the whole process.
  locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  ASSERT_NE(locale_t{}, utf8);
  // CP437 is left out because its DOS table departs from towupper, for instance by turning E1 into
  // "S".
  for (Charset charset : {Charset::kCp850, Charset::kCp866}) {
    for (int b = 0; b < 256; ++b) {
      SCOPED_TRACE(std::string(CharsetName(charset)) + " byte " +
                   std::to_string(b));
      std::string byte(1, static_cast<char>(b));
      std::string wide;
      // UTF-32LE names its byte order, so iconv writes no byte order mark and one character is
      // exactly four bytes.
      ASSERT_TRUE(IconvAll(CharsetName(charset), "UTF-32LE", byte, &wide));
      ASSERT_EQ(4u, wide.size());
      wint_t code = 0;
      // Builds the code point from the highest byte down: CP866 A1 decodes to 31 04 00 00, which
      // gives 0x0431. The cast to unsigned char keeps bytes from 80 up from being sign-extended
      // into the higher bits.
      for (int k = 3; k >= 0; --k) {
        code = code << 8 | static_cast<unsigned char>(wide[k]);
      }
      wint_t upper = towupper_l(code, utf8);
      std::string upper_wide;
      // The reverse of the loop above, lowest byte first: 0x0411 becomes 11 04 00 00, which CP866
      // encodes as 81.
      for (int k = 0; k < 4; ++k) {
        upper_wide.push_back(static_cast<char>(upper >> (8 * k) & 0xFF));
      }
      std::string expected;
      // A refusal here means that the code page lacks the upper form, and then the byte must stay
      // as it is, like 98 in CP850.
      if (!IconvAll("UTF-32LE", CharsetName(charset), upper_wide,
                    &expected)) {
        expected = byte;
      }
      EXPECT_EQ(expected, CharsetUpperText(charset, byte));
    }
  }
  freelocale(utf8);
}

TEST(CharsetTest, WidthAndCut) {
  const std::string cyrillic = "\xD0\x91\xD0\xB0\xD0\xB7\xD0\xB0";  // Baza
  const std::string box = "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97";  // 3 chars
  struct Case {
    Charset charset;
    std::string text;
    std::size_t width;
    std::size_t count;
    std::string cut;
  };
  // The Cyrillic word is 8 bytes: as CP866 it has width 8 and a cut at 3 falls inside its second
  // letter, while as UTF-8 it has width 4 and the same cut takes 6 bytes. Literals are split
  // before "a" and "b" because a hex escape would swallow those letters as further digits.
  const Case cases[] = {
      {Charset::kCp437, "abc\xC9", 4, 2, "ab"},
      {Charset::kCp866, cyrillic, 8, 3, "\xD0\x91\xD0"},
      {Charset::kUtf8, cyrillic, 4, 3, "\xD0\x91\xD0\xB0\xD0\xB7"},
      {Charset::kUtf8, cyrillic, 4, 9, cyrillic},
      {Charset::kUtf8, box + "x", 4, 1, "\xE2\x95\x94"},
      {Charset::kUtf8, "a\xF0\x9F\x98\x80" "b", 3, 2, "a\xF0\x9F\x98\x80"},
      {Charset::kUtf8, "", 0, 5, ""},
      {Charset::kUtf8, cyrillic, 4, 0, ""},
      // Invalid UTF-8: every byte that starts no well-formed sequence is a
      // character of its own (stray continuation, truncated sequence,
      // overlong form, surrogate, beyond U+10FFFF).
      {Charset::kUtf8, "\x80\xBF", 2, 1, "\x80"},
      {Charset::kUtf8, "\xE2\x94" "a", 3, 2, "\xE2\x94"},
      {Charset::kUtf8, "a\xE2\x94", 3, 2, "a\xE2"},
      {Charset::kUtf8, "\xC0\x80", 2, 1, "\xC0"},
      {Charset::kUtf8, "\xE0\x80\x80", 3, 1, "\xE0"},
      {Charset::kUtf8, "\xED\xA0\x80", 3, 1, "\xED"},
      {Charset::kUtf8, "\xF4\x90\x80\x80", 4, 1, "\xF4"},
      {Charset::kUtf8, "\xF5\x80\x80\x80", 4, 1, "\xF5"},
      {Charset::kUtf8, "\xFF\xD0\x91", 2, 2, "\xFF\xD0\x91"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(CharsetName(c.charset)) + " " + c.text + " " +
                 std::to_string(c.count));
    EXPECT_EQ(c.width, TextWidth(c.charset, c.text));
    EXPECT_EQ(c.cut, CutToWidth(c.charset, c.text, c.count));
    // No case expects 99, so a PrefixBytes that forgot to store the count would be caught.
    std::size_t chars = 99;
    EXPECT_EQ(c.cut.size(), PrefixBytes(c.charset, c.text, c.count, &chars));
    // A count beyond the end reports what was really there: 9 asked of a text of width 4 gives 4.
    EXPECT_EQ(std::min(c.count, c.width), chars);
  }
}

TEST(CharsetTest, CharBytesAt) {
  // a, a Cyrillic letter, a stray byte, a bar, a bar cut short; a byte
  // inside a sequence, looked at on its own, is a stray continuation byte.
  const std::string text = "a\xD0\x91\xFF\xE2\x94\x82\xE2\x94";
  // One entry for each byte offset, not for each character. A walk that steps by these lengths
  // visits only offsets 0, 1, 3, 4, 7 and 8; the entries at 2, 5 and 6 are for offsets inside a
  // sequence.
  const std::size_t utf8[] = {1, 2, 1, 1, 3, 1, 1, 1, 1};
  for (std::size_t at = 0; at < text.size(); ++at) {
    SCOPED_TRACE(at);
    EXPECT_EQ(utf8[at], CharBytesAt(Charset::kUtf8, text, at));
    EXPECT_EQ(1u, CharBytesAt(Charset::kCp866, text, at));
  }
}

TEST(CharsetTest, PadsCountCharacters) {
  const std::string ya = "\xD1\x8F";  // one Cyrillic letter
  struct Case {
    std::string text;
    int width;
    std::string right;
    std::string left;
    std::string centre;
  };
  // Two letters padded to 5 leave a surplus of 3, which PadCentre splits into 1 on the left and 2
  // on the right. A text that is too long keeps its beginning in all three pads, and a width of 0
  // or less gives an empty text.
  const Case cases[] = {
      {ya + ya, 5, ya + ya + "...", "..." + ya + ya, "." + ya + ya + ".."},
      {ya + "a" + ya, 2, ya + "a", ya + "a", ya + "a"},
      {ya, 1, ya, ya, ya},
      {ya, 0, "", "", ""},
      {ya, -1, "", "", ""},
      {"\xFF\xE2\x94", 4, "\xFF\xE2\x94.", ".\xFF\xE2\x94", "\xFF\xE2\x94."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " " + std::to_string(c.width));
    EXPECT_EQ(c.right, PadRight(Charset::kUtf8, c.text, c.width, '.'));
    EXPECT_EQ(c.left, PadLeft(Charset::kUtf8, c.text, c.width, '.'));
    EXPECT_EQ(c.centre, PadCentre(Charset::kUtf8, c.text, c.width, '.'));
  }
  // 300 letters of two bytes each are cut to 255 characters, which is 510 bytes; a limit counted
  // in bytes would split a letter at 255.
  std::string long_text;
  for (int i = 0; i < 300; ++i) long_text += ya;
  EXPECT_EQ(long_text.substr(0, 510), CutShort(Charset::kUtf8, long_text));
  EXPECT_EQ(ya, CutShort(Charset::kUtf8, ya));
}

TEST(CharsetTest, UtfCutPiece) {
  const std::string ya = "\xD1\x8F";
  struct Case {
    std::string text;
    int width;
    std::string piece;
    std::string rest;
  };
  // In the first row the width of 4 covers two letters, the space and one more letter, so the cut
  // falls behind the space. In the second the space after the word is the fifth character, out of
  // reach, so the cut goes back to the first space. A width of 0 still takes one character,
  // without which a loop over the pieces would not end.
  const Case cases[] = {
      // The last space within the width is kept with the piece.
      {ya + ya + " " + ya + ya, 4, ya + ya + " ", ya + ya},
      // A word ending exactly at the width goes to the next piece.
      {ya + " " + ya + ya + " x", 4, ya + " ", ya + ya + " x"},
      // No space: a hard cut between characters.
      {ya + ya + ya, 2, ya + ya, ya},
      {ya + ya, 2, ya + ya, ""},
      {ya + ya, 0, ya, ya},
      {"\xE2\x94\x82\xE2\x94\x82\xFF", 2, "\xE2\x94\x82\xE2\x94\x82", "\xFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " " + std::to_string(c.width));
    // CutPiece removes the piece from its argument, so it works on a copy of the constant case.
    std::string text = c.text;
    EXPECT_EQ(c.piece, CutPiece(Charset::kUtf8, &text, c.width));
    EXPECT_EQ(c.rest, text);
  }

  // A line of Cyrillic words wraps at 79 characters, not at 79 bytes.
  std::string line;
  // 40 words of 4 letters and a space make 200 characters in 360 bytes. Within 79 characters the
  // last space is the 75th, which gives pieces of 75, 75 and the remaining 50. Counted in bytes, a
  // piece would hold only 8 words, or 40 characters.
  for (int i = 0; i < 40; ++i) line += ya + ya + ya + ya + " ";
  std::string rest = line;
  std::string joined;
  std::vector<std::size_t> widths;
  while (!rest.empty()) {
    std::string piece = CutPiece(Charset::kUtf8, &rest, 79);
    widths.push_back(TextWidth(Charset::kUtf8, piece));
    joined += piece;
  }
  EXPECT_EQ(line, joined);
  EXPECT_EQ((std::vector<std::size_t>{75, 75, 50}), widths);
}

// On the code pages the character functions give exactly what the byte
// functions give.
TEST(CharsetTest, CodePagesMatchTheByteFunctions) {
  const std::string texts[] = {
      "", "a", "abc", "ab cd ef", "  lead", "trail  ", "\xC9\xCD\xBB x",
      "one two three four five six seven", std::string(300, 'x'),
      "word " + std::string(260, '\xB0') + " end",
  };
  // The widths go below 1, around the word lengths, to either side of the 255-character limit, and
  // past the longest text, so that both cutting and filling occur.
  const int widths[] = {-2, 0, 1, 2, 3, 5, 8, 12, 254, 255, 256, 400};
  for (Charset charset : kCodePages) {
    for (const std::string& text : texts) {
      EXPECT_EQ(text.size(), TextWidth(charset, text));
      EXPECT_EQ(CutShort(text), CutShort(charset, text));
      for (int width : widths) {
        SCOPED_TRACE(std::string(CharsetName(charset)) + " [" + text +
                     "] " + std::to_string(width));
        EXPECT_EQ(PadRight(text, width, '*'),
                  PadRight(charset, text, width, '*'));
        EXPECT_EQ(PadLeft(text, width), PadLeft(charset, text, width));
        EXPECT_EQ(PadCentre(text, width, '-'),
                  PadCentre(charset, text, width, '-'));
        // CP437 is the reference for the pieces. Each call shortens its own copy, and the
        // remainders must agree as well as the pieces.
        std::string bytes = text;
        std::string chars = text;
        EXPECT_EQ(CutPiece(Charset::kCp437, &bytes, width),
                  CutPiece(charset, &chars, width));
        EXPECT_EQ(bytes, chars);
      }
    }
  }
}

TEST(CharsetTest, BoxCharsAreTheSameBoxInEveryCharset) {
  // The UTF-8 box is first checked against literal characters and then serves as the reference for
  // every character set in the loop.
  const BoxChars& utf8 = BoxCharsOf(Charset::kUtf8);
  const std::vector<std::string> expected = {
      utf8.top_left,    utf8.horizontal,  utf8.top_right,
      utf8.vertical,    utf8.bottom_left, utf8.bottom_right};
  EXPECT_EQ((std::vector<std::string>{"\u2554", "\u2550", "\u2557", "\u2551",
                                      "\u255A", "\u255D"}),
            expected);
  for (Charset charset : kAllCharsets) {
    SCOPED_TRACE(CharsetName(charset));
    const BoxChars& box = BoxCharsOf(charset);
    // The order must match that of expected above, because the two lists are compared by index.
    const std::vector<std::string> chars = {box.top_left,    box.horizontal,
                                            box.top_right,   box.vertical,
                                            box.bottom_left, box.bottom_right};
    for (std::size_t i = 0; i < chars.size(); ++i) {
      EXPECT_EQ(1u, TextWidth(charset, chars[i]));
      std::string in_utf8;
      // IconvAll does not touch its output on failure, so the test stops here instead of comparing
      // an empty text. For UTF-8 itself the conversion still verifies that the sequences are
      // well-formed.
      ASSERT_TRUE(IconvAll(CharsetName(charset), "UTF-8", chars[i], &in_utf8));
      EXPECT_EQ(expected[i], in_utf8);
    }
  }
}

TEST(CharsetTest, Conversions) {
  const std::string baz_utf8 = "\xD0\xB1\xD0\xB0\xD0\xB7";
  const std::string baz_cp866 = "\xA1\xA0\xA7";
  struct Case {
    Charset from;
    Charset to;
    std::string text;
    std::string converted;
  };
  // A valid character that the target lacks becomes a single "?", however many bytes it had: the
  // four-byte F0 9F 98 80 gives "?!" together with the mark after it. Invalid bytes are kept
  // instead, and conversion resumes behind them, so D0 B1 FF D0 B0 becomes A1 FF A0 in CP866.
  const Case cases[] = {
      {Charset::kCp437, Charset::kUtf8, "\xC9\xCD\xBB caf\x82",
       "\u2554\u2550\u2557 caf\u00E9"},
      {Charset::kCp437, Charset::kCp850, "\x82\xE1\xE0\xB5", "\x82\xE1??"},
      {Charset::kCp437, Charset::kCp866, "\x82\xB3\r\n", "?\xB3\r\n"},
      {Charset::kCp437, Charset::kCp437, "\x82\xFF", "\x82\xFF"},
      {Charset::kCp866, Charset::kUtf8, baz_cp866 + ".zip", baz_utf8 + ".zip"},
      {Charset::kCp866, Charset::kCp437, baz_cp866 + " \xBA", "??? \xBA"},
      {Charset::kCp850, Charset::kUtf8, "\xB6\xD5", "\u00C2\u0131"},
      {Charset::kUtf8, Charset::kCp866, baz_utf8, baz_cp866},
      {Charset::kUtf8, Charset::kCp437, baz_utf8 + " \u2502", "??? \xB3"},
      {Charset::kUtf8, Charset::kCp850, "\xF0\x9F\x98\x80!", "?!"},
      // Invalid UTF-8 passes through byte for byte, in the middle and as a
      // sequence cut short at the end.
      {Charset::kUtf8, Charset::kCp866, "\xD0\xB1\xFF\xD0\xB0",
       "\xA1\xFF\xA0"},
      {Charset::kUtf8, Charset::kCp437, "a\xE2\x94", "a\xE2\x94"},
      {Charset::kUtf8, Charset::kCp437, "\xC0\x80\xED\xA0\x80" "b",
       "\xC0\x80\xED\xA0\x80" "b"},
      {Charset::kUtf8, Charset::kCp850, "\x80\xBF\xF8", "\x80\xBF\xF8"},
      {Charset::kUtf8, Charset::kUtf8, "\xFF\xD0\xB1", "\xFF\xD0\xB1"},
      {Charset::kUtf8, Charset::kCp437, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(CharsetName(c.from)) + " to " +
                 CharsetName(c.to) + " " + c.text);
    CharsetConverter converter;
    std::string err;
    // Must stop the test on failure, since a converter that is not open copies its text and the
    // comparison below would mislead.
    ASSERT_TRUE(converter.Open(c.from, c.to, &err)) << err;
    EXPECT_EQ(c.converted, converter.Convert(c.text));
  }
}

TEST(CharsetTest, EveryCodePageByteSurvivesUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  for (Charset charset : kCodePages) {
    SCOPED_TRACE(CharsetName(charset));
    CharsetConverter there;
    CharsetConverter back;
    std::string err;
    ASSERT_TRUE(there.Open(charset, Charset::kUtf8, &err)) << err;
    ASSERT_TRUE(back.Open(Charset::kUtf8, charset, &err)) << err;
    std::string utf8 = there.Convert(all);
    // The UTF-8 text has more than 256 bytes but must have one character for each source byte.
    // Getting all of them back then shows that no two bytes of a code page share a character.
    EXPECT_EQ(256u, TextWidth(Charset::kUtf8, utf8));
    EXPECT_EQ(all, back.Convert(utf8));
  }
}

TEST(CharsetTest, ConverterReusesItsOutputAndMoves) {
  CharsetConverter converter;
  std::string err;
  ASSERT_TRUE(converter.Open(Charset::kCp437, Charset::kUtf8, &err)) << err;
  std::string out;
  // The output grows to three times the input, 30000 bytes. The one-character conversion that
  // follows into the same string must leave nothing of it behind.
  converter.Convert(std::string(10000, '\xCD'), &out);
  std::string rule;
  for (int i = 0; i < 10000; ++i) rule += "\u2550";
  EXPECT_EQ(rule, out);
  converter.Convert("\xBA", &out);
  EXPECT_EQ("\u2551", out);

  // The move hands over the open descriptor together with its source character set, so moved
  // converts without another Open.
  CharsetConverter moved = std::move(converter);
  EXPECT_EQ("\u2557", moved.Convert("\xBB"));
  // A converter that was never opened, or was moved from, copies.
  EXPECT_EQ("\xBB", converter.Convert("\xBB"));
  EXPECT_EQ("\xBB", CharsetConverter().Convert("\xBB"));
}

}  // namespace
