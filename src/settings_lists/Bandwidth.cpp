/*
 * Reads and writes numbers in a locale's format and derives the sv_maxrate suggestion from two
 * such numbers.
 */
#include "settings_lists/Bandwidth.h"

#include <cmath>

std::optional<double> ParseRegionalNumber(const QString& text, const QLocale& locale) {
    bool ok = false;
    const double v = locale.toDouble(text.trimmed(), &ok);
    // "inf" and "nan" are no numbers an operator types.
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

QString FormatRegionalNumber(double value, const QLocale& locale) {
    QLocale l(locale);
    // Without group separators the text holds a ',' only as a decimal comma, which SuggestMaxRate
    // relies on when it cuts there.
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    if (value == 0) value = 0;  // no "-0"
    return l.toString(value, 'g', 15);
}

std::optional<QString> SuggestMaxRate(const QString& connection, const QString& players,
                                      const QLocale& locale) {
    const std::optional<double> speed = ParseRegionalNumber(connection, locale);
    const std::optional<double> count = ParseRegionalNumber(players, locale);
    // Zero players gives nothing rather than dividing by zero.
    if (!speed || !count || *count == 0) return std::nullopt;
    // 512 and 4 give 12800; 100 and 3 give 3333.33333333333, cut to 3333 only in a locale with a
    // decimal comma.
    const double rate = *speed / *count * 100;
    // A huge speed can overflow to infinity, which is refused.
    if (!std::isfinite(rate)) return std::nullopt;
    QString text = FormatRegionalNumber(rate, locale);
    const qsizetype comma = text.indexOf(u',');
    if (comma >= 0) text.truncate(comma);
    return text;
}
