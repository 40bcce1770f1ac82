// The checks of the configuration file in whole runs in memory: the report
// of a faulty line, the checks at the end of a region and of the file, the
// files they look for and the probes that must leave nothing behind, and
// values of every kind as the run then uses them.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/memory_mailbox.h"
#include "tests/program_text.h"

namespace {

const Lines kGlobal = {"[GLOBAL]", "SYSTEMNAME=Box", "SYSOPNAME=Op"};
const Lines kArea = {"[AREA]", "AREANAME=One", "AREADIR=AREA"};

// The templates, the include and exclude lists and the area directory of a
// mailbox whose configuration is the point.
void WriteMailboxFiles(MemoryMailbox& box) {
  WriteTemplates(box, {"List of %ZL00 (%YL00)"}, {}, {"Area %AL00"}, {});
  WriteFileMasks(box, {"*.ZIP"}, {});
  box.MakeDirectory("AREA");
}

const char* const kDefaultFiles[] = {"listhead.tpl", "listfoot.tpl",
                                     "areahead.tpl", "areafoot.tpl",
                                     "include.lst",  "exclude.lst"};

// Faults of the configuration, each with the whole console of its run and
// exit code 3.
TEST(ConfigurationChecks, Faults) {
  struct Case {
    std::string name;
    Lines config;
    std::string after_banner;
    EnvChanges env = {};
    Lines args = {};  // with an argument, the file is CFG/VELDRIX.CFG
    std::function<void(MemoryMailbox&)> setup = nullptr;
  };
  const Case cases[] = {
      // Regions and their order.
      {"empty file", {}, Fatal("No [GLOBAL] region in configfile")},
      {"comments only", {"; nothing", "", "   "},
       CheckingLines(3) + Fatal("No [GLOBAL] region in configfile")},
      {"[GLOBAL] only", kGlobal,
       CheckingLines(3) + Fatal("No [AREA] region in configfile")},
      {"keyword before any region", {"; first", "fl=yes"},
       LineReport(2, "fl=yes", "No region defined")},
      {"[AREA] before [GLOBAL]", {"; areas first", "[AREA]"},
       LineReport(2, "[AREA]", "Region-keyword at wrong place")},
      {"a second [GLOBAL]", Join({kGlobal, {"[Global]"}}),
       LineReport(4, "[Global]", "Region-keyword at wrong place")},
      {"comment after the region name", Join({kGlobal, {"[AREA] ; one"}}),
       LineReport(4, "[AREA] ; one", "Unknown region keyword")},
      {"list region before any area", Join({kGlobal, {"[OKFILE]"}}),
       LineReport(4, "[OKFILE]", "Region-keyword at wrong place")},
      {"area after a list region",
       Join({kGlobal, kArea, {"[SECLIST]", "[AREA]"}}),
       LineReport(8, "[AREA]", "Region-keyword at wrong place")},
      {"[OKFILE] twice", Join({kGlobal, kArea, {"[OKFILE]", "x", "[OKFILE]"}}),
       LineReport(9, "[OKFILE]", "Region-keyword at wrong place")},
      {"[LIST] before [OKFILE]", Join({kGlobal, kArea, {"[LIST]", "[OKFILE]"}}),
       LineReport(8, "[OKFILE]", "Region-keyword at wrong place")},
      {"global keyword in an area", Join({kGlobal, kArea, {" FLNAME=x.txt"}}),
       LineReport(7, " FLNAME=x.txt", "Keyword in wrong region")},
      {"AREANAME in [GLOBAL]", {"[GLOBAL]", "AREANAME=One"},
       LineReport(2, "AREANAME=One", "Keyword in wrong region")},
      // Lines and values; the report shows the line as read and counts
      // every line, empty ones and comments included.
      {"blank before the equals sign", {"; test", "[Global]", "  Fl =Yes  "},
       LineReport(3, "  Fl =Yes  ", "Unknown keyword")},
      {"line number counts every line",
       {"", "; comment", "   ", "[GLOBAL]", "", "\tFL=YES"},
       LineReport(6, "\tFL=YES", "Unknown keyword")},
      {"blank after the equals sign", {"[GLOBAL]", "FL= YES"},
       LineReport(2, "FL= YES", "Valid values are only YES or NO")},
      {"FL= without a value", {"[GLOBAL]", "FL="},
       LineReport(2, "FL=", "YES or NO is missing")},
      {"FL alone", {"[GLOBAL]", "FL"},
       LineReport(2, "FL", "YES or NO is missing")},
      {"negative day count", {"[GLOBAL]", "NEWFILESDAYS=-1"},
       LineReport(2, "NEWFILESDAYS=-1", "Trying to get value failed")},
      {"four-digit width", {"[GLOBAL]", "WRAPWIDTH=0200"},
       LineReport(2, "WRAPWIDTH=0200", "Range of number: 20-200")},
      {"two characters", {"[GLOBAL]", "NEWFILESCHAR=ab"},
       LineReport(2, "NEWFILESCHAR=ab", "Only one character is allowed")},
      {"a text of blanks only", {"[GLOBAL]", "SYSOPNAME=    "},
       LineReport(2, "SYSOPNAME=    ", "Text is missing")},
      // No path test: a short name with a backslash passes, a long one not.
      {"path as FILESBBS in [GLOBAL]", {"[GLOBAL]", "FILESBBS=DIR\\FILES.BBS"},
       LineReport(2, "FILESBBS=DIR\\FILES.BBS", "Only filename allowed")},
      {"an empty FILESBBS in [GLOBAL]", {"[GLOBAL]", "FILESBBS="},
       LineReport(2, "FILESBBS=", "Only filename allowed")},
      // Files a line names.
      {"missing template", {"[GLOBAL]", "LISTHEAD=none.tpl"},
       LineReport(2, "LISTHEAD=none.tpl", "Couldn't find file")},
      {"read-only template", {"[GLOBAL]", "AREAHEAD=ro.tpl"},
       LineReport(2, "AREAHEAD=ro.tpl", "Couldn't find file"), {}, {},
       [](MemoryMailbox& box) { box.Write("ro.tpl", "", std::nullopt, false); }},
      {"list in a missing directory", {"[GLOBAL]", "FLNAME=NODIR\\ALL.TXT"},
       LineReport(2, "FLNAME=NODIR\\ALL.TXT", "Couldn't create file")},
      {"a read-only list", {"[GLOBAL]", "FLNAME=ro.txt"},
       LineReport(2, "FLNAME=ro.txt", "Couldn't create file"), {}, {},
       [](MemoryMailbox& box) {
         box.Write("RO.TXT", "kept", std::nullopt, false);
       }},
      {"missing area directory", Join({kGlobal, {"[AREA]", "AREADIR=nodir"}}),
       LineReport(5, "AREADIR=nodir", "Couldn't find directory")},
      // The end of [GLOBAL] is checked at the first [AREA] line: the
      // default files, in the current directory, in table order.
      {"no listhead.tpl", Join({kGlobal, kArea}),
       CheckingLines(4) + Fatal("Couldn't find listhead.tpl"), {}, {},
       [](MemoryMailbox& box) { box.Remove("listhead.tpl"); }},
      {"no areahead.tpl", Join({kGlobal, kArea}),
       CheckingLines(4) + Fatal("Couldn't find areahead.tpl"), {}, {},
       [](MemoryMailbox& box) { box.Remove("areahead.tpl"); }},
      {"no areafoot.tpl", Join({kGlobal, kArea}),
       CheckingLines(4) + Fatal("Couldn't find areafoot.tpl"), {}, {},
       [](MemoryMailbox& box) { box.Remove("areafoot.tpl"); }},
      {"no include.lst", Join({kGlobal, kArea}),
       CheckingLines(4) + Fatal("Couldn't find include.lst"), {}, {},
       [](MemoryMailbox& box) { box.Remove("include.lst"); }},
      {"no exclude.lst", Join({kGlobal, kArea}),
       CheckingLines(4) + Fatal("Couldn't find exclude.lst"), {}, {},
       [](MemoryMailbox& box) { box.Remove("exclude.lst"); }},
      {"read-only listfoot.tpl", Join({kGlobal, kArea}),
       CheckingLines(4) + Fatal("Couldn't find listfoot.tpl"), {}, {},
       [](MemoryMailbox& box) {
         box.Write("listfoot.tpl", "", std::nullopt, false);
       }},
      {"none of them: the first in table order", Join({kGlobal, kArea}),
       CheckingLines(4) + Fatal("Couldn't find listhead.tpl"), {}, {},
       [](MemoryMailbox& box) {
         for (const char* name : kDefaultFiles) box.Remove(name);
       }},
      {"defaults only beside the configuration file", Join({kGlobal, kArea}),
       CheckingLines(4) + Fatal("Couldn't find listhead.tpl"), {},
       {"CFG\\VELDRIX.CFG"},
       [](MemoryMailbox& box) {
         for (const char* name : kDefaultFiles) {
           box.Write(std::string("CFG/") + name, "");
           box.Remove(name);
         }
       }},
      // Each [AREA] is checked when the next region begins ...
      {"area without a directory before the next area",
       Join({kGlobal, {"[AREA]", "AREANAME=One"}, kArea}),
       CheckingLines(6) + Fatal("Couldn't find ")},
      // ... and the last one at the end of the file.
      {"last area without a directory",
       Join({kGlobal, kArea, {"[AREA]", "AREANAME=Two"}}),
       CheckingLines(8) + Fatal("Couldn't find ")},
      // In an area the empty name passes the line and fails at the region's
      // end: it can neither be found nor created.
      {"an empty FILESBBS in an area",
       Join({kGlobal, kArea, {"FILESBBS=", "[OKFILE]"}}),
       CheckingLines(8) + Fatal("Couldn't find nor create ")},
      {"read-only description list", Join({kGlobal, kArea}),
       CheckingLines(6) + Fatal("Couldn't find nor create AREA\\files.bbs"),
       {}, {},
       [](MemoryMailbox& box) {
         box.Write("AREA/files.bbs", "", std::nullopt, false);
       }},
      // The end of the file.
      {"packer without parameters",
       Join({kGlobal, {"FDPACKFL=YES", "PACKCOMMAND=packer.exe"}, kArea}),
       CheckingLines(8) + Fatal("Packer definition incomplete"), {}, {},
       [](MemoryMailbox& box) { box.Write("packer.exe", ""); }},
      // The packer is checked before the BinkleyTerm setup is looked for.
      {"packer incomplete and no BINKLEY",
       Join({kGlobal, {"BT=YES", "BTPACKAVAIL=YES", "PACKCOMMAND=packer.exe"},
             kArea}),
       CheckingLines(9) + Fatal("Packer definition incomplete"), {}, {},
       [](MemoryMailbox& box) { box.Write("packer.exe", ""); }},
      {"no system name", Join({{"[GLOBAL]", "SYSOPNAME=Op"}, kArea}),
       CheckingLines(5) + Fatal("No Systemname defined")},
      {"no sysop name", Join({{"[GLOBAL]", "SYSTEMNAME=Box"}, kArea}),
       CheckingLines(5) + Fatal("No Sysopname defined")},
      {"no TEMP and no TMP", Join({kGlobal, kArea}),
       CheckingLines(6) + Fatal("Couldn't get a temporary directory"),
       {{"TEMP", std::nullopt}}},
      {"TEMP names no directory, TMP is not asked", Join({kGlobal, kArea}),
       CheckingLines(6) + Fatal("Couldn't find temporary directory"),
       {{"TEMP", "NOTEMP"}, {"TMP", "AREA"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryMailbox box;
    WriteMailboxFiles(box);
    if (c.setup) c.setup(box);
    box.Write(c.args.empty() ? "VELDRIX.CFG" : "CFG/VELDRIX.CFG",
              CrLf(c.config));
    RunResult result = box.Run(c.args, c.env);
    EXPECT_EQ(3, result.exit_code);
    EXPECT_EQ(kBanner + c.after_banner, result.output);
  }
}

// The creation test of a missing description list leaves nothing behind,
// also when a later check ends the run.
TEST(ConfigurationChecks, DescriptionListProbeLeavesNoFile) {
  MemoryMailbox box;
  WriteMailboxFiles(box);
  box.MakeDirectory("AREA2");
  const Lines config = {"[GLOBAL]", "SYSTEMNAME=Box", "[AREA]",
                        "AREADIR=AREA", "[AREA]", "AREADIR=AREA2",
                        "FILESBBS=LIST.TXT"};
  box.Write("VELDRIX.CFG", CrLf(config));
  RunResult result = box.Run();
  EXPECT_EQ(3, result.exit_code);
  EXPECT_EQ(kBanner + CheckingLines(7) + Fatal("No Sysopname defined"),
            result.output);
  EXPECT_EQ(Lines{}, box.Names("AREA"));
  EXPECT_EQ(Lines{}, box.Names("AREA2"));
}

// Names that are only tested for creation (their lists are off) leave no
// file behind, in the current directory or elsewhere, and a file that is
// already there stays as it was, its date too.
TEST(ConfigurationChecks, CreationProbesLeaveNothingBehind) {
  MemoryMailbox box;
  WriteMailboxFiles(box);
  box.MakeDirectory("OUT");
  box.Write("OUT/KEEP.TXT", "kept\r\n", Day(1995, 5, 5));
  const Lines config = {
      "[GLOBAL]", "SYSTEMNAME=Box", "SYSOPNAME=Op", "FLNAME=UNUSED.TXT",
      "FLPACKNAME=out\\unused.zip", "BTAVAILNAME=OUT\\AVAIL.TXT",
      "BTOKFILENAME=out\\keep.txt", "FDFLNAME=c:out\\fd.txt", "[AREA]",
      "AREADIR=AREA"};
  box.Write("VELDRIX.CFG", CrLf(config));
  const Lines before = box.Names("");
  ExpectFinished(box.Run(), ConsoleAfterChecks(config) + "Processing Area: \r\n");
  // The run adds the area's new description list and nothing else.
  EXPECT_EQ(before, box.Names(""));
  EXPECT_EQ(Lines{"KEEP.TXT"}, box.Names("OUT"));
  EXPECT_EQ(Lines{"files.bbs"}, box.Names("AREA"));
  EXPECT_EQ("kept\r\n", box.Read("OUT/KEEP.TXT"));
  const host::LocalDateTime kept = box.host().Peek(box.Path("OUT/KEEP.TXT")).modified;
  EXPECT_EQ(1995, kept.year);
  EXPECT_EQ(5, kept.month);
  EXPECT_EQ(5, kept.day);
}

// Values of every kind as they reach the lists: letter case of keys and
// region names, texts with their blanks, a small NEWFILESCHAR, a hex day
// count in an area, directories on drive C: and the current directory as
// C:, list entries that look like keywords, and a list named in small
// letters that is on disk in small letters. With every BinkleyTerm and
// FrontDoor name set, neither setup file is read (neither variable is set)
// and none of their checks is made: no AVAIL list is named.
TEST(ConfigurationChecks, AcceptedValuesAsTheRunUsesThem) {
  MemoryMailbox box;
  WriteTemplates(box, {"List of %ZL00 (%YL00)"}, {}, {}, {});
  WriteFileMasks(box, {"*.ZIP"}, {});
  const host::LocalDateTime recent = DaysFromToday(-20);
  const host::LocalDateTime old = Day(1993, 2, 1);
  box.Write("CDRIVE/FILES/NEW.ZIP", "new", recent);
  box.Write("CDRIVE/FILES/OLD.ZIP", "old!", old);
  box.Write("CDRIVE/FILES/FILES.BBS",
            CrLf({"NEW.ZIP      Recent", "OLD.ZIP      Older"}), old);
  box.Write("HERE.ZIP", "here", recent);
  box.Write("allfiles.txt", "stale");
  const Lines config = {
      "; every kind of value",
      "[global]",
      "systemname=The B\x94x \xff",
      "SysOpName=  The Op  ",
      "fl=yes",
      "FLADDTOFL=YES",
      "FLNAME=allfiles.txt",
      "NEWFILESCHAR=x",
      "NEWFILESDAYS=5",
      "WRAPWIDTH=200",
      "SWAPTOEMS=NO",
      "SWAPTODISK=NO",
      "BT=YES",
      "BTADDTOOKFILE=YES",
      "BTOKFILENAME=OK.LST",
      "BTKREQLISTNAME=KREQ.LST",
      "BTPREQLISTNAME=PREQ.LST",
      "BTPACKAVAILNAME=A.ZIP",
      "BTPACKKAVAILNAME=K.ZIP",
      "BTPACKPAVAILNAME=P.ZIP",
      "FD=YES",
      "FDADDTOLIST=YES",
      "FDFLNAME=FD.TXT",
      "FDSECFLNAME=FDSEC.TXT",
      "FDLISTNAME=LIST.LST",
      "FDSECLISTNAME=SECLIST.LST",
      "FDALIASNAME=ALIAS.LST",
      "FDSECALIASNAME=SECALIAS.LST",
      "[AREA]=first area",
      "AREANAME=Drive C",
      "AREADIR=c:\\files",
      "NEWFILESDAYS=$1E",
      "[area]",
      "AREANAME=Current",
      "AREADIR=C:",
      "[OKFILE]",
      "FL=YES",
      "[LIST]",
      "fl=no",
  };
  box.Write("VELDRIX.CFG", CrLf(config));
  RunResult result = box.Run({}, {{"VELDRIX_DRIVE_C", box.Path("CDRIVE")}});
  ExpectFinished(result, ConsoleAfterChecks(config) +
                             "Processing Area: Drive C\r\n"
                             "Processing Area: Current\r\n");
  // A new description list in the current directory: its empty first
  // line, then the one wanted file; the area's day count is the global 5.
  // Texts pass as the bytes they are, national letters included.
  EXPECT_EQ(CrLf({"List of The B\x94x \xff (  The Op  )",
                  Entry("NEW.ZIP", "3", DateText(recent), 'x', "Recent"),
                  Entry("OLD.ZIP", "4", "01.02.93", ' ', "Older"), "",
                  Entry("HERE.ZIP", "4", DateText(recent), ' ',
                        kNoDescription)}) +
                CreditBox(),
            box.Read("allfiles.txt"));
  EXPECT_FALSE(box.Exists("ALLFILES.TXT"));
  EXPECT_EQ(CrLf({"C:\\FILES\\*.ZIP", "C:*.ZIP", "FL=YES"}),
            box.Read("OK.LST"));
  EXPECT_EQ(CrLf({"C:\\FILES", "C:", "fl=no"}), box.Read("LIST.LST"));
  for (const char* name : {"KREQ.LST", "PREQ.LST", "FD.TXT", "FDSEC.TXT",
                           "SECLIST.LST", "ALIAS.LST", "SECALIAS.LST"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(box.Exists(name));
    EXPECT_EQ("", box.Read(name));
  }
}

// Line ends of the configuration file as text files are read: CR LF, CR
// alone or LF alone end a line, a Ctrl-Z ends the file, and a last line
// without an end counts.
TEST(ConfigurationChecks, LineEnds) {
  struct Case {
    std::string name;
    std::string text;
    int lines;
  };
  const Case cases[] = {
      {"LF alone",
       "[GLOBAL]\nSYSTEMNAME=Box\nSYSOPNAME=Op\n[AREA]\nAREANAME=One\n"
       "AREADIR=AREA\n",
       6},
      {"CR alone, no end on the last line",
       "[GLOBAL]\rSYSTEMNAME=Box\rSYSOPNAME=Op\r[AREA]\rAREANAME=One\r"
       "AREADIR=AREA",
       6},
      {"mixed, with empty lines; LF CR is two line ends",
       "[GLOBAL]\r\n\nSYSTEMNAME=Box\r\rSYSOPNAME=Op\n\r[AREA]\r\n"
       "AREANAME=One\nAREADIR=AREA",
       9},
      {"Ctrl-Z ends the file",
       "[GLOBAL]\r\nSYSTEMNAME=Box\r\nSYSOPNAME=Op\r\n[AREA]\r\n"
       "AREANAME=One\r\nAREADIR=AREA\r\n\x1a[BOGUS]\r\nFL=maybe\r\n",
       6},
      {"Ctrl-Z within the last line",
       "[GLOBAL]\r\nSYSTEMNAME=Box\r\nSYSOPNAME=Op\r\n[AREA]\r\n"
       "AREANAME=One\r\nAREADIR=AREA\x1aXYZ\r\n",
       6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryMailbox box;
    WriteMailboxFiles(box);
    box.Write("VELDRIX.CFG", c.text);
    ExpectFinished(box.Run(), kBanner + CheckingLines(c.lines) +
                                  "Processing Area: One\r\n");
  }
}

}  // namespace
