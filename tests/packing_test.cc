// The archiver runs of a whole run in memory: which lists are packed under
// which archive names, what DELLISTS deletes, the console around each run,
// a failing archiver, and the swap file in the temporary directory. The
// archiver is a stand-in that the in-memory host starts; what a real child
// process gets is tested end to end (archiver_e2e_test.cc).

#include <gtest/gtest.h>

#include <string>

#include "host/memory_host.h"
#include "tests/memory_mailbox.h"
#include "tests/program_text.h"

namespace {

using ChildCall = host::MemoryHost::ChildCall;

const Lines kNames = {"SYSTEMNAME=S", "SYSOPNAME=O"};

// The words of a command tail, split at runs of blanks.
Lines Words(const std::string& text) {
  Lines words;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t blank = text.find(' ', at);
    if (blank == std::string::npos) blank = text.size();
    if (blank > at) words.push_back(text.substr(at, blank - at));
    at = blank + 1;
  }
  return words;
}

// The arguments of every archiver run so far.
std::vector<Lines> ArchiverRuns(MemoryMailbox& box) {
  std::vector<Lines> runs;
  for (const ChildCall& call : box.host().child_calls) {
    runs.push_back(call.args);
  }
  return runs;
}

// One area in AREA holding FOO.ZIP with its description, templates that
// put nothing but the entries into the lists, and an archiver that says
// "packing" and makes the archive (the name before the list), noting the
// permission bits of the swap file while it runs.
struct PackMailbox {
  PackMailbox() {
    WriteTemplates(box, {}, {}, {}, {});
    WriteFileMasks(box, {"*.ZIP"}, {});
    box.Write("AREA/FOO.ZIP", "foo");
    box.Write("AREA/files.bbs", CrLf({"FOO.ZIP      Foo"}));
    box.Write("PACKER.SH", "");
    box.host().on_child = [this](const ChildCall& call, host::MemoryHost& h) {
      h.console() += "packing\n";
      swap_modes.push_back(h.Mode("/box/TMP/veldrix.swp"));
      h.AddFile("/box/" + call.args[call.args.size() - 2], "archived\n");
    };
  }
  MemoryMailbox box;
  std::vector<unsigned> swap_modes;
};

Lines PackConfig(const Lines& extra) {
  return Join({{"[GLOBAL]"}, kNames,
               {"FL=YES", "FLADDTOFL=YES", "FLNAME=ALL.TXT", "FLPACKFL=YES",
                "FLPACKNAME=ALL.ARC", "PACKCOMMAND=PACKER.SH",
                "PACKPARAMETERS=-a"},
               extra, {"[AREA]", "AREADIR=AREA"}});
}

// The console of a run of config up to the end of what the stand-in says
// when it packs the one list.
std::string PackingConsole(const Lines& config) {
  return ConsoleAfterChecks(config) +
         "Processing Area: \r\n"
         "Executing:\r\n\r\nPACKER.SH -a ALL.ARC ALL.TXT\r\n"
         "packing\n\r\n";
}

const char kUsed[] = "Used 65536 bytes for swapping.\r\n\r\n\r\n";

// With swapping, the swap file is there, private, while the archiver runs,
// and gone afterwards; the line after the archiver's output tells its size.
TEST(Packing, SwapFileWhileTheArchiverRuns) {
  PackMailbox pack;
  const Lines config = PackConfig({});
  pack.box.Write("VELDRIX.CFG", CrLf(config));
  ExpectFinished(pack.box.Run(), PackingConsole(config) + kUsed);
  EXPECT_EQ((std::vector<Lines>{{"-a", "ALL.ARC", "ALL.TXT"}}),
            ArchiverRuns(pack.box));
  EXPECT_EQ(std::vector<unsigned>{0600}, pack.swap_modes);
  EXPECT_EQ(Lines{}, pack.box.Names("TMP"));
  EXPECT_EQ("archived\n", pack.box.Read("ALL.ARC"));
}

