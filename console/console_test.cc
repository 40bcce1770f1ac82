/*
 * Checks byte for byte what the console writes to an in-memory host, and how errors are worded.
 * The host is built first because Console keeps a reference to it, and its terminal flag is set
 * before any writing because the console asks for it on each call. Error cases fill a RunError
 * through the Fail functions and pass it to ShowRunError, so frames and status line are covered
 * together.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include "console/run_error.h"
#include "host/memory_host.h"

namespace {

TEST(ConsoleTest, RedirectedOutputHasEveryStatusTextOnItsOwnLine) {
  host::MemoryHost host;
  Console console(host);
  console.StatusLine("first");
  console.StatusLine("second");
  console.WriteLine("");
  EXPECT_EQ("first\r\nsecond\r\n\r\n", host.console());
}

TEST(ConsoleTest, TerminalOutputOverwritesThePreviousLine) {
  host::MemoryHost host;
  host.SetTerminal(true);
  Console console(host);
  console.StatusLine("first");
  console.StatusLine("second");
  // The first status text moves the cursor up too: the console keeps no record of whether a status
  // text came before it.
  EXPECT_EQ("\x1b[1A\r\x1b[Kfirst\r\n\x1b[1A\r\x1b[Ksecond\r\n",
            host.console());
}

// A note stays between two status texts: on a terminal the next status
// text replaces the empty line after it, not the note.
TEST(ConsoleTest, NotesStayBelowTheStatusText) {
  for (bool terminal : {false, true}) {
    SCOPED_TRACE(terminal);
    host::MemoryHost host;
    host.SetTerminal(terminal);
    Console console(host);
    console.StatusLine("area");
    console.NoteLine("note");
    console.StatusLine("next");
    const std::string up = terminal ? "\x1b[1A\r\x1b[K" : "";
    EXPECT_EQ(up + "area\r\nnote\r\n" + (terminal ? "\r\n" : "") + up +
                  "next\r\n",
              host.console());
  }
}

TEST(ConsoleTest, ErrorsShowTheirFrameAndCarryTheCode) {
  host::MemoryHost host;
  Console console(host);
  RunError error;
  EXPECT_FALSE(Fail(&error, 5, "Couldn't create X"));
  EXPECT_EQ(5, error.code);
  ShowRunError(console, error);
  EXPECT_FALSE(FailLine(&error, 3, 12, "  fl =yes ", "Unknown keyword"));
  EXPECT_EQ(3, error.code);
  ShowRunError(console, error);
  // The same RunError is used again: Fail resets it, so the line number and line of the previous
  // error do not carry over.
  EXPECT_FALSE(FailPlain(&error, 2, "Couldn't find X.CFG"));
  EXPECT_EQ(2, error.code);
  ShowRunError(console, error);
  EXPECT_EQ(
      "Error: Couldn't create X!\r\n"
      "Error in line 12:\r\n  fl =yes \r\n\r\nUnknown keyword!\r\n"
      "Couldn't find X.CFG\r\n",
      host.console());
}

TEST(ConsoleTest, ReasonsFollowInParentheses) {
  EXPECT_EQ("Couldn't read X (Permission denied)",
            WithReason("Couldn't read X", "Permission denied"));
  EXPECT_EQ("Couldn't read X", WithReason("Couldn't read X", ""));
}

TEST(ConsoleTest, StatusTextsAreCutAt255Characters) {
  host::MemoryHost host;
  Console console(host);
  // Long enough to pass the limit after either prefix: the 17 characters of "Processing Area: "
  // leave 238 of the name, the 21 of "Error: Couldn't find " leave 234.
  const std::string name(300, 'N');
  console.StatusLine("Processing Area: " + name);
  RunError error;
  Fail(&error, 3, "Couldn't find " + name);
  ShowRunError(console, error);
  // The "!" of the error frame falls beyond the limit as well.
  EXPECT_EQ("Processing Area: " + name.substr(0, 238) + "\r\n" +
                "Error: Couldn't find " + name.substr(0, 234) + "\r\n",
            host.console());
}

}  // namespace
