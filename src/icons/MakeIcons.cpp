// tarvane-icons FOLDER NAME: writes the program's picture as the desktop's icons, FOLDER/SIZExSIZE/NAME.png
// for the hicolor theme's usual sizes and FOLDER/scalable/NAME.svg, at build time.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "widgets/Pictures.h"

namespace {

// The PNG sizes, one SIZExSIZE folder each; main stops at the first one that cannot be written.
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
// The scalable picture's own box; viewers scale it to what they show.
constexpr int kScalableSize = 128;

// Fixed notation with three decimals, so the SVG numbers never come out in exponent form.
QString SvgNumber(qreal v) { return QString::number(v, 'f', 3); }

// Each closed figure ends with "Z", so its edge joins where it began.
QString PathData(const QPainterPath& path) {
    // Moves become M, lines become L and curves become C with three points. A figure gets Z only
    // when its last point equals its start, which is checked before each new move and once at the
    // end. For example, M0 0 L10 0 L10 10 L0 10 L0 0 gets Z, but an open line does not.
    QString d;
    QPointF start, last;
    const auto close = [&] {
        if (!d.isEmpty() && last == start) d += u'Z';
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.type == QPainterPath::MoveToElement) {
            close();
            start = last = QPointF(e.x, e.y);
            d += QStringLiteral("M%1 %2").arg(SvgNumber(e.x), SvgNumber(e.y));
        } else if (e.type == QPainterPath::LineToElement) {
            d += QStringLiteral("L%1 %2").arg(SvgNumber(e.x), SvgNumber(e.y));
            last = QPointF(e.x, e.y);
        } else if (e.type == QPainterPath::CurveToElement) {
            // A curve's two control points follow it as data elements.
            const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
            d += QStringLiteral("C%1 %2 %3 %4 %5 %6")
                     .arg(SvgNumber(e.x), SvgNumber(e.y), SvgNumber(c2.x), SvgNumber(c2.y), SvgNumber(end.x),
                          SvgNumber(end.y));
            last = QPointF(end.x, end.y);
            // Skips the two data elements just read, so they are not taken as elements of their
            // own.
            i += 2;
        }
    }
    close();
    return d;
}

// #RRGGBB carries no alpha, so any transparency in the colours is dropped from the SVG.
QString ColourText(const QColor& c) { return c.name(QColor::HexRgb); }

bool WriteIconFile(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    // True only when the file opens, every byte is written and the flush succeeds; a short write
    // counts as a failure.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

bool WritePng(const QString& folder, const QString& name, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // The image is cleared to transparent, so only the drawn shapes are opaque.
    image.fill(Qt::transparent);
    const ProgramPictureShapes shapes = ProgramPicture(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(shapes.edge, shapes.edgeWidth));
    p.setBrush(shapes.fill);
    // The square is stroked and filled with the picture's pen and gradient, then the letter is
    // filled over it with no outline.
    p.drawPath(shapes.square);
    p.fillPath(shapes.letter, shapes.letterColour);
    p.end();
    // The same argument fills both %2 places, so size 48 gives FOLDER/48x48.
    const QString dir = QStringLiteral("%1/%2x%2").arg(folder).arg(size);
    return QDir().mkpath(dir) && image.save(dir + u'/' + name + QStringLiteral(".png"), "PNG");
}

bool WriteSvg(const QString& folder, const QString& name) {
    const ProgramPictureShapes s = ProgramPicture(kScalableSize);
    QString stops;
    // Each gradient stop becomes an SVG stop element with its offset in three decimals.
    for (const QGradientStop& stop : s.fill.stops())
        stops += QStringLiteral("<stop offset=\"%1\" stop-color=\"%2\"/>")
                     .arg(SvgNumber(stop.first), ColourText(stop.second));
    // userSpaceOnUse places the gradient between the brush's start and final stop in the same
    // 128-unit box as the paths. %1 takes the size in all four places, and one call fills %2 to
    // %9. The letter path comes from a second string with its own %1 and %2.
    const QString svg =
        QStringLiteral(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" viewBox=\"0 0 %1 %1\">\n"
            "<defs><linearGradient id=\"fill\" gradientUnits=\"userSpaceOnUse\" x1=\"%2\" y1=\"%3\" "
            "x2=\"%4\" "
            "y2=\"%5\">%6</linearGradient></defs>\n"
            "<path d=\"%7\" fill=\"url(#fill)\" stroke=\"%8\" stroke-width=\"%9\"/>\n")
            .arg(kScalableSize)
            .arg(SvgNumber(s.fill.start().x()), SvgNumber(s.fill.start().y()),
                 SvgNumber(s.fill.finalStop().x()), SvgNumber(s.fill.finalStop().y()), stops,
                 PathData(s.square), ColourText(s.edge), SvgNumber(s.edgeWidth)) +
        QStringLiteral("<path d=\"%1\" fill=\"%2\"/>\n</svg>\n")
            .arg(PathData(s.letter), ColourText(s.letterColour));
    const QString dir = folder + QStringLiteral("/scalable");
    return QDir().mkpath(dir) && WriteIconFile(dir + u'/' + name + QStringLiteral(".svg"), svg.toUtf8());
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // The exit code is 2 for wrong usage, 1 when any icon cannot be written and 0 when all were
    // written.
    if (argc != 3) {
        std::fputs("usage: tarvane-icons FOLDER NAME\n", stderr);
        return 2;
    }
    // The folder and name are decoded from the local 8-bit encoding of the command line.
    const QString folder = QString::fromLocal8Bit(argv[1]), name = QString::fromLocal8Bit(argv[2]);
    for (int size : kSizes) {
        if (!WritePng(folder, name, size)) {
            std::fprintf(stderr, "tarvane-icons: the %dx%d icon could not be written into %s\n", size, size,
                         argv[1]);
            return 1;
        }
    }
    if (!WriteSvg(folder, name)) {
        std::fprintf(stderr, "tarvane-icons: the scalable icon could not be written into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
