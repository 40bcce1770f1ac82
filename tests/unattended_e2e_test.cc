// The built program as cron and a sysop's check run it: --check on every
// example mailbox changes no byte, name, mode or date and ends as the real
// run does; a crontab line as the README gives it, started from "/" with
// nothing but PATH in the environment, finishes; and a fatal message
// reaches standard error when standard output is thrown away, but is not
// written twice when both are one file.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/disk_mailbox.h"
#include "tests/program_text.h"

namespace {

// Runs argv (a path, no search) in dir with exactly the environment given;
// standard output and error go to /dev/null. Returns the exit code, -1 for
// a signal.
int RunCommand(const Lines& args, const Lines& env, const std::string& dir) {
  std::vector<std::string> storage_args(args), storage_env(env);
  std::vector<char*> argv, envp;
  for (std::string& a : storage_args) argv.push_back(a.data());
  for (std::string& e : storage_env) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_RDWR);
    if (null < 0 || chdir(dir.c_str()) != 0) _exit(127);
    dup2(null, 0);
    dup2(null, 1);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every entry below a directory (hidden ones too): type, mode, size, last
// write to the nanosecond, contents, link target.
struct DiskEntry {
  mode_t mode = 0;
  off_t size = 0;
  long long mtime_ns = 0;
  std::string contents;
  bool operator==(const DiskEntry&) const = default;
};
using DiskTree = std::map<std::string, DiskEntry>;

void TakeDiskTree(const std::string& root, const std::string& relative,
                  DiskTree* tree) {
  DIR* dir = opendir((root + relative).c_str());
  ASSERT_NE(nullptr, dir) << relative;
  while (struct dirent* d = readdir(dir)) {
    const std::string name = d->d_name;
    if (name == "." || name == "..") continue;
    // The harness keeps each run's streams beside the mailbox.
    if (relative.empty() && (name.rfind(".std", 0) == 0)) continue;
    const std::string path = relative + "/" + name;
    struct stat info;
    ASSERT_EQ(0, lstat((root + path).c_str(), &info)) << path;
    DiskEntry& entry = (*tree)[path];
    entry.mode = info.st_mode;
    entry.size = info.st_size;
    entry.mtime_ns = info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
    if (S_ISDIR(info.st_mode)) {
      TakeDiskTree(root, path, tree);
    } else if (S_ISLNK(info.st_mode)) {
      char target[4096];
      ssize_t n = readlink((root + path).c_str(), target, sizeof target);
      if (n > 0) entry.contents.assign(target, n);
    } else if (S_ISREG(info.st_mode)) {
      int fd = open((root + path).c_str(), O_RDONLY);
      char buffer[65536];
      for (ssize_t n; fd >= 0 && (n = read(fd, buffer, sizeof buffer)) > 0;) {
        entry.contents.append(buffer, n);
      }
      if (fd >= 0) close(fd);
    }
  }
  closedir(dir);
}

DiskTree TakeDiskTree(const std::string& root) {
  DiskTree tree;
  TakeDiskTree(root, "", &tree);
  return tree;
}

// The example mailboxes: every directory of examples/ with a VELDRIX.CFG.
Lines ExampleMailboxes() {
  Lines names;
  const std::string examples = std::string(VELDRIX_SOURCE_DIR) + "/examples";
  if (DIR* dir = opendir(examples.c_str())) {
    while (struct dirent* d = readdir(dir)) {
      const std::string name = d->d_name;
      struct stat info;
      if (name[0] != '.' &&
          stat((examples + "/" + name + "/VELDRIX.CFG").c_str(), &info) == 0) {
        names.push_back(name);
      }
    }
    closedir(dir);
  }
  return names;
}

TEST(Unattended, CheckOnEveryExampleChangesNothingAndEndsAsTheRun) {
  const Lines examples = ExampleMailboxes();
  ASSERT_FALSE(examples.empty());
  for (const std::string& example : examples) {
    SCOPED_TRACE(example);
    DiskMailbox box;
    const std::string source =
        std::string(VELDRIX_SOURCE_DIR) + "/examples/" + example + "/.";
    ASSERT_EQ(0, RunCommand({"/bin/cp", "-R", source, box.root()},
                            {"PATH=/usr/bin:/bin"}, "/"));
    // As examples/run runs them: the Linux example's F: is the mailbox.
    const EnvChanges env = {{"VELDRIX_DRIVE_F", box.root()}};
    const DiskTree before = TakeDiskTree(box.root());
    const RunResult check = box.Run({"--check"}, env);
    EXPECT_TRUE(before == TakeDiskTree(box.root()))
        << "--check changed the mailbox";
    EXPECT_EQ(0, check.exit_code) << check.output;
    EXPECT_NE(std::string::npos, check.output.find("Checked: nothing"))
        << check.output;
    const RunResult run = box.Run({}, env);
    EXPECT_EQ(run.exit_code, check.exit_code) << run.output << check.output;
    EXPECT_FALSE(before == TakeDiskTree(box.root()));
  }
}

// The README's crontab line: cron starts it in "/" with little more than
// PATH; the line changes to the mailbox and sets TEMP. It finishes, and a
// fatal error still reaches standard error with standard output thrown
// away.
TEST(Unattended, ACrontabLineAsTheReadmeShowsIt) {
  DiskMailbox box;
  WriteTemplates(box, {"Files of %YL00"}, {}, {}, {});
  WriteFileMasks(box, {"*.ZIP"}, {});
  box.Write("FILES/FOO.ZIP", "foo");
  box.Write("VELDRIX.CFG",
            CrLf({"[GLOBAL]", "SYSTEMNAME=Box", "SYSOPNAME=Op", "FL=YES",
                  "FLADDTOFL=YES", "FLNAME=ALLFILES.TXT", "LOGFILE=veldrix.log",
                  "[AREA]", "AREANAME=Files", "AREADIR=FILES"}));
  std::string program = VELDRIX_BINARY;
  const std::string bin = program.substr(0, program.rfind('/'));
  const std::string line = "cd " + box.root() + " && TEMP=" + box.root() +
                           "/TMP veldrix -q >/dev/null";
  const Lines cron_env = {"PATH=" + bin + ":/usr/bin:/bin"};
  EXPECT_EQ(0, RunCommand({"/bin/sh", "-c", line}, cron_env, "/"));
  EXPECT_NE(std::string::npos, box.Read("ALLFILES.TXT").find("FOO.ZIP"));
  EXPECT_EQ(CrLf({"", "FOO.ZIP"}), box.Read("FILES/files.bbs"));
  EXPECT_NE(std::string::npos,
            box.Read("VELDRIX.LOG").find("End, exit code 0"));

  // Without TEMP the run fails; the message goes to standard error, which
  // cron would mail.
  const std::string errors = box.Path("errors.txt");
  const std::string failing = "cd " + box.root() +
                              " && veldrix -q >/dev/null 2>" + errors;
  EXPECT_EQ(3, RunCommand({"/bin/sh", "-c", failing}, cron_env, "/"));
  EXPECT_EQ("Error: Couldn't get a temporary directory!\n",
            box.Read("errors.txt"));
}

// Standard error apart from standard output receives the message; one file
// for both receives it once, exactly as standard output alone would.
TEST(Unattended, FatalMessageOnStandardErrorOnlyWhenItIsAnotherFile) {
  DiskMailbox box;
  const RunResult apart = box.Run({"none.cfg"});
  EXPECT_EQ(2, apart.exit_code);
  EXPECT_EQ(kBanner + std::string("Couldn't find none.cfg\r\n"), apart.output);
  EXPECT_EQ("Couldn't find none.cfg\n", apart.errors);

  ProgramRun both;
  both.args = {"none.cfg"};
  both.set_streams = [] { dup2(1, 2); };
  const RunResult same = box.Run(both);
  EXPECT_EQ(2, same.exit_code);
  EXPECT_EQ(apart.output, same.output);
  EXPECT_EQ("", same.errors);
}

}  // namespace
