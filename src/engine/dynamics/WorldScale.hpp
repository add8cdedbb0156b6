// The scale an object has in the world: the lengths of its world matrix's axes.
#pragma once
#include <glm/geometric.hpp>

#include "engine/core/GameObject.hpp"

namespace engine {

inline glm::vec3 worldScale(const GameObject& object) {
  const glm::mat4 m = object.worldMatrix();
  return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

}  // namespace engine
