#ifndef VELDRIX_LISTS_LIST_TEST_SUPPORT_H_
#define VELDRIX_LISTS_LIST_TEST_SUPPORT_H_

// Small helpers shared by the list compilation tests.

#include <string>

#include "frame/console.h"
#include "frame/run_state.h"
#include "host/host.h"
#include "host/memory_host.h"
#include "lists/output_lists.h"

namespace list_test {

/// Opens the host file as the list's own file, as the run driver would.
inline void OpenList(host::MemoryHost& mem, ListRun& lr, ListKind kind,
                     const std::string& name, const std::string& path) {
  OutputList& list = lr.lists[kind];
  list.name = name;
  list.file = mem.OpenForWriting(path, host::OpenMode::kTruncate);
  list.open = list.file >= 0;
}

/// Closes every list that has a file of its own.
inline void CloseLists(host::MemoryHost& mem, ListRun& lr) {
  for (OutputList& list : lr.lists.lists) {
    if (list.open) mem.Close(list.file);
    list.open = false;
    list.file = -1;
  }
}

/// The exit code of fn, or -1 when it returns normally.
template <typename Fn>
int ExitCodeOf(Fn&& fn) {
  try {
    fn();
  } catch (const RunExit& e) {
    return e.code;
  }
  return -1;
}

/// n spaces.
inline std::string Sp(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

/// Lines joined with CR LF after each, as a list file holds them.
inline std::string Lines(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

}  // namespace list_test

#endif  // VELDRIX_LISTS_LIST_TEST_SUPPORT_H_
