/*
 * Reads progress values through range checks and changes the coin balance on top of those reads. A
 * corrected value is logged and returned, while the store itself changes only in addCoins and
 * spendCoins.
 */
#include "frontend/StoredProgress.hpp"

#include <limits>

#include "engine/core/Log.hpp"
#include "engine/store/ProgressStore.hpp"
#include "progress/Keys.hpp"

namespace frontend {

int readIndex(const std::string& key, int first, int last, int corrected, const char* screen) {
  const int value = engine::prefs::getInt(key);
  if (value >= first && value <= last) return value;
  engine::log::error(std::string(screen) + ": stored \"" + key + "\" " + std::to_string(value) + " is outside " +
                     std::to_string(first) + ".." + std::to_string(last) + "; using " + std::to_string(corrected));
  return corrected;
}

int readLockLevels(int last, const char* screen) {
  // Read ahead of readIndex to choose the correction: with last 29, a stored -3 gives 0, 1000
  // gives 29 and 12 stays 12.
  const int stored = engine::prefs::getInt(progress::LockLevels);
  return readIndex(progress::LockLevels, 0, last, stored < 0 ? 0 : last, screen);
}

int readBalance(const char* screen) {
  const int value = engine::prefs::getInt(progress::HighScore);
  if (value >= 0) return value;
  engine::log::error(std::string(screen) + ": stored \"HighScore\" " + std::to_string(value) +
                     " is below 0; showing 0 coins");
  return 0;
}

int addCoins(int amount, const char* screen) {
  const int balance = readBalance(screen);
  constexpr int most = std::numeric_limits<int>::max();
  int sum = balance;
  // Compares by subtraction because balance + amount could itself overflow: adding 200 to
  // 2147483600 is caught, as the limit there is 2147483447. An amount of 0 or less leaves the sum
  // at the balance.
  if (amount > 0 && balance > most - amount) {
    engine::log::error(std::string(screen) + ": " + std::to_string(balance) + " + " + std::to_string(amount) +
                       " coins would pass the largest balance; holding " + std::to_string(most));
    sum = most;
  } else if (amount > 0) {
    sum = balance + amount;
  }
  engine::prefs::setInt(progress::HighScore, sum);
  return sum;
}

bool spendCoins(int price, const char* screen) {
  // A negative price would raise the balance when subtracted, so it is refused before the store is
  // read.
  if (price < 0) {
    engine::log::error(std::string(screen) + ": a price of " + std::to_string(price) + " coins is refused");
    return false;
  }
  const int balance = readBalance(screen);
  if (balance < price) return false;
  engine::prefs::setInt(progress::HighScore, balance - price);
  return true;
}

}  // namespace frontend
