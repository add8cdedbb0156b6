// Drags on the free part of the screen, handed to the enabled orbit cameras.
#include "vehicle/CameraDragArea.hpp"

#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "vehicle/CarOrbitCamera.hpp"

namespace vehicle {

void CameraDragArea::pointerDrag(const engine::PointerEvent& e) {
  std::vector<CarOrbitCamera*> cameras;
  runtime().visitActive([&](engine::GameObject& o) {
    if (auto* cam = o.getComponent<CarOrbitCamera>(); cam && cam->enabled()) cameras.push_back(cam);
  });
  for (CarOrbitCamera* cam : cameras) cam->orbit(e.delta);
}

void CameraDragArea::describe(engine::TypeRegistry& types) { types.add<CameraDragArea>("CameraDragArea"); }

}  // namespace vehicle
