#include "app/Frm_Start.h"

#include <QGuiApplication>
#include <QScreen>

#include "app/AppServices.h"
#include "platform/Twips.h"
#include "widgets/Pictures.h"

Frm_Start::Frm_Start(AppServices& app)
    : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::Tool), app_(app) {
    setObjectName(QStringLiteral("Frm_Start"));
    setFixedSize(TwipsToPixels(5790), TwipsToPixels(1005));
    Picture1 = new QLabel(this);
    Picture1->setPixmap(StartBanner());
    Picture1->move(TwipsToPixels(360), TwipsToPixels(420));
    Picture1->adjustSize();
    Wait = new QTimer(this);
    Wait->setInterval(500);
    // Half a second, not the up to 25 ms more a coarse timer may take.
    Wait->setTimerType(Qt::PreciseTimer);
    connect(Wait, &QTimer::timeout, this, [this] { app_.FinishStartup(); });
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
}

void Frm_Start::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The start window is shown once; its first activation preloads the other windows.
    if (preloaded_) return;
    preloaded_ = true;
    QTimer::singleShot(0, this, [this] { app_.PreloadForms(); });
}
