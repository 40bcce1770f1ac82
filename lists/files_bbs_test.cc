/*
 * Checks MaintainFilesBbs end to end on an in-memory file system: a test lays out pattern lists,
 * area files and a description list, runs the maintenance once and compares the list, its backup,
 * the console text, the exit code and the returned directory with exact expected values. Maintain
 * carries each run and takes two hosts: the one the maintenance acts through, which may be a
 * FaultHost that fails or counts calls, and the MemoryHost beneath it that the checks inspect.
 * AddPatterns has to come before it, since a pattern list that cannot be read ends the run with
 * code 3. The tests of failures check above all that the old list survives whole and that no
 * temporary file remains.
 */
#include "lists/files_bbs.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/run_test_support.h"
#include "host/fault_host.h"
#include "host/memory_host.h"
#include "host/text_file.h"
#include "lists/area_directory.h"

namespace {

// The area lives in C:\FILES\ (host /FILES), the pattern lists in C:\CFG\,
// the temporary directory is C:\TMP\.
constexpr char kList[] = "/FILES/FILES.BBS";
// The extension is in small letters because BackupName puts "bak" there as it stands and keeps the
// rest of the list's name. The spelling matters to the checks, which compare host names exactly,
// for example in the sorted directory of ReturnsTheDirectoryWithTheListAsWritten.
constexpr char kBackup[] = "/FILES/FILES.bak";

// FILESBBS is given as a full path because MaintainFilesBbs expects it already joined with
// AREADIR. DELOFFLINES is left at its default, so a test that depends on it sets it on the
// returned block.
SettingsBlock Area() {
  SettingsBlock area;
  area.AREADIR = "C:\\FILES\\";
  area.FILESBBS = "C:\\FILES\\FILES.BBS";
  area.TEMPDIR = "C:\\TMP\\";
  area.INCLUDE = "C:\\CFG\\INCLUDE.LST";
  area.EXCLUDE = "C:\\CFG\\EXCLUDE.LST";
  return area;
}

// Mind the order, include before exclude, which is the reverse of the members of WantedFilter. An
// empty string still creates the file: an empty exclude list excludes nothing and an empty include
// list wants nothing, whereas a missing file would end the run with code 3.
void AddPatterns(host::MemoryHost& fs, const std::string& include,
                 const std::string& exclude) {
  fs.AddFile("/CFG/INCLUDE.LST", include);
  fs.AddFile("/CFG/EXCLUDE.LST", exclude);
  fs.AddDirectory("/TMP");
  fs.AddDirectory("/FILES");
}

struct Outcome {
  int exit_code = 0;  // 0: the maintenance finished
  std::string console;
  std::vector<host::FoundFile> files;
};

// h is what the maintenance works through and fs the memory host beneath it; without faults both
// are the same object. The directory is local to this call, so its entries are copied into the
// outcome, in the directory's own order, for the tests to look at after the run.
Outcome Maintain(host::Host& h, host::MemoryHost& fs, const SettingsBlock& area) {
  AreaDirectory directory;
  StepOutcome step = RunStep(fs, [&](RunError* error) {
    return MaintainFilesBbs(h, area, &directory, error);
  });
  Outcome outcome;
  outcome.exit_code = step.code;
  outcome.console = step.console;
  for (std::size_t i = 0; i < directory.size(); ++i) {
    host::FoundFile file;
    file.name = directory.Name(i);
    file.size = directory.file(i).size;
    file.modified = directory.file(i).Modified();
    outcome.files.push_back(file);
  }
  return outcome;
}

std::vector<std::string> Names(const std::vector<host::FoundFile>& files) {
  std::vector<std::string> names;
  for (const host::FoundFile& f : files) names.push_back(f.name);
  return names;
}

/// An entry line: the name in its twelve columns, the description, CR LF.
std::string E(const std::string& name, const std::string& description) {
  std::string line = name;
  // The maximum keeps a name longer than twelve characters from being cut by resize. "a.zip" gets
  // seven blanks before its description, while "ABCDEFGH.ZIP" fills the twelve columns and its
  // description follows without a blank.
  line.resize(std::max<std::size_t>(12, name.size()), ' ');
  return line + description + "\r\n";
}

// One run of the maintenance, with the state before it and the exact bytes wanted after it. The
// strings include their line ends, so a changed CR LF or a lost blank fails the case.
struct AreaCase {
  const char* title;
  std::vector<std::string> files;    // files of /FILES besides the list
  std::optional<std::string> list;   // FILES.BBS before the run; none: missing
  std::string include;
  std::string exclude;
  bool del_offlines;
  std::string want_list;
  std::optional<std::string> want_backup;  // none: no backup is made
};

TEST(FilesBbsTest, RewritesListsAndKeepsBackups) {
  // With the twelve name columns the entry line comes to 606 characters, and the continuation line
  // below to 603.
  const std::string long_text(594, 'x');
  const std::string long_other = "   " + std::string(600, 'y');
  // Exactly twelve dashes fill the name field without a blank, so such a row is taken as an entry
  // whose name is the dashes. That name has no dot: the include pattern "*.*" does not want it and
  // the row goes, while "*" wants it and the row stays.
  const std::string dashes(12, '-');
  // Most cases exclude "FILES.*" so that the list and its backup are not appended as new files. In
  // "exclude is tested before include", X.EXE goes because it is excluded, X.ZIP stays without a
  // file because DELOFFLINES is NO, Y.ZIP is appended as a bare name and Y.EXE is not. A
  // continuation line stays even when the entry above it is dropped, as "  more" shows after
  // gone.zip.
  const AreaCase cases[] = {
      {"missing list is created with one empty line, then files appended",
       {"A.ZIP", "b.txt"}, std::nullopt, "*.*\r\n", "FILES.*\r\n", false,
       "\r\nA.ZIP\r\nb.txt\r\n", std::nullopt},
      {"missing list appends itself when wanted",
       {"A.ZIP"}, std::nullopt, "*.*\r\n", "", false,
       "\r\nA.ZIP\r\nFILES.BBS\r\n", std::nullopt},
      {"DELOFFLINES NO keeps a missing file's entry, names upper-cased",
       {"A.ZIP"}, E("a.zip", "Desc A") + E("gone.zip", "Old one") + "  more\r\n",
       "*.*", "FILES.*", false,
       E("A.ZIP", "Desc A") + E("GONE.ZIP", "Old one") + "  more\r\n",
       E("a.zip", "Desc A") + E("gone.zip", "Old one") + "  more\r\n"},
      {"DELOFFLINES YES drops entries of missing files only",
       {"A.ZIP"}, E("a.zip", "Desc A") + E("gone.zip", "Old one") + "  more\r\n",
       "*.*", "FILES.*", true, E("A.ZIP", "Desc A") + "  more\r\n",
       E("a.zip", "Desc A") + E("gone.zip", "Old one") + "  more\r\n"},
      {"a line whose name field holds a blank is no entry",
       {}, "gone.zip Old one\r\n", "*.*", "FILES.*", true,
       "gone.zip Old one\r\n", "gone.zip Old one\r\n"},
      {"include *.* wants no name without a dot",
       {"README", "LICENSE", "A.ZIP"}, E("README", "read me") + E("A.ZIP", "x"),
       "*.*", "FILES.*", false, E("A.ZIP", "x"),
       E("README", "read me") + E("A.ZIP", "x")},
      {"exclude is tested before include",
       {"Y.EXE", "Y.ZIP"}, E("X.EXE", "prog") + E("X.ZIP", "arc"), "*.*",
       "*.exe\r\nFILES.*", false, E("X.ZIP", "arc") + "Y.ZIP\r\n",
       E("X.EXE", "prog") + E("X.ZIP", "arc")},
      {"a row of dashes is an entry line and goes when not wanted",
       {}, E("A.ZIP", "x") + dashes + "\r\n" + dashes + " more\r\n", "*.*",
       "FILES.*", false, E("A.ZIP", "x"),
       E("A.ZIP", "x") + dashes + "\r\n" + dashes + " more\r\n"},
      {"a row of dashes stays when wanted and DELOFFLINES is NO",
       {}, dashes + "\r\n", "*", "FILES.*", false, dashes + "\r\n",
       dashes + "\r\n"},
      {"the list and its backup are new files when wanted",
       {"A.ZIP"}, E("A.ZIP", "x"), "*.*", "", false,
       E("A.ZIP", "x") + "FILES.bak\r\nFILES.BBS\r\n", E("A.ZIP", "x")},
      {"README beside README.TXT counts as listed",
       {"README", "README.TXT", "READ"}, E("readme.txt", "info"), "*", "FILES.*",
       false, E("README.TXT", "info"), E("readme.txt", "info")},
      {"names differing only in case are appended once",
       {"ABC.ZIP", "abc.zip", "Abc.Zip"}, "", "*", "FILES.*", false,
       "ABC.ZIP\r\n", ""},
      {"LF-only list gets CR LF, the backup keeps the bytes",
       {"A.ZIP", "B.ZIP"}, "a.zip       x\nb.zip       y\n", "*.*", "FILES.*",
       false, E("A.ZIP", "x") + E("B.ZIP", "y"), "a.zip       x\nb.zip       y\n"},
      {"lines of 600 characters are kept whole",
       {"A.ZIP"}, E("a.zip", long_text) + long_other + "\r\n", "*.*",
       "FILES.*", false, E("A.ZIP", long_text) + long_other + "\r\n",
       E("a.zip", long_text) + long_other + "\r\n"},
      {"a twelve-character name may run into its description",
       {"ABCDEFGH.ZIP"}, "abcdefgh.zipdescription\r\n", "*.*", "FILES.*", true,
       "ABCDEFGH.ZIPdescription\r\n", "abcdefgh.zipdescription\r\n"},
      {"text after a Ctrl-Z stays in the backup only",
       {"A.ZIP"}, E("A.ZIP", "x") + "\x1agarbage", "*.*", "FILES.*", false,
       E("A.ZIP", "x"), E("A.ZIP", "x") + "\x1agarbage"},
      {"national letters of a name field are upper-cased",
       {}, E("\x84rger.zip", "text \x84"), "*", "FILES.*", false,
       E("\x8eRGER.ZIP", "text \x84"), E("\x84rger.zip", "text \x84")},
      {"a file with national letters keeps its entry under DELOFFLINES",
       {"\x84rger.zip"}, E("\x84rger.zip", "text"), "*", "FILES.*", true,
       E("\x8eRGER.ZIP", "text"), E("\x84rger.zip", "text")},
      {"a wildcard entry is looked up as a search pattern",
       {"PIC01.GIF"}, E("PIC*.GIF", "pictures") + E("DOC*.TXT", "texts"), "*",
       "FILES.*", true, E("PIC*.GIF", "pictures") + "PIC01.GIF\r\n",
       E("PIC*.GIF", "pictures") + E("DOC*.TXT", "texts")},
      {"an entry naming a path is no file of the area",
       {"A.ZIP"}, E("SUB\\A.ZIP", "x"), "*", "FILES.*", true, "A.ZIP\r\n",
       E("SUB\\A.ZIP", "x")},
      {"an empty include list wants nothing",
       {"A.ZIP"}, E("A.ZIP", "x") + "; c\r\n", "; nothing\r\n\r\n", "", false,
       "; c\r\n", E("A.ZIP", "x") + "; c\r\n"},
      {"patterns are trimmed and comments skipped",
       {"A.ZIP", "B.ARJ"}, "", "  ; *.ARJ\r\n   *.zip   \r\n", "", false,
       "A.ZIP\r\n", ""},
  };
  for (const AreaCase& c : cases) {
    SCOPED_TRACE(c.title);
    host::MemoryHost fs;
    AddPatterns(fs, c.include, c.exclude);
    for (const std::string& name : c.files) fs.AddFile("/FILES/" + name, "data");
    // A missing list and an empty one are different cases. The missing one is created with an
    // empty first line and gets no backup; the empty one gets an empty backup, and its new entries
    // start on the first line.
    if (c.list) fs.AddFile(kList, *c.list);
    SettingsBlock area = Area();
    area.DELOFFLINES = c.del_offlines;
    Outcome outcome = Maintain(fs, fs, area);
    EXPECT_EQ(0, outcome.exit_code) << outcome.console;
    EXPECT_EQ("", outcome.console);
    EXPECT_EQ(c.want_list, fs.Contents(kList));
    // Comparing the two flags checks both directions: a backup that should exist is there, and a
    // list that was missing before the run leaves none.
    EXPECT_EQ(c.want_backup.has_value(), fs.Exists(kBackup));
    if (c.want_backup) {
      EXPECT_EQ(*c.want_backup, fs.Contents(kBackup));
    }
    EXPECT_FALSE(fs.Exists("/TMP/files.bbs"));
    EXPECT_EQ(0u, fs.OpenFileCount());
  }
}

TEST(FilesBbsTest, ReturnsTheDirectoryWithTheListAsWritten) {
  host::MemoryHost fs;
  AddPatterns(fs, "*.*", "");
  fs.AddFile("/FILES/B.ZIP", "bb");
  fs.AddFile("/FILES/a.zip", "a");
  fs.AddFile("/FILES/.hidden", "h");
  fs.AddDirectory("/FILES/SUB");
  fs.AddFile(kList, E("B.ZIP", "two"));
  Outcome outcome = Maintain(fs, fs, Area());
  ASSERT_EQ(0, outcome.exit_code);
  // Neither ".hidden" nor the subdirectory SUB is returned. The order ignores letter case: by
  // bytes "B.ZIP" would precede "a.zip", and "FILES.BBS" would precede "FILES.bak". The same order
  // decides how the new names are appended to the list.
  EXPECT_EQ((std::vector<std::string>{"a.zip", "B.ZIP", "FILES.bak", "FILES.BBS"}),
            Names(outcome.files));
  const std::string want = E("B.ZIP", "two") + "a.zip\r\nFILES.bak\r\nFILES.BBS\r\n";
  EXPECT_EQ(want, fs.Contents(kList));
  // The area scan takes the list's size from here: it must be the new one.
  EXPECT_EQ(want.size(), outcome.files[3].size);
  // Index 1 is B.ZIP, whose contents "bb" are two bytes long.
  EXPECT_EQ(2u, outcome.files[1].size);
}

// The path column also shows where the dot counts: in "C:\A.DIR\INDEX" it belongs to the
// directory, so ".bak" is appended. LIST.B has a short extension that is replaced, while the four
// characters of LIST.TEXT are too many and the name is extended instead.
TEST(FilesBbsTest, BackupNames) {
  struct Case {
    const char* list;   // FILESBBS
    const char* path;   // its host path
    const char* backup; // host path of the backup
  } cases[] = {
      {"C:\\FILES\\FILES.BBS", "/FILES/FILES.BBS", "/FILES/FILES.bak"},
      {"C:\\FILES\\INDEX", "/FILES/INDEX", "/FILES/INDEX.bak"},
      {"C:\\A.DIR\\INDEX", "/A.DIR/INDEX", "/A.DIR/INDEX.bak"},
      {"C:\\ABC.D\\X", "/ABC.D/X", "/ABC.D/X.bak"},
      {"C:\\FILES\\LIST.B", "/FILES/LIST.B", "/FILES/LIST.bak"},
      {"C:\\FILES\\LIST.TEXT", "/FILES/LIST.TEXT", "/FILES/LIST.TEXT.bak"},
      // Its own backup name would be the list itself.
      {"C:\\FILES\\FILES.BAK", "/FILES/FILES.BAK", "/FILES/FILES.BAK.bak"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    host::MemoryHost fs;
    // Excluding "*" makes the rewritten list empty, so the list and its backup end with different
    // contents and a mix-up of the two paths would show.
    AddPatterns(fs, "*.*", "*");
    fs.AddFile(c.path, E("A.ZIP", "x"));
    SettingsBlock area = Area();
    area.FILESBBS = c.list;
    Outcome outcome = Maintain(fs, fs, area);
    EXPECT_EQ(0, outcome.exit_code) << outcome.console;
    EXPECT_EQ(E("A.ZIP", "x"), fs.Contents(c.backup));
    EXPECT_EQ("", fs.Contents(c.path));  // everything excluded
    // The list must be emptied and still be there, so its existence is checked apart from its
    // contents.
    EXPECT_TRUE(fs.Exists(c.path));
  }
}

// FILESBBS is spelled "files.bbs" in both cases, while the name on the disk varies. The rewritten
// list keeps the spelling found on the disk, but the backup takes its name from the setting and
// becomes "files.bak".
TEST(FilesBbsTest, TempDirectoryThatIsTheAreaDirectory) {
  struct Case {
    const char* title;
    const char* tempdir;
    const char* list_on_disk;
  } cases[] = {
      {"same name", "C:\\FILES\\", "/FILES/FILES.BBS"},
      {"other case and separators", "c:/files/", "/FILES/files.bbs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    host::MemoryHost fs;
    AddPatterns(fs, "*.ZIP", "");
    fs.AddFile("/FILES/A.ZIP", "a");
    fs.AddFile("/FILES/B.ZIP", "b");
    fs.AddFile(c.list_on_disk, E("a.zip", "first"));
    SettingsBlock area = Area();
    area.TEMPDIR = c.tempdir;
    area.FILESBBS = "C:\\FILES\\files.bbs";
    Outcome outcome = Maintain(fs, fs, area);
    EXPECT_EQ(0, outcome.exit_code) << outcome.console;
    EXPECT_EQ(E("A.ZIP", "first") + "B.ZIP\r\n", fs.Contents(c.list_on_disk));
    EXPECT_EQ(E("a.zip", "first"), fs.Contents("/FILES/files.bak"));
    // Adding 7 skips "/FILES/" and leaves the bare file name.
    std::vector<std::string> want = {"A.ZIP", "B.ZIP", "files.bak",
                                     c.list_on_disk + 7};
    // The place of the list depends on its spelling: by bytes "FILES.BBS" sorts before "files.bak"
    // and "files.bbs" after it. Comparing the whole directory also proves that no working copy was
    // left in it.
    std::sort(want.begin(), want.end());
    EXPECT_EQ(want, fs.Names("/FILES"));
  }
}

// The names in /FILES that begin with "." (temporary files).
std::vector<std::string> HiddenNames(const host::MemoryHost& fs) {
  // The maintenance names its temporary files with a leading dot, such as ".FILES.BBS.000002", so
  // an empty result after a run means that they were all renamed or removed.
  std::vector<std::string> hidden;
  for (const std::string& name : fs.Names("/FILES")) {
    if (name[0] == '.') hidden.push_back(name);
  }
  return hidden;
}

// The list and its backup are written beside them and renamed into place:
// the temporary directory is not used at all, and nothing is left.
TEST(FilesBbsTest, NothingIsWrittenInTheTemporaryDirectory) {
  host::MemoryHost fs;
  AddPatterns(fs, "*.*", "FILES.*");
  fs.AddFile(kList, E("a.zip", "x"));
  fs.AddFile("/FILES/A.ZIP", "a");
  fs.AddFile("/TMP/files.bbs", "other area");
  // The target of the link does not exist. Had the run written through the link, "planted" would
  // appear among the names in /TMP checked below.
  fs.AddSymlink("/TMP/files.bbs.tmp", "/TMP/planted");
  Outcome outcome = Maintain(fs, fs, Area());
  EXPECT_EQ(0, outcome.exit_code) << outcome.console;
  EXPECT_EQ(E("A.ZIP", "x"), fs.Contents(kList));
  EXPECT_EQ(E("a.zip", "x"), fs.Contents(kBackup));
  EXPECT_EQ((std::vector<std::string>{"files.bbs", "files.bbs.tmp"}),
            fs.Names("/TMP"));
  EXPECT_EQ("other area", fs.Contents("/TMP/files.bbs"));
  EXPECT_TRUE(HiddenNames(fs).empty());
  EXPECT_EQ(0u, fs.OpenFileCount());
  // The order matters: the backup has to be in place before the list is replaced, or a failure
  // between the two steps could leave the old contents in neither file.
  EXPECT_EQ((std::vector<std::string>{kBackup, kList}), fs.files_replaced);
  // The list keeps its permission bits.
  EXPECT_EQ(0644u, fs.Mode(kList));
}

// A list or backup that is a symbolic link of the user's own is replaced
// where it leads, and the link stays; one that another user planted is
// never written through.
TEST(FilesBbsTest, LinksAreFollowedOnlyWhenTrusted) {
  struct Case {
    const char* title;
    const char* link;      // where the link is
    bool foreign;
    int code;
    const char* message;
  } cases[] = {
      {"own link as list", kList, false, 0, ""},
      {"own link as backup", kBackup, false, 0, ""},
      {"planted link as list", kList, true, 4,
       "Couldn't replace C:\\FILES\\FILES.BBS (Symbolic link owned by another "
       "user)"},
      {"planted link as backup", kBackup, true, 4,
       "Couldn't make backup of C:\\FILES\\FILES.BBS (Symbolic link owned by "
       "another user)"},
  };
  const std::string original = E("a.zip", "x");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    host::MemoryHost fs;
    AddPatterns(fs, "*.ZIP", "");
    fs.AddFile("/FILES/A.ZIP", "a");
    const bool list_link = std::string(c.link) == kList;
    // The target holds what the link stands for in this case, either the list itself or an earlier
    // backup. After a successful run it must hold the rewritten list or the original one
    // respectively.
    fs.AddFile("/DATA/real", list_link ? original : "old backup");
    if (!list_link) fs.AddFile(kList, original);
    fs.AddSymlink(c.link, "/DATA/real", c.foreign);
    Outcome outcome = Maintain(fs, fs, Area());
    EXPECT_EQ(c.code, outcome.exit_code);
    EXPECT_TRUE(fs.IsSymlink(c.link));
    EXPECT_TRUE(HiddenNames(fs).empty());
    // The directory the link leads to must hold nothing but the target, so a temporary file left
    // beside it would be noticed as well.
    EXPECT_TRUE(fs.Names("/DATA") == std::vector<std::string>{"real"});
    if (c.code != 0) {
      EXPECT_EQ("Error: " + std::string(c.message) + "!\r\n", outcome.console);
      EXPECT_EQ(original, fs.Contents(kList));
      continue;
    }
    EXPECT_EQ(E("A.ZIP", "x"), fs.Contents(kList));
    EXPECT_EQ(original, fs.Contents(kBackup));
    EXPECT_EQ(list_link ? E("A.ZIP", "x") : original, fs.Contents("/DATA/real"));
  }
}

// An area directory that cannot be read is no empty one: with DELOFFLINES
// the run would otherwise drop every entry, and the next run would back up
// the empty list over the only copy.
TEST(FilesBbsTest, UnreadableAreaDirectoryEndsTheRun) {
  struct Case {
    const char* title;
    void (*fault)(host::MemoryHost&);
    const char* message;
  } cases[] = {
      {"cannot be listed", [](host::MemoryHost& fs) {
         fs.SetReadError("/FILES", "Permission denied");
       }, "Couldn't read C:\\FILES\\ (Permission denied)"},
      {"an entry cannot be examined", [](host::MemoryHost& fs) {
         fs.SetStatError("/FILES/A.ZIP", "Input/output error");
       }, "Couldn't read C:\\FILES\\ (A.ZIP: Input/output error)"},
  };
  const std::string original = E("A.ZIP", "first") + E("B.ZIP", "second");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    host::MemoryHost fs;
    AddPatterns(fs, "*.ZIP", "");
    fs.AddFile("/FILES/A.ZIP", "a");
    fs.AddFile("/FILES/B.ZIP", "b");
    fs.AddFile(kList, original);
    fs.AddFile(kBackup, "");  // found by its exact name, without a listing
    c.fault(fs);
    SettingsBlock area = Area();
    area.DELOFFLINES = true;
    Outcome outcome = Maintain(fs, fs, area);
    EXPECT_EQ(4, outcome.exit_code);
    EXPECT_EQ("Error: " + std::string(c.message) + "!\r\n", outcome.console);
    EXPECT_EQ(original, fs.Contents(kList));
  }
}

TEST(FilesBbsTest, AListThatCannotBeWrittenIsNotReplaced) {
  host::MemoryHost fs;
  AddPatterns(fs, "*.*", "");
  // On POSIX systems a rename needs write permission on the directory and not on the file it
  // replaces. A read-only list would therefore not stop the rename by itself, and the maintenance
  // has to refuse it, here with code 4.
  fs.AddFile(kList, "A.ZIP x\r\n", {}, /*writable=*/false);
  Outcome outcome = Maintain(fs, fs, Area());
  EXPECT_EQ(4, outcome.exit_code);
  EXPECT_EQ("Error: Couldn't create C:\\FILES\\FILES.BBS!\r\n", outcome.console);
  EXPECT_EQ("A.ZIP x\r\n", fs.Contents(kList));
}

TEST(FilesBbsTest, FailureAtEachStep) {
  using host::CallKind;
  const std::string original = E("a.zip", std::string(400, 'd')) + "OLD.ZIP\r\n";
  const std::string list_name = "C:\\FILES\\FILES.BBS";
  // The backup takes the first temporary file of a run and the rewrite the second, hence the 2 at
  // the end. The messages about a failed rewrite name this file.
  const std::string work = "/FILES/.FILES.BBS.000002";
  const std::string backup = "Couldn't make backup of " + list_name;
  const std::string write_back = "Couldn't write back " + work + " to " + list_name;
  const std::string io = " (Input/output error)";
  struct Case {
    const char* title;
    bool list_missing;
    CallKind kind;
    // The count runs over all calls of that kind, so it depends on the order of the steps. The
    // third read is the first of the list because the two pattern lists are read before it; for
    // writing, syncing, closing and renaming, 1 is the backup and 2 the rewrite. A new call of one
    // of these kinds in the maintenance shifts the numbers.
    int nth;  // counted from the start of the maintenance
    std::string message;
  } cases[] = {
      {"create", true, CallKind::kOpenForWriting, 1,
       "Couldn't create " + list_name},
      {"create, write", true, CallKind::kWrite, 1, "Couldn't create " + list_name},
      {"backup, read", false, CallKind::kReadFile, 3, backup + io},
      {"backup, resolve", false, CallKind::kResolveForWriting, 1, backup + io},
      {"backup, temporary file", false, CallKind::kCreateUniqueFile, 1,
       backup + io},
      {"backup, write", false, CallKind::kWrite, 1, backup},
      {"backup, permissions", false, CallKind::kMatchPermissions, 1, backup + io},
      {"backup, sync", false, CallKind::kSyncFile, 1, backup + io},
      {"backup, close", false, CallKind::kClose, 1, backup},
      {"backup, rename", false, CallKind::kReplaceFile, 1, backup + io},
      {"directory", false, CallKind::kListDirectory, 1,
       "Couldn't read C:\\FILES\\" + io},
      {"rewrite, resolve", false, CallKind::kResolveForWriting, 2,
       "Couldn't replace " + list_name + io},
      {"rewrite, temporary file", false, CallKind::kCreateUniqueFile, 2,
       "Couldn't replace " + list_name + io},
      {"rewrite, write", false, CallKind::kWrite, 2, "Couldn't create " + work},
      {"rewrite, permissions", false, CallKind::kMatchPermissions, 2,
       write_back + io},
      {"rewrite, sync", false, CallKind::kSyncFile, 2, write_back + io},
      {"rewrite, close", false, CallKind::kClose, 2, write_back},
      {"rewrite, rename", false, CallKind::kReplaceFile, 2, write_back + io},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    host::MemoryHost fs;
    AddPatterns(fs, "*.ZIP", "");
    fs.AddFile("/FILES/A.ZIP", "a");
    fs.AddFile("/FILES/NEW.ZIP", "n");
    // An older backup under its exact name does two things: it shows whether a failed backup left
    // it alone, and it is found without a listing, so that the first kListDirectory call is the
    // one for the area, made after the new backup is in place.
    fs.AddFile(kBackup, "last run's backup");
    if (!c.list_missing) fs.AddFile(kList, original);
    host::FaultHost faults(fs);
    faults.FailCall(c.kind, c.nth);
    Outcome outcome = Maintain(faults, fs, Area());
    // Confirms that the call chosen by nth was really reached and failed, so the error seen below
    // comes from the intended step.
    EXPECT_EQ(1, faults.Failures(c.kind));
    EXPECT_EQ(4, outcome.exit_code);
    EXPECT_EQ("Error: " + c.message + "!\r\n", outcome.console);
    // No temporary file and no open file is left.
    EXPECT_TRUE(HiddenNames(fs).empty());
    EXPECT_EQ(0u, fs.OpenFileCount());
    // A list that was missing has no earlier contents to compare.
    if (c.list_missing) continue;
    // Before the backup is complete neither file is touched; after it, the
    // list stays as it was until it is replaced whole.
    if (c.message.find("backup") != std::string::npos) {
      EXPECT_EQ(original, fs.Contents(kList));
      EXPECT_EQ("last run's backup", fs.Contents(kBackup));
    } else {
      EXPECT_EQ(original, fs.Contents(kList));
      EXPECT_EQ(original, fs.Contents(kBackup));
    }
  }
}

TEST(FilesBbsTest, PatternListThatCannotBeReadEndsTheRunUntouched) {
  for (const char* missing : {"/CFG/INCLUDE.LST", "/CFG/EXCLUDE.LST"}) {
    SCOPED_TRACE(missing);
    host::MemoryHost fs;
    AddPatterns(fs, "*.*", "");
    fs.RemoveFile(missing);
    fs.AddFile(kList, "a.zip x\r\n");
    fs.AddFile("/FILES/A.ZIP", "a");
    Outcome outcome = Maintain(fs, fs, Area());
    EXPECT_EQ(3, outcome.exit_code);
    // Adding 5 skips "/CFG/", so "/CFG/INCLUDE.LST" gives "INCLUDE.LST" for the DOS path in the
    // message.
    EXPECT_EQ(std::string("Error: Couldn't read C:\\CFG\\") + (missing + 5) +
                  "!\r\n",
              outcome.console);
    EXPECT_EQ("a.zip x\r\n", fs.Contents(kList));
    // Both pattern lists are read before anything is written, so their failure must not even leave
    // a backup.
    EXPECT_FALSE(fs.Exists(kBackup));
  }
}

TEST(FilesBbsTest, WantedFilter) {
  // The members are filled in declaration order, exclude first. The patterns stand in capitals as
  // LoadWantedFilter would store them, while "a.zip" and "readme" below show that IsWanted accepts
  // names in any case. "README" has no wildcard and so does not cover README.TXT.
  WantedFilter filter{{"*.BAK", "SECRET?.*"}, {"*.ZIP", "README", "FILES.*"}};
  EXPECT_TRUE(IsWanted(filter, "a.zip"));
  EXPECT_TRUE(IsWanted(filter, "readme"));
  EXPECT_TRUE(IsWanted(filter, "FILES.BBS"));
  EXPECT_FALSE(IsWanted(filter, "FILES.BAK"));  // the exclude list decides first
  EXPECT_FALSE(IsWanted(filter, "SECRET1.ZIP"));
  EXPECT_FALSE(IsWanted(filter, "README.TXT"));
  EXPECT_FALSE(IsWanted(WantedFilter{{}, {}}, "A.ZIP"));
}

TEST(FilesBbsTest, OddPatternListsAndNamesDoNotHurt) {
  // Every byte but the line ends and Ctrl-Z inside lines, every byte at the
  // very end. Of the include patterns only the plain "*" matches: the one
  // forward pass of the matcher finds no name for "****" or "*?".
  std::string binary;
  std::string all_bytes;
  for (int c = 0; c < 256; ++c) {
    all_bytes += static_cast<char>(c);
    if (c != '\r' && c != '\n' && c != '\x1a') binary += static_cast<char>(c);
  }
  const std::string include = binary + "\r\n****\r\n????\r\n*?*?*?\r\n" +
                              std::string(5000, '*') + "\r\n" +
                              std::string(3000, '?') + "\r\n" +
                              std::string(4000, 'A') + "*\r\n*\r\n" +
                              all_bytes;
  const std::string exclude = binary + "\r\n" + std::string(2000, '?') +
                              ".X\r\n*?\r\n" + all_bytes;
  host::MemoryHost fs;
  AddPatterns(fs, include, exclude);
  // Every letter-case spelling of one name: thousands of names that the
  // DOS view takes for one.
  const std::string base = "abcdefgh.zip";
  std::vector<std::string> spellings;
  // The name has eleven letters, so the numbers below 2^11 = 2048 give each combination of small
  // and capital letters once.
  for (int bits = 0; bits < (1 << 11); ++bits) {
    std::string name = base;
    int bit = 0;
    for (char& ch : name) {
      if (ch == '.') continue;
      // The bit moves on with each letter, whether it is set or not, and the dot uses none. With
      // bits = 1 the name is "Abcdefgh.zip", with bits = 2 "aBcdefgh.zip".
      if (bits & (1 << bit++)) ch = static_cast<char>(ch - 'a' + 'A');
    }
    spellings.push_back(name);
    fs.AddFile("/FILES/" + name, "x");
  }
  std::string list;
  std::string want;
  for (std::size_t i = 0; i < 500; ++i) {
    // The highest index used is 499 * 3 = 1497, within the 2048 spellings. The third line starts
    // at the second byte of binary, so its name field is twelve control characters; DELOFFLINES
    // drops it because no file has that name.
    list += E(spellings[i * 3], "d") + "*??*.Z?P\r\n" + binary.substr(1, 40) +
            "\r\n";
    // Each listed spelling is upper-cased to the same name, yet all 500 entries stay: the
    // maintenance does not merge duplicates that are already in the list.
    want += E("ABCDEFGH.ZIP", "d") + "*??*.Z?P\r\n";
  }
  want += "FILES.bak\r\nFILES.BBS\r\n";
  fs.AddFile(kList, list);
  SettingsBlock area = Area();
  area.DELOFFLINES = true;
  Outcome outcome = Maintain(fs, fs, area);
  EXPECT_EQ(0, outcome.exit_code) << outcome.console;
  EXPECT_EQ(list, fs.Contents(kBackup));
  // The listed spellings cover every other one; the line of control bytes
  // is an entry of no file.
  EXPECT_EQ(want, fs.Contents(kList));
  // The returned directory still holds each of the 2048 spellings, plus the list and its backup,
  // although the list treats them as one name.
  EXPECT_EQ(2048u + 2u, outcome.files.size());
}

TEST(FilesBbsTest, ALargeListThatFailsToReadAgainIsKept) {
  // A list larger than a piece is read again for the rewrite; a failure
  // then leaves the list as it was, the backup whole, and no temporary file.
  host::MemoryHost fs;
  AddPatterns(fs, "*.ZIP", "");
  std::string list;
  while (list.size() <= 2 * host::kReadPieceBytes) {
    // The current length makes each name different: the first line, "F0.ZIP" padded to twelve
    // columns with "file" and CR LF, is 18 bytes long, so the next name is "F18.ZIP".
    list += E("F" + std::to_string(list.size()) + ".ZIP", "file");
  }
  fs.AddFile(kList, list);
  host::FaultHost faults(fs);
  // The two pattern lists, the three pieces of the backup, then the rewrite.
  faults.FailCall(host::CallKind::kReadFile, 7);
  Outcome outcome = Maintain(faults, fs, Area());
  EXPECT_EQ(4, outcome.exit_code);
  EXPECT_EQ("Error: Couldn't read C:\\FILES\\FILES.BBS (Input/output error)!\r\n",
            outcome.console);
  EXPECT_EQ(list, fs.Contents(kList));
  EXPECT_EQ(list, fs.Contents(kBackup));
  EXPECT_TRUE(HiddenNames(fs).empty());
}

TEST(FilesBbsTest, LargeAreaIsFastAndListedOnce) {
  host::MemoryHost fs;
  AddPatterns(fs, "*.ZIP\r\n*.TXT\r\n", "FILES.*\r\n*.TMP\r\n");
  const int kFiles = 20000;
  std::string list;
  for (int i = 0; i < kFiles; ++i) {
    std::string name = "F" + std::to_string(100000 + i) + ".ZIP";
    // Every other file is new; every tenth entry has no file.
    if (i % 2 == 0) fs.AddFile("/FILES/" + name, "z");
    // Of ten numbers in a row the five even ones have a file and an entry, the one ending in 1 has
    // only an entry, and the other four have neither. The names are eleven characters long, so the
    // blank before "description" completes the twelve columns.
    if (i % 2 == 0 || i % 10 == 1) list += name + " description\r\n  more\r\n";
  }
  for (int i = 0; i < kFiles; ++i) {
    fs.AddFile("/FILES/N" + std::to_string(100000 + i) + ".TXT", "t");
  }
  fs.AddFile(kList, list);
  // A backup found under its exact name needs no search through the directory, which the single
  // listing expected below relies on.
  fs.AddFile(kBackup, "from the last run");
  SettingsBlock area = Area();
  area.DELOFFLINES = true;
  // Starts the record afresh, so that the count below covers the run alone.
  fs.directories_listed.clear();
  // No failure is planned here; the wrapper serves to count the calls.
  host::FaultHost counting(fs);
  Outcome outcome = Maintain(counting, fs, area);
  ASSERT_EQ(0, outcome.exit_code) << outcome.console;
  // Linear work: the directory is listed once, the two pattern lists are
  // read once, and the list, larger than a piece, twice a piece at a time
  // (for the backup, then for the rewrite) and never whole.
  EXPECT_EQ(1, std::count(fs.directories_listed.begin(),
                          fs.directories_listed.end(), "/FILES"));
  const int pieces =
      static_cast<int>(list.size() / host::kReadPieceBytes) + 1;
  // The formula for the reads holds for a list larger than one piece, so the test stops here if
  // the piece size ever outgrows the list.
  ASSERT_GT(pieces, 1);
  // For a list of three pieces, for instance, this gives 2 + 2 * 3 = 8 reads.
  EXPECT_EQ(2 + 2 * pieces, counting.Calls(host::CallKind::kReadFile));
  EXPECT_EQ(list, fs.Contents(kBackup));
  // The continuation lines of dropped entries stay where they were.
  std::string want;
  for (int i = 0; i < kFiles; ++i) {
    std::string name = "F" + std::to_string(100000 + i) + ".ZIP";
    if (i % 2 == 0) want += name + " description\r\n  more\r\n";
    else if (i % 10 == 1) want += "  more\r\n";
  }
  // The new files follow the old entries as bare names in the order of the directory, which for
  // these names of equal length is the order of their numbers.
  for (int i = 0; i < kFiles; ++i) {
    want += "N" + std::to_string(100000 + i) + ".TXT\r\n";
  }
  EXPECT_EQ(want, fs.Contents(kList));
  // That is 10000 ZIP files, 20000 TXT files, the list and its backup, 30002 in all.
  EXPECT_EQ(static_cast<std::size_t>(kFiles / 2 + kFiles + 2),
            outcome.files.size());
}

}  // namespace
