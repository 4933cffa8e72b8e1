/*
 * Implements the hover button's behaviour. Each property setter stores its value, asks for a fresh
 * face through DrawButton (directly or through Redraw) when the value shows on the face, and emits
 * PropertyChanged with the property's name. DrawButton only records a pending look, size and
 * caption holder; DrawPendingFace draws the image later, when paintEvent or face() needs it, by
 * calling DrawButtonFace. Mouse moves start a 1 ms timer. Its ticks, and a deferred check after a
 * Leave event, return the face to Normal once the cursor is off the button. Press, release and
 * move events switch between the Pressed, Hover and Normal faces and are passed on as signals with
 * coordinates in twips.
 */
#include "widgets/HoverButton.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <limits>

#include "platform/TextFile.h"
#include "platform/Twips.h"
#include "widgets/MouseButtons.h"

namespace {

// These are the defaults that LoadProperties falls back on and SaveProperties compares against. A
// value equal to its default is left out of the saved list.
const QString kDefaultCaption = QStringLiteral("HvButton1");
constexpr int kDefaultAppearance = 1;
constexpr OleColor kDefaultTransparentColor = 0x00FF0000;

// Packs the modifiers into the shift value of the key and mouse signals: Shift adds 1, Control 2
// and Alt 4, so Shift+Alt gives 5.
int ShiftValue(Qt::KeyboardModifiers modifiers) {
    int value = 0;
    if (modifiers & Qt::ShiftModifier) value |= 1;
    if (modifiers & Qt::ControlModifier) value |= 2;
    if (modifiers & Qt::AltModifier) value |= 4;
    return value;
}

// Maps a MousePointer number to a Qt cursor shape. The values 0 and 99, and any unlisted value,
// give nothing here; ApplyMousePointer handles 0 and 99 itself and leaves the cursor alone for the
// rest.
std::optional<Qt::CursorShape> PointerShape(int pointer) {
    switch (pointer) {
        case 1:
        case 4:
            return Qt::ArrowCursor;
        case 2:
            return Qt::CrossCursor;
        case 3:
            return Qt::IBeamCursor;
        case 5:
        case 15:
            return Qt::SizeAllCursor;
        case 6:
            return Qt::SizeBDiagCursor;
        case 7:
            return Qt::SizeVerCursor;
        case 8:
            return Qt::SizeFDiagCursor;
        case 9:
            return Qt::SizeHorCursor;
        case 10:
            return Qt::UpArrowCursor;
        case 11:
            return Qt::WaitCursor;
        case 12:
            return Qt::ForbiddenCursor;
        case 13:
            return Qt::BusyCursor;
        case 14:
            return Qt::WhatsThisCursor;
        default:
            return std::nullopt;
    }
}

// Looks a property up by name, ignoring case, so "caption" finds a stored "Caption". When a name
// appears twice, the first entry in the list wins.
const QVariant* FindStored(const HoverButtonProperties& stored, const QString& name) {
    for (const auto& [key, value] : stored) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return &value;
    }
    return nullptr;
}

}  // namespace

// Scans each "&" in turn and steps two past a doubled "&&". For "A&&B&c" the search passes the
// pair at index 1, stops at index 4 and gives "c".
std::optional<QString> AccessKeyFromCaption(const QString& caption) {
    qsizetype from = 0;
    while (true) {
        const qsizetype at = caption.indexOf(QLatin1Char('&'), from);
        if (at < 0) return std::nullopt;
        // A trailing single "&" gives an empty key rather than none, which makes SetAccessKey drop
        // any grabbed shortcut.
        if (at + 1 >= caption.size()) return QString();
        if (caption.at(at + 1) != QLatin1Char('&')) return QString(caption.at(at + 1));
        from = at + 2;
    }
}

// Mouse tracking lets moves with no button held reach mouseMoveEvent and start the hover tracking.
// Loading an empty bag runs every setter with its default, which also asks for the first face.
HoverButton::HoverButton(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    timer1_.setInterval(1);
    connect(&timer1_, &QTimer::timeout, this, &HoverButton::Timer1_Timer);
    // The default size is 1200 by 360 twips, converted to pixels.
    resize(TwipsToPixels(1200), TwipsToPixels(360));
    LoadProperties({});
}

