#ifndef VELDRIX_PACK_SWAP_H_
#define VELDRIX_PACK_SWAP_H_

#include <cstdint>
#include <string>

namespace host {
struct Host;
}

/// The swap module's state: which backend was reserved for the archiver
/// runs and how large the swapped region is.
struct SwapArea {
  bool EmsAllowed = true;
  std::int64_t SwapSize = 0;
  bool EmsReserved = false;
  bool SwapFileReserved = false;
  std::string SwapFileName;  // DOS form
  int swap_file = -1;        // open host handle while reserved
};

/// Frees what is reserved: the swap file is closed and deleted. Safe to call
/// when nothing is reserved. Run calls it at every end of the program.
void ReleaseSwapArea(host::Host& host, SwapArea* swap);

#endif  // VELDRIX_PACK_SWAP_H_
