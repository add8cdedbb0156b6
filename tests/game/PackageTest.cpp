// The Debian package as a player's system gets it: unpacked into a root of its own, the game
// starts from its desktop entry's command, finds its content and the system's font, and keeps
// progress in the per-user folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "support/RunCommand.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;
using testing_support::runCommand;
using testing_support::TempDir;

TEST(DebianPackage, UnpackedIntoARootItPlaysFromItsDesktopEntry) {
  TempDir work;
  const auto packed = runCommand("cpack --config '" + std::string(CARPARK_BUILD_DIR) + "/CPackConfig.cmake' -B '" + work.file("out") + "'");
  ASSERT_EQ(packed.exitCode, 0) << packed.output;
  fs::path deb;
  for (const auto& e : fs::directory_iterator(work.file("out"))) {
    if (std::regex_match(e.path().filename().string(), std::regex(R"(carpark_[0-9.]+_amd64\.deb)"))) deb = e.path();
  }
  ASSERT_FALSE(deb.empty()) << "no carpark_VERSION_amd64.deb in " << work.file("out");

  const auto depends = runCommand("dpkg-deb -f '" + deb.string() + "' Depends");
  for (const char* package : {"fonts-dejavu-core", "libsdl2-2.0-0", "libbullet", "libsqlite3-0", "libegl1"}) {
    EXPECT_NE(depends.output.find(package), std::string::npos) << package << " in " << depends.output;
  }
  const fs::path root = work.path() / "root";
  const auto unpacked = runCommand("dpkg-deb -x '" + deb.string() + "' '" + root.string() + "'");
  ASSERT_EQ(unpacked.exitCode, 0) << unpacked.output;
  const fs::path share = root / "usr/share/games/carpark";
  EXPECT_TRUE(fs::exists(share / "build.json"));
  EXPECT_TRUE(fs::exists(root / "usr/share/icons/hicolor/scalable/apps/carpark.svg"));
  EXPECT_TRUE(fs::exists(root / "usr/share/doc/carpark/copyright"));
  for (const char* font : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
    EXPECT_TRUE(fs::is_symlink(share / "fonts" / font)) << font << " is the system's, not a copy";
  }

  const std::string entry = work.read("root/usr/share/applications/carpark.desktop");
  std::smatch exec;
  ASSERT_TRUE(std::regex_search(entry, exec, std::regex(R"(\nExec=(\S+)\n)"))) << entry;
  // By its full path: /usr/games is on a player's PATH but not on root's or every session's.
  ASSERT_EQ(exec[1].str(), "/usr/games/carpark") << entry;
  const fs::path game = root / exec[1].str().substr(1);
  ASSERT_TRUE(fs::exists(game)) << game;
  // fonts-dejavu-core, as the package's dependency puts it on the system.
  fs::create_directories(root / "usr/share");
  fs::create_directory_symlink("/usr/share/fonts", root / "usr/share/fonts");

  const fs::path home = work.path() / "home";
  fs::create_directories(home);
  const auto run = runCommand("cd '" + work.str() + "' && env -u XDG_DATA_HOME HOME='" + home.string() + "' PATH=/usr/bin:/bin '" + game.string() + "'" +
                              " --headless --seed 1 --script '" + CARPARK_SOURCE_DIR + "/tests/scripts/installed_first_run.txt'");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("error:"), std::string::npos) << run.output;
  const fs::path saves = home / ".local/share/carpark/carpark";
  EXPECT_TRUE(fs::exists(saves / "progress.db")) << "progress in the per-user folder";
  EXPECT_NE(work.read("home/.local/share/carpark/carpark/carpark.log").find("Prog:: Start:LevelSelection"), std::string::npos);
  EXPECT_GT(fs::file_size(work.file("levels.png")), 10000u) << "a drawn screen, text and all";
}
