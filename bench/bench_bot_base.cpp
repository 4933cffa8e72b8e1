// What a large BotBase.dat adds to the start: the local bot database read and checked line by line while its
// window is created, which stays unbuilt until the operator opens it. At 10, 5,000 and 50,000 bots; the cost
// per bot must not grow with the bots, and 50,000 bots may add at most 40 ms and 8 MB. The floor is the
// file's read alone. With --start-once N [file [--open]] the program starts once on N bots (a copy of the
// file, when given), builds the window's list with --open, and ends: for a profiler, and for the peak memory
// of a whole start.
#include <malloc.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "BenchProgram.h"
#include "GeneratedFiles.h"
#include "app/Frm_Tarvane.h"
#include "bot_management/BotDatabaseFile.h"
#include "bot_management/Frm_LocalBotDatabase.h"
#include "bot_management/LocalBotDatabase.h"
#include "widgets/RowListView.h"

namespace {

constexpr double kMB = 1024.0 * 1024.0;

// A started program on a BotBase.dat of `count` generated bots; its local bot database window is created
// by the start, as always, and never opened.
struct Program : BenchProgram {
    int bots = 0;
    QString file;

    // From `source` when given: a copy, which makes no bots in memory before the start.
    explicit Program(int count, const QString& source = {})
        : bots(count), file(dir.filePath(QStringLiteral("BotBase.dat"))) {
        if (source.isEmpty())
            Check(WriteTextLines(file, GeneratedBotLines(count)), "BotBase.dat written");
        else
            Check(QFile::copy(source, file), "BotBase.dat copied");
        // A game folder, so that the start asks nothing.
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
        QCoreApplication::processEvents();
        Check(Unbuilt(), "the start leaves the local bot database's window unbuilt");
    }
    Frm_LocalBotDatabase& Local() { return app->FrmLocalBotDatabase(); }
    LocalBotDatabase& Database() { return app->LocalBots(); }
    bool Unbuilt() { return Local().findChild<QWidget*>(QStringLiteral("LocalBots")) == nullptr; }
    // The window as the start leaves it before its load: nothing read yet.
    void Empty() {
        const QString away = file + QStringLiteral(".away");
        Check(QFile::rename(file, away), "BotBase.dat moved away");
        Database().Load();
        Check(QFile::rename(away, file), "BotBase.dat back");
    }
    // The bots' part of the start: the window's load step, from a window that holds nothing yet.
    double Load() {
        Empty();
        const double ms = TimeMs([&] { Database().Load(); });
        Check(Unbuilt(), "the load leaves the window unbuilt");
        return ms;
    }
    double ReadFile() {
        return TimeMs(
            [&] { Check(ReadRegularFile(file, kLocalBotDatabaseMaxBytes).ok, "BotBase.dat was read"); });
    }
};

double HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd);
}

// The peak resident memory of this process so far (the kernel's high-water mark), in bytes.
double PeakResident() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() * 1024.0;
    return 0;
}

// The peak resident memory of this program started once on a copy of `file` (of `bots` bots), in bytes; 0
// when it failed.
double PeakOfAStart(const QString& file, int bots) {
    QProcess start;
    start.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--start-once"), QString::number(bots), file});
    if (!start.waitForFinished(120000) || start.exitStatus() != QProcess::NormalExit || start.exitCode() != 0)
        return 0;
    const QByteArray out = start.readAllStandardOutput();
    const qsizetype at = out.lastIndexOf("peak resident ");
    return at < 0 ? 0 : out.mid(at + 14).trimmed().toDouble();
}

