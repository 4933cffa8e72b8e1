#pragma once
// The order of QString::compare(a, b, Qt::CaseInsensitive) for sorting many texts: each text is folded once
// instead of at every comparison.
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <string>
#include <vector>

// The indexes of the texts in that order; texts that compare equal keep their order.
std::vector<int> CaselessStableOrder(const std::vector<QStringView>& texts);
std::vector<int> CaselessStableOrder(const QStringList& texts);

// Texts of ASCII alone, the most there are, folded once by their caller: each lower-cased into one byte
// string, whose order as bytes is the caseless order.
struct FoldedSpan {
    uint32_t start = 0;
    uint32_t length = 0;
};
// Appends the text lower-cased; false, and nothing appended, when it holds a character beyond ASCII.
bool AppendFoldedAscii(QStringView text, std::string& folded);
// The indexes of the folded texts in byte order, a text that is the start of another first; equal texts keep
// their order.
std::vector<int> FoldedStableOrder(const char* data, const std::vector<FoldedSpan>& texts);
