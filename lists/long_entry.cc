/*
 * Takes the lines of a LONGNAMES description list apart and settles how a file name must be
 * spelled to start one. LongTextEnd and LongLineReader divide the text, ParseLongEntry finds a
 * line's name and the byte after it, and LongEntryDescription carries on from that byte.
 * LongEntryName tests its candidates with ParseLongEntry itself, so a change to what counts as an
 * entry also changes which names get quotes.
 */
#include "lists/long_entry.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsControl(char c) {
  // Plain char may be signed: without the cast a byte such as 0xA1 would be negative and count as
  // below 0x20.
  unsigned char u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7F;
}

// ASCII punctuation: a word of these alone draws a line, names no file.
bool IsPunctuation(char c) {
  return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') ||
         (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
}

// A character that draws a rule: box drawing and block elements. In UTF-8
// U+2500 to U+259F; in the code pages 0xB0 to 0xDF, where CP850 keeps some
// letters.
bool IsRuleCharacter(Charset charset, std::string_view c) {
  if (charset == Charset::kUtf8) {
    if (c.size() != 3 || static_cast<unsigned char>(c[0]) != 0xE2) return false;
    unsigned char second = static_cast<unsigned char>(c[1]);
    // The third byte matters only after 0x96: E2 96 9F (U+259F) is still a rule character, E2 96
    // A0 (U+25A0) is not.
    return second >= 0x94 && second <= 0x96 &&
           !(second == 0x96 && static_cast<unsigned char>(c[2]) > 0x9F);
  }
  if (c.size() != 1) return false;
  unsigned char u = static_cast<unsigned char>(c[0]);
  if (u < 0xB0 || u > 0xDF) return false;
  if (charset != Charset::kCp850) return true;
  const bool letter = (u >= 0xB5 && u <= 0xB7) || u == 0xC6 || u == 0xC7 ||
                      (u >= 0xD0 && u <= 0xD8) || u == 0xDE;
  return !letter;
}

// A word of punctuation and rule characters alone draws a line, names no
// file.
bool IsSeparatorWord(Charset charset, std::string_view word) {
  const std::string text(word);
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t length = CharBytesAt(charset, text, at);
    if (!(length == 1 && IsPunctuation(text[at])) &&
        !IsRuleCharacter(charset, word.substr(at, length))) {
      return false;
    }
    at += length;
  }
  return true;
}

}  // namespace

bool ParseLongEntry(std::string_view line, Charset charset, LongEntry* entry) {
  if (line.empty()) return false;
  const char first = line[0];
  if (IsBlank(first) || first == '+' || first == '|' || first == '>' ||
      first == ';') {
    return false;
  }
  std::string_view name;
  std::size_t end = 0;
  if (first == '"') {
    // The first quote after the opening one closes the name, with no escape for a quote inside it.
    // Quoted names skip IsSeparatorWord, so "----" in quotes is a name.
    std::size_t close = line.find('"', 1);
    if (close == std::string_view::npos || close == 1) return false;
    name = line.substr(1, close - 1);
    end = close + 1;
  } else {
    end = 0;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    name = line.substr(0, end);
    if (IsSeparatorWord(charset, name)) return false;
  }
  for (char c : name) {
    if (IsControl(c)) return false;
  }
  // Written after the last check, so entry keeps its old content when the result is false.
  entry->name.assign(name);
  entry->end = end;
  return true;
}

std::string LongEntryDescription(std::string_view line,
                                 const LongEntry& entry) {
  // entry must come from this same line, as its end is an offset into it.
  std::size_t begin = entry.end;
  std::size_t end = line.size();
  while (begin < end && IsBlank(line[begin])) ++begin;
  while (end > begin && IsBlank(line[end - 1])) --end;
  return std::string(line.substr(begin, end - begin));
}

bool LongEntryName(const std::string& name, Charset charset,
                   std::string* written) {
  LongEntry entry;
  if (ParseLongEntry(name, charset, &entry) && entry.name == name &&
      entry.end == name.size()) {
    *written = name;
    return true;
  }
  // A name that itself begins with a quote fails here too: "quoted" with its quotes becomes
  // ""quoted"", where the second quote closes an empty name.
  std::string quoted = "\"" + name + "\"";
  if (ParseLongEntry(quoted, charset, &entry) && entry.name == name &&
      entry.end == quoted.size()) {
    *written = std::move(quoted);
    return true;
  }
  return false;
}

std::size_t LongTextEnd(std::string_view contents) {
  std::size_t end = contents.find('\x1A');
  return end == std::string_view::npos ? contents.size() : end;
}

bool LongLineReader::Next(std::string_view* line, std::string_view* line_end) {
  if (pos_ >= text_.size()) return false;
  std::size_t end = text_.find_first_of("\r\n", pos_);
  if (end == std::string_view::npos) end = text_.size();
  std::size_t after = end;
  // CR is tried before LF, so CR LF is one line end, while LF CR is two.
  if (after < text_.size() && text_[after] == '\r') ++after;
  if (after < text_.size() && text_[after] == '\n' &&
      (after == end || text_[end] == '\r')) {
    ++after;
  }
  *line = text_.substr(pos_, end - pos_);
  *line_end = text_.substr(end, after - end);
  pos_ = after;
  return true;
}
