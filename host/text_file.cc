#include "host/text_file.h"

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

}  // namespace host
