/*
 * Builds a throwaway mailbox directory under /tmp and runs the built program in it as a child
 * process. Paths given by a test are relative to root_, which the constructor takes from mkdtemp
 * and the destructor removes. Run is Start followed by Wait: Start forks a child whose standard
 * output goes to a numbered hidden file in the root, and Wait collects the exit code, reads that
 * file and deletes it, so a started run is waited for once.
 */
#include "tests/mailbox_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {

// Creates each directory that ends at a slash, from the top down; for one that exists mkdir just
// fails, which is ignored. The part after the last slash is not created, so MakeDirectory adds a
// slash to have its last name made too.
void MakeParents(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    mkdir(path.substr(0, slash).c_str(), 0755);
  }
}

void RemoveTree(const std::string& path) {
  std::string command = "rm -rf '" + path + "'";
  if (std::system(command.c_str()) != 0) {
    ADD_FAILURE() << "could not remove " << path;
  }
}

}  // namespace

MailboxFixture::MailboxFixture() {
  char name[] = "/tmp/veldrix-mailbox-XXXXXX";
  char* made = mkdtemp(name);
  if (made == nullptr) {
    ADD_FAILURE() << "mkdtemp failed";
    return;
  }
  root_ = made;
  MakeDirectory("TMP");
}

MailboxFixture::~MailboxFixture() {
  if (!root_.empty()) RemoveTree(root_);
}

std::string MailboxFixture::Path(const std::string& relative) const {
  return root_ + "/" + relative;
}

void MailboxFixture::Write(const std::string& relative,
                           const std::string& contents,
                           std::time_t modified) {
  std::string path = Path(relative);
  MakeParents(path);
  {
    // The inner block closes the stream before the time is set; data flushed later would change
    // the write time again.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
  }
  if (modified != 0) {
    struct timespec times[2];
    times[0].tv_sec = modified;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    utimensat(AT_FDCWD, path.c_str(), times, 0);
  }
}

void MailboxFixture::MakeDirectory(const std::string& relative) {
  std::string path = Path(relative);
  MakeParents(path + "/");
}

std::string MailboxFixture::Read(const std::string& relative) const {
  std::ifstream in(Path(relative), std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

bool MailboxFixture::Exists(const std::string& relative) const {
  struct stat info;
  return lstat(Path(relative).c_str(), &info) == 0;
}

MailboxFixture::Result MailboxFixture::Run(
    const std::vector<std::string>& args,
    const std::map<std::string, std::string>& env) const {
  return Wait(Start(args, env));
}

MailboxFixture::Started MailboxFixture::Start(
    const std::vector<std::string>& args,
    const std::map<std::string, std::string>& env) const {
  // The child gets these variables and not the test's own environment. TZ is passed on so that
  // both agree on local time.
  std::map<std::string, std::string> variables = {
      {"PATH", "/usr/bin:/bin"},
      {"TEMP", root_ + "/TMP"},
      {"VELDRIX_COUNTRY", "DMY.:"},
      {"TZ", std::getenv("TZ") ? std::getenv("TZ") : ""},
  };
  for (const auto& [name, value] : env) variables[name] = value;
  std::vector<std::string> env_text;
  for (const auto& [name, value] : variables) {
    if (!value.empty()) env_text.push_back(name + "=" + value);
  }
  std::vector<char*> envp;
  // The pointers lead into env_text, so it must not grow from here on; argv_text below is handled
  // alike.
  for (std::string& text : env_text) envp.push_back(text.data());
  envp.push_back(nullptr);

  std::string program = VELDRIX_BINARY;
  std::vector<std::string> argv_text = {program};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& text : argv_text) argv.push_back(text.data());
  argv.push_back(nullptr);

  // A name beginning with "." is hidden from the directory search.
  std::string output_path =
      root_ + "/.stdout" + std::to_string(++runs_started_);
  pid_t child = fork();
  if (child == 0) {
    int out = open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int in = open("/dev/null", O_RDONLY);
    // _exit leaves alone the exit handlers and stdio buffers the child inherited from the test.
    if (out < 0 || in < 0 || chdir(root_.c_str()) != 0) _exit(127);
    dup2(out, 1);
    dup2(in, 0);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  return {child, output_path};
}

MailboxFixture::Result MailboxFixture::Wait(const Started& started) const {
  int status = 0;
  waitpid(started.pid, &status, 0);
  Result result;
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // The stored path is absolute and Read wants a relative one, so the root and its slash are cut
  // off.
  result.output = Read(started.output_path.substr(root_.size() + 1));
  unlink(started.output_path.c_str());
  return result;
}

std::time_t LocalDate(int year, int month, int day) {
  std::tm tm = {};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  // Lets mktime work out whether daylight saving time applies on that day.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}
