// Start-up of the program under a real X display (xcb on Xvfb): the time from starting the process to the
// first paint of its main window (the start window's 500 ms wait not counted), and the resident memory a
// second later, at rest. The floor is a main window that shows text (a menu bar, a label and a status bar),
// since text is what sets up the fonts; a bare main window, which never does, is a second line for
// information. All run as fresh processes, in turns, the one that goes first changing from round to round.
// What a large catalogue adds to the start is the program on a Menu.dat of 50,000 nodes against the same
// program on the default one, round by round.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "GeneratedFiles.h"
#include "Paired.h"

namespace {

constexpr double kStartWindowWaitMs = 500;
const int kCatalogueNodes = 50000;

// The median of what the first side took more than the second in the same round.
double MedianAdded(const std::vector<double>& with, const std::vector<double>& without) {
    std::vector<double> added;
    for (size_t i = 0; i < with.size() && i < without.size(); ++i) added.push_back(with[i] - without[i]);
    if (added.empty()) return 0;
    std::sort(added.begin(), added.end());
    return added[added.size() / 2];
}

// One line: memory added, in MiB, against a bound.
void PrintAddedMemory(const char* label, double mib, double targetMib) {
    char verdict[64];
    if (BenchShort())
        std::snprintf(verdict, sizeof verdict, "short run, target not checked");
    else
        std::snprintf(verdict, sizeof verdict, "target < %.3g MiB, %s", targetMib,
                      mib < targetMib ? "met" : "NOT MET");
    std::printf("%-52s %.1f MiB  %s\n", label, mib, verdict);
    std::fflush(stdout);
}

struct Outcome {
    bool ok = false;
    double paintMs = 0;
    double rssMb = 0;
    double instructions = -1;  // from the start to the first paint; -1 where the machine cannot count them
};

// A program folder with the shipped data and the network library, and a home whose options name a game folder
// that passes the program's test, so no question stops the start.
struct ProgramFolder {
    QTemporaryDir dir;
    QString program;
    bool ok = false;
    ProgramFolder() {
        const QString built = QStringLiteral(TARVANE_PROGRAM);
        const QString from = QFileInfo(built).absolutePath();
        QDir d(dir.path());
        for (const char* sub : {"program/configs", "home", "config/Tarvane", "data", "run", "game"})
            d.mkpath(sub);
        QFile::setPermissions(d.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        program = d.filePath("program/Tarvane");
        QFile ini(d.filePath("config/Tarvane/Tarvane.ini"));
        const QString network = QStringLiteral(TARVANE_NETWORK_LIBRARY);
        ok = QFile::copy(built, program) &&
             QFile::copy(from + "/Cvars.dat", d.filePath("program/Cvars.dat")) &&
             QFile::copy(network, d.filePath("program/" + QFileInfo(network).fileName())) &&
             QFile::copy(from + "/configs/Default.tvx", d.filePath("program/configs/Default.tvx")) &&
             QFile(d.filePath("game/Quake3.exe")).open(QIODevice::WriteOnly) &&
             ini.open(QIODevice::WriteOnly) &&
             ini.write("[Options]\nQuake3Path=" + d.filePath("game/").toUtf8() + "\n") > 0;
    }
};

Outcome StartOnce(const QString& program, const QString& home) {
    Outcome o;
    const QString out = home + "/probe.txt";
    QFile::remove(out);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("LD_PRELOAD", FIRST_PAINT_PROBE);
    env.insert("TARVANE_PROBE_OUT", out);
    env.insert("HOME", home + "/home");
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_RUNTIME_DIR", home + "/run");
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProgram(program);
    p.setWorkingDirectory(QFileInfo(program).absolutePath());
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    const auto started = std::chrono::steady_clock::now();
    p.start();
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return o;
    }
    QFile f(out);
    if (!f.open(QIODevice::ReadOnly)) return o;
    long long paintNs = -1, rssKb = -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> kv = line.split(' ');
        if (kv.size() != 2) continue;
        if (kv[0] == "paint_ns") paintNs = kv[1].toLongLong();
        if (kv[0] == "rss_kb") rssKb = kv[1].toLongLong();
        if (kv[0] == "instructions") o.instructions = kv[1].toDouble();
    }
    const long long startNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(started.time_since_epoch()).count();
    o.ok = paintNs > startNs && rssKb > 0;
    o.paintMs = (paintNs - startNs) / 1e6;
    o.rssMb = rssKb / 1024.0;
    return o;
}

