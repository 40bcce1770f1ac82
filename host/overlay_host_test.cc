/*
 * Checks that an OverlayHost answers like the disk it stands on while leaving that disk untouched.
 * The main test plays one script of file operations on a plain MemoryHost and on an overlay over
 * an identical one, turns each answer into text, and compares both the answers and a full walk of
 * the tree after every step. Helpers at the top do the turning into text. The later tests pin down
 * the change log, permissions, locks, heap accounting and large files with fixed expectations, and
 * the last one runs over a real directory through PosixHost.
 */
#include "host/overlay_host.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "host/dir_search.h"
#include "host/dos_path.h"
#include "host/fault_host.h"
#include "host/memory_host.h"
#include "host/posix_host.h"
#include "host/replacement.h"
#include "tests/disk_mailbox.h"

namespace host {
namespace {

using Answers = std::vector<std::string>;

// One line of text per status, so that a mismatch can be read in the test output. /mbox/ro.txt as
// MakeMailbox adds it holds 11 bytes and gives "file 11 1993-12-15 14:05:09 ro".
std::string Show(const FileStatus& status) {
  // Indexed by the numeric value of EntryType, so the order here has to follow the order of that
  // enum.
  static const char* const kTypes[] = {"missing", "file", "directory", "other",
                                       "error"};
  std::string out = kTypes[static_cast<int>(status.type)];
  // An error ends the line here: its message is compared, while date and write bit are left out.
  if (status.type == EntryType::kError) return out + " " + status.error;
  if (status.type == EntryType::kFile) out += " " + std::to_string(status.size);
  if (status.type != EntryType::kMissing) {
    const LocalDateTime& m = status.modified;
    char date[32];
    std::snprintf(date, sizeof(date), " %04d-%02d-%02d %02d:%02d:%02d", m.year,
                  m.month, m.day, m.hour, m.minute, m.second);
    out += date;
    out += status.owner_writable ? " rw" : " ro";
  }
  if (status.is_link) out += " link";
  return out;
}

// text and err are taken by reference on purpose of the callers' style: they pass the read call
// itself as the first argument, and the strings are looked at in here, after that call has filled
// them, whatever order the arguments are evaluated in.
std::string Show(ReadStatus status, const std::string& text,
                 const std::string& err) {
  switch (status) {
    case ReadStatus::kOk: return "ok [" + text + "]";
    case ReadStatus::kNotFound: return "not found";
    case ReadStatus::kError: return "error " + err;
  }
  return "?";
}

// Handle numbers may differ between two hosts that behave alike, so answers carry just whether the
// handle is valid, which means zero or above.
std::string Opened(FileHandle file) { return file >= 0 ? "open" : "refused"; }

// Each name is followed by a space, the last one too, so expected strings end in a space. The
// order is by byte value, which puts upper case before lower case.
std::string Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& name : names) out += name + " ";
  return out;
}

// Everything the host shows below dir, read through the calls a run makes.
void Seen(Host& h, const std::string& dir, std::string* out) {
  std::vector<std::string> names;
  std::string err;
  ReadStatus listed = h.ListDirectory(dir, &names, &err);
  // A directory that cannot be listed still leaves a line with its status, so both hosts must fail
  // in the same way, and the walk goes no deeper there.
  if (listed != ReadStatus::kOk) {
    *out += dir + ": " + Show(listed, "", err) + "\n";
    return;
  }
  // Hosts need not list names in the same order; sorting keeps the order out of the comparison.
  std::sort(names.begin(), names.end());
  // The same listing with each entry's status, as the area scan takes it.
  std::map<std::string, std::string> with_status;
  *out += dir + " with status: " +
          Show(h.ListDirectoryWithStatus(
                   dir,
                   [&with_status](const std::string& name,
                                  const FileStatus& status) {
                     // Keyed by name, so the order in which the host makes these calls does not
                     // show in the output.
                     with_status[name] = Show(status);
                   },
                   &err),
               "", err);
  for (const auto& [name, shown] : with_status) *out += " " + name + " " + shown;
  *out += "\n";
  for (const std::string& name : names) {
    // The root already ends in a slash, so it gets no second one: "/" and "mbox" give "/mbox",
    // then "/mbox" and "sub" give "/mbox/sub".
    std::string path = dir == "/" ? "/" + name : dir + "/" + name;
    FileStatus status = h.Stat(path);
    *out += path + ": " + Show(status);
    if (status.type == EntryType::kFile) {
      std::string text, piece;
      *out += " " + Show(h.ReadFile(path, &text, &err), text, err);
      *out += " " + Show(h.ReadFileAt(path, 1, 3, &piece, &err), piece, err);
    }
    *out += "\n";
    // Links to directories are shown but not entered. Following them would list the same files
    // twice, /mbox/areas and /mbox/FILES for instance, and a link to a parent would never end.
    if (status.type == EntryType::kDirectory && !status.is_link) {
      Seen(h, path, out);
    }
  }
}

