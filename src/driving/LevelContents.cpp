/*
 * Searches a level's object tree for what the driving scene relies on and logs an error for each
 * thing lacking. check() does the work in one pass, using findInTree() to look things up, report()
 * to name the level and standIn() to add a missing bay container or start marker. Incomplete bays
 * and short cash positions are only reported.
 */
#include "driving/LevelContents.hpp"

#include <functional>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"

using engine::GameObject;

namespace {

// Depth first, testing the root itself before its children; the first match wins, so later
// duplicates go unnoticed.
GameObject* findInTree(GameObject& root, const std::function<bool(const GameObject&)>& match) {
  if (match(root)) return &root;
  for (const auto& child : root.children()) {
    if (GameObject* found = findInTree(*child, match)) return found;
  }
  return nullptr;
}

}  // namespace

void LevelContents::report(const std::string& what) const { engine::log::error("level '" + name_ + "': " + what); }

// Placed at the level's own origin without rotation; glm::quat takes w first, so 1, 0, 0, 0 is the
// identity.
GameObject& LevelContents::standIn(const std::string& name, const std::string& tag) {
  GameObject& made = runtime_.createObject(name, &level_);
  made.setTag(tag);
  made.localPosition = glm::vec3(0.0f);
  made.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return made;
}

void LevelContents::check() {
  GameObject* bays = findInTree(level_, [](const GameObject& o) { return o.name() == "TotalParkings"; });
  if (!bays) {
    report("no object named 'TotalParkings'; the level has no bays");
    standIn("TotalParkings", "Untagged");
  } else {
    for (const auto& bay : bays->children()) {
      for (const char* marker : {"P1", "P2", "P3", "P4"}) {
        bool found = false;
        // Only direct children of the bay count, and each missing tag gets its own line: a bay
        // without P2 and P4 gives two.
        for (const auto& part : bay->children()) found = found || part->tag() == marker;
        if (!found) report("bay '" + bay->name() + "' has no marker tagged '" + marker + "'; it can never be filled");
      }
    }
  }
  if (!findInTree(level_, [](const GameObject& o) { return o.tag() == "PlayerPos"; })) {
    report("no object tagged 'PlayerPos'; the car starts at the level's origin");
    standIn("PlayerStart", "PlayerPos");
  }
  GameObject* spawns = findInTree(level_, [](const GameObject& o) { return o.name() == "CashSpawnPoints"; });
  if (!spawns) {
    report("no object named 'CashSpawnPoints'; no cash pickups are placed");
  } else if (spawns->childCount() < pickups) {
    report("'CashSpawnPoints' holds " + std::to_string(spawns->childCount()) + " positions, " + std::to_string(pickups) +
           " are needed; " + std::to_string(spawns->childCount()) + " pickups are placed");
  }
}
