/*
 * Runs PackLists against an in-memory host and checks which lists are packed, what the console
 * shows, how swap space is reserved, which exit codes come back and which lists are deleted. The
 * fixture gives every list its own names; a test then turns switches on, packs, and compares the
 * child calls and file removals that the host recorded. PackLists leaves the swap area reserved,
 * so each run is followed by a release. Tests that need a host of their own build a second PackRun
 * and copy the fixture's settings into it as a template.
 */
#include "pack/packer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "frame/run_test_support.h"
#include "host/fault_host.h"
#include "host/memory_host.h"
#include "pack/swap.h"

namespace {

// Releases the swap area as Run does; the swap file must go.
void ReleaseSwap(host::Host& h, SwapArea* swap) {
  std::string left;
  EXPECT_TRUE(ReleaseSwapArea(h, swap, &left)) << left;
}

// What the packer works with in a run: the host, the console, the settings
// and the swap area.
struct PackRun {
  explicit PackRun(host::Host& h) : host(h), console(h) {}

  // Runs PackLists as Run does: the exit code (0 when it passed), the error
  // shown on the console.
  int Pack() {
    // ExitCodeOf turns the bool and RunError of PackLists into one number the tests can compare.
    // No report is passed, so PackLists falls back on its own unused one.
    return ExitCodeOf(
        [this](RunError* e) {
          return PackLists(host, console, settings, &swap, e);
        },
        0, &console);
  }

  host::Host& host;
  Console console;
  SettingsBlock settings;
  // Carries state from one run to the next: PackLists clears ems_allowed when SWAPTOEMS is off and
  // does not set it again. Tests that reuse the run therefore assign a new SwapArea between cases.
  SwapArea swap;
};

// Host paths, while the settings hold DOS names. With drive C: mapped to /c, C:\PACK\PKZIP.EXE is
// started as /c/PACK/PKZIP.EXE.
constexpr char kArchiver[] = "/c/PACK/PKZIP.EXE";
constexpr char kSwapPath[] = "/c/TMP/veldrix.swp";

/// A run whose lists are written and closed: the archiver and the lists are
/// on drive C:, every list and archive has a name of its own, nothing is
/// switched on.
struct PackerTest : public ::testing::Test {
  PackerTest() : run(host) {
    host.SetEnv("VELDRIX_DRIVE_C", "/c");
    host.AddFile(kArchiver, "");
    host.AddDirectory("/c/TMP");
    host.AddDirectory("/c/LISTS");
    // The size of the region to swap. It comes back in the console line "Used 12345 bytes for
    // swapping." and is the limit that the free space is measured against in
    // NoSwapSpaceEndsTheRun.
    host.SetHeapBytes(12345);
    SettingsBlock& s = run.settings;
    s.PACKCOMMAND = "C:\\PACK\\PKZIP.EXE";
    s.PACKPARAMETERS = "-a -ex";
    s.TEMPDIR = "C:\\TMP\\";
    s.FLNAME = "C:\\LISTS\\ALLFILES.TXT";
    s.FLPACKNAME = "C:\\LISTS\\ALLFILES.ZIP";
    s.BTAVAILNAME = "C:\\LISTS\\AVAIL.TXT";
    s.BTPACKAVAILNAME = "C:\\LISTS\\AVAIL.ZIP";
    s.BTKAVAILNAME = "C:\\LISTS\\KAVAIL.TXT";
    s.BTPACKKAVAILNAME = "C:\\LISTS\\KAVAIL.ZIP";
    s.BTPAVAILNAME = "C:\\LISTS\\PAVAIL.TXT";
    s.BTPACKPAVAILNAME = "C:\\LISTS\\PAVAIL.ZIP";
    s.FDFLNAME = "C:\\LISTS\\FDFL.TXT";
    s.FDPACKFLNAME = "C:\\LISTS\\FDFL.ZIP";
    s.FDSECFLNAME = "C:\\LISTS\\FDSEC.TXT";
    s.FDPACKSECFLNAME = "C:\\LISTS\\FDSEC.ZIP";
  }

