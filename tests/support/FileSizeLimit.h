#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <functional>

/// Runs `body` in a child process that may not make any file larger than `maxBytes`, and returns
/// the child's exit code (or -1 when it did not exit normally). A write past the limit then fails
/// with EFBIG, the way a write onto a full disk fails with ENOSPC, on any folder the test owns.
/// SIGXFSZ is ignored in the child, so the write reports the error instead of killing it. The
/// child shares nothing back but its exit code: `body` checks what it needs and returns 0 when
/// all held, another small number naming what did not.
inline int RunWithFileSizeLimit(std::uint64_t maxBytes, const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit limit{maxBytes, maxBytes};
    std::signal(SIGXFSZ, SIG_IGN);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(100);
    // _exit: the child must not run the test program's exit handlers a second time.
    ::_exit(body());
  }
  if (child < 0) return -1;
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}
