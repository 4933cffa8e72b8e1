#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <memory>

#include "app/Frm_Tarvane.h"
#include "bot_management/BotsCommands.h"
#include "map_rotation/MapsCommands.h"
#include "records/RowStore.h"
#include "settings_lists/CvarSearch.h"
#include "settings_lists/FrmZoeken.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/MainWindowFixture.h"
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

QByteArray PackedName(const QString& name) {
    QByteArray packed(PackedTextSize(name), Qt::Uninitialized);
    PackText(name, packed.data());
    return packed;
}

// A list of the names, nothing standing for a row whose name cannot be read.
CvarNameList Column(const QList<std::optional<QString>>& names) {
    auto packed = std::make_shared<QList<std::optional<QByteArray>>>();
    for (const std::optional<QString>& name : names)
        packed->append(name ? std::optional<QByteArray>(PackedName(*name)) : std::nullopt);
    return {int(names.size()), [packed](int row) -> std::optional<QByteArrayView> {
                const std::optional<QByteArray>& name = packed->at(row);
                return name ? std::optional<QByteArrayView>(*name) : std::nullopt;
            }};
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

// The search reads a name's packed bytes where the rows keep them; it finds what matching each row's
// unpacked name finds, over names of ASCII, of code page 1252's upper half and beyond, in either case,
// beside fields whose bytes come near the separator's.
TEST(CvarSearch, PackedNamesMatchAsTheUnpackedNames) {
    const QList<QString> names = {
        QString(),
        QStringLiteral("sv_hostname"),
        QStringLiteral("SV_HostName"),
        QStringLiteral("sv_hostnam"),
        QStringLiteral("sv_hostname "),
        QString::fromUtf16(u"\u00C9t\u00E9"),     // Été: bytes 0xC9, 0xE9 in the file
        QString::fromUtf16(u"\u00E9T\u00C9"),     // the same name in other cases
        QString::fromUtf16(u"\u20ACuro_\u0160"),  // € and Š, code page bytes 0x80 and 0x8A
        QString::fromUtf16(u"\u20ACURO_\u0161"),
        QString::fromUtf16(u"\u00FFy\u0178"),  // ÿ and Ÿ: 0xFF and 0x9F in the file
        QString::fromUtf16(u"\u0130"),         // İ lower-cases into two characters
        QString::fromUtf16(u"i\u0307"),
        QString::fromUtf16(u"\u212A"),  // Kelvin, lower-cases to k
        QStringLiteral("k"),
        QStringLiteral("K"),
        QString::fromUtf16(u"\U0001F600x"),            // beyond the first plane
        QString(QChar(0xD800)) + QStringLiteral("a"),  // a lone surrogate
        QStringLiteral("a@[`{z"),                      // next to the letters, not letters
        QStringLiteral("A`[@{Z"),
    };
    RowStore<SettingRow> rows;
    for (int i = 0; i < names.size(); ++i) {
        SettingRow r;
        r.setType = i % 2 ? QString::fromUtf16(u"s\u00FFt") : QString();
        r.cvar = names[i];
        r.value = names[(i + 1) % names.size()];
        r.description = QString::fromUtf16(u"\u00FF\u00FE");
        r.bold = i % 3 ? QStringLiteral("bold") : QString();
        rows.push_back(r);
    }
    const QList<CvarNameList> lists(kSearchedListCount,
                                    {int(rows.size()), [&rows](int row) -> std::optional<QByteArrayView> {
                                         return RowStore<SettingRow>::PackedField(rows.Packed(row), 1);
                                     }});
    int found = 0;
    for (const QString& search : names) {
        SCOPED_TRACE(search.toStdString());
        const CvarNameMatcher matcher(search);
        QStringList unpacked;
        for (int order = 0; order < kSearchedListCount; ++order)
            for (size_t i = 0; i < rows.size(); ++i) {
                ASSERT_EQ(matcher.MatchesPacked(RowStore<SettingRow>::PackedField(rows.Packed(i), 1)),
                          matcher.Matches(rows[i].cvar))
                    << rows[i].cvar.toStdString();
                if (matcher.Matches(rows[i].cvar))
                    unpacked << SearchListLabel(order) + QString::number(int(i) + 1);
            }
        EXPECT_EQ(FindCvarHits(lists, search), unpacked);
        found += int(unpacked.size());
    }
    // Each name finds itself, and the pairs in other cases find each other.
    EXPECT_GT(found, kSearchedListCount * int(names.size()));
}

// The started program with its main window shown.
struct SearchWindow : MainWindowFixture {};

TEST_F(SearchWindow, FindsTheCvarInAllEightListsInOrder) {
    Frm_Tarvane& main = *w;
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

TEST_F(SearchWindow, NothingFoundShowsTheTextAsTyped) {
    Frm_Tarvane& main = *w;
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
TEST_F(SearchWindow, OnlyTheCvarNameOfARowIsMatched) {
    Frm_Tarvane& main = *w;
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
