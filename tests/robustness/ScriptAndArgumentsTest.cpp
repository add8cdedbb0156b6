// Scripts of player actions and command lines that used to give wrong results silently: each
// is refused with the line (or argument) at fault, and every run has a bound.
#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>

#include "GameTypes.hpp"
#include "engine/app/App.hpp"
#include "engine/app/GameWorld.hpp"
#include "engine/app/ScreenActions.hpp"
#include "engine/app/ScriptRunner.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Url.hpp"
#include "engine/store/ProgressStore.hpp"
#include "support/RunCommand.hpp"
#include "support/TempDir.hpp"

namespace {

using testing_support::TempDir;

// One row of the table below. The text in `what` becomes part of the test's name, so it must be
// unique and hold only letters, digits and underscores.
struct BadLine {
  const char* what;
  const char* script;
  const char* expected;  // in the failure, after "script NAME:LINE: "
  int line = 2;          // the comment is line 1
};

class BadScriptLines : public ::testing::TestWithParam<BadLine> {
 protected:
  // The prefs functions get a plain pointer to the store, which the fixture still owns. K and F
  // get known values so that the test can tell whether a refused line changed them; 0.5 is exact
  // in a float, so it can be compared with ==.
  void SetUp() override {
    engine::log::setEcho(false);
    store = engine::ProgressStore::open(data.str());
    engine::prefs::use(store.get());
    store->setInt("K", 5);
    store->setFloat("F", 0.5f);
    world = std::make_unique<engine::GameWorld>(std::string(CARPARK_BUILD_DIR) + "/content", 1, registerGameTypes);
    world->runtime().loadBuildOrder();
  }
  // The world goes first, while the prefs still have a store. The pointer is then cleared before
  // the members are destroyed, or it would point to a store that is gone.
  void TearDown() override {
    world.reset();
    engine::prefs::use(nullptr);
    engine::log::setEcho(true);
  }
  // Members are destroyed in reverse order, so the store closes while its folder object still
  // exists.
  TempDir data;
  std::unique_ptr<engine::ProgressStore> store;
  std::unique_ptr<engine::GameWorld> world;
};

TEST_P(BadScriptLines, FailTheRunAtTheirLineAndWriteNothing) {
  engine::ScriptRunner script(world->runtime(), 1.0f / 60.0f);
  engine::addScreenActions(script, world->ui(), world->graphics());
  data.write("probe.txt", std::string("# a comment first\n") + GetParam().script + "\nquit\n");
  std::string error;
  // Loading must succeed here: these lines are readable text, and their faults show only when the
  // line is run.
  ASSERT_TRUE(script.load(data.file("probe.txt"), error)) << error;
  auto state = engine::ScriptRunner::State::Running;
  for (int frame = 0; frame < 10 && state == engine::ScriptRunner::State::Running; ++frame) {
    state = script.beforeFrame();
    if (state == engine::ScriptRunner::State::Running) world->frames(1);
  }
  ASSERT_EQ(state, engine::ScriptRunner::State::Failed) << "the line was taken";
  const std::string at = "script " + data.file("probe.txt") + ":" + std::to_string(GetParam().line) + ": ";
  // Searching backwards from position 0 can match only at the start, so this checks that the
  // failure begins with the file and line.
  EXPECT_EQ(script.failure().rfind(at, 0), 0u) << script.failure();
  EXPECT_NE(script.failure().find(GetParam().expected), std::string::npos) << script.failure();
  EXPECT_EQ(store->getInt("K"), 5);
  EXPECT_EQ(store->getFloat("F"), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Robustness, BadScriptLines,
    ::testing::Values(BadLine{"set_int_past_an_int", "set-int K 1e10", "expected: set-int KEY INTEGER"},
                      BadLine{"set_int_fraction", "set-int K 2.7", "expected: set-int KEY INTEGER"},
                      BadLine{"set_int_3e9", "set-int K 3000000000", "expected: set-int KEY INTEGER"},
                      BadLine{"set_float_past_a_float", "set-float F 1e300", "expected: set-float KEY NUMBER"},
                      BadLine{"wait_forever", "wait 1e300", "expected: wait SECONDS (0 to 600 seconds)"},
                      BadLine{"wait_hexadecimal", "wait 0x10", "expected: wait SECONDS (0 to 600 seconds)"},
                      BadLine{"wait_infinity", "wait inf", "expected: wait SECONDS (0 to 600 seconds)"},
                      BadLine{"wait_not_a_number", "wait nan", "expected: wait SECONDS (0 to 600 seconds)"},
                      BadLine{"wait_scene_forever", "wait-scene MainMenu 1e300", "expected: wait-scene NAME MAX_SECONDS"},
                      BadLine{"wait_scene_no_limit", "wait-scene MainMenu -1", "expected: wait-scene NAME MAX_SECONDS"},
                      BadLine{"wait_int_forever", "wait-int HighScore 5 1e300", "expected: wait-int KEY VALUE MAX_SECONDS"},
                      BadLine{"wait_int_not_an_int", "wait-int HighScore 2.5 1", "expected: wait-int KEY VALUE MAX_SECONDS"},
                      BadLine{"frames_forever", "frames 9223372036854775807", "expected: frames N"},
                      BadLine{"tap_past_a_float", "tap 1e300 10", "expected: tap X Y"},
                      BadLine{"pixel_far_off_the_screen", "frames 1\nexpect-pixel 1e30 1 0 0 0 255", "outside any screen", 3},
                      BadLine{"drag_forever", "drag 0 0 10 10 1e300", "expected: drag X1 Y1 X2 Y2 SECONDS"},
                      BadLine{"screenshot_before_the_first_frame", "screenshot /tmp/never.png", "no frame has been drawn yet"},
                      BadLine{"pixel_before_the_first_frame", "expect-pixel 1 1 0 0 0 255", "no frame has been drawn yet"}),
    [](const auto& info) { return std::string(info.param.what); });

struct BadFile {
  const char* what;
  std::string path;  // "" for the row's own file with `bytes`
  std::string bytes;
  const char* expected;
};

// Unlike the lines above, these scripts are refused by load itself, so the runtime is only there
// to construct the runner and never runs a frame.
TEST(BadScriptFiles, AreRefusedBeforeTheRunNamingFileAndLine) {
  TempDir dir;
  engine::Runtime runtime(dir.str(), 1);
  // The explicit lengths matter for the bare NUL, since a string built from a plain literal would
  // stop before it. Columns count from 1: in `click Caf` the text fills nine, so byte 0xc3 is at
  // column 10. It opens a two-byte character, and the bracket after it cannot complete one. The
  // endless device has no end of file to wait for, so the size limit must stop the reading.
  const std::vector<BadFile> rows = {
      {"a folder", dir.str(), "", "is a folder, not a file"},
      {"an endless device", "/dev/zero", "", "is larger than 1024 KiB"},
      {"binary bytes", "", std::string("wait 1\nquit\x01\x9b[2J\n", 14), ":2: column 5 holds byte 0x01, which is not text"},
      {"a bare NUL", "", std::string("wait 1\0", 7), ":1: column 7 holds byte 0x00"},
      {"broken UTF-8", "", "wait 1\nclick Caf\xc3(\n", ":2: column 10 holds byte 0xc3"},
      {"missing", dir.file("none.txt"), "", "cannot be read"},
  };
  for (const auto& row : rows) {
    std::string path = row.path;
    if (path.empty()) {
      path = dir.file("script.txt");
      dir.write("script.txt", row.bytes);
    }
    engine::ScriptRunner script(runtime, 1.0f / 60.0f);
    std::string error;
    EXPECT_FALSE(script.load(path, error)) << row.what;
    EXPECT_NE(error.find("script " + path), std::string::npos) << row.what << ": " << error;
    EXPECT_NE(error.find(row.expected), std::string::npos) << row.what << ": " << error;
    // The bytes at fault must appear as hexadecimal, not raw, so that no control byte or newline
    // gets into the message. Without the cast, bytes from 0x80 up would be negative where char is
    // signed and would fail the check.
    for (char c : error) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20) << row.what << ": the error line is text";
  }
}

// However the script reaches the game, it is read once and run: each way below fails at the
// expectation of its line 2, which shows that its lines ran.
TEST(ScriptSources, AFileWithAByteOrderMarkAPipeAProcessSubstitutionAndAFifoAllRun) {
  TempDir data;
  const std::string text = "expect-scene MainMenu\nexpect-int NeverWritten 1\nquit\n";
  data.write("plain.txt", text);
  data.write("marked.txt", "\xEF\xBB\xBF" + text);
  ASSERT_EQ(mkfifo(data.file("fifo").c_str(), 0600), 0);
  // The command ends with `--script `, so each row adds only the way its script arrives.
  const std::string game = std::string(CARPARK_BUILD_DIR) + "/carpark --headless --no-draw --seed 1 --scene MainMenu --time-limit 60 --data-dir '" +
                           data.str() + "' --script ";
  const std::string plain = "'" + data.file("plain.txt") + "'";
  // A pipe or FIFO gives its bytes once, so a second reading would find nothing or wait. The
  // process substitution needs bash, as plain sh need not have it. The FIFO's writer runs in the
  // background and starts half a second late, so the game has to wait for its script.
  const std::vector<std::pair<const char*, std::string>> rows = {
      {"a byte-order mark", game + "'" + data.file("marked.txt") + "'"},
      {"a pipe", "cat " + plain + " | " + game + "/dev/stdin"},
      {"a process substitution", "bash -c \"" + game + "<(cat " + plain + ")\""},
      {"a FIFO", "(sleep 0.5; cat " + plain + " > '" + data.file("fifo") + "') & " + game + "'" + data.file("fifo") + "'"},
  };
  for (const auto& [what, command] : rows) {
    const auto run = testing_support::runCommand(command);
    EXPECT_EQ(run.exitCode, 1) << what << ": " << run.output;
    EXPECT_NE(run.output.find(":2: expect-int NeverWritten 1: found 0"), std::string::npos) << what << ": " << run.output;
  }
  // Nobody writes to the FIFO: the time limit ends the wait.
  const auto run = testing_support::runCommand(game + "'" + data.file("fifo") + "' --time-limit 1");
  // The code is 2 because the script never arrived; a script that ran and failed gives 1, as in
  // the rows above.
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find("when the time limit (--time-limit) ran out"), std::string::npos) << run.output;
}

