#include "frame/run.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "frame/run_test_support.h"
#include "host/fault_host.h"
#include "host/memory_host.h"
#include "mailers/setup_fd_test.h"

namespace {

using host::CallKind;

// A representative mailbox in memory, in /box: three areas (one dropping
// the entries of missing files, one whose description list lies elsewhere),
// all thirteen lists with their request-list regions, names imported from
// BINKLEY.CFG and SETUP.FD, all six file lists packed with a swap file, the
// list of new files and the JSON list, and descriptions looked for in the
// files appended to one area.
const char kConfig[] =
    "[GLOBAL]\r\n"
    "SYSTEMNAME=Sweep BBS\r\n"
    "FL=YES\r\nFLADDTOFL=YES\r\nFLNAME=ALLFILES.TXT\r\n"
    "FLPACKFL=YES\r\nFLPACKNAME=ALLFILES.ZIP\r\n"
    "BT=YES\r\nBTCFGNAME=BINKLEY.CFG\r\n"
    "BTADDTOAVAIL=YES\r\nBTADDTOKAVAIL=YES\r\nBTADDTOPAVAIL=YES\r\n"
    "BTADDTOOKFILE=YES\r\nBTADDTOKREQLIST=YES\r\nBTADDTOPREQLIST=YES\r\n"
    "BTAVAILNAME=AVAIL.TXT\r\nBTKAVAILNAME=KAVAIL.TXT\r\n"
    "BTPAVAILNAME=PAVAIL.TXT\r\n"
    "BTPACKAVAIL=YES\r\nBTPACKKAVAIL=YES\r\nBTPACKPAVAIL=YES\r\n"
    "FD=YES\r\nFDCFGNAME=SETUP.FD\r\n"
    "FDADDTOFL=YES\r\nFDADDTOSECFL=YES\r\nFDADDTOLIST=YES\r\n"
    "FDADDTOSECLIST=YES\r\nFDFLNAME=FDFILES.TXT\r\nFDSECFLNAME=FDSEC.TXT\r\n"
    "FDPACKFL=YES\r\nFDPACKFLNAME=FDFILES.ZIP\r\n"
    "FDPACKSECFL=YES\r\nFDPACKSECFLNAME=FDSEC.ZIP\r\n"
    "PACKCOMMAND=PACK\\ARC.EXE\r\nPACKPARAMETERS=-a\r\n"
    "NEWLISTNAME=NEWFILES.TXT\r\nJSONLISTNAME=FILES.JSN\r\n"
    "[AREA]\r\nAREANAME=Games\r\nAREADIR=GAMES\r\nDELOFFLINES=YES\r\n"
    "[AREA]\r\nAREANAME=Tools\r\nAREADIR=TOOLS\r\nBTPASSWORD=SECRET\r\n"
    "DIZ=YES\r\n"
    "[AREA]\r\nAREANAME=Docs\r\nAREADIR=DOCS\r\nFILESBBS=LISTS\\DOCS.BBS\r\n"
    "[OKFILE]\r\n*.NFO\r\n"
    "[LIST]\r\nEXTRA\\\r\n"
    "[SECALIAS]\r\nSECRET EXTRA\\SECRET.ZIP\r\n";

constexpr host::LocalDateTime kOld{1993, 2, 1, 10, 0, 0};

// The run's surroundings: current directory, environment, the archiver.
void SetUpHost(host::MemoryHost& h) {
  h.SetCurrentDirectory("/box");
  h.SetEnv("TEMP", "TMP");
  h.SetEnv("VELDRIX_COUNTRY", "DMY.:");
  // The archiver stand-in packs the list into the archive.
  h.on_child = [](const host::MemoryHost::ChildCall& call,
                  host::MemoryHost& box) {
    if (call.args.size() == 3) {
      box.AddFile(call.args[1], "packed " + box.Contents(call.args[2]));
    }
  };
}

void BuildMailbox(host::MemoryHost& h) {
  SetUpHost(h);
  h.AddDirectory("/box/TMP");
  h.AddFile("/box/VELDRIX.CFG", kConfig);
  h.AddFile("/box/BINKLEY.CFG",
            "Sysop Sweep Sysop\r\nAvail AVAIL.ZIP\r\nKnownAvail KAVAIL.ZIP\r\n"
            "ProtAvail PAVAIL.ZIP\r\nOKFile OKFILE.LST\r\n"
            "KnownReqList KREQ.LST\r\nProtReqList PREQ.LST\r\n");
  SetupFdNames fd;
  fd.list = "FDLIST.LST";
  fd.alias = "FDALIAS.LST";
  fd.seclist = "FDSECL.LST";
  fd.secalias = "FDSECA.LST";
  h.AddFile("/box/SETUP.FD", BuildSetupFd(fd));
  h.AddFile("/box/listhead.tpl", "Files of %ZL00\r\n");
  h.AddFile("/box/listfoot.tpl", "%FL00 files, %BL00 bytes\r\n");
  h.AddFile("/box/areahead.tpl", "== %AL00 ==\r\n");
  h.AddFile("/box/areafoot.tpl", "%FL00 files in %AL00\r\n");
  h.AddFile("/box/include.lst", "*.ZIP\r\n*.TXT\r\n");
  h.AddFile("/box/exclude.lst", "FILES.*\r\n");
  h.AddFile("/box/PACK/ARC.EXE", "");
  h.AddFile("/box/GAMES/FOO.ZIP", "foo", kOld);
  h.AddFile("/box/GAMES/BAR.ZIP", std::string(2000, 'b'), kOld);
  h.AddFile("/box/GAMES/files.bbs",
            "foo.zip      The foo game\r\n"
            "bar.zip      The bar game\r\n"
            "                 | a second line\r\n"
            "gone.zip     Gone long ago\r\n",
            kOld);
  h.AddFile("/box/TOOLS/TOOL.ZIP", "tool", kOld);
  h.AddFile("/box/TOOLS/files.bbs", "-- Tools --\r\ntool.zip     A tool\r\n",
            kOld);
  h.AddFile("/box/DOCS/README.TXT", "read me", kOld);
  h.AddFile("/box/LISTS/DOCS.BBS", "readme.txt   Read this first\r\n", kOld);
}

// What the mailbox holds: every file with its contents, mode and date, and
// every directory, by path.
struct Entry {
  bool directory = false;
  std::string contents;
  unsigned mode = 0;
  host::LocalDateTime modified;
  bool operator==(const Entry& other) const {
    return directory == other.directory && contents == other.contents &&
           mode == other.mode;
  }
};
using Snapshot = std::map<std::string, Entry>;

void Take(const host::MemoryHost& h, const std::string& dir, Snapshot* out) {
  for (const std::string& name : h.Names(dir)) {
    const std::string path = dir + "/" + name;
    host::FileStatus status = h.Peek(path);
    Entry& entry = (*out)[path];
    entry.directory = status.type == host::EntryType::kDirectory;
    entry.modified = status.modified;
    if (entry.directory) {
      Take(h, path, out);
    } else {
      entry.contents = h.Contents(path);
      entry.mode = h.Mode(path);
    }
  }
}

Snapshot Take(const host::MemoryHost& h) {
  Snapshot snapshot;
  Take(h, "/box", &snapshot);
  return snapshot;
}

// A mailbox as it stood: the surroundings of SetUpHost, the files of the
// snapshot.
void Restore(host::MemoryHost& h, const Snapshot& snapshot) {
  SetUpHost(h);
  for (const auto& [path, entry] : snapshot) {
    if (entry.directory) {
      h.AddDirectory(path);
    } else {
      h.AddFile(path, entry.contents, entry.modified, (entry.mode & 0200) != 0);
    }
  }
}

int RunProgram(host::Host& h) {
  const char* argv[] = {"veldrix"};
  return Run(h, 1, argv);
}

// Between two runs: a new file arrives, one goes.
void NextDay(host::MemoryHost& h) {
  h.AddFile("/box/TOOLS/NEW.ZIP", "new", kOld);
  h.RemoveFile("/box/GAMES/BAR.ZIP");
}

const char* const kDescriptionLists[][2] = {
    {"/box/GAMES/files.bbs", "/box/GAMES/files.bak"},
    {"/box/TOOLS/files.bbs", "/box/TOOLS/files.bak"},
    {"/box/LISTS/DOCS.BBS", "/box/LISTS/DOCS.bak"},
};

std::string Describe(const Snapshot& snapshot, const std::string& path) {
  auto it = snapshot.find(path);
  if (it == snapshot.end()) return "(none)";
  return it->second.directory ? "(directory)" : "\"" + it->second.contents + "\"";
}

// Kinds of call that cannot fail by the host contract: the environment is
// the process's memory, the clock and the heap size are only read, and
// letting go of a lock is closing a descriptor.
bool CanFail(CallKind kind) {
  return kind != CallKind::kGetEnv && kind != CallKind::kNow &&
         kind != CallKind::kHeapBytesInUse && kind != CallKind::kUnlock;
}

bool IsBackup(const std::string& path) {
  for (const auto& pair : kDescriptionLists) {
    if (path == pair[1]) return true;
  }
  return false;
}

// After a run that ended with an error: every file is as it was before the
// run or as the run without faults left it, nothing else is there (no
// half-written list, no temporary file, no swap file) but a file the run
// could not delete and named in its message, and each description list's
// old bytes are in the list or in its backup. Returns the files named so.
std::set<std::string> ExpectBeforeOrAfter(const Snapshot& before,
                                          const Snapshot& after,
                                          const Snapshot& result,
                                          const std::string& console) {
  std::set<std::string> reported;
  std::set<std::string> paths;
  for (const Snapshot* s : {&before, &after}) {
    for (const auto& entry : *s) paths.insert(entry.first);
  }
  for (const auto& entry : result) paths.insert(entry.first);
  for (const std::string& path : paths) {
    auto now = result.find(path);
    auto old = before.find(path);
    auto good = after.find(path);
    bool as_before = now == result.end()
                         ? old == before.end()
                         : old != before.end() && old->second == now->second;
    bool as_after = now == result.end()
                        ? good == after.end()
                        : good != after.end() && good->second == now->second;
    if (as_before || as_after) continue;
    if (console.find("Couldn't erase " + path + "!") != std::string::npos) {
      reported.insert(path);
      continue;
    }
    ADD_FAILURE() << path << " holds " << Describe(result, path) << "\n"
                  << console;
  }
  for (const auto& pair : kDescriptionLists) {
    const std::string old_list = "\"" + before.at(pair[0]).contents + "\"";
    EXPECT_TRUE(Describe(result, pair[0]) == old_list ||
                Describe(result, pair[1]) == old_list)
        << pair[0] << "'s old bytes are gone";
  }
  return reported;
}

// After one more run without faults, every file is as the run without faults
// left it; only a backup may hold the list of the run that failed late.
void ExpectNothingLost(const Snapshot& after, const Snapshot& rerun,
                       const std::set<std::string>& reported) {
  for (const auto& [path, entry] : after) {
    if (IsBackup(path)) continue;
    EXPECT_TRUE(rerun.count(path) != 0 && rerun.at(path) == entry)
        << path << " holds " << Describe(rerun, path) << ", not "
        << Describe(after, path);
  }
  EXPECT_EQ(after.size() + reported.size(), rerun.size());
}

// Every host call of a second run (the lists of the first one in place)
// fails once, and then from that call on, in one run each. A run that
// still ends with 0 has written exactly what the run without faults wrote;
// any other run says "Error" and leaves the mailbox as ExpectBeforeOrAfter
// has it, with nothing open or locked; a run without faults after it then
// brings the mailbox to where the run without faults did.
TEST(Reliability, EveryHostCallFailsOnceAndFromThenOn) {
  Snapshot before;  // after the first run and a day's changes
  Snapshot after;   // after the second run, without faults
  std::array<int, host::FaultHost::kCallKinds> calls{};
  {
    host::MemoryHost h;
    BuildMailbox(h);
    ASSERT_EQ(0, RunProgram(h)) << h.console();
    NextDay(h);
    before = Take(h);
    host::FaultHost counting(h);
    h.console().clear();
    ASSERT_EQ(0, RunProgram(counting)) << h.console();
    after = Take(h);
    for (std::size_t kind = 0; kind < calls.size(); ++kind) {
      calls[kind] = counting.Calls(static_cast<CallKind>(kind));
    }
  }
  // The run changes the lists and description lists at all.
  ASSERT_FALSE(before.at("/box/ALLFILES.TXT") == after.at("/box/ALLFILES.TXT"));
  ASSERT_FALSE(before.at("/box/GAMES/files.bbs") ==
               after.at("/box/GAMES/files.bbs"));
  ASSERT_GT(calls[static_cast<std::size_t>(CallKind::kReplaceFile)], 13);

  int runs = 0;
  int failed_runs = 0;
  for (std::size_t k = 0; k < calls.size(); ++k) {
    const auto kind = static_cast<CallKind>(k);
    if (!CanFail(kind)) continue;
    for (int nth = 1; nth <= calls[k]; ++nth) {
      for (bool persistent : {false, true}) {
        SCOPED_TRACE(std::string(host::CallKindName(kind)) + " #" +
                     std::to_string(nth) + (persistent ? " and on" : ""));
        host::MemoryHost h;
        Restore(h, before);
        host::FaultHost faults(h);
        faults.FailCall(kind, nth, persistent);
        const int code = RunProgram(faults);
        ++runs;
        const Snapshot result = Take(h);
        EXPECT_EQ(0u, h.OpenFileCount());
        EXPECT_EQ(0u, h.LockCount());
        std::set<std::string> reported;
        if (code == 0) {
          EXPECT_TRUE(result == after) << h.console();
        } else {
          ++failed_runs;
          EXPECT_NE(std::string::npos, h.console().find("Error")) << h.console();
          reported = ExpectBeforeOrAfter(before, after, result, h.console());
        }
        h.console().clear();
        ASSERT_EQ(0, RunProgram(h)) << h.console();
        ++runs;
        ExpectNothingLost(after, Take(h), reported);
      }
    }
  }
  std::printf("[ sweep    ] %d runs, %d of them ended by a fault\n", runs,
              failed_runs);
  EXPECT_GT(failed_runs, 0);
}

// The configuration (kConfig unless given) with one line replaced by lines.
std::string ConfigWith(const std::string& old_line, const std::string& lines,
                       std::string config = kConfig) {
  std::size_t at = config.find(old_line + "\r\n");
  if (at == std::string::npos) {
    ADD_FAILURE() << "no line " << old_line;
    return config;
  }
  config.replace(at, old_line.size() + 2, lines);
  return config;
}

// A run that others hold the configuration or the temporary directory of
// waits, with one status line, and then runs; it holds both locks until it
// ends and lets go of them then.
TEST(Reliability, ASecondRunWaitsForTheLocks) {
  struct Case {
    const char* title;
    const char* locked;
    const char* before_wait;  // the console line before the waiting one
  } cases[] = {
      {"configuration", "/box/VELDRIX.CFG", "\r\n"},
      {"temporary directory", "/box/TMP", "Reading SETUP.FD\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    host::MemoryHost h;
    BuildMailbox(h);
    h.HoldLockElsewhere(c.locked);
    std::vector<std::string> waited;
    std::string console_while_waiting;
    h.on_lock_wait = [&](const std::string& path, host::MemoryHost& box) {
      waited.push_back(path);
      console_while_waiting = box.console();
      box.ReleaseLockElsewhere(path);
    };
    std::vector<std::string> busy_while_packing;
    h.on_child = [&busy_while_packing](const host::MemoryHost::ChildCall&,
                                       host::MemoryHost& box) {
      for (const char* path : {"/box/VELDRIX.CFG", "/box/TMP"}) {
        host::LockHandle lock;
        std::string err;
        if (box.Lock(path, false, &lock, &err) == host::LockStatus::kBusy) {
          busy_while_packing.push_back(path);
        }
      }
    };
    EXPECT_EQ(0, RunProgram(h)) << h.console();
    EXPECT_EQ(std::vector<std::string>{c.locked}, waited);
    const std::string wait_line = std::string(c.before_wait) +
                                  "Waiting for another run to finish\r\n";
    ASSERT_GE(console_while_waiting.size(), wait_line.size());
    EXPECT_EQ(wait_line, console_while_waiting.substr(
                             console_while_waiting.size() - wait_line.size()));
    EXPECT_EQ(h.console().find("Waiting"), h.console().rfind("Waiting"));
    EXPECT_EQ(12u, busy_while_packing.size());  // six archiver runs, two locks
    EXPECT_EQ(0u, h.LockCount());
  }
  host::MemoryHost alone;
  BuildMailbox(alone);
  EXPECT_EQ(0, RunProgram(alone));
  EXPECT_EQ(std::string::npos, alone.console().find("Waiting"));
}

// A TEMPDIR that names the configuration file (a file passes for a
// directory) is not locked a second time: the run would wait for itself.
TEST(Reliability, ATemporaryDirectoryThatIsTheConfigurationIsLockedOnce) {
  host::MemoryHost h;
  BuildMailbox(h);
  h.AddFile("/box/VELDRIX.CFG",
            ConfigWith("PACKPARAMETERS=-a",
                       "PACKPARAMETERS=-a\r\nTEMPDIR=VELDRIX.CFG\r\n"
                       "SWAPTOEMS=NO\r\nSWAPTODISK=NO\r\n"));
  EXPECT_EQ(0, RunProgram(h)) << h.console();
  EXPECT_EQ(0u, h.LockCount());
}

TEST(Reliability, ALockThatCannotBeTakenEndsTheRun) {
  host::MemoryHost h;
  BuildMailbox(h);
  host::FaultHost faults(h);
  faults.FailCall(CallKind::kLock, 1);
  const Snapshot before = Take(h);
  EXPECT_EQ(3, RunProgram(faults));
  EXPECT_EQ("\r\nArbelon V1.00\r\n\r\n\r\n"
            "Error: Couldn't lock VELDRIX.CFG (Input/output error)!\r\n",
            h.console());
  EXPECT_TRUE(before == Take(h));
}

// Memory that runs out ends the run with a message and exit code 255; what
// the run holds goes as on every other way out.
TEST(Reliability, OutOfMemoryEndsTheRunWithAMessage) {
  host::MemoryHost h;
  BuildMailbox(h);
  h.on_child = [](const host::MemoryHost::ChildCall&, host::MemoryHost&) {
    throw std::bad_alloc();
  };
  EXPECT_EQ(255, RunProgram(h));
  const std::string tail = "Error: Out of memory!\r\n";
  ASSERT_GE(h.console().size(), tail.size());
  EXPECT_EQ(tail, h.console().substr(h.console().size() - tail.size()));
  EXPECT_TRUE(h.Names("/box/TMP").empty());
  EXPECT_EQ(0u, h.OpenFileCount());
  EXPECT_EQ(0u, h.LockCount());
}

// A swap file that cannot be deleted fails the run before its summary.
TEST(Reliability, ASwapFileThatCannotBeErasedFailsTheRun) {
  host::MemoryHost h;
  BuildMailbox(h);
  ASSERT_EQ(0, RunProgram(h));  // the swap file is the only file to delete
  h.console().clear();
  host::FaultHost faults(h);
  faults.FailCall(CallKind::kRemoveFile, 1, true);
  EXPECT_EQ(8, RunProgram(faults));
  const std::string tail =
      "Used 65536 bytes for swapping.\r\n\r\n\r\n"
      "Error: Couldn't erase /box/TMP/veldrix.swp!\r\n";
  ASSERT_GE(h.console().size(), tail.size());
  EXPECT_EQ(tail, h.console().substr(h.console().size() - tail.size()));
}

// Inputs stay inputs: before anything is written, an output of the run that
// is one of its inputs ends the run, naming both, whatever name leads to it.
TEST(Reliability, OutputsThatAreInputsEndTheRun) {
  struct Case {
    const char* title;
    std::string config;
    std::string message;  // empty: the run goes through
  } const cases[] = {
      {"the configuration",
       ConfigWith("FLNAME=ALLFILES.TXT", "FLNAME=VELDRIX.CFG\r\n"),
       "VELDRIX.CFG would overwrite VELDRIX.CFG"},
      {"a description list",
       ConfigWith("FLNAME=ALLFILES.TXT", "FLNAME=GAMES\\FILES.BBS\r\n"),
       "GAMES\\FILES.BBS would overwrite GAMES\\files.bbs"},
      {"the include list, by letter case",
       ConfigWith("BTAVAILNAME=AVAIL.TXT", "BTAVAILNAME=INCLUDE.LST\r\n"),
       "INCLUDE.LST would overwrite include.lst"},
      {"a template",
       ConfigWith("FDFLNAME=FDFILES.TXT", "FDFLNAME=AREAHEAD.TPL\r\n"),
       "AREAHEAD.TPL would overwrite areahead.tpl"},
      {"BINKLEY.CFG",
       ConfigWith("FDSECFLNAME=FDSEC.TXT", "FDSECFLNAME=BINKLEY.CFG\r\n"),
       "BINKLEY.CFG would overwrite BINKLEY.CFG"},
      {"SETUP.FD",
       ConfigWith("BTKAVAILNAME=KAVAIL.TXT", "BTKAVAILNAME=SETUP.FD\r\n"),
       "SETUP.FD would overwrite SETUP.FD"},
      {"the archiver",
       ConfigWith("BTPAVAILNAME=PAVAIL.TXT", "BTPAVAILNAME=PACK\\ARC.EXE\r\n"),
       "PACK\\ARC.EXE would overwrite PACK\\ARC.EXE"},
      {"the configuration, through a link",
       ConfigWith("FLNAME=ALLFILES.TXT", "FLNAME=LINK.TXT\r\n"),
       "LINK.TXT would overwrite VELDRIX.CFG"},
      {"a description list the run is to create",
       ConfigWith("FLNAME=ALLFILES.TXT", "FLNAME=LISTS\\NEW.BBS\r\n",
                  ConfigWith("FILESBBS=LISTS\\DOCS.BBS",
                             "FILESBBS=LISTS\\NEW.BBS\r\n")),
       "LISTS\\NEW.BBS would overwrite LISTS\\NEW.BBS"},
      {"a backup over another area's description list",
       ConfigWith("AREADIR=TOOLS", "AREADIR=TOOLS\r\nFILESBBS=LISTS\\DOCS.BAK\r\n"),
       "LISTS\\DOCS.bak would overwrite LISTS\\DOCS.BAK"},
      {"two description lists with one backup",
       ConfigWith("AREADIR=TOOLS", "AREADIR=TOOLS\r\nFILESBBS=LISTS\\DOCS.BB\r\n"),
       "LISTS\\DOCS.bak would overwrite the backup of LISTS\\DOCS.BB"},
      {"a list named like a backup",
       ConfigWith("FLNAME=ALLFILES.TXT", "FLNAME=GAMES\\FILES.BAK\r\n"),
       "GAMES\\FILES.BAK would overwrite the backup of GAMES\\files.bbs"},
      {"lists that share one file",
       ConfigWith("BTKAVAILNAME=KAVAIL.TXT", "BTKAVAILNAME=AVAIL.TXT\r\n"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    host::MemoryHost h;
    BuildMailbox(h);
    h.AddSymlink("/box/LINK.TXT", "VELDRIX.CFG");
    h.AddFile("/box/VELDRIX.CFG", c.config);
    const Snapshot before = Take(h);
    const int code = RunProgram(h);
    if (c.message.empty()) {
      EXPECT_EQ(0, code) << h.console();
      continue;
    }
    EXPECT_EQ(3, code);
    const std::string tail = "Reading SETUP.FD\r\nError: " + c.message + "!\r\n";
    ASSERT_GE(h.console().size(), tail.size()) << h.console();
    EXPECT_EQ(tail, h.console().substr(h.console().size() - tail.size()));
    EXPECT_TRUE(before == Take(h));  // nothing created, nothing written
  }
}

// A backup that is there only in a spelling of its own is not known to the
// check before the run, which would have to list the whole area directory
// for it: a list of that name is refused by the name alone, before anything
// is written, and the backup itself is judged when its area is reached, by
// the listing the area takes anyway. A link to an input then ends the run
// there; the input is untouched and no list is written.
TEST(Reliability, BackupsInASpellingOfTheirOwnAreProtected) {
  {
    SCOPED_TRACE("a list named like the backup");
    host::MemoryHost h;
    BuildMailbox(h);
    h.AddFile("/box/TOOLS/Files.Bak", "old backup");
    h.AddFile("/box/VELDRIX.CFG",
              ConfigWith("FLNAME=ALLFILES.TXT", "FLNAME=TOOLS\\FILES.BAK\r\n"));
    const Snapshot before = Take(h);
    EXPECT_EQ(3, RunProgram(h));
    EXPECT_NE(std::string::npos,
              h.console().find("Error: TOOLS\\FILES.BAK would overwrite the "
                               "backup of TOOLS\\files.bbs!"))
        << h.console();
    EXPECT_TRUE(before == Take(h));
  }
  {
    SCOPED_TRACE("the backup is a link to the configuration");
    host::MemoryHost h;
    BuildMailbox(h);
    h.AddSymlink("/box/TOOLS/Files.Bak", "../VELDRIX.CFG");
    EXPECT_EQ(3, RunProgram(h));
    const std::string tail =
        "Error: TOOLS\\files.bak would overwrite VELDRIX.CFG!\r\n";
    ASSERT_GE(h.console().size(), tail.size()) << h.console();
    EXPECT_EQ(tail, h.console().substr(h.console().size() - tail.size()));
    EXPECT_EQ(kConfig, h.Contents("/box/VELDRIX.CFG"));
    EXPECT_FALSE(h.Exists("/box/ALLFILES.TXT"));
    // Judged when the area was reached: the area before it is done.
    EXPECT_TRUE(h.Exists("/box/GAMES/files.bak"));
  }
}

}  // namespace
