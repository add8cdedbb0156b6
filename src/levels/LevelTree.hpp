// A level as the game loads it, through the runtime's template library with the game's component
// types, then seen as world-space nodes: each object's world pose, its colliders reduced to world
// boxes. Depends on the engine's template library and object builder, glm and MeshLibrary.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class MeshLibrary;
class Runtime;
}

namespace levels {

// One line of the report. `path` names the object below the level's root ("TotalParkings/Bay2");
// it is empty when the problem is the file's as a whole.
struct Problem {
  std::string path;
  std::string message;
};

// The line the checker prints and the game logs: "Level05.json: TotalParkings/Bay2: no marker ...".
std::string problemLine(const std::string& levelName, const Problem& problem);

// A length for a problem line: "0.90".
std::string metres(float value);

// A collider in the world as an oriented box: exact for boxes, the enclosing box for spheres,
// capsules and meshes, which only errs towards blocking more.
struct Shape {
  bool trigger = false;
  glm::vec3 centre{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 half{0.5f};

  glm::vec3 aabbMin() const;
  glm::vec3 aabbMax() const;
  // Distance on the ground plane from (x, z) to the shape's outline seen from above.
  float groundDistance(float x, float z) const;
  // Whether `point` lies inside the box grown by `margin` along each of its own axes.
  bool contains(const glm::vec3& point, const glm::vec3& margin = glm::vec3(0.0f)) const;
  // The outline seen from above as four (x, z) corners in turn: the turned rectangle of an upright
  // box, the bounds of any other.
  std::array<glm::vec2, 4> groundCorners() const;
};

// How far two outlines seen from above reach into each other (the least push that parts them);
// zero or less when they are apart.
float groundOverlap(const Shape& a, const Shape& b);
// The distance between two outlines seen from above; zero when they touch or overlap.
float groundGap(const Shape& a, const Shape& b);

struct Node {
  std::string name;
  std::string tag;
  std::string path;
  bool activeSelf = true;
  bool active = true;  // itself and every ancestor
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  int parent = -1;
  std::vector<int> children;
  std::vector<Shape> shapes;
  bool renderer = false;
  bool rigidbody = false;

  glm::vec3 forward() const { return rotation * glm::vec3(0.0f, 0.0f, 1.0f); }
  bool hasTrigger() const;
  bool hasSolid() const;
};

// The most a number of a level may be (metres, degrees, scale factors): a lot is a few hundred
// metres across, and past this floats lose the centimetres the checks work in.
inline constexpr float maxLevelNumber = 10000.0f;

struct Level {
  std::string name;         // the file's own name, as problem lines show it
  bool numbersRefused = false;  // some position, rotation, scale or size is huge or not a number
  std::vector<Node> nodes;  // nodes[0] is the root; parents come before their children

  std::vector<int> named(const std::string& name) const;
  std::vector<int> tagged(const std::string& tag) const;
  std::vector<int> childrenTagged(int node, const std::string& tag) const;
};

// The level file of template `name` ("levels/Level05"): <content>/templates/levels/Level05.json.
std::string levelFile(const engine::Runtime& runtime, const std::string& name);

// Reads the level template `name` as the driving scene does, with `runtime`'s template library and
// types; meshes from `meshes`. A file the game's loader refuses gives the loader's message as the
// one problem and nullopt.
std::optional<Level> readLevel(engine::Runtime& runtime, engine::MeshLibrary& meshes, const std::string& name,
                               std::vector<Problem>& problems);

}  // namespace levels