std::string Seen(Host& h) {
  std::string out;
  Seen(h, "/", &out);
  return out;
}

// The tree of a memory host as its own inspection shows it, apart from the
// Host calls.
void Tree(const MemoryHost& fs, const std::string& dir, std::string* out) {
  for (const std::string& name : fs.Names(dir)) {
    std::string path = dir == "/" ? "/" + name : dir + "/" + name;
    *out += path + ": " + Show(fs.Peek(path)) + " mode " +
            std::to_string(fs.Mode(path)) + (fs.IsSymlink(path) ? " link" : "") +
            " [" + fs.Contents(path) + "]\n";
    // Files are passed down as well as directories, which relies on Names giving nothing for a
    // file.
    if (!fs.IsSymlink(path)) Tree(fs, path, out);
  }
}

std::string Tree(const MemoryHost& fs) {
  std::string out;
  Tree(fs, "/", &out);
  return out;
}

// A mailbox with what a run meets: lists, a description list and its
// backup, read-only files, links (one of another user, one dangling, one
// to a directory), a device, a directory that may not be searched, a file
// that may not be read, an archiver.
void MakeMailbox(MemoryHost& fs) {
  // Every dated file gets this one time, far from the clock set at the end, so a file dated by the
  // run stands out from one left alone.
  const LocalDateTime old{1993, 12, 15, 14, 5, 9};
  fs.SetCurrentDirectory("/mbox");
  fs.AddFile("/mbox/VELDRIX.CFG", "FLNAME=ALLFILES.TXT\r\n", old);
  fs.AddFile("/mbox/ALLFILES.TXT", "old list\r\n", old);
  fs.AddFile("/mbox/ro.txt", "read-only\r\n", old, /*writable=*/false);
  fs.AddFile("/mbox/FILES/files.bbs", "A.ZIP  first\r\n", old);
  fs.AddFile("/mbox/FILES/files.bak", "older\r\n", old);
  fs.AddFile("/mbox/FILES/A.ZIP", "PK", old);
  fs.AddFile("/mbox/RO/files.bbs", "kept\r\n", old, /*writable=*/false);
  fs.AddDirectory("/mbox/sub");
  fs.AddSymlink("/mbox/link.txt", "ALLFILES.TXT");
  // NEW.TXT does not exist yet. The script later writes through this link, which creates the
  // target.
  fs.AddSymlink("/mbox/dangling", "NEW.TXT");
  fs.AddSymlink("/mbox/foreign", "ALLFILES.TXT", /*foreign=*/true);
  fs.AddSymlink("/mbox/areas", "FILES");
  fs.AddFile("/mbox/unreadable.txt", "secret", old);
  fs.SetReadError("/mbox/unreadable.txt", "Permission denied");
  fs.AddFile("/locked/inside.txt", "x", old);
  // The error set on the directory also reaches the paths below it: using /locked/inside.txt fails
  // with "Permission denied".
  fs.SetStatError("/locked", "Permission denied");
  fs.AddOther("/dev/null");
  fs.AddDirectory("/tmp");
  fs.AddFile("/bin/zip", "#!", old);
  // A fixed clock, the same for every host set up here, so dates given during the script can be
  // compared as text.
  fs.SetNow(LocalDateTime{2024, 3, 1, 22, 30, 0});
}

// Replaces the file at path as the run replaces its lists, telling what
// each step gave and what the directory showed halfway.
void Replace(Host& h, const std::string& path, const std::string& text,
             Answers* a) {
  // StartReplacement resolves the target and opens the file to write, FinishReplacement puts it in
  // place. Both names go into the answer, so the overlay has to number its temporary files just as
  // the memory host does.
  Replacement r;
  std::string err;
  bool started = StartReplacement(h, path, &r, &err);
  a->push_back("start " + std::to_string(started) + " " + err + " " + r.target +
               " " + r.temp);
  // After a refused start there is no file to write or finish, and the "start 0" line stays the
  // last answer. The test on the real disk depends on that.
  if (!started) return;
  a->push_back("write " + std::to_string(h.Write(r.file, text)));
  // A replacement may have no temporary file. When it has one, its status is taken while the file
  // is still open, so the bytes just written must already show in its size.
  if (!r.temp.empty()) a->push_back("temp " + Show(h.Stat(r.temp)));
  bool finished = FinishReplacement(h, &r, &err);
  a->push_back("finish " + std::to_string(finished) + " " + err);
}

