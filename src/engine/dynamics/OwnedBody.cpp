/*
 * Switches or destroys the held body through the current physics system; without one, release
 * still clears the id.
 */
#include "engine/dynamics/OwnedBody.hpp"

#include "engine/dynamics/Physics.hpp"

namespace engine {

void OwnedBody::setEnabled(bool enabled) const {
  if (Physics* p = Physics::current(); p && id) p->world().setEnabled(id, enabled);
}

void OwnedBody::release() {
  if (Physics* p = Physics::current(); p && id) {
    p->unbind(userId);
    p->world().destroyBody(id);
  }
  id = {};
}

}  // namespace engine
