// Random description-list text of a LONGNAMES area in each character set:
// the line reader gives back every byte, an entry's name reads back in the
// form in which the new-files step would append it, and its description has
// no blank at either end.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lists/long_entry.h"
#include "util/charset.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  const Charset charset = static_cast<Charset>(data[0] % 4);
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t text_end = LongTextEnd(text);
  Check(text_end <= text.size());
  LongLineReader reader(text);
  std::string joined;
  std::string_view line, line_end;
  LongEntry entry;
  while (reader.Next(&line, &line_end)) {
    joined.append(line);
    joined.append(line_end);
    Check(line.find_first_of("\r\n") == std::string_view::npos);
    if (!ParseLongEntry(line, charset, &entry)) continue;
    Check(!entry.name.empty() && entry.end <= line.size());
    std::string written;
    if (LongEntryName(entry.name, charset, &written)) {
      LongEntry again;
      Check(ParseLongEntry(written, charset, &again));
      Check(again.name == entry.name);
    }
    std::string description = LongEntryDescription(line, entry);
    if (!description.empty()) {
      Check(description.front() != ' ' && description.front() != '\t');
      Check(description.back() != ' ' && description.back() != '\t');
    }
  }
  Check(joined == text);
  return 0;
}
