#include "host/text_file.h"

#include <cstring>
#include <utility>

namespace host {

TextLineReader::TextLineReader(std::string contents)
    : contents_(std::move(contents)) {
  std::size_t ctrl_z = contents_.find('\x1a');
  end_ = ctrl_z == std::string::npos ? contents_.size() : ctrl_z;
}

bool TextLineReader::NextWhole(std::string* line) {
  if (pos_ >= end_) return false;
  std::size_t stop = pos_;
  while (stop < end_ && contents_[stop] != '\r' && contents_[stop] != '\n') {
    ++stop;
  }
  line->assign(contents_, pos_, stop - pos_);
  pos_ = stop;
  if (pos_ < end_ && contents_[pos_] == '\r') {
    ++pos_;
    if (pos_ < end_ && contents_[pos_] == '\n') ++pos_;
  } else if (pos_ < end_) {
    ++pos_;  // LF alone
  }
  return true;
}

bool TextLineReader::Next(std::string* line) {
  if (!NextWhole(line)) return false;
  if (line->size() > kMaxLineLength) line->resize(kMaxLineLength);
  return true;
}

FileLineReader::FileLineReader(Host& host, std::string path, std::size_t piece)
    : host_(&host), path_(std::move(path)), piece_(piece < 1 ? 1 : piece) {}

FileLineReader::FileLineReader(std::string contents)
    : at_end_(true), buffer_(std::move(contents)) {
  std::size_t ctrl_z = buffer_.find('\x1a');
  if (ctrl_z != std::string::npos) buffer_.resize(ctrl_z);
}

std::size_t FileLineReader::LineEnd(std::size_t from) {
  // The first CR or LF. The next LF is looked for once and remembered, so
  // that lines ended by CR alone do not search the rest of the buffer for
  // it again and again; the CR is looked for only up to that LF.
  const char* text = buffer_.data();
  if (!lf_known_ || (lf_at_ != std::string::npos && lf_at_ < from)) {
    const void* lf = std::memchr(text + from, '\n', buffer_.size() - from);
    lf_at_ = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - text)
                : std::string::npos;
    lf_known_ = true;
  }
  const std::size_t limit = lf_at_ == std::string::npos ? buffer_.size() : lf_at_;
  const void* cr = std::memchr(text + from, '\r', limit - from);
  if (cr) return static_cast<std::size_t>(static_cast<const char*>(cr) - text);
  return lf_at_;
}

bool FileLineReader::ReadPiece() {
  if (at_end_) return false;
  ReadStatus read =
      host_->ReadFileAt(path_, offset_, piece_, &next_piece_, &error_);
  if (read != ReadStatus::kOk) {
    status_ = read;
    at_end_ = true;
    return false;
  }
  offset_ += next_piece_.size();
  if (next_piece_.size() < piece_) at_end_ = true;
  // A Ctrl-Z ends the text: nothing after it is read.
  std::size_t ctrl_z = next_piece_.find('\x1a');
  if (ctrl_z != std::string::npos) {
    next_piece_.resize(ctrl_z);
    at_end_ = true;
  }
  // What was delivered goes, so the buffer holds a piece and a line at most.
  buffer_.erase(0, pos_);
  pos_ = 0;
  buffer_ += next_piece_;
  lf_known_ = false;
  return !next_piece_.empty() || !at_end_;
}

bool FileLineReader::NextWhole(std::string_view* line) {
  for (;;) {
    std::size_t stop = LineEnd(pos_);
    // A CR at the end of the buffer may be the first half of a CR LF.
    bool complete = stop != std::string::npos &&
                    (buffer_[stop] == '\n' || stop + 1 < buffer_.size() ||
                     at_end_);
    if (!complete && ReadPiece()) continue;
    if (status_ != ReadStatus::kOk) return false;
    if (pos_ >= buffer_.size()) return false;
    if (stop == std::string::npos) stop = buffer_.size();
    *line = std::string_view(buffer_).substr(pos_, stop - pos_);
    pos_ = stop;
    if (pos_ < buffer_.size() && buffer_[pos_] == '\r') {
      ++pos_;
      if (pos_ < buffer_.size() && buffer_[pos_] == '\n') ++pos_;
    } else if (pos_ < buffer_.size()) {
      ++pos_;  // LF alone
    }
    return true;
  }
}

bool FileLineReader::Next(std::string_view* line) {
  if (!NextWhole(line)) return false;
  if (line->size() > kMaxLineLength) *line = line->substr(0, kMaxLineLength);
  return true;
}

}  // namespace host
