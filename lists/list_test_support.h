#ifndef VELDRIX_LISTS_LIST_TEST_SUPPORT_H_
#define VELDRIX_LISTS_LIST_TEST_SUPPORT_H_

// Small helpers shared by the list compilation tests; the step runner and
// the line joining come from frame/run_test_support.h.

#include <string>

#include "frame/run_test_support.h"
#include "host/host.h"
#include "host/memory_host.h"
#include "lists/output_lists.h"

namespace list_test {

/// Opens the host file as the list's own file, as the run driver would.
inline void OpenList(host::MemoryHost& mem, ListRun& list_run, ListKind kind,
                     const std::string& name, const std::string& path) {
  OutputList& list = list_run.lists[kind];
  list.name = name;
  list.file = mem.OpenForWriting(path, host::OpenMode::kTruncate);
  list.open = list.file >= 0;
}

/// Closes every list that has a file of its own.
inline void CloseLists(host::MemoryHost& mem, ListRun& list_run) {
  for (OutputList& list : list_run.lists.lists) {
    if (list.open) mem.Close(list.file);
    list.open = false;
    list.file = -1;
  }
}

/// n spaces.
inline std::string Sp(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

}  // namespace list_test

#endif  // VELDRIX_LISTS_LIST_TEST_SUPPORT_H_