void HoverButton::setAppearance(int appearance) {
    appearance_ = appearance;
    Redraw();
    emit PropertyChanged(QStringLiteral("Appearance"));
}

void HoverButton::setBackColor(OleColor colour) {
    backColor_ = colour;
    Redraw();
    emit PropertyChanged(QStringLiteral("BackColor"));
}

void HoverButton::setCaption(const QString& caption) {
    caption_ = caption;
    // A caption with no single "&" keeps the previous access key. Only a caption that ends in a
    // single "&" clears it.
    if (const std::optional<QString> key = AccessKeyFromCaption(caption)) SetAccessKey(*key);
    Redraw();
    emit PropertyChanged(QStringLiteral("Caption"));
}

void HoverButton::setForeColor(OleColor colour) {
    foreColor_ = colour;
    Redraw();
    emit PropertyChanged(QStringLiteral("ForeColor"));
}

void HoverButton::setHighlightColor(OleColor colour) {
    highlightColor_ = colour;
    Redraw();
    emit PropertyChanged(QStringLiteral("HighlightColor"));
}

void HoverButton::setHighlightPicture(bool on) {
    highlightPicture_ = on;
    emit PropertyChanged(QStringLiteral("HighlightPicture"));
}

void HoverButton::setMouseIcon(const QPixmap& icon) {
    mouseIcon_ = icon;
    ApplyMousePointer();
    emit PropertyChanged(QStringLiteral("MouseIcon"));
}

void HoverButton::setMousePointer(int pointer) {
    mousePointer_ = pointer;
    ApplyMousePointer();
    emit PropertyChanged(QStringLiteral("MousePointer"));
}

void HoverButton::setPicture(const QImage& picture) {
    picture_ = picture;
    Redraw();
    emit PropertyChanged(QStringLiteral("Picture"));
}

void HoverButton::setRightToLeft(bool on) {
    rightToLeft_ = on;
    Redraw();
    emit PropertyChanged(QStringLiteral("RightToLeft"));
}

void HoverButton::setToolTipText(const QString& text) {
    toolTipText_ = text;
    emit PropertyChanged(QStringLiteral("ToolTipText"));
}

void HoverButton::setWhatsThisHelpID(int id) {
    whatsThisHelpID_ = id;
    emit PropertyChanged(QStringLiteral("WhatsThisHelpID"));
}

void HoverButton::setTransparentColor(OleColor colour) {
    transparentColor_ = colour;
    Redraw();
    emit PropertyChanged(QStringLiteral("TransparentColor"));
}

// Shares showFocus_ with focus in and focus out, so the next focus change overrides this value. It
// emits no PropertyChanged.
void HoverButton::setDisplayAsDefault(bool on) {
    showFocus_ = on;
    Redraw();
}

void HoverButton::setCursorSource(std::function<QPoint()> source) { cursorSource_ = std::move(source); }

void HoverButton::ApplyMousePointer() {
    // A value that does not fit 16 bits leaves the pointer as it was.
    if (mousePointer_ < std::numeric_limits<qint16>::min() ||
        mousePointer_ > std::numeric_limits<qint16>::max())
        return;
    // 0 returns to the inherited cursor. 99 uses the mouse icon, or the inherited cursor when no
    // icon is set. Any other value without a listed shape leaves the cursor as it was.
    if (mousePointer_ == 0) {
        unsetCursor();
    } else if (mousePointer_ == 99) {
        if (mouseIcon_.isNull())
            unsetCursor();
        else
            setCursor(QCursor(mouseIcon_));
    } else if (const std::optional<Qt::CursorShape> shape = PointerShape(mousePointer_)) {
        setCursor(*shape);
    }
}

