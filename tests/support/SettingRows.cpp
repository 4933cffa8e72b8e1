// Settings rows for tests.
#include "support/SettingRows.h"

#include <QIcon>
#include <QTreeWidget>

#include "records/ListRows.h"

SettingRow Row(const QString& type, const QString& cvar, const QString& value) {
    SettingRow r;
    r.setType = type;
    r.cvar = cvar;
    r.value = value;
    r.description = QStringLiteral("a description");
    r.help = QStringLiteral("a help text");
    return r;
}

void FillRows(QTreeWidget* list, int count, const QString& setType) {
    for (int i = 1; i <= count; ++i) {
        SettingRow r;
        r.setType = setType;
        r.cvar = QStringLiteral("cvar%1").arg(i);
        r.value = QStringLiteral("v%1").arg(i);
        r.description = QStringLiteral("r%1").arg(i);
        r.help = QStringLiteral("help %1").arg(i);
        list->addTopLevelItem(MakeSettingItem(r, QIcon()));
    }
}

QStringList Descriptions(const QTreeWidget* list) {
    QStringList d;
    for (int i = 0; i < list->topLevelItemCount(); ++i) d << list->topLevelItem(i)->text(1);
    return d;
}

BotEntry BotNamed(const QString& name) {
    BotEntry b;
    b.name = name;
    return b;
}

RotationEntry MapNamed(const QString& map) {
    RotationEntry r;
    r.map = map;
    return r;
}
