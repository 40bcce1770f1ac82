/*
 * Runs the built program as a child process on real files below a temporary root and hands back
 * its console, its standard error and its exit code. A test first lays out files under the root,
 * then either calls Run or pairs Start with Wait. Start builds the environment and arguments,
 * redirects the three standard streams to hidden files or a pseudo terminal, and forks. Wait
 * collects the output, reaps the child and deletes those stream files. Each start takes a new
 * number for its files, so runs that overlap do not share them.
 */
#include "tests/disk_mailbox.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <regex>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Creates every directory that is followed by a slash, so the part after the last slash is left
// alone. For /tmp/x/sub/a.cfg it tries /tmp, /tmp/x and /tmp/x/sub. Results are ignored because
// most of these normally exist already; a real failure shows up when the file is written.
void MakeParents(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    mkdir(path.substr(0, slash).c_str(), 0755);
  }
}

// A file that cannot be opened reads as empty text, so callers cannot tell it from an empty file.
std::string ReadAll(const std::string& path) {
  std::string text;
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return text;
  char buffer[4096];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, got);
  close(fd);
  return text;
}

bool WriteAll(const std::string& path, const std::string& contents) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  bool ok = write(fd, contents.data(), contents.size()) ==
            static_cast<ssize_t>(contents.size());
  // close comes first in the condition so that the descriptor is released even after a short
  // write.
  return close(fd) == 0 && ok;
}

}  // namespace

DiskMailbox::DiskMailbox() {
  // A constructor cannot use gtest's fatal assertions, so the failure is recorded and the object
  // is left without its directories.
  if (root_.empty()) {
    ADD_FAILURE() << "no temporary directory";
    return;
  }
  // Start points TEMP at this directory.
  MakeDirectory("TMP");
}

std::string DiskMailbox::Path(const std::string& relative) const {
  return root_ + "/" + relative;
}

void DiskMailbox::Write(const std::string& relative,
                        const std::string& contents, std::time_t modified) {
  std::string path = Path(relative);
  MakeParents(path);
  if (!WriteAll(path, contents)) ADD_FAILURE() << "could not write " << path;
  // Zero means "leave the time of writing"; any other value becomes both access and modification
  // time, to the whole second.
  if (modified != 0) {
    struct timespec times[2];
    times[0].tv_sec = modified;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    utimensat(AT_FDCWD, path.c_str(), times, 0);
  }
}

void DiskMailbox::MakeDirectory(const std::string& relative) {
  // The added slash makes MakeParents create the last part as well.
  MakeParents(Path(relative) + "/");
}

std::string DiskMailbox::Read(const std::string& relative) const {
  return ReadAll(Path(relative));
}

bool DiskMailbox::Exists(const std::string& relative) const {
  struct stat info;
  // lstat does not follow links, so a dangling symbolic link still exists.
  return lstat(Path(relative).c_str(), &info) == 0;
}

