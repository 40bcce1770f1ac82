// Descriptions from the archives the new-files step appends (DIZ,
// DIZLINES), in whole runs in memory: the lines appended to the description
// list and shown in the lists, byte for byte; the archives that cannot give
// one (damaged, encrypted, a description of 10 MB, a zip bomb) appended
// bare with a console line; and no archive opened that is not appended.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "diz/archive_builder_test.h"
#include "frame/run.h"
#include "host/fault_host.h"
#include "tests/memory_mailbox.h"
#include "tests/program_text.h"

namespace {

// A FILE_ID.DIZ as uploaders write it: code page 437 box characters, a
// blank line, a control character, a percent sign (the template
// character), trailing blank lines and a Ctrl-Z.
const std::string kBoxDiz =
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB\r\n"
    "\xBA SupTool 1.0 \xBA\r\n"
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC\r\n"
    "\r\n"
    "  100% handy\x07 for the \x84\x94\x81 sysop.\r\n"
    "\r\n"
    "\x1A";

const std::string kLhaDiz = "Tool for LHA\r\nLine two\r\nLine three\r\n";

std::string Zip(const std::vector<Member>& members) {
  return WriteArchive({"zip", "", "", ""}, members);
}

const std::vector<Member> kUpload = {
    {"SUPTOOL.EXE", std::string(3000, 'x') + "MZ tools"},
    {"FILE_ID.DIZ", kBoxDiz},
};

// The settings every run here starts with: the general file list from
// every area.
const Lines kGlobal = {"[GLOBAL]",      "SYSTEMNAME=Sys", "SYSOPNAME=Host",
                       "SWAPTOEMS=NO",  "SWAPTODISK=NO",  "FL=YES",
                       "FLADDTOFL=YES", "FLNAME=ALL.TXT"};

std::string Size(const MemoryMailbox& box, const std::string& name) {
  return std::to_string(box.Read(name).size());
}

// Every archive of the issue in one area with DIZ: the appended lines are
// exact, the bad ones are bare with a line saying why, files that are no
// archive or hold no description are bare without one. A second area cuts
// the description at DIZLINES and indents by its BYTESWIDTH; a third,
// without DIZ, appends its archive bare.
TEST(ArchiveDescriptions, AppendedWithTheFilesThatCarryThem) {
  MemoryMailbox box;
  WriteTemplates(box, {}, {}, {}, {});
  WriteFileMasks(box, {"*.*"}, {"FILES.*"});
  box.Write("UTIL/files.bbs", CrLf({"OLD.ZIP      Old file"}), Day(1999, 1, 1));
  box.Write("UTIL/OLD.ZIP", Zip(kUpload), Day(1999, 1, 1));
  box.Write("UTIL/BOX.ZIP", Zip(kUpload));
  box.Write("UTIL/TOOL.LZH", BuildLha({{"FILE_ID.DIZ", kLhaDiz}}));
  box.Write("UTIL/NODIZ.ZIP", Zip({kUpload[0]}));
  box.Write("UTIL/README.TXT", "FILE_ID.DIZ\r\nNot an archive.\r\n");
  const std::string zip = Zip(kUpload);
  box.Write("UTIL/DAMAGED.ZIP", zip.substr(0, zip.size() / 2));
  box.Write("UTIL/LOCKED.ZIP",
            WriteArchive({"zip", "", "zip:encryption=zipcrypt", "secret"},
                         kUpload));
  box.Write("UTIL/BIGDIZ.ZIP",
            Zip({{"FILE_ID.DIZ", std::string(10 * 1024 * 1024, 'x')}}));
  // A description that claims 100 bytes and inflates to 64 MiB of zeros.
  DeflateWriter zeros;
  zeros.Begin();
  zeros.AddZeros(std::uint64_t{64} << 20);
  box.Write("UTIL/BOMB.ZIP",
            BuildZip({ZipMember{"FILE_ID.DIZ", zeros.Finish(), 8, 0, 100, 0}}));
  box.Write("GAMES/TOOL.LZH", BuildLha({{"FILE_ID.DIZ", kLhaDiz}}));
  box.Write("PLAIN/BOX.ZIP", Zip(kUpload));
  const Lines config = Join(
      {kGlobal,
       {"DIZ=YES", "[AREA]", "AREANAME=Util", "AREADIR=UTIL", "[AREA]",
        "AREANAME=Games", "AREADIR=GAMES", "DIZLINES=2", "BYTESWIDTH=3",
        "[AREA]", "AREANAME=Plain", "AREADIR=PLAIN", "DIZ=NO"}});
  box.Write("VELDRIX.CFG", CrLf(config));
  ExpectFinished(
      box.Run(),
      ConsoleAfterChecks(config) + "Processing Area: Util\r\n" +
          "No description from BIGDIZ.ZIP (FILE_ID.DIZ larger than 64 KiB)"
          "\r\n"
          "No description from BOMB.ZIP (FILE_ID.DIZ larger than 64 KiB)\r\n"
          "No description from DAMAGED.ZIP (damaged archive)\r\n"
          "No description from LOCKED.ZIP (FILE_ID.DIZ encrypted)\r\n"
          "Processing Area: Games\r\nProcessing Area: Plain\r\n");

  // The box characters stay code page 437, the bell goes, the percent sign
  // becomes a blank, blank lines at the end go and the one inside stays as
  // an indented line.
  const std::string top =
      "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB";
  const Lines box_rest = {
      Sp(32) + "\xBA SupTool 1.0 \xBA",
      Sp(32) + "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",
      Sp(32), Sp(32) + "  100  handy for the \x84\x94\x81 sysop."};
  EXPECT_EQ(CrLf(Join({{"OLD.ZIP      Old file", "BIGDIZ.ZIP", "BOMB.ZIP",
                        "BOX.ZIP      " + top},
                       box_rest,
                       {"DAMAGED.ZIP", "LOCKED.ZIP", "NODIZ.ZIP", "README.TXT",
                        "TOOL.LZH     Tool for LHA", Sp(32) + "Line two",
                        Sp(32) + "Line three"}})),
            box.Read("UTIL/files.bbs"));
  EXPECT_EQ(CrLf({"", "TOOL.LZH     Tool for LHA", Sp(27) + "Line two"}),
            box.Read("GAMES/files.bbs"));
  EXPECT_EQ(CrLf({"", "BOX.ZIP"}), box.Read("PLAIN/files.bbs"));

  // In the lists the continuation lines stand under the description.
  const std::string today = DateText(kToday);
  auto entry = [&](const std::string& name, const std::string& description) {
    return Entry(name, Size(box, "UTIL/" + name), today, '*', description);
  };
  const std::string old_date = DateText(Day(1999, 1, 1));
  EXPECT_EQ(
      CrLf(Join({{Entry("OLD.ZIP", Size(box, "UTIL/OLD.ZIP"), old_date, ' ',
                        "Old file"),
                  entry("BIGDIZ.ZIP", kNoDescription),
                  entry("BOMB.ZIP", kNoDescription), entry("BOX.ZIP", top)},
                 box_rest,
                 {entry("DAMAGED.ZIP", kNoDescription),
                  entry("LOCKED.ZIP", kNoDescription),
                  entry("NODIZ.ZIP", kNoDescription),
                  entry("README.TXT", kNoDescription),
                  entry("TOOL.LZH", "Tool for LHA"), Sp(32) + "Line two",
                  Sp(32) + "Line three", "",
                  Entry("TOOL.LZH", Size(box, "GAMES/TOOL.LZH"), today, '*',
                        "Tool for LHA", 3),
                  Sp(27) + "Line two", "",
                  Entry("BOX.ZIP", Size(box, "PLAIN/BOX.ZIP"), today, '*',
                        kNoDescription)}})) +
          CreditBox(),
      box.Read("ALL.TXT"));
}

// A Linux-native area: the description converted to the mailbox's UTF-8,
// after the name as the area writes it (quoted, for its blank), continuation
// lines indented to the description of its lists.
TEST(ArchiveDescriptions, ConvertedToTheMailboxCharset) {
  MemoryMailbox box;
  WriteTemplates(box, {}, {}, {}, {});
  WriteFileMasks(box, {"*.*"}, {"files.*"});
  box.Write("UTIL/Sup Tool.zip", Zip(kUpload));
  const Lines config = Join(
      {kGlobal, {"CHARSET=UTF-8", "DIZ=YES", "LONGNAMES=YES", "NAMEWIDTH=14",
                 "[AREA]", "AREANAME=Util", "AREADIR=UTIL"}});
  box.Write("VELDRIX.CFG", CrLf(config));
  ExpectFinished(box.Run(),
                 ConsoleAfterChecks(config) + "Processing Area: Util\r\n");
  const std::string rule = Repeat("\xE2\x95\x90", 13);  // double lines
  const std::string indent = Sp(34);  // NAMEWIDTH + BYTESWIDTH + 12
  const Lines expected = {
      "", "\"Sup Tool.zip\" \xE2\x95\x94" + rule + "\xE2\x95\x97",
      indent + "\xE2\x95\x91 SupTool 1.0 \xE2\x95\x91",
      indent + "\xE2\x95\x9A" + rule + "\xE2\x95\x9D", indent,
      indent + "  100  handy for the \xC3\xA4\xC3\xB6\xC3\xBC sysop."};
  EXPECT_EQ(CrLf(expected), box.Read("UTIL/files.bbs"));
}

// Only the files the step appends are opened, and each a bounded piece at a
// time: a run that appends nothing opens no archive, and one whose archive
// cannot be read appends it bare and goes on.
TEST(ArchiveDescriptions, OnlyAppendedFilesAreOpened) {
  MemoryMailbox box;
  WriteTemplates(box, {}, {}, {}, {});
  WriteFileMasks(box, {"*.*"}, {"FILES.*"});
  for (const char* name : {"A.ZIP", "B.ZIP", "C.ZIP"}) {
    box.Write(std::string("UTIL/") + name, Zip(kUpload));
  }
  const Lines config = Join(
      {kGlobal, {"DIZ=YES", "[AREA]", "AREANAME=Util", "AREADIR=UTIL"}});
  box.Write("VELDRIX.CFG", CrLf(config));
  const char* argv[] = {"veldrix"};

  host::FaultHost first(box.host());
  ASSERT_EQ(0, ::Run(first, 1, argv)) << box.host().console();
  EXPECT_EQ((std::set<std::string>{"UTIL/A.ZIP", "UTIL/B.ZIP", "UTIL/C.ZIP"}),
            std::set<std::string>(first.range_paths.begin(),
                                  first.range_paths.end()));

  host::FaultHost second(box.host());
  ASSERT_EQ(0, ::Run(second, 1, argv)) << box.host().console();
  EXPECT_EQ(0, second.Calls(host::CallKind::kReadFileRange));

  // A new file whose reads fail is appended bare, with the reason.
  box.Write("UTIL/D.ZIP", Zip(kUpload));
  box.host().console().clear();
  host::FaultHost failing(box.host());
  failing.FailCall(host::CallKind::kReadFileRange, 1, true);
  ASSERT_EQ(0, ::Run(failing, 1, argv)) << box.host().console();
  EXPECT_NE(std::string::npos,
            box.host().console().find(
                "No description from D.ZIP (read error: Input/output "
                "error)\r\n"));
  const std::string list = box.Read("UTIL/files.bbs");
  EXPECT_EQ("D.ZIP\r\n", list.substr(list.size() - 7));
}

}  // namespace