// One program as the benchmark starts it, and its figures from each round.
struct Side {
    QString program;
    QString home;
    double waitMs = 0;  // what the program waits on purpose before its main window shows
    std::vector<double> paintMs{}, rssMb{}, instructions{};
    bool ok = true;
    void Run() {
        const Outcome o = StartOnce(program, home);
        ok = ok && o.ok;
        paintMs.push_back(o.paintMs - waitMs);
        rssMb.push_back(o.rssMb);
        if (o.instructions > 0) instructions.push_back(o.instructions);
    }
};

int RunUnderDisplay() {
    std::printf("Start-up under Xvfb (xcb), in turns, median ratio of the pairs of each round:\n");
    ProgramFolder folder;
    if (!folder.ok) {
        std::printf("FAILED: the program folder could not be made\n");
        return 1;
    }
    ProgramFolder catalogueFolder;
    const QString catalogueData = catalogueFolder.dir.filePath(QStringLiteral("data/Tarvane"));
    if (!catalogueFolder.ok || !QDir().mkpath(catalogueData) ||
        !WriteTextLines(catalogueData + QStringLiteral("/Menu.dat"),
                        GeneratedCatalogueLines(kCatalogueNodes))) {
        std::printf("FAILED: the program folder with the large catalogue could not be made\n");
        return 1;
    }
    QTemporaryDir textHome, bareHome;
    Side program{folder.program, folder.dir.path(), kStartWindowWaitMs};
    Side catalogue{catalogueFolder.program, catalogueFolder.dir.path(), kStartWindowWaitMs};
    Side text{QStringLiteral(TEXT_MAIN_WINDOW), textHome.path()};
    Side bare{QStringLiteral(BARE_MAIN_WINDOW), bareHome.path()};
    Side* sides[4] = {&program, &text, &bare, &catalogue};
    // A first start of each fills the disk cache; its figures do not count.
    for (Side* s : sides) {
        s->Run();
        s->paintMs.clear();
        s->rssMb.clear();
        s->instructions.clear();
    }
    const int kRounds = BenchSize(11, 1);
    for (int r = 0; r < kRounds; ++r)
        for (int i = 0; i < 4; ++i) sides[(r + i) % 4]->Run();
    if (!program.ok || !text.ok || !bare.ok || !catalogue.ok) {
        std::printf("FAILED: a start did not reach its first paint\n");
        return 1;
    }
    PrintPaired("start to first paint / a main window with text",
                SummarizePairs(program.paintMs, text.paintMs), 1.2);
    if (program.instructions.size() == program.paintMs.size() &&
        text.instructions.size() == text.paintMs.size())
        PrintPaired("instructions from main() to first paint / a main window with text",
                    SummarizePairs(program.instructions, text.instructions), 0, "instructions");
    else
        std::printf("%-52s not counted: this machine has no instruction counter\n",
                    "instructions from main() to first paint");
    PrintPaired("memory at rest (RSS) / a main window with text", SummarizePairs(program.rssMb, text.rssMb),
                1.15, "MB");
    PrintPaired("start to first paint / a bare QMainWindow", SummarizePairs(program.paintMs, bare.paintMs),
                0);
    PrintPaired("memory at rest (RSS) / a bare QMainWindow", SummarizePairs(program.rssMb, bare.rssMb), 0,
                "MB");
    PrintTime("added to the start by a 50,000-node catalogue",
              MedianAdded(catalogue.paintMs, program.paintMs), 60);
    PrintAddedMemory("  and to the memory at rest", MedianAdded(catalogue.rssMb, program.rssMb), 15);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("--under-display"))) return RunUnderDisplay();
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty()) {
        PrintNoRatio("start-up and memory under Xvfb", "no display: xvfb-run is not installed (xvfb, xauth)");
        return 0;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(xvfbRun, {"-a", app.applicationFilePath(), "--under-display"});
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit) {
        std::printf("FAILED: the start-up benchmark ended abnormally\n");
        return 1;
    }
    // xvfb-run ends with its own code when it gets no display; the benchmark then had nothing to say.
    if (p.exitCode() != 0 && p.exitCode() != 1) {
        PrintNoRatio("start-up and memory under Xvfb", "no display: Xvfb did not start");
        return 0;
    }
    return p.exitCode();
}
