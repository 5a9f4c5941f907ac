// main -- jornavo-cli: converts journal files from a terminal or a script (see --help).
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "run/UnitBatchRun.h"

#ifndef JORNAVO_VERSION
#define JORNAVO_VERSION "unknown"
#endif

namespace {

std::atomic<bool> CancelRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void OnStopSignal(int) {
  CancelRequested.store(true);
}

// SIGINT and SIGTERM stop the run at the next receipt, so the log is still written and no file
// is left half-written under its final name. The handler is reset after the first signal: a
// second Ctrl+C ends the program at once.
void CatchStopSignals() {
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  CatchStopSignals();
  jornavo::TBatchConsole console{std::cout, std::cerr, isatty(STDERR_FILENO) == 1,
                                 &CancelRequested};
  return jornavo::RunCommandLine(args, JORNAVO_VERSION, console);
}
