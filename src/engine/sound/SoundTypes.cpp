/*
 * Publishes the sound component to the type registry through AudioSource::describe().
 */
#include "engine/sound/SoundTypes.hpp"

#include "engine/sound/AudioSource.hpp"

namespace engine {

void registerSoundTypes(TypeRegistry& types) { AudioSource::describe(types); }

}  // namespace engine
