#include "util/wildcard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WildcardTest, WildcardMatch) {
  struct Case {
    const char* pattern;
    const char* name;
    bool expected;
  };
  const Case cases[] = {
      {"*.*", "FOO.ZIP", true},
      {"*.*", "README", false},  // a "." is required
      {"*.ZIP", "foo.zip", true},
      {"FILES.*", "FILES.BBS", true},
      {"FOO*", "FOO", true},
      {"???.ZIP", "ABC.ZIP", true},
      {"???.ZIP", "AB.ZIP", false},  // "?" needs a character
      {"*S.BBS", "FILES.BBS", true},
      {"*AB", "AAB", false},
      {"F*O", "FOO", false},
      {"F*O", "FO", true},
      {"*?", "AB", false},  // "?" after "*" is looked for literally
      {"?*", "AB", true},
      // Further cases the single pass decides.
      {"*", "ANYTHING.TXT", true},
      {"*", "", true},
      {"", "", true},
      {"", "A", false},
      {"A", "", false},
      {"FILES.BBS", "files.bbs", true},
      {"FILES.BBS", "FILES.BB", false},
      {"FILES.BB", "FILES.BBS", false},
      {"*.Z*", "A.ZIP", true},
      // The pass does not look for a later occurrence once the pattern is
      // used up: the name must end there.
      {"*.ZIP", "A.ZIP.ZIP", false},
      {"*?", "A?", true},
      {"*B*", "AABAA", true},
      {"A*B", "AXXB", true},
      {"A*B", "AXBXB", false},
      {"A*B", "AXBX", false},
      {"*.TXT", "READ.ME.TXT", true},
      {"\x84*", "\x8e" "BC", true},   // national upper-casing on both sides
      {"stra\xe1" "e", "STRASE", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " vs " + c.name);
    EXPECT_EQ(c.expected, WildcardMatch(c.pattern, c.name));
  }
}

}  // namespace
