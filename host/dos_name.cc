/*
 * Takes DOS names apart and compares them by their characters alone, keeping no state. The
 * separator, drive letter and capital tests at the top are the base of the rest, and of the path
 * lookup in host/dos_path.cc.
 */
#include "host/dos_name.h"

namespace host {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string AsciiUpperText(std::string text) {
  for (char& c : text) c = AsciiUpper(c);
  return text;
}

bool SameIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

bool IsPlainFileName(std::string_view name) {
  std::size_t end = name.find_last_not_of(' ');
  if (end == std::string_view::npos) return false;  // empty, or blanks only
  std::string_view trimmed = name.substr(0, end + 1);
  if (trimmed.size() > 12) return false;
  if (trimmed.find(' ') != std::string_view::npos) return false;
  // With one dot both searches give its position, with none both give npos; only a second dot
  // makes them differ.
  if (trimmed.find('.') != trimmed.rfind('.')) return false;
  return trimmed[0] != '.';
}

bool IsDriveRoot(const std::string& name) {
  if (name.size() == 1) return IsSeparator(name[0]);
  if (name.size() < 2 || name.size() > 3) return false;
  if (!IsDriveLetter(name[0]) || name[1] != ':') return false;
  return name.size() == 2 || IsSeparator(name[2]);
}

std::size_t LastComponentStart(const std::string& name) {
  std::size_t pos = name.find_last_of("\\/");
  if (pos != std::string::npos) return pos + 1;
  if (name.size() >= 2 && name[1] == ':') return 2;
  return 0;
}

std::string LastComponent(const std::string& name) {
  return name.substr(LastComponentStart(name));
}

std::string AddBackslash(const std::string& name) {
  if (!name.empty() && name.back() == '\\') return name;
  // Comes before the test for a colon: in "A\B:" the colon does not end a drive, so a backslash is
  // added, while "D:" stays.
  if (name.find('\\') != std::string::npos) return name + "\\";
  if (!name.empty() && name.back() == ':') return name;
  return name + "\\";
}

// Mind the roots: "C:\" becomes "C:", which HostPath takes as the current directory, and "\"
// becomes the empty name.
std::string RemoveBackslash(const std::string& name) {
  if (!name.empty() && name.back() == '\\') {
    return name.substr(0, name.size() - 1);
  }
  return name;
}

}  // namespace host
