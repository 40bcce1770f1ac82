#include "console/console.h"

#include "host/host.h"
#include "util/strings.h"

void Console::StatusLine(const std::string& text) {
  if (quiet) return;
  // The previous line holds the last status text (or the empty line that
  // precedes the first one): go up to it and clear it. At the top row the
  // cursor-up sequence does nothing, which is what DOS did too.
  if (host.ConsoleIsTerminal()) host.WriteConsole("\x1b[1A\r\x1b[K");
  // A status text is one short string: a longer one (a long area name, a
  // long path in a message) is cut like every text built beyond the limit.
  WriteLine(CutShort(text));
}

void Console::NoteLine(const std::string& text) {
  WriteLine(CutShort(text));
  if (host.ConsoleIsTerminal()) WriteLine("");
}

void Console::WriteLine(const std::string& text) {
  if (quiet) return;
  host.WriteConsole(text + "\r\n");
}

void Console::ShowError(const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  if (quiet) {
    host.WriteConsole(CutShort(lines[0]) + "\r\n");
  } else {
    StatusLine(lines[0]);
  }
  for (std::size_t i = 1; i < lines.size(); ++i) {
    host.WriteConsole(lines[i] + "\r\n");
  }
  if (host.StandardErrorIsConsole()) return;
  std::string copy;
  for (const std::string& line : lines) copy += line + "\n";
  host.WriteStandardError(copy);
}
