#pragma once
// Settings rows for tests: one built from its three written fields, and lists filled with numbered rows.
#include <QString>
#include <QStringList>

#include "records/Rows.h"

class QTreeWidget;

// A row of the given type, cvar and value; its description and help are filler the writer never writes.
SettingRow Row(const QString& type, const QString& cvar, const QString& value);
// A bot or a rotation row that holds only its name; the other fields are empty.
BotEntry BotNamed(const QString& name);
RotationEntry MapNamed(const QString& map);
// Adds count rows: type setType, cvar "cvar1".., value "v1".., described "r1".., help "help 1"...
void FillRows(QTreeWidget* list, int count, const QString& setType = QStringLiteral("seta"));
// The descriptions of a list's rows, top to bottom.
QStringList Descriptions(const QTreeWidget* list);
