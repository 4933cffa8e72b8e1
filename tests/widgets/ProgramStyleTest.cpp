// The program's style reads the extension arrows itself; they must stay the built-in style's pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOption>

#include "widgets/ProgramStyle.h"

namespace {

// Both faces are converted to one format, so that QImage equality compares the pixels and not
// whichever formats the two styles paint in.
QImage Face(const QIcon& icon, int size) {
    return icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(ProgramStyle, ExtensionArrowsAreTheBuiltInPicturesInBothDirections) {
    ProgramStyle style(QStyleFactory::create(QStringLiteral("fusion")));
    // A second, separate fusion style is the reference that holds the built-in pictures.
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("fusion")));
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QStyleOption option;
        option.direction = direction;
        for (QStyle::StandardPixmap arrow :
             {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
            const QIcon ours = style.standardIcon(arrow, &option);
            const QIcon theirs = plain->standardIcon(arrow, &option);
            ASSERT_FALSE(ours.isNull());
            // The offered sizes must match too, so the icon has exactly the built-in sizes and not
            // only the same faces at the sizes drawn below.
            EXPECT_EQ(ours.availableSizes(), theirs.availableSizes()) << arrow << " " << direction;
            for (int size : {5, 8, 10, 16, 20, 32})
                EXPECT_EQ(Face(ours, size), Face(theirs, size)) << arrow << " " << direction << " " << size;
        }
    }
}

}  // namespace
