// A resize of the main window and a step of the divider's drag with 144 (the shipped Cvars.dat), 5,000 and
// 50,000 cvar names in the inline editor's list: the editor row is laid out at each, and its cost must not
// grow with the names (the widest name is measured when the names are loaded).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <memory>
#include <vector>

#include "BenchMain.h"
#include "BenchProgram.h"
#include "app/App.h"
#include "app/Frm_Tarvane.h"
#include "platform/TextFile.h"
#include "settings_lists/SettingsListCommands.h"

namespace {

// A shown main window whose cvar list holds `count` names: the shipped ones, then generated ones of the
// lengths real names have.
struct Program : BenchProgram {
    Frm_Tarvane* w = nullptr;
    int names = 0;
    int step = 0;

    explicit Program(int count) : names(count) {
        const QString cvars = dir.filePath(QStringLiteral("Cvars.dat"));
        QFile::copy(QStringLiteral(TARVANE_SOURCE_DATA "/Cvars.dat"), cvars);
        const TextReadResult shipped = ReadTextLines(cvars, 1 << 20);
        QStringList lines = shipped.lines;
        for (int i = int(lines.size()); i < count; ++i)
            lines << QStringLiteral("g_%1_%2").arg(QString(4 + i % 13, u'x')).arg(i);
        WriteTextLines(cvars, lines);
        // A game folder, so that the shown window asks nothing.
        QDir(dir.path()).mkpath(QStringLiteral("game"));
        QFile game(dir.filePath(QStringLiteral("game/quake3.exe")));
        game.open(QIODevice::WriteOnly);
        {
            OptionsStore options(dir.filePath(QStringLiteral("Tarvane.ini")));
            options.WriteOption(QStringLiteral("Quake3Path"), dir.filePath(QStringLiteral("game/")));
            options.WriteOption(QStringLiteral("Window Status"), QStringLiteral("0"));  // takes a resize
        }
        Start();
        // Every window's load step, as at the start: the cvar dialog's fills the editor's list.
        app->PreloadForms();
        app->FinishStartup();
        w = &app->FrmTarvane();
        w->show();
        QCoreApplication::processEvents();
    }
    // One resize of the window, to the other of two widths, and the layout it brings.
    double Resize() {
        const int width = ++step % 2 ? 1100 : 1200;
        const double ms = TimeMs([&] {
            w->resize(width, 700);
            QCoreApplication::processEvents();
        });
        Check(w->width() == width, "the window took the new width");
        return ms;
    }
    // One mouse move of the divider's drag (the position is taken from the divider's left edge), there and
    // back in turns.
    double DragStep() {
        const int x = ++step % 2 ? 20 : -20;
        const int before = w->Seperator->x();
        const double ms = TimeMs([&] { w->Seperator_MouseMove(1, x); });
        Check(w->Seperator->x() == before + x, "the divider moved");
        return ms;
    }
};

bool CompareSizes() {
    std::vector<std::unique_ptr<Program>> programs;
    const int largest = BenchSize(50000, 1000);
    for (int count : {144, BenchSize(5000, 500), largest})
        programs.push_back(std::make_unique<Program>(count));
    Check(programs.front()->w->settingsCommands->CmbCvar->count() == 144,
          "the shipped Cvars.dat holds 144 names");
    Check(programs.back()->w->settingsCommands->CmbCvar->count() == largest,
          "the largest list holds 50,000 names");
    const auto sizes = [&](double (Program::*work)()) {
        std::vector<SizedWork> s;
        for (auto& p : programs)
            s.push_back({Thousands(p->names) + " names", 1, [p = p.get(), work] { return (p->*work)(); }});
        return s;
    };
    std::printf("\nThe editor row's layout, by the cvar names in its list (in turns):\n");
    PrintGrowth("main window resize",
                RunSizesInTurns(sizes(&Program::Resize), {.minPairs = 9, .maxPairs = 60}), 1.5, "resize");
    PrintGrowth("divider drag step",
                RunSizesInTurns(sizes(&Program::DragStep), {.minPairs = 9, .maxPairs = 60}), 1.5, "step");
    return true;
}

}  // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv, CompareSizes); }
