// veldrix_rusage: runs one program and tells what it cost, for bench/run.
//
//   veldrix_rusage RESULT PROGRAM [ARGS...]
//
// Writes one line to the file RESULT: the program's exit status, its wall
// time, user and system CPU seconds, and its maximum resident set in KiB.
// A small process of its own starts the program because a child's maximum
// resident set counts the memory of the process it was forked from: forked
// from the Python harness, every program would seem to need 20 MB.

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace {

double Seconds(const struct timeval& t) { return t.tv_sec + t.tv_usec / 1e6; }

double Now() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: veldrix_rusage RESULT PROGRAM [ARGS...]\n");
    return 2;
  }
  FILE* result = fopen(argv[1], "w");
  if (!result) {
    perror(argv[1]);
    return 2;
  }
  double start = Now();
  pid_t child = fork();
  if (child < 0) {
    perror("fork");
    return 2;
  }
  if (child == 0) {
    execv(argv[2], argv + 2);
    perror(argv[2]);
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (wait4(child, &status, 0, &usage) != child) {
    perror("wait4");
    return 2;
  }
  double wall = Now() - start;
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  fprintf(result, "%d %.6f %.6f %.6f %ld\n", code, wall,
          Seconds(usage.ru_utime), Seconds(usage.ru_stime), usage.ru_maxrss);
  return fclose(result) == 0 ? 0 : 2;
}
