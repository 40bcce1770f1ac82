/*
 * Checks the in-memory host through its public calls. Each test builds its own MemoryHost, so
 * tests share no state and may run in any order. Within a test the order does matter, because the
 * access logs, the numbers in unique file names and the bytes in use build up from call to call.
 * The usual path is to set up files, links, faults or locks, run host operations, and then compare
 * the returned status, the error text, the file contents and the logs.
 */
#include "host/memory_host.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(MemoryHostTest, FilesAndDirectories) {
  MemoryHost fs;
  // The time lists year, month, day, hour, minute and second; the final false takes away the
  // owner's write bit, which the status must report. The contents are three bytes, since the line
  // end is stored as given.
  fs.AddFile("/data/files/FILES.BBS", "a\r\n", {1993, 12, 15, 14, 5, 9}, false);
  fs.AddDirectory("/data/empty");
  fs.AddOther("/dev/null");

  FileStatus file = fs.Stat("/data/files/FILES.BBS");
  EXPECT_EQ(EntryType::kFile, file.type);
  EXPECT_EQ(3u, file.size);
  EXPECT_EQ(1993, file.modified.year);
  EXPECT_EQ(9, file.modified.second);
  EXPECT_FALSE(file.owner_writable);
  // Nobody added this directory by itself: AddFile made it as a parent of the file.
  EXPECT_EQ(EntryType::kDirectory, fs.Stat("/data/files").type);
  EXPECT_EQ(EntryType::kDirectory, fs.Stat("/data/empty").type);
  EXPECT_EQ(EntryType::kOther, fs.Stat("/dev/null").type);
  EXPECT_EQ(EntryType::kMissing, fs.Stat("/data/nothing").type);
  EXPECT_EQ(EntryType::kMissing, fs.Stat("").type);
  // A path that goes on below a regular file counts as missing, not as an error.
  EXPECT_EQ(EntryType::kMissing, fs.Stat("/data/files/FILES.BBS/x").type);
  EXPECT_EQ(EntryType::kDirectory, fs.Stat("/").type);
  EXPECT_TRUE(fs.Exists("/data/files/FILES.BBS"));
  EXPECT_EQ("a\r\n", fs.Contents("/data/files/FILES.BBS"));
  // Contents answers a directory with an empty string, just as it would an empty file, so a test
  // that must tell them apart has to ask Stat.
  EXPECT_EQ("", fs.Contents("/data/files"));
}

TEST(MemoryHostTest, RelativePathsAndDots) {
  MemoryHost fs;
  EXPECT_EQ("/cwd", fs.current_directory());
  EXPECT_EQ(EntryType::kDirectory, fs.Stat("/cwd").type);
  fs.AddFile("A.TXT", "x");
  EXPECT_TRUE(fs.Exists("/cwd/A.TXT"));
  EXPECT_TRUE(fs.Exists("./A.TXT"));
  EXPECT_TRUE(fs.Exists("../cwd/./A.TXT"));
  // Going up from the root stays at the root and a doubled slash counts as one, so this comes down
  // to /cwd/A.TXT.
  EXPECT_TRUE(fs.Exists("/../../cwd//A.TXT"));
  EXPECT_EQ(EntryType::kDirectory, fs.Stat(".").type);
  EXPECT_EQ(EntryType::kDirectory, fs.Stat("..").type);
  // A.TXT is a file, so ".." cannot lead back out of it. Shortening the path as mere text would
  // give /cwd and wrongly report a directory.
  EXPECT_EQ(EntryType::kMissing, fs.Stat("A.TXT/..").type);
  // The same rule with a missing name: cutting out "NONE/.." as text would find A.TXT, which a
  // real system would not.
  EXPECT_EQ(EntryType::kMissing, fs.Stat("NONE/../A.TXT").type);
  // Opening must keep the rule too, or it would create /cwd/B.TXT by a path that does not exist.
  EXPECT_LT(fs.OpenForWriting("A.TXT/../B.TXT", OpenMode::kTruncate), 0);
  EXPECT_EQ(2, fs.RemoveFile("A.TXT/./A.TXT"));

  // This creates /work/area and moves the base for relative paths. Files made earlier stay where
  // they were, so A.TXT is now reached by going up two levels to the root and down into /cwd.
  fs.SetCurrentDirectory("/work/area");
  EXPECT_EQ("/work/area", fs.current_directory());
  fs.AddFile("B.TXT", "y");
  EXPECT_EQ("y", fs.Contents("/work/area/B.TXT"));
  EXPECT_EQ("x", fs.Contents("../../cwd/A.TXT"));
}

