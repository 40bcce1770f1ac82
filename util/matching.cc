#include "util/matching.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "host/dos_path.h"
#include "host/host.h"
#include "host/text_file.h"
#include "util/file_helpers.h"
#include "util/strings.h"

namespace {

constexpr int kMonthLength[12] = {31, 28, 31, 30, 31, 30,
                                  31, 31, 30, 31, 30, 31};

/// 365 days to every year, no leap days: the lists have always counted so.
std::int64_t DayNumber(int year, int month, int day) {
  std::int64_t number = 365 * static_cast<std::int64_t>(year) + day;
  for (int m = 1; m < month && m <= 12; ++m) number += kMonthLength[m - 1];
  return number;
}

}  // namespace

bool WildcardMatch(const std::string& pattern, const std::string& name) {
  // One forward pass that remembers only the last "*". Its results for
  // patterns such as "*AB" or "*?" are what the include and exclude lists
  // of every installation were written against, so the pass is kept as it
  // is rather than replaced by a backtracking matcher.
  const std::string pat = NationalUpperText(pattern);
  const std::string nam = NationalUpperText(name);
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

bool IsWithinDays(host::Host& host, int days, int year, int month, int day) {
  host::LocalDateTime today = host.Now();
  std::int64_t distance = DayNumber(today.year, today.month, today.day) -
                          DayNumber(year, month, day);
  if (distance < 0) distance = -distance;
  return distance <= days;
}

int CopyTextFile(host::Host& host, const std::string& source,
                 const std::string& target, bool keep_long_lines) {
  std::string contents, err, target_path;
  if (ReadDosFile(host, source, &contents, &err) != host::ReadStatus::kOk) {
    return 1;
  }
  if (!host::HostPath(host, target, &target_path, &err)) return 2;
  host::FileHandle out =
      host.OpenForWriting(target_path, host::OpenMode::kTruncate);
  if (out < 0) return 2;
  host::TextLineReader reader(std::move(contents));
  std::string line;
  while (keep_long_lines ? reader.NextWhole(&line) : reader.Next(&line)) {
    if (!host.Write(out, host::TextLine(line))) {
      host.Close(out);
      return 3;
    }
  }
  // A failed close means buffered lines never reached the disk.
  if (!host.Close(out)) return 3;
  return 0;
}
