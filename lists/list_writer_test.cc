/*
 * Checks the bytes that the list writers put into each list file, and the exit code and console
 * message when a step fails. Each test builds its own fixture over an in-memory host: it opens
 * lists, sets their switches and names, adds templates, runs the writers and then reads the files
 * back. The fixture turns a writer's result into an exit code and shows the error on the console,
 * where tests compare its exact text. The later tests write entry lines through the gathering
 * buffer, and one compares the result with the same lines written one by one.
 */
#include "lists/list_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include <utility>

#include "config/settings.h"
#include "frame/run_test_support.h"
#include "host/memory_host.h"
#include "templates/wrap.h"
#include "util/country.h"

namespace {

// Must stand before kCreditBox, which is built from it: globals of one source file are initialised
// in the order they appear.
const std::string kRule(76, '\xCD');
// Spelled out byte by byte instead of taken from CreditBoxLines, so a change in the box or its
// text shows up as a difference.
const std::string kCreditBox = CrLfLines({
    "",
    " \xC9" + kRule + "\xBB",
    // 76 - 25 = 51 columns around the text: 25 before, 26 after.
    " \xBA" + std::string(25, ' ') + "Compiled by Arbelon V1.00" +
        std::string(26, ' ') + "\xBA",
    " \xC8" + kRule + "\xBC",
});

// Member order matters: console is built from host, and list_run from host and country, so those
// must be declared, and thus constructed, first.
struct ListWriting {
  host::MemoryHost host;
  Console console{host};
  CountryFormat country;
  SettingsBlock global;
  ListRun list_run{host, country};

  // The four frame templates exist but are empty, so a frame writer reads no lines and adds none
  // of its own. Without the files ReadTemplate would fail with kConfig. The two names are what
  // %YL00 (Host) and %ZL00 (Sys) expand to in the expected texts.
  ListWriting() {
    global.SYSOPNAME = "Host";
    global.SYSTEMNAME = "Sys";
    for (const char* name :
         {"listhead.tpl", "listfoot.tpl", "areahead.tpl", "areafoot.tpl"}) {
      host.AddFile(std::string("/cwd/") + name, "");
    }
  }

  // Creates the list's file, as the run driver does.
  void Open(ListKind kind, const std::string& name) {
    // Sets only the list's own state. The switches and the name in the settings, which decide
    // whether the list takes lines, are set apart from this. A failed ASSERT leaves just this
    // function, with open still unset.
    OutputList& list = list_run.lists[kind];
    list.name = name;
    list.file = host.OpenForWriting("/cwd/" + name, host::OpenMode::kTruncate);
    ASSERT_GE(list.file, 0);
    list.open = true;
  }

  // The general file list on, fed by every area, in ALLFILES.TXT.
  void UseFileList() {
    // Changes global, so a test that wants these switches in an area's settings must copy global
    // after this call.
    global.FL = global.FLADDTOFL = true;
    global.FLNAME = "ALLFILES.TXT";
    Open(ListKind::kFileList, "ALLFILES.TXT");
  }

  // The AVAIL list on, fed by every area, in AVAIL.TXT.
  void UseAvail() {
    global.BT = global.BTADDTOAVAIL = true;
    global.BTAVAILNAME = "AVAIL.TXT";
    Open(ListKind::kAvail, "AVAIL.TXT");
  }

  // A list named like an earlier one: no file of its own.
  void Share(ListKind kind, ListKind owner) {
    // Call it after Open for the owner, since the name is copied at once. The list gets no handle
    // here; its lines reach the owner's file through the owner index, and the writer recognises
    // the shared handle and skips the repeat.
    list_run.lists[kind].name = list_run.lists[owner].name;
    list_run.lists[kind].owner = static_cast<int>(owner);
  }

  std::string File(const std::string& name) {
    return host.Contents("/cwd/" + name);
  }

  // A second call with the same name replaces the contents, which lets a test change a template
  // between two writes.
  void Template(const std::string& name, const std::string& contents) {
    host.AddFile("/cwd/" + name, contents);
  }