TEST(MemoryHostTest, ListDirectoryAndLogs) {
  MemoryHost fs;
  fs.AddFile("/d/b", "");
  fs.AddFile("/d/a", "");
  fs.AddDirectory("/d/sub");
  // The stale entry shows that a listing replaces what the vector held instead of adding to it.
  std::vector<std::string> names{"stale"};
  std::string err;
  EXPECT_EQ(ReadStatus::kOk, fs.ListDirectory("/d", &names, &err));
  // Reverse byte order of a, b and sub, whatever order they were added in.
  EXPECT_EQ((std::vector<std::string>{"sub", "b", "a"}), names);
  EXPECT_EQ(ReadStatus::kNotFound, fs.ListDirectory("/d/a", &names, &err));
  EXPECT_EQ(ReadStatus::kNotFound, fs.ListDirectory("/none", &names, &err));
  EXPECT_TRUE(names.empty());
  // Not found is told by the status alone; err stays empty, unlike for kError below.
  EXPECT_EQ("", err);
  // Listings that failed are logged as well, so the log shows attempts and not successes.
  EXPECT_EQ((std::vector<std::string>{"/d", "/d/a", "/none"}),
            fs.directories_listed);
  EXPECT_EQ((std::vector<std::string>{"a", "b", "sub"}), fs.Names("/d"));

  std::string contents;
  fs.AddFile("/cwd/F", "0123456789");
  EXPECT_EQ(ReadStatus::kOk, fs.ReadFile("F", &contents, &err));
  EXPECT_EQ("0123456789", contents);
  // A limit cuts the contents short and still gives kOk, so that status does not mean the whole
  // file was read.
  EXPECT_EQ(ReadStatus::kOk, fs.ReadFile("/cwd/F", &contents, &err, 4));
  EXPECT_EQ("0123", contents);
  EXPECT_EQ(ReadStatus::kNotFound, fs.ReadFile("/none", &contents, &err));
  EXPECT_EQ("", err);
  EXPECT_EQ(ReadStatus::kError, fs.ReadFile("/d", &contents, &err));
  EXPECT_EQ("Is a directory", err);
  // The first read named the file as "F"; the log holds the absolute path, so both reads look the
  // same here.
  EXPECT_EQ((std::vector<std::string>{"/cwd/F", "/cwd/F", "/none", "/d"}),
            fs.files_read);

  EXPECT_EQ(ReadStatus::kOk, fs.ReadFileRange("F", 3, 4, &contents, &err));
  EXPECT_EQ("3456", contents);
  // The file has 10 bytes, so from offset 8 just two of the four requested are left. A short piece
  // is no error.
  EXPECT_EQ(ReadStatus::kOk, fs.ReadFileRange("F", 8, 4, &contents, &err));
  EXPECT_EQ("89", contents);
  // Offset 10 is exactly the end: kOk with empty contents. A loop that reads piece by piece must
  // therefore stop on empty contents, not on the status.
  EXPECT_EQ(ReadStatus::kOk, fs.ReadFileRange("F", 10, 4, &contents, &err));
  EXPECT_EQ("", contents);
  EXPECT_EQ(ReadStatus::kNotFound,
            fs.ReadFileRange("/none", 0, 4, &contents, &err));
  EXPECT_EQ(ReadStatus::kError, fs.ReadFileRange("/d", 0, 4, &contents, &err));
  EXPECT_EQ("Is a directory", err);
  EXPECT_EQ((std::vector<std::string>{"/cwd/F", "/cwd/F", "/cwd/F", "/none",
                                      "/d"}),
            fs.ranges_read);
}

