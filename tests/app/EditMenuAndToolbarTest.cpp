// The Edit menu's and the toolbar's Add, Edit and Delete on every tab, reached through a real click on the
// menu bar's item or the toolbar's button, and which of their controls each document state enables.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <functional>

#include "app/EditMenuCommands.h"
#include "app/Frm_Tarvane.h"
#include "app/ToolbarCommands.h"
#include "bot_management/BotsCommands.h"
#include "bot_management/Frm_EditBot.h"
#include "map_rotation/Frm_EditMap.h"
#include "map_rotation/MapsCommands.h"
#include "services/MainTabs.h"
#include "settings_lists/Frm_EditVariable.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/MainWindowFixture.h"
#include "support/SettingRows.h"

namespace {

// Two rows in every list: the tests select the second.
const QByteArray kEveryList = Bytes(
    "[Tarvane_6]\r\n"
    "0001|set|cl_one|1|One||\r\n0001|set|cl_two|2|Two||\r\n"
    "0002|set|sv_one|1|One||\r\n0002|set|sv_two|2|Two||\r\n"
    "0003|set|net_one|1|One||\r\n0003|set|net_two|2|Two||\r\n"
    "0004|set|g_one|1|One||\r\n0004|set|g_two|2|Two||\r\n"
    "0005|set|mod_one|1|One||\r\n0005|set|mod_two|2|Two||\r\n"
    "0006|Grunt|Grunt|I Can Win|blue|5\r\n0006|Major|Major|Hardcore|red|10\r\n"
    "0007|set|bot_one|1|One||\r\n0007|set|bot_two|2|Two||\r\n"
    "0008|q3dm7|10|20||FFA\r\n0008|q3tourney2|10|20||FFA\r\n"
    "0009|set|pb_one|1|One||\r\n0009|set|pb_two|2|Two||\r\n"
    "0010|set|info_one|1|One||\r\n0010|set|info_two|2|Two||\r\n");
const QByteArray kFaulty = Bytes("[Tarvane_6]\r\n0004|set|g_a|1|A||\r\n0004|set|g_b\r\n");

enum class Kind { Setting, Bot, Map, Cfg };
enum class Command { Add, Edit, Delete };

// A list on a tab: the row the operator selects, and the rows that stay after a Delete of it.
struct Target {
    const char* name;
    int tab;
    Kind kind;
    std::function<QAbstractItemView*(Frm_Tarvane&)> view;
    QString selected;
    QStringList afterDelete;
};

std::vector<Target> Targets() {
    const auto setting = [](RowListView* SettingsListCommands::*list) {
        return [list](Frm_Tarvane& w) -> QAbstractItemView* { return w.settingsCommands->*list; };
    };
    return {
        {"Command Line",
         MainTab::CommandLine,
         Kind::Setting,
         setting(&SettingsListCommands::CommandLine),
         "cl_two",
         {"cl_one"}},
        {"Server",
         MainTab::Server,
         Kind::Setting,
         setting(&SettingsListCommands::Server),
         "sv_two",
         {"sv_one"}},
        {"Network",
         MainTab::Network,
         Kind::Setting,
         setting(&SettingsListCommands::Network),
         "net_two",
         {"net_one"}},
        {"Game", MainTab::Game, Kind::Setting, setting(&SettingsListCommands::Game), "g_two", {"g_one"}},
        {"MOD", MainTab::Mod, Kind::Setting, setting(&SettingsListCommands::Q3Mod), "mod_two", {"mod_one"}},
        {"Bots: the bot list",
         MainTab::Bots,
         Kind::Bot,
         [](Frm_Tarvane& w) -> QAbstractItemView* { return w.botsCommands->Manual_Bots; },
         "Major",
         {"Grunt"}},
        {"Bots: the bot settings",
         MainTab::Bots,
         Kind::Setting,
         setting(&SettingsListCommands::Bots_Settings),
         "bot_two",
         {"bot_one"}},
        {"Maps",
         MainTab::Maps,
         Kind::Map,
         [](Frm_Tarvane& w) -> QAbstractItemView* { return w.mapsCommands->Maps; },
         "q3tourney2",
         {"q3dm7"}},
        {"Punkbuster",
         MainTab::Punkbuster,
         Kind::Setting,
         setting(&SettingsListCommands::pb),
         "pb_two",
         {"pb_one"}},
        {"Info",
         MainTab::Info,
         Kind::Setting,
         setting(&SettingsListCommands::Info),
         "info_two",
         {"info_one"}},
        // Delete asks first; answered No, the file stays.
        {"CFG",
         MainTab::Cfg,
         Kind::Cfg,
         [](Frm_Tarvane& w) -> QAbstractItemView* { return w.documents->CfgFiles().Cfg; },
         "two.cfg",
         {"one.cfg", "two.cfg"}},
    };
}

// What a command showed: the window (its object name), "editor" for the desktop's text editor, "message"
// for a question; the mode it was opened in; the row it shows ("" where none is).
struct Seen {
    QString shown;
    QString mode;
    QString row;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << "{" << s.shown.toStdString() << ", " << s.mode.toStdString() << ", " << s.row.toStdString()
              << "}";
}

// What each command shows on each kind of list, with the selected row; a Delete of a row shows nothing.
Seen Expected(Kind kind, Command command, const QString& selected) {
    switch (kind) {
        case Kind::Setting:
            return command == Command::Add    ? Seen{"Frm_EditVariable", "add", ""}
                   : command == Command::Edit ? Seen{"Frm_EditVariable", "edit", selected}
                                              : Seen{};
        case Kind::Bot:
            return command == Command::Add    ? Seen{"Frm_EditBot", "add", "Anarki"}  // the default bot
                   : command == Command::Edit ? Seen{"Frm_EditBot", "edit", selected}
                                              : Seen{};
        case Kind::Map:
            return command == Command::Add    ? Seen{"Frm_EditMap", "add", "q3dm1"}  // the default map
                   : command == Command::Edit ? Seen{"Frm_EditMap", "edit", selected}
                                              : Seen{};
        case Kind::Cfg:
            return command == Command::Add ? Seen{"Frm_AddCfgFile", "add", ""}
                   : command == Command::Edit
                       ? Seen{"editor", "", selected}
                       : Seen{"message", "", "Are u sure to delete the file " + selected};
    }
    return {};
}

// The mode and the row a dialog shows.
Seen ReadDialog(QWidget* window) {
    Seen s{window->objectName(), "", ""};
    if (auto* d = qobject_cast<Frm_EditVariable*>(window)) {
        s.mode = d->CvarDialogAddMode ? "add" : "edit";
        s.row = d->Cmb_Cvar->currentText();
    } else if (auto* d = qobject_cast<Frm_EditBot*>(window)) {
        s.mode = d->CmdOk->text() == "Add" ? "add" : "edit";
        s.row = d->TxtNameCode->text();
    } else if (auto* d = qobject_cast<Frm_EditMap*>(window)) {
        s.mode = d->EditMode() ? "edit" : "add";
        s.row = d->TxtMapNaam->text();
    } else if (window->objectName() == "Frm_AddCfgFile") {
        s.mode = "add";
    }
    return s;
}

struct EditMenuAndToolbar : MainWindowFixture {
    CatalogueNodeId doc = kNoCatalogueNode;

