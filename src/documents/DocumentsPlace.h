#pragma once
// What the main window hands the documents' owner: where its controls go, and the controls of the
// window and of the other tabs' owners that a document fills or empties.
#include <QIcon>
#include <functional>

class QMenu;
class QPlainTextEdit;
class QWidget;
class TabControl;

struct DocumentsPlace {
    QWidget* window = nullptr;      // parent of the boxes; its title names the open document
    QWidget* treeParent = nullptr;  // the catalogue tree goes in it
    QMenu* MnuFile = nullptr;  // the menu bar's File menu, which the documents fill; also the tree's popup
    TabControl* TabMain = nullptr;            // shown while a document is open; the Cfg list goes on its tab
    QPlainTextEdit* TxtHelp = nullptr;        // shown with the tabs, emptied at each change
    std::function<QIcon(int)> ImageListIcon;  // the main window's image list, "Icon1".."Icon4"
    // Fits the lists' columns to what a load put in them.
    std::function<void()> fitColumns;
    // Empties the inline editor so that it holds no row.
    std::function<void()> emptyEditor;
    // Show the add-mod and the add-cfg-file dialogs, which add to the tree and the Cfg list.
    std::function<void()> ShowAddMod;
    std::function<void()> ShowAddCfgFile;
};
