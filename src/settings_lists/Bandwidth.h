#pragma once
// The sv_maxrate suggestion: connection speed (kbit/s) divided by the players, times 100, read and
// written in the user's number format. No widget code here.
#include <QLocale>
#include <QString>
#include <optional>

// A number typed in the locale's format; nothing for an empty or non-numeric text.
std::optional<double> ParseRegionalNumber(const QString& text, const QLocale& locale);
// At most 15 significant digits, no digit grouping, the locale's decimal separator.
QString FormatRegionalNumber(double value, const QLocale& locale);
// The text the calculator shows: the result cut before its first ',' (so a decimal comma drops
// the fraction). Nothing when an input is not a number, the players are zero or the result is out
// of range: the result box then keeps what it had.
std::optional<QString> SuggestMaxRate(const QString& connection, const QString& players,
                                      const QLocale& locale);
