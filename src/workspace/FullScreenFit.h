#pragma once

class QWidget;

// A full-screen window covers its screen to the device pixel. Qt sizes a
// window in scaled units: at a scale that does not divide the screen's
// pixels (1600 px at 150 % is 1066.67 units) the rounded size comes out one
// device pixel past the screen when no window manager places the window
// (a kiosk X session). The window is then given the screen's own device
// rectangle. A window manager that places full-screen windows itself
// already gives that rectangle, and nothing is changed.
class FullScreenFit
{
public:
    // True when the window is full screen and now covers exactly its
    // screen's device rectangle (or is not full screen: nothing to do).
    static bool coverScreen(QWidget *window);
};
