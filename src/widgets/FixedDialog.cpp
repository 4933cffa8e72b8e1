#include "widgets/FixedDialog.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QShowEvent>
#include <QTimer>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

#include "platform/Twips.h"

namespace {

void RestoreMinimised(QWidget* w) { w->setWindowState(w->windowState() & ~Qt::WindowMinimized); }

#if QT_CONFIG(xcb)
// A window manager may minimise a modal dialog. The windows it blocks then take no input at all and the
// program looks hung, so a mouse press on any of them brings the dialog back. Qt drops such a press
// before any widget sees it: it is watched for among the X events.
class MinimisedModalWatch : public QAbstractNativeEventFilter {
  public:
    explicit MinimisedModalWatch(xcb_connection_t* c) {
        static const char name[] = "XInputExtension";
        xcb_query_extension_reply_t* r =
            xcb_query_extension_reply(c, xcb_query_extension(c, sizeof name - 1, name), nullptr);
        if (r && r->present) xinputOpcode_ = r->major_opcode;
        free(r);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || !IsButtonPress(static_cast<const xcb_generic_event_t*>(message)))
            return false;
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (!modal || !modal->isMinimized()) return false;
        // After the press is through: a window's state is not changed inside the delivery of an event.
        QTimer::singleShot(0, qApp, [modal] {
            if (!modal || !modal->isVisible() || !modal->isMinimized()) return;
            RestoreMinimised(modal);
            modal->raise();
            modal->activateWindow();
        });
        return false;
    }

  private:
    bool IsButtonPress(const xcb_generic_event_t* e) const {
        const uint8_t kind = e->response_type & 0x7f;
        if (kind == XCB_BUTTON_PRESS) return true;
        // Qt takes the mouse through the X input extension where the server has it.
        constexpr uint16_t kXIButtonPress = 4;
        if (kind != XCB_GE_GENERIC || xinputOpcode_ < 0) return false;
        const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(e);
        return ge->extension == xinputOpcode_ && ge->event_type == kXIButtonPress;
    }

    int xinputOpcode_ = -1;
};

// One watch for the program's run, installed with the first dialog on an X display.
void WatchForMinimisedModal() {
    static MinimisedModalWatch* watch = nullptr;
    if (watch || !qGuiApp) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    watch = new MinimisedModalWatch(x11->connection());  // kept to the end, as the filter list refers to it
    qGuiApp->installNativeEventFilter(watch);
}
#else
void WatchForMinimisedModal() {}
#endif

}  // namespace

FixedDialog::FixedDialog(const QString& name, int widthTwips, int heightTwips,
                         std::function<QWidget*()> centreOn)
    : QDialog(nullptr), centreOn_(std::move(centreOn)) {
    setObjectName(name);
    setWindowTitle(name);  // a placeholder; start-up sets the real title
    // No minimise or maximise hint; the close hint so the window manager's close reaches reject().
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
    WatchForMinimisedModal();
}

void FixedDialog::reject() {
    if (closeButton_)
        closeButton_->click();  // does nothing while the button is disabled
    else
        QDialog::reject();
}

void FixedDialog::setVisible(bool visible) {
    // Every opening brings back a dialog the window manager minimised: shown as it is it would stay out of
    // sight (and, opened modal, leave the program looking hung). Before the showing, so that a hidden
    // dialog opens as usual.
    if (visible) EnsureBuilt();
    if (visible && isMinimized()) RestoreMinimised(this);
    QDialog::setVisible(visible);
}

void FixedDialog::EnsureBuilt() {
    if (built_) return;
    built_ = true;  // before the building, which reaches its own controls
    BuildControls();
}

bool FixedDialog::event(QEvent* e) {
    // A show from the window system is a restore after a minimise: the dialog did not open again.
    if (e->type() == QEvent::Show && e->spontaneous()) return true;
    return QDialog::event(e);
}

void FixedDialog::showEvent(QShowEvent* e) {
    // The client area is placed, not the frame: a window manager frames the window only after the
    // first showing, and placing the frame would move an unchanged dialog by its title bar when reopened.
    const QWidget* centre = centreOn_ ? centreOn_() : nullptr;
    if (centre && centre->isVisible())
        setGeometry(QRect(centre->frameGeometry().center() - rect().center(), size()));
    QDialog::showEvent(e);
}

void FixedDialog::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        e->ignore();
        return;
    }
    QDialog::keyPressEvent(e);
}
