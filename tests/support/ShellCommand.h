// ShellCommand -- runs a shell command line for the tests that check output with outside tools.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace jornavo::test {

// Exit status of a shell command; -1 when it did not end normally.
inline int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// `s` in single quotes, one word for the shell (the test paths hold no quote).
inline std::string Quoted(const std::string& s) {
  return "'" + s + "'";
}

}  // namespace jornavo::test
