#ifndef VELDRIX_UTIL_WILDCARD_H_
#define VELDRIX_UTIL_WILDCARD_H_

#include <string>

#include "util/charset.h"

/// The include/exclude pattern test: one forward pass, "?" one byte, "*" a
/// run; both upper-cased first by charset's table. "*.*" does not match a
/// name without ".".
bool WildcardMatch(const std::string& pattern, const std::string& name,
                   Charset charset = Charset::kCp437);

#endif  // VELDRIX_UTIL_WILDCARD_H_
