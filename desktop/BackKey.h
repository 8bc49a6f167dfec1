#pragma once

namespace desktop {

// The back action of the keyboard's Esc key, as a phone's back button: it closes the dialog on top (a guide
// may hold it open), or else cancels the skill point chooser, or else pauses a battle, or else asks in the camp
// whether to quit ("Yes" ends the game). False when nothing took it; the window then closes.
bool RunBackAction();

} // namespace desktop
