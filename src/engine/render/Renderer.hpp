// The 3D frame: camera, one directional light with a shadow map, submitted meshes, sky and fog,
// and full-screen image-effect passes between render targets.
// Depends on GraphicsContext, ShaderLibrary ("Standard", "Sky", "ShadowDepth", "Blit"), Mesh,
// Material, RenderTarget, ShadowFit. Knows nothing of scene objects.
#pragma once

#include "engine/render/GraphicsContext.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/RenderTarget.hpp"
#include "engine/render/ShaderLibrary.hpp"
#include "engine/render/ShadowFit.hpp"

#include <glm/mat4x4.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine::gfx {

enum class RenderPath {
  VertexLit,  // no shadow pass
  PerPixel,   // shadows looked up per pixel (Lambert light per vertex on both paths)
};

struct CameraParams {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 position{0.0f};
  bool skyGradient = true;  // false: a plain clear to horizonColor
  glm::vec4 zenithColor{0.32f, 0.56f, 0.92f, 1.0f};
  glm::vec4 horizonColor{0.80f, 0.89f, 0.97f, 1.0f};
  glm::vec4 fogColor{0.80f, 0.89f, 0.97f, 1.0f};
  float fogStart = 0.0f;
  float fogEnd = 0.0f;  // not past fogStart: no fog
  RenderPath path = RenderPath::PerPixel;
  glm::ivec4 viewport{0};  // x, y (from the bottom-left), width, height; zero size = whole target
};

struct LightParams {
  glm::vec3 direction{-0.35f, -1.0f, -0.45f};  // the way the light travels
  glm::vec3 color{1.0f};
  float intensity = 1.0f;
  glm::vec3 ambient{0.35f};
  float shadowStrength = 1.0f;  // 0..1; 0 skips the shadow pass
  // Radius > 0: shadows cover this sphere only (large scenes); 0: fit around the casters.
  glm::vec3 shadowFocus{0.0f};
  float shadowFocusRadius = 0.0f;
  // Without a focus: shadows fall on what the camera sees up to this far (metres); casters
  // whose shadow cannot reach that are not drawn into the map.
  float shadowDistance = 60.0f;
};

struct FrameStats {
  int drawCalls = 0;      // lit pass, sky and shadow pass together
  int shadowCasters = 0;  // objects whose shadow the map holds
  int shadowDraws = 0;    // of those, drawn into it this frame (the rest stood still)
  bool shadowPass = false;
};

class Renderer {
 public:
  Renderer(GraphicsContext& context, ShaderLibrary& shaders);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // False once a shader it drew with failed (built-in ones compile at their first use at latest);
  // error() says which file and why. What needs a failed shader is left out of the picture.
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  // "Standard": for materials of lit objects.
  const std::shared_ptr<Shader>& standardShader() const { return standard_; }

  void beginFrame();  // forgets the submissions of the last frame
  void setCamera(const CameraParams& camera) { camera_ = camera; }
  void setLight(const LightParams& light) { light_ = light; }
  // Mesh and material must live until the last render3D() of the frame. A material without a
  // shader draws with "Standard"; one whose "_Color" alpha is below 1 is blended after the rest.
  // `onlyWithShadows`: left out when the camera's path or the light casts no shadows.
  void submit(const Mesh& mesh, const Material& material, const glm::mat4& model,
              bool castsShadow = true, bool onlyWithShadows = false);
  // Draws the submissions with the current camera and light into `target` (nullptr: screen).
  // May run more than once a frame, e.g. for a second camera.
  void render3D(RenderTarget* target = nullptr);
  const FrameStats& stats() const { return stats_; }
  // The whole screen in one colour, depth cleared: a frame without 3D.
  void clearScreen(const glm::vec4& color);

  // One full-screen pass: `src` as "_MainTex" through `material` (nullptr: plain copy) into
  // `dst` (nullptr: screen). "_ScreenResolution" is the destination size unless the material
  // sets it.
  void blit(const RenderTarget* src, RenderTarget* dst, const Material* material = nullptr);
  // Drawable-sized targets kept from frame to frame for effect chains; slot 0 or 1.
  RenderTarget* effectTarget(int slot);
  void releaseEffectTargets();

  // Clamped to 256..2048. 1024 by default: 2048 cost a third more of a shadowed frame here and
  // 12 MiB, for edges that are only a little sharper. The maps are made at the first shadow pass.
  void setShadowMapSize(int size);
  int shadowMapSize() const { return shadowSize_; }

 private:
  struct Caster {
    const Mesh* mesh;
    glm::mat4 model;
    // Bit for bit: what has not moved is submitted with the very same matrix.
    bool operator==(const Caster& other) const;
    bool operator<(const Caster& other) const;  // any strict order, for sorted look-ups
  };
  struct Sighting {
    Caster caster;
    int stillPasses;  // shadow passes in a row it stood just so
  };
  // One depth map and what it holds.
  struct ShadowLayer {
    unsigned texture = 0;
    unsigned framebuffer = 0;
    std::vector<Caster> casters;  // sorted
    void release();
  };
  struct DrawItem {
    const Mesh* mesh;
    const Material* material;
    const Shader* shader;
    glm::mat4 model;
    float depth;
    bool castsShadow;
    bool blended;
    bool onlyWithShadows;
  };

  void fail(const std::string& error);
  // The shader compiled and ready to draw with, or nullptr (the failure goes to error()).
  const Shader* usable(const Shader* shader);
  bool shadowPass(ShadowCamera& out);
  void trackStillness();
  bool createLayer(ShadowLayer& layer);
  void beginLayer(const ShadowLayer& layer, const ShadowCamera& camera) const;
  void drawCasters(const std::vector<Caster>& casters);
  void bindFrameUniforms(const Shader& shader, const ShadowCamera& shadow, bool shadowsOn) const;
  void drawItems(bool blended, const ShadowCamera& shadow, bool shadowsOn);

  GraphicsContext& context_;
  bool ok_ = true;
  std::string error_;
  // standard_ is the unshadowed program materials carry; shadowed_ replaces it while shadows fall.
  std::shared_ptr<Shader> standard_, shadowed_, sky_, shadowDepth_, blit_;
  CameraParams camera_;
  LightParams light_;
  std::vector<DrawItem> items_;
  std::vector<std::uint32_t> order_;
  // What stands still is drawn once into stillLayer_; while anything moves, movingLayer_ is a
  // copy of it with the moving casters drawn on top. Both hold depth as seen by stillCamera_.
  ShadowLayer stillLayer_, movingLayer_;
  ShadowCamera stillCamera_;
  bool stillCameraSet_ = false;
  std::vector<Sighting> sightings_, nextSightings_;  // sorted by caster
  std::vector<Caster> submittedCasters_, settled_, moving_, settling_;
  unsigned sampledShadow_ = 0;  // the layer the lit pass reads this frame
  FrameStats stats_;
  int shadowSize_ = 1024;
  unsigned emptyVao_ = 0;
  std::array<RenderTarget, 2> effectTargets_;
};

}  // namespace engine::gfx
