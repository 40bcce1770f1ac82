#include "util/wildcard.h"

#include "util/charset.h"

bool WildcardMatch(const std::string& pattern, const std::string& name,
                   Charset charset) {
  return WildcardMatchUpper(CharsetUpperText(charset, pattern),
                            CharsetUpperText(charset, name));
}

bool WildcardMatchUpper(std::string_view pat, std::string_view nam) {
  // One forward pass that remembers only the last "*". Its results for
  // patterns such as "*AB" or "*?" are what the include and exclude lists
  // of every installation were written against, so the pass is kept as it
  // is rather than replaced by a backtracking matcher.
  const int p = static_cast<int>(pat.size());
  const int n = static_cast<int>(nam.size());
  // 1-based accessors, so the positions read as in the pass's description.
  auto P = [&pat](int k) { return pat[static_cast<std::size_t>(k - 1)]; };
  auto N = [&nam](int k) { return nam[static_cast<std::size_t>(k - 1)]; };

  int i = 0;
  int j = 0;
  bool failed = false;
  bool after_star = false;
  int star_at = 0;
  while (i < p && j < n && !failed) {
    ++i;
    ++j;
    if (P(i) == '?') {
      after_star = false;
    } else if (P(i) == '*') {
      star_at = i;
      after_star = true;
      ++i;
      if (i > p) {
        j = n;  // a final "*" takes the rest of the name
      } else {
        // Plain comparison: a "?" right after a "*" looks for a literal "?".
        while (j <= n && N(j) != P(i)) ++j;
        if (j > n) failed = true;
      }
    } else if (N(j) != P(i)) {
      if (after_star) {
        i = star_at - 1;  // read the "*" again with the next name character
      } else {
        failed = true;
      }
    }
  }
  if (failed) return false;
  if (p >= 1 && i == p - 1 && P(p) == '*') return true;
  return i >= p && j == n;
}
