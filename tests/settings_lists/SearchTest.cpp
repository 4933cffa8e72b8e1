#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>

#include "app/Frm_Tarvane.h"
#include "bot_management/BotsCommands.h"
#include "map_rotation/MapsCommands.h"
#include "settings_lists/CvarSearch.h"
#include "settings_lists/FrmZoeken.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/SettingRows.h"
#include "support/TestApp.h"

namespace {

void AddRow(RowListView* list, const QString& cvar) {
    SettingRow r;
    r.setType = QStringLiteral("set");
    r.cvar = cvar;
    r.value = QStringLiteral("1");
    AppendRow(list, r);
}

QStringList Lines(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
}

// A list of the names, nothing standing for a row whose name cannot be read.
CvarNameList Column(const QList<std::optional<QString>>& names) {
    return {int(names.size()), [names](int row) { return names[row]; }};
}

}  // namespace

TEST(CvarSearch, MatchesWholeNamesWithoutRegardToCase) {
    struct Case {
        const char* row;
        const char* search;
        bool hit;
    } cases[] = {
        {"sv_maxclients", "SV_MaxClients", true},
        {"SV_MAXCLIENTS", "sv_maxclients", true},
        {"sv_maxclients", "sv_max", false},
        {"sv_maxclients", "sv_maxclients ", false},
        {" sv_maxclients", "sv_maxclients", false},
        {"", "", true},
        {"g_gametype", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " / " + c.search);
        EXPECT_EQ(CvarNameMatcher(QString::fromLatin1(c.search)).Matches(QString::fromLatin1(c.row)), c.hit);
    }
}

// Names beyond ASCII are lower-cased whole, as the names of ASCII letters are letter by letter; one search
// text matches many names alike.
TEST(CvarSearch, NamesBeyondAsciiMatchByTheirLowerCase) {
    struct Case {
        const char16_t* row;
        const char16_t* search;
        bool hit;
    } cases[] = {
        {u"\u00C4BC", u"\u00E4bc", true},  // Ä
        {u"\u0130", u"i\u0307", true},     // İ lower-cases into two characters
        {u"\u212A", u"k", true},           // the Kelvin sign lower-cases into an ASCII letter
        {u"\u03A3", u"\u03C2", false},     // capital sigma lower-cases to σ, not to the final ς
        {u"abc", u"AB\u00C7", false},
        {u"g_GameType", u"G_GAMETYPE", true},
        {u"g_gametypes", u"g_gametype", false},
    };
    for (const Case& c : cases) {
        const QString row = QString::fromUtf16(c.row), search = QString::fromUtf16(c.search);
        SCOPED_TRACE(row.toStdString() + " / " + search.toStdString());
        const CvarNameMatcher matcher(search);
        EXPECT_EQ(matcher.Matches(row), c.hit);
        EXPECT_EQ(matcher.Matches(row), c.hit) << "asked again";
    }
}

TEST(CvarSearch, HitLinesNameListAndRowInSearchOrder) {
    QList<CvarNameList> lists(kSearchedListCount, Column({}));
    lists[1] = Column({"a", "b", "sv_hostname", "c", "d", "e", "f", "g", "SV_HOSTNAME"});
    lists[7] = Column({"sv_hostname"});
    lists[3] = Column({std::nullopt, "x"});
    EXPECT_EQ(FindCvarHits(lists, QStringLiteral("sv_hostname")),
              (QStringList{"Server tab row 3", "Server tab row 9", "Info tab row 1"}));
    // A row whose name cannot be read is no hit, not even for an empty search text.
    EXPECT_TRUE(FindCvarHits(lists, QString()).isEmpty());
    EXPECT_EQ(CvarNotFoundText(QString()), QStringLiteral("The cvar  is not Found"));
}

