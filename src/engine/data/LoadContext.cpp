/*
 * Keeps the place inside a file for error messages and holds object references until the tree is
 * built. deferObject stores a path together with the place it was written; resolve later looks
 * each one up from the file's roots and hands the object to its callback. Contexts of nested
 * template copies are linked outwards, which is how a template that contains itself is noticed.
 */
#include "engine/data/LoadContext.hpp"

#include "engine/core/GameObject.hpp"

namespace engine {

std::string LoadContext::where() const {
  std::string out;
  for (const auto& segment : place_) out += "/" + segment;
  return out.empty() ? "/" : out;
}

void LoadContext::fail(const std::string& expected) const {
  throw LoadError(file_ + ": " + where() + ": " + expected);
}

// Walks from the innermost context outwards, putting each name in front, so the chain reads
// outermost first: "a > b" while b is copied into a. It goes on after a match to complete the
// chain.
bool LoadContext::expanding(const std::string& name, std::string& chain) const {
  bool found = false;
  for (const LoadContext* c = this; c; c = c->outer_) {
    if (c->template_.empty()) continue;
    chain = c->template_ + (chain.empty() ? "" : " > " + chain);
    found = found || c->template_ == name;
  }
  return found;
}

void LoadContext::deferObject(std::string path, std::function<void(GameObject&, const LoadContext&)> apply) {
  fixups_.push_back({std::move(path), place_, std::move(apply)});
}

void LoadContext::resolve(const std::vector<std::shared_ptr<GameObject>>& roots) {
  for (auto& fixup : fixups_) {
    // The reading scopes have closed by now, so the stored place is put back for fail and for the
    // callback. The caller must hold no open Scope on this context, as its place is overwritten
    // here and emptied at the end.
    place_ = fixup.place;
    GameObject* target = findByPath(roots, fixup.path, false);
    if (!target) fail("no object at path '" + fixup.path + "' in this file");
    fixup.apply(*target, *this);
  }
  place_.clear();
  fixups_.clear();
}

// Follows the first usable match at each level and does not go back to try a later sibling of the
// same name. An empty path or one with a leading '/' gives null.
GameObject* findByPath(const std::vector<std::shared_ptr<GameObject>>& roots, const std::string& path,
                       bool activeOnly) {
  std::vector<std::string> names;
  std::size_t start = 0;
  // With <=, a trailing slash yields an empty last name: "a/" becomes "a" and "", which does not
  // find a itself.
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    names.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  if (names.empty() || names.front().empty()) return nullptr;
  auto usable = [activeOnly](const GameObject& o) { return !o.removed() && (!activeOnly || o.activeSelf()); };
  GameObject* current = nullptr;
  for (const auto& root : roots) {
    if (root->name() == names.front() && usable(*root)) {
      current = root.get();
      break;
    }
  }
  for (std::size_t i = 1; current && i < names.size(); ++i) {
    GameObject* next = nullptr;
    for (const auto& child : current->children()) {
      if (child->name() == names[i] && usable(*child)) {
        next = child.get();
        break;
      }
    }
    current = next;
  }
  return current;
}

}  // namespace engine
