#pragma once
// The main window's controls the documents' commands act on.
#include <QIcon>
#include <QList>
#include <functional>

#include "services/CategoryLists.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QWidget;
class TabControl;

struct DocumentControls {
    QWidget* window = nullptr;  // parent of the boxes; its title names the open document
    ListView* fs_game = nullptr;
    CategoryLists lists;
    TabControl* TabMain = nullptr;
    QPlainTextEdit* TxtHelp = nullptr;
    QLabel* ColorName = nullptr;
    QLabel* const* StatusPanels = nullptr;    // the status bar's four panels
    std::function<QIcon(int)> ImageListIcon;  // the main window's image list, "Icon1".."Icon4"
    QMenu* MnuFile = nullptr;                 // also the tree's popup
    QAction* MnuFile_Save = nullptr;
    QAction* MnuFile_SaveConfigFileAs = nullptr;
    QAction* MnuFile_AddConfigFile = nullptr;
    QAction* MnuFile_OpenConfigFile = nullptr;
    QAction* MnuFile_Sep4 = nullptr;
    QAction* MnuFile_Exit = nullptr;
    QAction* MnuEdit_SendToServer = nullptr;
    QAction* MnuEdit_ReceiveFromServer = nullptr;
    // Enabled only while a document is open (the Edit menu, the inline editor, the side buttons).
    QList<QAction*> documentActions;
    QList<QWidget*> documentWidgets;
    // Enabled while a document is open or its load failed (Run, Show config file).
    QList<QAction*> serverActions;
    // The toolbar's fourteen positions, separators included.
    QList<QAction*> ToolbarButtons;
    // Empties the inline editor so that it holds no row.
    std::function<void()> emptyEditor;
    // Show the add-mod and the add-cfg-file dialogs, which add to the tree and the Cfg list.
    std::function<void()> ShowAddMod;
    std::function<void()> ShowAddCfgFile;
};
