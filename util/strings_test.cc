/*
 * Checks the string helpers with GoogleTest, mostly through tables of inputs and expected results
 * that a loop feeds to the functions. Related functions share a table, so one row shows how they
 * differ or agree on the same input. The rows lean towards the edges: zero and negative widths,
 * empty text, text longer than the width, and bytes from 0x80 up. The tests share no data and can
 * run in any order.
 */
#include "util/strings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StringsTest, NumberText) {
  EXPECT_EQ("0", NumberText(0));
  EXPECT_EQ("1993", NumberText(1993));
  EXPECT_EQ("-42", NumberText(-42));
  EXPECT_EQ("2147483647", NumberText(2147483647));
  // The LL suffix makes the literal 64 bits wide before the minus is applied, since 2147483648
  // does not fit a 32-bit int.
  EXPECT_EQ("-2147483648", NumberText(-2147483648LL));
}

TEST(StringsTest, IntToTextAndZeroPad) {
  struct Case {
    long long value;
    int width;
    const char* int_to_text;
    const char* zero_pad;
  };
  const Case cases[] = {
      {1993, 4, "1993", "1993"},
      {5, 3, "  5", "005"},
      {12345, 3, "12345", "12345"},
      {7, 2, " 7", "07"},
      {0, 2, " 0", "00"},
      {123, 2, "123", "123"},
      {0, 0, "0", "0"},
      {5, -1, "5", "5"},
      // The zeros of a negative value come before the minus sign.
      {-5, 4, "  -5", "00-5"},
      {1234567890, 20, "          1234567890", "00000000001234567890"},
  };
  for (const Case& c : cases) {
    // EXPECT_EQ lets the loop go on after a failure, so the trace is what tells which row failed.
    SCOPED_TRACE(std::to_string(c.value) + " width " + std::to_string(c.width));
    EXPECT_EQ(c.int_to_text, IntToText(c.value, c.width));
    EXPECT_EQ(c.zero_pad, ZeroPad(c.value, c.width));
  }
}

TEST(StringsTest, Pads) {
  struct Case {
    const char* text;
    int width;
    char fill;
    const char* right;
    const char* left;
    const char* centre;
  };
  // The rows where width is at most the text's length expect the same result from all three pads;
  // "ab" at width 5 shows the odd split, 1 in front and 2 behind.
  const Case cases[] = {
      {"abc", 8, ' ', "abc     ", "     abc", "  abc   "},
      {"abc", 2, ' ', "ab", "ab", "ab"},
      {"abcdef", 3, ' ', "abc", "abc", "abc"},
      {"abc", 3, '-', "abc", "abc", "abc"},
      {"abc", 0, ' ', "", "", ""},
      {"abc", -3, ' ', "", "", ""},
      {"", 4, '*', "****", "****", "****"},
      {"ab", 5, '.', "ab...", "...ab", ".ab.."},
      {"ab", 6, '.', "ab....", "....ab", "..ab.."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " width " + std::to_string(c.width));
    EXPECT_EQ(c.right, PadRight(c.text, c.width, c.fill));
    EXPECT_EQ(c.left, PadLeft(c.text, c.width, c.fill));
    EXPECT_EQ(c.centre, PadCentre(c.text, c.width, c.fill));
  }
}

TEST(StringsTest, FillText) {
  EXPECT_EQ("", FillText('=', 0));
  EXPECT_EQ("", FillText('=', -1));
  EXPECT_EQ("=", FillText('=', 1));
  // 255 equals kShortStringMax, and the fill byte lies above 0x7F.
  EXPECT_EQ(std::string(255, '\xcd'), FillText('\xcd', 255));
}

TEST(StringsTest, TrimCharAndTrimSide) {
  struct Case {
    const char* text;
    char mode;
    char c;
    const char* expected;
  };
  // Mode 'x' stands for any unlisted letter and trims like 'B'; the "--a-b--" rows show that a
  // trim character inside the text stays.
  const Case cases[] = {
      {" a ", 'L', ' ', "a "},
      {" a ", 'l', ' ', "a "},
      {" a ", 'T', ' ', " a"},
      {" a ", 't', ' ', " a"},
      {" a ", 'B', ' ', "a"},
      {" a ", 'x', ' ', "a"},
      {"   ", 'L', ' ', ""},
      {"   ", 'T', ' ', ""},
      {"   ", 'B', ' ', ""},
      {"", 'B', ' ', ""},
      {"--a-b--", 'B', '-', "a-b"},
      {"--a-b--", 'L', '-', "a-b--"},
      {"--a-b--", 'T', '-', "--a-b"},
      {"abc", 'B', ' ', "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\" mode " + c.mode);
    EXPECT_EQ(c.expected, TrimSide(c.text, c.mode, c.c));
  }
  EXPECT_EQ("", TrimChar("   ", ' '));
  EXPECT_EQ("a b", TrimChar("  a b  ", ' '));
  EXPECT_EQ("x", TrimChar("x", ' '));
}

TEST(StringsTest, NationalUpCase) {
  struct Case {
    // Held as unsigned char because values such as 0x81 in a braced initializer would be a
    // narrowing error where char is signed.
    unsigned char lower;
    unsigned char upper;
  };
  const Case cases[] = {
      {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F}, {0x87, 0x80},
      {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5}, {0xE1, 'S'},
      {'a', 'A'},   {'z', 'Z'},   {'A', 'A'},   {'0', '0'},   {'.', '.'},
      // Other accented letters and box characters stay as they are.
      {0x83, 0x83}, {0x85, 0x85}, {0xA0, 0xA0}, {0xCD, 0xCD}, {0x9A, 0x9A},
      {'{', '{'},   {'`', '`'},   {0x00, 0x00}, {0xFF, 0xFF},
  };
  for (const Case& c : cases) {
    // The cast to int makes the trace print a number instead of a raw byte.
    SCOPED_TRACE(static_cast<int>(c.lower));
    EXPECT_EQ(static_cast<char>(c.upper),
              NationalUpCase(static_cast<char>(c.lower)));
  }
}

TEST(StringsTest, NationalUpperText) {
  // The sharp s becomes a single "S": the text keeps its length.
  EXPECT_EQ("STRASE", NationalUpperText("stra\xe1" "e"));
  // The literal is split before "A" because a hex escape takes every hex digit that follows, so
  // "\x9aA" would be read as one escape.
  EXPECT_EQ(std::string("\x8e\x99\x9a" "A\xa0"),
            NationalUpperText("\x84\x94\x81" "a\xa0"));
  EXPECT_EQ("FILES.BBS", NationalUpperText("files.bbs"));
  EXPECT_EQ("", NationalUpperText(""));
}

TEST(StringsTest, CutShort) {
  EXPECT_EQ("abc", CutShort("abc"));
  // Exactly 255 characters must pass unchanged, while 300 lose their last 45.
  EXPECT_EQ(std::string(255, 'x'), CutShort(std::string(255, 'x')));
  EXPECT_EQ(std::string(255, 'x'), CutShort(std::string(300, 'x')));
}

}  // namespace
