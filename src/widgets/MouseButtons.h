#pragma once
// The mouse buttons as the window and control events report them: 1 left, 2 right, 4 middle, summed.
#include <Qt>

inline int MouseButtonCode(Qt::MouseButtons buttons) {
    int code = 0;
    if (buttons & Qt::LeftButton) code |= 1;
    if (buttons & Qt::RightButton) code |= 2;
    if (buttons & Qt::MiddleButton) code |= 4;
    return code;
}

// True when, of those three, the right button alone is named.
inline bool RightButtonAlone(Qt::MouseButtons buttons) { return MouseButtonCode(buttons) == 2; }