TEST(MemoryHostTest, ListingWithStatusAndReadingPieces) {
  MemoryHost fs;
  fs.AddFile("/d/a", "0123456789", {1993, 12, 15, 14, 5, 9});
  fs.AddDirectory("/d/sub");
  fs.AddSymlink("/d/link", "a");
  fs.AddSymlink("/d/dead", "none");
  fs.AddFile("/e/x", "");
  fs.SetReadError("/e", "Permission denied");
  std::vector<std::string> names;
  std::vector<FileStatus> statuses;
  // Both vectors grow together, so one index means the same entry in each.
  auto gather = [&](const std::string& name, const FileStatus& status) {
    names.push_back(name);
    statuses.push_back(status);
  };
  std::string err;
  // ASSERT rather than EXPECT, because the checks below index into what this call gathered.
  ASSERT_EQ(ReadStatus::kOk, fs.ListDirectoryWithStatus("/d", gather, &err));
  EXPECT_EQ((std::vector<std::string>{"sub", "link", "dead", "a"}), names);
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    // The status handed to the visitor must agree with a lookup of the same path, also for the
    // dangling link, which is listed although its type is kMissing. Peek is used because it logs
    // nothing.
    FileStatus stat = fs.Peek("/d/" + names[i]);
    EXPECT_EQ(stat.type, statuses[i].type);
    EXPECT_EQ(stat.size, statuses[i].size);
    EXPECT_EQ(stat.modified.year, statuses[i].modified.year);
  }
  EXPECT_TRUE(statuses[1].is_link);
  // Index 1 is the link; its size is the 10 bytes of the target.
  EXPECT_EQ(10u, statuses[1].size);
  EXPECT_EQ(ReadStatus::kError, fs.ListDirectoryWithStatus("/e", gather, &err));
  EXPECT_EQ("Permission denied", err);
  EXPECT_EQ(ReadStatus::kNotFound,
            fs.ListDirectoryWithStatus("/none", gather, &err));
  EXPECT_EQ((std::vector<std::string>{"/d", "/e", "/none"}),
            fs.directories_listed);

  std::string contents;
  EXPECT_EQ(ReadStatus::kOk, fs.ReadFileAt("/d/a", 8, 5, &contents, &err));
  EXPECT_EQ("89", contents);
  // Starting beyond the end, at 12 of 10 bytes, is still kOk with nothing read.
  EXPECT_EQ(ReadStatus::kOk, fs.ReadFileAt("/d/a", 12, 5, &contents, &err));
  EXPECT_EQ("", contents);
  EXPECT_EQ(ReadStatus::kError, fs.ReadFileAt("/d", 0, 5, &contents, &err));
  // These reads land in files_read, not in ranges_read, although they too take an offset.
  EXPECT_EQ((std::vector<std::string>{"/d/a", "/d/a", "/d"}), fs.files_read);
}

TEST(MemoryHostTest, WritingModes) {
  MemoryHost fs;
  fs.SetNow({2001, 2, 3, 4, 5, 6});
  fs.AddFile("/w/OLD", "old", {}, true);

  FileHandle out = fs.OpenForWriting("/w/OLD", OpenMode::kAppend);
  ASSERT_GE(out, 0);
  EXPECT_TRUE(fs.Write(out, "+more"));
  EXPECT_TRUE(fs.Close(out));
  EXPECT_EQ("old+more", fs.Contents("/w/OLD"));
  // The year comes from the clock set at the top of the test: writing to a file stamps it with the
  // host's time.
  EXPECT_EQ(2001, fs.Stat("/w/OLD").modified.year);

  out = fs.OpenForWriting("/w/OLD", OpenMode::kTruncate);
  ASSERT_GE(out, 0);
  // The old contents are gone as soon as the file is opened, before anything is written. Code that
  // must keep them on failure has to write to another file and rename it.
  EXPECT_EQ("", fs.Contents("/w/OLD"));
  EXPECT_TRUE(fs.Write(out, "new"));
  EXPECT_TRUE(fs.Close(out));
  EXPECT_EQ("new", fs.Contents("/w/OLD"));
  // A handle is used up by Close; using it again gives false.
  EXPECT_FALSE(fs.Close(out));  // closed already
  EXPECT_FALSE(fs.Write(out, "x"));

  // Append creates a file that is not there yet.
  out = fs.OpenForWriting("/w/NEW", OpenMode::kAppend);
  ASSERT_GE(out, 0);
  EXPECT_EQ(1u, fs.OpenFileCount());
  EXPECT_TRUE(fs.Close(out));
  EXPECT_EQ(0u, fs.OpenFileCount());
  EXPECT_TRUE(fs.Exists("/w/NEW"));

  EXPECT_LT(fs.OpenForWriting("/w/NEW", OpenMode::kCreateNew), 0);
  out = fs.OpenForWriting("/w/PROBE", OpenMode::kCreateNew);
  ASSERT_GE(out, 0);
  EXPECT_TRUE(fs.Close(out));

  // One entry for each successful open, so OLD appears twice, while the refused kCreateNew of NEW
  // leaves none. Files made with AddFile are not logged.
  EXPECT_EQ((std::vector<std::string>{"/w/OLD", "/w/OLD", "/w/NEW",
                                      "/w/PROBE"}),
            fs.files_written);
}

