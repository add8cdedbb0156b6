// Frame drawing: shadow pass, lit pass sorted front to back, sky, blended objects, effects.
// Depends on GlFunctions, ShadowFit and the built-in shaders in content/shaders.
#include "engine/render/Renderer.hpp"

#include "engine/render/GlFunctions.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>

namespace engine::gfx {

using namespace gl;

namespace {

// Draws a frame from a list of submitted meshes. beginFrame() empties the list, submit() fills it,
// and render3D() may then run once per camera over the same list. Each run first brings the shadow
// layers up to date, then culls and sorts indices into the list and draws opaque items, sky and
// blended items in that order. The shadow layers and stillness counts outlive the frame, so
// unmoved casters need no redraw. Shaders compile when first needed, and a failure is recorded in
// error_ while drawing goes on without that shader. blit() works apart from the list.
void setMat4(const Shader& s, Builtin b, const glm::mat4& m) {
  if (s.location(b) >= 0) glUniformMatrix4fv(s.location(b), 1, GL_FALSE, glm::value_ptr(m));
}
void setVec3(const Shader& s, Builtin b, const glm::vec3& v) {
  if (s.location(b) >= 0) glUniform3fv(s.location(b), 1, glm::value_ptr(v));
}
void setVec2(const Shader& s, Builtin b, const glm::vec2& v) {
  if (s.location(b) >= 0) glUniform2fv(s.location(b), 1, glm::value_ptr(v));
}
void setFloat(const Shader& s, Builtin b, float v) {
  if (s.location(b) >= 0) glUniform1f(s.location(b), v);
}
void setInt(const Shader& s, Builtin b, int v) {
  if (s.location(b) >= 0) glUniform1i(s.location(b), v);
}

constexpr int kShadowUnit = 1;
// Shadow passes a caster must stand still before it joins the layer that is drawn once: a car
// that stops for a moment and drives on would otherwise have the whole layer redrawn.
constexpr int kSettlePasses = 30;

}  // namespace

// Only sources are fetched here; a name that cannot be found is recorded through fail() and leaves
// its slot null, which usable() later treats as nothing to draw with. "Standard" is taken twice,
// the second time with SHADOWS defined, so drawItems() can swap programs without touching
// materials.
Renderer::Renderer(GraphicsContext& context, ShaderLibrary& shaders) : context_(context) {
  // Read now, compiled at their first use unless the library's owner compiles them all at once
  // (the game does, before its first scene).
  auto take = [&](std::shared_ptr<Shader>& slot, const char* name, const std::vector<std::string>& defines) {
    std::string error;
    slot = shaders.findDeferred(name, &error, defines);
    if (!slot) fail(error);
  };
  take(standard_, "Standard", {});
  take(shadowed_, "Standard", {"SHADOWS"});
  take(sky_, "Sky", {});
  take(shadowDepth_, "ShadowDepth", {});
  take(blit_, "Blit", {});
  // Full-screen passes draw three vertices with no attributes enabled, so their shaders must work
  // out the corners from gl_VertexID. This vertex array stays empty for them.
  glGenVertexArrays(1, &emptyVao_);
}

// Collects distinct messages, joined by "; ". drawItems() asks for the same broken shader again
// for each item and frame, so without the search the text would grow endlessly.
void Renderer::fail(const std::string& error) {
  if (error_.find(error) != std::string::npos) return;
  ok_ = false;
  error_ += (error_.empty() ? "" : "; ") + error;
}

// The first call for a deferred shader compiles it, so that cost falls in the pass that first
// needs it. Callers must handle nullptr by skipping the draw or choosing another shader.
const Shader* Renderer::usable(const Shader* shader) {
  if (!shader) return nullptr;
  if (shader->ready()) return shader;
  fail(shader->compileError());
  return nullptr;
}

// Deletes GL objects, so the context has to be current still when the renderer goes.
Renderer::~Renderer() {
  stillLayer_.release();
  movingLayer_.release();
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

// Comparing bytes means 0.0 and -0.0 count as different: such a caster is taken to have moved,
// which costs a redraw but never leaves a stale shadow.
bool Renderer::Caster::operator==(const Caster& other) const {
  return mesh == other.mesh && std::memcmp(&model, &other.model, sizeof model) == 0;
}

// Uses std::less because a plain < between pointers to unrelated objects has no guaranteed order.
// The order agrees with ==: two casters of which neither is less are equal, which the sorted
// searches and set operations in trackStillness() and shadowPass() rely on.
bool Renderer::Caster::operator<(const Caster& other) const {
  if (mesh != other.mesh) return std::less<const Mesh*>()(mesh, other.mesh);
  return std::memcmp(&model, &other.model, sizeof model) < 0;
}

// Zeroed names let this run repeatedly, and a zero texture is what tells shadowPass() to create
// the layer again. The caster list goes too, as it describes the contents of the deleted map.
void Renderer::ShadowLayer::release() {
  if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
  if (texture) glDeleteTextures(1, &texture);
  framebuffer = texture = 0;
  casters.clear();
}

// Makes a square depth texture and a framebuffer that has no colour attachment. At 1024 texels a
// side, 16 bits each, a layer takes 2 MiB. The contents start undefined, so the first use must
// clear them or copy over them. The screen framebuffer is bound on return, whether it worked or
// not.
bool Renderer::createLayer(ShadowLayer& layer) {
  layer.release();
  glGenTextures(1, &layer.texture);
  glBindTexture(GL_TEXTURE_2D, layer.texture);
  // 16 bits step about 2 mm over a lot's hundred metres of depth, and two layers take what one
  // 24-bit map did.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, shadowSize_, shadowSize_, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  // Linear compare filtering gives each lookup a 2x2 blend for free.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Makes lookups return the result of a comparison instead of the depth: with GL_LEQUAL a point
  // is lit when it is no farther from the light than the stored caster. Shadow samplers need this
  // mode.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &layer.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, layer.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, layer.texture, 0);
  // With only depth attached, colour output and reading are switched off.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!complete) {
    fail("shadow map framebuffer is incomplete");
    // Leaves the texture name at 0, so the next shadow pass tries again instead of drawing into an
    // incomplete framebuffer.
    layer.release();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, context_.screenFramebuffer());
  return complete;
}

void Renderer::setShadowMapSize(int size) {
  // A request for 4096 becomes 2048, and one for 100 becomes 256. Clamping comes before the
  // comparison, so repeating an out-of-range request does not throw the maps away.
  size = std::clamp(size, 256, 2048);
  if (size == shadowSize_) return;
  shadowSize_ = size;
  // Made again at the next shadow pass.
  stillLayer_.release();
  movingLayer_.release();
  // Forces a full clear and redraw: the new texture holds nothing, even if the shadow camera comes
  // out the same as before.
  stillCameraSet_ = false;
}

// Shadow layers and stillness counts are left alone on purpose, since they are what carries over
// between frames.
void Renderer::beginFrame() {
  items_.clear();
  stats_ = {};
}

void Renderer::submit(const Mesh& mesh, const Material& material, const glm::mat4& model,
                      bool castsShadow, bool onlyWithShadows) {
  if (mesh.empty()) return;
  const Shader* shader = material.shader() ? material.shader().get() : standard_.get();
  if (!shader) return;
  const auto color = material.getVector("_Color");
  items_.push_back({&mesh, &material, shader, model, 0.0f, castsShadow, color && color->a < 1.0f, onlyWithShadows});
}

// Rebuilds sightings_ from this frame's opaque casters, carrying over the count of each one that
// was there last pass with the same mesh and matrix. A new or moved caster starts at 0, so it
// reaches 30 on its 31st identical pass. Passes are counted, not frames: two shadowed cameras in a
// frame count twice.
void Renderer::trackStillness() {
  submittedCasters_.clear();
  for (const DrawItem& item : items_) {
    if (item.castsShadow && !item.blended) submittedCasters_.push_back({item.mesh, item.model});
  }
  std::sort(submittedCasters_.begin(), submittedCasters_.end());
  nextSightings_.clear();
  // Both lists are sorted, so the search can resume where the last one ended.
  auto seen = sightings_.begin();
  for (const Caster& caster : submittedCasters_) {
    seen = std::lower_bound(seen, sightings_.end(), caster,
                            [](const Sighting& s, const Caster& c) { return s.caster < c; });
    const bool stood = seen != sightings_.end() && seen->caster == caster;
    nextSightings_.push_back({caster, stood ? seen->stillPasses + 1 : 0});
    // Steps past the match so that a duplicate submission pairs with its own earlier sighting, not
    // the same one again.
    if (stood) ++seen;
  }
  sightings_.swap(nextSightings_);
}

// Sets all state the depth pass depends on, but does not clear: the still layer may be added to,
// and the moving layer may start from a copy. The scissor must be off, as it would cut both clears
// and blits.
void Renderer::beginLayer(const ShadowLayer& layer, const ShadowCamera& camera) const {
  glBindFramebuffer(GL_FRAMEBUFFER, layer.framebuffer);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  // Both faces cast: single-sided planes and open meshes must still throw a shadow.
  glDisable(GL_CULL_FACE);
  // Pushes stored depth away from the light, so that lit surfaces do not shadow themselves. It
  // takes effect only while drawCasters() has GL_POLYGON_OFFSET_FILL enabled.
  glPolygonOffset(2.0f, 4.0f);
  shadowDepth_->use();
  setMat4(*shadowDepth_, Builtin::ViewProj, camera.viewProj);
}

// Draws into the layer that beginLayer() bound, on top of what it holds, then resets the outermost
// texels to the farthest depth. This has to come after the draws, since a caster may have covered
// the edge.
void Renderer::drawCasters(const std::vector<Caster>& casters) {
  glEnable(GL_POLYGON_OFFSET_FILL);
  for (const Caster& caster : casters) {
    setMat4(*shadowDepth_, Builtin::Model, caster.model);
    caster.mesh->draw();
    ++stats_.drawCalls;
    ++stats_.shadowDraws;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  // ES 3.0 has no border colour: with the edge texels clear, a lookup beyond the map (which
  // clamps to them) finds nothing casting, and the lit pass need not test for it.
  glEnable(GL_SCISSOR_TEST);
  glClearDepthf(1.0f);
  // At size 1024 the strips are row 0, row 1023, column 0 and column 1023, each one texel thick.
  const int last = shadowSize_ - 1;
  for (const glm::ivec4& edge : {glm::ivec4(0, 0, shadowSize_, 1), glm::ivec4(0, last, shadowSize_, 1),
                                 glm::ivec4(0, 0, 1, shadowSize_), glm::ivec4(last, 0, 1, shadowSize_)}) {
    glScissor(edge.x, edge.y, edge.z, edge.w);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);
}

// Returns true when sampledShadow_ names a map valid for `out`. Casters that stood long enough go
// to the still layer, the others to the moving layer, and each is redrawn only when its contents
// would differ. False means the lit pass draws without shadows.
bool Renderer::shadowPass(ShadowCamera& out) {
  if (camera_.path != RenderPath::PerPixel || light_.shadowStrength <= 0.0f || !usable(shadowDepth_.get())) {
    return false;
  }
  // Must run before the sightings are read, and covers casters out of reach as well, so that they
  // keep their counts while the view is elsewhere.
  trackStillness();
  ShadowFit fit(light_.direction);
  if (light_.shadowFocusRadius <= 0.0f) fit.limitToView(camera_.projection * camera_.view, light_.shadowDistance);
  settled_.clear();
  moving_.clear();
  for (const Sighting& sighting : sightings_) {
    // The loop follows the sorted sightings, so settled_ and moving_ come out sorted, as the set
    // operations and comparisons below require.
    const LightBox box = fit.lightBox(sighting.caster.mesh->bounds(), sighting.caster.model);
    if (!fit.reachesView(box)) continue;
    fit.addCaster(box);
    (sighting.stillPasses >= kSettlePasses ? settled_ : moving_).push_back(sighting.caster);
  }
  if (fit.empty()) return false;
  out = fit.finish(shadowSize_, light_.shadowFocus, light_.shadowFocusRadius);
  // Made at the first frame that casts: scenes without shadows never hold the maps' memory.
  if (!stillLayer_.texture && !createLayer(stillLayer_)) return false;
  if (!moving_.empty() && !movingLayer_.texture && !createLayer(movingLayer_)) return false;
  stats_.shadowPass = true;
  stats_.shadowCasters = static_cast<int>(settled_.size() + moving_.size());

  // The still layer holds while its camera does and everything in it is still submitted where
  // it stood (in view or not); what has settled since is added on top.
  std::vector<Caster>& held = stillLayer_.casters;
  // The camera must match exactly, because depths drawn for another projection cannot be mixed in
  // one map. A held caster that moved or was not submitted also breaks the match: it cannot be
  // erased from a depth map, so the layer is started afresh.
  const bool stillHolds = stillCameraSet_ && out.viewProj == stillCamera_.viewProj &&
                          std::includes(submittedCasters_.begin(), submittedCasters_.end(), held.begin(), held.end());
  if (!stillHolds) held.clear();
  settling_.clear();
  // With held {A, B} and settled {A, B, C}, only C is drawn. After a restart held is empty, so all
  // settled casters are.
  std::set_difference(settled_.begin(), settled_.end(), held.begin(), held.end(), std::back_inserter(settling_));
  const bool stillChanged = !stillHolds || !settling_.empty();
  if (stillChanged) {
    beginLayer(stillLayer_, out);
    if (!stillHolds) glClear(GL_DEPTH_BUFFER_BIT);
    drawCasters(settling_);
    held.insert(held.end(), settling_.begin(), settling_.end());
    // The appended casters may sort before older ones, and std::includes and std::set_difference
    // need a sorted list next time.
    std::sort(held.begin(), held.end());
    // Matters when nothing moves in this pass: the function returns before the moving layer is
    // remade, and the empty list makes a later pass redraw it.
    movingLayer_.casters.clear();  // its copy of the still layer is out of date
    stillCamera_ = out;
    stillCameraSet_ = true;
  }
  // With nothing moving the still layer is sampled directly, saving the copy.
  sampledShadow_ = stillLayer_.texture;
  if (moving_.empty()) return true;
  // The same casters seen from the same shadow camera give the same map: a car waiting in its
  // bay costs no shadow pass.
  if (stillChanged || moving_ != movingLayer_.casters) {
    beginLayer(movingLayer_, out);
    if (held.empty()) {
      glClear(GL_DEPTH_BUFFER_BIT);
    } else {
      // Only the read binding changes, so the blit goes into the moving layer that beginLayer()
      // bound. Depth blits require GL_NEAREST and matching formats, which createLayer() ensures.
      glBindFramebuffer(GL_READ_FRAMEBUFFER, stillLayer_.framebuffer);
      glBlitFramebuffer(0, 0, shadowSize_, shadowSize_, 0, 0, shadowSize_, shadowSize_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    }
    drawCasters(moving_);
    movingLayer_.casters = moving_;
  }
  sampledShadow_ = movingLayer_.texture;
  return true;
}

// The shader must be in use already, since glUniform calls act on the current program. Uniforms it
// lacks have location -1 and are skipped by the setters.
void Renderer::bindFrameUniforms(const Shader& s, const ShadowCamera& shadow, bool shadowsOn) const {
  const glm::mat4 viewProj = camera_.projection * camera_.view;
  setMat4(s, Builtin::ViewProj, viewProj);
  setMat4(s, Builtin::InvViewProj, glm::inverse(viewProj));
  setVec3(s, Builtin::CameraPos, camera_.position);
  const float len = glm::length(light_.direction);
  // Shaders get the unit vector towards the light, the reverse of its travel. The default (-0.35,
  // -1, -0.45) has length 1.151 and becomes about (0.30, 0.87, 0.39); a zero direction becomes
  // straight up instead of dividing by zero.
  setVec3(s, Builtin::LightDir, len > 0.0f ? -light_.direction / len : glm::vec3(0, 1, 0));
  setVec3(s, Builtin::LightColor, light_.color * light_.intensity);
  setVec3(s, Builtin::Ambient, light_.ambient);
  setInt(s, Builtin::PerPixel, camera_.path == RenderPath::PerPixel ? 1 : 0);
  setFloat(s, Builtin::ShadowStrength, shadowsOn ? std::clamp(light_.shadowStrength, 0.0f, 1.0f) : 0.0f);
  setMat4(s, Builtin::ShadowMatrix, shadow.uvMatrix);
  setInt(s, Builtin::ShadowMap, kShadowUnit);
  setVec2(s, Builtin::ShadowTexel, {1.0f / static_cast<float>(shadowSize_), shadow.texelWorld});
  setVec3(s, Builtin::FogColor, glm::vec3(camera_.fogColor));
  // Sends the inverse of the span: fog from 20 to 120 gives (20, 0.01). An end not past the start
  // sends 0, avoiding a division by zero.
  const float span = camera_.fogEnd - camera_.fogStart;
  setVec2(s, Builtin::FogRange, {camera_.fogStart, span > 0.0f ? 1.0f / span : 0.0f});
  setVec3(s, Builtin::SkyZenith, glm::vec3(camera_.zenithColor));
  setVec3(s, Builtin::SkyHorizon, glm::vec3(camera_.horizonColor));
}

// Walks order_, which render3D() must have sorted, and draws either the opaque or the blended
// items. Program and material are switched only when they change.
void Renderer::drawItems(bool blended, const ShadowCamera& shadow, bool shadowsOn) {
  // The standard shader's materials draw with the shadowed program when there are shadows.
  const Shader* standardVariant = shadowsOn ? shadowed_.get() : standard_.get();
  const Shader* boundShader = nullptr;
  const Shader* wanted = nullptr;
  const Material* boundMaterial = nullptr;
  for (std::uint32_t index : order_) {
    const DrawItem& item = items_[index];
    if (item.blended != blended) continue;
    // `wanted` is the shader the item asked for, boundShader the program really in use; they
    // differ when shadows replace the standard one. After a failure boundShader is null, so the
    // next item tries again instead of drawing with nothing.
    if (item.shader != wanted || !boundShader) {
      wanted = item.shader;
      boundShader = usable(item.shader == standard_.get() ? standardVariant : item.shader);
      if (!boundShader) continue;
      boundShader->use();
      bindFrameUniforms(*boundShader, shadow, shadowsOn);
      // Uniform values belong to a program, so the material must be applied again after a switch.
      boundMaterial = nullptr;
    }
    if (item.material != boundMaterial) {
      boundMaterial = item.material;
      boundMaterial->apply(*boundShader);
    }
    setMat4(*boundShader, Builtin::Model, item.model);
    if (boundShader->location(Builtin::NormalMatrix) >= 0) {
      // The inverse transpose keeps normals perpendicular under uneven scaling: a model stretched
      // by 2 along x scales a normal's x by 0.5. It is worked out only for shaders that use it.
      const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
      glUniformMatrix3fv(boundShader->location(Builtin::NormalMatrix), 1, GL_FALSE,
                         glm::value_ptr(normalMatrix));
    }
    item.mesh->draw();
    ++stats_.drawCalls;
  }
}

namespace {
// False when the box lies wholly outside one side of the view volume.
bool inView(const glm::mat4& clipFromLocal, const Bounds& b) {
  int outside[6] = {0, 0, 0, 0, 0, 0};
  for (int corner = 0; corner < 8; ++corner) {
    // The bits of the corner number pick the sides: corner 5 is binary 101, so max x, min y, max
    // z.
    const glm::vec4 c = clipFromLocal * glm::vec4(corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y,
                                                  corner & 4 ? b.max.z : b.min.z, 1.0f);
    outside[0] += c.x < -c.w;
    outside[1] += c.x > c.w;
    outside[2] += c.y < -c.w;
    outside[3] += c.y > c.w;
    outside[4] += c.z < -c.w;
    outside[5] += c.z > c.w;
  }
  for (int side : outside) {
    // All eight corners must be beyond the same side; corners spread over different sides may span
    // the view.
    if (side == 8) return false;
  }
  return true;
}
}  // namespace

void Renderer::render3D(RenderTarget* target) {
  ShadowCamera shadow;
  const bool shadowsOn = shadowPass(shadow);

  const int fullW = target ? target->width() : context_.width();
  const int fullH = target ? target->height() : context_.height();
  glBindFramebuffer(GL_FRAMEBUFFER, target ? target->framebuffer() : context_.screenFramebuffer());
  const bool partial = camera_.viewport.z > 0 && camera_.viewport.w > 0;
  glm::ivec4 vp = partial ? camera_.viewport : glm::ivec4(0, 0, fullW, fullH);
  // Clears ignore the viewport: a partial camera clears only its own rectangle, and the screen
  // only the game's area (not the bars of a portrait screen).
  if (!target) {
    const ScreenArea area = context_.area();
    context_.scissorToArea(vp.x, fullH - vp.y - vp.w, vp.z, vp.w);
    vp.x += area.x;
    vp.y += context_.drawableHeight() - area.y - area.height;
  } else if (partial) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.z, vp.w);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  glViewport(vp.x, vp.y, vp.z, vp.w);
  const glm::vec4& clear = camera_.horizonColor;
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClearDepthf(1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Near to far for opaque objects (early depth rejects hidden pixels), grouped by shader;
  // far to near for blended ones.
  for (DrawItem& item : items_) {
    const glm::vec3 centre = glm::vec3(item.model * glm::vec4(item.mesh->bounds().centre(), 1.0f));
    item.depth = glm::dot(centre - camera_.position, centre - camera_.position);
  }
  // Only what this camera can see: binning hidden triangles costs the software rasteriser dearly.
  const glm::mat4 viewProjection = camera_.projection * camera_.view;
  const bool shadowsWanted = camera_.path == RenderPath::PerPixel && light_.shadowStrength > 0.0f;
  order_.clear();
  for (std::uint32_t i = 0; i < items_.size(); ++i) {
    if (items_[i].onlyWithShadows && !shadowsWanted) continue;
    if (inView(viewProjection * items_[i].model, items_[i].mesh->bounds())) order_.push_back(i);
  }
  std::sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
    const DrawItem& x = items_[a];
    const DrawItem& y = items_[b];
    if (x.blended != y.blended) return y.blended;
    if (x.blended) return x.depth > y.depth;
    if (x.shader != y.shader) return x.shader < y.shader;
    return x.depth < y.depth;
  });

  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, sampledShadow_);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  drawItems(false, shadow, shadowsOn);