    void SetUp() override {
        MainWindowFixture::SetUp();
        // The tournament entry's mod folder, and a map catalogue so Add map offers no scan.
        ASSERT_TRUE(t.folder.Write("game/baseq3/one.cfg", "set a 1\r\n"));
        ASSERT_TRUE(t.folder.Write("game/baseq3/two.cfg", "set b 2\r\n"));
        ASSERT_TRUE(t.folder.Write("Maplist.dat", ""));
        doc = AddDocument(tournament, "Every list", "Data17.tvx", kEveryList);
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // The document loaded afresh, its edits dropped.
    void OpenAgain() {
        w->documents->Document().MarkUnmodified();
        MouseClickNode(tournament);
        MouseClickNode(doc);
        ASSERT_EQ(w->windowTitle(), "Tarvane - [Every list]");
    }
    void ClickTab(int tab) {
        QTest::mouseClick(w->TabMain, Qt::LeftButton, {}, w->TabMain->CaptionRect(tab).center());
        ASSERT_EQ(w->TabMain->CurrentTab(), tab);
    }
    // The texts that name the rows of the target's list.
    QStringList Rows(const Target& target) {
        QStringList rows;
        if (target.kind == Kind::Cfg) {
            const QListWidget* cfg = w->documents->CfgFiles().Cfg;
            for (int i = 0; i < cfg->count(); ++i) rows << cfg->item(i)->text();
            return rows;
        }
        const auto* list = static_cast<RowListView*>(target.view(*w));
        for (int i = 0; i < RowCount(list); ++i)
            rows << (target.kind == Kind::Bot   ? BotAt(list, i).name
                     : target.kind == Kind::Map ? MapAt(list, i).map
                                                : SettingAt(list, i).cvar);
        return rows;
    }
    // A click on the row, which also gives its list the focus (the window is active again after a dialog).
    void ClickRow(const Target& target) {
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QAbstractItemView* view = target.view(*w);
        const int row = Rows(target).indexOf(target.selected);
        ASSERT_GE(row, 0) << target.selected.toStdString();
        const QModelIndex index = view->model()->index(row, 0);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        ASSERT_TRUE(view->hasFocus());
    }
    // The menu bar's Edit menu opened with a click on its title, then a click on the item.
    void ClickEditMenuItem(QAction* item) {
        QMenuBar* bar = w->menuBar();
        QMenu* menu = w->MnuEdit;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        ASSERT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }));
        QApplication::processEvents();
    }
    // Runs the command through the route on the target's selected row; reports what it showed.
    Seen Run(const Target& target, Command command, const std::function<void(Command)>& route) {
        OpenAgain();
        ClickTab(target.tab);
        ClickRow(target);
        const Seen want = Expected(target.kind, command, target.selected);
        Seen seen;
        if (want.shown == "message")
            t.dialogs.ExpectMessage(want.row, MsgAnswer::No);
        else if (!want.shown.isEmpty() && want.shown != "editor")
            t.dialogs.ExpectModal(want.shown, [&seen](QWidget* window) { seen = ReadDialog(window); });
        const int shownBefore = int(t.dialogs.shownTexts.size());
        t.processes.calls.clear();
        route(command);
        t.dialogs.VerifyDone();
        if (t.dialogs.shownTexts.size() > shownBefore) seen = {"message", "", t.dialogs.shownTexts.last()};
        for (const ProcessesDouble::Call& c : t.processes.calls)
            if (c.kind == "editor") seen = {"editor", "", QFileInfo(c.program).fileName()};
        return seen;
    }
    void EveryTabThrough(const std::function<void(Command)>& route) {
        const Command commands[] = {Command::Add, Command::Edit, Command::Delete};
        const char* names[] = {"Add", "Edit", "Delete"};
        for (const Target& target : Targets()) {
            for (int c = 0; c < 3; ++c) {
                SCOPED_TRACE(std::string(names[c]) + " on " + target.name);
                const Seen seen = Run(target, commands[c], route);
                EXPECT_EQ(seen, Expected(target.kind, commands[c], target.selected));
                const QStringList all = Rows(target);
                if (commands[c] == Command::Delete)
                    EXPECT_EQ(all, target.afterDelete);
                else
                    EXPECT_TRUE(all.contains(target.selected)) << "the dialog was only shown";
            }
        }
    }
};

}  // namespace

