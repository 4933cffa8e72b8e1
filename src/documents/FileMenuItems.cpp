/*
 * Builds the File menu's items in display order, with four separators splitting them into groups.
 * It returns the action pointers so that the document commands and the window can connect them.
 */
#include "documents/FileMenuItems.h"

#include <QMenu>

#include "widgets/MenuItems.h"

// Each call appends to the menu, so the order of these lines is the order on screen.
FileMenuItems FileMenuItems::Build(QMenu* menu) {
    FileMenuItems m;
    m.MnuFile_AddConfigFile = AddMenuItem(menu, "New", "MnuFile_AddConfigFile");
    m.MnuFile_OpenConfigFile = AddMenuItem(menu, "Open", "MnuFile_OpenConfigFile");
    m.MnuFile_Sep1 = AddMenuSeparator(menu, "MnuFile_Sep1");
    m.MnuFile_Save = AddMenuItem(menu, "Save", "MnuFile_Save");
    m.MnuFile_SaveConfigFileAs = AddMenuItem(menu, "Save As", "MnuFile_SaveConfigFileAs");
    m.MnuFile_Sep2 = AddMenuSeparator(menu, "MnuFile_Sep2");
    m.MnuFile_EditName = AddMenuItem(menu, "Rename", "MnuFile_EditName");
    m.MnuFile_Delete = AddMenuItem(menu, "Delete", "MnuFile_Delete");
    m.MnuFile_Sep3 = AddMenuSeparator(menu, "MnuFile_Sep3");
    m.MnuFile_AddMOD = AddMenuItem(menu, "Add MOD", "MnuFile_AddMOD");
    m.MnuFile_Sep4 = AddMenuSeparator(menu, "MnuFile_Sep4");
    m.MnuFile_Exit = AddMenuItem(menu, "Exit", "MnuFile_Exit");
    return m;
}
