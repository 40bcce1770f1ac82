#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "frame/run.h"
#include "host/posix_host.h"

namespace {

void IgnoreSignal(int) {}

// Console output may go to a pipe that its reader has closed (a log filter
// that ended early). Writing to the console never ends the run, so the write
// must fail quietly instead of killing the program halfway through a
// description list. A handler that does nothing, rather than SIG_IGN, goes
// back to the default in the archiver when it starts: the child is not
// changed.
void KeepRunningOnBrokenPipe() {
  struct sigaction action = {};
  action.sa_handler = IgnoreSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGPIPE, &action, nullptr);
}

// A standard stream that was closed when the program started would be the
// first descriptor the run opens: console lines would land in a list, and a
// list in the console. Such a stream is opened on /dev/null first.
void OpenClosedStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    // open gives the lowest free descriptor, which is fd itself here.
    if (null >= 0 && null != fd) {
      dup2(null, fd);
      close(null);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  OpenClosedStandardStreams();
  KeepRunningOnBrokenPipe();
  host::PosixHost host;
  return Run(host, argc, argv);
}
