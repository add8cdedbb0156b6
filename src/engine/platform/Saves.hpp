// Where the player's saves live (the store, the analytics and ad records), and making a write
// outlast the process. The desktop keeps them in the per-user folder SDL gives, and a committed
// write is already on disk; a page keeps them in a folder of the browser's file layer that the
// page mounts on IndexedDB before the game starts, and copies it there after each write.
#pragma once
#include <string>

namespace engine {

std::string defaultSavesFolder();
// After a write to the saves folder has returned: a closed tab loses at most the write in flight.
void savesWritten();

}  // namespace engine