// An equal key returns early, so the shortcut is not released and grabbed again. Otherwise the old
// grab is released before the new one is made, and an empty key leaves no grab, with the id at 0.
void HoverButton::SetAccessKey(const QString& key) {
    if (key == accessKey_) return;
    if (accessShortcutId_ != 0) releaseShortcut(accessShortcutId_);
    accessShortcutId_ = 0;
    accessKey_ = key;
    // The mnemonic sequence built here is the one event() compares incoming shortcuts against. An
    // empty result is not grabbed.
    accessSequence_ = key.isEmpty() ? QKeySequence() : QKeySequence::mnemonic(QLatin1Char('&') + key);
    if (!accessSequence_.isEmpty()) accessShortcutId_ = grabShortcut(accessSequence_);
}

// Sets every property in a fixed order, so loading emits PropertyChanged once per property, except
// Enabled and Font, which go through the QWidget setters.
void HoverButton::LoadProperties(const HoverButtonProperties& stored) {
    auto value = [&](const char* name, const QVariant& fallback) {
        const QVariant* found = FindStored(stored, QLatin1String(name));
        return found ? *found : fallback;
    };
    setAppearance(value("Appearance", kDefaultAppearance).toInt());
    setBackColor(value("BackColor", kColorBtnFace).toUInt());
    setCaption(value("Caption", kDefaultCaption).toString());
    setEnabled(value("Enabled", true).toBool());
    setForeColor(value("ForeColor", kColorBtnText).toUInt());
    // An empty font takes the host's font.
    setFont(value("Font", QFont()).value<QFont>());
    setHighlightColor(value("HighlightColor", kColorBtnText).toUInt());
    setHighlightPicture(value("HighlightPicture", false).toBool());
    setMouseIcon(value("MouseIcon", QPixmap()).value<QPixmap>());
    setMousePointer(value("MousePointer", 0).toInt());
    setPicture(value("Picture", QImage()).value<QImage>());
    setRightToLeft(value("RightToLeft", false).toBool());
    setToolTipText(value("ToolTipText", QString()).toString());
    setTransparentColor(value("TransparentColor", kDefaultTransparentColor).toUInt());
    setWhatsThisHelpID(value("WhatsThisHelpID", 0).toInt());
}

// Appends only the values that differ from their defaults, in an order that differs from Load's.
// This works because Load finds each entry by name.
HoverButtonProperties HoverButton::SaveProperties() const {
    HoverButtonProperties saved;
    auto add = [&](const char* name, const QVariant& value, bool isDefault) {
        if (!isDefault) saved.append({QLatin1String(name), value});
    };
    // Enabled is read from WA_ForceDisabled, so a button that is disabled only through a disabled
    // parent still saves as enabled.
    const bool enabled = !testAttribute(Qt::WA_ForceDisabled);
    // The font counts as default when it equals the parent's font, or the application font when
    // there is no parent. This mirrors the empty QFont that Load falls back on.
    const QFont hostFont = parentWidget() ? parentWidget()->font() : QApplication::font();
    add("Appearance", appearance_, appearance_ == kDefaultAppearance);
    // The third argument of add means "skip". Since enabled is the default, only false is saved.
    add("Enabled", enabled, enabled);
    add("BackColor", backColor_, backColor_ == kColorBtnFace);
    add("Caption", caption_, caption_ == kDefaultCaption);
    add("ForeColor", foreColor_, foreColor_ == kColorBtnText);
    add("Font", font(), font() == hostFont);
    add("HighlightColor", highlightColor_, highlightColor_ == kColorBtnText);
    add("HighlightPicture", highlightPicture_, !highlightPicture_);
    add("Picture", picture_, picture_.isNull());
    add("RightToLeft", rightToLeft_, !rightToLeft_);
    add("TransparentColor", transparentColor_, transparentColor_ == kDefaultTransparentColor);
    add("MouseIcon", mouseIcon_, mouseIcon_.isNull());
    add("MousePointer", mousePointer_, mousePointer_ == 0);
    add("ToolTipText", toolTipText_, toolTipText_.isEmpty());
    add("WhatsThisHelpID", whatsThisHelpID_, whatsThisHelpID_ == 0);
    return saved;
}

