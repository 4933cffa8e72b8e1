// The map scanner window and its scan: levelshots, arena scripts, then the catalogue Maplist.dat.
#include "map_rotation/FrmMapScanner.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "app/App.h"
#include "app/Controls.h"
#include "app/Frm_Settings.h"
#include "map_rotation/MapScanRun.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"

FrmMapScanner::FrmMapScanner(App& app) : FixedDialog(app, QStringLiteral("FrmMapScanner"), 6435, 1680) {
    LblInfo = new QLabel(this);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    LblInfo->setGeometry(TwipRect{360, 300, 5700, 195}.ToPixels());
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(TwipRect{360, 540, 5715, 315}.ToPixels());
    ProgressBar1->setTextVisible(false);
    CmdCancel = MakeButton(this, "CmdCancel", "Cancel", {3900, 1140, 1035, 315});
    CmdStart = MakeButton(this, "CmdStart", "Start", {5040, 1140, 1035, 315});
    connect(CmdCancel, &QPushButton::clicked, this, &FrmMapScanner::CmdCancel_Click);
    connect(CmdStart, &QPushButton::clicked, this, &FrmMapScanner::CmdStart_Click);
}

void FrmMapScanner::Load() {}

void FrmMapScanner::showEvent(QShowEvent* e) {
    FixedDialog::showEvent(e);
    ProgressBar1->setValue(0);
    LblInfo->setText(QStringLiteral("Ready for scan"));
}

void FrmMapScanner::CmdCancel_Click() { hide(); }

void FrmMapScanner::CmdStart_Click() { ScanMaps(); }

void FrmMapScanner::StartPhase(const QString& text, int maximum) {
    LblInfo->setText(text);
    ProgressBar1->setMaximum(maximum);
    ProgressBar1->setValue(0);
    QApplication::processEvents();
}

void FrmMapScanner::SetProgress(int value) {
    ProgressBar1->setValue(value);
    QApplication::processEvents();
}

void FrmMapScanner::ScanMaps() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CmdCancel->setEnabled(false);
    CmdStart->setEnabled(false);
    QString game = app_.FrmSettings().GameFolder();
    if (!game.endsWith(QLatin1Char('/'))) game += QLatin1Char('/');
    MapScanProgress progress;
    progress.startPhase = [this](const QString& text, int maximum) { StartPhase(text, maximum); };
    progress.setProgress = [this](int value) { SetProgress(value); };
    const MapScanResult result = RunMapScan(app_.processes(), game, app_.paths().StartDirectory(), progress);
    CmdCancel->setEnabled(true);
    CmdStart->setEnabled(true);
    QApplication::restoreOverrideCursor();
    if (!result.ok) {
        const QString text = QStringLiteral("The map scan failed: ") + result.failure;
        LblInfo->setText(text);
        app_.dialogs().Message(this, text + QStringLiteral("\r\nThe earlier map list and levelshots were kept."),
                               MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    QString text = QStringLiteral("Scan compleet");
    if (!result.skippedArchives.isEmpty())
        text += QStringLiteral("\r\n\r\nThese archives could not be read and were skipped:\r\n") +
                result.skippedArchives.join(QStringLiteral("\r\n"));
    app_.dialogs().Message(this, text, MsgButtons::Ok, MsgIcon::Information);
    hide();
}