// Without swapping there is neither swap file nor "Used" line; FD is NO, so
// its row is skipped whatever FDPACKFL says.
TEST(Packing, WithoutSwapping) {
  PackMailbox pack;
  const Lines config =
      PackConfig({"SWAPTOEMS=NO", "SWAPTODISK=NO", "FDPACKFL=YES",
                  "FDPACKFLNAME=FD.ARC", "FDFLNAME=FD.TXT"});
  pack.box.Write("VELDRIX.CFG", CrLf(config));
  ExpectFinished(pack.box.Run(), PackingConsole(config) + "\r\n\r\n");
  EXPECT_EQ(std::vector<unsigned>{0}, pack.swap_modes);
  EXPECT_EQ(1u, pack.box.host().child_calls.size());
  EXPECT_EQ(Lines{}, pack.box.Names("TMP"));
}

// An archiver that moves the list into the archive: the DELLISTS deletion
// then fails (exit code 5), and the swap file still goes.
TEST(Packing, FailedDeletionLeavesNoSwapFile) {
  PackMailbox pack;
  auto archive = pack.box.host().on_child;
  pack.box.host().on_child = [archive](const ChildCall& call,
                                       host::MemoryHost& h) {
    archive(call, h);
    h.RemoveFile("/box/" + call.args.back());
  };
  const Lines config = PackConfig({"DELLISTS=YES"});
  pack.box.Write("VELDRIX.CFG", CrLf(config));
  RunResult result = pack.box.Run();
  EXPECT_EQ(5, result.exit_code);
  EXPECT_EQ(PackingConsole(config) + kUsed +
                Fatal("Couldn't delete FileList"),
            result.output);
  EXPECT_EQ(std::vector<unsigned>{0600}, pack.swap_modes);
  EXPECT_EQ(Lines{}, pack.box.Names("TMP"));
}

// Two lists packed, each by its own archiver run with the parameters as
// written on the console and split at runs of blanks for the archiver;
// DELLISTS then deletes every list of the families that are on, packed or
// not.
TEST(Packing, ArchiverPerListThenDeletions) {
  MemoryMailbox box;
  WriteTemplates(box, {"List of %ZL00 (%YL00)"}, {}, {}, {});
  WriteFileMasks(box, {"*.ZIP"}, {"FILES.*"});
  box.Write("AREA/FOO.ZIP", "foo", Day(1999, 1, 1));
  box.Write("AREA/FILES.BBS", CrLf({"FOO.ZIP      Foo"}));
  box.Write("PACKER.SH", "");
  box.host().on_child = [](const ChildCall& call, host::MemoryHost& h) {
    h.AddFile("/box/" + call.args[2], "archived\n");
  };
  const Lines config = {
      "[GLOBAL]",         "SYSTEMNAME=S",        "SYSOPNAME=O",
      "FL=YES",           "FLADDTOFL=YES",       "FLNAME=ALL.TXT",
      "FLPACKFL=YES",     "FLPACKNAME=ALL.ARC",  "FD=YES",
      "FDADDTOFL=YES",    "FDFLNAME=FD.TXT",     "FDSECFLNAME=FDSEC.TXT",
      "FDPACKFL=YES",     "FDPACKFLNAME=FD.ARC", "FDLISTNAME=L.LST",
      "FDSECLISTNAME=SL.LST", "FDALIASNAME=A.LST", "FDSECALIASNAME=SA.LST",
      "PACKCOMMAND=packer.sh", "PACKPARAMETERS=a  -x", "DELLISTS=YES",
      "[AREA]",           "AREADIR=AREA"};
  box.Write("VELDRIX.CFG", CrLf(config));
  const std::string after_run = std::string("\r\n") + kUsed;
  ExpectFinished(box.Run(),
                 ConsoleAfterChecks(config) + "Processing Area: \r\n" +
                     "Executing:\r\n\r\nPACKER.SH a  -x ALL.ARC ALL.TXT\r\n" +
                     after_run +
                     "Executing:\r\n\r\nPACKER.SH a  -x FD.ARC FD.TXT\r\n" +
                     after_run);
  EXPECT_EQ((std::vector<Lines>{{"a", "-x", "ALL.ARC", "ALL.TXT"},
                                {"a", "-x", "FD.ARC", "FD.TXT"}}),
            ArchiverRuns(box));
  EXPECT_EQ("archived\n", box.Read("ALL.ARC"));
  EXPECT_EQ("archived\n", box.Read("FD.ARC"));
  for (const char* deleted : {"ALL.TXT", "FD.TXT", "FDSEC.TXT"}) {
    EXPECT_FALSE(box.Exists(deleted)) << deleted;
  }
  EXPECT_EQ(Lines{}, box.Names("TMP"));
}

