// LOGFILE in memory: the dated lines a run appends, the empty line between
// runs, errors, a log that cannot be written, and a dry run that logs
// nothing.

#include <gtest/gtest.h>

#include <string>

#include "tests/memory_mailbox.h"
#include "tests/program_text.h"

namespace {

void WriteMailbox(MemoryMailbox& box, const Lines& extra) {
  WriteTemplates(box, {"List"}, {}, {}, {});
  WriteFileMasks(box, {"*.ZIP"}, {});
  box.Write("AREA/OLD.ZIP", "old");
  box.Write("AREA/NEW.ZIP", "new");
  box.Write("AREA/files.bbs", CrLf({"OLD.ZIP      Old", "GONE.ZIP     Gone"}));
  box.Write("VELDRIX.CFG",
            CrLf(Join({{"[GLOBAL]", "SYSTEMNAME=S", "SYSOPNAME=O", "FL=YES",
                        "FLNAME=ALL.TXT", "FLADDTOFL=YES", "DELOFFLINES=YES"},
                       extra,
                       {"[AREA]", "AREANAME=Files", "AREADIR=AREA"}})));
}

// kToday is 15 June 2001, at noon.
std::string LogLine(char mark, const std::string& text) {
  return std::string(1, mark) + " 15 Jun 12:00:00 VELD " + text + "\n";
}

TEST(LogFile, EveryRunAppendsItsLines) {
  MemoryMailbox box;
  WriteMailbox(box, {"LOGFILE=LOG/veldrix.log"});
  box.MakeDirectory("LOG");
  const std::string first =
      "\n" + LogLine('+', "Begin, Arbelon V1.00") +
      LogLine(':', "Configuration VELDRIX.CFG") +
      LogLine(':',
              "Area Files (AREA\\files.bbs): 2 entries, 1 new file appended, "
              "1 entry removed, 0 names upper-cased") +
      LogLine('+', "Wrote ALL.TXT") + LogLine('+', "End, exit code 0");
  EXPECT_EQ(0, box.Run().exit_code);
  // Created under the name in capitals, as every file the run creates.
  EXPECT_EQ(first, box.Read("LOG/VELDRIX.LOG"));

  // A dry run logs nothing; the next run appends after an empty line.
  EXPECT_EQ(0, box.Run({"--check"}).exit_code);
  EXPECT_EQ(first, box.Read("LOG/VELDRIX.LOG"));
  box.Write("listhead.tpl", CrLf({"%Q"}));
  EXPECT_EQ(7, box.Run().exit_code);
  EXPECT_EQ(first + "\n" + LogLine('+', "Begin, Arbelon V1.00") +
                LogLine(':', "Configuration VELDRIX.CFG") +
                LogLine('!', "Error: %Q is not a valid template!") +
                LogLine('+', "End, exit code 7"),
            box.Read("LOG/VELDRIX.LOG"));
}

// A fault found once the configuration is read is logged; a cron job's
// missing TEMP is the common one.
TEST(LogFile, FaultsAfterTheConfigurationAreLogged) {
  MemoryMailbox box;
  WriteMailbox(box, {"LOGFILE=RUNS.LOG"});
  EXPECT_EQ(3, box.Run({"-q"}, {{"TEMP", std::nullopt}}).exit_code);
  EXPECT_EQ("\n" + LogLine('+', "Begin, Arbelon V1.00") +
                LogLine(':', "Configuration VELDRIX.CFG") +
                LogLine('!', "Error: Couldn't get a temporary directory!") +
                LogLine('+', "End, exit code 3"),
            box.Read("RUNS.LOG"));
}

// A log that cannot be written changes neither the run nor its exit code:
// the console says so once, at the end, and standard error too.
TEST(LogFile, ALogThatCannotBeWrittenIsToldOnce) {
  struct Case {
    std::string name;
    std::string log;
    int code;
  };
  const Case cases[] = {
      {"no such directory", "NODIR\\RUNS.LOG", 0},
      {"a directory", "AREA", 0},
      {"read-only", "RO.LOG", 0},
      {"and a failing run", "RO.LOG", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryMailbox box;
    WriteMailbox(box, {"LOGFILE=" + c.log});
    box.Write("RO.LOG", "old\n", std::nullopt, /*writable=*/false);
    if (c.code == 7) box.Write("listhead.tpl", CrLf({"%Q"}));
    const RunResult run = box.Run();
    EXPECT_EQ(c.code, run.exit_code);
    const std::string warning =
        "Warning: Couldn't write to log file " + c.log + "!";
    const std::string tail = warning + "\r\n";
    ASSERT_GE(run.output.size(), tail.size());
    EXPECT_EQ(tail, run.output.substr(run.output.size() - tail.size()));
    EXPECT_EQ(run.output.find(warning), run.output.rfind(warning));
    EXPECT_NE(std::string::npos, run.errors.find(warning + "\n"));
    EXPECT_EQ("old\n", box.Read("RO.LOG"));
  }
}

}  // namespace
