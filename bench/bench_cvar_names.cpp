// What a large Cvars.dat adds to the start: the names read, sorted, put in both cvar lists, and the widest
// measured at the main window's first layout. At 144 (the shipped file), 5,000 and 50,000 names; the cost
// per name must not grow with the names, and 50,000 names may add at most 40 ms. The floor is the file's
// read alone. With --start-once N the program starts once on N names and ends (for a profiler).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <memory>

#include "BenchMain.h"
#include "BenchProgram.h"
#include "GeneratedFiles.h"
#include "app/Frm_Tarvane.h"
#include "settings_lists/CvarNames.h"
#include "settings_lists/Frm_EditVariable.h"
#include "settings_lists/SettingsListCommands.h"

namespace {

// A shown main window on a Cvars.dat of `count` names: the shipped ones, then generated ones. The cvar
// dialog's own list is filled when the dialog is first built, which the start does not do: it stays
// unbuilt here.
struct Program : BenchProgram {
    Frm_Tarvane* w = nullptr;
    int names = 0;
    int step = 0;
    QString cvars;

    explicit Program(int count) : names(count), cvars(dir.filePath(QStringLiteral("Cvars.dat"))) {
        QFile::copy(QStringLiteral(TARVANE_SOURCE_DATA "/Cvars.dat"), cvars);
        WriteTextLines(cvars, GeneratedCvarNames(ReadTextLines(cvars, kCvarNamesMaxBytes).lines, count));
        // A game folder, so that the shown window asks nothing.
        QDir(dir.path()).mkpath(QStringLiteral("game"));
        QFile(dir.filePath(QStringLiteral("game/quake3.exe"))).open(QIODevice::WriteOnly);
        {
            OptionsStore options(dir.filePath(QStringLiteral("Tarvane.ini")));
            options.WriteOption(QStringLiteral("Quake3Path"), dir.filePath(QStringLiteral("game/")));
            options.WriteOption(QStringLiteral("Window Status"), QStringLiteral("0"));
        }
        Start();
        app->PreloadForms();
        app->FinishStartup();
        w = &app->FrmTarvane();
        QCoreApplication::processEvents();
        Check(w->settingsCommands->CmbCvar->count() == count, "the main window's list holds every name");
    }
    // The names' part of the start: Cvars.dat read into both lists, and the window's next layout, in which
    // the widest name is measured.
    double Load() {
        const int width = ++step % 2 ? 1100 : 1200;
        const double ms = TimeMs([&] {
            app->FrmEditVariable().LoadCvarNames();
            w->resize(width, 700);
            QCoreApplication::processEvents();
        });
        Check(w->width() == width, "the window took the new width");
        Check(w->settingsCommands->CmbCvar->count() == names, "the main window's list holds every name");
        return ms;
    }
    double ReadFile() {
        return TimeMs([&] { Check(ReadCvarNames(cvars).has_value(), "Cvars.dat was read"); });
    }
};

bool CompareSizes() {
    std::printf(
        "\nCvars.dat read into both cvar lists and the widest name measured, by its names (in turns):\n");
    ProgramsBySize<Program> programs({144, BenchSize(5000, 500), BenchSize(50000, 1000)}, &Program::names,
                                     &Program::Load);
    Program& largest = programs.Largest();
    const GrowthResult small = RunSizesInTurns({programs.sizes[1], programs.sizes[2]},
                                               {.minPairs = 7, .maxPairs = 40, .minSeconds = 3.0});
    PrintGrowth("the names' load at start", small, 1.3, "name");
    const PairedResult added =
        RunPairedTimed([&] { return largest.Load(); }, [&] { return programs.programs[0]->Load(); },
                       {.minPairs = 7, .maxPairs = 40, .minSeconds = 2.0});
    PrintTime("added to the start by 50,000 names (over 144)", added.aMs - added.bMs, 40);
    const PairedResult floor =
        RunPairedTimed([&] { return largest.Load(); }, [&] { return largest.ReadFile(); },
                       {.minPairs = 7, .maxPairs = 40, .minSeconds = 2.0});
    PrintPaired("  the same / reading Cvars.dat alone (the floor)", floor, 0);
    PrintTime("  the floor: reading 50,000 names", floor.bMs, 0);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--start-once") == 0) {
        const int count = std::atoi(argv[2]);
        return RunOffscreenBenchmarks(argc = 1, argv, [count] {
            Program p(count);
            return true;
        });
    }
    return RunOffscreenBenchmarks(argc, argv, CompareSizes);
}
