#pragma once
// The characters of code page Windows-1252, written out as its chart gives them: what every decode of the
// program's files must give.
#include <QString>

// The character of one byte; the five bytes the code page leaves undefined are the C1 controls of the same
// value.
inline char16_t CodePageCharacter(unsigned char byte) {
    static constexpr char16_t k80To9F[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                             0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    return byte >= 0x80 && byte < 0xA0 ? k80To9F[byte - 0x80] : char16_t(byte);
}

// The text of these bytes, character by character from the chart.
inline QString CodePageText(const QByteArray& bytes) {
    QString text;
    for (const char b : bytes) text += QChar(CodePageCharacter(static_cast<unsigned char>(b)));
    return text;
}
