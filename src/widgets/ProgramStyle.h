#pragma once
#include <QIcon>
#include <QProxyStyle>

// The program's style: the platform's, with the toolbar and menu bar extension arrows read as the PNG
// pictures they are (left to the base style, the first menu bar probes, and loads, every image format
// plugin to read them), and a focus frame on read-only text boxes, which show no text cursor.
class ProgramStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};