bool CompareSizes() {
    std::printf(
        "\nBotBase.dat read at start into the unopened local bot database, by its bots (in turns):\n");
    const int kLarge = BenchSize(50000, 500);
    ProgramsBySize<Program> programs({10, BenchSize(5000, 50), kLarge}, &Program::bots, &Program::Load);
    Program& largest = programs.Largest();
    const GrowthResult growth = RunSizesInTurns({programs.sizes[1], programs.sizes[2]},
                                                {.minPairs = 7, .maxPairs = 40, .minSeconds = 3.0});
    PrintGrowth("the bots' load at start", growth, 1.3, "bot");
    const PairedResult added =
        RunPairedTimed([&] { return largest.Load(); }, [&] { return programs.programs[0]->Load(); },
                       {.minPairs = 7, .maxPairs = 40, .minSeconds = 2.0});
    PrintTime("added to the start by 50,000 bots (over 10)", added.aMs - added.bMs, 40);
    const PairedResult floor =
        RunPairedTimed([&] { return largest.Load(); }, [&] { return largest.ReadFile(); },
                       {.minPairs = 7, .maxPairs = 40, .minSeconds = 2.0});
    PrintPaired("  the same / reading BotBase.dat alone (the floor)", floor, 0);
    PrintTime("  the floor: reading 50,000 bots", floor.bMs, 0);

    // Memory: what the load holds once done, counted by the allocator, and the peak of whole starts.
    largest.Empty();
    malloc_trim(0);
    const double before = HeapInUse();
    largest.Database().Load();
    const double held = (HeapInUse() - before) / kMB;
    std::printf("%-52s %.1f MB  (file %.1f MB)  %s\n", "memory the load of 50,000 bots holds", held,
                double(QFileInfo(largest.file).size()) / kMB,
                BenchShort() ? "short run, target not checked"
                : held <= 8  ? "target <= 8 MB, met"
                             : "target <= 8 MB, NOT MET");
    std::vector<double> peaks;
    for (int round = 0; round < BenchSize(3, 1); ++round) {
        const double many = PeakOfAStart(largest.file, kLarge),
                     few = PeakOfAStart(programs.programs[0]->file, 10);
        Check(many > 0 && few > 0, "the starts ran");
        peaks.push_back((many - few) / kMB);
    }
    std::sort(peaks.begin(), peaks.end());
    std::printf("%-52s %.1f MB  (median of %zu pairs of starts)  %s\n",
                "peak memory added to a start by 50,000 bots (over 10)", peaks[peaks.size() / 2],
                peaks.size(),
                BenchShort()                   ? "short run, target not checked"
                : peaks[peaks.size() / 2] <= 8 ? "target <= 8 MB, met"
                                               : "target <= 8 MB, NOT MET");

    // The rows are made when the operator first opens the window: every bot, in the file's order, and the
    // list over them.
    const double listMs = TimeMs([&] { largest.Local().LocalBots.get(); });
    const RowList<BotEntry>& rows = largest.Database().Rows();
    Check(largest.Local().LocalBots->model()->rowCount() == kLarge && rows.Count() == kLarge,
          "the opened window lists every bot");
    const QStringList lines = GeneratedBotLines(kLarge);
    const auto rowOf = [](const QString& line) {
        const QStringList f = SplitFields(line);
        return BotEntry{f[0], f[1], f[2], f[3], f[4]};
    };
    Check(rows.At(0) == rowOf(lines[0]) && rows.At(kLarge - 1) == rowOf(lines[kLarge - 1]),
          "the list's first and last rows are the file's");
    PrintTime("the local bot database's list of 50,000 bots at its first opening", listMs, 40);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && argc <= 5 && std::strcmp(argv[1], "--start-once") == 0) {
        const int count = std::atoi(argv[2]);
        const QString source = argc >= 4 ? QString::fromLocal8Bit(argv[3]) : QString();
        const bool open = argc == 5 && std::strcmp(argv[4], "--open") == 0;
        return RunOffscreenBenchmarks(argc = 1, argv, [count, source, open] {
            Program p(count, source);
            if (open)
                Check(p.Local().LocalBots->model()->rowCount() == count, "the opened window lists every bot");
            std::printf("peak resident %.0f\n", PeakResident());
            return true;
        });
    }
    return RunOffscreenBenchmarks(argc, argv, CompareSizes);
}
