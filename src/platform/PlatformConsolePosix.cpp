// PlatformConsolePosix -- the command-line program's arguments, stop signals and terminal, and
// the end requests of the windowed program.
#include <errno.h>
#include <fcntl.h>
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

int EndPipe[2] = {-1, -1};  // read end, write end

extern "C" void OnEndSignal(int) {
  const int saved = errno;
  const char byte = 1;
  // A full pipe already holds a request; the byte is not needed then.
  [[maybe_unused]] const ssize_t written = ::write(EndPipe[1], &byte, 1);
  errno = saved;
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

// The handler only writes a byte to a pipe (all it may safely do); the window reads it in its
// event loop. Both ends are non-blocking and not inherited by programs the wizard starts.
int CatchEndRequests() {
  if (EndPipe[0] < 0) {
    if (::pipe2(EndPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
      EndPipe[0] = EndPipe[1] = -1;
      return -1;
    }
  }
  struct sigaction action = {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  return EndPipe[0];
}

bool TakeEndRequests(int descriptor) {
  bool any = false;
  char bytes[16];
  for (ssize_t n; (n = ::read(descriptor, bytes, sizeof(bytes))) > 0;)
    any = true;
  return any;
}

}  // namespace jornavo::platform
