#include "frame/console.h"

#include "host/host.h"
#include "util/strings.h"

void Console::StatusLine(const std::string& text) {
  // The previous line holds the last status text (or the empty line that
  // precedes the first one): go up to it and clear it. At the top row the
  // cursor-up sequence does nothing, which is what DOS did too.
  if (host.ConsoleIsTerminal()) host.WriteConsole("\x1b[1A\r\x1b[K");
  // A status text is one short string: a longer one (a long area name, a
  // long path in a message) is cut like every text built beyond the limit.
  WriteLine(CutShort(text));
}

void Console::WriteLine(const std::string& text) {
  host.WriteConsole(text + "\r\n");
}

void FatalError(Console& console, int code, const std::string& message) {
  console.StatusLine("Error: " + message + "!");
  throw RunExit{code};
}

void ReportLineError(Console& console, long line_number, int code,
                     const std::string& line, const std::string& message) {
  console.StatusLine("Error in line " + std::to_string(line_number) + ":");
  console.WriteLine(line);
  console.WriteLine("");
  console.WriteLine(message + "!");
  throw RunExit{code};
}

std::string WithReason(const std::string& message, const std::string& reason) {
  return reason.empty() ? message : message + " (" + reason + ")";
}

void EndRun(Console& console, int code, const std::string& text) {
  console.StatusLine(text);
  throw RunExit{code};
}
