#include "widgets/ProgramStyle.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QStyleOption>

namespace {

// The arrows in the sizes the base style offers, read as PNG without asking the plugins; an empty icon
// when one is missing, so the caller falls back to the base style.
QIcon PngIcon(const QString& stem, std::initializer_list<int> sizes) {
    QIcon icon;
    for (int size : sizes) {
        QImageReader reader(
            QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png").arg(stem).arg(size),
            "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (image.isNull()) return QIcon();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                 const QWidget* widget) const {
    // Other styles draw their own arrows; only the built-in style's pictures are read here.
    if (baseStyle()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) == 0) {
        const bool rtl = (option ? option->direction : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
        QIcon own;
        if (icon == SP_ToolBarHorizontalExtensionButton)
            own = PngIcon(rtl ? QStringLiteral("toolbar-ext-h-rtl") : QStringLiteral("toolbar-ext-h"),
                          {8, 16, 32});
        else if (icon == SP_ToolBarVerticalExtensionButton)
            own = PngIcon(QStringLiteral("toolbar-ext-v"), {5, 10, 20});
        if (!own.isNull()) return own;
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}