TEST(MemoryHostTest, OpenFailures) {
  MemoryHost fs;
  fs.AddFile("/r/RO", "keep", {}, false);
  fs.AddDirectory("/r/DIR");
  for (OpenMode mode :
       {OpenMode::kTruncate, OpenMode::kAppend, OpenMode::kCreateNew}) {
    EXPECT_LT(fs.OpenForWriting("/r/RO", mode), 0);
    EXPECT_LT(fs.OpenForWriting("/r/DIR", mode), 0);
    // Opening a file does not create its directory, as AddFile would.
    EXPECT_LT(fs.OpenForWriting("/nodir/X", mode), 0);
    EXPECT_LT(fs.OpenForWriting("/r/RO/X", mode), 0);
    EXPECT_LT(fs.OpenForWriting("", mode), 0);
  }
  // Checked after the loop because a refused truncating open must not have emptied the file first.
  EXPECT_EQ("keep", fs.Contents("/r/RO"));
  std::string err;
  EXPECT_FALSE(fs.CanOpenReadWrite("/r/RO", &err));
  EXPECT_FALSE(fs.CanOpenReadWrite("/r/DIR", &err));
  EXPECT_FALSE(fs.CanOpenReadWrite("/r/none", &err));
  fs.AddFile("/r/RW", "");
  EXPECT_TRUE(fs.CanOpenReadWrite("/r/RW", &err));
  // A plain "no" comes without a message: a read-only file, a directory and a missing file all
  // leave err empty.
  EXPECT_EQ("", err);
}

TEST(MemoryHostTest, Symlinks) {
  MemoryHost fs;
  fs.AddFile("/t/real", "data", {1999, 1, 1, 0, 0, 0});
  fs.AddSymlink("/t/link", "real");
  fs.AddSymlink("/t/dangling", "/t/gone");
  fs.AddSymlink("/dirlink", "/t");

  EXPECT_EQ(EntryType::kFile, fs.Stat("/t/link").type);
  EXPECT_EQ(1999, fs.Stat("/t/link").modified.year);
  EXPECT_EQ(EntryType::kMissing, fs.Stat("/t/dangling").type);
  // Two links are followed here: /dirlink leads to /t, and link in it leads to real.
  EXPECT_EQ("data", fs.Contents("/dirlink/link"));
  EXPECT_TRUE(fs.IsSymlink("/t/link"));
  EXPECT_FALSE(fs.IsSymlink("/t/real"));

  // kCreateNew and CreateUniqueFile refuse a link, even a dangling one.
  std::string created, err;
  EXPECT_LT(fs.CreateUniqueFile("/t/link", &created, &err), 0);
  EXPECT_LT(fs.CreateUniqueFile("/t/dangling", &created, &err), 0);
  EXPECT_EQ("File exists", err);
  EXPECT_LT(fs.OpenForWriting("/t/dangling", OpenMode::kCreateNew), 0);
  // The refused creations must not have reached through the links, neither making the missing
  // target nor touching the existing one.
  EXPECT_FALSE(fs.Exists("/t/gone"));
  EXPECT_EQ("data", fs.Contents("/t/real"));

  // The other modes write through it.
  FileHandle out = fs.OpenForWriting("/t/link", OpenMode::kAppend);
  ASSERT_GE(out, 0);
  EXPECT_TRUE(fs.Write(out, "!"));
  EXPECT_TRUE(fs.Close(out));
  EXPECT_EQ("data!", fs.Contents("/t/real"));

  // Stat follows the link and says that the name is one.
  EXPECT_TRUE(fs.Stat("/t/link").is_link);
  EXPECT_EQ(EntryType::kFile, fs.Stat("/t/link").type);
  EXPECT_TRUE(fs.Stat("/t/dangling").is_link);
  EXPECT_EQ(EntryType::kMissing, fs.Stat("/t/dangling").type);
  EXPECT_FALSE(fs.Stat("/t/real").is_link);

  // Removing a link removes the link only.
  EXPECT_EQ(0, fs.RemoveFile("/t/link"));
  EXPECT_TRUE(fs.Exists("/t/real"));
}

// A relative link is read against the directory that holds it, not against
// the way by which it was made: made as /dirlink/up, it lives in /t.
TEST(MemoryHostTest, RelativeLinkMadeThroughALinkedDirectory) {
  MemoryHost fs;
  fs.AddFile("/t/real", "data");
  // A decoy: if the relative link were read against the root, where /dirlink stands, it would find
  // this file and give "top".
  fs.AddFile("/real", "top");
  fs.AddSymlink("/dirlink", "/t");
  fs.AddSymlink("/dirlink/up", "real");
  EXPECT_EQ("data", fs.Contents("/t/up"));
  // Taking the linked directory's name away leaves the link working.
  EXPECT_EQ(0, fs.RemoveFile("/dirlink"));
  EXPECT_EQ("data", fs.Contents("/t/up"));
}

