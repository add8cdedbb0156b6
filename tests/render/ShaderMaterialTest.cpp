// Shader lookup by name (cache, missing files, compile logs, defaults) and material copies.
// Depends on engine_render and a headless GL context.
#include "RenderTestSupport.hpp"

#include "engine/render/Material.hpp"

#include <filesystem>
#include <fstream>

namespace engine::gfx {
namespace {

using test::gl;

TEST(ShaderLibrary, FindsCompilesOnceAndReportsMissingFiles) {
  REQUIRE_GL();
  std::string error;
  const auto standard = gl().shaders->find("Standard", &error);
  ASSERT_TRUE(standard) << error;
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(gl().shaders->find("Standard"), standard);

  EXPECT_FALSE(gl().shaders->find("NoSuchShader", &error));
  EXPECT_NE(error.find(gl().shaders->shaderDir() + "/NoSuchShader.vert"), std::string::npos) << error;
  EXPECT_FALSE(gl().shaders->find("../escape", &error));
  EXPECT_NE(error.find("../escape"), std::string::npos);
}

TEST(ShaderLibrary, CompileErrorsNameTheFileAndCarryTheLog) {
  REQUIRE_GL();
  const std::filesystem::path dir = std::filesystem::path(CARPARK_BUILD_DIR) / "test-output" / "broken-content";
  std::filesystem::create_directories(dir / "shaders");
  std::ofstream(dir / "shaders" / "Broken.vert") << "#version 300 es\nvoid main() { gl_Position = vec4(0.0); }\n";
  std::ofstream(dir / "shaders" / "Broken.frag") << "#version 300 es\nprecision mediump float;\nvoid main() { oops }\n";
  ShaderLibrary library(dir.string());
  std::string error;
  EXPECT_FALSE(library.find("Broken", &error));
  EXPECT_NE(error.find((dir / "shaders" / "Broken.frag").string()), std::string::npos) << error;
  EXPECT_NE(error.find("compile failed"), std::string::npos) << error;
  // The failure is remembered with its message.
  std::string again;
  EXPECT_FALSE(library.find("Broken", &again));
  EXPECT_EQ(again, error);
}

TEST(Shader, ReadsUniformsAndTheirDefaults) {
  REQUIRE_GL();
  const auto standard = gl().shaders->find("Standard");
  ASSERT_TRUE(standard);
  const Shader::Uniform* color = standard->uniform("_Color");
  ASSERT_TRUE(color);
  EXPECT_EQ(color->fallback, glm::vec4(1.0f));
  ASSERT_TRUE(standard->uniform("_EmissionColor"));
  EXPECT_EQ(standard->uniform("_EmissionColor")->fallback, glm::vec4(0.0f));
  EXPECT_GE(standard->location(Builtin::Model), 0);
  EXPECT_EQ(standard->location(Builtin::Texture), -1);
  // Only the shadowed program samples the shadow map; the plain one has none of it.
  EXPECT_EQ(standard->location(Builtin::ShadowMap), -1);
  const auto shadowed = gl().shaders->findDeferred("Standard", nullptr, {"SHADOWS"});
  ASSERT_TRUE(shadowed && shadowed->ready()) << (shadowed ? shadowed->compileError() : "missing");
  EXPECT_GE(shadowed->location(Builtin::ShadowMap), 0);
  EXPECT_NE(shadowed, standard);
}

TEST(Shader, HexagonEffectUsesEveryParameter) {
  REQUIRE_GL();
  std::string error;
  const auto hex = gl().shaders->find("Super_Hexagon", &error);
  ASSERT_TRUE(hex) << error;
  // Unused uniforms are dropped by the linker, so each one listed here really shapes the image.
  for (const char* name : {"_TimeX", "_Value", "_PositionX", "_PositionY", "_Radius", "_BorderSize",
                           "_AlphaHexa", "_SpotSize", "_BorderColor", "_HexaColor", "_ScreenResolution",
                           "_MainTex"}) {
    EXPECT_TRUE(hex->uniform(name)) << name;
  }
}

TEST(Material, CloneIsIndependentAndUnknownNamesAreKept) {
  REQUIRE_GL();
  auto shared = std::make_shared<Material>(gl().shaders->find("Standard"));
  shared->setColor("_Color", {1, 0, 0, 1});
  shared->setFloat("_Glossiness", 0.5f);
  const auto copy = shared->clone();
  copy->setColor("_Color", {0, 0, 1, 1});
  copy->setFloat("_Glossiness", 0.9f);
  EXPECT_EQ(*shared->getColor("_Color"), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(*copy->getColor("_Color"), glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(*shared->getFloat("_Glossiness"), 0.5f);
  EXPECT_EQ(copy->shader(), shared->shader());
  // A float is not a colour, and a name never set is absent.
  EXPECT_FALSE(shared->getColor("_Glossiness"));
  EXPECT_FALSE(shared->has("_EmissionColor"));
}

}  // namespace
}  // namespace engine::gfx
