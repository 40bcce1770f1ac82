#include "util/charset.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "util/strings.h"

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

/// A lower-case byte and its upper-case byte in one code page.
struct CasePair {
  unsigned char lower;
  unsigned char upper;
};

/// The letters of code page 850 whose upper form the code page holds. The
/// sharp s, y with diaeresis, f with hook and micro sign have none there
/// and stay; the dotless i becomes a plain I.
constexpr CasePair kCp850Pairs[] = {
    {0x81, 0x9A}, {0x82, 0x90}, {0x83, 0xB6}, {0x84, 0x8E}, {0x85, 0xB7},
    {0x86, 0x8F}, {0x87, 0x80}, {0x88, 0xD2}, {0x89, 0xD3}, {0x8A, 0xD4},
    {0x8B, 0xD8}, {0x8C, 0xD7}, {0x8D, 0xDE}, {0x91, 0x92}, {0x93, 0xE2},
    {0x94, 0x99}, {0x95, 0xE3}, {0x96, 0xEA}, {0x97, 0xEB}, {0x9B, 0x9D},
    {0xA0, 0xB5}, {0xA1, 0xD6}, {0xA2, 0xE0}, {0xA3, 0xE9}, {0xA4, 0xA5},
    {0xC6, 0xC7}, {0xD0, 0xD1}, {0xD5, 0x49}, {0xE4, 0xE5}, {0xE7, 0xE8},
    {0xEC, 0xED},
};

/// The Cyrillic letters of code page 866 beyond the two alphabet runs: yo,
/// Ukrainian ye and yi, Belarusian short u.
constexpr CasePair kCp866Pairs[] = {
    {0xF1, 0xF0}, {0xF3, 0xF2}, {0xF5, 0xF4}, {0xF7, 0xF6},
};

struct UpperTable {
  unsigned char to_upper[256];
};

constexpr UpperTable MakeUpperTable(const CasePair* pairs, std::size_t count) {
  UpperTable table{};
  for (int c = 0; c < 256; ++c) {
    table.to_upper[c] = static_cast<unsigned char>(
        c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  for (std::size_t i = 0; i < count; ++i) {
    table.to_upper[pairs[i].lower] = pairs[i].upper;
  }
  return table;
}

constexpr UpperTable MakeCp866Table() {
  UpperTable table = MakeUpperTable(
      kCp866Pairs, sizeof(kCp866Pairs) / sizeof(kCp866Pairs[0]));
  // a to p sit 0x20 above A to P; r to ya 0x50 above R to YA.
  for (int c = 0xA0; c <= 0xAF; ++c) {
    table.to_upper[c] = static_cast<unsigned char>(c - 0x20);
  }
  for (int c = 0xE0; c <= 0xEF; ++c) {
    table.to_upper[c] = static_cast<unsigned char>(c - 0x50);
  }
  return table;
}

constexpr UpperTable kCp850Upper =
    MakeUpperTable(kCp850Pairs, sizeof(kCp850Pairs) / sizeof(kCp850Pairs[0]));
constexpr UpperTable kCp866Upper = MakeCp866Table();

std::string UpperByTable(const UpperTable& table, const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    c = static_cast<char>(table.to_upper[static_cast<unsigned char>(c)]);
  }
  return out;
}

/// The length of the well-formed UTF-8 sequence at text[at] (no overlong
/// forms, no surrogates, nothing above U+10FFFF), or 0 when none starts
/// there.
std::size_t Utf8SequenceAt(const char* text, std::size_t size,
                           std::size_t at) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text) + at;
  std::size_t left = size - at;
  unsigned char b = p[0];
  if (b < 0x80) return 1;
  std::size_t length;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (left < length || p[1] < low || p[1] > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (p[k] < 0x80 || p[k] > 0xBF) return 0;
  }
  return length;
}

}  // namespace

bool ParseCharset(const std::string& value, Charset* charset) {
  std::string name = value;
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (name == "CP437") {
    *charset = Charset::kCp437;
  } else if (name == "CP850") {
    *charset = Charset::kCp850;
  } else if (name == "CP866") {
    *charset = Charset::kCp866;
  } else if (name == "UTF-8" || name == "UTF8") {
    *charset = Charset::kUtf8;
  } else {
    return false;
  }
  return true;
}

