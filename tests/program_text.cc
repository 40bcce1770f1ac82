/*
 * Builds the expected console texts and list lines from plain string pieces, so that the tests can
 * compare output byte for byte. Small helpers for blanks and repetition feed the entry lines, and
 * the progress lines are the common start of both the error report and the console after the
 * checks. Nothing here keeps state.
 */
#include "tests/program_text.h"

#include <cstdio>

Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::string CheckingLines(int count) {
  std::string text;
  for (int n = 1; n <= count; ++n) {
    text += "Checking configfile line " + std::to_string(n) + "\r\n";
  }
  return text;
}

std::string ConsoleAfterChecks(const Lines& config) {
  return kBanner + CheckingLines(static_cast<int>(config.size()));
}

std::string Fatal(const std::string& message) {
  return "Error: " + message + "!\r\n";
}

std::string LineReport(int n, const std::string& line,
                       const std::string& message) {
  // The progress lines include line n itself, since progress is shown before a line is checked.
  return CheckingLines(n) + "Error in line " + std::to_string(n) + ":\r\n" +
         line + "\r\n\r\n" + message + "!\r\n";
}

std::string Summary(char time_separator) {
  // A string is needed here, because adding a char to a literal would move a pointer instead of
  // joining text.
  const std::string s(1, time_separator);
  return "Worked real hard for 00" + s + "00" + s +
         "00, but I'm ready now.\r\n";
}

std::string CreditBox() {
  std::string top = " \xC9" + std::string(76, '\xCD') + "\xBB";
  std::string text = "Compiled by Arbelon V1.00";
  // The text has 25 characters, so 51 blanks remain: 25 go before it and the odd one makes 26
  // after it.
  std::size_t before = (76 - text.size()) / 2;
  std::string middle = " \xBA" + std::string(before, ' ') + text +
                       std::string(76 - text.size() - before, ' ') + "\xBA";
  std::string bottom = " \xC8" + std::string(76, '\xCD') + "\xBC";
  return CrLf({"", top, middle, bottom});
}

std::string Sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

std::string Rep(char c, int n) {
  return std::string(static_cast<std::size_t>(n), c);
}

std::string Repeat(const std::string& text, int n) {
  std::string result;
  for (int i = 0; i < n; ++i) result += text;
  return result;
}

// The name may have at most 12 characters, as the padding count must not be negative. A size wider
// than its field is kept whole and pushes the rest right.
std::string Entry(const std::string& name, const std::string& size,
                  const std::string& date, char mark,
                  const std::string& description, int width) {
  std::string size_field = size;
  if (static_cast<int>(size.size()) < width) {
    size_field = Sp(width - static_cast<int>(size.size())) + size;
  }
  return name + Sp(12 - static_cast<int>(name.size())) + " " + size_field +
         " " + date + std::string(1, mark) + " " + description;
}

std::string Offline(const std::string& name, const std::string& description) {
  // 4 + 9 + 5 = 18 columns replace size, blank, date and mark (8 + 1 + 8 + 1), so descriptions
  // line up with those of Entry.
  return name + Sp(12 - static_cast<int>(name.size())) + " " + Sp(4) +
         "[OFFLINE]" + Sp(5) + " " + description;
}

std::string DateText(const host::LocalDateTime& date) {
  char text[16];
  // The remainders keep every part to two digits: 1993 gives 93, 2005 gives 05.
  std::snprintf(text, sizeof text, "%02d.%02d.%02d", date.day % 100,
                date.month % 100, date.year % 100);
  return text;
}
