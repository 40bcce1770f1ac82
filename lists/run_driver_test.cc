#include "lists/run_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/configuration.h"
#include "config/keywords.h"
#include "config/settings.h"
#include "host/fault_host.h"
#include "host/memory_host.h"
#include "host/text_file.h"
#include "lists/list_test_support.h"
#include "lists/list_writer.h"
#include "util/country.h"

using list_test::Sp;

namespace {

// The configuration as the checking pass leaves it for text: the global
// settings as the test sets them (the [GLOBAL] lines of the text do not
// count), the keyword lines of every [AREA] region and the lines of every
// request-list region as read.
Configuration FromText(const SettingsBlock& global, const std::string& text) {
  Configuration config;
  config.global = global;
  host::TextLineReader reader(text);
  std::string line;
  const RegionRow* region = nullptr;
  while (reader.Next(&line)) {
    ConfigLine parts = SplitConfigLine(line);
    if (!parts.prepared.empty() && parts.prepared[0] == '[') {
      region = FindRegion(parts.key);
      if (region->id == Region::kArea) config.areas.emplace_back();
      if (!region->takes_keywords) {
        config.request_regions.push_back(RequestRegion{region->id, {}});
      }
    } else if (region != nullptr && !region->takes_keywords) {
      config.request_regions.back().lines.push_back(line);
    } else if (region != nullptr && region->id == Region::kArea &&
               !parts.prepared.empty() && parts.prepared[0] != ';') {
      config.areas.back().keyword_lines.push_back(line);
    }
  }
  return config;
}

// A mailbox with two areas, C:\GAMES\ and C:\TOOLS\, templates and include
// lists in the current directory. The global settings stand as the checking
// pass would have left them.
struct DriverWorld {
  host::MemoryHost mem;
  host::FaultHost faults{mem};
  Console console{faults};
  CountryFormat country;
  SettingsBlock global;
  std::string config_text;

  DriverWorld() {
    country.available = true;
    country.date_order = DateOrder::kDayMonthYear;
    country.date_separator = '.';
    mem.SetNow(host::LocalDateTime{1995, 6, 15, 12, 0, 0});
    mem.AddDirectory("/TMP");
    mem.AddFile("/cwd/listhead.tpl", "List of %ZL00\r\n");
    mem.AddFile("/cwd/listfoot.tpl", "Total %FL00 files, %BL00 bytes\r\n");
    mem.AddFile("/cwd/areahead.tpl", "Area %AL00\r\n");
    mem.AddFile("/cwd/areafoot.tpl", "%FL00 files\r\n");
    mem.AddFile("/cwd/games.tpl", "Games area %AL00\r\n");
    mem.AddFile("/cwd/include.lst", "*.ZIP\r\n");
    mem.AddFile("/cwd/exclude.lst", "");
    mem.AddFile("/GAMES/FILES.BBS", "FOO.ZIP     Foo game\r\n");
    mem.AddFile("/GAMES/FOO.ZIP", std::string(100, 'x'),
                host::LocalDateTime{1995, 6, 15, 9, 0, 0});
    mem.AddFile("/TOOLS/FILES.BBS", "BAR.ZIP     Bar tool\r\n");
    mem.AddFile("/TOOLS/BAR.ZIP", std::string(2000, 'x'),
                host::LocalDateTime{1990, 1, 1, 9, 0, 0});
    SettingsBlock& g = global;
    g.SYSTEMNAME = "Test BBS";
    g.TEMPDIR = "C:\\TMP\\";
    g.FL = true;
    g.FLADDTOFL = true;
    g.FLNAME = "ALLFILES.TXT";
  }