TEST(CommandLine, RefusesValuesThatWouldQuietlyMeanSomethingElse) {
  // An option followed by another option has no value: `--script --headless` must not look for a
  // file of that name. A count of frames takes digits only, so 1e3 is refused rather than read as
  // 1 or 1000.
  const std::vector<std::pair<std::vector<std::string>, const char*>> rows = {
      {{"--data-dir", ""}, "--data-dir needs a value"},
      {{"--content", ""}, "--content needs a value"},
      {{"--script", ""}, "--script needs a value"},
      {{"--script", "--headless"}, "--script needs a value (found '--headless')"},
      {{"--scene"}, "--scene needs a value"},
      {{"--frames", "-1"}, "--frames needs a count of frames"},
      {{"--frames", "1e3"}, "--frames needs a count of frames"},
      {{"--time-limit", "0"}, "--time-limit needs a number of seconds above 0"},
      {{"--time-limit", "inf"}, "--time-limit needs a number of seconds above 0"},
  };
  for (const auto& [args, expected] : rows) {
    // Fresh options for each row, so nothing an earlier row set can affect the next.
    engine::AppOptions options;
    std::string error;
    EXPECT_FALSE(engine::parseArguments(args, options, error)) << args.front();
    EXPECT_NE(error.find(expected), std::string::npos) << error;
  }
  engine::AppOptions options;
  std::string error;
  ASSERT_TRUE(engine::parseArguments({"--frames", "30", "--time-limit", "2.5", "--data-dir", "d"}, options, error)) << error;
  EXPECT_EQ(options.frames, 30);
  EXPECT_EQ(options.timeLimit, 2.5);
  EXPECT_EQ(options.dataDir, "d");
}

