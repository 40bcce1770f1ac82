/*
 * Turns a batch of log lines into one text, all dated with the same moment, and appends it to the
 * log file with a single write. The RunLog carries state from call to call: whether this run has
 * written yet, and the first failure, which stops later writing.
 */
#include "frame/run_log.h"

#include <cstdio>

#include "console/run_error.h"
#include "host/dos_path.h"
#include "host/file_owner.h"

namespace {

// Logs are read by tools of every country: the month is always English.
constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr",
                                     "May", "Jun", "Jul", "Aug",
                                     "Sep", "Oct", "Nov", "Dec"};

bool Append(host::Host& host, const std::string& name, const std::string& text,
            std::string* err) {
  std::string path, target;
  if (!host::HostPath(host, name, &path, err) ||
      !host.ResolveForWriting(path, &target, err)) {
    return false;
  }
  host::FileOwner file(host,
                       host.OpenForWriting(target, host::OpenMode::kAppend));
  if (!file.is_open()) return false;
  bool written = host.Write(file.get(), text);
  // Close is called whatever the write returned, and a failing close also counts as a failed
  // append.
  return file.Close() && written;
}

}  // namespace

std::string LogLineText(const host::LocalDateTime& at, char mark,
                        const std::string& text) {
  // A month outside 1 to 12 falls back to Jan, so the table is not read out of bounds.
  const int month = at.month >= 1 && at.month <= 12 ? at.month - 1 : 0;
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%c %02d %s %02d:%02d:%02d VELD ", mark,
                at.day % 100, kMonths[month], at.hour % 100, at.minute % 100,
                at.second % 100);
  return stamp + text;
}

void AppendLog(host::Host& host, RunLog* log,
               const std::vector<LogLine>& lines) {
  if (log->name.empty() || !log->failure.empty() || lines.empty()) return;
  const host::LocalDateTime now = host.Now();
  std::string text = log->started ? "" : "\n";
  for (const LogLine& line : lines) {
    text += LogLineText(now, line.mark, line.text) + "\n";
  }
  std::string err;
  if (!Append(host, log->name, text, &err)) {
    log->failure = WithReason("Couldn't write to log file " + log->name, err);
    return;
  }
  // Set after a successful write, so the empty line goes out once per run.
  log->started = true;
}
