#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include "app/Frm_Tarvane.h"
#include "settings_lists/Bandwidth.h"
#include "settings_lists/FrmBandWith.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/MainWindowFixture.h"
#include "support/SettingRows.h"
#include "support/TestApp.h"
#include "widgets/HoverButton.h"

namespace {

const QLocale kPoint(QLocale::English, QLocale::UnitedStates);
const QLocale kComma(QLocale::German, QLocale::Germany);

struct RateCase {
    const char* connection;
    const char* players;
    const QLocale* locale;
    std::optional<QString> expected;
};

// Sets the program's regional format for one test and puts the old one back.
class DefaultLocale {
  public:
    explicit DefaultLocale(const QLocale& l) : old_(QLocale()) { QLocale::setDefault(l); }
    ~DefaultLocale() { QLocale::setDefault(old_); }

  private:
    QLocale old_;
};

void AddServerRow(Frm_Tarvane& w, const QString& cvar, const QString& value) {
    SettingRow r;
    r.setType = QStringLiteral("set");
    r.cvar = cvar;
    r.value = value;
    AppendRow(w.settingsCommands->Server, r);
}

}  // namespace

TEST(Bandwidth, SuggestionFollowsInputsAndNumberFormat) {
    const std::optional<QString> none;
    const RateCase cases[] = {
        {"256", "16", &kPoint, QStringLiteral("1600")},
        {"256", "16", &kComma, QStringLiteral("1600")},
        // A decimal comma cuts the fraction; a decimal point keeps 15 significant digits.
        {"256", "12", &kComma, QStringLiteral("2133")},
        {"256", "12", &kPoint, QStringLiteral("2133.33333333333")},
        {"1024", "3", &kPoint, QStringLiteral("34133.3333333333")},
        {"256", "-16", &kPoint, QStringLiteral("-1600")},
        {"0", "-16", &kPoint, QStringLiteral("0")},
        // Numbers are read in the regional format: decimal and group separators differ.
        {"256", "1,5", &kComma, QStringLiteral("17066")},
        {"256", "1.5", &kPoint, QStringLiteral("17066.6666666667")},
        {"1.024", "8", &kComma, QStringLiteral("12800")},
        {" 256 ", " 16 ", &kPoint, QStringLiteral("1600")},
        // No number, no result.
        {"256", "0", &kPoint, none},
        {"256", "0", &kComma, none},
        {"0", "0", &kPoint, none},
        {"256", "", &kPoint, none},
        {"", "16", &kPoint, none},
        {"256", "x", &kPoint, none},
        {"25a", "16", &kPoint, none},
        {"256", "1,5", &kPoint, none},
        {"256", "inf", &kPoint, none},
        // Out of range.
        {"1e308", "0.001", &kPoint, none},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(std::string(c.connection) + " / " + c.players + " in " + c.locale->name().toStdString());
        EXPECT_EQ(
            SuggestMaxRate(QString::fromLatin1(c.connection), QString::fromLatin1(c.players), *c.locale),
            c.expected);
    }
}

TEST(Bandwidth, VeryLargeResultsUseExponentForm) {
    EXPECT_EQ(SuggestMaxRate(QStringLiteral("1e20"), QStringLiteral("1"), kPoint), QStringLiteral("1E+22"));
    EXPECT_EQ(FormatRegionalNumber(123456789012345.0, kPoint), QStringLiteral("123456789012345"));
    EXPECT_EQ(FormatRegionalNumber(1234567.5, kComma), QStringLiteral("1234567,5"));
}

// The started program with its main window shown.
struct BandwidthWindowStarted : MainWindowFixture {};

TEST_F(BandwidthWindowStarted, PlayersComeFromLastSvMaxclientsRowAndResultFollowsInputs) {
    DefaultLocale point(kPoint);
    Frm_Tarvane& main = *w;
    FrmBandWith& calc = t.app->FrmBandWithWindow();
    EXPECT_EQ(calc.CmbConnection->currentText(), QStringLiteral("256"));
    EXPECT_TRUE(calc.TxtPlayers->text().isEmpty());
    EXPECT_TRUE(calc.Txtsv_maxrate->text().isEmpty());

    AddServerRow(main, QStringLiteral("sv_maxclients"), QStringLiteral("8"));
    AddServerRow(main, QStringLiteral("sv_hostname"), QStringLiteral("x"));
    AddServerRow(main, QStringLiteral("SV_MaxClients"), QStringLiteral("16"));
    t.dialogs.ExpectModal(QStringLiteral("FrmBandWith"), [&](QWidget*) {
        EXPECT_EQ(calc.TxtPlayers->text(), QStringLiteral("16"));
        EXPECT_EQ(calc.Txtsv_maxrate->text(), QStringLiteral("1600"));
        // Choosing from the list and typing both recompute at once.
        calc.CmbConnection->setCurrentIndex(calc.CmbConnection->findText(QStringLiteral("1024")));
        EXPECT_EQ(calc.Txtsv_maxrate->text(), QStringLiteral("6400"));
        calc.CmbConnection->lineEdit()->setText(QStringLiteral("5"));
        EXPECT_EQ(calc.Txtsv_maxrate->text(), QStringLiteral("31.25"));
        calc.CmbConnection->lineEdit()->insert(QStringLiteral("12"));
        EXPECT_EQ(calc.Txtsv_maxrate->text(), QStringLiteral("3200"));
        // Zero players or a letter leave the result as it was.
        calc.TxtPlayers->setText(QStringLiteral("0"));
        EXPECT_EQ(calc.Txtsv_maxrate->text(), QStringLiteral("3200"));
        calc.TxtPlayers->setText(QStringLiteral("a"));
        EXPECT_EQ(calc.Txtsv_maxrate->text(), QStringLiteral("3200"));
        calc.CmdOk_Click();
    });
    t.app->dialogs().ShowModal(&calc);
    EXPECT_FALSE(calc.isVisible());
}

