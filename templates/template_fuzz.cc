// Random lines and settings through the placeholder expansion and the wrap
// rule: every expansion must end, by a result or by exit code 7, and no line
// may grow beyond 255 characters; wrapping must keep every character.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "config/settings.h"
#include "console/run_error.h"
#include "host/memory_host.h"
#include "templates/template_engine.h"
#include "templates/wrap.h"
#include "util/charset.h"
#include "util/country.h"
#include "util/strings.h"

namespace {

// Reads the input front to back; past its end every read gives zeros.
struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos = 0;

  std::uint8_t Byte() { return pos < size ? data[pos++] : 0; }

  // Text up to the next NUL byte (or the end), at most 255 characters.
  std::string Text() {
    std::string text;
    while (pos < size && data[pos] != 0) {
      text += static_cast<char>(data[pos++]);
    }
    if (pos < size) ++pos;
    return CutShort(text);
  }
};

void Check(bool ok) {
  if (!ok) std::abort();
}

// Widths are counted in characters of charset; no character is cut in two,
// so the pieces put together give the line back.
void CheckWrap(const std::string& line, const SettingsBlock& settings,
               Charset charset) {
  const std::size_t indent = settings.BYTESWIDTH + 24u;
  std::vector<std::string> pieces =
      WrapEntryLine(line, settings, static_cast<int>(indent), charset);
  Check(!pieces.empty());
  Check(TextWidth(charset, pieces[0]) <= settings.WRAPWIDTH + indent);
  std::string joined = pieces[0];
  for (std::size_t k = 1; k < pieces.size(); ++k) {
    const std::string& piece = pieces[k];
    const std::size_t width = TextWidth(charset, piece);
    Check(width <= kShortStringMax);
    Check(width > indent && width <= indent + settings.WRAPWIDTH);
    Check(piece.find_first_not_of(' ') >= indent);
    joined += piece.substr(indent);
  }
  Check(joined == line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  Input in{data, size};
  host::MemoryHost host;
  CountryFormat country;
  SettingsBlock settings;

  std::uint8_t flags = in.Byte();
  settings.TEMPLATECHAR = static_cast<char>(in.Byte());
  settings.WRAPWIDTH = static_cast<std::uint8_t>(20 + in.Byte() % 181);
  settings.BYTESWIDTH = static_cast<std::uint8_t>(3 + in.Byte() % 18);
  settings.NEWFILESDAYS = in.Byte();
  country.available = (flags & 8) != 0;
  country.date_order = static_cast<DateOrder>(in.Byte() % 3);
  LineScope scope = (flags & 1) ? LineScope::kArea : LineScope::kList;
  LinePart part = static_cast<LinePart>((flags >> 1) % 3);
  ListCounts counts;
  counts.files = in.Byte();
  counts.bytes = static_cast<std::int64_t>(in.Byte()) << 40;
  settings.SYSOPNAME = in.Text();
  settings.SYSTEMNAME = in.Text();
  settings.AREANAME = in.Text();
  settings.AREADIR = in.Text();
  std::string line = in.Text();

  const Charset charset = static_cast<Charset>((flags >> 4) % 4);
  settings.CHARSET = CharsetName(charset);
  CheckWrap(line, settings, charset);
  std::string result;
  RunError error;
  if (!ExpandTemplate(host, country, settings, scope, part, counts, line,
                      &result, &error)) {
    Check(error.code == exit_code::kTemplate);
    return 0;
  }
  Check(TextWidth(charset, result) <= kShortStringMax);
  // A line without the template character passes unchanged.
  if (line.find(settings.TEMPLATECHAR) == std::string::npos) {
    Check(result == line);
  }
  return 0;
}
