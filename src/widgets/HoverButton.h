#pragma once
// Push button with its own faces: flat or raised while idle, raised while the cursor is over it, sunken
// while the left button holds it, caption (and on request picture) in a highlight colour meanwhile.
#include <QImage>
#include <QKeySequence>
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

#include "widgets/HoverButtonDrawing.h"

// Access key of a caption: the character after the first single "&" ("&&" is a literal ampersand),
// empty when the caption ends in that "&"; nothing when the caption has no single "&".
std::optional<QString> AccessKeyFromCaption(const QString& caption);

// Property values by name, in the order they were written.
using HoverButtonProperties = QList<QPair<QString, QVariant>>;

class HoverButton : public QWidget {
    Q_OBJECT
  public:
    explicit HoverButton(QWidget* parent = nullptr);

    int appearance() const { return appearance_; }
    void setAppearance(int appearance);
    OleColor backColor() const { return backColor_; }
    void setBackColor(OleColor colour);
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    OleColor foreColor() const { return foreColor_; }
    void setForeColor(OleColor colour);
    OleColor highlightColor() const { return highlightColor_; }
    void setHighlightColor(OleColor colour);
    // Shows at the next drawing.
    bool highlightPicture() const { return highlightPicture_; }
    void setHighlightPicture(bool on);
    QPixmap mouseIcon() const { return mouseIcon_; }
    void setMouseIcon(const QPixmap& icon);
    // 0 default, 1 arrow, 2 cross, 3 I-beam, 4 icon, 5 size, 6 size NE-SW, 7 size N-S, 8 size NW-SE,
    // 9 size W-E, 10 up arrow, 11 hourglass, 12 no drop, 13 arrow and hourglass, 14 arrow and question,
    // 15 size all, 99 the mouse icon. A value beyond 16 bits is kept but leaves the pointer as it was.
    int mousePointer() const { return mousePointer_; }
    void setMousePointer(int pointer);
    QImage picture() const { return picture_; }
    void setPicture(const QImage& picture);
    bool rightToLeft() const { return rightToLeft_; }
    void setRightToLeft(bool on);
    // Kept and stored only: the picture holder they belong to is never visible, so neither shows. The
    // tool tip a host shows is the widget's own toolTip.
    QString toolTipText() const { return toolTipText_; }
    void setToolTipText(const QString& text);
    // kColorFromPicture keys on the picture's pixel (1, 1).
    OleColor transparentColor() const { return transparentColor_; }
    void setTransparentColor(OleColor colour);
    int whatsThisHelpID() const { return whatsThisHelpID_; }
    void setWhatsThisHelpID(int id);

    // The host shows this button as its default button.
    void setDisplayAsDefault(bool on);

    // Stored properties: Load sets every property, from the bag or its default; Save gives those that
    // differ from their defaults.
    void LoadProperties(const HoverButtonProperties& stored);
    HoverButtonProperties SaveProperties() const;

    // Face state, for the host and for tests.
    int ButtonMode() const { return buttonMode_; }
    bool ShowFocus() const { return showFocus_; }
    QString accessKey() const { return accessKey_; }
    bool isTrackingCursor() const { return timer1_.isActive(); }
    const QImage& face() const;

    // Where the tracking timer reads the cursor in screen pixels; QCursor::pos by default.
    void setCursorSource(std::function<QPoint()> source);

  public slots:
    // One tick of the tracking timer: back to Normal once the cursor is off the button.
    void Timer1_Timer();

  signals:
    void Click();
    void KeyDown(int keyCode, int shift);
    void KeyPress(int keyAscii);
    void KeyUp(int keyCode, int shift);
    // x and y in twips.
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    void Resize();
    void PropertyChanged(const QString& name);

  protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    // Asks for the face of mode as the properties stand now; it is drawn when it is first needed.
    void DrawButton(int mode);
    void DrawPendingFace() const;
    void Redraw() { DrawButton(buttonMode_); }
    void EndTracking();
    void ApplyMousePointer();
    void SetAccessKey(const QString& key);

    int buttonMode_ = ModePressed;
    bool showFocus_ = false;
    int appearance_ = 1;
    OleColor backColor_ = kColorBtnFace;
    QString caption_;
    OleColor foreColor_ = kColorBtnText;
    OleColor highlightColor_ = kColorBtnText;
    bool highlightPicture_ = false;
    QPixmap mouseIcon_;
    int mousePointer_ = 0;
    QImage picture_;
    bool rightToLeft_ = false;
    QString toolTipText_;
    OleColor transparentColor_ = 0x00FF0000;
    int whatsThisHelpID_ = 0;

    QString accessKey_;
    QKeySequence accessSequence_;
    int accessShortcutId_ = 0;
    QPoint holderPosition_{6, 6};
    // A face asked for and not yet drawn: its look, its size and where its caption reads the holder.
    mutable std::optional<HoverButtonLook> pendingLook_;
    QSize pendingSize_;
    QPoint pendingCaptionHolder_;
    mutable QImage face_;
    QTimer timer1_;
    std::function<QPoint()> cursorSource_;
};
