// Finding the rows that set a cvar in the eight settings lists.
#include "settings_lists/CvarSearch.h"

#include "records/RowStore.h"

QString SearchListLabel(int order) {
    static const char* const labels[kSearchedListCount] = {
        "Command line tab row ", "Server tab row ", "Network tab row ", "Game tab row ",
        "Q3Mod tab row ",        "Bots tab row ",   "PB tab row ",      "Info tab row "};
    if (order < 0 || order >= kSearchedListCount) return QString();
    return QString::fromLatin1(labels[order]);
}

CvarNameMatcher::CvarNameMatcher(const QString& searchText) : lowered_(searchText.toLower()) {}

bool CvarNameMatcher::Matches(const QString& rowCvar) const {
    // A name of ASCII letters lower-cases letter by letter into as many letters, with no copy made; any
    // other name takes the full lower-casing, whose results may differ in length.
    const qsizetype n = rowCvar.size();
    const QChar* row = rowCvar.constData();
    for (qsizetype i = 0; i < n; ++i)
        if (row[i].unicode() >= 0x80) return rowCvar.toLower() == lowered_;
    if (n != lowered_.size()) return false;
    const QChar* query = lowered_.constData();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = row[i].unicode();
        if (c >= u'A' && c <= u'Z') c += u'a' - u'A';
        if (c != query[i].unicode()) return false;
    }
    return true;
}

bool CvarNameMatcher::MatchesPacked(QByteArrayView rowCvar) const {
    // ASCII bytes are the name's characters one for one, compared as Matches compares an ASCII name.
    const qsizetype n = rowCvar.size();
    const char* row = rowCvar.constData();
    if (!IsAsciiBytes(row, n)) return Matches(UnpackText(rowCvar));
    if (n != lowered_.size()) return false;
    const QChar* query = lowered_.constData();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = static_cast<unsigned char>(row[i]);
        if (c >= u'A' && c <= u'Z') c += u'a' - u'A';
        if (c != query[i].unicode()) return false;
    }
    return true;
}

QStringList FindCvarHits(const QList<CvarNameList>& listsInSearchOrder, const QString& searchText) {
    const CvarNameMatcher matcher(searchText);
    QStringList hits;
    for (int order = 0; order < listsInSearchOrder.size() && order < kSearchedListCount; ++order) {
        const CvarNameList& list = listsInSearchOrder[order];
        for (int i = 0; i < list.rows; ++i) {
            const std::optional<QByteArrayView> name = list.nameAt(i);
            if (name && matcher.MatchesPacked(*name)) hits << SearchListLabel(order) + QString::number(i + 1);
        }
    }
    return hits;
}

QString CvarNotFoundText(const QString& searchText) {
    return QStringLiteral("The cvar ") + searchText + QStringLiteral(" is not Found");
}
