// ShellCommand -- runs a shell command line for the tests that check output with outside tools.
#pragma once

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <string>

namespace jornavo::test {

// Whether a POSIX shell with the outside tools the checks call (7zz, bsdtar, sha256sum, sed) is
// at hand. A Windows build has none of them; the wine checks hold the Windows program's exports
// against those tools on the Linux side.
#ifdef _WIN32
constexpr bool kPosixTools = false;
#else
constexpr bool kPosixTools = true;
#endif
#define JORNAVO_NO_POSIX_TOOLS_REASON                                                     \
  "needs a POSIX shell with 7zz, bsdtar and sha256sum; the wine checks test the Windows " \
  "exports with them"
// Ends the test here, as skipped and saying why, where those tools are missing.
#define SKIP_WITHOUT_POSIX_TOOLS()    \
  if (::jornavo::test::kPosixTools) { \
  } else                              \
    GTEST_SKIP() << JORNAVO_NO_POSIX_TOOLS_REASON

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
