// State of one file being turned into objects: where in the file we are (for error lines),
// and the references that can only be resolved once the whole tree exists.
#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Runtime;
class TemplateLibrary;

// A refused file: the message names the file, the place inside it and what was expected.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Objects nest at most this deep, counted across the templates they copy in: the builder
// walks the tree recursively, and a file or a chain of templates must not exhaust the stack.
constexpr int maxObjectDepth = 100;

class LoadContext {
 public:
  // `templateName`: the template this file is, when it is one.
  LoadContext(Runtime& runtime, TemplateLibrary& templates, std::string file, std::string templateName = {})
      : runtime_(runtime), templates_(templates), file_(std::move(file)), template_(std::move(templateName)) {}
  // The context of template `name` copied in at the current place of `outer`.
  LoadContext(const LoadContext& outer, std::string name, std::string file)
      : runtime_(outer.runtime_), templates_(outer.templates_), file_(std::move(file)), outer_(&outer),
        template_(std::move(name)), depth_(outer.depth_) {}

  Runtime& runtime() const { return runtime_; }
  TemplateLibrary& templates() const { return templates_; }
  const std::string& file() const { return file_; }

  // The place inside the file, as a JSON pointer ("/objects/2/components/0/time").
  std::string where() const;
  [[noreturn]] void fail(const std::string& expected) const;

  class Scope {
   public:
    Scope(LoadContext& ctx, std::string segment) : ctx_(ctx) { ctx_.place_.push_back(std::move(segment)); }
    Scope(LoadContext& ctx, std::size_t index) : Scope(ctx, std::to_string(index)) {}
    ~Scope() { ctx_.place_.pop_back(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    LoadContext& ctx_;
  };

  // Runs `apply` with the object at `path` once the tree is complete; a missing object is
  // reported at the place where the reference was written.
  void deferObject(std::string path, std::function<void(GameObject&, const LoadContext&)> apply);

  // Whether template `name` is being copied in here or around here; `chain` says through what.
  bool expanding(const std::string& name, std::string& chain) const;

  // Counts object levels; fails past maxObjectDepth.
  class Level {
   public:
    explicit Level(LoadContext& ctx) : ctx_(ctx) {
      if (++ctx_.depth_ > maxObjectDepth) {
        --ctx_.depth_;
        ctx_.fail("objects nest deeper than " + std::to_string(maxObjectDepth) + " levels");
      }
    }
    ~Level() { --ctx_.depth_; }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

   private:
    LoadContext& ctx_;
  };

  // Resolves every deferred reference against the top-level objects of the file.
  void resolve(const std::vector<std::shared_ptr<GameObject>>& roots);

 private:
  struct Fixup {
    std::string path;
    std::vector<std::string> place;
    std::function<void(GameObject&, const LoadContext&)> apply;
  };
  Runtime& runtime_;
  TemplateLibrary& templates_;
  std::string file_;
  const LoadContext* outer_ = nullptr;
  std::string template_;
  int depth_ = 0;
  std::vector<std::string> place_;
  std::vector<Fixup> fixups_;
};

// Finds an object by a '/'-joined path of names whose first name is one of `roots`.
GameObject* findByPath(const std::vector<std::shared_ptr<GameObject>>& roots, const std::string& path,
                       bool activeOnly);

}  // namespace engine