TEST(BandwidthWindow, WithoutSvMaxclientsThePlayersBoxKeepsItsText) {
    DefaultLocale comma(kComma);
    TestApp t;
    FrmBandWith& calc = t.app->FrmBandWithWindow();
    t.dialogs.ExpectModal(QStringLiteral("FrmBandWith"), [&](QWidget*) {
        // Empty players box: the result stays empty until a number is typed.
        EXPECT_TRUE(calc.Txtsv_maxrate->text().isEmpty());
        calc.TxtPlayers->setText(QStringLiteral("12"));
        EXPECT_EQ(calc.Txtsv_maxrate->text(), QStringLiteral("2133"));
        calc.CmdOk_Click();
    });
    t.app->dialogs().ShowModal(&calc);
    t.dialogs.ExpectModal(QStringLiteral("FrmBandWith"), [&](QWidget*) {
        EXPECT_EQ(calc.TxtPlayers->text(), QStringLiteral("12"));
        EXPECT_EQ(calc.Txtsv_maxrate->text(), QStringLiteral("2133"));
        calc.CmdOk_Click();
    });
    t.app->dialogs().ShowModal(&calc);
}

// The program before its start, for a test that sets the locale first.
using BandwidthBeforeStart = ProgramBeforeStart;

TEST_F(BandwidthBeforeStart, ATypedConnectionIsTakenAsTypedAtEachKeystroke) {
    // "51" is no entry of the list, but "512" is: the typed text must not be completed from it.
    DefaultLocale point(kPoint);
    StartUp();
    FrmBandWith& calc = t.app->FrmBandWithWindow();
    t.dialogs.ExpectModal(QStringLiteral("FrmBandWith"), [&](QWidget*) {
        calc.TxtPlayers->setText(QStringLiteral("1"));
        QApplication::setActiveWindow(&calc);
        QLineEdit* edit = calc.CmbConnection->lineEdit();
        edit->setFocus();
        edit->clear();
        const struct {
            QChar key;
            const char* text;
            const char* result;
        } steps[] = {{u'5', "5", "500"}, {u'1', "51", "5100"}};
        for (const auto& s : steps) {
            QKeyEvent press(QEvent::KeyPress, s.key.unicode(), Qt::NoModifier, QString(s.key));
            QApplication::sendEvent(edit, &press);
            EXPECT_EQ(calc.CmbConnection->currentText(), QString::fromLatin1(s.text));
            EXPECT_EQ(calc.Txtsv_maxrate->text(), QString::fromLatin1(s.result));
        }
        calc.CmdOk_Click();
    });
    t.app->dialogs().ShowModal(&calc);
}

namespace {

struct BandwidthFromTheMainWindow : MainWindowFixture {};

// The calculator button opens the window; a result with a fraction of 15 significant digits is readable
// whole, from its first digit, in the result box.
TEST_F(BandwidthFromTheMainWindow, ResultBoxShowsTheWholeNumber) {
    DefaultLocale point(kPoint);
    MouseClickNode(
        AddDocument(tournament, "A", "Data1.tvx", Bytes("[Tarvane_6]\r\n0002|set|sv_maxclients|8|||\r\n")));
    FrmBandWith& calc = t.app->FrmBandWithWindow();
    bool opened = false;
    t.dialogs.ExpectModal(QStringLiteral("FrmBandWith"), [&](QWidget*) {
        opened = true;
        EXPECT_EQ(calc.Txtsv_maxrate->text(), QStringLiteral("3200"));
        calc.TxtPlayers->setFocus();
        QTest::keyClick(calc.TxtPlayers, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(calc.TxtPlayers, "-12");
        QLineEdit* box = calc.Txtsv_maxrate;
        EXPECT_EQ(box->text(), QStringLiteral("-2133.33333333333"));
        EXPECT_EQ(box->cursorPosition(), 0);
        // Frame and inner margins of a line edit take a few pixels on each side.
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()) + 12, box->width());
        QTest::mouseClick(calc.CmdOk, Qt::LeftButton);
    });
    QTest::mouseClick(w->CmdCalculator, Qt::LeftButton);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(calc.isVisible());
}

}  // namespace
