/*
 * Checks that option texts read from the store turn into the same values the settings dialog's
 * controls show, without the dialog having to be built first. OptionsSeen takes one snapshot of
 * what the rest of the program reads, either from ProgramOptions or from the dialog's controls,
 * and InternetSeen does the same for the four internet fields. Each case stores key/value pairs,
 * or writes a raw options file and restarts, and then builds its expected values from the defaults
 * plus the case's changes. It snapshots the options while the dialog is still unbuilt, builds the
 * dialog, and requires the options, the controls and the expectation to agree.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <functional>
#include <ostream>

#include "app/App.h"
#include "app/Frm_Settings.h"
#include "app/Frm_Tarvane.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/GridLines.h"
#include "support/TestApp.h"

// The table shows the two conversions differ. For "2" the check value is 2 (greyed) and the option
// value is 1. For "3", "-1", "True" and "true" the check value is -1 while the option value is
// still 1. Texts such as "x" or "" give -1 for both.
TEST(OptionConversions, StoredTextsConvertAsTheDialogReadsThem) {
    struct Case {
        const char* text;
        int check, option;
    } cases[] = {{"0", 0, 0},   {"1", 1, 1},  {"2", 2, 1},     {"3", -1, 1},     {"-1", -1, 1},
                 {"x", -1, -1}, {"", -1, -1}, {"True", -1, 1}, {"FALSE", -1, 0}, {"true", -1, 1}};
    for (const Case& c : cases) {
        // The test streams the text itself into the failure message so a failing row can be told
        // apart from the others.
        EXPECT_EQ(CheckBoxValueFromText(c.text), c.check) << c.text;
        EXPECT_EQ(OptionValueFromText(c.text), c.option) << c.text;
    }
}

namespace {

// What the rest of the program reads of the options.
struct OptionsSeen {
    // The index order matches Of: message when the mod is not found, grid lines, autosave,
    // tooltips, then column header autosize. The cases below write to checks[n] by these
    // positions.
    int checks[5] = {};
    QString gameFolder, serverProgram, rotationPrefix, separatorDescription, separatorValue;
    bool minimize = false;

    static OptionsSeen Of(const ProgramOptions& o) {
        OptionsSeen s;
        const int checks[] = {o.showMessageWhenModNotFound, o.showGridLines, o.autosaveAfterChanges,
                              o.showToolTips, o.autosizeColumnHeaders};
        // Copies exactly five values, so the checks array and the list above must keep the same
        // length.
        std::copy(checks, checks + 5, s.checks);
        s.gameFolder = o.gameFolder;
        s.serverProgram = o.serverProgram;
        s.rotationPrefix = o.rotationPrefix;
        s.separatorDescription = o.separatorDescription;
        s.separatorValue = o.separatorValue;
        s.minimize = o.minimizeAfterStart;
        return s;
    }
    // What the dialog's controls show.
    static OptionsSeen OfControls(const Frm_Settings& d) {
        OptionsSeen s;
        const QCheckBox* boxes[] = {d.Check1, d.Check2, d.Check3, d.Check4, d.Check5};
        // CheckValue reads 0, 1 or 2 so the greyed state of a box can be compared with the stored
        // number.
        for (int n = 0; n < 5; ++n) s.checks[n] = Frm_Settings::CheckValue(boxes[n]);
        s.gameFolder = d.TxtQuake3Path->text();
        s.serverProgram = d.TxtQuake3Exe->text();
        s.rotationPrefix = d.Txt_Cvar_String->text();
        s.separatorDescription = d.TxtSep1->text();
        s.separatorValue = d.TxtSep2->text();
        // Only the minimize radio button is read. The exit choice shows up indirectly, through
        // minimize being false when it is chosen.
        s.minimize = d.OpnMin->isChecked();
        return s;
    }
    // The five checks are compared element by element, because arrays have no operator==.
    bool operator==(const OptionsSeen& o) const {
        return std::equal(checks, checks + 5, o.checks) && gameFolder == o.gameFolder &&
               serverProgram == o.serverProgram && rotationPrefix == o.rotationPrefix &&
               separatorDescription == o.separatorDescription && separatorValue == o.separatorValue &&
               minimize == o.minimize;
    }
    friend std::ostream& operator<<(std::ostream& out, const OptionsSeen& s) {
        auto text = [](const QString& t) {
            // A null string prints as <null> so it can be told apart from an empty one. Longer
            // texts are cut to 60 characters and followed by their length, which keeps a
            // 40000-character value readable in a failure.
            return t.isNull() ? std::string("<null>")
                              : '"' + t.left(60).toStdString() + (t.size() > 60 ? "..." : "") + "\" (" +
                                    std::to_string(t.size()) + ")";
        };
        out << "checks " << s.checks[0] << s.checks[1] << s.checks[2] << s.checks[3] << s.checks[4]
            << ", folder " << text(s.gameFolder) << ", program " << text(s.serverProgram) << ", prefix "
            << text(s.rotationPrefix) << ", separators " << text(s.separatorDescription) << " "
            << text(s.separatorValue) << ", minimize " << s.minimize;
        return out;
    }
};

// The internet options, which only the dialog's own fields tell.
struct InternetSeen {
    QString access, timeout, proxy, port;
    // The defaulted comparison compares all four strings, so an empty access differs from
    // "Default".
    bool operator==(const InternetSeen&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const InternetSeen& s) {
        return out << s.access.toStdString() << " " << s.timeout.toStdString() << " " << s.proxy.toStdString()
                   << " " << s.port.toStdString();
    }
};

}  // namespace

// The options the program reads before the dialog was ever shown are those the dialog's fields show once
// they exist, and those are what the fields held when the stored values were read straight into them.
TEST(OptionConversions, OptionsReadBeforeTheDialogIsBuiltAreThoseOfItsFields) {
    // 40000 characters is more than the 32767 a line edit holds, so the fields are expected to cut
    // this text.
    const QString longText(40000, u'=');
    struct Case {
        const char* what;
        QList<QPair<QString, QString>> stored;
        // When this is left empty, the case expects the defaults unchanged.
        std::function<void(OptionsSeen&, InternetSeen&)> differ;  // from the defaults
        QByteArray file = {};  // when set, the options file as read at start instead
    };
    const Case cases[] = {
        {"nothing stored", {}, {}},
        {"every key stored",
         {{"Quake3Path", "/srv/q3/"},
          {"Quake3RunFile", "ioq3ded"},
          {"Message", "0"},
          {"Grid", "0"},
          {"Save", "1"},
          {"Tooltip", "2"},
          {"AutosizeColom", "1"},
          {"Access", "Proxy"},
          {"Timeout", "5"},
          {"Proxy", "proxy.lan"},
          {"Port", "3128"},
          {"Sep1", "=="},
          {"Sep2", ""},
          {"CvarString", "m"},
          {"OpnMin", "False"},
          {"OpnExit", "True"}},
         [](OptionsSeen& o, InternetSeen& i) {
             o.gameFolder = "/srv/q3/";
             o.serverProgram = "ioq3ded";
             o.checks[0] = 0;
             o.checks[2] = 1;
             o.checks[3] = 2;
             o.checks[4] = 1;
             o.separatorDescription = "==";
             o.separatorValue = "";
             o.rotationPrefix = "m";
             o.minimize = false;
             // "Tooltip" "2" gives the greyed value 2. OpnExit "True" together with OpnMin "False"
             // leaves minimize off.
             i = {"Proxy", "5", "proxy.lan", "3128"};
         }},
        {"values that do not convert leave the fields as created",
         {{"Message", "7"},
          {"Save", "x"},
          {"Tooltip", "-1"},
          {"Access", "proxy"},
          {"OpnMin", "maybe"},
          {"OpnExit", "False"}},
         [](OptionsSeen& o, InternetSeen& i) {
             // A Message of "7" does not convert, so the box keeps the unchecked state it is
             // created with (0) rather than the default 1. The same holds for Tooltip "-1".
             o.checks[0] = 0;
             o.checks[3] = 0;
             o.minimize = false;
             // Access matches only its exact text: "proxy" in lower case leaves the choice empty.
             i.access = "";
         }},
        {"numbers round, and the two start options exclude each other",
         {{"Message", "1.6"}, {"Save", "0.4"}, {"AutosizeColom", "2"}, {"OpnMin", "True"}, {"OpnExit", "1"}},
         [](OptionsSeen& o, InternetSeen&) {
             // "1.6" rounds to 2 (greyed). "0.4" rounds to 0, which equals the default for Save,
             // so checks[2] stays as it is.
             o.checks[0] = 2;
             o.checks[4] = 2;
             // OpnMin and OpnExit are both set here, and the expectation is that minimize ends up
             // off.
             o.minimize = false;
         }},
        {"neither start option",
         {{"OpnMin", "0"}, {"OpnExit", "maybe"}},
         [](OptionsSeen& o, InternetSeen&) { o.minimize = false; }},
        {"texts are cut to what a field holds",
         {{"CvarString", "xyz"}, {"Sep1", longText}, {"Quake3Path", ""}, {"Timeout", longText}},
         [&](OptionsSeen& o, InternetSeen& i) {
             // The prefix field holds one letter, so "xyz" becomes "x".
             o.rotationPrefix = "x";
             o.separatorDescription = longText.left(32767);
             // A stored empty path stays empty; it does not fall back to the default folder.
             o.gameFolder = "";
             i.timeout = longText.left(32767);
         }},
        {"an empty letter stays empty until the field loses the focus",
         {{"CvarString", ""}},
         [](OptionsSeen& o, InternetSeen&) { o.rotationPrefix = ""; }},
        {"gridlines on", {{"Grid", "1"}}, [](OptionsSeen& o, InternetSeen&) { o.checks[1] = 1; }},
        {"gridlines greyed", {{"Grid", "2"}}, [](OptionsSeen& o, InternetSeen&) { o.checks[1] = 2; }},
        {"keys with nothing after the sign in the file",
         {},
         [](OptionsSeen& o, InternetSeen& i) {
             // Keys that have nothing after the sign empty every text option, including the
             // timeout, which otherwise defaults to "20".
             o.gameFolder = o.serverProgram = o.separatorDescription = o.separatorValue = o.rotationPrefix =
                 "";
             i = {"", "", "", ""};
         },
         "[Options]\r\nQuake3Path=\r\nQuake3RunFile=\r\nAccess=\r\nTimeout=\r\nProxy=\r\nPort=\r\n"
         "Sep1=\r\nSep2=\r\nCvarString=\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh app, so stored options never carry over from one case to the
        // next.
        TestApp t(false);
        ASSERT_TRUE(t.optionsStore->WriteOptions(c.stored));
        if (!c.file.isEmpty()) {
            t.folder.Write("settings/Tarvane.ini", c.file);
            // Restarting makes the program read the file written above at start, in place of the
            // pairs just stored.
            t.Restart();
        }
        OptionsSeen expected;
        expected.checks[0] = 1;
        expected.checks[3] = 1;
        expected.gameFolder = "/usr/share/games/quake3/";
        expected.serverProgram = "quake3.exe";
        expected.rotationPrefix = "d";
        expected.separatorDescription = QString(55, u'-');
        expected.separatorValue = QString(40, u'-');
        expected.minimize = true;
        InternetSeen internet{"Default", "20", "", ""};
        if (c.differ) c.differ(expected, internet);

        Frm_Settings& s = t.app->FrmSettings();
        // The field must not exist yet, which shows the options below were read without building
        // the dialog.
        EXPECT_EQ(s.findChild<QLineEdit*>(QStringLiteral("TxtQuake3Path")), nullptr) << "built at start";
        const ProgramOptions& o = t.app->options().Value();
        const OptionsSeen before = OptionsSeen::Of(o);
        s.EnsureBuilt();
        // Building the dialog must not change what the program had already read.
        EXPECT_EQ(OptionsSeen::Of(o), before);
        const OptionsSeen after = OptionsSeen::OfControls(s);
        EXPECT_EQ(before, after);
        EXPECT_EQ(after, expected);
        EXPECT_EQ((InternetSeen{o.internetAccess, o.internetTimeout, o.internetProxy, o.internetPort}),
                  internet);
        EXPECT_EQ((InternetSeen{s.Access->currentText(), s.Timeout->text(), s.Proxy->text(), s.Port->text()}),
                  internet);
        // The grid line check only applies when a main window exists to hold the list.
        if (MainWindowMade()) {
            // The list, built when its tab first shows, draws the lines as the option says.
            ShowEveryTab(t.app->FrmTarvane());
            // Only the stored value 1 draws lines; a greyed value of 2 draws none.
            EXPECT_EQ(DrawsGridLines(t.app->FrmTarvane().settingsCommands->Server), expected.checks[1] == 1);
        }
    }
}
