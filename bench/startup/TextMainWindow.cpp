// The floor of the start-up benchmark: a main window that shows text, as every real program does: a menu
// bar, a label and a status bar. Text is what sets up the fonts, which a bare window never does.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    QMenu* file = w.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("Open"));
    file->addAction(QStringLiteral("Exit"));
    w.menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("About"));
    w.setCentralWidget(new QLabel(QStringLiteral("A main window with text")));
    w.statusBar()->showMessage(QStringLiteral("Ready"));
    w.resize(729, 545);
    w.show();
    return app.exec();
}