void Read(Host& h, const std::string& path, Answers* a) {
  std::string text, err;
  a->push_back(path + " " + Show(h.Stat(path)) + " " +
               Show(h.ReadFile(path, &text, &err), text, err));
}

// Device and inode together identify a file. The numbers themselves may differ between hosts, so
// the answer is a word. No type is checked, so the callers pass paths that exist by then.
std::string SameFile(Host& h, const std::string& a, const std::string& b) {
  FileStatus sa = h.Stat(a);
  FileStatus sb = h.Stat(b);
  return sa.device == sb.device && sa.inode == sb.inode ? "same" : "other";
}

// The step takes a Host reference, so the same function runs on the memory host and on the
// overlay. The name labels a failure.
struct Step {
  const char* name;
  std::function<void(Host&, Answers*)> run;
};

// What a run does, and what it may meet, in the order a run would.
std::vector<Step> Script() {
  return {
      {"reads pass through",
       [](Host& h, Answers* a) {
         Read(h, "/mbox/VELDRIX.CFG", a);
         Read(h, "/mbox/unreadable.txt", a);
         Read(h, "/locked/inside.txt", a);
         Read(h, "/dev/null", a);
         Read(h, "/mbox/sub", a);
         std::string err;
         a->push_back(std::to_string(h.CanOpenReadWrite("/mbox/ro.txt", &err)) +
                      std::to_string(h.CanOpenReadWrite("/mbox/link.txt", &err)));
         // The directory and the file name both differ in case from /mbox/FILES/files.bbs, and the
         // separator is a backslash, so the lookup has to go through the host's directory
         // listings.
         std::string path;
         a->push_back(std::to_string(HostPath(h, "files\\FILES.BBS", &path,
                                              &err)) + " " + path);
       }},
      {"back up and rewrite a description list",
       [](Host& h, Answers* a) {
         // The old text is read before either replacement, because the backup has to hold what the
         // list held before its rewrite.
         std::string old, err;
         h.ReadFile("/mbox/FILES/files.bbs", &old, &err);
         Replace(h, "/mbox/FILES/files.bak", old, a);
         Replace(h, "/mbox/FILES/files.bbs", "A.ZIP  first\r\nB.ZIP\r\n", a);
         Read(h, "/mbox/FILES/files.bak", a);
         Read(h, "/mbox/areas/files.bbs", a);  // through a linked directory
         // A wildcard search has to see the rewritten files with their new sizes. The year is
         // enough to tell the 1993 files from anything dated by the 2024 clock.
         std::vector<FoundFile> found;
         FindFiles(h, "/MBOX/FILES/*.*", &found, &err);
         for (const FoundFile& f : found) {
           a->push_back(f.name + " " + std::to_string(f.size) + " " +
                        std::to_string(f.modified.year));
         }
       }},
      {"replace a list through a link, in place and by rename",
       [](Host& h, Answers* a) {
         // Asked before and again after the replacement, to show whether the link still leads to
         // the list once a rename has put another file under that name.
         std::string before = SameFile(h, "/mbox/link.txt", "/mbox/ALLFILES.TXT");
         Replace(h, "/mbox/link.txt", "new list\r\n", a);
         Read(h, "/mbox/link.txt", a);
         Read(h, "/mbox/ALLFILES.TXT", a);
         a->push_back(before + " " +
                      SameFile(h, "/mbox/link.txt", "/mbox/ALLFILES.TXT"));
         // Truncating and writing in place keeps the inode, unlike a rename, which brings in
         // another file. The overlay has to show the same difference although it writes to
         // neither.
         FileStatus was = h.Stat("/mbox/ALLFILES.TXT");
         FileHandle out = h.OpenForWriting("/mbox/ALLFILES.TXT",
                                           OpenMode::kTruncate);
         a->push_back(Opened(out) + " " + std::to_string(h.Write(out, "3rd")) +
                      std::to_string(h.Close(out)));
         FileStatus now = h.Stat("/mbox/ALLFILES.TXT");
         a->push_back(was.inode == now.inode ? "kept its identity" : "new");
         Read(h, "/mbox/ALLFILES.TXT", a);
       }},
      {"create lists in new places",
       [](Host& h, Answers* a) {
         // A relative path, taken from the current directory /mbox. It is read back by a detour
         // through sub to check that ".." resolves for a file that the disk does not have.
         FileHandle out = h.OpenForWriting("newlist.txt", OpenMode::kTruncate);
         a->push_back(Opened(out) + std::to_string(h.Write(out, "n")));
         h.Close(out);
         Read(h, "/mbox/sub/../newlist.txt", a);
         // The name exists in the run's own writes but not on the disk below, so this lookup
         // succeeds with the right case just when listings include the overlay's files.
         std::string path, err;
         HostPath(h, "NEWLIST.TXT", &path, &err);
         a->push_back(path);
         Replace(h, "/mbox/sub/AVAIL.TXT", "avail", a);
         Read(h, "/mbox/sub/AVAIL.TXT", a);
         out = h.OpenForWriting("/mbox/dangling", OpenMode::kTruncate);
         a->push_back(Opened(out) + std::to_string(h.Write(out, "via link")));
         h.Close(out);
         Read(h, "/mbox/dangling", a);
         Read(h, "/mbox/NEW.TXT", a);
         a->push_back(SameFile(h, "/mbox/dangling", "/mbox/NEW.TXT"));
       }},
      {"append",
       [](Host& h, Answers* a) {
         for (const char* path : {"/mbox/FILES/A.ZIP", "/mbox/newlist.txt"}) {
           FileHandle out = h.OpenForWriting(path, OpenMode::kAppend);
           a->push_back(Opened(out) + std::to_string(h.Write(out, "+")) +
                        std::to_string(h.Close(out)));
           Read(h, path, a);
         }
       }},
      {"writes the disk would refuse",
       [](Host& h, Answers* a) {
         // Each case fails for its own reason: no write bit, another user's link, a directory, a
         // missing parent, a parent that may not be searched. The messages are compared along with
         // the refusals.
         Replace(h, "/mbox/ro.txt", "x", a);
         Replace(h, "/mbox/RO/files.bbs", "x", a);
         Replace(h, "/mbox/foreign", "x", a);
         Replace(h, "/mbox/sub", "x", a);
         Replace(h, "/nowhere/LIST.TXT", "x", a);
         Replace(h, "/locked/LIST.TXT", "x", a);
         for (const char* path : {"/mbox/ro.txt", "/mbox/sub", "/nowhere/x",
                                  "/locked/x", "/mbox/ALLFILES.TXT/x", "",
                                  "/mbox/."}) {
           a->push_back(Opened(h.OpenForWriting(path, OpenMode::kTruncate)));
         }
         // All four names are taken by now: a file from the disk, a link, a file made by an
         // earlier step and a directory.
         for (const char* path : {"/mbox/VELDRIX.CFG", "/mbox/dangling",
                                  "/mbox/newlist.txt", "/mbox/sub"}) {
           a->push_back(Opened(h.OpenForWriting(path, OpenMode::kCreateNew)));
         }
         std::string created, err;
         for (const char* path : {"/mbox/ALLFILES.TXT", "/mbox/newlist.txt",
                                  "/mbox/dangling", "/nowhere/t.XXXXXX",
                                  "/locked/t.XXXXXX"}) {
           // Without clearing, a message left by one path could turn up in the answer for the
           // next.
           err.clear();
           a->push_back(Opened(h.CreateUniqueFile(path, &created, &err)) + " " +
                        err);
         }
         err.clear();
         // A file moved onto a directory, then a source that does not exist. Result and message
         // both go into the answer.
         a->push_back(std::to_string(h.ReplaceFile("/mbox/newlist.txt",
                                                   "/mbox/sub", &err)) + err);
         a->push_back(std::to_string(h.ReplaceFile("/mbox/none",
                                                   "/mbox/x", &err)) + err);
         for (const char* path : {"/mbox/ro.txt", "/mbox/sub", "/mbox/none",
                                  "/locked/inside.txt", "/mbox/RO/files.bbs"}) {
           a->push_back(std::to_string(h.RemoveFile(path)));
         }
       }},
      {"swap file",
       [](Host& h, Answers* a) {
         std::string created, again, err;
         // A name without a run of X is used as it stands, so a second request for it finds it
         // taken. The name ending in XXXXXX then yields a different file.
         FileHandle swap = h.CreateUniqueFile("/tmp/veldrix.swp", &created, &err);
         a->push_back(Opened(swap) + " " + created);
         a->push_back(Opened(h.CreateUniqueFile("/tmp/veldrix.swp", &again,
                                                &err)) + " " + err);
         FileHandle numbered =
             h.CreateUniqueFile("/tmp/veldrix.swp.XXXXXX", &again, &err);
         a->push_back(Opened(numbered) + " " + again);
         // Free space is asked for the directory and for the swap file itself, which in the
         // overlay's case has no counterpart on the disk to ask about.
         a->push_back(std::to_string(h.FreeBytes("/tmp")) + " " +
                      std::to_string(h.FreeBytes(created)));
         Read(h, created, a);
         h.Close(swap);
         h.Close(numbered);
         a->push_back(std::to_string(h.RemoveFile(created)) +
                      std::to_string(h.RemoveFile(again)) +
                      std::to_string(h.RemoveFile(created)));
         Read(h, created, a);
         // Asked once more now that the file is gone, to compare the answer for a path that no
         // longer exists.
         a->push_back(std::to_string(h.FreeBytes(created)));
       }},
      {"archiver",
       [](Host& h, Answers* a) {
         // Preset to 9 so that a host which reports success but leaves the struct alone answers
         // "99".
         ChildEnd end{9, 9};
         a->push_back(std::to_string(h.RunChild(
             "/bin/zip", {"-j", "ALLFILES.ZIP", "ALLFILES.TXT"}, &end)));
         a->push_back(std::to_string(end.exit_code) + std::to_string(end.signal));
         // A missing program and a directory. Neither may enter the overlay's list of children,
         // which the test expects to hold the one archiver call.
         a->push_back(std::to_string(h.RunChild("/bin/none", {}, &end)) +
                      std::to_string(h.RunChild("/mbox/sub", {}, &end)));
       }},
      {"remove and rename",
       [](Host& h, Answers* a) {
         a->push_back(std::to_string(h.RemoveFile("/mbox/link.txt")) +
                      std::to_string(h.RemoveFile("/mbox/ALLFILES.TXT")) +
                      std::to_string(h.RemoveFile("/mbox/ALLFILES.TXT")));
         Read(h, "/mbox/ALLFILES.TXT", a);
         // The name was just removed in the run while the disk below still has the file. The
         // removal must hide it well enough for kCreateNew to find the name free.
         a->push_back(Opened(h.OpenForWriting("/mbox/ALLFILES.TXT",
                                              OpenMode::kCreateNew)));
         Read(h, "/mbox/ALLFILES.TXT", a);
         std::string err;
         // After this move the old name has to read as missing although A.ZIP is still on the
         // disk, and B.ZIP has to give its bytes.
         a->push_back(std::to_string(h.ReplaceFile("/mbox/FILES/A.ZIP",
                                                   "/mbox/FILES/B.ZIP", &err)));
         Read(h, "/mbox/FILES/A.ZIP", a);
         Read(h, "/mbox/FILES/B.ZIP", a);
         // Written to after it was removed: the bytes go nowhere.
         FileHandle out = h.OpenForWriting("/mbox/gone.txt", OpenMode::kTruncate);
         a->push_back(std::to_string(h.RemoveFile("/mbox/gone.txt")) +
                      std::to_string(h.Write(out, "x")) +
                      std::to_string(h.Close(out)));
         std::string path;
         // A.ZIP was renamed above, so this asks what path a DOS name gets when its file has gone.
         HostPath(h, "FILES\\A.ZIP", &path, &err);
         a->push_back(path);
       }},
      {"locks",
       [](Host& h, Answers* a) {
         // In order: a file on the disk, a directory, a file that the run itself created through
         // the dangling link, a link it removed, and a name that never existed.
         for (const char* path : {"/mbox/VELDRIX.CFG", "/tmp", "/mbox/NEW.TXT",
                                  "/mbox/link.txt", "/mbox/none"}) {
           LockHandle lock = -1;
           std::string err;
           LockStatus status = h.Lock(path, false, &lock, &err);
           a->push_back(std::to_string(static_cast<int>(status)) + " " + err);
           // Released at once, so the lock count of the underlying host is back to zero at the
           // end.
           if (status == LockStatus::kLocked) h.Unlock(lock);
         }
       }},
  };
}

