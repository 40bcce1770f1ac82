#ifndef VELDRIX_FRAME_RUN_LOG_H_
#define VELDRIX_FRAME_RUN_LOG_H_

#include <string>
#include <vector>

#include "host/host.h"

/// The log file of the runs (LOGFILE): lines appended in the form FidoNet
/// tools share, "<mark> DD Mon HH:MM:SS VELD text", each ending in LF, and
/// one empty line before the first line of every run. Marks: '+' an event
/// of the run, ':' a detail, '!' an error.
struct RunLog {
  std::string name;  // LOGFILE; empty: no log
  bool started = false;
  /// Set by the first write that fails: what the console is to say, once.
  /// Nothing more is written to the log in that run.
  std::string failure;
};

struct LogLine {
  char mark;
  std::string text;
};

/// One line of the log, without its LF: "+ 05 Jun 14:03:09 VELD text".
std::string LogLineText(const host::LocalDateTime& at, char mark,
                        const std::string& text);

/// Appends the lines to the log, dated now; the first lines of a run are
/// preceded by an empty line. A log that cannot be written is no failure of
/// the run: the first failure is kept in log->failure and the log is left
/// alone from then on. A link that another user owns is not written
/// through, as for every file the run writes.
void AppendLog(host::Host& host, RunLog* log, const std::vector<LogLine>& lines);

#endif  // VELDRIX_FRAME_RUN_LOG_H_
