#include "lists/long_entry.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsControl(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7F;
}

// ASCII punctuation: a word of these alone draws a line, names no file.
bool IsPunctuation(char c) {
  return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') ||
         (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
}

}  // namespace

bool ParseLongEntry(std::string_view line, LongEntry* entry) {
  if (line.empty()) return false;
  const char first = line[0];
  if (IsBlank(first) || first == '+' || first == '|' || first == '>' ||
      first == ';') {
    return false;
  }
  std::string_view name;
  std::size_t end = 0;
  if (first == '"') {
    std::size_t close = line.find('"', 1);
    if (close == std::string_view::npos || close == 1) return false;
    name = line.substr(1, close - 1);
    end = close + 1;
  } else {
    end = 0;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    name = line.substr(0, end);
    bool punctuation_only = true;
    for (char c : name) punctuation_only = punctuation_only && IsPunctuation(c);
    if (punctuation_only) return false;
  }
  for (char c : name) {
    if (IsControl(c)) return false;
  }
  entry->name.assign(name);
  entry->end = end;
  return true;
}

std::string LongEntryDescription(std::string_view line,
                                 const LongEntry& entry) {
  std::size_t begin = entry.end;
  std::size_t end = line.size();
  while (begin < end && IsBlank(line[begin])) ++begin;
  while (end > begin && IsBlank(line[end - 1])) --end;
  return std::string(line.substr(begin, end - begin));
}

bool LongEntryName(const std::string& name, std::string* written) {
  LongEntry entry;
  if (ParseLongEntry(name, &entry) && entry.name == name &&
      entry.end == name.size()) {
    *written = name;
    return true;
  }
  std::string quoted = "\"" + name + "\"";
  if (ParseLongEntry(quoted, &entry) && entry.name == name &&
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