// The same script on a memory host and on an overlay over a copy of it:
// every answer and every later read agree, and the copy never changes.
TEST(OverlayHostTest, ActsAsTheDiskWouldWhileTheDiskStaysAsItWas) {
  MemoryHost plain, copy;
  MakeMailbox(plain);
  MakeMailbox(copy);
  const std::string before = Tree(copy);
  // Sits between the overlay and the copy and counts the calls that get through.
  FaultHost counted(copy);
  OverlayHost dry(counted);
  for (const Step& step : Script()) {
    SCOPED_TRACE(step.name);
    Answers expected, got;
    step.run(plain, &expected);
    step.run(dry, &got);
    // EXPECT rather than ASSERT, so the later steps still run and report after a mismatch.
    EXPECT_EQ(expected, got);
    EXPECT_EQ(Seen(plain), Seen(dry));
  }
  EXPECT_EQ(before, Tree(copy));
  // Comparing trees would miss a write that was undone again, so the calls themselves must be
  // zero. Locking is not among these kinds, since the overlay does take its locks on the host
  // below.
  for (CallKind kind :
       {CallKind::kOpenForWriting, CallKind::kWrite, CallKind::kClose,
        CallKind::kRemoveFile, CallKind::kCreateUniqueFile,
        CallKind::kSyncFile, CallKind::kMatchPermissions,
        CallKind::kReplaceFile, CallKind::kRunChild}) {
    EXPECT_EQ(0, counted.Calls(kind)) << CallKindName(kind);
  }
  EXPECT_TRUE(copy.child_calls.empty());
  // ASSERT because the next lines index the first child.
  ASSERT_EQ(1u, dry.children().size());
  EXPECT_EQ("/bin/zip", dry.children()[0].program);
  EXPECT_EQ((std::vector<std::string>{"-j", "ALLFILES.ZIP", "ALLFILES.TXT"}),
            dry.children()[0].args);
  EXPECT_EQ(0u, copy.LockCount());
}

