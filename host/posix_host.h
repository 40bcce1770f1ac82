#ifndef VELDRIX_HOST_POSIX_HOST_H_
#define VELDRIX_HOST_POSIX_HOST_H_

#include <map>
#include <string>

#include "host/host.h"

namespace host {

/// The real host: POSIX file system, environment, clock, console and child
/// processes.
class PosixHost : public Host {
 public:
  PosixHost();
  ~PosixHost() override;  // closes (and writes out) files still open

  FileStatus Stat(const std::string& path) override;
  bool ListDirectory(const std::string& path,
                     std::vector<std::string>* names) override;
  bool ReadFile(const std::string& path, std::string* contents,
                std::size_t max_bytes = SIZE_MAX) override;
  bool CanOpenReadWrite(const std::string& path) override;
  FileHandle OpenForWriting(const std::string& path, OpenMode mode) override;
  bool Write(FileHandle file, std::string_view data) override;
  bool Close(FileHandle file) override;
  int RemoveFile(const std::string& path) override;
  std::int64_t FreeBytes(const std::string& path) override;
  std::optional<std::string> GetEnv(const std::string& name) override;
  bool LocaleFormats(std::string* date_format,
                     std::string* time_format) override;
  LocalDateTime Now() override;
  std::uint64_t HeapBytesInUse() override;
  void WriteConsole(std::string_view text) override;
  bool ConsoleIsTerminal() override;
  int RunChild(const std::string& program,
               const std::vector<std::string>& args) override;

 private:
  struct OpenFile {
    int fd = -1;
    std::string buffer;
    bool failed = false;
  };
  bool Flush(OpenFile* file);
  std::map<FileHandle, OpenFile> files_;
  FileHandle next_handle_ = 1;
};

}  // namespace host

#endif  // VELDRIX_HOST_POSIX_HOST_H_