Lines DiskMailbox::Names(const std::string& relative) const {
  Lines names;
  if (DIR* dir = opendir(Path(relative).c_str())) {
    while (struct dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  // readdir gives no particular order; sorting lets tests compare against a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

void DiskMailbox::SetMode(const std::string& relative, mode_t mode) {
  ASSERT_EQ(0, chmod(Path(relative).c_str(), mode)) << relative;
}

int DiskMailbox::Mode(const std::string& relative) const {
  struct stat info;
  if (lstat(Path(relative).c_str(), &info) != 0) return -1;
  return info.st_mode & 07777;
}

RunResult DiskMailbox::Run(const Lines& args, const EnvChanges& env) const {
  ProgramRun how;
  how.args = args;
  how.env = env;
  return Run(how);
}

RunResult DiskMailbox::Run(const ProgramRun& how) const {
  return Wait(Start(how));
}

DiskMailbox::Started DiskMailbox::Start(const ProgramRun& how) const {
  // The child gets only these variables and the test's changes, not the caller's environment. TZ
  // is passed on so that both processes agree on local time.
  std::map<std::string, std::string> variables = {
      {"PATH", "/usr/bin:/bin"},
      {"TEMP", root_ + "/TMP"},
      {"VELDRIX_COUNTRY", "DMY.:"},
  };
  if (const char* tz = std::getenv("TZ")) variables["TZ"] = tz;
  // A change without a value removes the variable, defaults such as TEMP included; an empty string
  // sets it to empty.
  for (const auto& [name, value] : how.env) {
    if (value) {
      variables[name] = *value;
    } else {
      variables.erase(name);
    }
  }
  std::vector<std::string> env_text;
  for (const auto& [name, value] : variables) {
    env_text.push_back(name + "=" + value);
  }
  // The pointers refer into env_text, which must be complete by now: growing it later could move
  // the strings.
  std::vector<char*> envp;
  for (std::string& text : env_text) envp.push_back(text.data());
  envp.push_back(nullptr);

  std::string program = VELDRIX_BINARY;
  Lines argv_text = {program};
  argv_text.insert(argv_text.end(), how.args.begin(), how.args.end());
  std::vector<char*> argv;
  for (std::string& text : argv_text) argv.push_back(text.data());
  argv.push_back(nullptr);

  // Names beginning with "." are hidden from the directory search.
  Started started;
  const std::string run = std::to_string(++runs_started_);
  started.output_path = root_ + "/.stdout" + run;
  started.errors_path = root_ + "/.stderr" + run;
  started.input_path = root_ + "/.stdin" + run;
  if (!WriteAll(started.input_path, how.input)) {
    ADD_FAILURE() << "input not written";
  }
  std::string terminal_name;
  if (how.terminal) {
    started.terminal = posix_openpt(O_RDWR | O_NOCTTY);
    if (started.terminal < 0 || grantpt(started.terminal) != 0 ||
        unlockpt(started.terminal) != 0) {
      ADD_FAILURE() << "no pseudo terminal";
      return started;
    }
    terminal_name = ptsname(started.terminal);
  }

  started.pid = fork();
  if (started.pid == 0) {
    int out;
    if (how.terminal) {
      // A new session lets the child take the pseudo terminal as its own controlling terminal.
      setsid();
      out = open(terminal_name.c_str(), O_RDWR);
      struct termios raw;
      if (out < 0 || tcgetattr(out, &raw) != 0) _exit(127);
      // Raw mode stops the terminal from rewriting output; otherwise the program's \r\n would
      // arrive as \r\r\n.
      cfmakeraw(&raw);
      if (tcsetattr(out, TCSANOW, &raw) != 0) _exit(127);
    } else {
      out = open(started.output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                 0600);
    }
    int err = open(started.errors_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                   0600);
    int in = open(started.input_path.c_str(), O_RDONLY);
    if (out < 0 || err < 0 || in < 0 || chdir(root_.c_str()) != 0) _exit(127);
    dup2(out, 1);
    dup2(err, 2);
    dup2(in, 0);
    // Runs in the child after the redirection, so it can still close or replace streams 0 to 2
    // before the program starts.
    if (how.set_streams) how.set_streams();
    execve(program.c_str(), argv.data(), envp.data());
    // Reached only if execve fails. _exit skips the exit handlers and buffered output copied from
    // the test process.
    _exit(127);
  }
  return started;
}

RunResult DiskMailbox::Wait(const Started& started) const {
  RunResult result;
  // The terminal is drained before waitpid, since a child blocked on a full terminal buffer would
  // never exit.
  if (started.terminal >= 0) {
    // Read until the last holder of the terminal's other end is gone.
    char buffer[4096];
    for (;;) {
      ssize_t got = read(started.terminal, buffer, sizeof buffer);
      if (got > 0) {
        result.output.append(buffer, got);
      } else if (got < 0 && errno == EINTR) {
        continue;
      } else {
        break;
      }
    }
    close(started.terminal);
  }
  if (started.pid > 0) {
    int status = 0;
    waitpid(started.pid, &status, 0);
    // A child ended by a signal has no exit code and is reported as -1.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  if (started.terminal < 0) result.output = ReadAll(started.output_path);
  result.errors = ReadAll(started.errors_path);
  for (const std::string* path :
       {&started.output_path, &started.errors_path, &started.input_path}) {
    unlink(path->c_str());
  }
  return result;
}

std::time_t LocalDate(int year, int month, int day) {
  std::tm tm = {};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  // Noon with tm_isdst at -1 keeps the date right whether or not daylight saving time applies.
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

void ExpectConsole(const RunResult& result, int code, const std::string& head,
                   const std::string& tail_pattern) {
  EXPECT_EQ(code, result.exit_code) << result.output;
  // Stops here when the output is shorter than head, because substr would throw on a start beyond
  // the end.
  ASSERT_GE(result.output.size(), head.size()) << result.output;
  EXPECT_EQ(head, result.output.substr(0, head.size()));
  std::string tail = result.output.substr(head.size());
  // regex_match needs the pattern to cover the whole tail, and a dot does not match \r or \n, so
  // line ends must be written out.
  EXPECT_TRUE(std::regex_match(tail, std::regex(tail_pattern))) << tail;
}
