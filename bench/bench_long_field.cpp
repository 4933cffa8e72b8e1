// A settings row whose description and help text are 5 MB each, in an open document of the shown main window:
// its tab shown and painted, and a click on the row that loads it into the inline editor and the help box.
// What the list, its tool tip and the help box show of such a field is bounded, so neither may take long.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

#include "BenchMain.h"
#include "BenchProgram.h"
#include "app/App.h"
#include "app/Frm_Tarvane.h"
#include "documents/ConfigDocument.h"
#include "documents/DocumentCommands.h"
#include "platform/TextFile.h"
#include "records/DocumentRows.h"
#include "services/MainTabs.h"
#include "settings_lists/SettingsListCommands.h"
#include "widgets/TabControl.h"

namespace {

// A short run takes a field of 64 KB and one round.
const int kFieldBytes = BenchSize(5 * 1024 * 1024, 64 * 1024);
const int kRuns = BenchSize(9, 1);

// The main window, shown, with a document open whose Server list holds the long row first and a short one
// after it.
struct Program : BenchProgram {
    Frm_Tarvane* w = nullptr;
    QString description, help;

    Program() {
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        // A game folder, so that the shown window asks nothing.
        QDir(dir.path()).mkpath(QStringLiteral("game"));
        QFile game(dir.filePath(QStringLiteral("game/quake3.exe")));
        game.open(QIODevice::WriteOnly);
        {
            OptionsStore options(dir.filePath(QStringLiteral("Tarvane.ini")));
            options.WriteOption(QStringLiteral("Quake3Path"), dir.filePath(QStringLiteral("game/")));
        }
        Start();
        app->PreloadForms();
        app->FinishStartup();
        app->options().Change().showMessageWhenModNotFound = 0;
        w = &app->FrmTarvane();
        w->resize(1000, 700);
        w->show();
        QCoreApplication::processEvents();

        for (int i = 0; description.size() < kFieldBytes; ++i)
            description += QStringLiteral("A long description, part %1. ").arg(i);
        help = QString(description).replace(QStringLiteral("description"), QStringLiteral("help text"));
        ConfigDocumentData d;
        d.Server = {{"seta", "sv_hostname", "Long", description, help, ""},
                    {"seta", "sv_maxclients", "16", "Short", "Short help", ""}};
        const QString path = dir.filePath(QStringLiteral("Data/Data1.tvx"));
        Check(WriteFileAtomically(path, SerializeConfigDocument(StoresOf(d)).bytes), "the document written");
        DocumentCommands& documents = *w->documents;
        const CatalogueNodeId node = documents.Catalogue().AddCatalogueNode(
            documents.Catalogue().Model().NodeAt(1), QStringLiteral("Long"), QStringLiteral("Data1.tvx"));
        documents.Catalogue().SelectNode(node);
        documents.Catalogue().ApplyTreeSelection();
        QCoreApplication::processEvents();
    }
    RowListView* Server() const { return w->settingsCommands->Server; }
    // From another tab to the Server tab, laid out and painted.
    double ShowServerTab() {
        w->TabMain->SetCurrentTab(MainTab::CommandLine);
        QCoreApplication::processEvents();
        return TimeMs([&] {
            w->TabMain->SetCurrentTab(MainTab::Server);
            QCoreApplication::processEvents();
            w->repaint();
        });
    }
    // A left click on the row, its press and release as the window gets them, and the paint after it.
    double ClickRow(int row) {
        RowListView* list = Server();
        const QPoint at = list->visualRect(list->model()->index(row, 1)).center();
        const auto send = [&](QEvent::Type type) {
            QMouseEvent e(
                type, QPointF(at), QPointF(list->viewport()->mapToGlobal(at)), Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton),
                Qt::NoModifier);
            QApplication::sendEvent(list->viewport(), &e);
        };
        return TimeMs([&] {
            send(QEvent::MouseButtonPress);
            send(QEvent::MouseButtonRelease);
            QCoreApplication::processEvents();
            w->repaint();
        });
    }
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool Compare() {
    Program p;
    p.ShowServerTab();  // the list is built when its tab is first shown
    Check(p.Server() != nullptr && p.Server()->model()->rowCount() == 2, "the document's Server rows shown");
    if (CheckFailures() != 0) return false;
    std::vector<double> shows, clicks;
    for (int i = 0; i < kRuns; ++i) {
        shows.push_back(p.ShowServerTab());
        p.ClickRow(1);  // the short row, so that the next click changes the editor's row
        clicks.push_back(p.ClickRow(0));
    }
    Check(p.w->settingsCommands->EditorRow() == 0, "the click loaded the long row");
    Check(p.w->settingsCommands->Rows().Settings(Category::Server)->At(0).description == p.description,
          "the row keeps its whole description");
    Check(p.w->TxtHelp->toPlainText().size() < 10000, "the help box shows a bounded part of the help text");
    std::printf("\nA settings row with a 5 MB description and help text (median of %d):\n", kRuns);
    PrintTime("  show its tab", Median(shows), 50);
    PrintTime("  click the row", Median(clicks), 50);
    return true;
}

}  // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv, Compare); }