// Indexed by the value of the change kind, so the order of the words has to follow that enum.
std::string Show(const std::vector<OverlayHost::Change>& changes) {
  static const char* const kKinds[] = {"created", "written", "replaced",
                                       "removed"};
  std::string out;
  for (const OverlayHost::Change& c : changes) {
    out += std::string(kKinds[static_cast<int>(c.kind)]) + " " + c.path + "\n";
  }
  return out;
}

// What --check reports comes from these: every write in order, and what
// the run leaves different from the disk.
TEST(OverlayHostTest, LogsEveryWriteAndTheNetChange) {
  MemoryHost fs;
  MakeMailbox(fs);
  OverlayHost dry(fs);
  Answers ignored;
  Replace(dry, "/mbox/link.txt", "list", &ignored);
  Replace(dry, "/mbox/FILES/files.bbs", "entries", &ignored);
  std::string created, err;
  FileHandle swap = dry.CreateUniqueFile("/tmp/veldrix.swp", &created, &err);
  dry.Close(swap);
  // Opening the device is logged as a write, yet it is no net change.
  dry.Close(dry.OpenForWriting("/dev/null", OpenMode::kTruncate));
  dry.Close(dry.OpenForWriting("/mbox/sub/AVAIL.TXT", OpenMode::kTruncate));
  // The swap file is both created and removed within the run: two entries in the log, none in the
  // net changes.
  dry.RemoveFile(created);
  dry.RemoveFile("/mbox/FILES/files.bak");
  // Nothing is appended here; opening for writing is enough to count as a change.
  dry.Close(dry.OpenForWriting("/mbox/VELDRIX.CFG", OpenMode::kAppend));

  // Paths are those of the real files, so the link shows up as ALLFILES.TXT. The number in the
  // temporary names runs on across directories, from 000001 to 000002.
  EXPECT_EQ(
      "created /mbox/.ALLFILES.TXT.000001\n"
      "replaced /mbox/ALLFILES.TXT\n"
      "created /mbox/FILES/.files.bbs.000002\n"
      "replaced /mbox/FILES/files.bbs\n"
      "created /tmp/veldrix.swp\n"
      "written /dev/null\n"
      "created /mbox/sub/AVAIL.TXT\n"
      "removed /tmp/veldrix.swp\n"
      "removed /mbox/FILES/files.bak\n"
      "written /mbox/VELDRIX.CFG\n",
      Show(dry.changes()));
  // A replaced file existed before and so counts as written. The temporary names are gone, having
  // been renamed over their targets.
  EXPECT_EQ(
      "written /mbox/ALLFILES.TXT\n"
      "written /mbox/FILES/files.bbs\n"
      "created /mbox/sub/AVAIL.TXT\n"
      "removed /mbox/FILES/files.bak\n"
      "written /mbox/VELDRIX.CFG\n",
      Show(dry.NetChanges()));
  // The disk's bytes stay readable beside the run's.
  std::string old;
  dry.inner().ReadFile("/mbox/FILES/files.bbs", &old, &err);
  EXPECT_EQ("A.ZIP  first\r\n", old);
}

