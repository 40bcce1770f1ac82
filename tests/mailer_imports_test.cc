// The names a run takes from BINKLEY.CFG and SETUP.FD, and the faults of
// finding and reading them, in whole runs in memory: the console, the lists
// the imported names lead to, and the archiver runs under imported names.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "mailers/setup_fd_test.h"
#include "tests/memory_mailbox.h"
#include "tests/program_text.h"

namespace {

// The least configuration the fault cases share. Each case puts its own lines between the two, and
// the number given to CheckingLines is the total: 3 + 1 + 3 = 7 with BT=YES alone, 11 with the
// five lines of the PROTAVAIL case.
const Lines kGlobal = {"[GLOBAL]", "SYSTEMNAME=Box", "SYSOPNAME=Op"};
const Lines kArea = {"[AREA]", "AREANAME=One", "AREADIR=AREA"};

// Faults of the setup files, each with the whole console of its run and
// exit code 3.
TEST(MailerImports, Faults) {
  // after_banner is the console text expected after kBanner, up to the end of the output. env and
  // setup have defaults, so a case that needs only its configuration leaves them out.
  struct Case {
    std::string name;
    Lines config;
    std::string after_banner;
    EnvChanges env = {};
    std::function<void(MemoryMailbox&)> setup = nullptr;
  };
  const Case cases[] = {
      {"BinkleyTerm without BINKLEY", Join({kGlobal, {"BT=YES"}, kArea}),
       CheckingLines(7) +
           Fatal("Environment variable for BinkleyTerm not found")},
      {"BINKLEY names a directory without BINKLEY.CFG",
       Join({kGlobal, {"BT=YES"}, kArea}),
       CheckingLines(7) + Fatal("Couldn't open c:bt\\BINKLEY.CFG"),
       {{"BINKLEY", "c:bt"}},
       [](MemoryMailbox& box) { box.MakeDirectory("bt"); }},
      {"BINKLEY.CFG read, no AVAIL list named",
       Join({kGlobal, {"BT=YES"}, kArea}),
       CheckingLines(7) + "Reading bt\\BINKLEY.CFG\r\n" +
           Fatal("No filelistname defined for BinkleyTerm"),
       {{"BINKLEY", "bt"}},
       [](MemoryMailbox& box) {
         // The file is found and read, but its one line gives a sysop and no list name. It is
         // stored in small letters while the console shows the name in capitals.
         box.Write("bt/binkley.cfg", CrLf({"Sysop Someone"}));
       }},
      {"archive name from BINKLEY.CFG in a missing directory",
       Join({kGlobal, {"BT=YES", "BTAVAILNAME=AVAIL.TXT"}, kArea}),
       CheckingLines(8) + "Reading bt\\BINKLEY.CFG\r\n" +
           Fatal("Couldn't create NODIR\\AVAIL.ZIP"),
       {{"BINKLEY", "bt"}},
       [](MemoryMailbox& box) {
         // The configuration names no archive, so the name in the fault can come only from this
         // line. It is reported in capitals, and NODIR is never made.
         box.Write("bt/binkley.cfg", CrLf({"Avail nodir\\avail.zip"}));
       }},
      {"PROTAVAIL packed without a name",
       Join({kGlobal,
             {"BT=YES", "BTPAVAILNAME=PROT.TXT", "BTPACKPAVAIL=YES",
              "PACKCOMMAND=packer.exe", "PACKPARAMETERS=a"},
             kArea}),
       CheckingLines(11) + "Reading bt\\BINKLEY.CFG\r\n" +
           Fatal("No packed AVAIL filename defined"),
       {{"BINKLEY", "bt"}},
       [](MemoryMailbox& box) {
         // PACKCOMMAND names this file. The empty BINKLEY.CFG below is read without complaint and
         // gives no ProtAvail name, so packing is switched on with no archive name from either
         // side.
         box.Write("packer.exe", "");
         box.Write("bt/binkley.cfg", "");
       }},
      {"FrontDoor without FD", Join({kGlobal, {"FD=YES"}, kArea}),
       CheckingLines(7) +
           Fatal("Environment variable for FrontDoor not found")},
      {"SETUP.FD one byte short", Join({kGlobal, {"FD=YES"}, kArea}),
       CheckingLines(7) + "Reading fd\\SETUP.FD\r\n" +
           Fatal("Couldn't read fd\\SETUP.FD"),
       {{"FD", "fd"}},
       [](MemoryMailbox& box) {
         // The record is cut to its first 14698 bytes. The console still has the "Reading" line,
         // so the fault comes from reading the file and not from finding it.
         box.Write("fd/setup.fd", BuildSetupFd({}).substr(0, 14698));
       }},
      {"SETUP.FD of another version", Join({kGlobal, {"FD=YES"}, kArea}),
       CheckingLines(7) + "Reading fd\\SETUP.FD\r\n" +
           Fatal("Can't handle SETUP.FD: wrong version or fingerprint"),
       {{"FD", "fd"}},
       [](MemoryMailbox& box) {
         // Only the byte at offset 6 changes. The record keeps its full length, so the run gets
         // past the fault of the short file and stops at the version check instead.
         std::string record = BuildSetupFd({});
         record[6] = '\x02';
         box.Write("fd/setup.fd", record);
       }},
      {"SETUP.FD read, no FrontDoor file list named",
       Join({kGlobal, {"FD=YES"}, kArea}),
       CheckingLines(7) + "Reading fd\\SETUP.FD\r\n" +
           Fatal("No FD filelistname defined"),
       {{"FD", "fd"}},
       [](MemoryMailbox& box) {
         // A well-formed record with four empty names, and no FDFLNAME in the configuration. The
         // next case adds FDFLNAME and gets past this fault.
         box.Write("fd/setup.fd", BuildSetupFd("", "", "", ""));
       }},
      {"secure list from SETUP.FD in a missing directory",
       Join({kGlobal, {"FD=YES", "FDFLNAME=FD.TXT"}, kArea}),
       CheckingLines(8) + "Reading fd\\SETUP.FD\r\n" +
           Fatal("Couldn't create nodir\\seclist.fd"),
       {{"FD", "fd"}},
       [](MemoryMailbox& box) {
         // The first name lies beside setup.fd and can be created, the third in a directory that
         // is never made. Names from SETUP.FD are reported in their own case, unlike those from
         // BINKLEY.CFG.
         box.Write("fd/setup.fd", BuildSetupFd("fd\\list.fd", "",
                                               "nodir\\seclist.fd", ""));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryMailbox box;
    WriteTemplates(box, {"List of %ZL00 (%YL00)"}, {}, {"Area %AL00"}, {});
    WriteFileMasks(box, {"*.ZIP"}, {});
    box.MakeDirectory("AREA");
    if (c.setup) c.setup(box);
    box.Write("VELDRIX.CFG", CrLf(c.config));
    RunResult result = box.Run({}, c.env);
    EXPECT_EQ(3, result.exit_code);
    // The whole output is compared, so a line too many after the fault fails the case as well.
    EXPECT_EQ(kBanner + c.after_banner, result.output);
  }
}

// BinkleyTerm and FrontDoor both on: the request-list, archive, system and
// sysop names come from BINKLEY.CFG and SETUP.FD, found through the
// environment or named in the configuration, whatever their case on disk.
TEST(MailerImports, NamesFromBothSetups) {
  struct Case {
    std::string name;
    Lines global;  // how the two setup files are named, if at all
    EnvChanges env;
    std::string bt_shown;  // the names on the "Reading " lines
    std::string fd_shown;
  };
  // A directory from the environment is shown as written, with the file name added in capitals:
  // "bt" gives bt\BINKLEY.CFG, and "c:\bt\" gets no second backslash. A file named in the
  // configuration is shown in capitals throughout. Both drive letters are mapped to /box, so c:
  // and d: lead to the same bt and fd directories.
  const Case cases[] = {
      {"through the environment", {}, {{"BINKLEY", "bt"}, {"FD", "fd"}},
       "bt\\BINKLEY.CFG", "fd\\SETUP.FD"},
      {"drive letters in the environment", {},
       {{"BINKLEY", "c:\\bt\\"}, {"FD", "c:fd"}, {"VELDRIX_DRIVE_C", "/box"}},
       "c:\\bt\\BINKLEY.CFG", "c:fd\\SETUP.FD"},
      {"named in the configuration",
       {"BTCFGNAME=c:\\bt\\binkley.cfg", "FDCFGNAME=d:\\Fd\\Setup.Fd"},
       {{"VELDRIX_DRIVE_C", "/box"}, {"VELDRIX_DRIVE_D", "/box"}},
       "C:\\BT\\BINKLEY.CFG", "D:\\FD\\SETUP.FD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryMailbox box;
    WriteTemplates(box, {"List of %ZL00 (%YL00)"}, {}, {"Area %AL00"}, {});
    WriteFileMasks(box, {"*.ZIP"}, {});
    box.Write("AREA/FOO.ZIP", "foo", Day(1999, 1, 1));
    box.Write("AREA/files.bbs", CrLf({"FOO.ZIP      Foo file"}));
    // Where a keyword comes twice the first line stands, so the archiver must be given
    // BT\AVAIL.ZIP and not OTHER.ZIP. Blanks before a value are skipped and those after it kept.
    // There is no System line, which leaves the system name to SETUP.FD.
    box.Write("bt/binkley.cfg",
              CrLf({"; BinkleyTerm", "Sysop     Bink Op  ", "Sysop\tTabbed",
                    "OKFile      bt\\okfile.lst", "KnownReqList bt\\known.lst",
                    "ProtReqList bt\\prot.lst", "Avail       bt\\avail.zip",
                    "KnownAvail  bt\\kavail.zip", "ProtAvail   bt\\pavail.zip",
                    "Avail other.zip"}));
    SetupFdNames names;
    names.list = "fd\\list.fd";
    names.alias = "fd\\alias.fd";
    names.seclist = "fd\\seclist.fd";
    names.secalias = "";
    // Loses to the sysop from BINKLEY.CFG, which is read first; the system name below is still
    // open and is taken.
    names.sysop = "Door Op";
    names.system = "Door Box";
    box.Write("fd/setup.fd", BuildSetupFd(names));
    // The archiver runs for the AVAIL list under the archive name that
    // BINKLEY.CFG gave.
    box.Write("packer.sh", "");
    // SYSTEMNAME and SYSOPNAME are left out on purpose, since a name set here would hide the
    // imported one. FDLISTNAME is set only to be replaced by the list name in SETUP.FD.
    const Lines config = Join(
        {{"[GLOBAL]", "BT=YES", "BTADDTOAVAIL=YES", "BTADDTOOKFILE=YES",
          "BTADDTOKREQLIST=YES", "BTAVAILNAME=AVAIL.TXT", "BTPACKAVAIL=YES",
          "PACKCOMMAND=packer.sh", "PACKPARAMETERS=a", "SWAPTOEMS=NO",
          "SWAPTODISK=NO", "FD=YES", "FDADDTOFL=YES", "FDADDTOLIST=YES",
          "FDADDTOSECLIST=YES", "FDFLNAME=FDFILES.TXT",
          "FDLISTNAME=REPLACED.LST"},
         c.global,
         {"[AREA]", "AREANAME=Area One", "AREADIR=AREA", "[OKFILE]",
          "EXTRA\\*.*", "[LIST]", "C:\\EXTRA"}});
    box.Write("VELDRIX.CFG", CrLf(config));

    RunResult result = box.Run({}, c.env);
    ExpectFinished(result, ConsoleAfterChecks(config) + "Reading " +
                               c.bt_shown + "\r\nReading " + c.fd_shown +
                               "\r\nProcessing Area: Area One\r\n"
                               "Executing:\r\n\r\n"
                               "PACKER.SH a BT\\AVAIL.ZIP AVAIL.TXT\r\n\r\n"
                               "\r\n\r\n");
    // The sysop from BINKLEY.CFG (blanks kept), the system from SETUP.FD.
    const std::string list =
        CrLf({"List of Door Box (Bink Op  )", "Area Area One",
              Entry("FOO.ZIP", "3", "01.01.99", ' ', "Foo file")}) +
        CreditBox();
    EXPECT_EQ(list, box.Read("AVAIL.TXT"));
    EXPECT_EQ(list, box.Read("FDFILES.TXT"));
    // Only BTPACKAVAIL is on, so the other two archive names start no archiver. The assertion also
    // guards the index below.
    ASSERT_EQ(1u, box.host().child_calls.size());
    EXPECT_EQ((Lines{"a", "BT\\AVAIL.ZIP", "AVAIL.TXT"}),
              box.host().child_calls[0].args);
    // The area's entry is its directory with the *.ZIP mask. The extra line of the [OKFILE]
    // section goes to this list and not to the known list.
    EXPECT_EQ(CrLf({"AREA\\*.ZIP", "EXTRA\\*.*"}), box.Read("bt/OKFILE.LST"));
    EXPECT_EQ(CrLf({"AREA\\*.ZIP"}), box.Read("bt/KNOWN.LST"));
    EXPECT_EQ("", box.Read("bt/PROT.LST"));
    // The configuration does not add areas to the protected list, yet the file is created, empty.
    // Its content alone would not prove that it exists.
    EXPECT_TRUE(box.Exists("bt/PROT.LST"));
    // SETUP.FD's names replace the configuration's and keep their case.
    EXPECT_EQ(CrLf({"AREA", "C:\\EXTRA"}), box.Read("fd/list.fd"));
    // The [LIST] section adds C:\EXTRA to list.fd only, not to the secure list.
    EXPECT_EQ(CrLf({"AREA"}), box.Read("fd/seclist.fd"));
    EXPECT_EQ("", box.Read("fd/alias.fd"));
    EXPECT_TRUE(box.Exists("fd/alias.fd"));
    EXPECT_FALSE(box.Exists("REPLACED.LST"));
  }
}

// What one setup file gives, seen in the list header (sysop, then system)
// and in the request list the setup names: line ends, lines that fill
// nothing, and the configuration's own sysop, which stands.
TEST(MailerImports, NamesFromOneSetup) {
  struct Case {
    std::string name;
    Lines global;             // after [GLOBAL]
    std::string binkley_cfg;  // empty: not written
    SetupFdNames setup_fd;
    std::string reading;  // the name on the "Reading " line
    std::string sysop;
    std::string system;
    std::string request_list;  // where the area's request entry goes
    std::string request_entry;
  };
  // Both sets of lines call the file list LIST.TXT, so the loop can check one file whichever setup
  // is read.
  const Lines bt = {"BT=YES", "BTADDTOAVAIL=YES", "BTAVAILNAME=LIST.TXT",
                    "BTADDTOOKFILE=YES"};
  const Lines fd = {"FD=YES", "FDADDTOFL=YES", "FDFLNAME=LIST.TXT",
                    "FDADDTOLIST=YES"};
  // Only the list has a name. The system name stays as SetupFdNames has it, which the last case
  // expects as "Door System".
  SetupFdNames only_list;
  only_list.list = "fd\\list.fd";
  only_list.alias = only_list.seclist = only_list.secalias = "";
  // With "Sysop " in front the line is 306 characters long. Of the 255 that count, 6 go to the
  // keyword and its blank, which leaves 249 for the name.
  const std::string long_name(300, 'n');
  // A Ctrl-Z ends the file, so "Sysop Hidden" is not seen. In the case of lines that fill nothing,
  // the keyword without a blank, the comment and the tabbed line come before "Sysop Real": as the
  // first value stands, any of them that counted would show up in place of "Real". Request entries
  // differ by mailer: the directory with its mask for BinkleyTerm, the bare directory for
  // FrontDoor.
  const Case cases[] = {
      {"BINKLEY.CFG with LF line ends", bt,
       "Sysop The Operator\nSystem Unix Box\nOKFile ok.lst\n", {},
       "bt\\BINKLEY.CFG", "The Operator", "Unix Box", "OK.LST",
       "AREA\\*.ZIP"},
      {"BINKLEY.CFG with CR line ends and a Ctrl-Z", bt,
       "System Mac Box\rOKFile mac.lst\rSysop Mac Op\x1aSysop Hidden\r", {},
       "bt\\BINKLEY.CFG", "Mac Op", "Mac Box", "MAC.LST", "AREA\\*.ZIP"},
      {"the configuration's sysop stands",
       Join({{"SYSOPNAME=Config Op"}, bt}),
       "Sysop Other Op\r\nSystem Sys\r\nOKFile ok.lst\r\n", {},
       "bt\\BINKLEY.CFG", "Config Op", "Sys", "OK.LST", "AREA\\*.ZIP"},
      {"only the first 255 characters of a line", bt,
       "System S\r\nOKFile ok.lst\r\nSysop " + long_name + "\r\n", {},
       "bt\\BINKLEY.CFG", long_name.substr(0, 249), "S", "OK.LST",
       "AREA\\*.ZIP"},
      {"lines that fill nothing", bt,
       "SysopNobody\r\n;Sysop Nobody\r\nSysop\tTabbed\r\nSysop Real\r\n"
       "System S\r\nOKFile ok.lst\r\n",
       {}, "bt\\BINKLEY.CFG", "Real", "S", "OK.LST", "AREA\\*.ZIP"},
      // Empty alias and secure names are taken, and not tested.
      {"SETUP.FD: the configuration's sysop stands",
       Join({{"SYSOPNAME=Config Op"}, fd}), "", only_list, "fd\\SETUP.FD",
       "Config Op", "Door System", "fd/list.fd", "AREA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryMailbox box;
    // Puts the sysop and the system on header lines of their own, to be compared directly below.
    WriteTemplates(box, {"%YL00", "%ZL00"}, {}, {}, {});
    WriteFileMasks(box, {"*.ZIP"}, {});
    box.Write("AREA/FOO.ZIP", "foo", Day(1999, 1, 1));
    box.Write("AREA/files.bbs", CrLf({"FOO.ZIP      Foo"}));
    if (!c.binkley_cfg.empty()) box.Write("bt/binkley.cfg", c.binkley_cfg);
    // Written in each case, but read only where the configuration has FD=YES; the single "Reading"
    // line expected below checks that.
    box.Write("fd/setup.fd", BuildSetupFd(c.setup_fd));
    const Lines config = Join({{"[GLOBAL]", "SWAPTOEMS=NO", "SWAPTODISK=NO"},
                               c.global,
                               {"[AREA]", "AREANAME=One", "AREADIR=AREA"}});
    box.Write("VELDRIX.CFG", CrLf(config));
    // Both variables are set for each case, so the choice of setup file rests on the configuration
    // alone.
    RunResult result = box.Run({}, {{"BINKLEY", "bt"}, {"FD", "fd"}});
    ExpectFinished(result, ConsoleAfterChecks(config) + "Reading " +
                               c.reading + "\r\nProcessing Area: One\r\n");
    EXPECT_EQ(CrLf({c.sysop, c.system,
                    Entry("FOO.ZIP", "3", "01.01.99", ' ', "Foo")}) +
                  CreditBox(),
              box.Read("LIST.TXT"));
    // The list is created under capitals when BINKLEY.CFG names it, and in the name's own case
    // when SETUP.FD does, so request_list must give the exact case.
    EXPECT_EQ(CrLf({c.request_entry}), box.Read(c.request_list));
    // Nothing was made for the empty names: only the list beside the setup.
    if (c.reading == "fd\\SETUP.FD") {
      EXPECT_EQ((Lines{"list.fd", "setup.fd"}), box.Names("fd"));
    }
  }
}

}  // namespace