TEST(MemoryHostTest, RemoveFile) {
  MemoryHost fs;
  fs.AddFile("/x/F", "abc");
  fs.AddFile("/x/RO", "", {}, false);
  fs.AddSymlink("/x/ROLINK", "RO");
  fs.AddDirectory("/x/D");
  // Results are DOS error codes: 0 for success, 2 for file not found, 5 for access denied. A
  // directory is refused with 5 because this call deletes files.
  EXPECT_EQ(5, fs.RemoveFile("/x/D"));
  // A read-only file is not deleted, through a link neither.
  EXPECT_EQ(5, fs.RemoveFile("/x/RO"));
  EXPECT_EQ(5, fs.RemoveFile("/x/ROLINK"));
  EXPECT_TRUE(fs.Exists("/x/RO"));
  EXPECT_TRUE(fs.IsSymlink("/x/ROLINK"));
  EXPECT_EQ(2, fs.RemoveFile("/x/none"));
  EXPECT_EQ(2, fs.RemoveFile("/none/F"));
  EXPECT_EQ(2, fs.RemoveFile(""));
  EXPECT_EQ(0, fs.RemoveFile("/x/F"));
  EXPECT_FALSE(fs.Exists("/x/F"));
  EXPECT_EQ(2, fs.RemoveFile("/x/F"));
  // Of all the attempts above just one succeeded, and only that one is logged.
  EXPECT_EQ((std::vector<std::string>{"/x/F"}), fs.files_removed);
  // The three bytes of F were given back. RO is still there but empty, so it adds nothing.
  EXPECT_EQ(0u, fs.UsedBytes());
}

TEST(MemoryHostTest, CapacityMakesAFullDisk) {
  MemoryHost fs;
  fs.AddFile("/big", "12345");
  // Without a capacity this is a fixed figure; the five bytes already stored do not lower it.
  EXPECT_EQ(std::int64_t{1} << 40, fs.FreeBytes("/"));
  fs.SetCapacityBytes(8);
  // Files made before the limit was set count against it: 8 - 5 = 3.
  EXPECT_EQ(3, fs.FreeBytes("/cwd"));
  EXPECT_EQ(-1, fs.FreeBytes("/missing"));

  FileHandle out = fs.OpenForWriting("/cwd/out", OpenMode::kTruncate);
  ASSERT_GE(out, 0);
  EXPECT_TRUE(fs.Write(out, "ab"));
  EXPECT_FALSE(fs.Write(out, "cd"));  // 9 bytes would not fit
  EXPECT_FALSE(fs.Write(out, ""));    // the file stays failed
  // Close reports the earlier failure again, so a caller that did not check its writes still
  // learns of it.
  EXPECT_FALSE(fs.Close(out));
  // A write that does not fit adds nothing, not even the one byte for which there was room (5 + 2
  // = 7 of 8).
  EXPECT_EQ("ab", fs.Contents("/cwd/out"));

  // Emptying a file gives its room back.
  out = fs.OpenForWriting("/big", OpenMode::kTruncate);
  EXPECT_TRUE(fs.Write(out, "1234"));
  EXPECT_TRUE(fs.Close(out));
  // Truncating took /big from 5 bytes to 0, and 4 were written again; with the 2 in /cwd/out that
  // makes 6 of 8.
  EXPECT_EQ(2, fs.FreeBytes("/"));

  fs.SetCapacityBytes(-1);
  fs.SetFreeBytes(77);
  EXPECT_EQ(77, fs.FreeBytes("/"));
}

TEST(MemoryHostTest, Environment) {
  MemoryHost fs;
  EXPECT_FALSE(fs.GetEnv("TEMP"));
  fs.SetEnv("TEMP", "C:\\TMP");
  EXPECT_EQ("C:\\TMP", fs.GetEnv("TEMP").value());
  fs.SetEnv("EMPTY", "");
  // A variable set to an empty value is still set, which is why GetEnv returns an optional.
  EXPECT_EQ("", fs.GetEnv("EMPTY").value());
  fs.UnsetEnv("TEMP");
  EXPECT_FALSE(fs.GetEnv("TEMP"));

  std::string date, time;
  EXPECT_FALSE(fs.LocaleFormats(&date, &time));
  fs.SetLocaleFormats("%d.%m.%y", "%H:%M:%S");
  EXPECT_TRUE(fs.LocaleFormats(&date, &time));
  EXPECT_EQ("%d.%m.%y", date);
  EXPECT_EQ("%H:%M:%S", time);

  EXPECT_EQ(1995, fs.Now().year);
  fs.SetNow({1993, 12, 15, 14, 5, 9});
  EXPECT_EQ(15, fs.Now().day);
  EXPECT_EQ(65536u, fs.HeapBytesInUse());
  fs.SetHeapBytes(10);
  EXPECT_EQ(10u, fs.HeapBytesInUse());

  EXPECT_FALSE(fs.ConsoleIsTerminal());
  fs.SetTerminal(true);
  EXPECT_TRUE(fs.ConsoleIsTerminal());
  fs.WriteConsole("one\r\n");
  fs.WriteConsole("two\r\n");
  EXPECT_EQ("one\r\ntwo\r\n", fs.console());
}

