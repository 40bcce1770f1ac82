#ifndef VELDRIX_HOST_DOS_NAME_H_
#define VELDRIX_HOST_DOS_NAME_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// The rules of DOS-form names as the configuration writes them, in one
// place: what separates, what a drive is, which case folding a lookup uses,
// which names a DOS directory could hold. Pure functions on the text; none
// looks at the disk.

/// "\" and "/" both separate directories.
bool IsSeparator(char c);

/// A drive letter: an ASCII letter.
bool IsDriveLetter(char c);

/// c in capitals, for ASCII letters only: national letters are never
/// folded by a name lookup.
inline char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

/// text with every ASCII letter in capitals.
std::string AsciiUpperText(std::string text);

/// True when a and b are one name to a lookup: equal but for ASCII case.
bool SameIgnoringAsciiCase(const std::string& a, const std::string& b);

/// 1 to 12 characters once trailing blanks are gone, no blank, at most one
/// ".", not beginning with ".". Drives and paths are not looked at.
bool IsPlainFileName(std::string_view name);

/// "C:", "C:\" and "\" name a drive's root, which is always there; "/" is a
/// separator as well, so "C:/" and "/" count too.
bool IsDriveRoot(const std::string& name);

/// Where the last component of a DOS name starts: after its last
/// separator, else after its drive ("C:NAME"), else 0.
std::size_t LastComponentStart(const std::string& name);

/// The last component of a DOS name (after the last separator or drive).
std::string LastComponent(const std::string& name);

/// name with a trailing backslash where one belongs ("D:" stays, "" gives
/// "\").
std::string AddBackslash(const std::string& name);

/// name without one trailing backslash.
std::string RemoveBackslash(const std::string& name);

}  // namespace host

#endif  // VELDRIX_HOST_DOS_NAME_H_
