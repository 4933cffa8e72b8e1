// The cvar search over the eight settings lists at 2,400, 24,000 and 240,000 rows, whose cost per row
// must not grow; next to the way it was first done, copying every name out of the lists first and
// lower-casing the search text again for every row.
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <memory>
#include <optional>

#include "BenchMain.h"
#include "BenchProgram.h"
#include "GeneratedDocument.h"
#include "app/App.h"
#include "app/Frm_Tarvane.h"
#include "documents/ConfigDocument.h"
#include "documents/DocumentCommands.h"
#include "documents/OpenDocument.h"
#include "platform/TextFile.h"
#include "records/DocumentRows.h"
#include "settings_lists/CvarSearch.h"
#include "settings_lists/FrmZoeken.h"

namespace {

// A main window whose eight settings lists hold `perList` rows each, loaded from a document as the
// program loads them.
struct Program : BenchProgram {
    Frm_Tarvane* w = nullptr;
    FrmZoeken* search = nullptr;
    int rows = 0;

    explicit Program(int perList) : rows(perList * kSearchedListCount) {
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        Start();
        w = &app->FrmTarvane();
        search = &app->FrmZoekenWindow();
        ConfigDocumentData d = MakeDocumentOfTenLists(perList);
        d.Manual_Bots.clear();
        d.Maps.clear();
        const QString path = w->documents->Document().DocumentFilePath(QStringLiteral("Data1.tvx"));
        WriteFileAtomically(path, SerializeConfigDocument(StoresOf(d)).bytes);
        w->documents->Document().LoadRows(path);
        // One row of each list sets it, written in another case than searched.
        search->TxtSearch->setText(QStringLiteral("SV_Setting123"));
    }
    // The search as the window runs it; the hits as it lists them.
    int Search() {
        search->SearchCvarInLists();
        return search->LstGevonden->count();
    }
    // The first way: every list's names copied out, then each lower-cased and compared with the search
    // text lower-cased again.
    int SearchCopyingNames() {
        // The open document's rows: a list's view is only made when its tab is first shown.
        const DocumentRows& document = w->documents->Document().Rows();
        QList<QList<std::optional<QString>>> columns;
        for (const Category c : kSettingsCategories) {
            const RowList<SettingRow>* rows = document.Settings(c);
            QList<std::optional<QString>> names;
            for (int i = 0; i < rows->Count(); ++i) names << std::optional<QString>(rows->At(i).cvar);
            columns << names;
        }
        const QString text = search->TxtSearch->text();
        QStringList hits;
        for (int order = 0; order < columns.size(); ++order)
            for (int i = 0; i < columns[order].size(); ++i)
                if (columns[order][i] && columns[order][i]->toLower() == text.toLower())
                    hits << SearchListLabel(order) + QString::number(i + 1);
        return int(hits.size());
    }
};

bool CompareSizes() {
    // Each size's lists hold perList rows in each of the eight.
    ProgramsBySize<Program> programs(
        {300, BenchSize(3000, 600), BenchSize(30000, 900)}, &Program::rows, [](Program& p) {
            int hits = 0;
            const double ms = TimeMs([&] { hits = p.Search(); });
            Check(hits == kSearchedListCount, "the search finds one row in each list");
            return ms;
        });
    std::printf("\nCvar search over the eight settings lists, by their rows (in turns):\n");
    PrintGrowth("cvar search",
                RunSizesInTurns(programs.sizes, {.minPairs = 9, .maxPairs = 60, .minSeconds = 3.0}), 1.5,
                "row");
    Program& large = programs.Largest();
    PrintPaired(
        "cvar search, 240,000 rows / names copied out first",
        RunPaired([&] { Check(large.Search() == kSearchedListCount, "the search"); },
                  [&] { Check(large.SearchCopyingNames() == kSearchedListCount, "the copying search"); }),
        0.5);
    return true;
}

}  // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv, CompareSizes); }
