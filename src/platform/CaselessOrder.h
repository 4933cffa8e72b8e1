#pragma once
// The order of QString::compare(a, b, Qt::CaseInsensitive) for sorting many texts: each text is folded once
// instead of at every comparison.
#include <QStringList>
#include <QStringView>
#include <vector>

// The indexes of the texts in that order; texts that compare equal keep their order.
std::vector<int> CaselessStableOrder(const std::vector<QStringView>& texts);
std::vector<int> CaselessStableOrder(const QStringList& texts);
