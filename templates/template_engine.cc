#include "templates/template_engine.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "config/keywords.h"
#include "config/settings.h"
#include "host/dos_name.h"
#include "host/host.h"
#include "util/clock.h"
#include "util/country.h"
#include "util/strings.h"

namespace {

constexpr std::size_t kPlaceholderLength = 5;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The count a counter placeholder shows; 0 for a letter that is not one.
std::int64_t CountOf(char letter, const ListCounts& counts) {
  switch (letter) {
    case 'B': return counts.bytes;
    case 'F': return counts.files;
    case 'N': return counts.new_files;
    case 'O': return counts.offline;
    default: return 0;
  }
}

// Fills value and returns true when the letter names a value that applies to
// this line. The clock is read here, once per placeholder.
bool PlaceholderValue(host::Host& host, const CountryFormat& country,
                      char letter, LineScope scope, LinePart part,
                      const SettingsBlock& settings, const ListCounts& counts,
                      std::string* value) {
  switch (letter) {
    case 'A':
      if (scope != LineScope::kArea) return false;
      *value = settings.AREANAME;
      return true;
    case 'I':
      if (scope != LineScope::kArea) return false;
      *value = host::RemoveBackslash(settings.AREADIR);
      return true;
    case 'B':
    case 'F':
    case 'N':
    case 'O':
      if (part != LinePart::kFooter) return false;
      *value = NumberText(CountOf(letter, counts));
      return true;
    case 'D': {
      host::LocalDateTime now = host.Now();
      *value = FormatDateText(country, now.year, now.month, now.day);
      return true;
    }
    case 'T':
      *value = FormatClockText(country, CurrentTimeText(host));
      return true;
    case 'M':
      *value = NumberText(settings.NEWFILESDAYS);
      return true;
    case 'Y':
      *value = settings.SYSOPNAME;
      return true;
    case 'Z':
      *value = settings.SYSTEMNAME;
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string FormatField(const std::string& line, int position, char alignment,
                        int width, const std::string& value, Charset charset) {
  if (position < 1 || static_cast<std::size_t>(position) > line.size()) {
    return line;
  }
  if (width == 0) width = static_cast<int>(TextWidth(charset, value));
  std::string field;
  switch (alignment) {
    case 'L': field = PadRight(charset, value, width); break;
    case 'C': field = PadCentre(charset, value, width); break;
    case 'R': field = PadLeft(charset, value, width); break;
    default: return line;
  }
  std::size_t start = static_cast<std::size_t>(position) - 1;
  std::string result = line.substr(0, start) + field;
  if (start + kPlaceholderLength < line.size()) {
    result += line.substr(start + kPlaceholderLength);
  }
  return CutShort(charset, std::move(result));
}

bool ExpandTemplate(host::Host& host, const CountryFormat& country,
                    const SettingsBlock& settings, LineScope scope,
                    LinePart part, const ListCounts& counts,
                    const std::string& line, std::string* out,
                    RunError* error) {
  const char tc = settings.TEMPLATECHAR;
  const Charset charset = TextCharset(settings);
  std::string& text = *out;
  text.assign(line, 0, PrefixBytes(charset, line, kShortStringMax));
  std::size_t scan = 0;  // index where the next search begins
  for (;;) {
    std::size_t p = text.find(tc, scan);
    if (p == std::string::npos) return true;
    // Every occurrence needs the two digits, whatever its letter.
    if (p + 4 >= text.size() || !IsDigit(text[p + 3]) ||
        !IsDigit(text[p + 4])) {
      return Fail(
          error, exit_code::kTemplate,
          text.substr(p, kPlaceholderLength) + " is not a valid template");
    }
    // Upper-cased for ASCII only: a national letter in a template is never
    // taken for a placeholder letter.
    char letter = host::AsciiUpper(text[p + 1]);
    char alignment = host::AsciiUpper(text[p + 2]);
    int width = (text[p + 3] - '0') * 10 + (text[p + 4] - '0');
    std::string value;
    if (PlaceholderValue(host, country, letter, scope, part, settings, counts,
                         &value)) {
      text = FormatField(text, static_cast<int>(p) + 1, alignment, width,
                         value, charset);
    }
    // One character on from the placeholder's start, replaced or not: a value
    // holding the template character is scanned again from its second
    // character. The scan position grows every round, so the loop ends.
    scan = p + 1;
  }
}

bool AppendExpandedTemplate(host::Host& host, const CountryFormat& country,
                            const SettingsBlock& settings, Charset charset,
                            LineScope scope, LinePart part,
                            const ListCounts& counts, const std::string& line,
                            std::string* out, RunError* error) {
  const std::size_t length = PrefixBytes(charset, line, kShortStringMax);
  if (std::memchr(line.data(), settings.TEMPLATECHAR, length) == nullptr) {
    out->append(line, 0, length);
    return true;
  }
  std::string text;
  if (!ExpandTemplate(host, country, settings, scope, part, counts, line,
                      &text, error)) {
    return false;
  }
  out->append(text);
  return true;
}
