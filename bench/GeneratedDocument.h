#pragma once
// The large document the benchmarks load and save.
#include "documents/ConfigDocument.h"

// 10,000 settings rows over the eight settings lists, 500 bots and 500 maps.
inline ConfigDocumentData MakeDocument() {
    ConfigDocumentData d;
    for (int i = 0; i < 10000; ++i) {
        const Category c = kSettingsCategories[i % 8];
        const QString n = QString::number(i);
        d.SettingsList(c)->push_back(
            {i % 25 == 0 ? QStringLiteral("//") : QStringLiteral("seta"), "sv_setting" + n, "value " + n,
             "Description of setting " + n,
             "Help text of setting " + n + ", telling the operator what it does and which values it takes.",
             i % 10 == 0 ? QStringLiteral("bold") : QString()});
    }
    for (int i = 0; i < 500; ++i) {
        const QString n = QString::number(i);
        d.Manual_Bots.push_back({"^1Bot^7" + n, "sarge", "Hurt Me Plenty", i % 2 ? "red" : "blue", "5"});
        d.Maps.push_back({"q3dm" + n, "15", "30", "8", "FFA"});
    }
    return d;
}