TEST(MemoryHostTest, ChildPrograms) {
  MemoryHost fs;
  fs.AddFile("/bin/PKZIP", "");
  ChildEnd end;
  // The program is not in the file system, so it never starts; a directory in its place gives 5
  // instead.
  EXPECT_EQ(2, fs.RunChild("/bin/none", {"a"}, &end));
  EXPECT_EQ(5, fs.RunChild("/bin", {}, &end));

  // The callback plays the archiver, whose second argument names the archive to write.
  fs.on_child = [](const MemoryHost::ChildCall& call, MemoryHost& host) {
    host.AddFile(call.args.at(1), "PK");
  };
  EXPECT_EQ(0, fs.RunChild("/bin/PKZIP", {"-a", "/cwd/LIST.ZIP", "LIST"}, &end));
  EXPECT_EQ("PK", fs.Contents("/cwd/LIST.ZIP"));
  EXPECT_EQ(0, end.exit_code);

  // This must go before the next calls: they pass no arguments, and args.at(1) would throw.
  fs.on_child = nullptr;
  fs.SetChildEnd({12, 0});
  // The returned 0 says that the child started. How it ended, here with exit code 12, comes back
  // through end.
  EXPECT_EQ(0, fs.RunChild("/bin/PKZIP", {}, &end));
  EXPECT_EQ(12, end.exit_code);
  EXPECT_EQ(0, end.signal);

  fs.SetChildResult(8);
  // A result set by the test wins even though the program file exists.
  EXPECT_EQ(8, fs.RunChild("/bin/PKZIP", {}, &end));
  // Calls that failed to start are recorded too, so the first successful one has index 2.
  ASSERT_EQ(5u, fs.child_calls.size());
  EXPECT_EQ("/bin/none", fs.child_calls[0].program);
  EXPECT_EQ((std::vector<std::string>{"-a", "/cwd/LIST.ZIP", "LIST"}),
            fs.child_calls[2].args);
}

// Faults a real disk shows: a directory that may not be searched hides all
// below it; one that may not be read can still be examined.
TEST(MemoryHostTest, InjectedErrorsAreNeverTakenForMissing) {
  MemoryHost fs;
  fs.AddFile("/locked/inner/F", "f");
  fs.AddFile("/unreadable/G", "g");
  fs.AddFile("/secret", "s");
  fs.SetStatError("/locked", "Permission denied");
  fs.SetReadError("/unreadable", "Permission denied");
  fs.SetReadError("/secret", "Permission denied");

  // The last path does not exist, but below a directory that may not be searched nobody can know
  // that. It must give kError, since a caller told kMissing might act as if the name were free.
  for (const char* path : {"/locked", "/locked/inner/F", "/locked/none"}) {
    SCOPED_TRACE(path);
    FileStatus status = fs.Stat(path);
    EXPECT_EQ(EntryType::kError, status.type);
    EXPECT_EQ("Permission denied", status.error);
  }
  std::string contents, err;
  std::vector<std::string> names;
  EXPECT_EQ(ReadStatus::kError, fs.ReadFile("/locked/inner/F", &contents, &err));
  EXPECT_EQ(ReadStatus::kError, fs.ListDirectory("/locked/inner", &names, &err));
  EXPECT_FALSE(fs.CanOpenReadWrite("/locked/inner/F", &err));
  EXPECT_EQ("Permission denied", err);
  EXPECT_LT(fs.OpenForWriting("/locked/inner/NEW", OpenMode::kTruncate), 0);

  EXPECT_EQ(EntryType::kDirectory, fs.Stat("/unreadable").type);
  // A read error on a directory blocks its listing only; entries whose names are known can still
  // be examined.
  EXPECT_EQ(EntryType::kFile, fs.Stat("/unreadable/G").type);
  // Cleared so that the message checked next must come from this listing and not from the calls
  // above.
  err.clear();
  EXPECT_EQ(ReadStatus::kError, fs.ListDirectory("/unreadable", &names, &err));
  EXPECT_EQ("Permission denied", err);
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(ReadStatus::kError, fs.ReadFile("/secret", &contents, &err));
  err.clear();
  EXPECT_FALSE(fs.CanOpenReadWrite("/secret", &err));
  EXPECT_EQ("", err);  // may not be opened: not there, as DOS saw it
  // The test's own inspection sees through every fault.
  EXPECT_EQ("f", fs.Contents("/locked/inner/F"));
}

