#include "settings_lists/CvarSearch.h"

QString SearchListLabel(int order) {
    static const char* const labels[kSearchedListCount] = {
        "Command line tab row ", "Server tab row ", "Network tab row ", "Game tab row ",
        "Q3Mod tab row ",        "Bots tab row ",   "PB tab row ",      "Info tab row "};
    if (order < 0 || order >= kSearchedListCount) return QString();
    return QString::fromLatin1(labels[order]);
}

bool CvarNameMatches(const QString& rowCvar, const QString& searchText) {
    return rowCvar.toLower() == searchText.toLower();
}

QStringList FindCvarHits(const QList<CvarNameColumn>& listsInSearchOrder, const QString& searchText) {
    QStringList hits;
    for (int order = 0; order < listsInSearchOrder.size() && order < kSearchedListCount; ++order) {
        const CvarNameColumn& rows = listsInSearchOrder[order];
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i] && CvarNameMatches(*rows[i], searchText))
                hits << SearchListLabel(order) + QString::number(i + 1);
        }
    }
    return hits;
}

QString CvarNotFoundText(const QString& searchText) {
    return QStringLiteral("The cvar ") + searchText + QStringLiteral(" is not Found");
}
