// The screens' guarded reads of the progress store: an index or a balance that an earlier build
// or a hand-edited store left out of range is shown corrected, with one error line naming the
// key, and never written back corrupted. Coins never wrap round past the largest balance.
#pragma once
#include <string>

namespace frontend {

// The stored integer under `key`; a value outside first..last reads as `corrected` and the
// screen says so once.
int readIndex(const std::string& key, int first, int last, int corrected, const char* screen);
// The highest unlocked level, 0..last: below 0 reads as 0 (level 0 is always open), above as last.
int readLockLevels(int last, const char* screen);
// The coin balance; a negative one reads as 0.
int readBalance(const char* screen);
// Adds `amount` coins and stores the sum, held at the largest balance instead of wrapping
// round; returns the stored balance.
int addCoins(int amount, const char* screen);
// Takes `price` coins when the balance covers it; false, with nothing written, otherwise.
bool spendCoins(int price, const char* screen);

}  // namespace frontend