  void Config(const std::string& text) { config_text = text; }
  int Run() {
    const Configuration config = FromText(global, config_text);
    return ExitCodeOf(
        [&](RunError* e) {
          return RunLists(faults, console, country, config, e);
        },
        -1, &console);
  }
  std::string List(const std::string& name) {
    return mem.Contents("/cwd/" + name);
  }
  // The lists of the current directory begun, in order: each is written to
  // a temporary file ".NAME.NNNNNN" beside it.
  std::vector<std::string> ListsCreated() const {
    std::vector<std::string> created;
    for (const std::string& path : mem.files_written) {
      if (path.rfind("/cwd/.", 0) != 0) continue;
      created.push_back(path.substr(6, path.size() - 6 - 7));
    }
    return created;
  }
  // Temporary files left in the current directory.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> left;
    for (const std::string& name : mem.Names("/cwd")) {
      if (name[0] == '.') left.push_back(name);
    }
    return left;
  }
  // Last night's lists, there before the run.
  void PreviousLists() {
    for (const char* name : {"ALLFILES.TXT", "OKFILE.LST", "KNOWN.LST"}) {
      mem.AddFile(std::string("/cwd/") + name, std::string("old ") + name);
    }
  }
  void ExpectPreviousLists() const {
    for (const char* name : {"ALLFILES.TXT", "OKFILE.LST", "KNOWN.LST"}) {
      EXPECT_EQ(std::string("old ") + name,
                mem.Contents(std::string("/cwd/") + name));
    }
    EXPECT_EQ(std::vector<std::string>{}, Leftovers());
    EXPECT_EQ(0u, mem.OpenFileCount());
  }
};

const std::string kFoo = "FOO.ZIP" + Sp(5) + " " + Sp(5) + "100 15.06.95* Foo game";
const std::string kBar = "BAR.ZIP" + Sp(5) + " " + Sp(4) + "2000 01.01.90  Bar tool";

std::string WithCreditBox(const std::string& text) {
  return text + CrLfLines(CreditBoxLines());
}

}  // namespace

TEST(RunDriver, AreasRegionsAndSettingsPerArea) {
  DriverWorld w;
  SettingsBlock& g = w.global;
  g.BT = true;
  g.BTADDTOOKFILE = true;
  g.BTOKFILENAME = "OKFILE.LST";
  g.FD = true;
  g.FDADDTOLIST = true;
  g.FDLISTNAME = "FD.LST";
  g.FDSECALIASNAME = "SECALIAS.LST";
  w.Config(
      "[GLOBAL]\r\n"
      "FL=YES\r\n"
      "FLNAME=allfiles.txt\r\n"
      "[area]\r\n"
      "AREANAME=Games\r\n"
      "AREADIR=C:\\GAMES\r\n"
      " ; a comment\r\n"
      "BTPASSWORD=Secret Word\r\n"
      "AREAHEAD=games.tpl\r\n"
      "\r\n"
      "[AREA]=Second\r\n"
      "AREANAME=Tools\r\n"
      "areadir=c:\\tools\r\n"
      " [okfile] \r\n"
      "; request comment\r\n"
      "\r\n"
      "C:\\EXTRA\\*.* !pw\r\n"
      " [list] \r\n"
      "C:\\FD\r\n"
      "[SECALIAS]=ignored\r\n"
      "alias line");
  ASSERT_EQ(-1, w.Run()) << w.mem.console();

  EXPECT_EQ(WithCreditBox(CrLfLines({"List of Test BBS", "Games area Games",
                                     kFoo, "1 files", "Area Tools", kBar,
                                     "1 files", "Total 2 files, 2100 bytes"})),
            w.List("ALLFILES.TXT"));
  // The password of the first area is gone in the second.
  EXPECT_EQ(CrLfLines({"C:\\GAMES\\*.ZIP !Secret Word", "C:\\TOOLS\\*.ZIP",
                       "; request comment", "", "C:\\EXTRA\\*.* !pw"}),
            w.List("OKFILE.LST"));
  EXPECT_EQ(CrLfLines({"C:\\GAMES", "C:\\TOOLS", "C:\\FD"}), w.List("FD.LST"));
  EXPECT_EQ(CrLfLines({"alias line"}), w.List("SECALIAS.LST"));
  EXPECT_EQ("Processing Area: Games\r\nProcessing Area: Tools\r\n",
            w.mem.console());
  EXPECT_EQ(0u, w.mem.OpenFileCount());
}

