// The list of new files (NEWLISTNAME) and the JSON list (JSONLISTNAME) in
// whole runs in memory: what each holds beside the general file list, their
// own counters, names the output guard refuses, and lists written whole or
// not at all.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "tests/memory_mailbox.h"
#include "tests/program_text.h"

namespace {

const host::LocalDateTime kOld = Day(1993, 2, 1);
const host::LocalDateTime kFresh = DaysFromToday(-2);

const Lines kGlobal = {
    "[GLOBAL]",       "SYSTEMNAME=Sys",      "SYSOPNAME=Host",
    "SWAPTOEMS=NO",   "SWAPTODISK=NO",       "FL=YES",
    "FLADDTOFL=YES",  "FLNAME=ALL.TXT",      "NEWLISTNAME=NEW.TXT",
    "JSONLISTNAME=WEB.JSN"};

// Three areas in the lists: one with new files among old, offline and
// headed ones, one without a new file, one that keeps itself out of the
// general file list (and so out of both).
void WriteMailbox(MemoryMailbox& box) {
  WriteTemplates(box, {"New at %ZL00"},
                 {"%FR05 files, %NL00 new, %OL00 offline, %BL00 bytes"},
                 {"Area %AL00"}, {"%FL00 files, %NL00 new, %BL00 bytes"});
  WriteFileMasks(box, {"*.*"}, {"FILES.*"});
  box.Write("UTIL/NEW.ZIP", Rep('n', 1000), kFresh);
  box.Write("UTIL/OLD.ZIP", "old", kOld);
  box.Write("UTIL/FRESH.ZIP", "fresh!", kToday);
  box.Write("UTIL/files.bbs",
            CrLf({"--- Utilities ---", "NEW.ZIP      New tool f\x81r you",
                  Sp(32) + "more about it", " | and more", "OLD.ZIP      Old",
                  Sp(32) + "old continuation", "BAR.ZIP      Gone",
                  "FRESH.ZIP", "--- end ---", Sp(32) + "after a heading"}),
            kOld);
  box.Write("ARCH/ANCIENT.ZIP", "ancient", kOld);
  box.Write("ARCH/files.bbs", CrLf({"ANCIENT.ZIP  From long ago"}), kOld);
  box.Write("HIDDEN/SECRET.ZIP", "secret", kToday);
  box.Write("HIDDEN/files.bbs", CrLf({"SECRET.ZIP   Not for you"}), kOld);
}

const Lines kAreas = {"[AREA]", "AREANAME=Util",   "AREADIR=UTIL",
                      "[AREA]", "AREANAME=Arch",   "AREADIR=ARCH",
                      "[AREA]", "AREANAME=Hidden", "AREADIR=HIDDEN",
                      "FLADDTOFL=NO"};

// The new list holds the new entries with their continuation lines and its
// own counts, areas without a new file left out; the JSON list holds every
// entry of the general list, in UTF-8, with its flags and counts.
TEST(NewAndJsonLists, HoldWhatTheGeneralListHolds) {
  MemoryMailbox box;
  WriteMailbox(box);
  const Lines config = Join({kGlobal, kAreas});
  box.Write("VELDRIX.CFG", CrLf(config));
  ExpectFinished(box.Run(), ConsoleAfterChecks(config) +
                                "Processing Area: Util\r\n"
                                "Processing Area: Arch\r\n"
                                "Processing Area: Hidden\r\n");

  const std::string new_entry = Entry("NEW.ZIP", "1000", DateText(kFresh), '*',
                                      "New tool f\x81r you");
  const std::string fresh_entry =
      Entry("FRESH.ZIP", "6", DateText(kToday), '*', kNoDescription);
  EXPECT_EQ(CrLf({"New at Sys", "Area Util", new_entry,
                  Sp(32) + "more about it", " | and more", fresh_entry,
                  "2 files, 2 new, 1006 bytes",
                  "    2 files, 2 new, 0 offline, 1006 bytes"}) +
                CreditBox(),
            box.Read("NEW.TXT"));
  // The general list beside it, for the entries the JSON list must hold.
  EXPECT_EQ(
      CrLf({"New at Sys", "Area Util", "--- Utilities ---", new_entry,
            Sp(32) + "more about it", " | and more",
            Entry("OLD.ZIP", "3", "01.02.93", ' ', "Old"),
            Sp(32) + "old continuation", Offline("BAR.ZIP", "Gone"),
            fresh_entry, "--- end ---", Sp(32) + "after a heading",
            "3 files, 2 new, 1009 bytes", "Area Arch",
            Entry("ANCIENT.ZIP", "7", "01.02.93", ' ', "From long ago"),
            "1 files, 0 new, 7 bytes",
            "    4 files, 2 new, 1 offline, 1016 bytes"}) +
          CreditBox(),
      box.Read("ALL.TXT"));

  const nlohmann::json json = nlohmann::json::parse(box.Read("WEB.JSN"));
  const nlohmann::json expected = {
      {"system", "Sys"},
      {"sysop", "Host"},
      {"time", "2001-06-15T12:00:00"},
      {"areas",
       {{{"name", "Util"},
         {"directory", "UTIL"},
         {"entries",
          {{{"name", "NEW.ZIP"},
            {"size", 1000},
            {"date", "2001-06-13T12:00:00"},
            {"new", true},
            {"offline", false},
            {"description",
             {"New tool f\xC3\xBCr you", "more about it", "| and more"}}},
           {{"name", "OLD.ZIP"},
            {"size", 3},
            {"date", "1993-02-01T12:00:00"},
            {"new", false},
            {"offline", false},
            {"description", {"Old", "old continuation"}}},
           {{"name", "BAR.ZIP"},
            {"size", nullptr},
            {"date", nullptr},
            {"new", false},
            {"offline", true},
            {"description", {"Gone"}}},
           {{"name", "FRESH.ZIP"},
            {"size", 6},
            {"date", "2001-06-15T12:00:00"},
            {"new", true},
            {"offline", false},
            {"description", nlohmann::json::array()}}}},
         {"files", 3},
         {"new", 2},
         {"offline", 1},
         {"bytes", 1009}},
        {{"name", "Arch"},
         {"directory", "ARCH"},
         {"entries",
          {{{"name", "ANCIENT.ZIP"},
            {"size", 7},
            {"date", "1993-02-01T12:00:00"},
            {"new", false},
            {"offline", false},
            {"description", {"From long ago"}}}}},
         {"files", 1},
         {"new", 0},
         {"offline", 0},
         {"bytes", 7}}}},
      {"files", 4},
      {"new", 2},
      {"offline", 1},
      {"bytes", 1016}};
  EXPECT_EQ(expected, json) << json.dump(1);
}

// A run that ends with an error leaves both lists as the run before left
// them; names that another list or an input has are refused before
// anything is written.
TEST(NewAndJsonLists, WrittenWholeOrNotAtAll) {
  MemoryMailbox box;
  WriteMailbox(box);
  // A description the template engine cannot take ends the run.
  box.Write("ARCH/files.bbs", CrLf({"ANCIENT.ZIP  50% off"}), kOld);
  const Lines lists = {"ALL.TXT", "NEW.TXT", "WEB.JSN"};
  WritePreviousLists(box, lists);
  const Lines config = Join({kGlobal, kAreas});
  box.Write("VELDRIX.CFG", CrLf(config));
  RunResult result = box.Run();
  EXPECT_EQ(7, result.exit_code) << result.output;
  ExpectPreviousLists(box, lists);

  struct Case {
    const char* label;
    Lines names;
    std::string message;
  };
  const Case cases[] = {
      {"the general list's name",
       {"NEWLISTNAME=ALL.TXT"},
       "ALL.TXT would overwrite the list ALL.TXT"},
      {"one name for both",
       {"NEWLISTNAME=BOTH.TXT", "JSONLISTNAME=BOTH.TXT"},
       "BOTH.TXT would overwrite the list BOTH.TXT"},
      {"an input",
       {"JSONLISTNAME=INCLUDE.LST"},
       "INCLUDE.LST would overwrite include.lst"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Lines refused =
        Join({{"[GLOBAL]", "SYSTEMNAME=Sys", "SYSOPNAME=Host", "SWAPTOEMS=NO",
               "SWAPTODISK=NO", "FL=YES", "FLADDTOFL=YES", "FLNAME=ALL.TXT"},
              c.names,
              {"[AREA]", "AREANAME=Arch", "AREADIR=ARCH"}});
    box.Write("VELDRIX.CFG", CrLf(refused));
    result = box.Run();
    EXPECT_EQ(3, result.exit_code);
    EXPECT_EQ(ConsoleAfterChecks(refused) + Fatal(c.message), result.output);
    ExpectPreviousLists(box, lists);
  }
}

}  // namespace
