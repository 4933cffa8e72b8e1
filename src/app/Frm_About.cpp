/*
 * Builds the about box: a side strip and a name plate drawn at their labels' size when shown, the
 * version centred on its design place, a thanks line, a banner, the home page link over an etched
 * line, and an Ok button that hides the dialog. BuildControls makes the controls and Load does
 * nothing. The dialog filters the events of each label it makes, so a pointer move over the link
 * underlines it, a move over the version, thanks line, banner or bare background clears the
 * underline, and a left release on the link opens the home page through the platform's processes.
 */
#include "app/Frm_About.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "app/AppServices.h"
#include "platform/Processes.h"
#include "platform/Twips.h"
#include "services/Downloader.h"
#include "services/Services.h"
#include "services/WebAddresses.h"
#include "widgets/HoverButtonDrawing.h"
#include "widgets/Pictures.h"

namespace {

// The product's name on a dark plate, for the top right.
QPixmap NamePlate(int width, int height) {
    QPixmap pm(width, height);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, QColor(40, 40, 40));
    g.setColorAt(1, QColor(120, 0, 0));
    p.fillRect(pm.rect(), g);
    p.setPen(QColor(240, 200, 120));
    const QString name = QStringLiteral("TARVANE");
    QFont f;
    f.setBold(true);
    // Half the plate's height, smaller where the desktop's font would run the name past the plate's sides.
    const int room = width - 2 * std::max(2, height / 12);
    int size = std::max(1, height / 2);
    // Steps down one pixel at a time until the name fits the room, stopping at size 1 however wide
    // it still is.
    for (;; --size) {
        f.setPixelSize(size);
        const QFontMetrics metrics(f, &pm);
        // The wider of the advance and the ink bounds is compared, so neither the spacing nor the
        // glyph overhang runs past the sides.
        if (size == 1 ||
            std::max(metrics.horizontalAdvance(name), metrics.boundingRect(name).width()) <= room)
            break;
    }
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, name);
    return pm;
}

// The two lines make one etched line: the inactive title bar's colour over the window background's.
constexpr int COLOR_INACTIVECAPTION = 3;

// One pixel high whatever the twip height, 6660 twips wide from 60 twips left; the colour comes
// from a system colour index resolved against the parent's palette.
QFrame* HorizontalLine(QWidget* parent, const char* name, int top, int systemColour) {
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(SystemColor(systemColour, parent->palette())));
    line->setPalette(pal);
    const QRect r = TwipRect{60, static_cast<double>(top), 6660, 15}.ToPixels();
    line->setGeometry(r.x(), r.y(), r.width(), 1);
    return line;
}

}  // namespace

Frm_About::Frm_About(AppServices& app)
    : FixedDialog(QStringLiteral("Frm_About"), 6795, 4650, app.services().MainWindowLookup()), app_(app) {}

void Frm_About::BuildControls() {
    // Tracking on the dialog and on each label delivers moves without a pressed button, which the
    // underline's on and off needs.
    setMouseTracking(true);

    auto label = [this](const char* name, const TwipRect& place) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(place.ToPixels());
        l->setMouseTracking(true);
        l->installEventFilter(this);
        return l;
    };

    Image3 = label("Image3", {120, 180, 2280, 3780});
    Image3->setScaledContents(true);
    Image3->setFrameShape(QFrame::Box);
    // Drawn from the label's pixel size when shown, so the picture follows the twip-to-pixel scale
    // instead of being stretched from a fixed size.
    SetPictureWhenShown(Image3, [l = Image3] { return SideStrip(l->width(), l->height()); });

    Image2 = label("Image2", {3300, 180, 2715, 1080});
    Image2->setScaledContents(true);
    SetPictureWhenShown(Image2, [l = Image2] { return NamePlate(l->width(), l->height()); });

    // A narrow design box whose centre ShowVersion keeps when it fits the label to the text.
    LBLversion = label("LBLversion", {4605, 1320, 90, 195});
    LBLversion->setAlignment(Qt::AlignCenter);
    QFont bold = LBLversion->font();
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    LBLversion->setFont(bold);

    // Zero size at first; adjustSize below grows it from this corner to its text.
    Label1 = label("Label1", {3660, 2280, 0, 0});
    Label1->setText(QStringLiteral("Thanks to all testers"));
    Label1->adjustSize();

    Image1 = label("Image1", {2640, 2640, 3990, 210});
    Image1->setScaledContents(true);
    Image1->setPixmap(StartBanner());

    Label4 = label("Label4", {3540, 3000, 0, 0});
    Label4->setText(HomePageAddress());
    QPalette blue = Label4->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label4->setPalette(blue);
    Label4->setCursor(Qt::PointingHandCursor);
    Label4->adjustSize();

    // The two tops are 15 twips apart, one line height, so the second line lies right under the
    // first.
    Line1 = HorizontalLine(this, "Line1", 4080, COLOR_INACTIVECAPTION);
    Line2 = HorizontalLine(this, "Line2", 4095, COLOR_WINDOW);

    Command1 = new QPushButton(QStringLiteral("Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(TwipRect{5520, 4260, 1095, 315}.ToPixels());
    connect(Command1, &QPushButton::clicked, this, &Frm_About::Command1_Click);
    SetCloseButton(Command1);
    // Runs last, once LBLversion stands at its design place, whose centre it needs.
    ShowVersion();
}

void Frm_About::Load() {}

void Frm_About::ShowVersion() {
    LBLversion->setText(QStringLiteral("Version ") + FormatVersionText());
    // Fitted to the text around its design-time centre.
    const int centre = LBLversion->geometry().center().x();
    LBLversion->adjustSize();
    // The label widens or narrows by adjustSize and moves left by half its new width, so its
    // middle stays on the old centre.
    LBLversion->move(centre - LBLversion->width() / 2, LBLversion->y());
}

void Frm_About::Label4_MouseMove() {
    QFont f = Label4->font();
    f.setUnderline(true);
    Label4->setFont(f);
}

void Frm_About::ClearLinkUnderline() {
    QFont f = Label4->font();
    f.setUnderline(false);
    Label4->setFont(f);
}

void Frm_About::Label4_Click() { app_.services().processes().ShellOpen(HomePageAddress()); }

// Hidden, not closed, so App keeps the same dialog for the next showing.
void Frm_About::Command1_Click() { hide(); }

bool Frm_About::eventFilter(QObject* watched, QEvent* e) {
    // Pointer moves over a control stop there: they must not reach the background's handler.
    if (e->type() == QEvent::MouseMove && watched != this && watched->parent() == this) {
        if (watched == Label4)
            Label4_MouseMove();
        else if (watched == LBLversion || watched == Label1 || watched == Image1)
            ClearLinkUnderline();
        // Consumed for each filtered child, Image2 and Image3 included, where the underline is
        // left as it was.
        return true;
    }
    if (e->type() == QEvent::MouseButtonRelease && watched == Label4) {
        const auto* me = static_cast<QMouseEvent*>(e);
        // Only a left release still inside the link opens it, so dragging off before releasing
        // cancels; any release over the link is consumed.
        if (me->button() == Qt::LeftButton && Label4->rect().contains(me->position().toPoint()))
            Label4_Click();
        return true;
    }
    return FixedDialog::eventFilter(watched, e);
}

void Frm_About::mouseMoveEvent(QMouseEvent* e) {
    // A move over the bare background clears the underline, so leaving the link across a gap turns
    // it off.
    ClearLinkUnderline();
    FixedDialog::mouseMoveEvent(e);
}