TEST(RunDriver, CreatesTheListsInOrderAndSharesEqualNames) {
  DriverWorld w;
  SettingsBlock& g = w.global;
  g.BT = true;
  g.BTOKFILENAME = "OKFILE.LST";
  g.BTKREQLISTNAME = "OKFILE.LST";
  g.BTPREQLISTNAME = "PROT.LST";
  g.BTAVAILNAME = "AVAIL.TXT";
  g.BTPAVAILNAME = "AVAIL.TXT";
  g.FD = true;
  g.FDLISTNAME = "FD.LST";
  g.FDALIASNAME = "ALIAS.LST";
  g.FDSECLISTNAME = "ALIAS.LST";
  g.FDSECALIASNAME = "ALIAS.LST";
  g.FDFLNAME = "FDFL.TXT";
  g.FDSECFLNAME = "FDFL.TXT";
  w.Config(
      "[GLOBAL]\r\n[AREA]\r\nAREANAME=Games\r\nAREADIR=C:\\GAMES\r\n"
      "[OKFILE]\r\nok line\r\n"
      "[KNOWNREQLIST]\r\nknown line\r\n"
      "[PROTREQLIST]\r\nprot line\r\n"
      "[LIST]\r\nlist line\r\n"
      "[ALIAS]\r\nalias line\r\n"
      "[SECLIST]\r\nseclist line\r\n"
      "[SECALIAS]\r\nsecalias line\r\n");
  ASSERT_EQ(-1, w.Run()) << w.mem.console();
  EXPECT_EQ((std::vector<std::string>{"ALLFILES.TXT", "OKFILE.LST", "PROT.LST",
                                      "AVAIL.TXT", "FD.LST", "ALIAS.LST",
                                      "FDFL.TXT"}),
            w.ListsCreated());
  // A region whose list shares a file writes into that file; so does the
  // SECLIST named like the ALIAS list, which has no second handle on it.
  EXPECT_EQ(CrLfLines({"ok line", "known line"}), w.List("OKFILE.LST"));
  EXPECT_EQ(CrLfLines({"prot line"}), w.List("PROT.LST"));
  EXPECT_EQ(CrLfLines({"list line"}), w.List("FD.LST"));
  EXPECT_EQ(CrLfLines({"alias line", "seclist line", "secalias line"}),
            w.List("ALIAS.LST"));
  EXPECT_EQ("", w.List("AVAIL.TXT"));
  EXPECT_EQ("", w.List("FDFL.TXT"));
  EXPECT_EQ(0u, w.mem.OpenFileCount());
  EXPECT_EQ(std::vector<std::string>{}, w.Leftovers());
}

// Two names that lead to one file (a link) share one temporary file, as
// equal names do: two would leave only the list renamed last.
TEST(RunDriver, NamesLeadingToOneFileShareIt) {
  DriverWorld w;
  w.mem.AddFile("/cwd/REAL.LST", "old");
  w.mem.AddSymlink("/cwd/OK.LST", "REAL.LST");
  w.mem.AddSymlink("/cwd/KNOWN.LST", "REAL.LST");
  SettingsBlock& g = w.global;
  g.BT = true;
  g.BTOKFILENAME = "OK.LST";
  g.BTKREQLISTNAME = "KNOWN.LST";
  w.Config(
      "[GLOBAL]\r\n[AREA]\r\nAREANAME=Games\r\nAREADIR=C:\\GAMES\r\n"
      "[OKFILE]\r\nok line\r\n[KNOWNREQLIST]\r\nknown line\r\n");
  ASSERT_EQ(-1, w.Run()) << w.mem.console();
  EXPECT_EQ(CrLfLines({"ok line", "known line"}), w.List("REAL.LST"));
  EXPECT_TRUE(w.mem.IsSymlink("/cwd/OK.LST"));
  EXPECT_TRUE(w.mem.IsSymlink("/cwd/KNOWN.LST"));
  EXPECT_EQ(std::vector<std::string>{}, w.Leftovers());
}

