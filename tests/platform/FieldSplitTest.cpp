// The fields of a line are cut as QString::split cut them: the same pieces, empty and null alike.
#include <gtest/gtest.h>

#include "platform/TextFile.h"

TEST(FieldSplit, GivesWhatQStringSplitGave) {
    const QString sep(FieldSeparator);
    const QString lines[] = {
        QString(),
        QStringLiteral(""),
        QStringLiteral("one field"),
        "a" + sep + "b" + sep + "c",
        sep,
        sep + sep + sep,
        sep + "leading",
        "trailing" + sep,
        "^1Bot^7" + sep + "sarge" + sep + "Hurt Me Plenty" + sep + sep + "5" + sep + "extra",
        QStringLiteral("caf\u00e9 \u20ac") + sep + QStringLiteral("\U0001F600") + sep};
    for (const QString& line : lines) {
        const QStringList now = SplitFields(line), first = line.split(FieldSeparator);
        ASSERT_EQ(now, first) << line.toStdString();
        for (qsizetype i = 0; i < now.size(); ++i) EXPECT_EQ(now[i].isNull(), first[i].isNull()) << i;
    }
}