// The rows of the pack table and the deletions, by their switches and
// names.
TEST(Packing, PackTableAndDeletions) {
  struct Case {
    std::string name;
    Lines global;
    Lines runs;     // archive and list of each archiver run, in order
    Lines kept;     // files that are there after the run
    Lines deleted;  // files that are not
  };
  const Lines bt_names = {"BTOKFILENAME=OK.LST", "BTKREQLISTNAME=KREQ.LST",
                          "BTPREQLISTNAME=PREQ.LST"};
  const Lines bt_lists = {"BT=YES", "BTAVAILNAME=AVAIL.TXT",
                          "BTKAVAILNAME=KNOWN.TXT", "BTPAVAILNAME=PROT.TXT"};
  const Lines fd_names = {"FD=YES",
                          "FDFLNAME=FD.TXT",
                          "FDSECFLNAME=FDSEC.TXT",
                          "FDLISTNAME=L.LST",
                          "FDSECLISTNAME=SL.LST",
                          "FDALIASNAME=A.LST",
                          "FDSECALIASNAME=SA.LST"};
  const Case cases[] = {
      {"FileList packed with FL off",
       {"FLPACKFL=YES", "FLNAME=ALL.TXT", "FLPACKNAME=ALL.ZIP"},
       {"ALL.ZIP ALL.TXT"}, {}, {"ALL.TXT"}},
      {"KNOWNAVAIL's archive is AVAIL's, though AVAIL is not packed",
       Join({bt_lists, bt_names,
             {"BTPACKKAVAIL=YES", "BTPACKPAVAIL=YES",
              "BTPACKAVAILNAME=SAME.ZIP", "BTPACKKAVAILNAME=SAME.ZIP",
              "BTPACKPAVAILNAME=SAME.ZIP"}}),
       {}, {"AVAIL.TXT", "KNOWN.TXT", "PROT.TXT"}, {}},
      {"PROTAVAIL's archive is KNOWNAVAIL's only",
       Join({bt_lists, bt_names,
             {"BTPACKAVAIL=YES", "BTPACKKAVAIL=YES", "BTPACKPAVAIL=YES",
              "BTPACKAVAILNAME=A.ZIP", "BTPACKKAVAILNAME=K.ZIP",
              "BTPACKPAVAILNAME=K.ZIP"}}),
       {"A.ZIP AVAIL.TXT", "K.ZIP KNOWN.TXT"}, {"PROT.TXT"}, {}},
      {"BT off: neither its rows nor its deletions",
       {"BTPACKAVAIL=YES", "BTPACKKAVAIL=YES", "BTAVAILNAME=AVAIL.TXT",
        "BTKAVAILNAME=KNOWN.TXT", "BTPACKAVAILNAME=A.ZIP",
        "BTPACKKAVAILNAME=K.ZIP", "FL=YES", "FLNAME=ALL.TXT", "DELLISTS=YES"},
       {}, {"AVAIL.TXT", "KNOWN.TXT"}, {"ALL.TXT"}},
      {"DELLISTS deletes lists that were not packed",
       Join({bt_lists, bt_names,
             {"BTPACKAVAILNAME=A.ZIP", "BTPACKKAVAILNAME=K.ZIP",
              "BTPACKPAVAILNAME=P.ZIP", "DELLISTS=YES"}}),
       {}, {}, {"AVAIL.TXT", "KNOWN.TXT", "PROT.TXT"}},
      // With all six names set SETUP.FD is not read and its checks are not
      // made: the list is packed under the empty archive name.
      {"FrontDoor names all set, no archive name",
       Join({fd_names, {"FDPACKFL=YES"}}), {" FD.TXT"}, {"FD.TXT"}, {}},
      {"the secure list's archive is the FD list's",
       Join({fd_names,
             {"FDPACKFL=YES", "FDPACKSECFL=YES", "FDPACKFLNAME=FD.ZIP",
              "FDPACKSECFLNAME=FD.ZIP", "DELLISTS=YES"}}),
       {"FD.ZIP FD.TXT"}, {}, {"FD.TXT", "FDSEC.TXT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryMailbox box;
    WriteTemplates(box, {"List of %ZL00 (%YL00)"}, {}, {}, {});
    WriteFileMasks(box, {"*.ZIP"}, {});
    box.Write("packer.sh", "");
    box.MakeDirectory("AREA");
    // Lists of switched-off families that are there from before.
    box.Write("AVAIL.TXT", "kept\r\n");
    box.Write("KNOWN.TXT", "kept\r\n");
    const Lines config =
        Join({{"[GLOBAL]"}, kNames,
              {"SWAPTOEMS=NO", "SWAPTODISK=NO", "PACKCOMMAND=packer.sh",
               "PACKPARAMETERS=-a"},
              c.global, {"[AREA]", "AREADIR=AREA"}});
    box.Write("VELDRIX.CFG", CrLf(config));
    RunResult result = box.Run();
    std::string packing;
    std::vector<Lines> runs;
    for (const std::string& run : c.runs) {
      packing += "Executing:\r\n\r\nPACKER.SH -a " + run + "\r\n\r\n\r\n\r\n";
      runs.push_back(Words("-a " + run));
    }
    ExpectFinished(result, ConsoleAfterChecks(config) +
                               "Processing Area: \r\n" + packing);
    EXPECT_EQ(runs, ArchiverRuns(box));
    for (const std::string& name : c.kept) {
      EXPECT_TRUE(box.Exists(name)) << name;
    }
    for (const std::string& name : c.deleted) {
      EXPECT_FALSE(box.Exists(name)) << name;
    }
  }
}

// An archiver that fails has not packed its list: the run ends with exit
// code 6 and the archiver's status, at the first failing row, and DELLISTS
// deletes nothing.
TEST(Packing, FailingArchiverEndsTheRun) {
  struct Case {
    host::ChildEnd end;
    std::string status;
  };
  const Case cases[] = {
      {{12, 0}, "archiver exit code 12"},
      {{0, 9}, "archiver ended by signal 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    MemoryMailbox box;
    WriteTemplates(box, {"List of %ZL00 (%YL00)"}, {}, {}, {});
    WriteFileMasks(box, {"*.ZIP"}, {});
    box.Write("packer.sh", "");
    box.MakeDirectory("AREA");
    box.host().SetChildEnd(c.end);
    const Lines config =
        Join({{"[GLOBAL]"}, kNames,
              {"SWAPTOEMS=NO", "SWAPTODISK=NO", "PACKCOMMAND=packer.sh",
               "PACKPARAMETERS=-a", "FL=YES", "FLNAME=ALL.TXT", "FLPACKFL=YES",
               "FLPACKNAME=ALL.ZIP", "BT=YES", "BTAVAILNAME=AVAIL.TXT",
               "BTPACKAVAIL=YES", "BTPACKAVAILNAME=A.ZIP", "DELLISTS=YES"},
              {"BTOKFILENAME=OK.LST", "BTKREQLISTNAME=KREQ.LST",
               "BTPREQLISTNAME=PREQ.LST", "BTPACKKAVAILNAME=K.ZIP",
               "BTPACKPAVAILNAME=P.ZIP"},
              {"[AREA]", "AREADIR=AREA"}});
    box.Write("VELDRIX.CFG", CrLf(config));
    RunResult result = box.Run();
    EXPECT_EQ(6, result.exit_code);
    EXPECT_EQ(ConsoleAfterChecks(config) +
                  "Processing Area: \r\nExecuting:\r\n\r\n"
                  "PACKER.SH -a ALL.ZIP ALL.TXT\r\n" +
                  Fatal("Couldn't pack ALL.TXT (" + c.status + ")"),
              result.output);
    EXPECT_EQ((std::vector<Lines>{{"-a", "ALL.ZIP", "ALL.TXT"}}),
              ArchiverRuns(box));
    EXPECT_TRUE(box.Exists("ALL.TXT"));
    EXPECT_TRUE(box.Exists("AVAIL.TXT"));
  }
}

// The swap file lies in the temporary directory the run settled on, is
// private while the archiver runs, and is gone afterwards.
TEST(Packing, SwapFileInTheTemporaryDirectory) {
  struct Case {
    std::string name;
    Lines global;
    EnvChanges env;
    std::string seen;  // where the archiver saw the swap file
  };
  const Case cases[] = {
      {"TEMP unset: TMP", {}, {{"TEMP", std::nullopt}, {"TMP", "OTHER"}},
       "OTHER"},
      {"TEMP empty: TMP", {}, {{"TEMP", ""}, {"TMP", "OTHER/"}}, "OTHER"},
      {"TEMP before TMP", {}, {{"TEMP", "TMP"}, {"TMP", "OTHER"}}, "TMP"},
      {"TEMPDIR from the configuration", {"TEMPDIR=other"}, {{"TMP", "TMP"}},
       "OTHER"},
      // Without expanded memory the file serves whichever switch is on.
      {"SWAPTODISK off: the file serves all the same", {"SWAPTODISK=NO"}, {},
       "TMP"},
      {"SWAPTOEMS off", {"SWAPTOEMS=NO"}, {}, "TMP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryMailbox box;
    WriteTemplates(box, {"List of %ZL00 (%YL00)"}, {}, {}, {});
    WriteFileMasks(box, {"*.ZIP"}, {});
    box.MakeDirectory("AREA");
    box.MakeDirectory("OTHER");
    box.Write("packer.sh", "");
    std::string seen;
    box.host().on_child = [&seen](const ChildCall&, host::MemoryHost& h) {
      for (const char* dir : {"TMP", "OTHER"}) {
        const std::string swap = "/box/" + std::string(dir) + "/veldrix.swp";
        host::FileStatus status = h.Peek(swap);
        if (status.type == host::EntryType::kMissing) continue;
        seen += std::string(dir) + " " +
                (h.Mode(swap) == 0600 ? "private" : "not private") +
                (status.type == host::EntryType::kFile && status.size == 0
                     ? " empty file"
                     : " something else") +
                "\n";
      }
    };
    const Lines config =
        Join({{"[GLOBAL]"}, kNames,
              {"FLPACKFL=YES", "FLNAME=ALL.TXT", "FLPACKNAME=ALL.ZIP",
               "PACKCOMMAND=packer.sh", "PACKPARAMETERS=a"},
              c.global, {"[AREA]", "AREADIR=AREA"}});
    box.Write("VELDRIX.CFG", CrLf(config));
    ExpectFinished(box.Run({}, c.env),
                   ConsoleAfterChecks(config) + "Processing Area: \r\n"
                   "Executing:\r\n\r\nPACKER.SH a ALL.ZIP ALL.TXT\r\n\r\n" +
                       kUsed);
    EXPECT_EQ(c.seen + " private empty file\n", seen);
    EXPECT_EQ(Lines{}, box.Names("TMP"));
    EXPECT_EQ(Lines{}, box.Names("OTHER"));
  }
}

}  // namespace
