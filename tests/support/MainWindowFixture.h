#pragma once
// A started program with its main window, and documents filed in its tree.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QTreeWidgetItem>

#include "app/Frm_Settings.h"
#include "app/Frm_Tarvane.h"
#include "support/TestApp.h"

// Document bytes written with '|' for the field separator 0xA4.
inline QByteArray Bytes(const char* text) {
    QByteArray b(text);
    b.replace('|', '\xA4');
    return b;
}

struct MainWindowFixture : ::testing::Test {
    TestApp t;
    Frm_Tarvane* w = nullptr;
    QTreeWidgetItem* tournament = nullptr;  // the first mod entry of the default catalogue

    void SetUp() override {
        t.StartUp();
        w = &t.app->FrmTarvane();
        tournament = w->Nodes[0];
        // The test game folder has no mod folders to warn about.
        Frm_Settings::SetCheckValue(t.app->FrmSettings().Check1, 0);
    }
    // Writes the document into Data and files it under the parent node.
    QTreeWidgetItem* AddDocument(QTreeWidgetItem* parent, const QString& text, const QString& tag,
                                 const QByteArray& bytes) {
        t.folder.Write("Data/" + tag, bytes);
        return w->AddCatalogueNode(parent, text, tag);
    }
    // Selects a node as a click with the given mouse button does.
    void Click(QTreeWidgetItem* node, int button = 1) {
        w->fs_game->setCurrentItem(node);
        t.app->state.TreeMouseButton = button;
        w->fs_game_NodeClick();
    }
};
