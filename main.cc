#include "frame/run.h"
#include "host/posix_host.h"

int main(int argc, char** argv) {
  host::PosixHost host;
  return Run(host, argc, argv);
}