TEST_F(EditMenuAndToolbar, EditMenuAddEditDeleteActOnTheSelectedRowOfEveryTab) {
    EveryTabThrough([this](Command c) {
        ClickEditMenuItem(c == Command::Add    ? w->editCommands->MnuEdit_New
                          : c == Command::Edit ? w->editCommands->MnuEdit_Edit
                                               : w->editCommands->MnuEdit_Delete);
    });
}

TEST_F(EditMenuAndToolbar, ToolbarAddEditDeleteActOnTheSelectedRowOfEveryTab) {
    EveryTabThrough([this](Command c) {
        ClickToolbar(c == Command::Add ? "Add" : c == Command::Edit ? "Edit" : "Delete");
    });
}

// The toolbar's buttons and the Edit menu's items in each document state, reached by clicks in the tree: a
// document, its mod entry (nothing open) and a document that fails to load; each state from each other one.
TEST_F(EditMenuAndToolbar, EachDocumentStateEnablesTheToolbarAndTheEditMenu) {
    CatalogueNodeId faulty = AddDocument(tournament, "Faulty", "Data18.tvx", kFaulty);
    enum State { Open, Nothing, Failed };
    struct Control {
        const char* name;
        std::function<QAction*()> action;
        bool on[3];  // in Open, Nothing, Failed
    };
    const auto button = [this](int position) {
        return [this, position] { return w->toolbar->ToolbarButtons[position - 1]; };
    };
    const auto item = [this](QAction* EditMenuCommands::*a) {
        return [this, a] { return w->editCommands->*a; };
    };
    const Control controls[] = {
        {"toolbar New", button(1), {false, true, true}},
        {"toolbar Open", button(2), {false, true, true}},
        {"toolbar Save", button(3), {true, false, false}},
        {"toolbar Add", button(6), {true, false, false}},
        {"toolbar Edit", button(7), {true, false, false}},
        {"toolbar Delete", button(8), {true, false, false}},
        {"toolbar Find", button(9), {true, false, false}},
        {"toolbar Up", button(11), {true, false, false}},
        {"toolbar Down", button(12), {true, false, false}},
        {"toolbar Start Q3", button(14), {true, false, false}},
        {"Edit > Add", item(&EditMenuCommands::MnuEdit_New), {true, false, false}},
        {"Edit > Edit", item(&EditMenuCommands::MnuEdit_Edit), {true, false, false}},
        {"Edit > Copy", item(&EditMenuCommands::MnuEdit_Copy), {true, false, false}},
        {"Edit > Paste", item(&EditMenuCommands::MnuEdit_Paste), {true, false, false}},
        {"Edit > Separator", item(&EditMenuCommands::MnuEdit_Separator), {true, false, false}},
        {"Edit > Bold", item(&EditMenuCommands::MnuEdit_Bold), {true, false, false}},
        {"Edit > Normal", item(&EditMenuCommands::MnuEdit_Normal), {true, false, false}},
        {"Edit > Search", item(&EditMenuCommands::MnuEdit_Search), {true, false, false}},
        {"Edit > Delete", item(&EditMenuCommands::MnuEdit_Delete), {true, false, false}},
    };
    const char* stateNames[] = {"a document open", "nothing open", "a failed load"};
    // Every change from one state to another once.
    const State steps[] = {Open, Nothing, Failed, Open, Failed, Nothing, Open};
    State from = Nothing;  // at start
    for (const State to : steps) {
        if (to == Open) MouseClickNode(doc);
        if (to == Nothing) MouseClickNode(tournament);
        if (to == Failed) {
            t.dialogs.ExpectMessage("Error Can't load the configfile", MsgAnswer::Ok, MsgIcon::Information);
            MouseClickNode(faulty);
            t.dialogs.VerifyDone();
        }
        for (const Control& c : controls)
            EXPECT_EQ(c.action()->isEnabled(), c.on[to])
                << c.name << " with " << stateNames[to] << " after " << stateNames[from];
        from = to;
    }
}
