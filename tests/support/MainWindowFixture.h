#pragma once
// A started program with its main window, and documents filed in its tree.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>

#include "app/Frm_Settings.h"
#include "app/Frm_Tarvane.h"
#include "bot_management/Frm_LocalBotDatabase.h"
#include "documents/DocumentCommands.h"
#include "support/CatalogueNodes.h"
#include "support/TestApp.h"

// Document bytes written with '|' for the field separator 0xA4.
inline QByteArray Bytes(const char* text) {
    QByteArray b(text);
    b.replace('|', '\xA4');
    return b;
}

// Real typing: a click into the field, its text selected and erased, then the text typed key by key.
inline void TypeInto(QLineEdit* edit, const QString& text) {
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Real typing of any text, key by key: QTest::keyClicks sends Latin-1 only, so a character beyond it goes as
// the key event a keyboard layout gives for it (no key code, the character as its text).
inline void KeyClicksAnyText(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        if (text.at(i).unicode() <= 0xFF)
            QTest::keyClicks(widget, text.mid(i, 1));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
        i += n;
    }
}

struct MainWindowFixture : ::testing::Test {
    TestApp t;
    Frm_Tarvane* w = nullptr;
    CatalogueNodeId tournament = kNoCatalogueNode;  // the first mod entry of the default catalogue

    void SetUp() override {
        if (startInSetUp) StartUp();
    }
    // Starts the program as the start window does and shows its main window.
    void StartUp() {
        t.StartUp();
        ASSERT_FALSE(t.app->Ended());
        ShowMainWindow();
    }
    // Ends the program as File > Exit does, unless the test ended it already, and starts a fresh one over the
    // same folder and options.
    void Restart() {
        if (!t.app->Ended()) w->documents->Menu().MnuFile_Exit->trigger();
        w = nullptr;
        t.Restart();
        StartUp();
    }
    // Takes the started program's main window and shows it.
    void ShowMainWindow() {
        w = &t.app->FrmTarvane();
        tournament = w->documents->Catalogue().Model().NodeAt(1);
        // The test game folder has no mod folders to warn about.
        t.app->options().Change().showMessageWhenModNotFound = 0;
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    // Writes the document into Data and files it under the parent node.
    CatalogueNodeId AddDocument(CatalogueNodeId parent, const QString& text, const QString& tag,
                                const QByteArray& bytes) {
        t.folder.Write("Data/" + tag, bytes);
        return w->documents->Catalogue().AddCatalogueNode(parent, text, tag);
    }
    // Files the document under the first mod and opens it with a click, as the operator would.
    CatalogueNodeId AddAndOpenDocument(const QString& text, const QString& tag, const QByteArray& bytes) {
        const CatalogueNodeId doc = AddDocument(tournament, text, tag, bytes);
        MouseClickNode(doc);
        return doc;
    }
    // A click on the node with the given mouse button (1 left, 2 right), through the window's own wiring.
    void Click(CatalogueNodeId node, int button = 1) {
        MouseClickNode(node, button == 2 ? Qt::RightButton : Qt::LeftButton);
    }

    // Real input: the events pass through Qt and the window's own connections.
    void MouseClickNode(CatalogueNodeId node, Qt::MouseButton button = Qt::LeftButton) {
        const CatalogueTree& tree = w->documents->Catalogue();
        QTest::mouseClick(tree.fs_game->viewport(), button, {}, ShownNodeRect(tree, node).center());
    }
    // A click on the node's expand/collapse arrow, left of its text.
    void MouseClickArrow(CatalogueNodeId node) {
        const CatalogueTree& tree = w->documents->Catalogue();
        const QRect r = ShownNodeRect(tree, node);
        QTest::mouseClick(tree.fs_game->viewport(), Qt::LeftButton, {},
                          QPoint(r.left() - tree.fs_game->indentation() / 2, r.center().y()));
    }
    // Triggers a menu item found by its object name; it must exist and be enabled, as for the operator.
    void TriggerMenu(const char* objectName) {
        QAction* a = w->findChild<QAction*>(QString::fromLatin1(objectName));
        ASSERT_NE(a, nullptr) << objectName;
        ASSERT_TRUE(a->isEnabled()) << objectName;
        a->trigger();
        QApplication::processEvents();
    }
    // Database > "Local bot database": a click on its first bot, "Add bot to config file", then "Ok".
    void AddFirstLocalBotToConfig() {
        t.dialogs.ExpectModal("Frm_LocalBotDatabase", [](QWidget* window) {
            auto* local = static_cast<Frm_LocalBotDatabase*>(window);
            QTest::mouseClick(local->LocalBots->viewport(), Qt::LeftButton, {},
                              local->LocalBots->visualRect(local->LocalBots->model()->index(0, 1)).center());
            QTest::mouseClick(local->CmdAdd, Qt::LeftButton);
            QTest::mouseClick(local->CmdCancel, Qt::LeftButton);
        });
        TriggerMenu("MnuDatabase_LocalBotDatabase");
        t.dialogs.VerifyDone();
    }
    // Clicks the toolbar button whose caption is given.
    void ClickToolbar(const QString& caption) {
        for (QAction* a : w->Toolbar1->actions()) {
            if (a->text() != caption) continue;
            QWidget* button = w->Toolbar1->widgetForAction(a);
            ASSERT_NE(button, nullptr) << caption.toStdString();
            QTest::mouseClick(button, Qt::LeftButton);
            QApplication::processEvents();
            return;
        }
        FAIL() << "no toolbar button " << caption.toStdString();
    }

  protected:
    bool startInSetUp = true;
};

// The fixture before the start: the test writes options and files, then calls StartUp().
struct ProgramBeforeStart : MainWindowFixture {
    ProgramBeforeStart() { startInSetUp = false; }
};
