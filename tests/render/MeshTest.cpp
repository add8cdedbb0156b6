// Mesh generators and the model builder: shape, counts, normals, closed surfaces and errors.
// Depends on engine_render (CPU side only: no GL needed).
#include "engine/render/ModelBuilder.hpp"
#include "engine/render/Primitives.hpp"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

namespace engine::gfx {
namespace {

using Key = std::tuple<long, long, long>;

// Rounds to a thousandth of a unit, so vertices that share a place but differ in normal or uv get
// the same key: a box's 24 vertices become 8 corners. Details finer than that would merge, so keep
// the test meshes well above it.
Key weld(const glm::vec3& p) {
  return {std::lround(p.x * 1000.0f), std::lround(p.y * 1000.0f), std::lround(p.z * 1000.0f)};
}

// A closed, consistently wound surface uses every directed edge once and its reverse once.
bool closedAndConsistent(const MeshData& m) {
  // Two neighbouring triangles that are wound alike run along their shared edge in opposite
  // directions. A box has 12 triangles and so 36 directed edges, which must form 18 opposite
  // pairs.
  std::map<std::pair<Key, Key>, int> edges;
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    for (int e = 0; e < 3; ++e) {
      const Key a = weld(m.positions[m.indices[t + e]]);
      const Key b = weld(m.positions[m.indices[t + (e + 1) % 3]]);
      ++edges[{a, b}];
    }
  }
  for (const auto& [edge, count] : edges) {
    const auto reverse = edges.find({edge.second, edge.first});
    // A count of 2 means a doubled triangle or a neighbour wound the wrong way; a missing reverse
    // means an open border, as round a plane.
    if (count != 1 || reverse == edges.end() || reverse->second != 1) return false;
  }
  // A mesh without triangles has no edges to fail on, so it is ruled out here.
  return !edges.empty();
}

// Counter-clockwise triangles must face the way their vertex normals point.
int trianglesFacingInwards(const MeshData& m) {
  int wrong = 0;
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                    c = m.positions[m.indices[t + 2]];
    // The sum stays unnormalised because only the sign of the dot product counts.
    const glm::vec3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
    // A triangle without area has a zero cross product and counts as wrong too, because of the "or
    // equal".
    if (glm::dot(glm::cross(b - a, c - a), n) <= 0.0f) ++wrong;
  }
  return wrong;
}

// `closed` is compared both ways, so an open shape must also be recognised as open. `halfExtent`
// is checked on both sides of the origin, so a mesh that is off centre fails.
struct Case {
  const char* name;
  MeshData mesh;
  std::size_t vertices;
  std::size_t triangles;
  bool closed;
  glm::vec3 halfExtent;
};

