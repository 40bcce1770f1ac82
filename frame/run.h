#ifndef VELDRIX_FRAME_RUN_H_
#define VELDRIX_FRAME_RUN_H_

namespace host {
struct Host;
}

/// One whole run of the program: banner, configuration, lists, packing and
/// summary. Returns the process exit code; every fatal error ends up here.
int Run(host::Host& host, int argc, const char* const* argv);

#endif  // VELDRIX_FRAME_RUN_H_
