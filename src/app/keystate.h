#pragma once
#include <Qt>

#include <functional>

// The keyboard's live state: whether a key is held down at this moment (not
// a queued key event). Used at start, where holding D opens the data folder.
//
// Qt cannot read which letter keys are held on X11 or Wayland, so without a
// probe no key counts as held. A platform layer (or a test) installs a probe.
//
// Thread: GUI.
namespace KeyState {
bool isHeld(Qt::Key key);
// An empty probe returns to "nothing is held".
void setProbe(std::function<bool(Qt::Key)> probe);
} // namespace KeyState