TEST(MemoryHostTest, IdentityFollowsLinks) {
  MemoryHost fs;
  fs.AddFile("/a/F", "x");
  // Same contents as F, so that nothing but the identity tells the two files apart.
  fs.AddFile("/a/G", "x");
  fs.AddSymlink("/b/L", "/a/F");
  FileStatus f = fs.Stat("/a/F");
  FileStatus l = fs.Stat("/b/L");
  FileStatus g = fs.Stat("/a/G");
  EXPECT_EQ(f.device, l.device);
  EXPECT_EQ(f.inode, l.inode);
  EXPECT_NE(f.inode, g.inode);
  // Zero means that there is no file, so it is no identity to compare.
  EXPECT_EQ(0u, fs.Stat("/a/none").inode);
}

// The calls that replace a file whole: a private file under a name of its
// own, its permissions, its data on the disk, and the rename.
TEST(MemoryHostTest, ReplacingAFile) {
  MemoryHost fs;
  fs.AddFile("/d/LIST", "old");
  std::string created, err;
  // The sequence under test is create, write, match permissions, sync, close and rename. The new
  // file lies in the same directory as the one it replaces.
  FileHandle out = fs.CreateUniqueFile("/d/.LIST.XXXXXX", &created, &err);
  ASSERT_GE(out, 0);
  EXPECT_EQ("/d/.LIST.000001", created);
  EXPECT_EQ(0600u, fs.Mode(created));
  std::string second;
  FileHandle other = fs.CreateUniqueFile("/d/.LIST.XXXXXX", &second, &err);
  EXPECT_EQ("/d/.LIST.000002", second);
  EXPECT_TRUE(fs.Close(other));
  // A name without the X pattern is taken as it stands, so an existing file makes the call fail.
  EXPECT_LT(fs.CreateUniqueFile("/d/LIST", &second, &err), 0);
  EXPECT_EQ("File exists", err);
  EXPECT_LT(fs.CreateUniqueFile("/none/.X.XXXXXX", &second, &err), 0);
  EXPECT_EQ("No such file or directory", err);

  EXPECT_TRUE(fs.Write(out, "new"));
  EXPECT_TRUE(fs.MatchPermissions(out, "/d/LIST", &err));
  // The mode went from the private 0600 to the 0644 of the file to be replaced.
  EXPECT_EQ(0644u, fs.Mode(created));
  EXPECT_TRUE(fs.SyncFile(out, &err));
  EXPECT_TRUE(fs.Close(out));
  // Syncing needs an open handle, so it has to come before Close.
  EXPECT_FALSE(fs.SyncFile(out, &err));
  // Until the rename, readers of the old name still see the old contents.
  EXPECT_EQ("old", fs.Contents("/d/LIST"));
  EXPECT_TRUE(fs.ReplaceFile(created, "/d/LIST", &err));
  EXPECT_EQ("new", fs.Contents("/d/LIST"));
  EXPECT_FALSE(fs.Exists(created));
  EXPECT_EQ((std::vector<std::string>{"/d/LIST"}), fs.files_replaced);

  EXPECT_FALSE(fs.ReplaceFile("/d/none", "/d/LIST", &err));
  EXPECT_EQ("No such file or directory", err);
  fs.AddDirectory("/d/DIR");
  EXPECT_FALSE(fs.ReplaceFile(second, "/d/DIR", &err));
  EXPECT_EQ("Is a directory", err);
  // The file from the second creation is used as the source; a failed replacement must leave it in
  // place.
  EXPECT_TRUE(fs.Exists(second));

  // A full disk shows when the data goes to the disk.
  fs.SetCapacityBytes(static_cast<std::int64_t>(fs.UsedBytes()) + 2);
  out = fs.CreateUniqueFile("/d/.LIST.XXXXXX", &created, &err);
  EXPECT_FALSE(fs.Write(out, "too long"));
  // Write can only say false; the reason for the failure comes with the sync. Eight bytes were
  // offered where two were free.
  EXPECT_FALSE(fs.SyncFile(out, &err));
  EXPECT_EQ("No space left on device", err);
  EXPECT_FALSE(fs.Close(out));
}

