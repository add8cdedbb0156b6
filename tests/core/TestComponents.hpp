// Components that record what the runtime does to them, for the runtime's own tests.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"

namespace core_test {

// The function-local static inside an inline function makes one vector shared by each source file
// that includes this header. Recorder appends "label:what" entries to it in call order, and
// nothing in Recorder empties it, so entries outlive the component that wrote them.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> entries;
  return entries;
}

// Turns lifecycle callbacks into journal entries and gives bindings handlers whose effect can be
// read from counter. With label "ctl", awake() adds "ctl:awake".
class Recorder : public engine::Component {
 public:
  std::string label;
  engine::Ref<engine::GameObject> other;
  std::vector<engine::Ref<engine::GameObject>> items;
  std::shared_ptr<engine::Template> spawn;
  int counter = 0;
  // While false, the three per-frame callbacks write nothing, so a test that runs many frames can
  // still compare a short journal.
  bool recordFrames = false;

  void note(const std::string& what) { journal().push_back(label + ":" + what); }
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void fixedUpdate() override {
    if (recordFrames) note("step");
  }
  void update() override {
    if (recordFrames) note("update");
  }
  void lateUpdate() override {
    if (recordFrames) note("late");
  }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }

  void Count() { ++counter; note("count"); }
  // Unlike Count, this leaves the journal alone: the effect shows in counter alone.
  void Add(int n) { counter += n; }
  // Stops at the missing object: the count after it must not happen.
  void UseOther() {
    other->setActive(true);
    ++counter;
  }
  void UseItem(int index) {
    engine::at(items, index, "items")->setActive(true);
    ++counter;
  }

  // Must run before a scene naming this type is loaded. The strings here are what scene data uses,
  // as in "Recorder.Add" with an argument, so renaming one breaks that data.
  static void describe(engine::TypeRegistry& types) {
    types.add<Recorder>("Recorder")
        .field("label", &Recorder::label)
        .field("other", &Recorder::other)
        .field("items", &Recorder::items)
        .field("spawn", &Recorder::spawn)
        .field("counter", &Recorder::counter)
        .field("recordFrames", &Recorder::recordFrames)
        .handler("Count", &Recorder::Count)
        .handler("Add", &Recorder::Add)
        .handler("UseOther", &Recorder::UseOther)
        .handler("UseItem", &Recorder::UseItem);
  }
};

// Every field type a scene file can fill.
class AllFields : public engine::Component {
 public:
  float f = 0;
  int i = 0;
  bool b = false;
  std::string s;
  // Vectors have no zeroing default in glm unless configured, hence the explicit initialisers.
  glm::vec2 v2{0};
  glm::vec3 v3{0};
  glm::vec4 colour{0};
  engine::Ref<Recorder> recorder;
  std::vector<float> numbers;
  std::vector<engine::Binding> onClick;

  static void describe(engine::TypeRegistry& types) {
    types.add<AllFields>("AllFields")
        .field("f", &AllFields::f)
        .field("i", &AllFields::i)
        .field("b", &AllFields::b)
        .field("s", &AllFields::s)
        .field("v2", &AllFields::v2)
        .field("v3", &AllFields::v3)
        .field("colour", &AllFields::colour)
        .field("recorder", &AllFields::recorder)
        .field("numbers", &AllFields::numbers)
        .field("onClick", &AllFields::onClick);
  }
};

}  // namespace core_test
