#pragma once
// The File menu's items, which the documents' owner builds into the menu bar's File menu.
class QAction;
class QMenu;

struct FileMenuItems {
    QAction* MnuFile_AddConfigFile = nullptr;
    QAction* MnuFile_OpenConfigFile = nullptr;
    QAction* MnuFile_Sep1 = nullptr;
    QAction* MnuFile_Save = nullptr;
    QAction* MnuFile_SaveConfigFileAs = nullptr;
    QAction* MnuFile_Sep2 = nullptr;
    QAction* MnuFile_EditName = nullptr;
    QAction* MnuFile_Delete = nullptr;
    QAction* MnuFile_Sep3 = nullptr;
    QAction* MnuFile_AddMOD = nullptr;
    QAction* MnuFile_Sep4 = nullptr;
    QAction* MnuFile_Exit = nullptr;  // the window ends the program with it

    // Fills the menu bar's File menu, in the menu's order.
    static FileMenuItems Build(QMenu* menu);
};
