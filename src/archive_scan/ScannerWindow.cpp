// The window shared by the map and bot scanners.
#include "archive_scan/ScannerWindow.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "platform/Dialogs.h"
#include "services/Options.h"
#include "services/Services.h"
#include "widgets/Controls.h"

ScannerWindow::ScannerWindow(Services& services, const QString& name)
    : FixedDialog(name, 6435, 1680, services.MainWindowLookup()), services_(services) {}

void ScannerWindow::BuildControls() {
    LblInfo = new QLabel(this);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(TwipRect{360, 540, 5715, 315}.ToPixels());
    ProgressBar1->setTextVisible(false);
    CmdCancel = MakeButton(this, "CmdCancel", "Cancel", {3900, 1140, 1035, 315});
    CmdStart = MakeButton(this, "CmdStart", "Start", {5040, 1140, 1035, 315});
    connect(CmdCancel, &QPushButton::clicked, this, &ScannerWindow::CmdCancel_Click);
    connect(CmdStart, &QPushButton::clicked, this, &ScannerWindow::CmdStart_Click);
    // The window manager's close is Cancel, so it does nothing while a scan runs (the buttons are
    // disabled then, and the window paints and answers while unzip runs).
    SetCloseButton(CmdCancel);
    ShowStatusLine();
}

void ScannerWindow::ShowStatusLine() {
    LblInfo->setFont(QFont());
    LblInfo->setWordWrap(false);
    LblInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LblInfo->setGeometry(TwipRect{360, 300, 5700, 195}.ToPixels());
    ProgressBar1->show();
}

void ScannerWindow::showEvent(QShowEvent* e) {
    FixedDialog::showEvent(e);
    ShowStatusLine();
    ProgressBar1->setValue(0);
    LblInfo->setText(QStringLiteral("Ready for scan"));
}

void ScannerWindow::CmdCancel_Click() { hide(); }

void ScannerWindow::CmdStart_Click() { Scan(); }

void ScannerWindow::Scan() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CmdCancel->setEnabled(false);
    CmdStart->setEnabled(false);
    ShowStatusLine();  // a Start after a failure shows the phases and the bar again
    QString game = services_.options().Value().gameFolder;
    if (!game.endsWith(QLatin1Char('/'))) game += QLatin1Char('/');
    ScanProgress progress;
    progress.startPhase = [this](const QString& text, int maximum) {
        LblInfo->setText(text);
        ProgressBar1->setMaximum(maximum);
        ProgressBar1->setValue(0);
        QApplication::processEvents();
    };
    progress.showPhase = [this](const QString& text) {
        LblInfo->setText(text);
        QApplication::processEvents();
    };
    progress.setProgress = [this](int value) {
        ProgressBar1->setValue(value);
        QApplication::processEvents();
    };
    const ScanResult result = RunScan(game, progress);
    CmdCancel->setEnabled(true);
    CmdStart->setEnabled(true);
    QApplication::restoreOverrideCursor();
    if (!result.ok) {
        // The failure takes the bar's place too, wrapped, so all of it can be read; a long one (a deep path)
        // gets a smaller font rather than being cut.
        ProgressBar1->hide();
        LblInfo->setWordWrap(true);
        LblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        LblInfo->setGeometry(TwipRect{360, 120, 5715, 1140 - 120 - 60}.ToPixels());
        LblInfo->setText(FailureText(result.failure).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QFont smaller = LblInfo->font();
        while (LblInfo->heightForWidth(LblInfo->width()) > LblInfo->height() && smaller.pointSizeF() > 6) {
            smaller.setPointSizeF(smaller.pointSizeF() - 0.5);
            LblInfo->setFont(smaller);
        }
        services_.dialogs().Message(this, FailureText(result.failure), MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    QString text = QStringLiteral("Scan compleet");
    if (!result.skippedArchives.isEmpty())
        text += QStringLiteral("\r\n\r\nThese archives could not be read and were skipped:\r\n") +
                result.skippedArchives.join(QStringLiteral("\r\n"));
    services_.dialogs().Message(this, text, MsgButtons::Ok, MsgIcon::Information);
    hide();
}
