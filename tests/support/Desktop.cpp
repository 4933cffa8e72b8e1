// Child runs on a display of their own, and the waits and window-manager actions they use.
#include "support/Desktop.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace {

bool Installed(const char* program) {
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

QString Quoted(const QString& s) {
    QString q = s;
    q.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + q + u'\'';
}

bool Run(const QString& program, const QStringList& arguments, QString* output = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(kDesktopWaitMs)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    if (output) *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

#if QT_CONFIG(xcb)
// Which windows of this program hold the X input focus, as the focus events tell when they are handled.
class FocusWatch : public QAbstractNativeEventFilter {
  public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t kind = e->response_type & 0x7f;
        if (kind != XCB_FOCUS_IN && kind != XCB_FOCUS_OUT) return false;
        const auto* f = reinterpret_cast<const xcb_focus_in_event_t*>(e);
        // Events only because the pointer is over a window say nothing about the focus (Qt skips them too).
        if (f->detail == XCB_NOTIFY_DETAIL_POINTER || f->detail == XCB_NOTIFY_DETAIL_POINTER_ROOT ||
            f->detail == XCB_NOTIFY_DETAIL_NONE)
            return false;
        focused[f->event] = kind == XCB_FOCUS_IN;
        return false;
    }
    QHash<quint32, bool> focused;
};

FocusWatch* Focus() {
    static FocusWatch* watch = nullptr;
    if (!watch && qGuiApp) {
        watch = new FocusWatch;  // kept to the end, as the filter list refers to it
        qGuiApp->installNativeEventFilter(watch);
    }
    return watch;
}
#endif

}  // namespace

bool DesktopToolsInstalled() { return Installed("Xvfb") && Installed("openbox"); }

bool WindowToolsInstalled() { return Installed("xdotool") && Installed("xprop"); }

QString RunOnDesktop(const QStringList& cycles, const QProcessEnvironment& environment, bool& ok) {
    QTemporaryDir scratch;
    // Xvfb picks a free display itself and tells it once it takes connections (xvfb-run -a guesses one,
    // and two runs started together can guess the same); openbox tells it manages the screen.
    QString script =
        QStringLiteral(
            "s=%1\n"
            "Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>\"$s/display\" 2>\"$s/xvfb.log\" &\n"
            "xvfb=$!; wm=\n"
            "trap 'kill $wm $xvfb 2>/dev/null; wait' EXIT\n"
            "until [ -s \"$s/display\" ]; do\n"
            "  kill -0 $xvfb 2>/dev/null || { echo 'Xvfb did not start'; cat \"$s/xvfb.log\"; exit 1; }\n"
            "  sleep 0.05\n"
            "done\n"
            "export DISPLAY=:$(cat \"$s/display\")\n"
            "openbox --startup \"touch '$s/wm-ready'\" >/dev/null 2>&1 &\n"
            "wm=$!\n"
            "until [ -e \"$s/wm-ready\" ]; do\n"
            "  kill -0 $wm 2>/dev/null || { echo 'openbox did not start'; exit 1; }\n"
            "  sleep 0.05\n"
            "done\n")
            .arg(Quoted(scratch.path()));
    for (const QString& filter : cycles)
        script += QStringLiteral("%1 --gtest_also_run_disabled_tests --gtest_filter=%2 || exit 1\n")
                      .arg(Quoted(QCoreApplication::applicationFilePath()), Quoted(filter));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(environment);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("XAUTHORITY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(scratch.path());  // the current folder may be a removed temporary one
    p.start(QStringLiteral("sh"), {QStringLiteral("-c"), script});
    // A bound for the whole run, well inside the test runner's own.
    const bool finished = p.waitForFinished(900000);
    if (!finished) {
        p.kill();
        p.waitForFinished();
    }
    ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromLocal8Bit(p.readAll());
}

bool WaitFor(const std::function<bool()>& state, int timeoutMs) {
#if QT_CONFIG(xcb)
    Focus();  // from the first wait on, before any event of the child's windows is handled
#endif
    return QTest::qWaitFor(state, timeoutMs);
}

bool Framed(QWidget* w) {
    const QWindow* window = w->windowHandle();
    return window && window->isExposed() && !window->frameMargins().isNull();
}

bool HasTheFocus(QWidget* w) {
#if QT_CONFIG(xcb)
    return Focus() && Focus()->focused.value(quint32(w->winId())) && w->isActiveWindow();
#else
    return w->isActiveWindow();
#endif
}

QRect ClientArea(QWidget* w) { return w->windowHandle() ? w->windowHandle()->geometry() : QRect(); }

QRect OuterFrame(QWidget* w) { return w->windowHandle() ? w->windowHandle()->frameGeometry() : QRect(); }

QRect CentredOn(const QRect& on, QWidget* w) {
    return QRect(on.center() - QRect(QPoint(), w->size()).center(), w->size());
}

bool Xdotool(const QStringList& arguments) { return Run(QStringLiteral("xdotool"), arguments); }

bool AtWindowManager(QWidget* w, const QStringList& command, const QStringList& then) {
    return Xdotool(command + QStringList{QString::number(w->winId())} + then);
}

QString WindowProperty(QWidget* w, const char* name) {
    QString out;
    Run(QStringLiteral("xprop"),
        {QStringLiteral("-id"), QString::number(w->winId()), QString::fromLatin1(name)}, &out);
    return out.trimmed();
}

bool ClickAt(const QPoint& global) {
    return Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                    QString::number(global.y()), QStringLiteral("click"), QStringLiteral("1")});
}
