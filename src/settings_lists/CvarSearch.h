#pragma once
// Finding the rows that set a cvar in the eight settings lists. No widget code here.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The eight settings lists in search order: CommandLine, Server, Network, Game, Q3Mod,
// Bots_Settings, pb, Info.
inline constexpr int kSearchedListCount = 8;
// "Server tab row " and so on, for the list at that place of the search order.
QString SearchListLabel(int order);

// The cvar names of one list's rows, first row first; nothing for a row whose name cannot be read.
using CvarNameColumn = QList<std::optional<QString>>;

// Whole-name match without regard to case; blanks count.
bool CvarNameMatches(const QString& rowCvar, const QString& searchText);

// The same match of many names against one search text, which is lower-cased once.
class CvarNameMatcher {
  public:
    explicit CvarNameMatcher(const QString& searchText);
    bool Matches(const QString& rowCvar) const;

  private:
    QString lowered_;
};

// One line per matching row: the list's label and the row's 1-based position.
QStringList FindCvarHits(const QList<CvarNameColumn>& listsInSearchOrder, const QString& searchText);
QString CvarNotFoundText(const QString& searchText);
