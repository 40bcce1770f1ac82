#ifndef VELDRIX_UTIL_MATCHING_H_
#define VELDRIX_UTIL_MATCHING_H_

#include <string>

namespace host {
struct Host;
}

/// The include/exclude pattern test: one forward pass, "?" one character,
/// "*" a run; upper-cased first. "*.*" does not match a name without ".".
bool WildcardMatch(const std::string& pattern, const std::string& name);

/// The date lies at most days days before or after today (365-day years, no
/// leap days).
bool IsWithinDays(host::Host& host, int days, int year, int month, int day);

/// Copies a text file line by line with CR LF line ends. 0 copied; 1 source
/// cannot be opened; 2 target cannot be created; 3 a line failed. Lines are
/// copied whole (keep_long_lines) or cut to 255 characters.
int CopyTextFile(host::Host& host, const std::string& source,
                 const std::string& target, bool keep_long_lines = false);

#endif  // VELDRIX_UTIL_MATCHING_H_
