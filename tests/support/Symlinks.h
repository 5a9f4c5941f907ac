// Symlinks -- whether a test can make symbolic links here, and the skip where it cannot.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "support/TempFolder.h"

namespace jornavo::test {

// Windows grants links only with a right a test may lack, and wine only pretends to make them.
inline bool SymlinksWork(const TempFolder& tmp) {
  std::error_code ec;
  std::filesystem::create_symlink(tmp.Path("probe-target"), tmp.Path("probe-link"), ec);
  const bool made = !ec && std::filesystem::is_symlink(tmp.Path("probe-link"));
  std::filesystem::remove(tmp.Path("probe-link"), ec);
  return made;
}

// Ends the test here, as skipped and saying why, where no link can be made.
#define SKIP_WITHOUT_SYMLINKS(tmp)                                                              \
  if (::jornavo::test::SymlinksWork(tmp)) {                                                     \
  } else                                                                                        \
    GTEST_SKIP() << "no symbolic links here (Windows grants them only with a right, wine only " \
                    "pretends to make them)"

}  // namespace jornavo::test