TEST(RunDriver, ListsThatAreSwitchedOffOrUnnamed) {
  DriverWorld w;
  SettingsBlock& g = w.global;
  g.FLADDTOFL = false;
  g.FLNAME = "";  // FL=YES without a name creates nothing
  g.BT = true;    // OKFILE without a name
  g.FDLISTNAME = "FD.LST";  // FD is NO
  g.FDALIASNAME = "ALIAS.LST";
  w.Config(
      "[GLOBAL]\r\n[AREA]\r\nAREANAME=Games\r\nAREADIR=C:\\GAMES\r\n"
      "[OKFILE]\r\nok line\r\n[LIST]\r\nlist line\r\n[ALIAS]\r\nalias\r\n");
  ASSERT_EQ(-1, w.Run()) << w.mem.console();
  EXPECT_EQ(std::vector<std::string>{}, w.ListsCreated());
  EXPECT_EQ("Processing Area: Games\r\n", w.mem.console());
}

TEST(RunDriver, AreaWithoutKeywordsAndLastLineAKeyword) {
  DriverWorld w;
  w.global.AREADIR = "C:\\GAMES\\";  // as a default for the test
  w.Config(
      "[GLOBAL]\r\n"
      "[AREA]\r\n"
      "[AREA]\r\n"
      "AREADIR=C:\\TOOLS\r\n"
      "AREANAME=Last");
  ASSERT_EQ(-1, w.Run()) << w.mem.console();
  EXPECT_EQ(WithCreditBox(CrLfLines({"List of Test BBS", "Area ", kFoo,
                                     "1 files", "Area Last", kBar, "1 files",
                                     "Total 2 files, 2100 bytes"})),
            w.List("ALLFILES.TXT"));
  EXPECT_EQ("Processing Area: \r\nProcessing Area: Last\r\n", w.mem.console());
}

TEST(RunDriver, ListsFedBySomeAreasCountOnlyThose) {
  DriverWorld w;
  SettingsBlock& g = w.global;
  g.BT = true;
  g.BTAVAILNAME = "AVAIL.TXT";  // BTADDTOAVAIL is NO in [GLOBAL]
  w.Config(
      "[GLOBAL]\r\n"
      "[AREA]\r\nAREANAME=Games\r\nAREADIR=C:\\GAMES\r\nFLADDTOFL=NO\r\n"
      "[AREA]\r\nAREANAME=Tools\r\nAREADIR=C:\\TOOLS\r\nBTADDTOAVAIL=YES\r\n");
  ASSERT_EQ(-1, w.Run()) << w.mem.console();
  EXPECT_EQ(WithCreditBox(CrLfLines({"List of Test BBS", "Area Tools", kBar,
                                     "1 files", "Total 1 files, 2000 bytes"})),
            w.List("ALLFILES.TXT"));
  // Only the area's frame and entries: no list header, footer or credit box.
  EXPECT_EQ(CrLfLines({"Area Tools", kBar, "1 files"}), w.List("AVAIL.TXT"));
}