  // Each writer gives the exit code it fails with (shown on the console as
  // the run shows it), or -1 when it passes.
  template <typename Fn>
  int Code(Fn&& step) {
    // -1 differs from the exit codes the tests expect, so a pass can't be mistaken for a failure.
    // Callers that drop the result rely on the file contents to show what happened.
    return ExitCodeOf(std::forward<Fn>(step), -1, &console);
  }
  // The defaults describe an unwrapped entry line of an area. Tests of counts pass kFooter,
  // because for other parts the text is expanded once and reused for every file.
  int Line(const SettingsBlock& settings, const std::string& line,
           LineScope scope = LineScope::kArea,
           LinePart part = LinePart::kEntry, bool wrap = false) {
    return Code([&](RunError* e) {
      return WriteListLine(list_run, settings, line, scope, part, wrap, e);
    });
  }
  int Header() {
    return Code(
        [&](RunError* e) { return WriteListHeader(list_run, global, e); });
  }
  int Footer() {
    return Code(
        [&](RunError* e) { return WriteListFooter(list_run, global, e); });
  }
  // Takes the settings as an argument, unlike Header and Footer, because an area may have its own
  // switches and template name.
  int AreaHeader(const SettingsBlock& area) {
    return Code(
        [&](RunError* e) { return WriteAreaHeader(list_run, area, e); });
  }
  int AreaFooter(const SettingsBlock& area) {
    return Code(
        [&](RunError* e) { return WriteAreaFooter(list_run, area, e); });
  }
};

// One file list as the tests see it: the two switches that must both be on, the setting with its
// file name, and the message when that name is empty. Pointers to members let one loop set them
// for each list in turn.
struct Selection {
  ListKind kind;
  bool SettingsBlock::*mailer;
  bool SettingsBlock::*add;
  std::string SettingsBlock::*name;
  const char* file;
  const char* message;
};

// The order must be that in which the writer goes through the lists, since a test below expects
// exactly the rows before a failing one to have taken the line. Rows can share a mailer switch
// (BT, FD), so the second switch is what tells those lists apart. The messages lack the "Error: "
// and "!" that the console adds.
const Selection kSelections[] = {
    {ListKind::kFileList, &SettingsBlock::FL, &SettingsBlock::FLADDTOFL,
     &SettingsBlock::FLNAME, "ALLFILES.TXT", "No FileList-name given"},
    {ListKind::kAvail, &SettingsBlock::BT, &SettingsBlock::BTADDTOAVAIL,
     &SettingsBlock::BTAVAILNAME, "AVAIL.TXT",
     "No BinkleyTerm AVAIL-name given"},
    {ListKind::kKnownAvail, &SettingsBlock::BT, &SettingsBlock::BTADDTOKAVAIL,
     &SettingsBlock::BTKAVAILNAME, "KAVAIL.TXT",
     "No BinkleyTerm KNOWNAVAIL-name given"},
    {ListKind::kProtAvail, &SettingsBlock::BT, &SettingsBlock::BTADDTOPAVAIL,
     &SettingsBlock::BTPAVAILNAME, "PAVAIL.TXT",
     "No BinkleyTerm PROTAVAIL-name given"},
    {ListKind::kFdFileList, &SettingsBlock::FD, &SettingsBlock::FDADDTOFL,
     &SettingsBlock::FDFLNAME, "FDFILES.TXT",
     "No FrontDoor filelist-name given"},
    {ListKind::kFdSecureFileList, &SettingsBlock::FD,
     &SettingsBlock::FDADDTOSECFL, &SettingsBlock::FDSECFLNAME,
     "FDSECURE.TXT", "No FrontDoor secure-filelist-name given"},
};

TEST(ListWriterTest, BothSwitchesSelectAList) {
  for (const Selection& target : kSelections) {
    SCOPED_TRACE(target.file);
    ListWriting w;
    // All lists are open and named, so a line sent to a wrong list would land in its file and be
    // seen.
    for (const Selection& s : kSelections) {
      w.Open(s.kind, s.file);
      w.global.*s.name = s.file;
    }
    SettingsBlock& settings = w.global;
    settings.*target.mailer = true;
    w.Line(settings, "mailer only");
    settings.*target.mailer = false;
    settings.*target.add = true;
    w.Line(settings, "add switch only");
    settings.*target.mailer = true;
    w.Line(settings, "both");
    for (const Selection& s : kSelections) {
      // The target's file holds just "both", which also proves that neither switch alone let a
      // line through; the other files stay empty.
      EXPECT_EQ(s.kind == target.kind ? CrLfLines({"both"}) : "",
                w.File(s.file))
          << s.file;
    }
  }
}

TEST(ListWriterTest, EveryLineIsExpandedPerList) {
  ListWriting w;
  SettingsBlock& settings = w.global;
  for (const Selection& s : kSelections) {
    w.Open(s.kind, s.file);
    settings.*s.name = s.file;
    settings.*s.mailer = true;
    settings.*s.add = true;
  }
  // Gives the lists the totals 20, 30 and so on up to 70, so each expected line shows whose
  // counter was used.
  int files = 2;
  for (ListCounter& counter : w.list_run.counters.of_list) {
    counter.total.files = files++ * 10;
  }
  // List scope takes counter.total rather than counter.area, and the footer part forces a new
  // expansion for each list. %FR05 sets the count right-aligned in five columns: 20 becomes three
  // spaces and "20".
  w.Line(settings, "%FR05 by %YL00", LineScope::kList, LinePart::kFooter);
  EXPECT_EQ(CrLfLines({"   20 by Host"}), w.File("ALLFILES.TXT"));
  EXPECT_EQ(CrLfLines({"   30 by Host"}), w.File("AVAIL.TXT"));
  EXPECT_EQ(CrLfLines({"   40 by Host"}), w.File("KAVAIL.TXT"));
  EXPECT_EQ(CrLfLines({"   50 by Host"}), w.File("PAVAIL.TXT"));
  EXPECT_EQ(CrLfLines({"   60 by Host"}), w.File("FDFILES.TXT"));
  EXPECT_EQ(CrLfLines({"   70 by Host"}), w.File("FDSECURE.TXT"));
}

TEST(ListWriterTest, SelectedListWithoutNameEndsTheRunAtItsFirstLine) {
  for (const Selection& target : kSelections) {
    SCOPED_TRACE(target.file);
    ListWriting w;
    SettingsBlock& settings = w.global;
    // The lists before it take the line first.
    for (const Selection& s : kSelections) {
      if (s.kind == target.kind) break;
      w.Open(s.kind, s.file);
      settings.*s.name = s.file;
      settings.*s.mailer = true;
      settings.*s.add = true;
    }
    // The target is selected but has neither a name nor an open file; the name is checked before
    // the file is looked up.
    settings.*target.mailer = true;
    settings.*target.add = true;
    // Two lines show where the run stops: the earlier lists get "first", then the target fails, so
    // "second" reaches no file.
    w.Template("listhead.tpl", "first\r\nsecond\r\n");
    EXPECT_EQ(exit_code::kConfig,
              w.Header());
    EXPECT_EQ(std::string("Error: ") + target.message + "!\r\n",
              w.host.console());
    for (const Selection& s : kSelections) {
      if (s.kind == target.kind) break;
      EXPECT_EQ(CrLfLines({"first"}), w.File(s.file)) << s.file;
    }
  }
}

// The name is checked only when a line is written. An empty header template has no lines and
// passes; the footer's template is empty too, but the blank first line of the credit box then runs
// into the check.
TEST(ListWriterTest, EmptyListHeaderDefersTheMissingNameToTheCreditBox) {
  ListWriting w;
  w.global.FL = true;
  w.global.FLADDTOFL = true;
  EXPECT_EQ(-1, w.Header());
  EXPECT_EQ(exit_code::kConfig,
            w.Footer());
  EXPECT_EQ("Error: No FileList-name given!\r\n", w.host.console());
}

// One whole run of the frame writers over the given areas.
struct Area {
  std::string name;
  bool in_avail;
};

// Follows the order of a real run: list header, then header, entry and footer of each area, then
// list footer. Results are dropped, so the callers judge by the files alone.
void WriteRun(ListWriting& w, const std::vector<Area>& areas) {
  w.Header();
  for (const Area& area : areas) {
    // A copy for each area: its name and switches must not leak into global, which decides whether
    // a list gets the list header and footer.
    SettingsBlock settings = w.global;
    settings.AREANAME = area.name;
    settings.BTADDTOAVAIL = area.in_avail;
    settings.FLADDTOFL = true;
    for (ListKind kind : {ListKind::kFileList, ListKind::kAvail}) {
      ListCounter& c = w.list_run.counters[kind];
      // Area counts start afresh while totals add up. With Games in both lists and Tools left out
      // of AVAIL, the file list ends at 2 + 2 = 4 and AVAIL at 2.
      c.area.files = 0;
      if (kind == ListKind::kAvail && !area.in_avail) continue;
      c.area.files = 2;
      c.total.files += 2;
    }
    w.AreaHeader(settings);
    w.Line(settings, "entry of %AL00");
    w.AreaFooter(settings);
  }
  w.Footer();
}

// In list scope %AL00 stays as it stands, and so does %FR05 in a header, since only footers show
// counts. %FL00 gives the area's count in an area footer and the total in the list footer. The
// templates end their lines in CR LF, in a bare LF or in nothing at all, yet each line comes out
// with CR LF.
TEST(ListWriterTest, FramesAroundAreas) {
  ListWriting w;
  w.UseFileList();
  w.UseAvail();
  w.Template("listhead.tpl", "Files of %ZL00 %AL00 %FR05\r\n");
  w.Template("areahead.tpl", "== %AL00 ==\n");
  w.Template("areafoot.tpl", "%AL00: %FL00 files\r\n");
  w.Template("listfoot.tpl", "Total: %FL00 files %AL00");
  WriteRun(w, {{"Games", true}, {"Tools", false}});
  EXPECT_EQ(
      CrLfLines({"Files of Sys %AL00 %FR05", "== Games ==", "entry of Games",
                 "Games: 2 files", "== Tools ==", "entry of Tools",
                 "Tools: 2 files", "Total: 4 files %AL00"}) +
          kCreditBox,
      w.File("ALLFILES.TXT"));
  // The area left out of AVAIL is missing there, counts included.
  EXPECT_EQ(
      CrLfLines({"Files of Sys %AL00 %FR05", "== Games ==", "entry of Games",
                 "Games: 2 files", "Total: 2 files %AL00"}) +
          kCreditBox,
      w.File("AVAIL.TXT"));
}

TEST(ListWriterTest, ListFedOnlyByAreasHasNoListFrame) {
  ListWriting w;
  SettingsBlock& g = w.global;
  g.FL = true;
  g.FLNAME = "ALLFILES.TXT";
  w.Open(ListKind::kFileList, "ALLFILES.TXT");
  w.Template("listhead.tpl", "list head\r\n");
  w.Template("listfoot.tpl", "list foot\r\n");
  w.Template("areahead.tpl", "area head\r\n");
  w.Template("areafoot.tpl", "area foot\r\n");
  // Off in global but switched on in WriteRun's copy for the area: the area's lines arrive, while
  // the list header, list footer and credit box, written with global, do not.
  w.global.FLADDTOFL = false;
  WriteRun(w, {{"Games", false}});
  EXPECT_EQ(CrLfLines({"area head", "entry of Games", "area foot"}),
            w.File("ALLFILES.TXT"));
}

TEST(ListWriterTest, EmptyTemplatesLeaveEntriesAndCreditBox) {
  ListWriting w;
  w.UseFileList();
  WriteRun(w, {{"Games", false}});
  EXPECT_EQ(CrLfLines({"entry of Games"}) + kCreditBox, w.File("ALLFILES.TXT"));
  // Ties the function's default character set to the bytes spelled out above; the next check does
  // the same for the text alone.
  EXPECT_EQ(kCreditBox, CrLfLines(CreditBoxLines()));
  EXPECT_STREQ("Compiled by Arbelon V1.00", kCreditText);
}

TEST(ListWriterTest, AreaTemplatesAreReadForEveryArea) {
  ListWriting w;
  SettingsBlock& g = w.global;
  w.UseFileList();
  w.Template("areahead.tpl", "global head\r\n");
  w.Template("GAMES.TPL", "games head %AL00\r\n");
  SettingsBlock games = g;
  games.AREANAME = "Games";
  games.AREAHEAD = "GAMES.TPL";
  w.AreaHeader(games);
  w.AreaHeader(g);
  // Changed between two calls with the same settings: a template kept from the earlier read would
  // give "global head" twice.
  w.Template("areahead.tpl", "changed head\r\n");
  w.AreaHeader(g);
  EXPECT_EQ(CrLfLines({"games head Games", "global head", "changed head"}),
            w.File("ALLFILES.TXT"));
}

TEST(ListWriterTest, TemplateGoneAtWriteTime) {
  ListWriting w;
  // No list is selected here, and none is needed: the template is read before any list is
  // considered, so the failure comes first.
  w.host.RemoveFile("/cwd/listfoot.tpl");
  EXPECT_EQ(exit_code::kConfig,
            w.Footer());
  EXPECT_EQ("Error: Couldn't read listfoot.tpl!\r\n", w.host.console());
}

TEST(ListWriterTest, LongTemplateLinesAreCut) {
  ListWriting w;
  w.UseFileList();
  w.Template("listhead.tpl", std::string(300, 'h') + "\r\nnext\r\n");
  w.Header();
  // The 45 characters beyond 255 are dropped, not carried over into a line of their own.
  EXPECT_EQ(CrLfLines({std::string(255, 'h'), "next"}), w.File("ALLFILES.TXT"));
}

TEST(ListWriterTest, SpaceAsTemplateCharacterFailsInTheCreditBox) {
  ListWriting w;
  SettingsBlock& g = w.global;
  w.UseFileList();
  // "Bye" and the blank line hold no space and pass. The top border starts with one, so the space
  // and the four characters after it are reported as a bad placeholder. Each line is written
  // before the next is expanded, so the first two are already in the file.
  g.TEMPLATECHAR = ' ';
  w.Template("listfoot.tpl", "Bye\r\n");
  EXPECT_EQ(exit_code::kTemplate,
            w.Footer());
  EXPECT_EQ("Error:  \xC9\xCD\xCD\xCD is not a valid template!\r\n",
            w.host.console());
  EXPECT_EQ(CrLfLines({"Bye", ""}), w.File("ALLFILES.TXT"));
}

// The text is expanded before the first file is written, so a bad placeholder leaves both files
// untouched rather than just the second.
TEST(ListWriterTest, InvalidPlaceholderReachesNoList) {
  ListWriting w;
  SettingsBlock& g = w.global;
  w.UseFileList();
  w.UseAvail();
  EXPECT_EQ(exit_code::kTemplate, w.Line(g, "50% off"));
  EXPECT_EQ("Error: % off is not a valid template!\r\n", w.host.console());
  EXPECT_EQ("", w.File("ALLFILES.TXT"));
  EXPECT_EQ("", w.File("AVAIL.TXT"));
}

TEST(ListWriterTest, WrapOnlyEntryLinesWhenAsked) {
  ListWriting w;
  SettingsBlock& g = w.global;
  w.UseFileList();
  // The placeholder moves to the continuation line whole and expands there;
  // widths count the text before expansion.
  const std::string line = std::string(75, 'x') + " %YL00 at %YL10|";
  // The columns that WriteListLine, through EntryIndent, puts before a continuation line under
  // these settings.
  const std::string indent(32, ' ');
  SettingsBlock wrapping = g;
  wrapping.WRAPDESCRIPTION = true;
  // Wrapping needs both the argument and the setting: this call has both and gives two lines, the
  // next two lack one each and give the whole line. %YL10 pads "Host" with six spaces to ten
  // columns, and the bar after it makes the padding visible.
  w.Line(wrapping, line, LineScope::kArea, LinePart::kEntry, true);
  w.Line(wrapping, line, LineScope::kArea, LinePart::kEntry, false);
  w.Line(g, line, LineScope::kArea, LinePart::kEntry, true);
  const std::string whole = std::string(75, 'x') + " Host at Host      |";
  EXPECT_EQ(CrLfLines({std::string(75, 'x') + " ",
                       indent + "Host at Host      |", whole, whole}),
            w.File("ALLFILES.TXT"));
}

TEST(ListWriterTest, HardCutThroughAPlaceholderEndsTheRun) {
  ListWriting w;
  SettingsBlock& g = w.global;
  w.UseFileList();
  g.WRAPDESCRIPTION = true;
  // With no space to break at, the line is cut after 79 characters: 77 letters and "%D", which is
  // no longer a whole placeholder. That is the first piece, so nothing has been written when it
  // fails.
  EXPECT_EQ(exit_code::kTemplate,
            w.Line(g, std::string(77, 'x') + "%DL08", LineScope::kArea,
                   LinePart::kEntry, true));
  EXPECT_EQ("Error: %D is not a valid template!\r\n", w.host.console());
  EXPECT_EQ("", w.File("ALLFILES.TXT"));
}

TEST(ListWriterTest, SharedFileTakesEachLineOnce) {
  struct Case {
    const char* what;
    bool avail, kavail, pavail;
    std::string expected;  // in AVAIL.TXT, the file the three share
  };
  // Counters tell which list a line was expanded for: 2, 3 or 4 files.
  const Case cases[] = {
      {"all three", true, true, true, CrLfLines({"2 files"})},
      {"the owner alone", true, false, false, CrLfLines({"2 files"})},
      {"later lists only", false, true, true, CrLfLines({"3 files"})},
      {"the last alone", false, false, true, CrLfLines({"4 files"})},
      {"none", false, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListWriting w;
    SettingsBlock& g = w.global;
    g.BT = true;
    g.BTAVAILNAME = g.BTKAVAILNAME = g.BTPAVAILNAME = "AVAIL.TXT";
    g.BTADDTOAVAIL = c.avail;
    g.BTADDTOKAVAIL = c.kavail;
    g.BTADDTOPAVAIL = c.pavail;
    // Open in every case, even when AVAIL itself is switched off, because the other two lists
    // write into its file.
    w.Open(ListKind::kAvail, "AVAIL.TXT");
    w.Share(ListKind::kKnownAvail, ListKind::kAvail);
    w.Share(ListKind::kProtAvail, ListKind::kAvail);
    w.list_run.counters[ListKind::kAvail].total.files = 2;
    w.list_run.counters[ListKind::kKnownAvail].total.files = 3;
    w.list_run.counters[ListKind::kProtAvail].total.files = 4;
    // The first selected list of the group supplies the count. With AVAIL off, KnownAvail comes
    // first and writes "3 files"; ProtAvail then finds the handle already used and is skipped.
    w.Line(g, "%FL00 files", LineScope::kList, LinePart::kFooter);
    EXPECT_EQ(c.expected, w.File("AVAIL.TXT"));
  }
}

TEST(ListWriterTest, SharedFrontDoorFileAndSeparateKnownAvail) {
  ListWriting w;
  SettingsBlock& g = w.global;
  g.BT = g.FD = true;
  g.BTADDTOAVAIL = g.BTADDTOKAVAIL = g.BTADDTOPAVAIL = true;
  g.FDADDTOFL = g.FDADDTOSECFL = true;
  g.BTAVAILNAME = g.BTPAVAILNAME = "AVAIL.TXT";
  g.BTKAVAILNAME = "KAVAIL.TXT";
  g.FDFLNAME = g.FDSECFLNAME = "FD.TXT";
  w.Open(ListKind::kAvail, "AVAIL.TXT");
  w.Open(ListKind::kKnownAvail, "KAVAIL.TXT");
  // KnownAvail, with its own file, comes between the two lists that share one, so the writer has
  // to remember all handles used for a line, not just the last.
  w.Share(ListKind::kProtAvail, ListKind::kAvail);
  w.Open(ListKind::kFdFileList, "FD.TXT");
  w.Share(ListKind::kFdSecureFileList, ListKind::kFdFileList);
  w.Footer();
  EXPECT_EQ(kCreditBox, w.File("AVAIL.TXT"));
  EXPECT_EQ(kCreditBox, w.File("KAVAIL.TXT"));
  EXPECT_EQ(kCreditBox, w.File("FD.TXT"));
}

TEST(ListWriterTest, FailedWriteEndsTheRun) {
  ListWriting w;
  SettingsBlock& g = w.global;
  g.BT = g.BTADDTOKAVAIL = true;
  g.BTAVAILNAME = g.BTKAVAILNAME = "AVAIL.TXT";
  w.Open(ListKind::kAvail, "AVAIL.TXT");
  w.Share(ListKind::kKnownAvail, ListKind::kAvail);
  // Measured after the file is opened, to leave exactly 4 free bytes; the line with its CR LF
  // needs 10.
  w.host.SetCapacityBytes(static_cast<std::int64_t>(w.host.UsedBytes()) + 4);
  EXPECT_EQ(exit_code::kOutputList, w.Line(g, "too long"));
  EXPECT_EQ("Error: Couldn't write to AVAIL.TXT!\r\n", w.host.console());
}

// Entry lines gathered for several files reach each file exactly as lines
// written one by one would: around a hand-over in the middle of the area
// and of a wrapped line, with a file shared by two lists, a list without a
// file, area frames before and after, and a footer that counts per list.
TEST(ListWriterTest, GatheredEntryLinesKeepEveryFilesBytes) {
  // Both fixtures get the same state, so a difference between their files can only come from the
  // way the entry lines were written.
  auto prepare = [](ListWriting& w) {
    SettingsBlock& g = w.global;
    w.UseFileList();
    g.BT = g.BTADDTOAVAIL = g.BTADDTOKAVAIL = g.BTADDTOPAVAIL = true;
    g.BTAVAILNAME = g.BTKAVAILNAME = "AVAIL.TXT";
    g.BTPAVAILNAME = "PAVAIL.TXT";  // not created: takes nothing
    g.AREANAME = "Games";
    g.WRAPDESCRIPTION = true;
    w.Open(ListKind::kAvail, "AVAIL.TXT");
    w.Share(ListKind::kKnownAvail, ListKind::kAvail);
    // Different counts let the area footer show which list it was expanded for. KnownAvail's
    // counter is left alone, since AVAIL comes first in their shared file.
    w.list_run.counters[ListKind::kFileList].area.files = 2;
    w.list_run.counters[ListKind::kAvail].area.files = 3;
    w.Template("areahead.tpl", "Area %AL10|\r\n");
    w.Template("areafoot.tpl", "%FL00 files\r\n");
  };
  // Enough lines for several hand-overs; every third wraps, one has a
  // placeholder.
  std::vector<std::string> lines;
  // Every third description is 90 letters long, which makes the line too wide and wraps it; the
  // others have 20 and stay whole.
  for (int i = 0; i < 3000; ++i) {
    std::string line = "FILE" + std::to_string(i) + ".ZIP   " +
                       std::string(static_cast<std::size_t>(i % 3 == 0 ? 90 : 20),
                                   static_cast<char>('a' + i % 26));
    // 1234 is not a multiple of 3, so the placeholder sits in a short line and wrapping can't
    // split it.
    lines.push_back(i == 1234 ? line + " in %AL00" : line);
  }
  const int indent = EntryIndent(SettingsBlock{});
  ListWriting one_by_one, gathered;
  prepare(one_by_one);
  prepare(gathered);
  const SettingsBlock& area = one_by_one.global;
  ASSERT_EQ(-1, one_by_one.AreaHeader(area));
  for (const std::string& line : lines) {
    ASSERT_EQ(-1, one_by_one.Code([&](RunError* e) {
      return WriteWrappedLine(one_by_one.list_run, area, line, indent, e);
    }));
  }
  ASSERT_EQ(-1, one_by_one.AreaFooter(area));
  ASSERT_EQ(-1, gathered.AreaHeader(gathered.global));
  ASSERT_EQ(-1, gathered.Code([&](RunError* e) {
    // Keeps a pointer to the settings passed to BeginEntryLines, so they must outlive it and stay
    // unchanged while lines are gathered.
    EntryLines entry_lines;
    BeginEntryLines(gathered.list_run, gathered.global, &entry_lines);
    for (const std::string& line : lines) {
      if (!WriteEntryLine(gathered.list_run, entry_lines, line, indent, e)) {
        return false;
      }
    }
    // Must come before the area footer: lines still in the buffer would otherwise land after it,
    // or be lost with entry_lines.
    return EndEntryLines(gathered.list_run, entry_lines, e);
  }));
  ASSERT_EQ(-1, gathered.AreaFooter(gathered.global));
  for (const char* name : {"ALLFILES.TXT", "AVAIL.TXT"}) {
    SCOPED_TRACE(name);
    const std::string expected = one_by_one.File(name);
    // More than 196608 bytes, so the 64 KiB buffer must have been handed over more than once
    // before the end of the area.
    EXPECT_GT(expected.size(), 3 * 64 * 1024u);
    EXPECT_EQ(expected, gathered.File(name));
  }
  // rfind from position 0 can match only at the very start, so this checks that the file begins
  // with the area header.
  EXPECT_EQ(0u, gathered.File("AVAIL.TXT").rfind("Area Games     |\r\n", 0));
  const std::string avail = gathered.File("AVAIL.TXT");
  // The last 9 bytes are the footer with AVAIL's own count of 3, not the file list's 2.
  EXPECT_EQ("3 files\r\n", avail.substr(avail.size() - 9));
}

// A gathered buffer that one file cannot take names that file's list, also
// when the list writes into the file of a list before it; the files before
// it in the order of the lists took it.
TEST(ListWriterTest, FailedHandOverNamesItsList) {
  const std::string line = "FILE.ZIP " + std::string(100, 'x');
  struct Case {
    const char* what;
    int lines;  // written before EndEntryLines
  };
  const Case cases[] = {
      {"at the end of the area", 3},
      {"in the middle of the area", 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListWriting w;
    SettingsBlock& g = w.global;
    w.UseFileList();
    g.BT = g.BTADDTOKAVAIL = true;
    g.BTAVAILNAME = g.BTKAVAILNAME = "AVAIL.TXT";
    w.Open(ListKind::kAvail, "AVAIL.TXT");
    w.Share(ListKind::kKnownAvail, ListKind::kAvail);
    // Room for the first file's share of what is handed over first, not for
    // the second's.
    const std::size_t first_share =
        std::min<std::size_t>(c.lines * (line.size() + 2), 70 * 1024);
    w.host.SetCapacityBytes(static_cast<std::int64_t>(w.host.UsedBytes() +
                                                      first_share + 10));
    EXPECT_EQ(exit_code::kOutputList, w.Code([&](RunError* e) {
      EntryLines entry_lines;
      BeginEntryLines(w.list_run, g, &entry_lines);
      for (int i = 0; i < c.lines; ++i) {
        // In the longer case the failure already comes from here, when the full buffer is handed
        // over, and EndEntryLines below is not reached.
        if (!WriteEntryLine(w.list_run, entry_lines, line, 0, e)) return false;
      }
      return EndEntryLines(w.list_run, entry_lines, e);
    }));
    EXPECT_EQ("Error: Couldn't write to AVAIL.TXT!\r\n", w.host.console());
    // What the first file took stays there; a failure at a later file does not undo it.
    EXPECT_FALSE(w.File("ALLFILES.TXT").empty());
    EXPECT_TRUE(w.File("AVAIL.TXT").empty());
  }
}

}  // namespace