  if (camera_.skyGradient && usable(sky_.get())) {
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    sky_->use();
    bindFrameUniforms(*sky_, shadow, false);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDepthFunc(GL_LESS);
  }

  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  drawItems(true, shadow, shadowsOn);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

void Renderer::clearScreen(const glm::vec4& color) {
  context_.bindScreen();
  context_.scissorToArea();
  glClearColor(color.r, color.g, color.b, 1.0f);
  glClearDepthf(1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Falls back to a plain copy if the material has no usable shader, so a broken effect still passes
// the picture along a chain. Nothing is drawn when the source is missing or invalid, or is also
// the destination, as GL leaves reading a texture while drawing into it undefined.
void Renderer::blit(const RenderTarget* src, RenderTarget* dst, const Material* material) {
  const Shader* shader = material ? usable(material->shader().get()) : nullptr;
  if (!shader) {
    shader = usable(blit_.get());
    material = nullptr;  // its parameters belong to the shader that failed
  }
  if (!shader || !src || !src->valid() || src == dst) return;
  if (dst) {
    dst->bind();
  } else {
    context_.bindScreen();
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  shader->use();
  if (material) material->apply(*shader);
  // Set after the material is applied, so "_MainTex" reads unit 0, where the source is bound
  // below.
  if (const Shader::Uniform* u = shader->uniform("_MainTex")) glUniform1i(u->location, 0);
  if (!material || !material->has("_ScreenResolution")) {
    if (const Shader::Uniform* u = shader->uniform("_ScreenResolution")) {
      // A 1280 by 720 destination gives (1280, 720, 0, 0).
      const glm::vec4 size(dst ? dst->width() : context_.width(), dst ? dst->height() : context_.height(), 0, 0);
      glUniform4fv(u->location, 1, glm::value_ptr(size));
    }
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, src->colorTexture());
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  // Culling, blending and scissor stay off; render3D() sets the ones it needs itself.
  glEnable(GL_DEPTH_TEST);
}

void Renderer::releaseEffectTargets() {
  for (RenderTarget& target : effectTargets_) target.release();
}

// Returns nullptr for a slot out of range or when the resize fails, so callers must check. The
// size is matched to the drawable at each request, which follows window changes.
RenderTarget* Renderer::effectTarget(int slot) {
  if (slot < 0 || slot >= static_cast<int>(effectTargets_.size())) return nullptr;
  RenderTarget& target = effectTargets_[static_cast<size_t>(slot)];
  return target.resize(context_.width(), context_.height()) ? &target : nullptr;
}

}  // namespace engine::gfx
