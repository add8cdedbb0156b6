// The libFuzzer entry of one target, chosen when the program is built (CARPARK_FUZZ_TARGET).
#include <cstdlib>

#include "inputs/FuzzInputs.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::useContent(CARPARK_FUZZ_CONTENT);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::Target* target = fuzz::findTarget(CARPARK_FUZZ_TARGET);
  if (!target) std::abort();
  return target->run(data, size);
}
