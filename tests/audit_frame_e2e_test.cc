// End-to-end runs of the built program for the frame, the configuration
// checks and the mailer imports: the whole console output and the exit code
// of each run, and the names a run takes from BINKLEY.CFG and SETUP.FD.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mailers/setup_fd_test.h"
#include "tests/e2e_support.h"
#include "tests/mailbox_fixture.h"

namespace {

using Lines = std::vector<std::string>;
using Env = std::map<std::string, std::string>;

// Checking lines up to the faulty line n, then the four-line report.
std::string LineReport(int n, const std::string& line,
                       const std::string& message) {
  return CheckingLines(n) + "Error in line " + std::to_string(n) + ":\r\n" +
         line + "\r\n\r\n" + message + "!\r\n";
}

// For faults that belong to no single configuration line. Pass the bare text: the "Error: " prefix
// and the exclamation mark are added here.
std::string Fatal(const std::string& message) {
  return "Error: " + message + "!\r\n";
}

// The list head shows the system name and the sysop in brackets, and the area head the area's
// name, so a test can read in a finished list which names the run used. The mask *.ZIP comes back
// in the request lists as "AREA\*.ZIP". The AREA directory is left to the caller.
void WriteMailboxFiles(MailboxFixture& box) {
  WriteTemplates(box, {"List of %ZL00 (%YL00)"}, {}, {"Area %AL00"}, {});
  WriteFileMasks(box, {"*.ZIP"}, {});
}

// A configuration without one of these two ends in a fault unless a mailer's setup file supplies
// the name, so the cases about missing names write their own [GLOBAL] block instead.
const Lines kNames = {"SYSTEMNAME=Box", "SYSOPNAME=Op"};

// Joins blocks of lines in the order given. That order fixes the line numbers the cases expect, so
// a line added to a shared block shifts the expected numbers of the cases built on it.
Lines Config(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// A short SETUP.FD record: one byte less than the record.
std::string ShortSetupFd() { return BuildSetupFd({}).substr(0, 14698); }

// Each case is one configuration and the exact console output it must cause. The number given to
// CheckingLines is part of the test: it shows how far the run had read when it noticed the fault,
// which tells a check made at a line from one made at the end of a region or of the file.
TEST(AuditFrameTest, ConsoleOfConfigurationFaults) {
  struct Case {
    std::string name;
    Lines config;
    std::string after_banner;
    // Faults in the configuration end with 3. A case that needs env or setup has to repeat the 3,
    // because the fields are filled by position.
    int code = 3;
    Env env = {};
    // Runs when the templates and the AREA directory exist but VELDRIX.CFG does not, so it can
    // remove or lock what the defaults put there.
    std::function<void(MailboxFixture&)> setup = nullptr;
  };
  const Lines global = Config({{"[GLOBAL]"}, kNames});
  const Lines area = {"[AREA]", "AREANAME=One", "AREADIR=AREA"};
  const Case cases[] = {
      {"empty file", {}, Fatal("No [GLOBAL] region in configfile")},
      {"comments only", {"; nothing", "", "   "},
       CheckingLines(3) + Fatal("No [GLOBAL] region in configfile")},
      {"[GLOBAL] only", global,
       CheckingLines(3) + Fatal("No [AREA] region in configfile")},
      {"keyword before any region", {"; first", "fl=yes"},
       LineReport(2, "fl=yes", "No region defined")},
      {"comment after the region name", Config({global, {"[AREA] ; one"}}),
       LineReport(4, "[AREA] ; one", "Unknown region keyword")},
      {"list region before any area", Config({global, {"[OKFILE]"}}),
       LineReport(4, "[OKFILE]", "Region-keyword at wrong place")},
      {"area after a list region",
       Config({global, area, {"[SECLIST]", "[AREA]"}}),
       LineReport(8, "[AREA]", "Region-keyword at wrong place")},
      {"global keyword in an area", Config({global, area, {" FLNAME=x.txt"}}),
       LineReport(7, " FLNAME=x.txt", "Keyword in wrong region")},
      {"blank before the equals sign", {"[Global]", "  Fl =Yes  "},
       LineReport(2, "  Fl =Yes  ", "Unknown keyword")},
      {"blank after the equals sign", {"[GLOBAL]", "FL= YES"},
       LineReport(2, "FL= YES", "Valid values are only YES or NO")},
      {"negative day count", {"[GLOBAL]", "NEWFILESDAYS=-1"},
       LineReport(2, "NEWFILESDAYS=-1", "Trying to get value failed")},
      {"four-digit width", {"[GLOBAL]", "WRAPWIDTH=0200"},
       LineReport(2, "WRAPWIDTH=0200", "Range of number: 20-200")},
      {"two characters", {"[GLOBAL]", "NEWFILESCHAR=ab"},
       LineReport(2, "NEWFILESCHAR=ab", "Only one character is allowed")},
      // No path test: a short name with a backslash passes, a long one not.
      {"path as FILESBBS in [GLOBAL]", {"[GLOBAL]", "FILESBBS=DIR\\FILES.BBS"},
       LineReport(2, "FILESBBS=DIR\\FILES.BBS", "Only filename allowed")},
      {"missing template", {"[GLOBAL]", "LISTHEAD=none.tpl"},
       LineReport(2, "LISTHEAD=none.tpl", "Couldn't find file")},
      {"list in a missing directory", {"[GLOBAL]", "FLNAME=NODIR\\ALL.TXT"},
       LineReport(2, "FLNAME=NODIR\\ALL.TXT", "Couldn't create file")},
      {"missing area directory", Config({global, {"[AREA]", "AREADIR=nodir"}}),
       LineReport(5, "AREADIR=nodir", "Couldn't find directory")},
      {"read-only template named in the configuration",
       {"[GLOBAL]", "AREAHEAD=ro.tpl"},
       LineReport(2, "AREAHEAD=ro.tpl", "Couldn't find file"), 3, {},
       [](MailboxFixture& box) {
         // The file has to exist, so that the refusal comes from its permissions. A template that
         // cannot be written is reported in the same words as a missing one.
         box.Write("ro.tpl", "");
         MakeReadOnly(box, "ro.tpl");
       }},
      // The end of [GLOBAL] is checked at the first [AREA] line.
      {"missing default template", Config({global, area}),
       CheckingLines(4) + Fatal("Couldn't find areafoot.tpl"), 3, {},
       [](MailboxFixture& box) { unlink(box.Path("areafoot.tpl").c_str()); }},
      {"read-only default template", Config({global, area}),
       CheckingLines(4) + Fatal("Couldn't find listfoot.tpl"), 3, {},
       [](MailboxFixture& box) { MakeReadOnly(box, "listfoot.tpl"); }},
      // Each [AREA] is checked when the next region begins ...
      {"area without a directory before the next area",
       Config({global, {"[AREA]", "AREANAME=One"}, area}),
       CheckingLines(6) + Fatal("Couldn't find ")},
      // ... and the last one at the end of the file.
      {"last area without a directory",
       Config({global, area, {"[AREA]", "AREANAME=Two"}}),
       CheckingLines(8) + Fatal("Couldn't find ")},
      {"read-only description list", Config({global, area}),
       CheckingLines(6) + Fatal("Couldn't find nor create AREA\\files.bbs"),
       3, {},
       [](MailboxFixture& box) {
         // The list is present but locked, so it can be neither opened for writing nor created
         // anew. The fault appears after all six lines because the only area is checked at the end
         // of the file.
         box.Write("AREA/files.bbs", "");
         MakeReadOnly(box, "AREA/files.bbs");
       }},
      {"packer without parameters",
       Config({global, {"FDPACKFL=YES", "PACKCOMMAND=packer.exe"}, area}),
       CheckingLines(8) + Fatal("Packer definition incomplete"), 3, {},
       [](MailboxFixture& box) { box.Write("packer.exe", ""); }},
      {"no system name", Config({{"[GLOBAL]", "SYSOPNAME=Op"}, area}),
       CheckingLines(5) + Fatal("No Systemname defined")},
      {"no sysop name", Config({{"[GLOBAL]", "SYSTEMNAME=Box"}, area}),
       CheckingLines(5) + Fatal("No Sysopname defined")},
      {"no TEMP and no TMP", Config({global, area}),
       CheckingLines(6) + Fatal("Couldn't get a temporary directory"), 3,
       {{"TEMP", ""}}},
      {"TEMP names no directory, TMP is not asked", Config({global, area}),
       CheckingLines(6) + Fatal("Couldn't find temporary directory"), 3,
       {{"TEMP", "NOTEMP"}, {"TMP", "AREA"}}},
      {"BinkleyTerm without BINKLEY", Config({global, {"BT=YES"}, area}),
       CheckingLines(7) +
           Fatal("Environment variable for BinkleyTerm not found")},
      {"BINKLEY names a directory without BINKLEY.CFG",
       Config({global, {"BT=YES"}, area}),
       CheckingLines(7) + Fatal("Couldn't open c:bt\\BINKLEY.CFG"), 3,
       {{"BINKLEY", "c:bt"}},
       [](MailboxFixture& box) { box.MakeDirectory("bt"); }},
      {"BINKLEY.CFG read, no AVAIL list named",
       Config({global, {"BT=YES"}, area}),
       CheckingLines(7) + "Reading bt\\BINKLEY.CFG\r\n" +
           Fatal("No filelistname defined for BinkleyTerm"),
       3, {{"BINKLEY", "bt"}},
       [](MailboxFixture& box) {
         // Stored in lower case although the console shows BINKLEY.CFG, so the case also needs the
         // file to be found regardless of case. Its one line names no list, and the configuration
         // has no BTAVAILNAME either.
         box.Write("bt/binkley.cfg", CrLf({"Sysop Someone"}));
       }},
      {"archive name from BINKLEY.CFG in a missing directory",
       Config({global, {"BT=YES", "BTAVAILNAME=AVAIL.TXT"}, area}),
       CheckingLines(8) + "Reading bt\\BINKLEY.CFG\r\n" +
           Fatal("Couldn't create NODIR\\AVAIL.ZIP"),
       3, {{"BINKLEY", "bt"}},
       [](MailboxFixture& box) {
         // BTAVAILNAME in the configuration gets this case past the missing list name of the case
         // before. The archive's directory is never made, and the message shows the name in
         // capitals although it is written here in lower case.
         box.Write("bt/binkley.cfg", CrLf({"Avail nodir\\avail.zip"}));
       }},
      {"PROTAVAIL packed without a name",
       Config({global,
               {"BT=YES", "BTPAVAILNAME=PROT.TXT", "BTPACKPAVAIL=YES",
                "PACKCOMMAND=packer.exe", "PACKPARAMETERS=a"},
               area}),
       CheckingLines(11) + "Reading bt\\BINKLEY.CFG\r\n" +
           Fatal("No packed AVAIL filename defined"),
       3, {{"BINKLEY", "bt"}},
       [](MailboxFixture& box) {
         // An empty file will do as the packer, because the run ends before anything is packed.
         // The empty binkley.cfg supplies no ProtAvail line, which leaves the packed list without
         // a name.
         box.Write("packer.exe", "");
         box.Write("bt/binkley.cfg", "");
       }},
      {"FrontDoor without FD", Config({global, {"FD=YES"}, area}),
       CheckingLines(7) +
           Fatal("Environment variable for FrontDoor not found")},
      {"SETUP.FD one byte short", Config({global, {"FD=YES"}, area}),
       CheckingLines(7) + "Reading fd\\SETUP.FD\r\n" +
           Fatal("Couldn't read fd\\SETUP.FD"),
       3, {{"FD", "fd"}},
       [](MailboxFixture& box) { box.Write("fd/setup.fd", ShortSetupFd()); }},
      {"SETUP.FD of another version", Config({global, {"FD=YES"}, area}),
       CheckingLines(7) + "Reading fd\\SETUP.FD\r\n" +
           Fatal("Can't handle SETUP.FD: wrong version or fingerprint"),
       3, {{"FD", "fd"}},
       [](MailboxFixture& box) {
         // Only one byte changes and the record keeps its full length, so it gets past the read
         // error of the short record above and is refused for its contents.
         std::string record = BuildSetupFd({});
         record[6] = '\x02';
         box.Write("fd/setup.fd", record);
       }},
      {"SETUP.FD read, no FrontDoor file list named",
       Config({global, {"FD=YES"}, area}),
       CheckingLines(7) + "Reading fd\\SETUP.FD\r\n" +
           Fatal("No FD filelistname defined"),
       3, {{"FD", "fd"}},
       [](MailboxFixture& box) {
         // All four file names are emptied and the configuration has no FDFLNAME, so neither
         // source names a list.
         SetupFdNames names;
         names.list = names.alias = names.seclist = names.secalias = "";
         box.Write("fd/setup.fd", BuildSetupFd(names));
       }},
      {"secure list from SETUP.FD in a missing directory",
       Config({global, {"FD=YES", "FDFLNAME=FD.TXT"}, area}),
       CheckingLines(8) + "Reading fd\\SETUP.FD\r\n" +
           Fatal("Couldn't create nodir\\seclist.fd"),
       3, {{"FD", "fd"}},
       [](MailboxFixture& box) {
         // The plain list lies in fd, which exists because setup.fd is written there, so only the
         // secure list can fail. Unlike the archive name from BINKLEY.CFG, the name in the message
         // keeps its lower case.
         SetupFdNames names;
         names.list = "fd\\list.fd";
         names.seclist = "nodir\\seclist.fd";
         names.alias = names.secalias = "";
         box.Write("fd/setup.fd", BuildSetupFd(names));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new mailbox for each case, since the setups delete templates and take away write
    // permission, which would spoil the cases after them.
    MailboxFixture box;
    WriteMailboxFiles(box);
    box.MakeDirectory("AREA");
    // Most cases have no setup, and calling an empty std::function throws.
    if (c.setup) c.setup(box);
    box.Write("VELDRIX.CFG", CrLf(c.config));
    MailboxFixture::Result result = box.Run({}, c.env);
    EXPECT_EQ(c.code, result.exit_code);
    // The whole output is compared, so an extra line, a missing one or a second error report fails
    // the case too.
    EXPECT_EQ(kBanner + c.after_banner, result.output);
  }
}

TEST(AuditFrameTest, LongAreaNameIsCutOnTheProgressLine) {
  MailboxFixture box;
  WriteMailboxFiles(box);
  box.MakeDirectory("AREA");
  // The line is cut at 255 characters: the name keeps 246 of them.
  std::string name(300, 'a');
  // The AREANAME line is itself 309 characters long and still counts as one line, which the six
  // checking lines below confirm.
  box.Write("VELDRIX.CFG",
            CrLf({"[GLOBAL]", "SYSTEMNAME=Box", "SYSOPNAME=Op", "[AREA]",
                  "AREADIR=AREA", "AREANAME=" + name}));
  MailboxFixture::Result result = box.Run({});
  // "Processing Area: " takes 17 of the 255 characters, which leaves 238 for the name. The line
  // end comes after the cut.
  ExpectFinished(result, kBanner + CheckingLines(6) + "Processing Area: " +
                             std::string(238, 'a') + "\r\n");
}

// BinkleyTerm and FrontDoor both on: the request-list, archive, system and
// sysop names come from BINKLEY.CFG and SETUP.FD, found through the
// environment or named in the configuration, whatever their case on disk.
TEST(AuditFrameTest, NamesFromBinkleyCfgAndSetupFd) {
  struct Case {
    std::string name;
    Lines global;  // how the two setup files are named, if at all
    Env env;
    std::string bt_shown;  // the names on the "Reading " lines
    std::string fd_shown;
  };
  // A directory from the environment is shown as it was given, with a backslash added only where
  // it lacks one: "c:fd" becomes "c:fd\SETUP.FD", while "c:\bt\" gains no second one. A name from
  // the configuration is shown in capitals throughout.
  const Case cases[] = {
      {"through the environment", {}, {{"BINKLEY", "bt"}, {"FD", "fd"}},
       "bt\\BINKLEY.CFG", "fd\\SETUP.FD"},
      {"drive letters in the environment", {},
       {{"BINKLEY", "c:\\bt\\"}, {"FD", "c:fd"}, {"VELDRIX_DRIVE_C", ""}},
       "c:\\bt\\BINKLEY.CFG", "c:fd\\SETUP.FD"},
      {"named in the configuration",
       {"BTCFGNAME=c:\\bt\\binkley.cfg", "FDCFGNAME=d:\\Fd\\Setup.Fd"},
       {{"VELDRIX_DRIVE_C", ""}, {"VELDRIX_DRIVE_D", ""}},
       "C:\\BT\\BINKLEY.CFG", "D:\\FD\\SETUP.FD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MailboxFixture box;
    WriteMailboxFiles(box);
    Env env = c.env;
    // The table leaves the drive variables empty because the mailbox's path is not known until the
    // box exists. The loop changes a copy of the case's environment, and rfind with position 0 is
    // a test for the prefix.
    for (auto& [variable, value] : env) {
      if (variable.rfind("VELDRIX_DRIVE_", 0) == 0) value = box.root();
    }
    // The size of 3 and the fixed old date give the entry expected below, "3 01.01.99", whatever
    // day the test runs.
    box.Write("AREA/FOO.ZIP", "foo", LocalDate(1999, 1, 1));
    box.Write("AREA/files.bbs", CrLf({"FOO.ZIP      Foo file"}));
    // Sysop and Avail each stand here twice with different values. The results below want the
    // first of each: "Bink Op  " with its trailing blanks, not "Tabbed", and bt\avail.zip, not
    // other.zip.
    box.Write("bt/binkley.cfg",
              CrLf({"; BinkleyTerm", "Sysop     Bink Op  ", "Sysop\tTabbed",
                    "OKFile      bt\\okfile.lst", "KnownReqList bt\\known.lst",
                    "ProtReqList bt\\prot.lst", "Avail       bt\\avail.zip",
                    "KnownAvail  bt\\kavail.zip", "ProtAvail   bt\\pavail.zip",
                    "Avail other.zip"}));
    // Both setup files name a sysop, and the list head below must show the one from BINKLEY.CFG.
    // The system name has no other source than this record.
    SetupFdNames names;
    names.list = "fd\\list.fd";
    names.alias = "fd\\alias.fd";
    names.seclist = "fd\\seclist.fd";
    names.secalias = "";
    names.sysop = "Door Op";
    names.system = "Door Box";
    box.Write("fd/setup.fd", BuildSetupFd(names));
    // The packer runs for the AVAIL list under the archive name that
    // BINKLEY.CFG gave.
    box.Write("packer.sh", "#!/bin/sh\necho \"$@\" > packer.log\n");
    MakeExecutable(box, "packer.sh");
    // SYSTEMNAME and SYSOPNAME are left out on purpose of the test: the run can finish only if the
    // mailers' files supply them. The lines of c.global must stand before [AREA], as a global
    // keyword inside an area is a fault.
    Lines config = Config(
        {{"[GLOBAL]", "BT=YES", "BTADDTOAVAIL=YES", "BTADDTOOKFILE=YES",
          "BTADDTOKREQLIST=YES", "BTAVAILNAME=AVAIL.TXT", "BTPACKAVAIL=YES",
          "PACKCOMMAND=packer.sh", "PACKPARAMETERS=a", "SWAPTOEMS=NO",
          "SWAPTODISK=NO",
          "FD=YES", "FDADDTOFL=YES", "FDADDTOLIST=YES", "FDADDTOSECLIST=YES",
          "FDFLNAME=FDFILES.TXT", "FDLISTNAME=REPLACED.LST"},
         c.global,
         {"[AREA]", "AREANAME=Area One", "AREADIR=AREA", "[OKFILE]",
          "EXTRA\\*.*", "[LIST]", "C:\\EXTRA"}});
    box.Write("VELDRIX.CFG", CrLf(config));

    MailboxFixture::Result result = box.Run({}, env);
    // BINKLEY.CFG is read before SETUP.FD, and both after the configuration has been checked to
    // its end. The packer gets its parameters first, then the archive, then the list.
    ExpectFinished(result, ConsoleAfterChecks(config) + "Reading " +
                               c.bt_shown + "\r\nReading " + c.fd_shown +
                               "\r\nProcessing Area: Area One\r\n"
                               "Executing:\r\n\r\n"
                               "PACKER.SH a BT\\AVAIL.ZIP AVAIL.TXT\r\n\r\n"
                               "\r\n\r\n");
    // The sysop from BINKLEY.CFG (blanks kept), the system from SETUP.FD.
    std::string entries = CrLf({"List of Door Box (Bink Op  )",
                                "Area Area One",
                                "FOO.ZIP             3 01.01.99  Foo file"});
    // Only the start of each list is compared, so text that follows the entries is not tested
    // here.
    EXPECT_EQ(entries, box.Read("AVAIL.TXT").substr(0, entries.size()));
    EXPECT_EQ(entries, box.Read("FDFILES.TXT").substr(0, entries.size()));
    EXPECT_EQ("a BT\\AVAIL.ZIP AVAIL.TXT\n", box.Read("packer.log"));
    // The area's line comes first, then the one from the [OKFILE] region, which reaches this list
    // alone. No setting adds areas to the ProtReqList file, so that one must hold nothing.
    EXPECT_EQ(CrLf({"AREA\\*.ZIP", "EXTRA\\*.*"}), box.Read("bt/OKFILE.LST"));
    EXPECT_EQ(CrLf({"AREA\\*.ZIP"}), box.Read("bt/KNOWN.LST"));
    EXPECT_EQ("", box.Read("bt/PROT.LST"));
    // SETUP.FD's names replace the configuration's and keep their case.
    EXPECT_EQ(CrLf({"AREA", "C:\\EXTRA"}), box.Read("fd/list.fd"));
    // The directory from the [LIST] region belongs to the plain list and must not turn up in the
    // secure one.
    EXPECT_EQ(CrLf({"AREA"}), box.Read("fd/seclist.fd"));
    EXPECT_EQ("", box.Read("fd/alias.fd"));
    // The replaced name must not even leave an empty file behind.
    EXPECT_FALSE(box.Exists("REPLACED.LST"));
  }
}

// Which configuration file a run reads, by letter case, drive letters and
// the environment. Each candidate file holds a different number of lines, so
// the console tells which one was read.
TEST(AuditFrameTest, ConfigurationNameCases) {
  struct Case {
    std::string name;
    std::vector<std::string> args;
    Env env;  // VELDRIX_DRIVE_C is the mailbox wherever it is named
    std::string after_banner;
    int code;
    std::function<void(MailboxFixture&)> setup = nullptr;
  };
  // Both files stop at the same fault and differ only in length: one checking line means the file
  // in the mailbox itself was read, two mean the one in sub. Code 3 therefore shows that a file
  // was read, and code 2 in these cases that the run ended before reading one.
  const std::string local =
      CheckingLines(1) + Fatal("No [AREA] region in configfile");
  const std::string in_sub =
      CheckingLines(2) + Fatal("No [AREA] region in configfile");
  const Case cases[] = {
      {"lower-case local file", {}, {{"VELDRIX", "sub"}}, local, 3,
       [](MailboxFixture& box) { box.Write("veldrix.cfg", "[GLOBAL]\r\n"); }},
      // Opened for reading and writing, or not there at all.
      {"read-only local file, the environment's is used", {},
       {{"VELDRIX", "sub"}}, in_sub, 3,
       [](MailboxFixture& box) {
         // Were this one-line file read in spite of its permissions, the console would show one
         // checking line instead of the two from sub.
         box.Write("VELDRIX.CFG", "[GLOBAL]\r\n");
         MakeReadOnly(box, "VELDRIX.CFG");
       }},
      {"lower-case drive and directory", {}, {{"VELDRIX", "c:\\sub"},
       {"VELDRIX_DRIVE_C", ""}}, in_sub, 3},
      {"drive-relative directory", {}, {{"BINKLEY", "c:sub"}}, in_sub, 3},
      {"FD is asked last", {}, {{"VELDRIX", ""}, {"FD", "sub\\"}}, in_sub, 3},
      {"bare drive", {}, {{"FD", "c:"}}, "Couldn't find c:VELDRIX.CFG\r\n",
       2},
      {"bare drive with a local file", {}, {{"FD", "c:"}}, local, 3,
       [](MailboxFixture& box) { box.Write("Veldrix.Cfg", "[GLOBAL]\r\n"); }},
      {"drive root without its variable", {}, {{"VELDRIX", "c:\\nosuch\\"}},
       "Couldn't find c:\\nosuch\\VELDRIX.CFG\r\n", 2},
      {"argument with a lower-case drive", {"c:\\SUB\\veldrix.CFG"},
       {{"VELDRIX_DRIVE_C", ""}}, in_sub, 3},
      {"argument with forward slashes", {"Sub/VelDrix.cfg"}, {}, in_sub, 3},
      {"argument naming a directory", {"sub"}, {},
       "Couldn't find sub\r\n", 2},
      {"read-only argument", {"sub\\ro.cfg"}, {},
       "Couldn't find sub\\ro.cfg\r\n", 2,
       [](MailboxFixture& box) {
         box.Write("sub/ro.cfg", "[GLOBAL]\r\n");
         MakeReadOnly(box, "sub/ro.cfg");
       }},
      {"help before anything else", {"/?"}, {{"VELDRIX", "sub"}},
       "Usage:  VELDRIX [ZANTU.CFG]\r\n\r\nSee doc for more information."
       "\r\n\r\n",
       1},
      {"help needs exactly one argument", {"?", "sub"}, {},
       Fatal("Too many parameters"), 2},
      {"help in lower case is a name", {"/h"}, {}, "Couldn't find /h\r\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MailboxFixture box;
    // No templates or areas are needed, because the run ends for want of an [AREA] region before
    // it looks for them. The file is there in every case, so a case expecting the local file also
    // proves that it wins over this one.
    box.Write("sub/veldrix.cfg", "; the one in sub\r\n[GLOBAL]\r\n");
    if (c.setup) c.setup(box);
    Env env = c.env;
    // The count comes first because operator[] would add the variable to cases that must run
    // without it, such as the drive root without its variable.
    if (env.count("VELDRIX_DRIVE_C")) env["VELDRIX_DRIVE_C"] = box.root();
    MailboxFixture::Result result = box.Run(c.args, env);
    EXPECT_EQ(c.code, result.exit_code);
    EXPECT_EQ(kBanner + c.after_banner, result.output);
  }
}

// Names that are only tested for creation (their lists are off) leave no
// file behind, in the current directory or elsewhere, and a file that is
// already there stays as it was.
TEST(AuditFrameTest, CreationProbesLeaveNothingBehind) {
  MailboxFixture box;
  WriteMailboxFiles(box);
  box.MakeDirectory("AREA");
  box.MakeDirectory("OUT");
  box.Write("OUT/KEEP.TXT", "kept\r\n", LocalDate(1995, 5, 5));
  // FL, BT and FD are not switched on, so these names are tested but no list is written.
  // BTOKFILENAME points, in another letter case, at the file that already exists, and FDFLNAME has
  // a drive letter without a directory root.
  box.Write("VELDRIX.CFG",
            CrLf({"[GLOBAL]", "SYSTEMNAME=Box", "SYSOPNAME=Op",
                  "FLNAME=UNUSED.TXT", "FLPACKNAME=out\\unused.zip",
                  "BTAVAILNAME=OUT\\AVAIL.TXT", "BTOKFILENAME=out\\keep.txt",
                  "FDFLNAME=c:out\\fd.txt", "[AREA]", "AREADIR=AREA"}));
  MailboxFixture::Result result = box.Run({});
  ExpectFinished(result,
                 kBanner + CheckingLines(10) + "Processing Area: \r\n");
  EXPECT_FALSE(box.Exists("UNUSED.TXT"));
  EXPECT_FALSE(box.Exists("OUT/UNUSED.ZIP"));
  EXPECT_FALSE(box.Exists("OUT/AVAIL.TXT"));
  EXPECT_FALSE(box.Exists("OUT/FD.TXT"));
  EXPECT_EQ("kept\r\n", box.Read("OUT/KEEP.TXT"));
  struct stat info;
  ASSERT_EQ(0, stat(box.Path("OUT/KEEP.TXT").c_str(), &info));
  // The old date shows more than the contents can: a test that emptied the file or made it anew
  // would have changed the modification time.
  EXPECT_EQ(LocalDate(1995, 5, 5), info.st_mtime);
}

// Runs the program in the mailbox with standard output on a pipe whose
// reading end is already closed; returns the exit code, or -1 when a signal
// ended the program.
// Runs the program in the mailbox with the standard streams that
// set_streams leaves it (called in the child before the program starts);
// its exit code.
int RunWithStreams(const MailboxFixture& box,
                   const std::function<void()>& set_streams) {
  // The strings are built before the fork and stay in scope, because argv and envp only point into
  // them. These three variables are the program's entire environment, so nothing set on the test
  // machine can change the result. The country setting fixes the date format.
  std::string temp = "TEMP=" + box.root() + "/TMP";
  std::string country = "VELDRIX_COUNTRY=DMY.:";
  std::string path = "PATH=/usr/bin:/bin";
  char* envp[] = {temp.data(), country.data(), path.data(), nullptr};
  std::string program = VELDRIX_BINARY;
  char* argv[] = {program.data(), nullptr};
  pid_t child = fork();
  if (child == 0) {
    // _exit keeps the child from running the test program's exit handlers and writing out its
    // buffered output a second time. The value 127 lies outside the codes these tests expect, so a
    // failed start cannot pass for a result.
    if (chdir(box.root().c_str()) != 0) _exit(127);
    // Runs in the child alone, so the test's own streams stay as they are. What it does to the
    // descriptors carries over through execve.
    set_streams();
    execve(program.c_str(), argv, envp);
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A program killed by SIGPIPE comes back as -1 and so cannot be taken for a run that ended with
  // code 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunIntoClosedPipe(const MailboxFixture& box) {
  int ends[2];
  if (pipe(ends) != 0) return -2;
  // Closed before the fork, so that the child does not inherit a reading end. While any process
  // held one open, writes would succeed and the test would prove nothing.
  close(ends[0]);
  int code = RunWithStreams(box, [&ends] { dup2(ends[1], 1); });
  close(ends[1]);
  return code;
}

// Nobody reads the console: the run still does all its work and ends with
// its own exit code, and the archiver starts with the default signal
// handling.
TEST(AuditFrameTest, ConsoleThatNobodyReads) {
  MailboxFixture box;
  WriteMailboxFiles(box);
  box.Write("AREA/FOO.ZIP", "foo", LocalDate(1999, 1, 1));
  box.Write("AREA/files.bbs", CrLf({"FOO.ZIP      Foo file"}));
  // Ignored signals stay ignored across an exec, so the script records its own mask. It shows
  // whether the program passed on an ignored SIGPIPE.
  box.Write("packer.sh",
            "#!/bin/sh\ngrep SigIgn /proc/$$/status > signals.txt\n");
  MakeExecutable(box, "packer.sh");
  box.Write("VELDRIX.CFG",
            CrLf({"[GLOBAL]", "SYSTEMNAME=Box", "SYSOPNAME=Op", "FL=YES",
                  "FLADDTOFL=YES", "FLNAME=ALL.TXT", "FLPACKFL=YES",
                  "FLPACKNAME=ALL.ZIP", "PACKCOMMAND=packer.sh",
                  "PACKPARAMETERS=a", "SWAPTOEMS=NO", "SWAPTODISK=NO",
                  "[AREA]", "AREANAME=One", "AREADIR=AREA"}));
  EXPECT_EQ(0, RunIntoClosedPipe(box));
  std::string list = box.Read("ALL.TXT");
  EXPECT_NE(std::string::npos,
            list.find("FOO.ZIP             3 01.01.99  Foo file\r\n"))
      << list;
  EXPECT_EQ(CrLf({"FOO.ZIP      Foo file"}), box.Read("AREA/files.bbs"));
  // SIGPIPE (13) is not ignored in the child.
  std::string ignored = box.Read("signals.txt");
  ASSERT_EQ(0u, ignored.rfind("SigIgn:\t", 0)) << ignored;
  // "SigIgn:" and the tab make 8 characters, and the hexadecimal mask follows. Signal n is bit n -
  // 1, so SIGPIPE, 13, is bit 12 or 0x1000. The assertion before this ensures that the text is
  // long enough to skip.
  unsigned long long mask = std::strtoull(ignored.c_str() + 8, nullptr, 16);
  EXPECT_EQ(0u, mask & (1ull << (SIGPIPE - 1))) << ignored;

  // A run that fails must also keep its own code: the fault in the configuration gives 3, even
  // though its report cannot be written.
  box.Write("VELDRIX.CFG", CrLf({"[GLOBAL]", "FL=maybe"}));
  EXPECT_EQ(3, RunIntoClosedPipe(box));
}

// Standard input, output and error closed when the program starts (">&-"):
// they are opened on /dev/null first. Otherwise the first files the run
// opens take their descriptors: console lines could land in a list, and the
// archiver, which inherits the three, would read the configuration file as
// its input and fail to write its output.
TEST(AuditFrameTest, ClosedStandardStreams) {
  std::string lists[2];
  // The first pass runs with ordinary streams and supplies the list that the second, with all
  // three closed, has to match.
  for (int closed = 0; closed < 2; ++closed) {
    SCOPED_TRACE(closed ? "closed" : "open");
    MailboxFixture box;
    WriteMailboxFiles(box);
    box.Write("AREA/FOO.ZIP", "foo", LocalDate(1999, 1, 1));
    box.Write("AREA/files.bbs", CrLf({"FOO.ZIP      Foo file"}));
    // cat copies all of standard input to a file, so configuration text inherited as input would
    // show up there. The two echo lines make the packer use the other streams as well.
    box.Write("packer.sh",
              "#!/bin/sh\ncat > stdin.txt\necho to standard error >&2\n"
              "echo packing\n");
    MakeExecutable(box, "packer.sh");
    box.Write("VELDRIX.CFG",
              CrLf({"[GLOBAL]", "SYSTEMNAME=Box", "SYSOPNAME=Op", "FL=YES",
                    "FLADDTOFL=YES", "FLNAME=ALL.TXT", "FLPACKFL=YES",
                    "FLPACKNAME=ALL.ZIP", "PACKCOMMAND=packer.sh",
                    "PACKPARAMETERS=a", "[AREA]", "AREANAME=One",
                    "AREADIR=AREA"}));
    int code = closed ? RunWithStreams(box,
                                       [] {
                                         // A newly opened file gets the lowest free descriptor, so
                                         // with these three closed the next files opened would
                                         // become 0, 1 and 2.
                                         close(0);
                                         close(1);
                                         close(2);
                                       })
                      : box.Run({}).exit_code;
    EXPECT_EQ(0, code);
    EXPECT_EQ("", box.Read("stdin.txt"));
    lists[closed] = box.Read("ALL.TXT");
  }
  // A console line that strayed into the list would make the two differ.
  EXPECT_EQ(lists[0], lists[1]);
}

}  // namespace
