#pragma once
// Finding the rows that set a cvar in the eight settings lists. No widget code here.
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The eight settings lists in search order: CommandLine, Server, Network, Game, Q3Mod,
// Bots_Settings, pb, Info.
inline constexpr int kSearchedListCount = 8;
// "Server tab row " and so on, for the list at that place of the search order.
QString SearchListLabel(int order);

// One list as the search reads it: its number of rows, and the packed bytes of the cvar name of a row
// (counted from 0, as records/RowStore.h keeps a field) where the row holds it, nothing for a row whose
// name cannot be read. The name is read where the list keeps it, no other field of the row unpacked.
struct CvarNameList {
    int rows = 0;
    std::function<std::optional<QByteArrayView>(int row)> nameAt;
};

// Whole-name match without regard to case, blanks counting, of many names against one search text, which
// is lower-cased once.
class CvarNameMatcher {
  public:
    explicit CvarNameMatcher(const QString& searchText);
    bool Matches(const QString& rowCvar) const;
    // The same for a name in its packed bytes; an ASCII name is compared without being unpacked.
    bool MatchesPacked(QByteArrayView rowCvar) const;

  private:
    QString lowered_;
};

// One line per matching row: the list's label and the row's 1-based position.
QStringList FindCvarHits(const QList<CvarNameList>& listsInSearchOrder, const QString& searchText);
QString CvarNotFoundText(const QString& searchText);
