// Random bytes as an uploaded archive: the reader must return within its
// limits, and whatever lines it returns must be clean. The same bytes go
// through the text cleaning directly as well.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "diz/diz_reader.h"

namespace {

// Aborts rather than using assert, so a broken rule stops the fuzzer even in a build with NDEBUG.
void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckLines(const std::vector<std::string>& lines, int max_lines) {
  Check(lines.size() <=
        static_cast<std::size_t>(max_lines < 0 ? 0 : max_lines));
  for (const std::string& line : lines) {
    for (char c : line) {
      // Where char is signed, bytes of 128 and above would compare as negative and fail, though
      // the cleaning keeps them.
      unsigned char u = static_cast<unsigned char>(c);
      Check(u >= 0x20 && u != 0x7F);
    }
    Check(line.empty() || line.back() != ' ');
  }
  // Blank lines may stand between lines of text, but not at either end.
  if (!lines.empty()) {
    Check(!lines.front().empty());
    Check(!lines.back().empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::uint64_t bytes_read = 0;
  ArchiveSource source;
  source.size = bytes.size();
  // Counts the bytes handed out, so a range read again after a seek counts twice towards the
  // limit.
  source.read = [&bytes, &bytes_read](std::uint64_t offset, std::size_t max,
                                      std::string* out, std::string*) {
    *out = offset < bytes.size() ? bytes.substr(offset, max) : "";
    bytes_read += out->size();
    return true;
  };
  DizLimits limits;
  limits.max_input_bytes = 1 << 20;
  DizResult result = ReadDiz(source, 10, limits);
  Check(bytes_read <= limits.max_input_bytes);
  CheckLines(result.lines, 10);
  // Lines come with kFound and with no other outcome.
  Check((result.outcome == DizOutcome::kFound) == !result.lines.empty());
  bool quiet = result.outcome == DizOutcome::kFound ||
               result.outcome == DizOutcome::kNoArchive ||
               result.outcome == DizOutcome::kNoDescription;
  Check(quiet == result.reason.empty());

  // The first byte picks a limit from 0 to 15 (0x2A gives 10) and stays in the text.
  int max_lines = size > 0 ? data[0] % 16 : 10;
  CheckLines(CleanDizText(bytes, max_lines), max_lines);
  return 0;
}