void HoverButton::DrawButton(int mode) {
    buttonMode_ = mode;
    // Setting the properties of a button asks for a face each time; only the face that is shown is
    // drawn, from the look it was asked with.
    if (width() <= 0 || height() <= 0) {
        // A widget with no area has no face, so the pending look and the old face are both
        // dropped.
        pendingLook_.reset();
        face_ = QImage();
        update();
        return;
    }
    HoverButtonLook look;
    look.mode = mode;
    look.showFocus = showFocus_;
    // hostRunning is always true here, so DrawButtonFace draws the focus rectangle whenever
    // showFocus is set.
    look.hostRunning = true;
    look.appearance = appearance_;
    look.enabled = isEnabled();
    look.rightToLeft = rightToLeft_;
    look.highlightPicture = highlightPicture_;
    look.backColor = backColor_;
    look.foreColor = foreColor_;
    look.highlightColor = highlightColor_;
    look.transparentColor = transparentColor_;
    look.caption = caption_;
    look.font = font();
    look.picture = picture_;
    look.palette = palette();
    pendingLook_ = std::move(look);
    pendingSize_ = size();
    // The caption reads the holder where the previous face left it; the picture then moves it.
    pendingCaptionHolder_ = holderPosition_;
    if (!picture_.isNull())
        holderPosition_ = PicturePosition(height(), picture_.height(), mode == ModePressed);
    update();
}

// Declared const so that face() and painting can draw on demand. It writes the mutable face_ and
// clears pendingLook_, so each request is drawn at most once.
void HoverButton::DrawPendingFace() const {
    if (!pendingLook_) return;
    face_ = QImage(pendingSize_, QImage::Format_RGB32);
    // Text on the face is measured and drawn at the screen's resolution.
    face_.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    face_.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    // DrawButtonFace moves the holder it is given. Passing a local copy keeps that move from
    // reaching holderPosition_, which only DrawButton moves.
    QPoint holder = pendingCaptionHolder_;
    DrawButtonFace(face_, *pendingLook_, holder);
    pendingLook_.reset();
}

// Draws any pending face first, so callers see the face as the properties stand now, even before a
// paint.
const QImage& HoverButton::face() const {
    DrawPendingFace();
    return face_;
}

void HoverButton::Timer1_Timer() {
    // Reads the cursor from the source given to setCursorSource when one is set, otherwise from
    // QCursor::pos.
    const QPoint global = cursorSource_ ? cursorSource_() : QCursor::pos();
    const QPoint at = mapFromGlobal(global);
    // Both ends count as inside: the column just right of the button and the row below it too.
    const bool inside = at.x() >= 0 && at.x() <= width() && at.y() >= 0 && at.y() <= height();
    // Only leaving the button ends the tracking; while the cursor is inside, mouse moves switch
    // the faces, not the timer. For a 100-pixel-wide button, x = 100 still counts as inside and x
    // = 101 ends the tracking.
    if (!inside) EndTracking();
}

// Stops the timer and asks for the Normal face only when the face is not already Normal, so a
// repeated call asks for nothing.
void HoverButton::EndTracking() {
    timer1_.stop();
    if (buttonMode_ != ModeNormal) DrawButton(ModeNormal);
}

bool HoverButton::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        // This is the shortcut grabbed for the access key. It is consumed even when the button is
        // disabled, in which case no Click is emitted.
        if (!accessSequence_.isEmpty() && shortcut->key() == accessSequence_) {
            if (isEnabled()) emit Click();
            return true;
        }
    }
    if (event->type() == QEvent::Leave) {
        // Some desktops stop reporting the cursor once it is off the program's windows, so the tracking
        // would never see it go: leaving the window is leaving the button. Checked once the window has
        // had its own leave.
        QTimer::singleShot(0, this, [this] {
            // The check does nothing once tracking has ended. While the cursor is still over
            // another part of the same window, the tracking stays on and the timer ends it later.
            if (timer1_.isActive() && !window()->underMouse()) EndTracking();
        });
    }
    return QWidget::event(event);
}

