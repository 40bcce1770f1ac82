#ifndef VELDRIX_UTIL_WILDCARD_H_
#define VELDRIX_UTIL_WILDCARD_H_

#include <string>

/// The include/exclude pattern test: one forward pass, "?" one character,
/// "*" a run; upper-cased first. "*.*" does not match a name without ".".
bool WildcardMatch(const std::string& pattern, const std::string& name);

#endif  // VELDRIX_UTIL_WILDCARD_H_
