// Linux-native mailboxes in whole runs in memory: LONGNAMES areas (long
// names, blanks, quoted names, tab and single-blank separators, continuation
// lines, names that differ only in letter case, LF-only lists), CHARSET and
// LISTCHARSET (UTF-8 and CP866 texts, converted lists), NAMEWIDTH, and host
// paths in the request lists. Each mailbox is run twice: the second run
// changes nothing.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/memory_mailbox.h"
#include "tests/program_text.h"

namespace {

const host::LocalDateTime kOld = Day(1993, 2, 1);

const Lines kGlobalStart = {"[GLOBAL]", "SYSTEMNAME=Sys", "SYSOPNAME=Host",
                            "SWAPTOEMS=NO", "SWAPTODISK=NO", "FL=YES",
                            "FLADDTOFL=YES", "FLNAME=ALL.TXT"};

// The OKFILE list and the FrontDoor request list, fed by every area; the
// mailers' other names set, so that no setup is read.
const Lines kRequestLists = {
    "BT=YES",           "BTAVAILNAME=AVAIL.TXT",   "BTOKFILENAME=OKFILE.LST",
    "BTKREQLISTNAME=OKFILE.LST", "BTPREQLISTNAME=OKFILE.LST",
    "BTPACKAVAILNAME=A.ZIP", "BTPACKKAVAILNAME=K.ZIP",
    "BTPACKPAVAILNAME=P.ZIP", "BTADDTOOKFILE=YES", "FD=YES",
    "FDFLNAME=FD.TXT",  "FDSECFLNAME=FDSEC.TXT",   "FDLISTNAME=FDLIST.LST",
    "FDSECLISTNAME=FDLIST.LST", "FDALIASNAME=ALIAS.LST",
    "FDSECALIASNAME=SECALIAS.LST", "FDADDTOLIST=YES"};

// The lines joined, each followed by LF.
std::string Lf(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// A list line with a name column of width characters (name_chars is the
// name's width in characters), the size in 8 columns and the date.
std::string LongLine(const std::string& name, int name_chars, int width,
                     const std::string& size, const std::string& date,
                     char mark, const std::string& description) {
  std::string pad = name_chars < width ? Sp(width - name_chars) : "";
  return name + pad + " " + Sp(8 - static_cast<int>(size.size())) + size +
         " " + date + std::string(1, mark) + " " + description;
}

std::string LongOffline(const std::string& name, int name_chars, int width,
                        const std::string& description) {
  std::string pad = name_chars < width ? Sp(width - name_chars) : "";
  return name + pad + " " + Sp(4) + "[OFFLINE]" + Sp(5) + " " + description;
}

// The credit box in UTF-8 box characters.
std::string Utf8CreditBox() {
  std::string rule;
  for (int i = 0; i < 76; ++i) rule += "═";
  const std::string text = "Compiled by Arbelon V1.00";
  const int before = (76 - static_cast<int>(text.size())) / 2;
  return CrLf({"", " ╔" + rule + "╗",
               " ║" + Sp(before) + text +
                   Sp(76 - static_cast<int>(text.size()) - before) + "║",
               " ╚" + rule + "╝"});
}

// Every file a run may write or read, by relative name.
std::map<std::string, std::string> Snapshot(const MemoryMailbox& box,
                                            const Lines& dirs) {
  std::map<std::string, std::string> files;
  for (const std::string& dir : dirs) {
    for (const std::string& name : box.Names(dir)) {
      const std::string relative = dir.empty() ? name : dir + "/" + name;
      if (box.Exists(relative) && name != "TMP") {
        files[relative] = box.Read(relative);
      }
    }
  }
  return files;
}

// Runs twice; the second run leaves every file as the first left it, but
// the backup, which then holds the list as the first run left it.
void ExpectSecondRunChangesNothing(MemoryMailbox& box, const Lines& dirs,
                                   const std::string& list,
                                   const std::string& backup,
                                   const EnvChanges& env = {}) {
  auto first = Snapshot(box, dirs);
  ASSERT_EQ(0, box.Run({}, env).exit_code);
  auto second = Snapshot(box, dirs);
  EXPECT_EQ(first[list], second[backup]);
  first.erase(backup);
  second.erase(backup);
  EXPECT_EQ(first, second);
}

const std::string kLongName = Rep('a', 96) + ".txt";  // 100 characters

// A UTF-8 mailbox kept by Linux habits: every kind of entry line, an
// LF-only list with box-drawing and Cyrillic text, names that differ only in
// letter case, a name of 100 characters, hidden files and a name with a
// control character (invisible), a new file with a blank in its name.
TEST(LinuxMailbox, LongNamesInAUtf8Mailbox) {
  MemoryMailbox box;
  WriteTemplates(box, {"Files of %ZL00"}, {}, {}, {});
  WriteFileMasks(box, {"*"}, {"files.*"});
  box.Write("linux/fidonet-policy4.txt", Rep('p', 10), kOld);
  box.Write("linux/release notes.txt", Rep('r', 5), kOld);
  box.Write("linux/2all.zip", Rep('z', 7), kOld);
  box.Write("linux/README.TXT", Rep('R', 3), kOld);
  box.Write("linux/readme.txt", Rep('r', 4), kOld);
  box.Write("linux/Pkzip.exe", Rep('k', 6), kOld);
  box.Write("linux/" + kLongName, "l", kOld);
  box.Write("linux/Отчёт.txt", "ot", kOld);
  box.Write("linux/new file.txt", Rep('n', 8), kToday);
  box.Write("linux/.hidden", "h", kOld);
  box.Write("linux/bell\x07.txt", "b", kOld);
  const Lines original = {
      "═══ Утилиты ═══",
      "fidonet-policy4.txt  FidoNet Policy 4.07",
      "\"release notes.txt\" Notes for the release",
      "2all.zip 12/15/2010 All in one",
      "+ continued line of 2all",
      "README.TXT\tRead this first",
      "| second continuation",
      "readme.txt",
      "pkzip.exe  Packer",
      kLongName + " Long one",
      "Отчёт.txt  Годовой отчёт │ таблица",
      "gone.zip  Gone for good",
  };
  box.Write("linux/files.bbs", Lf(original), kOld);
  const Lines config = Join(
      {kGlobalStart, kRequestLists,
       {"CHARSET=utf-8", "LONGNAMES=YES", "NAMEWIDTH=20", "[AREA]",
        "AREANAME=Linux", "AREADIR=L:\\LINUX", "BTPASSWORD=pw"}});
  box.Write("VELDRIX.CFG", CrLf(config));
  const EnvChanges drive = {{"VELDRIX_DRIVE_L", "/box"}};
  ExpectFinished(box.Run({}, drive),
                 ConsoleAfterChecks(config) + "Processing Area: Linux\r\n");

  // Nothing changed but the new file at the end, in quotes, ended by LF.
  EXPECT_EQ(Lf(original) + "\"new file.txt\"\n", box.Read("linux/files.bbs"));
  EXPECT_EQ(Lf(original), box.Read("linux/files.bak"));

  const std::string old = "01.02.93";
  const Lines list = {
      "Files of Sys",
      "═══ Утилиты ═══",
      LongLine("fidonet-policy4.txt", 19, 20, "10", old, ' ',
               "FidoNet Policy 4.07"),
      LongLine("release notes.txt", 17, 20, "5", old, ' ',
               "Notes for the release"),
      LongLine("2all.zip", 8, 20, "7", old, ' ', "12/15/2010 All in one"),
      "+ continued line of 2all",
      LongLine("README.TXT", 10, 20, "3", old, ' ', "Read this first"),
      "| second continuation",
      LongLine("readme.txt", 10, 20, "4", old, ' ', kNoDescription),
      LongLine("Pkzip.exe", 9, 20, "6", old, ' ', "Packer"),
      LongLine(kLongName, 100, 20, "1", old, ' ', "Long one"),
      LongLine("Отчёт.txt", 9, 20, "2", old, ' ', "Годовой отчёт │ таблица"),
      LongOffline("gone.zip", 8, 20, "Gone for good"),
      LongLine("new file.txt", 12, 20, "8", DateText(kToday), '*',
               kNoDescription),
  };
  EXPECT_EQ(CrLf(list) + Utf8CreditBox(), box.Read("ALL.TXT"));
  // Host paths, the directory's letter case as on disk; "*" for every file.
  EXPECT_EQ(CrLf({"/box/linux/* !pw"}), box.Read("OKFILE.LST"));
  EXPECT_EQ(CrLf({"/box/linux"}), box.Read("FDLIST.LST"));

  ExpectSecondRunChangesNothing(box, {"", "linux"}, "linux/files.bbs",
                                "linux/files.bak", drive);
}

// A CP866 mailbox: Cyrillic names upper-cased by the code page's own table
// in a DOS area, found without regard to letter case in a LONGNAMES area;
// the file lists converted to UTF-8, the request lists left as they are.
TEST(LinuxMailbox, Cp866NamesAndListsConvertedToUtf8) {
  MemoryMailbox box;
  WriteTemplates(box, {"\xC4\xC4 \x94\xA0\xA9\xAB\xEB"}, {}, {}, {});
  WriteFileMasks(box, {"*"}, {"files.*"});
  // БАЗА.ZIP and отчёт.txt in CP866.
  const std::string baza_upper = "\x81\x80\x87\x80.ZIP";
  const std::string baza_lower = "\xA1\xA0\xA7\xA0.zip";
  const std::string otchet = "\xAE\xE2\xE7\xF1\xE2.txt";
  box.Write("dos/" + baza_upper, Rep('b', 4), kOld);
  box.Write("long/" + otchet, Rep('o', 5), kOld);
  box.Write("dos/files.bbs", CrLf({baza_lower + "    \x81\xA0\xA7\xA0"}),
            kOld);
  box.Write("long/files.bbs",
            CrLf({"\xCD\xCD\xCD \x8E\xE2\xE7\xF1\xE2\xEB",
                  "\x8E\xE2\xE7\xF1\xE2.TXT \x83\xAE\xA4"}),
            kOld);
  const Lines config = Join(
      {kGlobalStart, kRequestLists,
       {"CHARSET=CP866", "LISTCHARSET=UTF-8", "[AREA]", "AREANAME=Dos",
        "AREADIR=dos", "[AREA]", "AREANAME=Long", "AREADIR=long",
        "LONGNAMES=YES"}});
  box.Write("VELDRIX.CFG", CrLf(config));
  ExpectFinished(box.Run(), ConsoleAfterChecks(config) +
                                "Processing Area: Dos\r\n"
                                "Processing Area: Long\r\n");
  EXPECT_EQ(CrLf({baza_upper + "    \x81\xA0\xA7\xA0"}),
            box.Read("dos/files.bbs"));
  EXPECT_EQ(box.Read("long/files.bak"), box.Read("long/files.bbs"));
  const Lines list = {
      "── Файлы",
      LongLine("БАЗА.ZIP", 8, 12, "4", "01.02.93", ' ', "База"),
      "═══ Отчёты",
      LongLine("отчёт.txt", 9, 12, "5", "01.02.93", ' ', "Год"),
  };
  EXPECT_EQ(CrLf(list) + Utf8CreditBox(), box.Read("ALL.TXT"));
  EXPECT_EQ(CrLf({"DOS\\*", "long/*"}), box.Read("OKFILE.LST"));
  EXPECT_EQ(CrLf({"DOS", "long"}), box.Read("FDLIST.LST"));
  ExpectSecondRunChangesNothing(box, {"", "dos", "long"}, "dos/files.bbs",
                                "dos/files.bak");
}

// UTF-8 in a DOS area: only ASCII letters of a name are upper-cased, every
// byte of a multi-byte character stays; wrapping counts characters; a
// character that CP437 cannot hold becomes "?" in the converted list;
// invalid UTF-8 passes unchanged.
TEST(LinuxMailbox, Utf8TextsWrapByCharactersAndConvert) {
  MemoryMailbox box;
  WriteTemplates(box, {}, {}, {}, {});
  WriteFileMasks(box, {"*.*"}, {"FILES.*"});
  box.Write("area/FOO.ZIP", "foo", kOld);
  const std::string description =
      "Описание │ " + Repeat("слово ", 12) + "\xFF\xC0 конец";
  box.Write("area/files.bbs", CrLf({"foo.zip│ab " + description}), kOld);
  const Lines config =
      Join({kGlobalStart,
            {"CHARSET=UTF8", "LISTCHARSET=cp437", "WRAPDESCRIPTION=YES",
             "WRAPWIDTH=30", "[AREA]", "AREANAME=Area", "AREADIR=area"}});
  box.Write("VELDRIX.CFG", CrLf(config));
  ExpectFinished(box.Run(),
                 ConsoleAfterChecks(config) + "Processing Area: Area\r\n");
  // "foo.zip│ab" holds 12 bytes but 10 characters: an entry in a DOS
  // area, whose name field is its first twelve bytes.
  EXPECT_EQ(CrLf({"FOO.ZIP│AB " + description}), box.Read("area/files.bbs"));
  const std::string list = box.Read("ALL.TXT");
  // The box character of the description is CP437's, the Cyrillic letters
  // "?", the invalid bytes as they were.
  EXPECT_NE(std::string::npos, list.find("\xB3"));
  EXPECT_NE(std::string::npos, list.find("\xFF\xC0"));
  EXPECT_EQ(std::string::npos, list.find("\xE2"));
  EXPECT_EQ(CreditBox(), list.substr(list.size() - CreditBox().size()));
  // Continuation lines: 32 blanks, at most 30 characters.
  std::size_t lines = 0;
  for (std::size_t at = 0; at < list.size();) {
    std::size_t end = list.find("\r\n", at);
    std::string line = list.substr(at, end - at);
    at = end + 2;
    if (line.rfind(Sp(32), 0) == 0) {
      ++lines;
      EXPECT_LE(line.size(), 62u) << line;
    }
  }
  EXPECT_GE(lines, 2u);
}

// A character set that is not supported is a fault of its line; so are a
// name width outside 12 to 80 and LISTCHARSET in an area.
TEST(LinuxMailbox, UnsupportedSettingsAreLineFaults) {
  struct Case {
    std::string line;
    std::string message;
  };
  const Case cases[] = {
      {"CHARSET=KOI8-R", "Valid values are only CP437, CP850, CP866 or UTF-8"},
      {"LISTCHARSET=latin1",
       "Valid values are only CP437, CP850, CP866 or UTF-8"},
      {"CHARSET=", "Character set is missing"},
      {"NAMEWIDTH=81", "Range of number: 12-80"},
      {"NAMEWIDTH=11", "Range of number: 12-80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    MemoryMailbox box;
    WriteTemplates(box, {}, {}, {}, {});
    WriteFileMasks(box, {"*.*"}, {});
    const Lines config = Join({kGlobalStart, {c.line}});
    box.Write("VELDRIX.CFG", CrLf(config));
    RunResult result = box.Run();
    EXPECT_EQ(3, result.exit_code);
    EXPECT_EQ(kBanner + LineReport(static_cast<int>(config.size()), c.line,
                                   c.message),
              result.output);
  }
}

}  // namespace
