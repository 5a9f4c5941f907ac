// ShellCommand -- runs a shell command line for the tests that check output with outside tools.
#pragma once

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <string>

namespace jornavo::test {

// Exit status of a shell command; -1 when it did not end normally.
inline int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
#ifdef _WIN32
  return status;  // the command interpreter's exit code itself
#else
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

// `s` in single quotes, one word for the shell (the test paths hold no quote).
inline std::string Quoted(const std::string& s) {
  return "'" + s + "'";
}

}  // namespace jornavo::test
