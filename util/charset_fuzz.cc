// Random bytes through every character-set function in every character set:
// nothing may crash or stall, cuts never split a character (the widths of
// the parts add up to the width of the whole), the code pages give exactly
// what the byte functions give, and conversion keeps one output character
// per input character.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "util/charset.h"
#include "util/strings.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

const Charset kAllCharsets[] = {Charset::kCp437, Charset::kCp850,
                                Charset::kCp866, Charset::kUtf8};

bool IsCodePage(Charset charset) { return charset != Charset::kUtf8; }

/// The parts of text cut at byte at have, together, the width of text:
/// a split character would count as two or more.
void CheckCleanCut(Charset charset, const std::string& text, std::size_t at) {
  Check(at <= text.size());
  Check(TextWidth(charset, text.substr(0, at)) +
            TextWidth(charset, text.substr(at)) ==
        TextWidth(charset, text));
}

void CheckUpper(Charset charset, const std::string& text) {
  std::string upper = CharsetUpperText(charset, text);
  Check(upper.size() == text.size());
  Check(CharsetUpperText(charset, upper) == upper);
  if (charset == Charset::kCp437) Check(upper == NationalUpperText(text));
  if (charset == Charset::kUtf8) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      char c = text[i];
      Check(upper[i] == (c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
    }
  }
}

void CheckCuts(Charset charset, const std::string& text, int width) {
  std::size_t full = TextWidth(charset, text);
  Check(full <= text.size());
  if (IsCodePage(charset)) Check(full == text.size());

  std::size_t n = width < 0 ? 0 : static_cast<std::size_t>(width);
  std::size_t chars = 0;
  std::size_t bytes = PrefixBytes(charset, text, n, &chars);
  Check(chars == (n < full ? n : full));
  Check(CutToWidth(charset, text, n) == text.substr(0, bytes));
  Check(TextWidth(charset, text.substr(0, bytes)) == chars);
  CheckCleanCut(charset, text, bytes);

  std::string short_text = CutShort(charset, text);
  Check(TextWidth(charset, short_text) <= kShortStringMax);
  Check(text.compare(0, short_text.size(), short_text) == 0);
  CheckCleanCut(charset, text, short_text.size());

  std::string right = PadRight(charset, text, width, '.');
  std::string left = PadLeft(charset, text, width);
  std::string centre = PadCentre(charset, text, width, '-');
  for (const std::string* pad : {&right, &left, &centre}) {
    Check(TextWidth(charset, *pad) == n);
  }
  if (IsCodePage(charset)) {
    Check(CutShort(text) == short_text);
    Check(PadRight(text, width, '.') == right);
    Check(PadLeft(text, width) == left);
    Check(PadCentre(text, width, '-') == centre);
  }
}

void CheckPieces(Charset charset, const std::string& text, int width) {
  std::size_t most = width < 1 ? 1 : static_cast<std::size_t>(width);
  std::string rest = text;
  std::string byte_rest = text;
  std::string joined;
  std::size_t widths = 0;
  while (!rest.empty()) {
    std::string piece = CutPiece(charset, &rest, width);
    Check(!piece.empty());
    std::size_t piece_width = TextWidth(charset, piece);
    Check(piece_width <= most);
    widths += piece_width;
    joined += piece;
    if (IsCodePage(charset)) {
      Check(CutPiece(Charset::kCp437, &byte_rest, width) == piece);
    }
  }
  Check(joined == text);
  Check(widths == TextWidth(charset, text));
}

void CheckConversion(CharsetConverter& converter, Charset from, Charset to,
                     const std::string& text, std::string* out) {
  converter.Convert(text, out);
  if (from == to) {
    Check(*out == text);
    return;
  }
  // Every character of the source is one character of the target: itself,
  // "?", or (in UTF-8) an invalid byte copied as it is.
  Check(TextWidth(to, *out) == TextWidth(from, text));
  if (from == Charset::kUtf8) {
    std::size_t k = 0;
    for (std::size_t at = 0; at < text.size(); ++k) {
      std::size_t length = CharBytesAt(from, text, at);
      unsigned char c = static_cast<unsigned char>(text[at]);
      if (length == 1) Check((*out)[k] == text[at] || c >= 0x80);
      if (length == 1 && c >= 0x80) Check((*out)[k] == text[at]);
      at += length;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  // Each pair's converter is opened once, as the list writer will.
  static CharsetConverter converters[4][4];
  static bool opened = false;
  if (!opened) {
    std::string err;
    for (int f = 0; f < 4; ++f) {
      for (int t = 0; t < 4; ++t) {
        Check(converters[f][t].Open(kAllCharsets[f], kAllCharsets[t], &err));
      }
    }
    opened = true;
  }
  if (size == 0) return 0;
  // The first byte picks the width (some below 1), the rest is the text.
  int width = static_cast<int>(data[0]) - 2;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

  std::string out;
  for (int f = 0; f < 4; ++f) {
    Charset charset = kAllCharsets[f];
    CheckUpper(charset, text);
    CheckCuts(charset, text, width);
    CheckPieces(charset, text, width);
    for (int t = 0; t < 4; ++t) {
      CheckConversion(converters[f][t], charset, kAllCharsets[t], text, &out);
    }
  }
  return 0;
}
