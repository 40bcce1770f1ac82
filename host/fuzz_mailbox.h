#ifndef VELDRIX_HOST_FUZZ_MAILBOX_H_
#define VELDRIX_HOST_FUZZ_MAILBOX_H_

// Fuzz target support: a mailbox in the in-memory host described by text that
// a fuzzer can mutate and a person can write as a seed. The text is a series
// of records, each a header line beginning with "@@ " and then the bytes up to
// the next line that begins with "@@ " (line ends and all):
//
//   @@ PATH          a file holding those bytes (relative paths are in /cwd)
//   @@ PATH/         a directory
//   @@ -PATH         a file without the owner's write permission
//   @@ *PATH         a file written today, so that the lists mark it new
//   @@ >PATH TARGET  a symbolic link
//   @@ =PATH         a SETUP.FD record; its lines name the list, the alias
//                    list, the secure list, the secure alias list, the sysop
//                    and the system
//   @@ $NAME=VALUE   an environment variable
//   @@ !             options, one a line:
//                      arg TEXT      a command-line argument
//                      fail K N [P]  the Nth call of kind K (a host::CallKind
//                                    number) fails; with P every later too
//                      child N       every started program returns N
//                      terminal      standard output is a terminal
//                      locale D T    the C library's date and time formats
//                      staterror P   P and all below it cannot be examined
//                      readerror P   P cannot be listed or read
//                      foreign P T   a link at P to T that another user owns
//                      childend C S  started programs end with code C, or
//                                    by signal S when it is not 0
//                      locked P      another process holds the lock on P
//                    other lines are kept for the target.
// Records the in-memory host refuses (a file above a file) are skipped.

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/fault_host.h"
#include "host/memory_host.h"
#include "mailers/setup_fd_test.h"

namespace fuzz {

/// Ends the fuzz target's run as a finding when a property does not hold.
inline void Check(bool holds) {
  if (!holds) std::abort();
}

struct Fault {
  host::CallKind kind;
  int nth = 1;
  bool persistent = false;
};

struct Mailbox {
  std::vector<std::string> args;
  std::vector<Fault> faults;
  std::vector<std::string> options;  // option lines not taken above
};

/// Splits text at line ends (LF, with a CR before it dropped).
inline std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

inline int Number(const std::string& text) {
  return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

inline void TakeOption(const std::string& line, Mailbox* box,
                       host::MemoryHost& fs) {
  std::vector<std::string> words;
  for (std::size_t pos = 0; pos < line.size();) {
    std::size_t end = line.find(' ', pos);
    if (end == std::string::npos) end = line.size();
    if (end > pos) words.push_back(line.substr(pos, end - pos));
    pos = end + 1;
  }
  if (words.size() >= 2 && words[0] == "arg") {
    box->args.push_back(line.substr(4));
  } else if (words.size() >= 3 && words[0] == "fail") {
    int kind = Number(words[1]);
    if (kind < 0 || kind >= static_cast<int>(host::FaultHost::kCallKinds)) {
      return;
    }
    box->faults.push_back({static_cast<host::CallKind>(kind),
                           std::max(1, Number(words[2])), words.size() > 3});
  } else if (words.size() == 2 && words[0] == "child") {
    fs.SetChildResult(Number(words[1]));
  } else if (line == "terminal") {
    fs.SetTerminal(true);
  } else if (words.size() == 3 && words[0] == "locale") {
    fs.SetLocaleFormats(words[1], words[2]);
  } else if (words.size() == 2 && words[0] == "staterror") {
    fs.SetStatError(words[1], "Permission denied");
  } else if (words.size() == 2 && words[0] == "readerror") {
    fs.SetReadError(words[1], "Permission denied");
  } else if (words.size() == 3 && words[0] == "foreign") {
    fs.AddSymlink(words[1], words[2], true);
  } else if (words.size() == 3 && words[0] == "childend") {
    fs.SetChildEnd({Number(words[1]), Number(words[2])});
  } else if (words.size() == 2 && words[0] == "locked") {
    fs.HoldLockElsewhere(words[1]);
  } else {
    box->options.push_back(line);
  }
}

inline void TakeRecord(const std::string& header, std::string body,
                       Mailbox* box, host::MemoryHost& fs) {
  if (header.empty()) return;
  const std::string rest = header.substr(1);
  switch (header[0]) {
    case '!':
      for (const std::string& line : SplitLines(body)) TakeOption(line, box, fs);
      return;
    case '$': {
      std::size_t eq = rest.find('=');
      if (eq != std::string::npos && eq > 0) {
        fs.SetEnv(rest.substr(0, eq), rest.substr(eq + 1));
      }
      return;
    }
    case '-':
      fs.AddFile(rest, std::move(body), {}, false);
      return;
    case '*':
      fs.AddFile(rest, std::move(body), fs.Now());
      return;
    case '>': {
      std::size_t blank = rest.find(' ');
      if (blank != std::string::npos) {
        fs.AddSymlink(rest.substr(0, blank), rest.substr(blank + 1));
      }
      return;
    }
    case '=': {
      std::vector<std::string> lines = SplitLines(body);
      lines.resize(6);
      SetupFdNames names{lines[0], lines[1], lines[2],
                         lines[3], lines[4], lines[5]};
      fs.AddFile(rest, BuildSetupFd(names));
      return;
    }
    default:
      if (header.back() == '/') {
        fs.AddDirectory(header);
      } else {
        fs.AddFile(header, std::move(body));
      }
  }
}

/// Builds the mailbox that text describes in fs.
inline Mailbox LoadMailbox(std::string_view text, host::MemoryHost& fs) {
  Mailbox box;
  constexpr std::string_view kMark = "@@ ";
  std::size_t start = text.substr(0, kMark.size()) == kMark
                          ? 0
                          : text.find("\n@@ ");
  while (start != std::string_view::npos) {
    if (text[start] == '\n') ++start;
    std::size_t next = text.find("\n@@ ", start);
    std::string_view record =
        text.substr(start, next == std::string_view::npos ? text.npos
                                                          : next + 1 - start);
    std::size_t header_end = record.find('\n');
    std::string header(record.substr(kMark.size(), header_end - kMark.size()));
    if (!header.empty() && header.back() == '\r') header.pop_back();
    std::string body(header_end == std::string_view::npos
                         ? std::string_view()
                         : record.substr(header_end + 1));
    try {
      TakeRecord(header, std::move(body), &box, fs);
    } catch (const std::invalid_argument&) {
      // A path the in-memory host cannot hold: the record is left out.
    }
    start = next;
  }
  return box;
}

/// Makes the mailbox's planned calls fail.
inline void PlanFaults(const Mailbox& box, host::FaultHost& faults) {
  for (const Fault& fault : box.faults) {
    faults.FailCall(fault.kind, fault.nth, fault.persistent);
  }
}

}  // namespace fuzz

#endif  // VELDRIX_HOST_FUZZ_MAILBOX_H_
