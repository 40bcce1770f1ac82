#include "pack/swap.h"

#include "host/dos_path.h"
#include "host/host.h"

namespace {

/// EMS pages for the region: the last one holds the remainder.
bool ReserveEms(SwapArea* swap) {
  std::int64_t pages = (swap->swap_size + kEmsPageBytes - 1) / kEmsPageBytes;
  int handle = -1;
  if (!swap->ems.allocate(pages, &handle)) return false;
  swap->ems_reserved = true;
  swap->ems_handle = handle;
  swap->page_frame = swap->ems.page_frame();
  if (swap->page_frame != 0) return true;
  // Pages without a frame to map them into are of no use: give them back
  // and let the swap file serve, so that EMS and file are never both held.
  swap->ems.release(handle);
  swap->ems_reserved = false;
  swap->ems_handle = -1;
  return false;
}

}  // namespace

EmsDriver NoEmsDriver() {
  EmsDriver driver;
  driver.present = [] { return false; };
  driver.allocate = [](std::int64_t, int*) { return false; };
  driver.page_frame = [] { return 0; };
  driver.release = [](int) {};
  return driver;
}

bool PrepareSwapArea(host::Host& host, SwapArea* swap,
                     const std::string& swap_file_name) {
  if (swap->ems_reserved || swap->swap_file_reserved) return false;
  // The host's heap stands for the region that DOS would have swapped out.
  std::uint64_t heap = host.HeapBytesInUse();
  swap->swap_size = heap == 0 ? 1 : static_cast<std::int64_t>(heap);

  if (swap->ems_allowed && swap->ems.present() && ReserveEms(swap)) {
    return true;
  }

  if (swap_file_name.empty()) return false;
  swap->swap_file_name = swap_file_name;
  std::string path, err;
  if (!host::HostPath(host, swap_file_name, &path, &err)) return false;
  // Unknown free space (negative) is never enough, like an invalid drive.
  if (host.FreeBytes(host::HostDirectoryOf(path)) <= swap->swap_size) {
    return false;
  }
  // 0600, exclusively, never through a symbolic link: the file sits in a
  // shared temporary directory, where whatever is at its name belongs to
  // someone else (or to a run that was killed) and is never taken over.
  std::string created;
  host::FileHandle file = host.CreateUniqueFile(path, &created, &err);
  if (file < 0) {
    std::string beside = host::JoinHostPath(host::HostDirectoryOf(path),
                                            host::HostNameOf(path) + ".XXXXXX");
    file = host.CreateUniqueFile(beside, &created, &err);
  }
  if (file < 0) return false;
  swap->swap_file = file;
  swap->swap_file_path = created;
  swap->swap_file_reserved = true;
  return true;
}

std::vector<std::string> SplitCommandTail(const std::string& tail) {
  // Only the blank separates, as everywhere in the configuration: a tab in
  // PACKPARAMETERS stays part of its argument.
  std::vector<std::string> args;
  std::string::size_type pos = 0;
  while (true) {
    pos = tail.find_first_not_of(' ', pos);
    if (pos == std::string::npos) break;
    std::string::size_type end = tail.find(' ', pos);
    if (end == std::string::npos) end = tail.size();
    args.push_back(tail.substr(pos, end - pos));
    pos = end;
  }
  return args;
}

int StartChild(host::Host& host, const std::string& program,
               const std::string& tail, host::ChildEnd* end) {
  // No shell and no search path: the configured program itself is started,
  // and nothing in the tail can turn into a second command.
  std::string path, err;
  if (!host::HostPath(host, program, &path, &err)) return 5;
  return host.RunChild(path, SplitCommandTail(tail), end);
}

int RunWithSwap(host::Host& host, SwapArea* swap, const std::string& program,
                const std::string& tail, host::ChildEnd* end) {
  if (!swap->ems_reserved && !swap->swap_file_reserved) return 1;
  // A child costs the parent no memory here: the region stays where it is.
  return StartChild(host, program, tail, end);
}

bool ReleaseSwapArea(host::Host& host, SwapArea* swap, std::string* left) {
  bool released = true;
  if (swap->ems_reserved) {
    swap->ems.release(swap->ems_handle);
    swap->ems_reserved = false;
    swap->ems_handle = -1;
  }
  if (swap->swap_file_reserved) {
    // Nothing was written to it: only its removal matters.
    host.Close(swap->swap_file);
    int code = host.RemoveFile(swap->swap_file_path);
    if (code != 0 && code != 2) {
      *left = swap->swap_file_path;
      released = false;
    }
    swap->swap_file_reserved = false;
    swap->swap_file = -1;
    swap->swap_file_path.clear();
  }
  return released;
}