// Links are followed for writing unless they belong to another user; a
// link's own name is never replaced.
TEST(MemoryHostTest, ResolveForWriting) {
  MemoryHost fs;
  fs.AddFile("/real/F", "f");
  fs.AddSymlink("/a/mine", "/real/F");
  fs.AddSymlink("/a/chain", "mine");
  fs.AddSymlink("/a/dangling", "/real/NEW");
  fs.AddSymlink("/a/planted", "/real/F", /*foreign=*/true);
  fs.AddSymlink("/a/loop", "loop");
  std::string target, err;
  EXPECT_TRUE(fs.ResolveForWriting("/a/chain", &target, &err));
  EXPECT_EQ("/real/F", target);
  // The target need not exist: the caller gets the name at which the file would be created.
  EXPECT_TRUE(fs.ResolveForWriting("/a/dangling", &target, &err));
  EXPECT_EQ("/real/NEW", target);
  EXPECT_TRUE(fs.ResolveForWriting("/real/F", &target, &err));
  EXPECT_EQ("/real/F", target);
  EXPECT_TRUE(fs.ResolveForWriting("/a/none", &target, &err));
  EXPECT_EQ("/a/none", target);
  // This link leads to the same file as "mine" does; what gets it refused is its owner.
  EXPECT_FALSE(fs.ResolveForWriting("/a/planted", &target, &err));
  EXPECT_EQ("Symbolic link owned by another user", err);
  EXPECT_FALSE(fs.ResolveForWriting("/a/loop", &target, &err));
  EXPECT_EQ("Too many levels of symbolic links", err);
}

TEST(MemoryHostTest, LocksAsFlockHasThem) {
  MemoryHost fs;
  fs.AddFile("/cfg/VELDRIX.CFG", "");
  fs.AddSymlink("/cfg/LINK.CFG", "VELDRIX.CFG");
  fs.AddDirectory("/tmp");
  LockHandle config = -1, temp = -1, again = -1;
  std::string err;
  EXPECT_EQ(LockStatus::kLocked, fs.Lock("/cfg/VELDRIX.CFG", false, &config, &err));
  // A directory can be locked as well as a file.
  EXPECT_EQ(LockStatus::kLocked, fs.Lock("/tmp", false, &temp, &err));
  EXPECT_EQ(2u, fs.LockCount());
  // One file under another name is one lock.
  EXPECT_EQ(LockStatus::kBusy, fs.Lock("/cfg/LINK.CFG", false, &again, &err));
  fs.Unlock(config);
  EXPECT_EQ(LockStatus::kLocked, fs.Lock("/cfg/LINK.CFG", false, &again, &err));
  fs.Unlock(again);
  fs.Unlock(temp);
  EXPECT_EQ(0u, fs.LockCount());

  // Another process holds it: a run that waits goes on once it lets go.
  fs.HoldLockElsewhere("/tmp");
  EXPECT_EQ(LockStatus::kBusy, fs.Lock("/tmp", false, &temp, &err));
  // No callback is set, so nobody could ever release the lock. The wait gives an error instead of
  // hanging the test.
  EXPECT_EQ(LockStatus::kError, fs.Lock("/tmp", true, &temp, &err));
  EXPECT_EQ("Resource deadlock avoided", err);
  std::vector<std::string> waited;
  // Acts as the other process: it notes the path and lets go, after which the waiting call gets
  // the lock.
  fs.on_lock_wait = [&waited](const std::string& path, MemoryHost& host) {
    waited.push_back(path);
    host.ReleaseLockElsewhere(path);
  };
  EXPECT_EQ(LockStatus::kLocked, fs.Lock("/tmp", true, &temp, &err));
  EXPECT_EQ((std::vector<std::string>{"/tmp"}), waited);
  // Locking does not create a missing file.
  EXPECT_EQ(LockStatus::kError, fs.Lock("/none", false, &again, &err));
  EXPECT_EQ("No such file or directory", err);
}

TEST(MemoryHostTest, SetUpMistakesThrow) {
  MemoryHost fs;
  fs.AddFile("/f", "");
  // AddFile returns nothing, so a mistake in the set-up is reported by throwing: here a file
  // stands where a directory is needed, and below the root itself is named as a file.
  EXPECT_THROW(fs.AddFile("/f/g", ""), std::invalid_argument);
  EXPECT_THROW(fs.AddFile("/", ""), std::invalid_argument);
}

}  // namespace
}  // namespace host