// Permissions of the overlay's files: a new file may be written, one that
// replaces another takes that one's write bit, as MatchPermissions gives.
TEST(OverlayHostTest, PermissionsFollowTheModel) {
  MemoryHost fs;
  MakeMailbox(fs);
  OverlayHost dry(fs);
  std::string created, err;
  // A model that does not exist is no failure: the call succeeds and the new file stays writable.
  struct Case {
    const char* model;
    bool writable;
  } cases[] = {{"/mbox/ro.txt", false}, {"/mbox/ALLFILES.TXT", true},
               {"/mbox/none", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    FileHandle file = dry.CreateUniqueFile("/mbox/t.XXXXXX", &created, &err);
    EXPECT_TRUE(dry.Stat(created).owner_writable);
    EXPECT_TRUE(dry.MatchPermissions(file, c.model, &err));
    EXPECT_TRUE(dry.SyncFile(file, &err));
    EXPECT_TRUE(dry.Close(file));
    EXPECT_EQ(c.writable, dry.Stat(created).owner_writable);
    // Both outcomes feed the next line. A writable file is removed with 0 and the append creates
    // it anew; one without the write bit is refused with 5, stays, and cannot be opened for
    // appending.
    EXPECT_EQ(c.writable ? 0 : 5, dry.RemoveFile(created));
    EXPECT_EQ(c.writable, dry.OpenForWriting(created, OpenMode::kAppend) >= 0);
  }
  // 99 was never handed out as a handle, so these calls must fail rather than touch some other
  // file.
  EXPECT_FALSE(dry.MatchPermissions(99, "/mbox/ro.txt", &err));
  EXPECT_EQ("Bad file descriptor", err);
  EXPECT_FALSE(dry.SyncFile(99, &err));
  FileHandle file = dry.CreateUniqueFile("/mbox/u.XXXXXX", &created, &err);
  // Unlike a missing model, one whose status cannot be read is an error, and the message is passed
  // on.
  EXPECT_FALSE(dry.MatchPermissions(file, "/locked/inside.txt", &err));
  EXPECT_EQ("Permission denied", err);
}

// A lock a real run holds holds the dry run too.
TEST(OverlayHostTest, LocksOfAnotherRunHold) {
  MemoryHost fs;
  MakeMailbox(fs);
  fs.HoldLockElsewhere("/mbox/VELDRIX.CFG");
  OverlayHost dry(fs);
  LockHandle lock = -1;
  std::string err;
  EXPECT_EQ(LockStatus::kBusy, dry.Lock("/mbox/VELDRIX.CFG", false, &lock, &err));
  fs.ReleaseLockElsewhere("/mbox/VELDRIX.CFG");
  EXPECT_EQ(LockStatus::kLocked,
            dry.Lock("/mbox/VELDRIX.CFG", false, &lock, &err));
  // The lock is held on the host below and not just noted in the overlay, which is how two runs
  // can see each other.
  EXPECT_EQ(1u, fs.LockCount());
  dry.Unlock(lock);
  EXPECT_EQ(0u, fs.LockCount());
}

// The held bytes are the run's output that a real run would have written
// out rather than kept.
TEST(OverlayHostTest, HeapLeavesOutTheHeldBytes) {
  MemoryHost fs;
  fs.SetHeapBytes(1 << 20);
  OverlayHost dry(fs);
  FileHandle out = dry.OpenForWriting("/cwd/L", OpenMode::kTruncate);
  dry.Write(out, std::string(4096, 'x'));
  // The two bounds leave a window for overhead: 1048576 less 4096 is 1044480 at most, and the
  // result must stay above 1040384. Leaving the bytes in breaks the first bound, taking them off
  // twice breaks the second.
  EXPECT_LE(dry.HeapBytesInUse(), (1u << 20) - 4096);
  EXPECT_GT(dry.HeapBytesInUse(), (1u << 20) - 8192);
}

// Lists of many megabytes read back whole, or their first bytes.
TEST(OverlayHostTest, LargeFilesReadBack) {
  MemoryHost fs;
  OverlayHost dry(fs);
  FileHandle out = dry.OpenForWriting("/cwd/ALLFILES.TXT", OpenMode::kTruncate);
  std::string expected;
  // Five parts of 700001 bytes make 3500005. Each has its own letter, so parts that are lost or
  // out of order change the text, and the odd length keeps the seams off round offsets.
  for (char c = 'a'; c < 'f'; ++c) {
    std::string part(700001, c);
    expected += part;
    ASSERT_TRUE(dry.Write(out, part));
  }
  EXPECT_TRUE(dry.Close(out));
  EXPECT_EQ(expected.size(), dry.Stat("/cwd/ALLFILES.TXT").size);
  std::string text, err;
  ASSERT_EQ(ReadStatus::kOk, dry.ReadFile("/cwd/ALLFILES.TXT", &text, &err));
  // Compared inside EXPECT_TRUE so that a failure does not print megabytes of text.
  EXPECT_TRUE(text == expected);
  ASSERT_EQ(ReadStatus::kOk,
            dry.ReadFile("/cwd/ALLFILES.TXT", &text, &err, 1500000));
  // The limit falls inside the third part: 1400002 bytes of a and b, then 99998 of c.
  EXPECT_TRUE(text == expected.substr(0, 1500000));
}

// A snapshot of a real directory tree: names, types, modes, sizes, times
// of last change and contents.
std::string Snapshot(const std::string& root) {
  std::string out;
  std::vector<std::string> paths;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(root)) {
    paths.push_back(entry.path().string());
  }
  // Directory iteration has no set order, so two snapshots of the same tree would differ without
  // this.
  std::sort(paths.begin(), paths.end());
  for (const std::string& path : paths) {
    struct stat st;
    // lstat describes a link itself and not its target, so a link turned into a file would show.
    // The times of directories count too: creating and removing a file again moves the time of its
    // directory.
    lstat(path.c_str(), &st);
    out += path + " " + std::to_string(st.st_mode) + " " +
           std::to_string(st.st_size) + " " +
           std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
    if (S_ISREG(st.st_mode)) {
      std::ifstream in(path, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      out += " [" + text.str() + "]";
    }
    out += "\n";
  }
  return out;
}

// Over the real disk: a run's writes, removals and archiver leave every
// byte, name, mode and date as it was, while the run reads its own writes.
TEST(OverlayHostTest, NothingOnTheDiskChanges) {
  DiskMailbox box;
  box.Write("ALLFILES.TXT", "old list\r\n");
  box.Write("FILES/files.bbs", "A.ZIP  first\r\n");
  box.Write("FILES/A.ZIP", "PK");
  box.Write("ro.txt", "read-only");
  box.SetMode("ro.txt", 0444);
  symlink("ALLFILES.TXT", box.Path("link.txt").c_str());
  const std::string before = Snapshot(box.root());

  PosixHost disk;
  OverlayHost dry(disk);
  Answers a;
  Replace(dry, box.Path("link.txt"), "new list\r\n", &a);
  Replace(dry, box.Path("FILES/files.bbs"), "A.ZIP  first\r\nB.ZIP\r\n", &a);
  Replace(dry, box.Path("FILES/files.bak"), "A.ZIP  first\r\n", &a);
  // Has to stay the last Replace, because the check on a.back() below reads its answer.
  Replace(dry, box.Path("ro.txt"), "x", &a);
  FileHandle out =
      dry.OpenForWriting(box.Path("FILES/NEW.TXT"), OpenMode::kTruncate);
  dry.Write(out, "new");
  dry.Close(out);
  std::string swap, err;
  FileHandle swap_file =
      dry.CreateUniqueFile(box.Path("TMP/veldrix.swp"), &swap, &err);
  dry.Close(swap_file);
  EXPECT_EQ(0, dry.RemoveFile(box.Path("FILES/A.ZIP")));
  ChildEnd end;
  // The command would create this file if the child really ran. The overlay reports success with 0
  // and the file must still be absent.
  const std::string marker = box.Path("archiver-ran");
  EXPECT_EQ(0, dry.RunChild("/bin/sh", {"-c", "echo > " + marker}, &end));
  EXPECT_EQ(0, dry.RemoveFile(swap));

  EXPECT_EQ(before, Snapshot(box.root()));
  EXPECT_FALSE(box.Exists("archiver-ran"));
  // The zero is followed by empty error, target and temporary name, which leaves three spaces.
  EXPECT_EQ("start 0   ", a.back());  // the read-only file is refused
  std::string text;
  EXPECT_EQ(ReadStatus::kOk, dry.ReadFile(box.Path("link.txt"), &text, &err));
  EXPECT_EQ("new list\r\n", text);
  std::vector<std::string> names;
  EXPECT_EQ(ReadStatus::kOk,
            dry.ListDirectory(box.Path("FILES"), &names, &err));
  // The disk has A.ZIP and files.bbs here. The run removed the first, rewrote the second and added
  // NEW.TXT and files.bak, and its listing must merge all of that.
  EXPECT_EQ("NEW.TXT files.bak files.bbs ", Sorted(names));
  EXPECT_EQ(EntryType::kMissing, dry.Stat(box.Path("FILES/A.ZIP")).type);
}

}  // namespace
}  // namespace host
