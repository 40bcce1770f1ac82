#ifndef VELDRIX_PACK_SWAP_H_
#define VELDRIX_PACK_SWAP_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace host {
struct Host;
struct ChildEnd;
}

/// The expanded-memory driver as the swap module asks it. The host has no
/// EMS (NoEmsDriver); tests put a fake in to exercise the decisions.
struct EmsDriver {
  /// A driver is loaded.
  std::function<bool()> present;
  /// Allocates pages of 16384 bytes; false when there are too few.
  std::function<bool(std::int64_t pages, int* handle)> allocate;
  /// Segment of the page frame; 0 when there is none.
  std::function<int()> page_frame;
  /// Frees the pages of handle.
  std::function<void(int handle)> release;
};

/// The host's driver: never present.
EmsDriver NoEmsDriver();

/// Bytes in one EMS page.
constexpr std::int64_t kEmsPageBytes = 16384;

/// The swap module's state: which backend was reserved for the archiver
/// runs and how large the swapped region is. On the host a child does not
/// compete with its parent for memory, so nothing is ever moved; the
/// reservation, its decisions and the swap file are kept all the same.
struct SwapArea {
  bool ems_allowed = true;
  std::int64_t swap_size = 0;  // 0 until PrepareSwapArea has computed it
  bool ems_reserved = false;
  bool swap_file_reserved = false;
  std::string swap_file_name;  // DOS form, as asked for
  std::string swap_file_path;  // host path of the file actually used, while
                               // reserved
  int swap_file = -1;          // open host file while reserved
  int ems_handle = -1;
  int page_frame = 0;
  EmsDriver ems = NoEmsDriver();
};

/// Reserves EMS pages (when allowed and present) or else the swap file
/// swap_file_name (DOS form; empty allows EMS only), which is created when
/// the free space of its file system is greater than swap_size: exclusively,
/// with permission 0600, never through a link. When something is at that
/// name already (a file of another user, one a killed run left), it is left
/// alone and the swap file gets a name of its own beside it (the name + "."
/// + six characters). False when nothing can be reserved, or when something
/// already is.
bool PrepareSwapArea(host::Host& host, SwapArea* swap,
                     const std::string& swap_file_name);

/// Runs program (DOS form) with the command tail: 0 it ran (end tells how it
/// ended); 1 no swap area is reserved (nothing started); else the DOS error
/// code of the start.
int RunWithSwap(host::Host& host, SwapArea* swap, const std::string& program,
                const std::string& tail, host::ChildEnd* end);

/// Starts program (DOS form) with the command tail, no swap area needed:
/// 0 it ran (end tells how it ended), else the DOS error code of the start.
int StartChild(host::Host& host, const std::string& program,
               const std::string& tail, host::ChildEnd* end);

/// The command tail split at runs of blanks into arguments. Quotes have no
/// meaning: DOS handed the child its tail as one text.
std::vector<std::string> SplitCommandTail(const std::string& tail);

/// Frees what is reserved: the swap file is closed and deleted. Safe to call
/// when nothing is reserved. Run calls it at every end of the program. False
/// when the swap file could not be deleted; left then holds its host path.
bool ReleaseSwapArea(host::Host& host, SwapArea* swap, std::string* left);

#endif  // VELDRIX_PACK_SWAP_H_
