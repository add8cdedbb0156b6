/*
 * Turns a stored control binding into a live call: target, component and handler are looked up
 * anew on each invoke, and a removed target or absent component ends in a log line.
 */
#include "engine/core/Binding.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {

std::string Binding::describe() const {
  return component + "." + handler + (arg ? "(" + std::to_string(*arg) + ")" : "()");
}

void Binding::invoke() const {
  GameObject* object = target.get();
  if (!object) {
    log::error("binding " + describe() + ": its target object has been removed");
    return;
  }
  Component* c = object->getComponentByName(component);
  if (!c) {
    log::error("binding " + describe() + ": object '" + object->path() + "' has no " + component + " component");
    return;
  }
  object->runtime().callHandler(*c, handler, arg);
}

}  // namespace engine
