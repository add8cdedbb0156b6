// Who drives the frames. On the desktop the game's own loop calls the step until it says stop;
// in a browser the page's animation frames call it and this returns at once: nothing may block
// the page's thread. Also how the end of a scripted run reaches whoever started it.
#pragma once
#include <functional>
#include <string>

namespace engine {

// Calls `step` once a displayed frame until it returns false, then `finish` once, whose code
// the desktop returns. The page's loop outlives the caller: `step` and `finish` must own or
// outlive all they use. `asFastAsPossible`: frames follow each other without waiting for the
// display (a scripted run).
int runFrameLoop(std::function<bool()> step, std::function<int()> finish, bool asFastAsPossible);

// Whether a scripted run in a window goes as fast as frames can be made on the fixed clock of a
// headless run (a page, whose scripts are its tests), rather than at the display's pace.
bool scriptedRunsUnpaced();

// The end of a script of player actions: an empty failure for one that passed. The desktop
// tells through the exit code; a page writes "script passed" or "script failed: ..." to its
// console, where its tests wait for it.
void reportScriptEnd(const std::string& failure);

}  // namespace engine
