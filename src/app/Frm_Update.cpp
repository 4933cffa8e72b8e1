/*
 * Builds the update dialog and, each time it is shown, downloads the notice file into the
 * program's start directory, reads it back and shows it together with the version text.
 * BuildControls sets out the badge, the "Updates" group with its read-only text box, and the Ok
 * button. showEvent hands ShowUpdateNotice to FetchWhenShown. Any download or read failure
 * produces a single message and hides the window. Ok and a close through reject both go to
 * Command1_Click, which restores the pointer and cancels the transfer before hiding.
 */
#include "app/Frm_Update.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/AppServices.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/Twips.h"
#include "services/Services.h"
#include "services/WebAddresses.h"

namespace {

const QString kNoticeName = QStringLiteral("updates.dat");
constexpr qsizetype kLongestWrappedWord = 1000;

// A globe-like badge for the window's corner.
QPixmap UpdatePicture() {
    // The outer circle spans 3 to 29 on both axes, so it is centred at 16. The narrower ellipse
    // and the line at y 16 cross it through that centre as a meridian and an equator.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 70, 150), 2));
    p.setBrush(QColor(90, 150, 230));
    p.drawEllipse(QRectF(3, 3, 26, 26));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(10, 3, 12, 26));
    p.drawLine(QPointF(3, 16), QPointF(29, 16));
    return pm;
}

}  // namespace

Frm_Update::Frm_Update(AppServices& app)
    : FixedDialog(QStringLiteral("Frm_Update"), 6135, 3090, app.services().MainWindowLookup()), app_(app) {}

void Frm_Update::BuildControls() {
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(UpdatePicture());
    Picture1->setGeometry(TwipRect{120, 120, 480, 480}.ToPixels());

    Frame1 = new QGroupBox(QStringLiteral("Updates"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(TwipRect{720, 60, 5295, 2400}.ToPixels());
    auto* layout = new QVBoxLayout(Frame1);
    Txtupdate = new QPlainTextEdit;
    Txtupdate->setObjectName(QStringLiteral("Txtupdate"));
    Txtupdate->setReadOnly(true);
    Txtupdate->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(Txtupdate);

    Command1 = new QPushButton(QStringLiteral("Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(TwipRect{4920, 2580, 1095, 375}.ToPixels());
    connect(Command1, &QPushButton::clicked, this, &Frm_Update::Command1_Click);
}

void Frm_Update::Load() {}

void Frm_Update::showEvent(QShowEvent* e) {
    FixedDialog::showEvent(e);
    // The base handler runs first, so the window is already shown when the fetch is handed over.
    FetchWhenShown(this, e, [this] { ShowUpdateNotice(); });
}

void Frm_Update::reject() { Command1_Click(); }

void Frm_Update::ShowUpdateNotice() {
    // The text is cleared first, so an older notice is never left showing while the download runs
    // or after it fails.
    Txtupdate->clear();
    const QString folder = app_.services().paths().StartDirectory();
    // The notice is fetched from the "/updates/" path under its own name and saved with that name
    // in the start directory. The size is capped at kUpdateNoticeMaxBytes.
    const bool ok = app_.services().DownloadFile(HomePageAddress(), QStringLiteral("/updates/") + kNoticeName,
                                                 kNoticeName, folder, kUpdateNoticeMaxBytes);
    TextReadResult notice;
    // The file is read only after a successful download, with the same byte cap. The test that
    // follows catches both a failed download and a failed read.
    if (ok) notice = ReadTextLines(QDir(folder).filePath(kNoticeName), kUpdateNoticeMaxBytes);
    if (!ok || !notice.ok) {
        app_.services().dialogs().Message(this, kFileTransferError, MsgButtons::Ok, MsgIcon::Information);
        hide();
        return;
    }
    const QString text = BuildUpdateNoticeText(notice.lines, FormatVersionText());
    // Wrapping at word boundaries costs the square of a word's length; a word far wider than the box
    // is broken anywhere instead.
    Txtupdate->setWordWrapMode(HoldsWordLongerThan(text, kLongestWrappedWord)
                                   ? QTextOption::WrapAnywhere
                                   : QTextOption::WrapAtWordBoundaryOrAnywhere);
    Txtupdate->setPlainText(text);
}

void Frm_Update::Command1_Click() {
    // The pointer is restored and the transfer cancelled on every Ok, whether or not a download is
    // still running.
    app_.services().GetFile().RestorePointer();
    app_.services().GetFile().Cancel();
    hide();
}
