#ifndef VELDRIX_HOST_TEXT_FILE_H_
#define VELDRIX_HOST_TEXT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/host.h"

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

/// Bytes a FileLineReader reads at a time.
constexpr std::size_t kReadPieceBytes = 256 << 10;

/// The lines of a file as TextLineReader splits them, read a piece at a
/// time (ReadFileAt), so that a file of any size costs no more memory than
/// a piece and its longest line. Lines are views into the reader's buffer,
/// valid until the next call.
///
///   FileLineReader reader(host, path);
///   std::string_view line;
///   while (reader.NextWhole(&line)) ...;
///   if (reader.status() != ReadStatus::kOk) ... reader.error() ...;
class FileLineReader {
 public:
  FileLineReader(Host& host, std::string path,
                 std::size_t piece = kReadPieceBytes);
  /// The lines of contents, a file already read whole.
  explicit FileLineReader(std::string contents);

  /// The next line whole, however long. False at the end of the file, and
  /// when the file cannot be read (status() then tells).
  bool NextWhole(std::string_view* line);
  /// The next line cut to 255 characters.
  bool Next(std::string_view* line);

  /// kOk, or why the reading stopped: kNotFound, kError with error().
  ReadStatus status() const { return status_; }
  const std::string& error() const { return error_; }

 private:
  // Appends the next piece; false when there is none (or it failed).
  bool ReadPiece();
  // Where the line that starts at from ends: its first CR or LF, or npos.
  std::size_t LineEnd(std::size_t from);

  Host* host_ = nullptr;
  std::string path_;
  std::size_t piece_ = kReadPieceBytes;
  std::uint64_t offset_ = 0;  // of the next piece in the file
  bool at_end_ = false;       // no more pieces: the file or its text ended
  std::string buffer_;
  std::string next_piece_;
  std::size_t pos_ = 0;  // first byte of buffer_ not yet delivered
  bool lf_known_ = false;  // lf_at_ holds the first LF at or after some
                           // position before pos_ (npos: none in buffer_)
  std::size_t lf_at_ = 0;
  ReadStatus status_ = ReadStatus::kOk;
  std::string error_;
};

/// The line with the CR LF line end that every written line carries.
inline std::string TextLine(std::string_view line) {
  std::string out(line);
  out += "\r\n";
  return out;
}

}  // namespace host

#endif  // VELDRIX_HOST_TEXT_FILE_H_