TEST(Links, OnlyWebAddressesAreOpened) {
  std::vector<std::string> opened;
  // The opener only collects addresses, so no browser starts. It refers to the local `opened` and
  // so must be replaced before the test returns.
  engine::setUrlOpener([&](const std::string& address) { opened.push_back(address); });
  engine::log::setEcho(false);
  for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "smb://host/share", "http://", "https:/x",
                              "http://a b", "http://x\n", "", "market://details?id=x", "/usr/bin/xterm"}) {
    // The log keeps lines from before, so the check is on growth: each refused address adds
    // exactly one line.
    const auto before = engine::log::lines().size();
    engine::openUrl(address);
    ASSERT_EQ(engine::log::lines().size(), before + 1) << address;
    EXPECT_NE(engine::log::lines().back().find("link refused"), std::string::npos) << address;
  }
  engine::openUrl("https://example.com/privacy");
  // The scheme is matched without regard to case, and the address is passed on as it was written.
  engine::openUrl("HTTP://example.com");
  engine::log::setEcho(true);
  engine::setUrlOpener([](const std::string&) {});
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/privacy", "HTTP://example.com"}));
}

// The game itself: every run ends at its bound, and an unfinished script is a failure.
TEST(GameRuns, EndAtTheirFrameCountOrTimeLimitEvenWhileAScriptWaits) {
  TempDir data;
  // 600 seconds is the longest wait a script may ask for, so within this test only the frame count
  // or the time limit can end the run.
  data.write("wait.txt", "wait 600\n");
  const std::string game = std::string(CARPARK_BUILD_DIR) + "/carpark --headless --seed 1 --data-dir '" + data.str() +
                           "' --scene MainMenu ";
  const auto start = std::chrono::steady_clock::now();
  auto run = testing_support::runCommand(game + "--frames 30 --script '" + data.file("wait.txt") + "'");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("the script was still running after 30 frames (--frames)"), std::string::npos) << run.output;
  run = testing_support::runCommand(game + "--time-limit 0.5 --script '" + data.file("wait.txt") + "'");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("(--time-limit)"), std::string::npos) << run.output;
  // The clock covers both runs above. Sixty seconds leaves room for a slow machine, yet is far
  // below the 600 the script asks for.
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 60.0);
  // No bound is given here: the folder is refused while loading, which gives code 2 instead of the
  // 1 of an unfinished script.
  run = testing_support::runCommand(game + "--script '" + data.str() + "'");
  EXPECT_EQ(run.exitCode, 2) << "a folder is no script: " << run.output;
  EXPECT_NE(run.output.find("is a folder, not a file"), std::string::npos) << run.output;
}

}  // namespace
