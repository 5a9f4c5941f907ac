// main -- jornavo-cli: converts journal files from a terminal or a script (see --help).
#include <atomic>
#include <iostream>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "run/UnitBatchRun.h"

#ifndef JORNAVO_VERSION
// Connects the terminal to the batch run: arguments, output streams and a shared stop flag go to
// RunCommandLine, whose result becomes the exit code.
#define JORNAVO_VERSION "unknown"
#endif

namespace {

// Atomic because a stop request can arrive while the run is reading it.
std::atomic<bool> CancelRequested{false};

}  // namespace

int main(int argc, char** argv) {
  jornavo::platform::ReturnLargeBlocksWhenFreed();
  const std::vector<std::string> args = jornavo::platform::CommandLineArguments(argc, argv);
  jornavo::platform::CatchStopRequests(&CancelRequested);
  jornavo::TBatchConsole console{std::cout, std::cerr, jornavo::platform::StandardErrorIsTerminal(),
                                 &CancelRequested};
  return jornavo::RunCommandLine(args, JORNAVO_VERSION, console);
}
