// Menu.dat is written after every change of the catalogue: one change (an Add MOD or a rename) at 500,
// 5,000 and 50,000 nodes, whose cost per node must not grow with the catalogue, against the atomic write of
// the same bytes (the floor); and the catalogue's read at start with 5,000 nodes. The program folders lie in
// memory where the machine has /dev/shm: a disk's sync, some milliseconds whatever the size, would hide the
// program's own work in the growth.
#include <QFile>
#include <QFileInfo>

#include "BenchMain.h"
#include "BenchProgram.h"
#include "GeneratedFiles.h"
#include "app/Frm_Tarvane.h"
#include "documents/CatalogueTree.h"
#include "documents/DocumentCommands.h"
#include "documents/ModCatalogue.h"
#include "platform/TextFile.h"

namespace {

// The program on a Menu.dat of `count` nodes, read as at start.
struct Program : BenchProgram {
    CatalogueTree* tree = nullptr;
    int nodes = 0;
    QString menu;
    QByteArray bytes;

    explicit Program(int count) : nodes(count), menu(dir.filePath(QStringLiteral("Menu.dat"))) {
        WriteTextLines(menu, GeneratedCatalogueLines(count));
        bytes = ReadRegularFile(menu, kModCatalogueMaxBytes).bytes;
        Start();
        tree = &app->FrmTarvane().documents->Catalogue();
        Check(tree->Model().Count() == count, "the catalogue holds every node");
    }
    // One change: the catalogue written as after an Add MOD or a rename.
    double Change() {
        const double ms = TimeMs([this] { tree->CatalogueChanged(); });
        Check(QFileInfo(menu).size() == bytes.size(), "Menu.dat was written whole");
        return ms;
    }
    double WriteBytes() {
        return TimeMs([this] { Check(WriteFileAtomically(menu, bytes), "the atomic write"); });
    }
    // The read at start, into an emptied tree.
    double Load() {
        while (tree->Model().Count() > 0)
            tree->RemoveCatalogueNode(tree->Model().NodeAt(tree->Model().Count()));
        const double ms = TimeMs([this] { tree->LoadModCatalogue(); });
        Check(tree->Model().Count() == nodes, "the load read every node");
        return ms;
    }
};

bool Compare() {
    std::printf("\nMenu.dat written after one change of the catalogue, by its nodes (in turns):\n");
    ProgramsBySize<Program> programs({500, BenchSize(5000, 1000), BenchSize(50000, 2000)}, &Program::nodes,
                                     &Program::Change);
    const GrowthResult growth =
        RunSizesInTurns(programs.sizes, {.minPairs = 7, .maxPairs = 40, .minSeconds = 3.0});
    PrintGrowth("one change of the catalogue", growth, 1.3, "node");
    PrintTime("one change at 50,000 nodes", growth.runMs.back(), 30);
    Program& largest = programs.Largest();
    PrintPaired("  the same / atomic write of its bytes (the floor)",
                RunPairedTimed([&] { return largest.Change(); }, [&] { return largest.WriteBytes(); },
                               {.minPairs = 7, .maxPairs = 40, .minSeconds = 2.0}),
                5);

    std::printf("\nMenu.dat read at start:\n");
    Program& middle = *programs.programs[1];
    const GrowthResult loads =
        RunSizesInTurns({{"500", 500, [&] { return programs.programs[0]->Load(); }},
                         {Thousands(middle.nodes), double(middle.nodes), [&] { return middle.Load(); }}},
                        {.minPairs = 7, .maxPairs = 40, .minSeconds = 2.0});
    PrintGrowth("catalogue read", loads, 1.3, "node");
    PrintTime("catalogue read of 5,000 nodes", loads.runMs.back(), 10);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable()) qputenv("TMPDIR", "/dev/shm");
    return RunOffscreenBenchmarks(argc, argv, Compare);
}