TEST(Primitives, CountsNormalsWindingAndClosure) {
  // The counts can be worked out by hand. Box: 6 faces of 4 vertices. Rounded box with 4 steps: 6
  // faces of 6x6 vertices and 5x5 quads, so 216 and 300; fully round with 6 steps it is 7x7 and
  // 6x6. Cylinder with n segments: 4n + 6 vertices and 4n triangles, so 70 and 64 for 16. Cone: 3n
  // + 4 and 2n. Sphere with 8 rings and 16 segments: 9 * 17 = 153 vertices and 16 * (2 * 8 - 2) =
  // 224 triangles.
  const Case cases[] = {
      {"box", primitives::box({1, 2, 3}), 24, 12, true, {0.5f, 1.0f, 1.5f}},
      {"roundedBox", primitives::roundedBox({2, 1, 1}, 0.25f, 4), 216, 300, true, {1.0f, 0.5f, 0.5f}},
      {"roundedBox fully round", primitives::roundedBox({1, 1, 1}, 0.5f, 6), 6 * 49, 6 * 72, true,
       {0.5f, 0.5f, 0.5f}},
      {"cylinder", primitives::cylinder(0.5f, 2.0f, 16), 70, 64, true, {0.5f, 1.0f, 0.5f}},
      {"cone", primitives::cone(0.5f, 1.0f, 12), 40, 24, true, {0.5f, 0.5f, 0.5f}},
      {"sphere", primitives::sphere(1.0f, 8, 16), 153, 224, true, {1.0f, 1.0f, 1.0f}},
      {"plane", primitives::plane(4.0f, 2.0f), 4, 2, false, {2.0f, 0.0f, 1.0f}},
      {"shadowBlob", primitives::shadowBlob(0.3f), 16, 18, false, {0.5f, 0.0f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MeshData& m = c.mesh;
    EXPECT_EQ(m.vertexCount(), c.vertices);
    EXPECT_EQ(m.triangleCount(), c.triangles);
    // Has to be an ASSERT: trianglesFacingInwards indexes the normals with position indices and
    // would read past a shorter array.
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    // ASSERT stops at the first bad normal instead of printing one failure per vertex.
    for (const glm::vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
    EXPECT_EQ(trianglesFacingInwards(m), 0);
    EXPECT_EQ(closedAndConsistent(m), c.closed);
    const Bounds b = m.bounds();
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(b.max[k], c.halfExtent[k], 1e-4f);
      EXPECT_NEAR(b.min[k], -c.halfExtent[k], 1e-4f);
    }
  }
}

TEST(Primitives, SurfacesLieWhereTheyShould) {
  for (const glm::vec3& p : primitives::sphere(2.0f, 6, 10).positions) EXPECT_NEAR(glm::length(p), 2.0f, 1e-4f);
  // A rounded box's corners are pulled in: no vertex reaches the sharp corner.
  for (const glm::vec3& p : primitives::roundedBox({1, 1, 1}, 0.2f, 4).positions) {
    // The sharp corner lies at 0.866 from the centre, so the limit is 0.816. With radius 0.2 the
    // rounded corner reaches 0.3 * 1.732 + 0.2, about 0.72.
    EXPECT_LT(glm::length(p), glm::length(glm::vec3(0.5f)) - 0.05f);
  }
  for (const glm::vec3& n : primitives::plane(1, 1).normals) EXPECT_EQ(n, glm::vec3(0, 1, 0));
  // A blob is dark inside its soft edge and clear at its rim.
  const MeshData blob = primitives::shadowBlob(0.3f);
  // Checked before the loop, which reads colours by position index.
  ASSERT_EQ(blob.colors.size(), blob.positions.size());
  for (std::size_t i = 0; i < blob.positions.size(); ++i) {
    const glm::vec3& p = blob.positions[i];
    const bool rim = std::abs(p.x) > 0.49f || std::abs(p.z) > 0.49f;
    // Alpha is compared exactly: a vertex is either clear or fully dark, and the soft edge comes
    // from interpolation between the two.
    EXPECT_EQ(blob.colors[i].a, rim ? 0.0f : 1.0f) << p.x << " " << p.z;
    EXPECT_EQ(blob.normals[i], glm::vec3(0, 1, 0));
  }
}

TEST(Primitives, BadCountsAreClampedNotFatal) {
  // Three segments give 3 * 4 = 12 triangles: two for the side and one in either cap per segment.
  EXPECT_EQ(primitives::cylinder(1, 1, 0).triangleCount(), 12u);  // three segments at least
  // With two rings and three segments the sphere formula gives 3 * (2 * 2 - 2) = 6.
  EXPECT_EQ(primitives::sphere(1, -5, 2).triangleCount(), 6u);   // two rings, three segments
  EXPECT_TRUE(closedAndConsistent(primitives::box({-1, 1, 1})));  // sizes taken as lengths
}

TEST(ModelBuilder, MergesPartsWithTransformsAndColours) {
  std::string error;
  const auto model = buildModelFromText(R"({"parts": [
      {"name": "body", "shape": "box", "size": [2, 1, 1], "position": [10, 0, 0],
       "rotation": [0, 90, 0], "color": [1, 0, 0]},
      {"name": "wheel", "shape": "cylinder", "radius": 0.5, "height": 0.2, "segments": 16,
       "rotation": [0, 0, 90], "color": "#00ff0080"},
      {"name": "mirror", "shape": "cone", "radius": 0.2, "height": 0.4, "scale": [-1, 1, 1]}]})",
                                        error);
  ASSERT_TRUE(model) << error;
  // Box, 16-segment cylinder and cone keep the counts they have alone. The cone names no segments;
  // 52 = 3 * 16 + 4 fits a default of 16.
  ASSERT_EQ(model->vertexCount(), 24u + 70u + 52u);
  ASSERT_EQ(model->colors.size(), model->vertexCount());
  // Vertices follow the order of the parts: 0 is the body's first, 24 the wheel's first, the last
  // one the mirror's. Three-number colours get alpha 1, hex 80 is 128 of 255, and a part without a
  // colour is white.
  EXPECT_EQ(model->colors.front(), glm::vec4(1, 0, 0, 1));
  EXPECT_NEAR(model->colors[24].g, 1.0f, 1e-6f);
  EXPECT_NEAR(model->colors[24].a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(model->colors.back(), glm::vec4(1.0f));
  // The body turned a quarter about Y: its 2 m length now runs along Z.
  Bounds body{model->positions[0], model->positions[0]};
  // Only the body's 24 vertices are measured; the other two parts sit round the origin and would
  // stretch the bounds.
  for (int i = 0; i < 24; ++i) {
    body.min = glm::min(body.min, model->positions[i]);
    body.max = glm::max(body.max, model->positions[i]);
  }
  // The 1 m depth now spans x about the position 10, which shows that rotation comes before
  // translation. The other way round, the body would have swung away from x = 10.
  EXPECT_NEAR(body.min.x, 9.5f, 1e-4f);
  EXPECT_NEAR(body.max.x, 10.5f, 1e-4f);
  EXPECT_NEAR(body.max.z - body.min.z, 2.0f, 1e-4f);
  // Mirrored and rotated parts still face outwards.
  EXPECT_EQ(trianglesFacingInwards(*model), 0);
}

