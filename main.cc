#include <signal.h>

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

}  // namespace

int main(int argc, char** argv) {
  KeepRunningOnBrokenPipe();
  host::PosixHost host;
  return Run(host, argc, argv);
}
