// main -- jornavo-cli: converts journal files from a terminal or a script (see --help).
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "run/UnitBatchRun.h"

#ifndef JORNAVO_VERSION
#define JORNAVO_VERSION "unknown"
#endif

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  jornavo::TBatchConsole console{std::cout, std::cerr, isatty(STDERR_FILENO) == 1};
  return jornavo::RunCommandLine(args, JORNAVO_VERSION, console);
}