TEST(ModelBuilder, BadDataNamesPartAndField) {
  // `mustSay` lists fragments that must all occur in the message; their order and the words
  // between them are free.
  struct Bad {
    const char* json;
    std::vector<std::string> mustSay;
  };
  // The cases pin what a content author needs: the part's index, its name if it has one, the field
  // and the accepted form. A misspelt key is an error instead of being ignored, and 1e300 is valid
  // JSON that does not fit a float.
  const Bad cases[] = {
      {R"({"parts": [{"shape": "box"}]})", {"part 0", "\"size\"", "missing"}},
      {R"({"parts": [{"name": "wheel", "shape": "cylinder", "radius": -1, "height": 1}]})",
       {"part 0 (\"wheel\")", "\"radius\"", "positive"}},
      {R"({"parts": [{"shape": "teapot"}]})", {"\"shape\"", "teapot"}},
      {R"({"parts": [{"shape": "box", "size": [1, 1]}]})", {"\"size\"", "[x, y, z]"}},
      {R"({"parts": [{"shape": "box", "size": [1, 1, 1], "colour": [1, 0, 0]}]})", {"\"colour\"", "not a field"}},
      {R"({"parts": [{"shape": "box", "size": [1, 1, 1], "color": "#12345"}]})", {"\"color\"", "#rrggbb"}},
      {R"({"parts": [{"shape": "box", "size": [1, 1, 1], "color": [2, 0, 0]}]})", {"\"color\"", "0..1"}},
      {R"({"parts": [{"shape": "sphere", "radius": 1, "segments": 1000}]})", {"\"segments\"", "3 to 256"}},
      {R"({"parts": [{"shape": "box", "size": [1, 1, 1]}, 5]})", {"part 1", "expected an object"}},
      {R"({"parts": [{"name": "door", "shape": "box", "size": [1, 1, 1], "position": [0, "x", 0]}]})",
       {"part 0 (\"door\")", "\"position\""}},
      {R"({"parts": [{"shape": "box", "size": [1e300, 1, 1]}]})", {"\"size\"", "out of range"}},
      {R"({"parts": [{"shape": "plane", "width": 1, "depth": 1, "scale": "big"}]})", {"\"scale\"", "or a number"}},
      {R"({"part": []})", {"\"parts\""}},
      {R"({"parts": []})", {"no parts"}},
      {R"({"parts": [)", {"model:", "parse error"}},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    EXPECT_FALSE(buildModelFromText(c.json, error));
    for (const std::string& s : c.mustSay) EXPECT_NE(error.find(s), std::string::npos) << error;
  }
}

TEST(ModelBuilder, MissingFileNamesThePath) {
  std::string error;
  EXPECT_FALSE(loadModel("/nonexistent/car.json", error));
  EXPECT_NE(error.find("/nonexistent/car.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::gfx