// Enabled state, font and palette all feed into the look, so a change to any of them asks for a
// new face in the current mode.
void HoverButton::changeEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::EnabledChange:
        case QEvent::FontChange:
        case QEvent::PaletteChange:
            Redraw();
            break;
        default:
            break;
    }
    QWidget::changeEvent(event);
}

void HoverButton::paintEvent(QPaintEvent*) {
    // A pending face, or the last face, whose size differs from the widget's is asked for again at
    // the current size before painting. A null face paints nothing.
    if ((pendingLook_ ? pendingSize_ : face_.size()) != size()) Redraw();
    DrawPendingFace();
    QPainter painter(this);
    if (!face_.isNull()) painter.drawImage(0, 0, face_);
}

// A resize always returns to the Normal face, even while the cursor is over the button or the
// button is pressed.
void HoverButton::resizeEvent(QResizeEvent*) {
    DrawButton(ModeNormal);
    emit Resize();
}

void HoverButton::mousePressEvent(QMouseEvent* event) {
    const int button = MouseButtonCode(event->button());
    // Only the left button (code 1) sinks the face. Every press is still reported, with its
    // position converted from pixels to twips.
    if (button == 1) DrawButton(ModePressed);
    const QPointF at = event->position();
    emit MouseDown(button, ShiftValue(event->modifiers()), float(at.x() * kTwipsPerPixel),
                   float(at.y() * kTwipsPerPixel));
}

void HoverButton::mouseReleaseEvent(QMouseEvent* event) {
    const int button = MouseButtonCode(event->button());
    // Release returns to Normal, not Hover; the next move over the button brings the hover face
    // back.
    if (button == 1) DrawButton(ModeNormal);
    const QPointF at = event->position();
    emit MouseUp(button, ShiftValue(event->modifiers()), float(at.x() * kTwipsPerPixel),
                 float(at.y() * kTwipsPerPixel));
    // A click is a left press and release over the button; at that moment the face is Normal.
    if (button == 1 && rect().contains(at.toPoint())) emit Click();
}

void HoverButton::mouseMoveEvent(QMouseEvent* event) {
    // Only no button held (0) or the left button alone (1) switch the face; any other code leaves
    // the face as it is.
    const int buttons = MouseButtonCode(event->buttons());
    if (!timer1_.isActive()) {
        // The move that starts the tracking draws nothing; the next one shows the state.
        timer1_.start();
    } else if (buttons == 0) {
        if (buttonMode_ != ModeHover) DrawButton(ModeHover);
    } else if (buttons == 1) {
        if (buttonMode_ != ModePressed) DrawButton(ModePressed);
    }
    const QPointF at = event->position();
    emit MouseMove(buttons, ShiftValue(event->modifiers()), float(at.x() * kTwipsPerPixel),
                   float(at.y() * kTwipsPerPixel));
}

// KeyDown carries the Qt key code. KeyPress follows only when the first character of the text has
// a Windows-1252 byte, which it passes as a value from 0 to 255.
void HoverButton::keyPressEvent(QKeyEvent* event) {
    emit KeyDown(event->key(), ShiftValue(event->modifiers()));
    const QString text = event->text();
    if (!text.isEmpty() && IsCp1252Encodable(text.left(1)))
        emit KeyPress(static_cast<unsigned char>(EncodeCp1252(text.left(1)).at(0)));
    // Accepting the event keeps the key from propagating to the parent widget.
    event->accept();
}

void HoverButton::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeat sends KeyDown again each time, but KeyUp is sent only on the real release.
    if (!event->isAutoRepeat()) emit KeyUp(event->key(), ShiftValue(event->modifiers()));
    event->accept();
}

void HoverButton::focusInEvent(QFocusEvent* event) {
    // Focus shows the focus rectangle and, in Hover or Pressed, the extra frame. Losing focus
    // clears them, including any value set by setDisplayAsDefault.
    showFocus_ = true;
    Redraw();
    QWidget::focusInEvent(event);
}

void HoverButton::focusOutEvent(QFocusEvent* event) {
    showFocus_ = false;
    Redraw();
    QWidget::focusOutEvent(event);
}
