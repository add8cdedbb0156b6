/*
 * Schedules its scene change at start through the handler name registered in describe, using the
 * time field as delay.
 */
#include "frontend/splash.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"

void splash::start() { invoke("loadlevel", time); }

void splash::loadlevel() { runtime().loadScene("MainMenu"); }

void splash::describe(engine::TypeRegistry& types) {
  types.add<splash>("splash").field("time", &splash::time).handler("loadlevel", &splash::loadlevel);
}
