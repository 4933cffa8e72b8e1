#pragma once
// The settings lists' commands and dialogs as they reach each other, made on first use in the program's
// start-up order.
#include <functional>

class FrmBandWith;
class FrmZoeken;
class Frm_EditVariable;
class SettingsListCommands;

struct SettingsListWindows {
    std::function<SettingsListCommands&()> commands;
    std::function<Frm_EditVariable&()> editVariable;
    std::function<FrmZoeken&()> zoeken;
    std::function<FrmBandWith&()> bandWith;
};
