#ifndef VELDRIX_UTIL_CHARSET_H_
#define VELDRIX_UTIL_CHARSET_H_

#include <iconv.h>

#include <cstddef>
#include <string>

#include "util/strings.h"

/// The character set of a mailbox's texts or of the lists written from them.
/// The three DOS code pages hold one character per byte; in UTF-8 a byte
/// that does not belong to a well-formed sequence counts as one character
/// of its own, so that every byte string has a width and cut points.
enum class Charset { kCp437, kCp850, kCp866, kUtf8 };

/// Reads a configuration value: "CP437", "CP850", "CP866", "UTF-8", in any
/// letter case, also "UTF8"; false for anything else.
bool ParseCharset(const std::string& value, Charset* charset);

/// The canonical name ("CP437", "CP850", "CP866", "UTF-8"), which is also
/// the name the C library's converter knows it by.
const char* CharsetName(Charset charset);

/// text upper-cased by the character set's own table. CP437 is the DOS
/// table (NationalUpperText); CP850 and CP866 change every letter whose
/// upper form the code page holds; UTF-8 changes only ASCII letters.
std::string CharsetUpperText(Charset charset, const std::string& text);

/// CharsetUpCase of a character set other than code page 437.
char CharsetUpCaseOther(Charset charset, char c);

/// One byte as CharsetUpperText upper-cases it: every character set maps
/// byte by byte.
inline char CharsetUpCase(Charset charset, char c) {
  if (charset == Charset::kCp437) return NationalUpCase(c);
  return CharsetUpCaseOther(charset, c);
}

/// The number of bytes of the character that starts at byte at of text
/// (at < text.size()): 1 in a code page; in UTF-8 the length of the
/// well-formed sequence there, else 1.
std::size_t CharBytesAt(Charset charset, const std::string& text,
                        std::size_t at);

/// The number of characters in text.
std::size_t TextWidth(Charset charset, const std::string& text);

/// The number of bytes the first count characters of text take (all of
/// text when it has fewer); *chars, when given, receives how many
/// characters that is.
std::size_t PrefixBytes(Charset charset, const std::string& text,
                        std::size_t count, std::size_t* chars = nullptr);

/// PrefixBytes of the text from byte at on.
std::size_t PrefixBytesAt(Charset charset, const std::string& text,
                          std::size_t at, std::size_t count,
                          std::size_t* chars = nullptr);

/// text cut to its first count characters.
std::string CutToWidth(Charset charset, const std::string& text,
                       std::size_t count);

/// Exactly width characters: text then fill (text cut to width).
std::string PadRight(Charset charset, const std::string& text, int width,
                     char fill = ' ');

/// Exactly width characters: fill then text (text cut to its first width).
std::string PadLeft(Charset charset, const std::string& text, int width,
                    char fill = ' ');

/// Exactly width characters: text centred, an odd surplus to the right.
std::string PadCentre(Charset charset, const std::string& text, int width,
                      char fill = ' ');

/// text cut to at most 255 characters.
std::string CutShort(Charset charset, std::string text);

/// Removes and returns the next piece of at most width characters from the
/// front of text: up to and including the last space within width, else a
/// hard cut; a text not longer than width is taken whole.
std::string CutPiece(Charset charset, std::string* text, int width);

/// The length in bytes of the piece that CutPiece would take from the text
/// that begins at byte at, without cutting anything.
std::size_t PieceBytes(Charset charset, const std::string& text,
                       std::size_t at, int width);

/// The double-line box-drawing characters of a character set, each one
/// character (one byte in the code pages, three in UTF-8).
struct BoxChars {
  const char* top_left;
  const char* horizontal;
  const char* top_right;
  const char* vertical;
  const char* bottom_left;
  const char* bottom_right;
};

/// The box-drawing characters of charset.
const BoxChars& BoxCharsOf(Charset charset);

/// Converts texts from one character set to another with the C library's
/// converter, opened once. A character the target cannot hold becomes "?";
/// a byte that is not a character of the source (invalid UTF-8) is copied
/// unchanged. Converting a character set to itself copies the text.
class CharsetConverter {
 public:
  CharsetConverter() = default;
  ~CharsetConverter();
  CharsetConverter(CharsetConverter&& other) noexcept;
  CharsetConverter& operator=(CharsetConverter&& other) noexcept;
  CharsetConverter(const CharsetConverter&) = delete;
  CharsetConverter& operator=(const CharsetConverter&) = delete;

  /// Prepares conversion from from to to; false (with err) when the C
  /// library has no converter for the pair. Until it succeeds, Convert
  /// copies texts unchanged.
  bool Open(Charset from, Charset to, std::string* err);

  /// text converted into *out, whose storage is reused.
  void Convert(const std::string& text, std::string* out);

  /// text converted.
  std::string Convert(const std::string& text);

 private:
  void Close();

  /// (iconv_t)-1 while none is open.
  iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
  Charset from_ = Charset::kCp437;
};

#endif  // VELDRIX_UTIL_CHARSET_H_
