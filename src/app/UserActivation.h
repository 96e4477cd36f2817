#pragma once

class QWidget;

namespace rollavox {

// Asks the window manager to make the window active on the user's behalf, as a taskbar does. A
// window manager that prevents focus stealing refuses a program's own request once the user has
// worked in another window since; a later copy started by the user is the user's request. False
// where there is no such request (not on X11); the window is then activated the usual way.
bool ActivateForUser(QWidget& window);

}  // namespace rollavox
