#pragma once
// The cvar name list "Cvars.dat": one name per line, read once at start-up. No widget code here.
#include <QString>
#include <QStringList>
#include <optional>

// Nothing when there is no such file. A file that is empty or cannot be read gives one empty name;
// otherwise every line as it stands, empty lines and duplicates included.
std::optional<QStringList> ReadCvarNames(const QString& path);
// The order of a sorted combo box: alphabetical without regard to case; equal names keep their order.
QStringList SortCvarNames(QStringList names);