const char* CharsetName(Charset charset) {
  switch (charset) {
    case Charset::kCp437: return "CP437";
    case Charset::kCp850: return "CP850";
    case Charset::kCp866: return "CP866";
    case Charset::kUtf8: return "UTF-8";
  }
  return "CP437";
}

char CharsetUpCaseOther(Charset charset, char c) {
  const unsigned char byte = static_cast<unsigned char>(c);
  switch (charset) {
    case Charset::kCp437: return NationalUpCase(c);
    case Charset::kCp850: return static_cast<char>(kCp850Upper.to_upper[byte]);
    case Charset::kCp866: return static_cast<char>(kCp866Upper.to_upper[byte]);
    case Charset::kUtf8: break;
  }
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string CharsetUpperText(Charset charset, const std::string& text) {
  switch (charset) {
    case Charset::kCp437: return NationalUpperText(text);
    case Charset::kCp850: return UpperByTable(kCp850Upper, text);
    case Charset::kCp866: return UpperByTable(kCp866Upper, text);
    case Charset::kUtf8: break;
  }
  // ASCII letters never occur inside a multi-byte sequence.
  std::string out = text;
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::size_t CharBytesAt(Charset charset, const std::string& text,
                        std::size_t at) {
  if (charset != Charset::kUtf8) return 1;
  std::size_t length = Utf8SequenceAt(text.data(), text.size(), at);
  return length == 0 ? 1 : length;
}

std::size_t PrefixBytes(Charset charset, const std::string& text,
                        std::size_t count, std::size_t* chars) {
  return PrefixBytesAt(charset, text, 0, count, chars);
}

std::size_t PrefixBytesAt(Charset charset, const std::string& text,
                          std::size_t at, std::size_t count,
                          std::size_t* chars) {
  const std::size_t left = at < text.size() ? text.size() - at : 0;
  std::size_t bytes = 0;
  std::size_t taken = 0;
  if (charset != Charset::kUtf8) {
    bytes = taken = count < left ? count : left;
  } else {
    const char* data = text.data();
    const std::size_t size = text.size();
    while (taken < count && at + bytes < size) {
      std::size_t length = Utf8SequenceAt(data, size, at + bytes);
      // A byte that starts no character is a character of its own.
      bytes += length == 0 ? 1 : length;
      ++taken;
    }
  }
  if (chars != nullptr) *chars = taken;
  return bytes;
}

std::size_t TextWidth(Charset charset, const std::string& text) {
  std::size_t chars = 0;
  PrefixBytes(charset, text, text.size(), &chars);
  return chars;
}

std::string CutToWidth(Charset charset, const std::string& text,
                       std::size_t count) {
  return text.substr(0, PrefixBytes(charset, text, count));
}

namespace {

enum class Surplus { kAfter, kBefore, kSplit };

/// The first width characters of text with fill characters making up the
/// rest; a split surplus puts its odd one after.
std::string PadToWidth(Charset charset, const std::string& text, int width,
                       char fill, Surplus surplus_at) {
  if (width <= 0) return std::string();
  std::size_t w = static_cast<std::size_t>(width);
  std::size_t chars = 0;
  std::size_t bytes = PrefixBytes(charset, text, w, &chars);
  std::size_t surplus = w - chars;
  std::size_t before = surplus_at == Surplus::kAfter    ? 0
                       : surplus_at == Surplus::kBefore ? surplus
                                                        : surplus / 2;
  std::string out;
  out.reserve(bytes + surplus);
  out.append(before, fill);
  out.append(text, 0, bytes);
  out.append(surplus - before, fill);
  return out;
}

}  // namespace

std::string PadRight(Charset charset, const std::string& text, int width,
                     char fill) {
  return PadToWidth(charset, text, width, fill, Surplus::kAfter);
}

std::string PadLeft(Charset charset, const std::string& text, int width,
                    char fill) {
  return PadToWidth(charset, text, width, fill, Surplus::kBefore);
}

std::string PadCentre(Charset charset, const std::string& text, int width,
                      char fill) {
  return PadToWidth(charset, text, width, fill, Surplus::kSplit);
}

std::string CutShort(Charset charset, std::string text) {
  text.resize(PrefixBytes(charset, text, kShortStringMax));
  return text;
}

std::string CutPiece(Charset charset, std::string* text, int width) {
  const std::size_t length = PieceBytes(charset, *text, 0, width);
  std::string piece = text->substr(0, length);
  text->erase(0, length);
  return piece;
}

std::size_t PieceBytes(Charset charset, const std::string& text,
                       std::size_t at, int width) {
  // A width below 1 would take nothing and never finish a line.
  const std::size_t w = width < 1 ? 1 : static_cast<std::size_t>(width);
  const std::size_t cut = PrefixBytesAt(charset, text, at, w);
  if (at + cut >= text.size()) return cut;
  // The character just after the width is not looked at: a word ending
  // exactly at the width goes to the next piece. A space byte is never part
  // of a multi-byte character, so the search may run over bytes.
  for (std::size_t i = at + cut; i > at; --i) {
    if (text[i - 1] == ' ') return i - at;
  }
  return cut;
}

const BoxChars& BoxCharsOf(Charset charset) {
  // The three code pages keep the double-line box at the same positions.
  static const BoxChars kCodePage = {"\xC9", "\xCD", "\xBB",
                                     "\xBA", "\xC8", "\xBC"};
  static const BoxChars kUtf8 = {"\u2554", "\u2550", "\u2557",
                                 "\u2551", "\u255A", "\u255D"};
  return charset == Charset::kUtf8 ? kUtf8 : kCodePage;
}

CharsetConverter::~CharsetConverter() { Close(); }

CharsetConverter::CharsetConverter(CharsetConverter&& other) noexcept
    : cd_(std::exchange(other.cd_, kNoConverter)), from_(other.from_) {}

CharsetConverter& CharsetConverter::operator=(
    CharsetConverter&& other) noexcept {
  if (this != &other) {
    Close();
    cd_ = std::exchange(other.cd_, kNoConverter);
    from_ = other.from_;
  }
  return *this;
}

void CharsetConverter::Close() {
  if (cd_ != kNoConverter) iconv_close(cd_);
  cd_ = kNoConverter;
}

bool CharsetConverter::Open(Charset from, Charset to, std::string* err) {
  Close();
  from_ = from;
  if (from == to) return true;
  cd_ = iconv_open(CharsetName(to), CharsetName(from));
  if (cd_ == kNoConverter) {
    *err = std::string("no conversion from ") + CharsetName(from) + " to " +
           CharsetName(to) + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void CharsetConverter::Convert(const std::string& text, std::string* out) {
  if (cd_ == kNoConverter) {
    out->assign(text);
    return;
  }
  // Reset the shift state a failed earlier call may have left.
  iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  // A code-page character takes at most three bytes in UTF-8, and every
  // other pair gives at most one byte per input byte; E2BIG still grows it.
  std::size_t room = text.size() * (from_ == Charset::kUtf8 ? 1 : 3) + 16;
  if (out->size() < room) out->resize(room);
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  std::size_t done = 0;
  while (in_left > 0) {
    char* dst = out->data() + done;
    std::size_t dst_left = out->size() - done;
    std::size_t result = iconv(cd_, &in, &in_left, &dst, &dst_left);
    done = out->size() - dst_left;
    if (result != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      out->resize(out->size() * 2);
      continue;
    }
    // EILSEQ or EINVAL: either a character the target lacks, or a byte
    // that starts no character of the source. Every byte of a code page is
    // a character; in UTF-8 only a well-formed sequence is.
    std::size_t length = 1;
    if (from_ == Charset::kUtf8) {
      length = Utf8SequenceAt(text.data(), text.size(),
                              static_cast<std::size_t>(in - text.data()));
    }
    if (done == out->size()) out->resize(out->size() * 2);
    if (length == 0) {
      (*out)[done++] = *in;
      length = 1;
    } else {
      (*out)[done++] = '?';
    }
    in += length;
    in_left -= length;
  }
  out->resize(done);
}

std::string CharsetConverter::Convert(const std::string& text) {
  std::string out;
  Convert(text, &out);
  return out;
}