  /// Runs PackLists as Run would: the exit code (0 when it returned), with
  /// the swap area released afterwards.
  int Pack() {
    int code = run.Pack();
    // Looked at after PackLists has returned and before the release, the one moment at which a
    // reserved swap file can still be seen from here.
    swap_file_during_run = host.Exists(kSwapPath);
    ReleaseSwap(host, &run.swap);
    return code;
  }

  /// The (archive, list) pairs the archiver was started with, checking the
  /// program and the parameters of every start.
  std::vector<std::pair<std::string, std::string>> Packed() {
    // The host keeps adding to child_calls, so a test that packs several times must clear them
    // between runs or it gets the pairs of earlier cases too.
    std::vector<std::pair<std::string, std::string>> packed;
    for (const host::MemoryHost::ChildCall& call : host.child_calls) {
      EXPECT_EQ(kArchiver, call.program);
      // The command tail is split at its spaces: "-a -ex" gives two arguments, the archive and the
      // list one each.
      EXPECT_EQ(4u, call.args.size());
      // EXPECT_EQ does not stop the function, so a call with another number of arguments is left
      // out here before it is indexed.
      if (call.args.size() != 4) continue;
      EXPECT_EQ("-a", call.args[0]);
      EXPECT_EQ("-ex", call.args[1]);
      packed.emplace_back(call.args[2], call.args[3]);
    }
    return packed;
  }

