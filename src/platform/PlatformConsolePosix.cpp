// PlatformConsolePosix -- the command-line program's arguments, stop signals and terminal.
#include <signal.h>
#include <unistd.h>

#include "platform/Platform.h"

namespace jornavo::platform {

namespace {

std::atomic<bool>* StopFlag = nullptr;
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void OnStopSignal(int) {
  if (StopFlag != nullptr) StopFlag->store(true);
}

}  // namespace

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

// SIGINT and SIGTERM stop the run at the next receipt, so the log is still written and no file
// is left half-written under its final name. The handler is reset after the first signal: a
// second Ctrl+C ends the program at once.
void CatchStopRequests(std::atomic<bool>* stop) {
  StopFlag = stop;
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // `... | head -1` closing its end, or `ulimit -f`, would end the run before its log is saved
  // and leave its temporary files: the failed write is the run's error instead (EPIPE, EFBIG).
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

bool StandardErrorIsTerminal() {
  return isatty(STDERR_FILENO) == 1;
}

}  // namespace jornavo::platform
