#ifndef VELDRIX_TEMPLATES_TEMPLATE_ENGINE_H_
#define VELDRIX_TEMPLATES_TEMPLATE_ENGINE_H_

#include <cstdint>
#include <string>

#include "console/run_error.h"
#include "util/charset.h"

namespace host {
struct Host;
}
struct CountryFormat;
struct SettingsBlock;

/// Whose settings a line is written with: the global ones (list header,
/// list footer, credit box) or those of the area being processed.
enum class LineScope { kList, kArea };

/// Which part of a list a line belongs to; only footers expand counters.
enum class LinePart { kHeader, kEntry, kFooter };

/// The counts a footer shows (%F, %N, %O, %B) for one list: of the area or
/// of the whole run, by the line's scope. 64-bit, since today's areas hold
/// more bytes than a 32-bit counter can.
struct ListCounts {
  std::int64_t files = 0;
  std::int64_t new_files = 0;
  std::int64_t offline = 0;
  std::int64_t bytes = 0;
};

/// Fills *out with line (cut at 255) with every placeholder that applies
/// to it replaced: names and NEWFILESDAYS from settings, the date and time
/// from the host's clock in the country's format, the counts in footers.
/// A malformed placeholder fails with exit code 7.
bool ExpandTemplate(host::Host& host, const CountryFormat& country,
                    const SettingsBlock& settings, LineScope scope,
                    LinePart part, const ListCounts& counts,
                    const std::string& line, std::string* out, RunError* error);

/// ExpandTemplate with the expanded line appended to *out, which is left as
/// it was on failure. charset is TextCharset(settings), which the caller
/// looks up once for many lines. A line without the template character is
/// only cut, and goes to *out without a copy of its own.
bool AppendExpandedTemplate(host::Host& host, const CountryFormat& country,
                            const SettingsBlock& settings, Charset charset,
                            LineScope scope, LinePart part,
                            const ListCounts& counts, const std::string& line,
                            std::string* out, RunError* error);

/// The line with the five characters at position (from 1) replaced by value
/// aligned "L", "C" or "R" in width characters of charset (0: the value's
/// width); any other alignment leaves the line as it is. Cut at 255
/// characters.
std::string FormatField(const std::string& line, int position, char alignment,
                        int width, const std::string& value,
                        Charset charset = Charset::kCp437);

#endif  // VELDRIX_TEMPLATES_TEMPLATE_ENGINE_H_