  // Must stay above run: members are constructed in the order of declaration, and run keeps a
  // reference to host and builds its console from it.
  host::MemoryHost host;
  PackRun run;
  bool swap_file_during_run = false;
};

using Pairs = std::vector<std::pair<std::string, std::string>>;
// The archive comes first, as on the archiver's command line. The names keep their DOS spelling
// because PackLists hands them on unchanged; the program is what gets mapped to a host path.
const std::pair<std::string, std::string> kFl{"C:\\LISTS\\ALLFILES.ZIP",
                                              "C:\\LISTS\\ALLFILES.TXT"};
const std::pair<std::string, std::string> kAvail{"C:\\LISTS\\AVAIL.ZIP",
                                                 "C:\\LISTS\\AVAIL.TXT"};
const std::pair<std::string, std::string> kKAvail{"C:\\LISTS\\KAVAIL.ZIP",
                                                  "C:\\LISTS\\KAVAIL.TXT"};
const std::pair<std::string, std::string> kPAvail{"C:\\LISTS\\PAVAIL.ZIP",
                                                  "C:\\LISTS\\PAVAIL.TXT"};
const std::pair<std::string, std::string> kFdFl{"C:\\LISTS\\FDFL.ZIP",
                                                "C:\\LISTS\\FDFL.TXT"};
const std::pair<std::string, std::string> kFdSec{"C:\\LISTS\\FDSEC.ZIP",
                                                 "C:\\LISTS\\FDSEC.TXT"};

// A BinkleyTerm or FrontDoor list needs both its family switch and its own pack switch. The
// FileList is packed on FLPACKFL alone; FL is set as well because it decides whether DELLISTS
// deletes that list.
void AllPackSwitches(SettingsBlock& s) {
  s.FL = s.BT = s.FD = true;
  s.FLPACKFL = s.BTPACKAVAIL = s.BTPACKKAVAIL = s.BTPACKPAVAIL = true;
  s.FDPACKFL = s.FDPACKSECFL = true;
}

// Covers the pack table row by row. The expected pairs are compared as a sequence, so a change in
// the order of the rows fails here just as a missing or extra archiver run does.
TEST_F(PackerTest, PackTableRows) {
  struct Case {
    const char* title;
    std::function<void(SettingsBlock&)> setup;
    Pairs expected;
  };
  const Case cases[] = {
      {"nothing switched on", [](SettingsBlock&) {}, {}},
      {"every row in order", AllPackSwitches,
       {kFl, kAvail, kKAvail, kPAvail, kFdFl, kFdSec}},
      {"FileList packed without FL",
       [](SettingsBlock& s) { s.FLPACKFL = true; }, {kFl}},
      {"BT off skips its rows",
       [](SettingsBlock& s) {
         AllPackSwitches(s);
         s.BT = false;
       },
       {kFl, kFdFl, kFdSec}},
      {"FD off skips its rows",
       [](SettingsBlock& s) {
         AllPackSwitches(s);
         s.FD = false;
       },
       {kFl, kAvail, kKAvail, kPAvail}},
      {"BT lists without their switches", [](SettingsBlock& s) { s.BT = true; },
       {}},
      {"KNOWNAVAIL archive equal to AVAIL's, AVAIL not packed",
       [](SettingsBlock& s) {
         // BTPACKAVAIL stays off, yet the KNOWNAVAIL row is skipped: the archive names are
         // compared without a look at the earlier row's switch, so nothing is packed at all.
         s.BT = s.BTPACKKAVAIL = true;
         s.BTPACKKAVAILNAME = s.BTPACKAVAILNAME;
       },
       {}},
      {"KNOWNAVAIL archive equal to AVAIL's",
       [](SettingsBlock& s) {
         AllPackSwitches(s);
         s.BTPACKKAVAILNAME = s.BTPACKAVAILNAME;
       },
       {kFl, kAvail, kPAvail, kFdFl, kFdSec}},
      {"PROTAVAIL archive equal to KNOWNAVAIL's only",
       [](SettingsBlock& s) {
         // The later row gives way: KNOWNAVAIL keeps the shared archive and PROTAVAIL is dropped.
         AllPackSwitches(s);
         s.BTPACKPAVAILNAME = s.BTPACKKAVAILNAME;
       },
       {kFl, kAvail, kKAvail, kFdFl, kFdSec}},
      {"PROTAVAIL archive equal to AVAIL's",
       [](SettingsBlock& s) {
         // PROTAVAIL is compared with AVAIL too, not just with the row directly before it.
         AllPackSwitches(s);
         s.BTPACKPAVAILNAME = s.BTPACKAVAILNAME;
       },
       {kFl, kAvail, kKAvail, kFdFl, kFdSec}},
      {"PROTAVAIL compared even with the other rows off",
       [](SettingsBlock& s) {
         s.BT = s.BTPACKPAVAIL = true;
         s.BTPACKPAVAILNAME = s.BTPACKKAVAILNAME;
       },
       {}},
      {"names compared as exact text",
       [](SettingsBlock& s) {
         // Both names mean the same file under DOS, but the comparison is by exact text. The
         // archiver is therefore started twice, the second time with the lower-case name.
         s.BT = s.BTPACKAVAIL = s.BTPACKKAVAIL = true;
         s.BTPACKKAVAILNAME = "c:\\lists\\avail.zip";
       },
       {kAvail, {"c:\\lists\\avail.zip", "C:\\LISTS\\KAVAIL.TXT"}}},
      {"secure list archive equal to the FD list's",
       [](SettingsBlock& s) {
         // The same rule as for BinkleyTerm: FDPACKFL is off, and the equal archive name still
         // keeps the secure list from being packed.
         s.FD = s.FDPACKSECFL = true;
         s.FDPACKSECFLNAME = s.FDPACKFLNAME;
       },
       {}},
      {"FD lists each packed",
       [](SettingsBlock& s) { s.FD = s.FDPACKFL = s.FDPACKSECFL = true; },
       {kFdFl, kFdSec}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // The cases share the fixture's host and run, so calls, settings and swap area are put back
    // around each one; otherwise a switch set by one case would stay on in the next.
    host.child_calls.clear();
    SettingsBlock saved = run.settings;
    c.setup(run.settings);
    EXPECT_EQ(0, Pack());
    EXPECT_EQ(c.expected, Packed());
    // The swap area is reserved whether or not anything is packed.
    EXPECT_TRUE(swap_file_during_run);
    EXPECT_FALSE(host.Exists(kSwapPath));
    run.settings = saved;
    run.swap = SwapArea();
  }
}

TEST_F(PackerTest, ConsolePicture) {
  run.settings.FLPACKFL = true;
  // The hook plays the archiver while PackLists waits for it. Its line ends in a bare line feed,
  // which must reach the console unchanged between the lines of RunPacker.
  host.on_child = [](const host::MemoryHost::ChildCall&,
                     host::MemoryHost& h) {
    EXPECT_TRUE(h.Exists(kSwapPath));  // held while the archiver runs
    h.WriteConsole("  adding: ALLFILES.TXT (deflated 71%)\n");
  };
  EXPECT_EQ(0, Pack());
  EXPECT_EQ(
      "Executing:\r\n"
      "\r\n"
      "C:\\PACK\\PKZIP.EXE -a -ex C:\\LISTS\\ALLFILES.ZIP "
      "C:\\LISTS\\ALLFILES.TXT\r\n"
      "  adding: ALLFILES.TXT (deflated 71%)\n"
      "\r\n"
      "Used 12345 bytes for swapping.\r\n"
      "\r\n"
      "\r\n",
      host.console());
}

// On a terminal the status line is preceded by control sequences: cursor up one line, carriage
// return, erase to the end of the line. The second "Executing:" thus takes the place of the last
// blank line that the first archiver run left behind.
TEST_F(PackerTest, ConsolePictureOnTerminalAndForTwoLists) {
  host.SetTerminal(true);
  SettingsBlock& s = run.settings;
  s.FD = s.FDPACKFL = s.FDPACKSECFL = true;
  EXPECT_EQ(0, Pack());
  auto picture = [](const std::string& archive, const std::string& list) {
    return "\x1b[1A\r\x1b[KExecuting:\r\n\r\nC:\\PACK\\PKZIP.EXE -a -ex " +
           archive + " " + list +
           "\r\n\r\nUsed 12345 bytes for swapping.\r\n\r\n\r\n";
  };
  EXPECT_EQ(picture(kFdFl.first, kFdFl.second) +
                picture(kFdSec.first, kFdSec.second),
            host.console());
}

TEST_F(PackerTest, NoSwappingStartsDirectly) {
  SettingsBlock& s = run.settings;
  // With both switches off PackLists skips PrepareSwapArea, and RunPacker goes through StartChild
  // instead of RunWithSwap.
  s.SWAPTOEMS = s.SWAPTODISK = false;
  s.FLPACKFL = true;
  host.SetFreeBytes(0);  // would not do for a swap file
  EXPECT_EQ(0, Pack());
  EXPECT_FALSE(swap_file_during_run);
  EXPECT_TRUE(host.files_written.empty());
  EXPECT_EQ(Pairs{kFl}, Packed());
  // swap_size is still 0, so the "Used" line is left out and the three blank lines around it
  // follow one another.
  EXPECT_EQ(
      "Executing:\r\n"
      "\r\n"
      "C:\\PACK\\PKZIP.EXE -a -ex C:\\LISTS\\ALLFILES.ZIP "
      "C:\\LISTS\\ALLFILES.TXT\r\n"
      "\r\n"
      "\r\n"
      "\r\n",
      host.console());
}

// Shows which kind of swap space is chosen. EMS wins where it is present and allowed, even when
// the disk is allowed too; in the other cases the file serves, also with SWAPTODISK off.
TEST_F(PackerTest, SwapSwitches) {
  struct Case {
    const char* title;
    bool ems;
    bool disk;
    bool ems_present;
    bool expect_ems;
    bool expect_file;
  };
  const Case cases[] = {
      {"defaults, host without EMS", true, true, false, false, true},
      {"EMS only: the file still serves", true, false, false, false, true},
      {"disk only", false, true, false, false, true},
      {"EMS present and allowed", true, true, true, true, false},
      {"EMS present but not allowed", false, true, true, false, true},
      {"EMS only, present", true, false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    host::MemoryHost h;
    h.SetEnv("VELDRIX_DRIVE_C", "/c");
    h.AddFile(kArchiver, "");
    h.AddDirectory("/c/TMP");
    PackRun state(h);
    state.settings = run.settings;
    state.settings.SWAPTOEMS = c.ems;
    state.settings.SWAPTODISK = c.disk;
    state.settings.FLPACKFL = true;
    bool ems_held = false;
    // Without these hooks the area finds no EMS. With them, ems_held follows the memory from
    // allocation to release, so a forgotten release shows up at the end of the case.
    if (c.ems_present) {
      state.swap.ems.present = [] { return true; };
      state.swap.ems.allocate = [&ems_held](std::int64_t, int* handle) {
        *handle = 1;
        // The assignment does two things: it records that the memory is held and returns true,
        // which reports the allocation as successful.
        return ems_held = true;
      };
      state.swap.ems.page_frame = [] { return 0xD000; };
      state.swap.ems.release = [&ems_held](int) { ems_held = false; };
    }
    state.Pack();
    // Checked before ReleaseSwap, while the reservation is still in place.
    EXPECT_EQ(c.expect_ems, state.swap.ems_reserved);
    EXPECT_EQ(c.expect_file, state.swap.swap_file_reserved);
    EXPECT_EQ(c.expect_file, h.Exists(kSwapPath));
    EXPECT_EQ(1u, h.child_calls.size());
    // RunPacker writes this line after the archiver has ended well, so it also proves the success
    // of the run, whose exit code is not looked at. This host was given no heap size, hence a
    // number other than the fixture's 12345.
    EXPECT_NE(std::string::npos,
              h.console().find("Used 65536 bytes for swapping.\r\n"));
    ReleaseSwap(h, &state.swap);
    // In the EMS cases this holds because the release hook was called; in the file cases the
    // memory was never taken.
    EXPECT_FALSE(ems_held);
    EXPECT_FALSE(h.Exists(kSwapPath));
  }
}

TEST_F(PackerTest, NoSwapSpaceEndsTheRun) {
  struct Case {
    const char* title;
    bool ems;
    bool disk;
    std::int64_t free;
  };
  // The file needs more room than the region itself: 12345 bytes free for a region of 12345 bytes
  // is already a failure.
  const Case cases[] = {
      {"free space equal to the region", true, true, 12345},
      {"no free space", true, true, 0},
      {"EMS only, no EMS, no room for the file", true, false, 100},
      {"disk only, no room", false, true, 12345},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    host.console().clear();
    host.child_calls.clear();
    host.SetFreeBytes(c.free);
    run.swap = SwapArea();
    // Nothing is to be packed, and the run ends all the same.
    run.settings.SWAPTOEMS = c.ems;
    run.settings.SWAPTODISK = c.disk;
    EXPECT_EQ(8, Pack());
    // The message stands alone, without "Executing:", because the space is reserved before the
    // first row of the pack table is looked at.
    EXPECT_EQ("Error: Unable to allocate swap space!\r\n", host.console());
    EXPECT_FALSE(swap_file_during_run);
    EXPECT_TRUE(host.child_calls.empty());
  }
}

// Here the child does not start at all, so the message carries no reason in parentheses, unlike
// that of an archiver that ran and failed.
TEST_F(PackerTest, FailedStartEndsTheRun) {
  struct Case {
    const char* title;
    bool swapping;
    std::string command;
    int child_result;  // negative: as the file system says
  };
  const Case cases[] = {
      {"archiver missing, with swap area", true, "C:\\PACK\\NOZIP.EXE", -1},
      {"archiver missing, started directly", false, "C:\\PACK\\NOZIP.EXE",
       -1},
      {"not enough memory", true, "C:\\PACK\\PKZIP.EXE", 8},
      {"access denied, started directly", false, "C:\\PACK\\PKZIP.EXE", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    host::MemoryHost h;
    h.SetEnv("VELDRIX_DRIVE_C", "/c");
    h.AddFile(kArchiver, "");
    h.AddDirectory("/c/TMP");
    h.SetHeapBytes(12345);
    // A negative result leaves the host's own behaviour in place: the start then fails because
    // NOZIP.EXE was not added as a file.
    if (c.child_result >= 0) h.SetChildResult(c.child_result);
    PackRun state(h);
    state.settings = run.settings;
    SettingsBlock& s = state.settings;
    // Both switches move together, so the cases cover the two ways of starting a child,
    // RunWithSwap and StartChild.
    s.SWAPTOEMS = s.SWAPTODISK = c.swapping;
    s.PACKCOMMAND = c.command;
    // All rows and the deletion are asked for, so that a run which carried on after the failure
    // would be caught by the checks below.
    AllPackSwitches(s);
    s.DELLISTS = true;
    h.AddFile("/c/LISTS/ALLFILES.TXT", "list");
    int code = state.Pack();
    EXPECT_EQ(6, code);
    // The error follows the command line directly, since RunPacker returns before it writes its
    // closing blank lines.
    EXPECT_EQ("Executing:\r\n\r\n" + c.command +
                  " -a -ex C:\\LISTS\\ALLFILES.ZIP C:\\LISTS\\ALLFILES.TXT\r\n"
                  "Error: Couldn't pack C:\\LISTS\\ALLFILES.TXT!\r\n",
              h.console());
    // The first failure ends the run: no further row, no deletion.
    EXPECT_EQ(1u, h.child_calls.size());
    EXPECT_TRUE(h.Exists("/c/LISTS/ALLFILES.TXT"));
    // Run releases the swap area after the fatal error as well.
    EXPECT_EQ(c.swapping, h.Exists(kSwapPath));
    ReleaseSwap(h, &state.swap);
    EXPECT_FALSE(h.Exists(kSwapPath));
    EXPECT_EQ(0u, h.OpenFileCount());
  }
}

// An archiver that fails has not packed the list: the run ends there with
// its status, before any further row and before DELLISTS deletes anything.
TEST_F(PackerTest, FailedArchiverEndsTheRun) {
  struct Case {
    const char* title;
    host::ChildEnd end;
    const char* reason;
  };
  // The exit code comes first in ChildEnd, then the signal. The second case has exit code 0, so a
  // check of the exit code alone would take the killed archiver for a success and let the list be
  // deleted.
  const Case cases[] = {
      {"exit code", {12, 0}, "archiver exit code 12"},
      {"signal", {0, 9}, "archiver ended by signal 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    host.console().clear();
    host.child_calls.clear();
    run.swap = SwapArea();
    // AVAIL.TXT belongs to the row that must not be reached; its survival shows that the deletion
    // did not run either.
    for (const char* path : {"/c/LISTS/ALLFILES.TXT", "/c/LISTS/AVAIL.TXT"}) {
      host.AddFile(path, "list");
    }
    SettingsBlock& s = run.settings;
    s.FL = s.FLPACKFL = true;
    s.BT = s.BTPACKAVAIL = true;
    s.DELLISTS = true;
    host.SetChildEnd(c.end);
    host.on_child = [](const host::MemoryHost::ChildCall&, host::MemoryHost& h) {
      h.WriteConsole("zip error: Nothing to do!\r\n");
    };
    EXPECT_EQ(6, Pack());
    // One start was recorded, for the FileList; the AVAIL row, though switched on, was not tried.
    EXPECT_EQ((Pairs{kFl}), Packed());
    EXPECT_EQ("Executing:\r\n\r\nC:\\PACK\\PKZIP.EXE -a -ex "
              "C:\\LISTS\\ALLFILES.ZIP C:\\LISTS\\ALLFILES.TXT\r\n"
              "zip error: Nothing to do!\r\n"
              "Error: Couldn't pack C:\\LISTS\\ALLFILES.TXT (" +
                  std::string(c.reason) + ")!\r\n",
              host.console());
    EXPECT_TRUE(host.Exists("/c/LISTS/ALLFILES.TXT"));
    EXPECT_TRUE(host.Exists("/c/LISTS/AVAIL.TXT"));
  }
}

// In the order in which DeleteLists goes through its table. The cases below pick lists by index
// and compare the removals in sequence, so the two orders must stay the same.
const char* const kListPaths[] = {
    "/c/LISTS/ALLFILES.TXT", "/c/LISTS/AVAIL.TXT", "/c/LISTS/KAVAIL.TXT",
    "/c/LISTS/PAVAIL.TXT",   "/c/LISTS/FDFL.TXT",  "/c/LISTS/FDSEC.TXT",
};

// Deletion follows the family switches FL, BT and FD, not the pack switches. On a failure, removed
// holds the lists that went before it: with AVAIL missing, ALLFILES.TXT is already deleted, the
// run ends with code 5, and the four later lists stay.
TEST_F(PackerTest, DeleteLists) {
  struct Case {
    const char* title;
    std::function<void(SettingsBlock&)> setup;
    std::vector<std::string> missing;  // list files not on disk
    int code;
    std::string message;
    std::vector<std::string> removed;
  };
  const std::vector<std::string> all(std::begin(kListPaths),
                                     std::end(kListPaths));
  const Case cases[] = {
      {"every family, nothing packed",
       [](SettingsBlock& s) { s.FL = s.BT = s.FD = true; }, {}, 0, "", all},
      {"packed lists deleted too", AllPackSwitches, {}, 0, "", all},
      {"only FL", [](SettingsBlock& s) { s.FL = true; }, {}, 0, "",
       {all[0]}},
      {"only BT", [](SettingsBlock& s) { s.BT = true; }, {}, 0, "",
       {all[1], all[2], all[3]}},
      {"only FD", [](SettingsBlock& s) { s.FD = true; }, {}, 0, "",
       {all[4], all[5]}},
      {"FileList packed but FL off: not deleted",
       [](SettingsBlock& s) { s.FLPACKFL = true; }, {}, 0, "", {}},
      {"unconfigured list skipped",
       [](SettingsBlock& s) {
         s.BT = true;
         // An empty name is passed over and the run goes on to PROTAVAIL instead of failing.
         s.BTKAVAILNAME.clear();
       },
       {}, 0, "", {all[1], all[3]}},
      {"lists sharing one file deleted once",
       [](SettingsBlock& s) {
         // All three rows now name AVAIL.TXT. The first deletes it; the other two are skipped as
         // already done, where a second attempt would find no file and end the run with code 5.
         s.BT = true;
         s.BTKAVAILNAME = s.BTAVAILNAME;
         s.BTPAVAILNAME = s.BTAVAILNAME;
       },
       {}, 0, "", {all[1]}},
      {"FileList missing",
       [](SettingsBlock& s) { s.FL = s.BT = s.FD = true; }, {all[0]}, 5,
       "Couldn't delete FileList", {}},
      {"AVAIL missing",
       [](SettingsBlock& s) { s.FL = s.BT = s.FD = true; }, {all[1]}, 5,
       "Couldn't delete AVAIL filelist", {all[0]}},
      {"KNOWNAVAIL missing",
       [](SettingsBlock& s) { s.FL = s.BT = s.FD = true; }, {all[2]}, 5,
       "Couldn't delete KNOWNAVAIL filelist", {all[0], all[1]}},
      {"PROTAVAIL missing", [](SettingsBlock& s) { s.BT = true; }, {all[3]},
       5, "Couldn't delete PROTAVAIL filelist", {all[1], all[2]}},
      {"FD list missing", [](SettingsBlock& s) { s.FD = true; }, {all[4]}, 5,
       "Couldn't delete FD filelist", {}},
      {"FD secure list missing", [](SettingsBlock& s) { s.FD = true; },
       {all[5]}, 5, "Couldn't delete FD secure-filelist", {all[4]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    host::MemoryHost h;
    h.SetEnv("VELDRIX_DRIVE_C", "/c");
    h.AddFile(kArchiver, "");
    h.AddDirectory("/c/TMP");
    for (const char* path : kListPaths) h.AddFile(path, "list");
    for (const std::string& path : c.missing) h.RemoveFile(path);
    // The RemoveFile calls that set up the case may be recorded as well; clearing leaves just the
    // removals made by the run and the release.
    h.files_removed.clear();
    PackRun state(h);
    state.settings = run.settings;
    state.settings.DELLISTS = true;
    c.setup(state.settings);
    int code = state.Pack();
    ReleaseSwap(h, &state.swap);
    EXPECT_EQ(c.code, code);
    std::vector<std::string> removed = h.files_removed;
    // Stops the test here if nothing was removed, because back and pop_back need at least one
    // element.
    ASSERT_FALSE(removed.empty());
    EXPECT_EQ(kSwapPath, removed.back());  // released last, as Run does
    removed.pop_back();
    EXPECT_EQ(c.removed, removed);
    // Only the end of the console is compared, so a case may have archiver output before the
    // error. The size is asserted first, as the subtraction would wrap around on a shorter text.
    if (c.code != 0) {
      std::string console = h.console();
      std::string error = "Error: " + c.message + "!\r\n";
      ASSERT_GE(console.size(), error.size());
      EXPECT_EQ(error, console.substr(console.size() - error.size()));
    }
  }
}

// Everything is packed and DELLISTS keeps its default, so the swap file is the one thing removed
// from the host.
TEST_F(PackerTest, NoDeletionWithoutDelLists) {
  for (const char* path : kListPaths) host.AddFile(path, "list");
  AllPackSwitches(run.settings);
  EXPECT_EQ(0, Pack());
  EXPECT_EQ(std::vector<std::string>{kSwapPath}, host.files_removed);
}

// Puts a failing layer between PackLists and the in-memory host. Nothing is switched on for
// packing, so no archiver file is needed, and the error is all the console shows.
TEST_F(PackerTest, HostFailures) {
  using host::CallKind;
  struct Case {
    const char* title;
    CallKind kind;
    int code;
    const char* console;
  };
  const Case cases[] = {
      {"swap file cannot be created", CallKind::kCreateUniqueFile, 8,
       "Error: Unable to allocate swap space!\r\n"},
      {"free space cannot be had", CallKind::kFreeBytes, 8,
       "Error: Unable to allocate swap space!\r\n"},
      {"list cannot be deleted", CallKind::kRemoveFile, 5,
       "Error: Couldn't delete FileList!\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    host::MemoryHost memory;
    memory.SetEnv("VELDRIX_DRIVE_C", "/c");
    memory.AddDirectory("/c/TMP");
    memory.AddFile("/c/LISTS/ALLFILES.TXT", "list");
    host::FaultHost faults(memory);
    // Persistent: a swap file that cannot be made under its name is tried
    // under another.
    faults.FailCall(c.kind, 1, c.kind == CallKind::kCreateUniqueFile);
    PackRun state(faults);
    state.settings = run.settings;
    state.settings.FL = true;
    state.settings.DELLISTS = true;
    int code = state.Pack();
    ReleaseSwap(faults, &state.swap);
    EXPECT_EQ(c.code, code);
    // Read from the inner host, to which the failing layer passes the console output on.
    EXPECT_EQ(c.console, memory.console());
    EXPECT_FALSE(memory.Exists(kSwapPath));
    EXPECT_EQ(0u, memory.OpenFileCount());
  }
}

}  // namespace
