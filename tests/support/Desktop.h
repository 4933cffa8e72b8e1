#pragma once
// Tests on a real desktop: Xvfb with the openbox window manager, which frames a window some time after it
// is shown (the offscreen platform knows the frame at once) and offers a close and a minimise of its own.
// A parent test runs child tests of its own program on a display of their own; the children wait for the
// window states they check (mapped, framed, standing where expected), never for a time, so that they hold
// on a machine at any load.
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Xvfb and openbox.
bool DesktopToolsInstalled();
// xdotool plays the operator at the window manager, xprop reads what a window asked it for.
bool WindowToolsInstalled();

// Runs this test program once per filter in `cycles` (disabled tests included), one after the other on a
// new display with openbox, with `environment` added. Returns the combined output; `ok` tells whether
// every run passed.
QString RunOnDesktop(const QStringList& cycles, const QProcessEnvironment& environment, bool& ok);

// The bound on every wait of a child run: long enough for the most loaded machine, reached only when the
// state never comes.
constexpr int kDesktopWaitMs = 90000;

// Processes events until `state` holds; false when the bound passed first.
bool WaitFor(const std::function<bool()>& state, int timeoutMs = kDesktopWaitMs);

// The window is mapped and the window manager has framed it.
bool Framed(QWidget* w);
// The window manager has given w's window the input focus, and this program has taken in that hand-over
// (a window that a modal one blocks passes its focus on to the modal window when it loses it: a window
// minimised before that hand-over has come through is at once asked back by the program).
bool HasTheFocus(QWidget* w);
// The client area and the outer frame as the window system reported them last. (QWidget::frameGeometry()
// is brought up to date only by the next move or resize Qt delivers to the widget: right after the window
// manager framed a window it can still be the bare client area, or older.)
QRect ClientArea(QWidget* w);
QRect OuterFrame(QWidget* w);
// Where a dialog of w's size opens: its client area centred on the outer frame `on`.
QRect CentredOn(const QRect& on, QWidget* w);

// The operator at the window manager: an xdotool command, then options, on w's window, then what follows.
// False when xdotool failed or did not end within the bound.
bool AtWindowManager(QWidget* w, const QStringList& command, const QStringList& then = {});
// xdotool with the given arguments.
bool Xdotool(const QStringList& arguments);
// A property of w's window as xprop prints it.
QString WindowProperty(QWidget* w, const char* name);
// A real click of the left button at a point of the screen.
bool ClickAt(const QPoint& global);
