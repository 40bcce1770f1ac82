/*
 * Checks the wildcard pass, the day distance and the text copy against tables of expected results.
 * The wildcard rows pin down what the single forward pass answers, including where a backtracking
 * matcher would answer otherwise, so a changed result here means that existing lists would select
 * other files. The copy is run on an in-memory host, first for its line handling, then for names
 * and failures, and last through a FaultHost that makes one chosen call fail.
 */
#include "util/matching.h"

#include <gtest/gtest.h>

#include <string>

#include "host/fault_host.h"
#include "host/memory_host.h"

namespace {

// For "*AB" and "AAB" the "*" stops at the first A, then B meets the second A. The pass reads the
// "*" again from the third character, finds no A there and fails. For "F*O" and "FOO" the "*"
// stops at the first O, which uses up the pattern with one character of the name left. "*" matches
// the empty name although the loop never runs, because a single unread "*" at the end of the
// pattern is accepted.
TEST(MatchingTest, WildcardMatch) {
  struct Case {
    const char* pattern;
    const char* name;
    bool expected;
  };
  // Some literals are split in two because a hex escape takes in every hex digit that follows:
  // unsplit, the "B" or "e" after it would become part of the escape.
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

// Each date becomes 365 times the year plus its day within a 365-day year. 15 June is day
// 31+28+31+30+31+15 = 166, so 1 January 1995 lies 165 days back and is within 255, while 15 June
// 1995 seen from 1997 is 730 days away. Both ends of the range count: a distance of 3 is within 3
// days.
TEST(MatchingTest, IsWithinDays) {
  struct Case {
    host::LocalDateTime today;
    int days;
    int year, month, day;
    bool expected;
  };
  // The last three values have no effect, since IsWithinDays takes only year, month and day from
  // the host's clock.
  const host::LocalDateTime mid_june{1995, 6, 15, 12, 0, 0};
  const Case cases[] = {
      {mid_june, 0, 1995, 6, 15, true},
      {mid_june, 0, 1995, 6, 14, false},
      {mid_june, 0, 1995, 6, 16, false},
      {mid_june, 3, 1995, 6, 12, true},
      {mid_june, 3, 1995, 6, 11, false},
      // The future counts like the past.
      {mid_june, 3, 1995, 6, 17, true},
      {mid_june, 3, 1995, 6, 18, true},
      {mid_june, 3, 1995, 6, 19, false},
      {mid_june, 1, 1995, 5, 31, false},
      {{1995, 6, 1, 0, 0, 0}, 1, 1995, 5, 31, true},
      {{1994, 1, 1, 0, 0, 0}, 1, 1993, 12, 31, true},
      // No leap days: 28 February to 1 March is one day, also in 1996.
      {{1996, 3, 1, 0, 0, 0}, 1, 1996, 2, 28, true},
      {{1995, 3, 1, 0, 0, 0}, 1, 1995, 2, 28, true},
      // A calendar year is 365 days.
      {{1996, 6, 15, 0, 0, 0}, 365, 1995, 6, 15, true},
      {{1996, 6, 15, 0, 0, 0}, 364, 1995, 6, 15, false},
      {{1997, 6, 15, 0, 0, 0}, 255, 1995, 6, 15, false},
      {mid_june, 255, 1995, 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                 std::to_string(c.day) + " within " + std::to_string(c.days));
    host::MemoryHost host;
    host.SetNow(c.today);
    EXPECT_EQ(c.expected, IsWithinDays(host, c.days, c.year, c.month, c.day));
  }
}

TEST(MatchingTest, CopyTextFileLines) {
  // Longer than the 255 characters at which lines are cut unless keep_long_lines is set.
  const std::string long_line(300, 'x');
  struct Case {
    const char* title;
    std::string source;
    bool keep_long_lines;
    std::string target;
  };
  const Case cases[] = {
      {"CR LF lines", "A\r\nB\r\n", false, "A\r\nB\r\n"},
      {"last line without end", "A\r\nB", false, "A\r\nB\r\n"},
      {"LF and CR alone", "A\nB\rC\n", false, "A\r\nB\r\nC\r\n"},
      {"empty lines kept", "\r\n\nA\n", false, "\r\n\r\nA\r\n"},
      {"empty source", "", false, ""},
      {"Ctrl-Z ends the file", "A\r\n\x1a" "B\r\n", false, "A\r\n"},
      {"long line cut", long_line + "\nB\n", false,
       long_line.substr(0, 255) + "\r\nB\r\n"},
      {"long line kept", long_line + "\nB\n", true,
       long_line + "\r\nB\r\n"},
      {"bytes unchanged", "\x84\xcd\t\n", false, "\x84\xcd\t\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    host::MemoryHost host;
    host.AddFile("/cwd/AREA/FILES.BBS", c.source);
    // An existing target is emptied first.
    host.AddFile("/cwd/TMP/FILES.BBS", std::string(1000, '#'));
    // The old target's 1000 bytes exceed the longest expected output, 305 bytes, so anything left
    // of it would show in the comparison.
    EXPECT_EQ(0, CopyTextFile(host, "AREA\\FILES.BBS", "TMP\\FILES.BBS",
                              c.keep_long_lines));
    EXPECT_EQ(c.target, host.Contents("/cwd/TMP/FILES.BBS"));
    EXPECT_EQ(c.source, host.Contents("/cwd/AREA/FILES.BBS"));
    EXPECT_EQ(0u, host.OpenFileCount());
  }
}

TEST(MatchingTest, CopyTextFileFindsNamesAndCreatesTarget) {
  host::MemoryHost host;
  // Stored in lower case and asked for in upper case, so the copy succeeds only if the lookup
  // ignores case.
  host.AddFile("/cwd/area/files.bbs", "A\n");
  EXPECT_EQ(0, CopyTextFile(host, "AREA\\FILES.BBS", "FILES.BAK"));
  EXPECT_EQ("A\r\n", host.Contents("/cwd/FILES.BAK"));
  // A copy onto itself keeps the lines.
  EXPECT_EQ(0, CopyTextFile(host, "FILES.BAK", "FILES.BAK"));
  // Copying a file onto itself works because the source is read whole into memory before the
  // target is opened and truncated. Opening the target first would leave nothing to read.
  EXPECT_EQ("A\r\n", host.Contents("/cwd/FILES.BAK"));
}

TEST(MatchingTest, CopyTextFileFailures) {
  struct Case {
    const char* title;
    const char* source;
    const char* target;
    std::int64_t capacity;  // negative: no limit
    int expected;
  };
  // In the "disk full" row the files added beforehand hold 15 + 15 + 4 = 34 bytes. That leaves 6
  // of the 40, too few for the first output line of 16 bytes with its CR LF.
  const Case cases[] = {
      {"missing source", "MISSING.BBS", "OUT.BBS", -1, 1},
      {"source is a directory", "AREA", "OUT.BBS", -1, 1},
      {"target directory missing", "AREA\\FILES.BBS", "NODIR\\OUT.BBS", -1,
       2},
      {"read-only target", "AREA\\FILES.BBS", "RO.BBS", -1, 2},
      {"target is a directory", "AREA\\FILES.BBS", "AREA", -1, 2},
      {"disk full", "AREA\\FILES.BBS", "OUT.BBS", 40, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    host::MemoryHost host;
    host.AddFile("/cwd/AREA/FILES.BBS", "FIRST.ZIP  one\nSECOND.ZIP two\n");
    host.AddFile("/cwd/RO.BBS", "keep", {}, false);
    host.SetCapacityBytes(c.capacity);
    EXPECT_EQ(c.expected, CopyTextFile(host, c.source, c.target));
    // Holds in every row, also where RO.BBS is the target: a refused open must not have emptied
    // the file.
    EXPECT_EQ("keep", host.Contents("/cwd/RO.BBS"));
    EXPECT_EQ(0u, host.OpenFileCount());
  }
}

TEST(MatchingTest, CopyTextFileHostFailures) {
  using host::CallKind;
  struct Case {
    const char* title;
    CallKind kind;
    int nth;
    int expected;
  };
  // The source has three lines and each is one Write call, so the third write is the last line.
  const Case cases[] = {
      {"source cannot be read", CallKind::kReadFile, 1, 1},
      {"target cannot be created", CallKind::kOpenForWriting, 1, 2},
      {"first line not written", CallKind::kWrite, 1, 3},
      {"last line not written", CallKind::kWrite, 3, 3},
      {"close fails", CallKind::kClose, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    host::MemoryHost memory;
    memory.AddFile("/cwd/FILES.BBS", "A\nB\nC\n");
    host::FaultHost faults(memory);
    faults.FailCall(c.kind, c.nth);
    EXPECT_EQ(c.expected, CopyTextFile(faults, "FILES.BBS", "FILES.BAK"));
    // Shows that the planned failure really happened; otherwise a row could pass without reaching
    // the call it is about.
    EXPECT_EQ(1, faults.Failures(c.kind));
    // CopyTextFile closes the target before it returns 3 for a failed line. When Close itself
    // fails it is not called again, so the handle must be gone after that one call.
    EXPECT_EQ(0u, memory.OpenFileCount());
    // A line that failed ends the copy at once.
    if (c.kind == CallKind::kWrite) {
      EXPECT_EQ(c.nth, faults.Calls(CallKind::kWrite));
    }
  }
}

}  // namespace