TEST(SearchWindow, FindsTheCvarInAllEightListsInOrder) {
    TestApp t;
    Frm_Tarvane& main = t.app->FrmTarvane();
    ShowEveryTab(main);
    FrmZoeken& search = t.app->FrmZoekenWindow();
    const QList<RowListView*> lists = {
        main.settingsCommands->CommandLine, main.settingsCommands->Server,
        main.settingsCommands->Network,     main.settingsCommands->Game,
        main.settingsCommands->Q3Mod,       main.settingsCommands->Bots_Settings,
        main.settingsCommands->pb,          main.settingsCommands->Info};
    for (int i = 0; i < lists.size(); ++i) {
        for (int k = 0; k < i; ++k) AddRow(lists[i], QStringLiteral("other"));
        AddRow(lists[i], QStringLiteral("G_GameType"));
    }
    // Bots, maps and cfg files are not searched.
    AppendRow(main.botsCommands->Manual_Bots, BotNamed(QStringLiteral("g_gametype")));
    AppendRow(main.mapsCommands->Maps, MapNamed(QStringLiteral("g_gametype")));

    const QStringList expected = {"Command line tab row 1", "Server tab row 2", "Network tab row 3",
                                  "Game tab row 4",         "Q3Mod tab row 5",  "Bots tab row 6",
                                  "PB tab row 7",           "Info tab row 8"};
    t.dialogs.ExpectModal(QStringLiteral("FrmZoeken"), [&](QWidget*) {
        search.TxtSearch->setText(QStringLiteral("g_gametype"));
        search.CmdSearch->click();
        EXPECT_EQ(Lines(search.LstGevonden), expected);
        // A second Search starts again from an empty list.
        search.CmdSearch->click();
        EXPECT_EQ(Lines(search.LstGevonden), expected);
        search.CmdCancel->click();
    });
    main.settingsCommands->MnuEdit_Search_Click();
    EXPECT_FALSE(search.isVisible());

    // Opened again: the hits are gone, the search text stays.
    t.dialogs.ExpectModal(QStringLiteral("FrmZoeken"), [&](QWidget*) {
        EXPECT_EQ(search.LstGevonden->count(), 0);
        EXPECT_EQ(search.TxtSearch->text(), QStringLiteral("g_gametype"));
        search.CmdCancel_Click();
    });
    main.settingsCommands->MnuEdit_Search_Click();
}

TEST(SearchWindow, NothingFoundShowsTheTextAsTyped) {
    TestApp t;
    Frm_Tarvane& main = t.app->FrmTarvane();
    ShowEveryTab(main);
    FrmZoeken& search = t.app->FrmZoekenWindow();
    AddRow(main.settingsCommands->Server, QStringLiteral("sv_maxclients"));
    AddRow(main.settingsCommands->Server, QStringLiteral("sv_maxrate"));
    const char* searches[] = {"SV_Max", "sv_maxrate ", ""};
    for (const char* s : searches) {
        const QString text = QString::fromLatin1(s);
        t.dialogs.ExpectMessage(QStringLiteral("The cvar ") + text + QStringLiteral(" is not Found"),
                                MsgAnswer::Ok, MsgIcon::Information);
        search.TxtSearch->setText(text);
        search.SearchCvarInLists();
        EXPECT_EQ(search.LstGevonden->count(), 0);
        EXPECT_EQ(t.dialogs.shownTexts.last(),
                  QStringLiteral("The cvar ") + text + QStringLiteral(" is not Found"));
        EXPECT_EQ(t.dialogs.shownTitles.last(), QStringLiteral("Tarvane"));
    }
    // An empty search text finds the rows with an empty cvar name.
    AddRow(main.settingsCommands->pb, QString());
    search.TxtSearch->clear();
    search.SearchCvarInLists();
    EXPECT_EQ(Lines(search.LstGevonden), QStringList{"PB tab row 1"});
}

// Only a row's cvar name is matched: a row that shows the search text as its description, value or type
// is no hit.
TEST(SearchWindow, OnlyTheCvarNameOfARowIsMatched) {
    TestApp t;
    Frm_Tarvane& main = t.app->FrmTarvane();
    ShowEveryTab(main);
    FrmZoeken& search = t.app->FrmZoekenWindow();
    SettingRow shown = Row(QStringLiteral("g_gametype"), QStringLiteral("x"), QStringLiteral("g_gametype"));
    shown.description = QStringLiteral("g_gametype");
    shown.help = QStringLiteral("g_gametype");
    AppendRow(main.settingsCommands->Server, shown);
    AddRow(main.settingsCommands->Server, QStringLiteral("g_gametype"));
    search.TxtSearch->setText(QStringLiteral("g_gametype"));
    search.SearchCvarInLists();
    EXPECT_EQ(Lines(search.LstGevonden), QStringList{"Server tab row 2"});
}
