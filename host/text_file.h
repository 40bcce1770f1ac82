#ifndef VELDRIX_HOST_TEXT_FILE_H_
#define VELDRIX_HOST_TEXT_FILE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

/// Longest text line the program handles (the DOS string limit).
constexpr std::size_t kMaxLineLength = 255;

/// Splits the contents of a DOS text file into lines: CR LF, CR alone or LF
/// alone ends a line; a Ctrl-Z ends the file; a last line without a line end
/// counts. Bytes pass through unchanged.
class TextLineReader {
 public:
  explicit TextLineReader(std::string contents);

  /// The next line cut to 255 characters (the rest of it is skipped).
  /// False at the end of the file.
  bool Next(std::string* line);

  /// The next line whole, however long. False at the end of the file.
  bool NextWhole(std::string* line);

 private:
  std::string contents_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;  // first byte after the text (a Ctrl-Z or the end)
};

/// The line with the CR LF line end that every written line carries.
inline std::string TextLine(std::string_view line) {
  std::string out(line);
  out += "\r\n";
  return out;
}

}  // namespace host

#endif  // VELDRIX_HOST_TEXT_FILE_H_
