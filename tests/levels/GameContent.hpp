// A content folder for a level fixture: the game's built content linked in, all but its levels,
// so that a test's own level file is the level the driving scene plays.
#pragma once
#include <filesystem>
#include <string>

#include "support/TempDir.hpp"

namespace levels_test {

inline void linkGameContentWithoutLevels(const testing_support::TempDir& dir) {
  namespace fs = std::filesystem;
  const fs::path built = fs::path(CARPARK_BUILD_DIR) / "content";
  for (const auto& e : fs::directory_iterator(built)) {
    if (e.path().filename() != "templates") fs::create_directory_symlink(e.path(), dir.path() / e.path().filename());
  }
  fs::create_directories(dir.path() / "templates/levels");
  for (const auto& e : fs::directory_iterator(built / "templates")) {
    if (e.path().filename() != "levels")
      fs::create_directory_symlink(e.path(), dir.path() / "templates" / e.path().filename());
  }
}

}  // namespace levels_test
