/*
 * Formats numbers and text to a width, trims a chosen character and upper-cases by a national
 * table, working on single bytes. ZeroPad builds on IntToText, which builds on NumberText, and
 * strips the spaces through TrimChar and TrimSide before it fills again. The pads cut text that is
 * too long, while the number functions let it run past the width. No state is kept between calls.
 */
#include "util/strings.h"

std::string CutShort(std::string text) {
  if (text.size() > kShortStringMax) text.resize(kShortStringMax);
  return text;
}

std::string NumberText(std::int64_t value) { return std::to_string(value); }

std::string IntToText(std::int64_t value, int width) {
  std::string text = NumberText(value);
  // The size is cast to int so that a negative width adds no fill; in an unsigned comparison -1
  // would become a huge width.
  if (static_cast<int>(text.size()) < width) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}

std::string ZeroPad(std::int64_t value, int width) {
  // The minus sign counts as part of the text to fill: -5 at width 4 goes from "  -5" to "-5" to
  // "00-5".
  std::string text = TrimChar(IntToText(value, width), ' ');
  if (static_cast<int>(text.size()) < width) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
  }
  return text;
}

std::string PadRight(const std::string& text, int width, char fill) {
  if (width <= 0) return std::string();
  std::size_t w = static_cast<std::size_t>(width);
  if (text.size() >= w) return text.substr(0, w);
  return text + std::string(w - text.size(), fill);
}

std::string PadLeft(const std::string& text, int width, char fill) {
  if (width <= 0) return std::string();
  std::size_t w = static_cast<std::size_t>(width);
  // A text too long keeps its start, as the other two pads do.
  if (text.size() >= w) return text.substr(0, w);
  return std::string(w - text.size(), fill) + text;
}

std::string PadCentre(const std::string& text, int width, char fill) {
  if (width <= 0) return std::string();
  std::size_t w = static_cast<std::size_t>(width);
  if (text.size() >= w) return text.substr(0, w);
  // "abc" at width 8 leaves 5 to fill: 5 / 2 puts 2 in front and the other 3 behind.
  std::size_t before = (w - text.size()) / 2;
  return std::string(before, fill) + text +
         std::string(w - text.size() - before, fill);
}

std::string FillText(char c, int count) {
  return count > 0 ? std::string(static_cast<std::size_t>(count), c)
                   : std::string();
}

std::string TrimChar(const std::string& text, char c) {
  return TrimSide(text, 'B', c);
}

std::string TrimSide(const std::string& text, char mode, char c) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  // Each flag is off only for the opposite side's letter, so an unknown mode trims both ends.
  bool start = mode != 'T' && mode != 't';
  bool finish = mode != 'L' && mode != 'l';
  if (start) {
    while (begin < end && text[begin] == c) ++begin;
  }
  if (finish) {
    while (end > begin && text[end - 1] == c) --end;
  }
  // A text made only of c becomes empty in every mode.
  if (begin == end || text.find_first_not_of(c) == std::string::npos) {
    return std::string();
  }
  return text.substr(begin, end - begin);
}

char NationalUpCaseHigh(char c) {
  // Where char is signed, these bytes are negative and would match no case without the cast.
  switch (static_cast<unsigned char>(c)) {
    case 0x81: return static_cast<char>(0x9A);
    case 0x82: return static_cast<char>(0x90);
    case 0x84: return static_cast<char>(0x8E);
    case 0x86: return static_cast<char>(0x8F);
    case 0x87: return static_cast<char>(0x80);
    case 0x91: return static_cast<char>(0x92);
    case 0x94: return static_cast<char>(0x99);
    case 0xA4: return static_cast<char>(0xA5);
    case 0xE1: return 'S';
    default: return c;
  }
}

std::string NationalUpperText(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = NationalUpCase(c);
  return out;
}
