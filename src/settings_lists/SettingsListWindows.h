#pragma once
// The settings lists' commands and dialogs as they reach each other, made on first use in the program's
// start-up order. The dialogs reach the commands through what they ask of them, so neither includes the
// other.
#include <functional>

class FrmBandWith;
class FrmZoeken;
class Frm_EditVariable;
class CvarNamesModel;
class QComboBox;
struct DocumentRows;
struct SettingRow;

struct SettingsListWindows {
    // What the dialogs ask of the settings lists' commands (SettingsListCommands).
    std::function<const DocumentRows&()> rows;
    std::function<QComboBox*()> inlineCvarList;
    std::function<CvarNamesModel&()> cvarNames;
    std::function<void(const SettingRow&)> insertSetting;
    std::function<void(const SettingRow&)> replaceSelectedSetting;

    std::function<Frm_EditVariable&()> editVariable;
    std::function<FrmZoeken&()> zoeken;
    std::function<FrmBandWith&()> bandWith;
};
