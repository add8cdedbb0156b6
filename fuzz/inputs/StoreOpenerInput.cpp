// A progress store file as it could be found on a player's machine: opened (or moved aside),
// every key the game reads read as both types, and a write that must read back.
#include <cstdlib>
#include <fstream>

#include "FuzzInputs.hpp"
#include "engine/store/ProgressStore.hpp"
#include "progress/Keys.hpp"

namespace fuzz {

int storeOpener(const std::uint8_t* data, std::size_t size) {
  const std::string dir = scratch("store_opener");
  std::ofstream(dir + "/progress.db", std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                               static_cast<std::streamsize>(size));
  auto store = engine::ProgressStore::open(dir);
  for (const char* key : {progress::GameStart, progress::Policy, progress::Shadow, progress::AudioListenerValue,
                          progress::CurrentPlayer, progress::CurrentLevel, progress::LockLevels, progress::MVCash,
                          progress::UIPattern, "K", "F"}) {
    store->getInt(key);
    store->getFloat(key);
  }
  store->setInt(progress::MVCash, 12345);
  store->setFloat(progress::AudioListenerValue, 0.75f);
  if (store->getInt(progress::MVCash) != 12345 || store->getFloat(progress::AudioListenerValue) != 0.75f) {
    std::abort();  // a write that returned must read back
  }
  return 0;
}

}  // namespace fuzz
