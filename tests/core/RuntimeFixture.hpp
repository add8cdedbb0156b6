// A runtime over a small content folder written by the test.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "TestComponents.hpp"
#include "engine/core/Log.hpp"
#include "support/TempDir.hpp"

namespace core_test {

class RuntimeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    journal().clear();
    engine::log::setEcho(false);
    content.write("build.json", R"({"scenes": ["First", "Second"]})");
  }
  void TearDown() override { engine::log::setEcho(true); }

  // Writes the scenes (and any templates) and starts a runtime on the first scene.
  engine::Runtime& start(const std::string& first, const std::string& second = R"({"objects": []})") {
    content.write("scenes/First.json", first);
    content.write("scenes/Second.json", second);
    runtime = std::make_unique<engine::Runtime>(content.str(), 7);
    Recorder::describe(runtime->types());
    AllFields::describe(runtime->types());
    runtime->loadBuildOrder();
    EXPECT_TRUE(runtime->loadSceneNow("First"));
    return *runtime;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime->frame(1.0f / 60.0f);
  }
  Recorder& recorder(const std::string& name) { return runtime->require(name).requireComponent<Recorder>(); }

  testing_support::TempDir content;
  std::unique_ptr<engine::Runtime> runtime;
};

}  // namespace core_test
