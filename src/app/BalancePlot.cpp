/*
 * Turns CSV tables into a picture by running a Python script as a child process and waiting for it
 * to end. The drawing function checks that the script exists, builds the argument vector and hands
 * it to the spawning helper, which answers with the exit code or with -1 and a reason. That number
 * alone decides which warning reaches the log, so the caller gets just true or false.
 */
#include "app/BalancePlot.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "platform/Log.h"

extern char** environ;

namespace {

// The script's exit code when matplotlib cannot be imported; see tools/plot_balance.py.
constexpr int kNoMatplotlib = 3;

/// Runs the argument vector with the child's standard output on /dev/null (and its standard error
/// too when `quiet`). Returns the exit code, or -1 with `error` set when it could not run or was
/// killed.
int SpawnAndWait(const std::vector<std::string>& arguments, bool quiet, std::string& error) {
  // These pointers borrow the strings' own buffers, so `arguments` must stay unchanged until the
  // spawn returns; the null pointer ends the list, as the spawn call requires.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (quiet) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  // The spawn call returns its error number instead of setting errno, hence strerror(spawned)
  // below.
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    error = arguments[0] + " could not be started (" + std::strerror(spawned) + ")";
    return -1;
  }

  int status = 0;
  // A signal handled by the game can interrupt the wait while the child still runs, so EINTR means
  // wait again.
  while (waitpid(child, &status, 0) < 0) {
    if (errno == EINTR) continue;
    error = std::string("waiting for ") + arguments[0] + " failed (" + std::strerror(errno) + ")";
    return -1;
  }
  if (!WIFEXITED(status)) {
    error = arguments[0] + " was stopped by signal " + std::to_string(WTERMSIG(status));
    return -1;
  }
  // An exit code lies between 0 and 255, so it cannot be mistaken for the -1 of the failures
  // above.
  return WEXITSTATUS(status);
}

}  // namespace

std::filesystem::path BalancePlotter::DefaultScript() {
  // The parent step drops the last path component: /src/assets gives /src/tools/plot_balance.py.
  return std::filesystem::path(PELLOQUAY_SOURCE_ASSETS).parent_path() / "tools" / "plot_balance.py";
}

bool DrawBalancePlot(const BalancePlotter& plotter, const std::vector<std::filesystem::path>& csvFiles,
                     const std::filesystem::path& png, platform::Log& log) {
  const std::string refused = "Balance plot not drawn: ";
  std::error_code ignored;
  // With the error_code overload a path that cannot be examined counts as missing instead of
  // throwing.
  if (!std::filesystem::is_regular_file(plotter.script, ignored)) {
    log.TellWarning(refused + "the script " + plotter.script.string() + " is missing");
    return false;
  }

  std::vector<std::string> arguments{plotter.interpreter, plotter.script.string(), "--out", png.string()};
  for (const std::filesystem::path& csv : csvFiles) arguments.push_back(csv.string());
  std::string error;
  const int code = SpawnAndWait(arguments, plotter.quiet, error);

  if (code == 0) return true;
  if (code < 0) {
    log.TellWarning(refused + error + "; it needs Python 3 with matplotlib (bash scripts/install-deps.sh plot)");
  } else if (code == kNoMatplotlib) {
    log.TellWarning(refused + "matplotlib is not installed for " + plotter.interpreter +
                    " (bash scripts/install-deps.sh plot)");
  } else {
    log.TellWarning(refused + plotter.script.filename().string() + " stopped with exit code " + std::to_string(code));
  }
  return false;
}
