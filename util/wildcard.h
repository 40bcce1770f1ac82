#ifndef VELDRIX_UTIL_WILDCARD_H_
#define VELDRIX_UTIL_WILDCARD_H_

#include <string>
#include <string_view>

#include "util/charset.h"

/// The include/exclude pattern test: one forward pass, "?" one byte, "*" a
/// run; both upper-cased first by charset's table. "*.*" does not match a
/// name without ".".
bool WildcardMatch(const std::string& pattern, const std::string& name,
                   Charset charset = Charset::kCp437);

/// WildcardMatch of a pattern and a name both already upper-cased
/// (NationalUpperText), so that a pattern tried on many names is
/// upper-cased once.
bool WildcardMatchUpper(std::string_view pat, std::string_view nam);

#endif  // VELDRIX_UTIL_WILDCARD_H_
