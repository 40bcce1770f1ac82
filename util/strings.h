#ifndef VELDRIX_UTIL_STRINGS_H_
#define VELDRIX_UTIL_STRINGS_H_

#include <cstdint>
#include <string>

/// Longest text the program builds or keeps (the DOS string limit).
constexpr std::size_t kShortStringMax = 255;

/// text cut to at most 255 characters.
std::string CutShort(std::string text);

/// value in decimal, "-" in front when negative, no fill.
std::string NumberText(std::int64_t value);

/// Decimal text right-aligned with spaces to at least width; never cut.
std::string IntToText(std::int64_t value, int width);

/// Decimal text with leading "0" to at least width; never cut.
std::string ZeroPad(std::int64_t value, int width);

/// Exactly width characters: text then fill (text cut to width).
std::string PadRight(const std::string& text, int width, char fill = ' ');

/// Exactly width characters: fill then text (text cut to its first width).
std::string PadLeft(const std::string& text, int width, char fill = ' ');

/// Exactly width characters: text centred, an odd surplus to the right.
std::string PadCentre(const std::string& text, int width, char fill = ' ');

/// count copies of c.
std::string FillText(char c, int count);

/// text without c at its start and its end.
std::string TrimChar(const std::string& text, char c);

/// "L"/"l": trims the start only; "T"/"t": the end only; else both ends.
std::string TrimSide(const std::string& text, char mode, char c);

/// NationalUpCase of a byte from 0x80 up.
char NationalUpCaseHigh(char c);

/// The upper-case character by the code page 437 national table, else ASCII.
inline char NationalUpCase(char c) {
  if (static_cast<unsigned char>(c) >= 0x80) return NationalUpCaseHigh(c);
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

/// text with every character passed through NationalUpCase.
std::string NationalUpperText(const std::string& text);

#endif  // VELDRIX_UTIL_STRINGS_H_
