#include "widgets/ProgramStyle.h"

#include <QFrame>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyleOption>
#include <QTextEdit>
#include <algorithm>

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

// A text box the operator cannot type into: it shows no text cursor, so nothing else tells that the
// focus is in it.
bool IsReadOnlyTextBox(const QWidget* widget) {
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget)) return rich->isReadOnly();
    return false;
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

void ProgramStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_ShapedFrame || !(option->state & State_HasFocus) || !IsReadOnlyTextBox(widget)) return;
    // The frame itself in the highlight colour, as the line edits show their focus; drawn over whatever
    // the base style drew, so every style shows it.
    const int width = std::max(1, static_cast<const QFrame*>(widget)->frameWidth());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QColor colour = option->palette.color(QPalette::Active, QPalette::Highlight);
    const QRect r = option->rect;
    painter->fillRect(r.left(), r.top(), r.width(), width, colour);
    painter->fillRect(r.left(), r.bottom() - width + 1, r.width(), width, colour);
    painter->fillRect(r.left(), r.top(), width, r.height(), colour);
    painter->fillRect(r.right() - width + 1, r.top(), width, r.height(), colour);
    painter->restore();
}