// A list is put in place only when the whole run has written it: after a
// fatal error every list is last night's, and no temporary file is left.
TEST(RunDriver, FatalErrorsLeaveThePreviousLists) {
  DriverWorld w;
  w.PreviousLists();
  SettingsBlock& g = w.global;
  g.BT = true;
  g.BTKREQLISTNAME = "KNOWN.LST";
  w.Config(
      "[GLOBAL]\r\n"
      "[AREA]\r\nAREANAME=Games\r\nAREADIR=C:\\GAMES\r\n"
      "BTADDTOKREQLIST=YES\r\nBTADDTOOKFILE=YES\r\n"
      "[AREA]\r\nAREANAME=Tools\r\nAREADIR=C:\\TOOLS\r\n");
  EXPECT_EQ(3, w.Run());
  EXPECT_EQ(
      "Processing Area: Games\r\nError: No OKFILE filename given!\r\n",
      w.mem.console());
  w.ExpectPreviousLists();
}

TEST(RunDriver, MissingFileListNameEndsTheRunAtTheFirstLine) {
  DriverWorld w;
  w.global.FLNAME = "";
  w.Config("[GLOBAL]\r\n[AREA]\r\nAREANAME=Games\r\nAREADIR=C:\\GAMES\r\n");
  EXPECT_EQ(3, w.Run());
  // The first list header line asks for the list: no area is processed.
  EXPECT_EQ("Error: No FileList-name given!\r\n", w.mem.console());
  EXPECT_EQ("FOO.ZIP     Foo game\r\n", w.mem.Contents("/GAMES/FILES.BBS"));
}

TEST(RunDriver, FailuresBeforeTheAreas) {
  struct Case {
    const char* what;
    void (*set)(DriverWorld&);
    int code;
    std::string console;
  };
  const Case cases[] = {
      {"a list that cannot be created",
       [](DriverWorld& w) {
         w.global.BT = true;
         w.global.BTOKFILENAME = "NODIR\\OKFILE.LST";
       },
       5,
       "Error: Couldn't create NODIR\\OKFILE.LST (No such file or "
       "directory)!\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DriverWorld w;
    w.PreviousLists();
    w.Config("[GLOBAL]\r\n[AREA]\r\nAREADIR=C:\\GAMES\r\n");
    c.set(w);
    EXPECT_EQ(c.code, w.Run());
    EXPECT_EQ(c.console, w.mem.console());
    w.ExpectPreviousLists();
  }
}

TEST(RunDriver, WriteAndCloseFailuresOfTheLists) {
  const std::string config =
      "[GLOBAL]\r\n[AREA]\r\nAREANAME=Games\r\nAREADIR=C:\\GAMES\r\n"
      "[OKFILE]\r\nfirst\r\nsecond\r\n";
  auto prepare = [&](DriverWorld& w) {
    w.global.BT = true;
    w.global.BTOKFILENAME = "OKFILE.LST";
    w.Config(config);
  };
  // A run without faults tells how many writes and closes there are; the
  // region's two lines are the last writes, the two lists the last closes.
  int writes = 0;
  int closes = 0;
  {
    DriverWorld w;
    prepare(w);
    ASSERT_EQ(-1, w.Run()) << w.mem.console();
    writes = w.faults.Calls(host::CallKind::kWrite);
    closes = w.faults.Calls(host::CallKind::kClose);
  }
  {
    SCOPED_TRACE("the second region line cannot be written");
    DriverWorld w;
    w.PreviousLists();
    prepare(w);
    w.faults.FailCall(host::CallKind::kWrite, writes);
    EXPECT_EQ(5, w.Run());
    EXPECT_EQ("Processing Area: Games\r\nError: Couldn't write to OKFILE.LST!\r\n",
              w.mem.console());
    w.ExpectPreviousLists();
  }
  {
    SCOPED_TRACE("the FileList, put in place first, cannot be written out");
    DriverWorld w;
    w.PreviousLists();
    prepare(w);
    w.faults.FailCall(host::CallKind::kClose, closes - 1);
    EXPECT_EQ(5, w.Run());
    EXPECT_EQ(
        "Processing Area: Games\r\nError: Couldn't write to ALLFILES.TXT!\r\n",
        w.mem.console());
    // The other list, not in place yet, stays last night's as well.
    w.ExpectPreviousLists();
  }
}
