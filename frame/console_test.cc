/*
 * Checks the exact bytes that status lines and fatal errors send to the console, redirected or on
 * a terminal, and the exit code each error carries.
 */
#include "frame/console.h"

#include <gtest/gtest.h>

#include "frame/run_test_support.h"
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
  // Each status text first moves up a line, returns to column one and clears it, the first text
  // included.
  EXPECT_EQ("\x1b[1A\r\x1b[Kfirst\r\n\x1b[1A\r\x1b[Ksecond\r\n",
            host.console());
}

TEST(ConsoleTest, FatalErrorsShowTheirFrameAndCarryTheCode) {
  host::MemoryHost host;
  Console console(host);
  EXPECT_EQ(5,
            ExitCodeOf([&] { FatalError(console, 5, "Couldn't create X"); }));
  // The faulty line is shown as read, its outer spaces kept.
  EXPECT_EQ(3, ExitCodeOf([&] {
              ReportLineError(console, 12, 3, "  fl =yes ", "Unknown keyword");
            }));
  EXPECT_EQ(
      "Error: Couldn't create X!\r\n"
      "Error in line 12:\r\n  fl =yes \r\n\r\nUnknown keyword!\r\n",
      host.console());
}

TEST(ConsoleTest, StatusTextsAreCutAt255Characters) {
  host::MemoryHost host;
  Console console(host);
  const std::string name(300, 'N');
  console.StatusLine("Processing Area: " + name);
  // The limit covers the whole text, prefix included: 255 less the 17 characters of "Processing
  // Area: " leaves 238, and less the 21 of "Error: Couldn't find " leaves 234. CR LF comes on top.
  ExitCodeOf([&] { FatalError(console, 3, "Couldn't find " + name); });
  // The "!" of the error frame falls beyond the limit as well.
  EXPECT_EQ("Processing Area: " + name.substr(0, 238) + "\r\n" +
                "Error: Couldn't find " + name.substr(0, 234) + "\r\n",
            host.console());
}

}  // namespace
