// The built program killed at random instants, and several runs started at
// once on one mailbox: no description line may be lost or doubled, and every
// list is either the old or the new one whole.

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "mailers/setup_fd_test.h"
#include "tests/disk_mailbox.h"
#include "tests/program_text.h"

namespace {

const char* const kAreas[] = {"A", "B", "C"};

// Every run reads the configuration the test names.
const ProgramRun kRun = [] {
  ProgramRun how;
  how.args = {"VELDRIX.CFG"};
  return how;
}();

// Every list a run can write: the general file list, the three AVAIL lists,
// the three BinkleyTerm request lists and the six FrontDoor lists.
const std::vector<std::string> kEveryList = {
    "ALLFILES.TXT", "AVAIL.TXT",    "KNOWN.TXT",    "PROT.TXT",
    "OKFILE.LST",   "KNOWNREQ.LST", "PROTREQ.LST",  "FDFILES.TXT",
    "FDSECURE.TXT", "FDLIST.LST",   "FDALIAS.LST",  "FDSECLST.LST",
    "FDSECALS.LST",
};

// One list of each kind: a file list, an AVAIL list and a FrontDoor file
// list with their templates, and a request list of each mailer. Fewer lists
// keep a run of the large mailbox short enough for twenty kills.
const std::vector<std::string> kOneOfEach = {
    "ALLFILES.TXT", "AVAIL.TXT", "OKFILE.LST", "FDFILES.TXT", "FDLIST.LST",
};

std::string AreaList(const std::string& area) {
  return "FILES/" + std::string(area) + "/files.bbs";
}

std::string AreaBackup(const std::string& area) {
  return "FILES/" + std::string(area) + "/files.bak";
}

std::string Numbered(const char* format, int n) {
  char text[32];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

/// A mailbox of three areas that feeds the lists of kOneOfEach, or with
/// every_list those of kEveryList. Each description list holds `lines` lines:
/// entries of files that are there and of files long gone (DELOFFLINES is
/// off, so they stay), some with a continuation line, every line different.
/// `unlisted` files of each area have no entry yet, so a run appends them.
void WriteMailbox(DiskMailbox& box, int lines, int present, int unlisted,
                  bool every_list) {
  const std::time_t old = LocalDate(2020, 3, 1);
  std::vector<std::string> config = {
      "[GLOBAL]",           "SYSTEMNAME=Crash Box", "SYSOPNAME=Pat Operator",
      "FL=YES",             "FLADDTOFL=YES",        "FLNAME=ALLFILES.TXT",
      "BT=YES",             "BTCFGNAME=BINKLEY.CFG", "BTADDTOAVAIL=YES",
      "BTADDTOOKFILE=YES",  "BTAVAILNAME=AVAIL.TXT", "BTOKFILENAME=OKFILE.LST",
      "FD=YES",             "FDCFGNAME=SETUP.FD",   "FDADDTOFL=YES",
      "FDADDTOLIST=YES",    "FDFLNAME=FDFILES.TXT", "WRAPDESCRIPTION=YES",
  };
  SetupFdNames names;
  names.list = "FDLIST.LST";
  names.alias = names.seclist = names.secalias = "";
  if (every_list) {
    config.insert(config.end(),
                  {"BTADDTOKAVAIL=YES", "BTADDTOPAVAIL=YES",
                   "BTADDTOKREQLIST=YES", "BTADDTOPREQLIST=YES",
                   "BTKAVAILNAME=KNOWN.TXT", "BTPAVAILNAME=PROT.TXT",
                   "BTKREQLISTNAME=KNOWNREQ.LST", "BTPREQLISTNAME=PROTREQ.LST",
                   "FDADDTOSECFL=YES", "FDADDTOSECLIST=YES",
                   "FDSECFLNAME=FDSECURE.TXT"});
    names.alias = "FDALIAS.LST";
    names.seclist = "FDSECLST.LST";
    names.secalias = "FDSECALS.LST";
  }
  for (const char* area : kAreas) {
    config.push_back("[AREA]");
    config.push_back("AREANAME=Area " + std::string(area));
    config.push_back("AREADIR=FILES\\" + std::string(area));
  }
  config.insert(config.end(), {"[OKFILE]", "ALLFILES.TXT", "[ALIAS]",
                               "FILES ALLFILES.TXT"});
  box.Write("VELDRIX.CFG", CrLf(config));
  box.Write("BINKLEY.CFG", CrLf({"Sysop Pat Operator"}));
  box.Write("SETUP.FD", BuildSetupFd(names));
  WriteTemplates(box, {"All files of %ZL00"}, {"%FL00 files in all"},
                 {"", "%AL00 in %IL00"}, {"%FL00 files, %BL00 bytes"});
  WriteFileMasks(box, {"*.*"}, {"FILES.*"});

  for (const char* area : kAreas) {
    const std::string dir = "FILES/" + std::string(area) + "/";
    std::string list;
    for (int n = 0, written = 0; written < lines; ++n) {
      std::string name = Numbered("F%05d.ZIP", n);
      if (n < present) box.Write(dir + name, "file " + name, old);
      list += name + "  " + area + " entry " + std::to_string(n) + "\r\n";
      ++written;
      if (n % 7 == 0 && written < lines) {
        list += "             | continued " + std::string(area) + " " +
                std::to_string(n) + "\r\n";
        ++written;
      }
    }
    box.Write(AreaList(area), list, old);
    for (int n = 0; n < unlisted; ++n) {
      box.Write(dir + Numbered("U%05d.ZIP", n), "unlisted", old);
    }
  }
}

std::multiset<std::string> LinesOf(const std::string& text) {
  std::multiset<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    lines.insert(text.substr(start, end - start));
  }
  if (start < text.size()) lines.insert(text.substr(start));
  return lines;
}

using Files = std::map<std::string, std::string>;

Files ReadLists(const DiskMailbox& box) {
  Files lists;
  for (const std::string& name : kOneOfEach) lists[name] = box.Read(name);
  return lists;
}

/// Every file below dir (relative to the mailbox) with its contents; the
/// runs' console files are left out.
void ReadTree(const DiskMailbox& box, const std::string& dir, Files* files) {
  DIR* stream = opendir(box.Path(dir).c_str());
  ASSERT_NE(nullptr, stream) << dir;
  while (dirent* entry = readdir(stream)) {
    std::string name = entry->d_name;
    if (name == "." || name == ".." || name.rfind(".std", 0) == 0) continue;
    std::string relative = dir.empty() ? name : dir + "/" + name;
    struct stat info;
    ASSERT_EQ(0, lstat(box.Path(relative).c_str(), &info)) << relative;
    if (S_ISDIR(info.st_mode)) {
      (*files)[relative + "/"] = "";
      ReadTree(box, relative, files);
    } else {
      (*files)[relative] = box.Read(relative);
    }
  }
  closedir(stream);
}

/// Names the files that differ, rather than printing megabytes.
void ExpectSameFiles(const Files& want, const Files& got) {
  for (const auto& [name, contents] : want) {
    auto it = got.find(name);
    if (it == got.end()) {
      ADD_FAILURE() << name << " is missing";
    } else if (it->second != contents) {
      ADD_FAILURE() << name << " differs";
    }
  }
  for (const auto& [name, contents] : got) {
    if (want.count(name) == 0) ADD_FAILURE() << name << " is left over";
  }
}

struct TimedResult {
  RunResult result;
  std::chrono::steady_clock::duration took;
};

TimedResult TimedRun(const DiskMailbox& box) {
  auto start = std::chrono::steady_clock::now();
  RunResult result = box.Run(kRun);
  return {result, std::chrono::steady_clock::now() - start};
}

/// What tells that a file or directory changed: its inode, size and times.
std::string StatKey(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return "missing";
  return std::to_string(info.st_ino) + " " + std::to_string(info.st_size) +
         " " + std::to_string(info.st_mtim.tv_sec) + "." +
         std::to_string(info.st_mtim.tv_nsec) + " " +
         std::to_string(info.st_ctim.tv_nsec);
}

/// Waits until the started run changes the file or directory at relative
/// (in the mailbox), or ends.
void AwaitChange(const DiskMailbox& box,
                 const DiskMailbox::Started& started,
                 const std::string& relative) {
  const std::string path = box.Path(relative);
  const std::string before = StatKey(path);
  for (;;) {
    if (StatKey(path) != before) return;
    siginfo_t info = {};
    if (waitid(P_PID, started.pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == started.pid) {
      return;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(20));
  }
}

// A run killed at a random instant, then a complete run, over and over. Half
// the kills fall anywhere in a whole run's length, half are aimed at the
// write-back of one area's description list. Each round brings one new file
// into every area, so the killed run has new description lists and new lists
// to write. Each round brings one new file into every area, so the
// killed run has new description lists and new lists to write.
TEST(Reliability, KilledRunsLoseNoDescriptionLineAndLeaveWholeLists) {
  DiskMailbox box;
  WriteMailbox(box, 20000, 400, 0, false);
  std::map<std::string, std::multiset<std::string>> want;
  for (const char* area : kAreas) want[area] = LinesOf(box.Read(AreaList(area)));

  TimedResult first = TimedRun(box);
  ASSERT_EQ(0, first.result.exit_code) << first.result.output;
  Files lists = ReadLists(box);
  auto run_length = first.took;

  std::random_device seed_source;
  const unsigned seed = seed_source();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  int kills = 0;
  int rounds = 0;
  while (kills < 20 && rounds < 60) {
    const int round = rounds++;
    SCOPED_TRACE("round " + std::to_string(round));
    std::map<std::string, std::string> old_lists;
    for (const char* area : kAreas) {
      std::string name = Numbered("N%05d.ZIP", round);
      box.Write("FILES/" + std::string(area) + "/" + name, "new",
                LocalDate(2020, 3, 2));
      want[area].insert(name);
      old_lists[area] = box.Read(AreaList(area));
    }

    DiskMailbox::Started started = box.Start(kRun);
    if (round % 2 == 0) {
      std::uniform_int_distribution<long long> instant(0, run_length.count());
      std::this_thread::sleep_for(
          std::chrono::steady_clock::duration(instant(random)));
    } else {
      // Aimed at one area's description list: at most two milliseconds after
      // the run first changes its directory, the list or the backup.
      const std::string dir = "FILES/" + std::string(kAreas[round / 2 % 3]);
      const std::string watched[] = {dir, dir + "/files.bak",
                                     dir + "/files.bbs"};
      AwaitChange(box, started, watched[round / 6 % 3]);
      std::uniform_int_distribution<int> after(0, 2000);
      std::this_thread::sleep_for(std::chrono::microseconds(after(random)));
    }
    kill(started.pid, SIGKILL);
    if (box.Wait(started).exit_code == -1) ++kills;

    for (const char* area : kAreas) {
      SCOPED_TRACE(area);
      EXPECT_TRUE(box.Read(AreaList(area)) == old_lists[area] ||
                  box.Read(AreaBackup(area)) == old_lists[area])
          << "the old description list is neither the list nor its backup";
    }
    Files at_kill = ReadLists(box);

    TimedResult complete = TimedRun(box);
    ASSERT_EQ(0, complete.result.exit_code) << complete.result.output;
    run_length = complete.took;
    Files now = ReadLists(box);
    for (const std::string& name : kOneOfEach) {
      EXPECT_TRUE(at_kill[name] == lists[name] || at_kill[name] == now[name])
          << name << " was neither the old nor the new list";
    }
    lists = now;
    for (const char* area : kAreas) {
      EXPECT_TRUE(want[area] == LinesOf(box.Read(AreaList(area))))
          << "description lines of area " << area << " lost or doubled";
    }
    if (HasFailure()) break;
  }
  std::cout << kills << " runs killed in " << rounds << " rounds\n";
}

// Runs started together must wait for each other: together they leave the
// mailbox exactly as the same number of runs one after another.
TEST(Reliability, RunsStartedTogetherEndAsRunsOneAfterAnother) {
  for (int together : {2, 3}) {
    SCOPED_TRACE(std::to_string(together) + " runs");
    DiskMailbox reference;
    WriteMailbox(reference, 3000, 100, 5, true);
    for (int n = 0; n < together; ++n) {
      ASSERT_EQ(0, reference.Run(kRun).exit_code);
    }
    Files want;
    ReadTree(reference, "", &want);

    for (int trial = 0; trial < 3; ++trial) {
      SCOPED_TRACE("trial " + std::to_string(trial));
      DiskMailbox box;
      WriteMailbox(box, 3000, 100, 5, true);
      std::vector<DiskMailbox::Started> runs;
      for (int n = 0; n < together; ++n) runs.push_back(box.Start(kRun));
      for (const DiskMailbox::Started& run : runs) {
        RunResult result = box.Wait(run);
        EXPECT_EQ(0, result.exit_code) << result.output;
      }
      Files got;
      ReadTree(box, "", &got);
      ExpectSameFiles(want, got);
    }
  }
}

}  // namespace
