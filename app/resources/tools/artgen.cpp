// Build-time generator of the program's artwork: the state icons (from the
// recipes in icons.txt), the pictures, the two waiting animations, a contact
// sheet of all icons for review, and the .qrc that gathers everything.
//
// artgen --theme DIR --icons FILE --out DIR --qrc FILE --sheet FILE
//        [--file RESOURCE_PATH=FILE ...]

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <QSvgRenderer>
#include <QTextStream>
#include <QVector>
#include <QtMath>

#include <cstdio>
#include <cstdlib>

namespace {

// Ends the run at the first error with exit status 1, so a build step that checks the status stops
// too. Being [[noreturn]], it lets callers such as namedColor carry on after a failed check
// without an else branch. std::exit does not unwind the stack, so destructors of the callers'
// locals do not run.
[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "artgen: %s\n", qPrintable(message));
    std::exit(1);
}

// The hover colour, except for icons that already have this colour at rest. Those take
// kHoverOnBlue instead, since otherwise hovering would change nothing.
const QColor kHover("#5A80E5");
const QColor kHoverOnBlue("#2F65F4");
const QColor kDisabled("#BBBBBB");

// Accepts the four one-letter shorthands or whatever QColor parses, such as "#RRGGBB" or an SVG
// colour name. The shorthands are case-sensitive: "w" goes to QColor, is not valid there and ends
// the run.
QColor namedColor(const QString& spec)
{
    if (spec == QLatin1String("W"))
        return QColor("#FFFFFF");
    if (spec == QLatin1String("G"))
        return QColor("#666666");
    if (spec == QLatin1String("L"))
        return QColor("#BBBBBB");
    if (spec == QLatin1String("B"))
        return QColor("#5A80E5");
    const QColor color(spec);
    if (!color.isValid())
        fail(QStringLiteral("bad colour %1").arg(spec));
    return color;
}

// One line of the recipe file, with the defaults for every key the line leaves out. At most one
// glyph source takes effect: glyphMask tries symbol, then grid, then drawn, then text, and fails
// if none of them applies.
struct Recipe
{
    QString name;
    // A set of letters in any order: H adds a hover state, D a disabled one, and O drops the
    // normal state and implies the disabled one. So "HD" gives three images, "O" just the disabled
    // one, and any word without these letters just the normal one.
    QString flags;
    QString symbol; // s=
    QString text;   // t=
    int grid = 0;   // g=
    QString drawn;  // p=
    // Pixel height of the finished icon before main doubles it for the @2x copy; readRecipes
    // rejects zero and below.
    int size = 24;
    // a=: width over height; the icon is size high.
    double aspect = 1.0;
    // Share of the icon's side given to the glyph. Square text icons ignore it, as renderIcon
    // picks a share by frame; wide text icons use it as the share of the width the text may fill.
    double scale = 0.8;
    QColor color = QColor("#666666");
    // Name of the backing shape, or empty for none. Square icons take ring, disc, tile, shade or
    // box; wide ones take just shade or box.
    QString frame;
    // Offset between two copies of the glyph, as fractions of the icon size, so that it grows with
    // the @2x copy. Read only when hasTwin is set.
    QPointF twin; // d=
    bool hasTwin = false;
    bool mirror = false;

    bool hasNormal() const { return !flags.contains('O'); }
    bool hasHover() const { return flags.contains('H'); }
    bool hasDisabled() const { return flags.contains('D') || flags.contains('O'); }
};

// Parses one recipe per line: name, flags, then key=value fields. Fields are split at spaces, so
// no value can hold a space. A key given twice keeps its last value, and an unknown key ends the
// run, so a typing error cannot pass unnoticed.
QVector<Recipe> readRecipes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        fail(QStringLiteral("cannot read %1").arg(path));
    QVector<Recipe> recipes;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // The # marks a comment only at the start of a line; further on it belongs to a field, as
        // in c=#FF0000.
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
        // Name, flags and at least one key are required, because a recipe with no key could not
        // name a glyph.
        if (parts.size() < 3)
            fail(QStringLiteral("short recipe: %1").arg(line));
        Recipe r;
        r.name = parts[0];
        r.flags = parts[1];
        for (int i = 2; i < parts.size(); ++i) {
            const QString key = parts[i].section('=', 0, 0);
            // Everything after the first "=" is the value, so further "=" signs survive: "t=a=b"
            // gives "a=b".
            const QString value = parts[i].section('=', 1);
            if (key == "s")
                r.symbol = value;
            else if (key == "t")
                r.text = value;
            else if (key == "g")
                r.grid = value.toInt();
            else if (key == "p")
                r.drawn = value;
            else if (key == "z")
                r.size = value.toInt();
            else if (key == "k")
                r.scale = value.toDouble();
            else if (key == "a")
                r.aspect = value.toDouble();
            else if (key == "c")
                r.color = namedColor(value);
            else if (key == "f")
                r.frame = value;
            else if (key == "m")
                r.mirror = (value == "h");
            else if (key == "d") {
                // Both offsets come from one value, "d=0.2,0.1" giving x 0.2 and y 0.1. A missing
                // or unreadable part becomes 0.
                r.hasTwin = true;
                r.twin = QPointF(value.section(',', 0, 0).toDouble(), value.section(',', 1, 1).toDouble());
            } else
                fail(QStringLiteral("unknown key in: %1").arg(line));
        }
        // Numbers that do not parse come out as 0, so "z=abc" is caught here as size 0. The lower
        // bound on the aspect means no icon is higher than wide, which contactSheet relies on when
        // it shrinks icons.
        if (r.size <= 0 || r.aspect < 1.0 || r.aspect > 4.0)
            fail(QStringLiteral("bad size in: %1").arg(line));
        recipes.append(r);
    }
    return recipes;
}

// Symbolic glyphs by name, found once in the theme folder.
QHash<QString, QString> indexTheme(const QString& themeDir)
{
    // Maps the bare glyph name to its path, "camera-web-symbolic.svg" becoming "camera-web". The
    // test below works whichever copy the iterator meets first: a legacy file is taken only while
    // the name is free, and any other file overwrites what is there.
    QHash<QString, QString> index;
    QDirIterator it(themeDir, {QStringLiteral("*-symbolic.svg")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QString name = QFileInfo(path).fileName();
        name.chop(int(strlen("-symbolic.svg")));
        // The legacy folder holds older copies; the current drawing wins.
        if (!index.contains(name) || !path.contains(QLatin1String("/legacy/")))
            index.insert(name, path);
    }
    return index;
}

// Filled once by main before anything is drawn. glyphMask looks up each symbol here, and so do the
// pictures through glyphImage, so rendering before that point would end in a missing-glyph
// failure.
QHash<QString, QString> g_theme;

QFont boldFont(double pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    return font;
}

// A white-on-transparent mask of the glyph, side x side pixels.
QImage glyphMask(const Recipe& r, int side)
{
    // Static, so the pattern is compiled once and not for each icon. It matches "1/4x" but neither
    // "1/4" nor "4x", which are drawn as ordinary one-line text.
    static const QRegularExpression fraction(QStringLiteral("^([0-9]+)/([0-9]+)x$"));
    QImage mask(side, side, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const double s = side;
    // The order of these branches decides which key wins when a recipe gives several. Only the
    // alpha of what is drawn matters, because tinted later replaces the colour; an SVG's own
    // colours are lost in the same way.
    if (!r.symbol.isEmpty()) {
        const QString file = g_theme.value(r.symbol);
        if (file.isEmpty())
            fail(QStringLiteral("no symbolic glyph %1 for %2").arg(r.symbol, r.name));
        QSvgRenderer svg(file);
        if (!svg.isValid())
            fail(QStringLiteral("cannot render %1").arg(file));
        svg.render(&p, QRectF(0, 0, s, s));
    } else if (r.grid > 0) {
        // The gap is a whole number of pixels, at least one, and the cells share what is left. For
        // side 28 and a 2 by 2 split the gap is 2 and each cell (28 - 2) / 2 = 13, so 13 + 2 + 13
        // fills the side exactly.
        const double gap = qMax(1.0, qRound(s / 14.0) * 1.0);
        auto cells = [&](int n) { return (s - gap * (n - 1)) / n; };
        // Eight is not a square number, so it has its own layout on a 4 by 4 raster: one large
        // cell over 3 by 3 places, four small ones down the right column including the corner, and
        // three along the bottom, 1 + 4 + 3 = 8.
        if (r.grid == 8) {
            const double c = cells(4);
            p.drawRect(QRectF(0, 0, 3 * c + 2 * gap, 3 * c + 2 * gap));
            for (int i = 0; i < 4; ++i)
                p.drawRect(QRectF(3 * (c + gap), i * (c + gap), c, c));
            for (int i = 0; i < 3; ++i)
                p.drawRect(QRectF(i * (c + gap), 3 * (c + gap), c, c));
        } else {
            // Other splits must be perfect squares: 9 gives n = 3, while 10 also rounds to 3 and
            // fails because 3 * 3 is not 10.
            const int n = qRound(std::sqrt(double(r.grid)));
            if (n * n != r.grid)
                fail(QStringLiteral("bad split %1").arg(r.grid));
            const double c = cells(n);
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x)
                    p.drawRect(QRectF(x * (c + gap), y * (c + gap), c, c));
        }
    } else if (r.drawn.startsWith(QLatin1String("tri-"))) {
        QPolygonF tri({QPointF(s * 0.5, s * 0.12), QPointF(s * 0.95, s * 0.82), QPointF(s * 0.05, s * 0.82)});
        const QString dir = r.drawn.mid(4);
        // The triangle is defined pointing up and turned clockwise about the centre of the square.
        // Any suffix other than up, right or down ends up at 270 degrees and points left.
        const int angle = dir == "up" ? 0 : dir == "right" ? 90 : dir == "down" ? 180 : 270;
        p.translate(s / 2, s / 2);
        p.rotate(angle);
        p.translate(-s / 2, -s / 2);
        p.drawPolygon(tri);
    } else if (r.drawn == QLatin1String("ptz")) {
        const double t = s * 0.18;
        const QPointF c(s / 2, s / 2);
        // One arrowhead touching the top edge is drawn four times, a quarter turn apart. The save
        // and restore pair makes every turn start from the unrotated centre; without it the
        // translations and rotations would add up.
        for (int a = 0; a < 360; a += 90) {
            p.save();
            p.translate(c);
            p.rotate(a);
            p.drawPolygon(QPolygonF({QPointF(0, -s / 2), QPointF(t, -s / 2 + t), QPointF(-t, -s / 2 + t)}));
            p.restore();
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, qMax(1.0, s / 12)));
        p.drawEllipse(c, s * 0.17, s * 0.17);
    } else if (r.drawn == QLatin1String("qr")) {
        // A QR-like pattern of 11 by 11 modules that encodes no data.
        const int n = 11;
        const double m = s / n;
        // Two nested rectangles in one path under the default odd-even rule leave a hollow square
        // 0.8 modules thick; the solid 1.2-module square then sits in the middle with a 0.6-module
        // gap around it.
        auto finder = [&](int x, int y) {
            QPainterPath path;
            path.addRect(QRectF(x * m, y * m, 4 * m, 4 * m));
            path.addRect(QRectF((x + 0.8) * m, (y + 0.8) * m, 2.4 * m, 2.4 * m));
            p.drawPath(path);
            p.drawRect(QRectF((x + 1.4) * m, (y + 1.4) * m, 1.2 * m, 1.2 * m));
        };
        finder(0, 0);
        finder(n - 4, 0);
        finder(0, n - 4);
        // The generator starts from a fixed value and relies on 32-bit wraparound, so every build
        // draws the same modules. A random seed would change the artwork, and with it the
        // resources, from one build to the next.
        quint32 seed = 0x2545F491u;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // The reserved corners are 5 modules wide although a finder takes 4, which keeps
                // one empty module between each finder and the scattered ones.
                const bool inFinder = (x < 5 && y < 5) || (x >= n - 5 && y < 5) || (x < 5 && y >= n - 5);
                seed = seed * 1664525u + 1013904223u;
                if (!inFinder && (seed >> 28) % 2)
                    p.drawRect(QRectF(x * m, y * m, m, m));
            }
    } else if (r.drawn.startsWith(QLatin1String("win-"))) {
        // The window buttons of the title bar, in units of 1/28 of the side:
        // at 28 px each edge sits on whole pixels, and halved (the buttons'
        // 14 px) the outlines stay one pixel, the bar and the title two; the
        // cross's strokes are as heavy as the bar looks.
        const double u = s / 28.0;
        // The inner rectangle is cut out by the odd-even rule, leaving sides and bottom 2 units
        // thick and a title bar of 4.
        auto window = [u](const QRectF& outer) {
            QPainterPath path;
            path.addRect(outer);
            path.addRect(outer.adjusted(2 * u, 4 * u, -2 * u, -2 * u));
            return path;
        };
        p.setBrush(Qt::white);
        if (r.drawn == QLatin1String("win-min")) {
            p.drawRect(QRectF(4 * u, 12 * u, 20 * u, 4 * u));
        } else if (r.drawn == QLatin1String("win-max")) {
            p.drawPath(window(QRectF(4 * u, 4 * u, 20 * u, 20 * u)));
        } else if (r.drawn == QLatin1String("win-restore")) {
            // A window in front of another: the one behind shows above and
            // to the right of it.
            const QRectF front(4 * u, 10 * u, 14 * u, 14 * u);
            QPainterPath cover;
            cover.addRect(front);
            // The whole front rectangle is subtracted, not just its outline; otherwise the lines
            // of the rear window would show through the hollow body of the front one.
            p.drawPath(window(QRectF(10 * u, 4 * u, 14 * u, 14 * u)).subtracted(cover));
            p.drawPath(window(front));
        } else if (r.drawn == QLatin1String("win-close")) {
            p.setPen(QPen(Qt::white, 3 * u, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(6 * u, 6 * u), QPointF(22 * u, 22 * u));
            p.drawLine(QPointF(22 * u, 6 * u), QPointF(6 * u, 22 * u));
        } else {
            fail(QStringLiteral("unknown window glyph %1").arg(r.drawn));
        }
    } else if (r.drawn == QLatin1String("spinner")) {
        const QPointF c(s / 2, s / 2);
        for (int i = 0; i < 8; ++i) {
            // Dots start at the top and run clockwise. Opacity climbs from 0.25 for the first to
            // 1.0 for the last, so the brightest one sits just before the top and the ring seems
            // to turn.
            const double a = qDegreesToRadians(i * 45.0 - 90);
            p.setOpacity(0.25 + 0.75 * i / 7.0);
            p.drawEllipse(c + QPointF(std::cos(a), std::sin(a)) * s * 0.38, s * 0.1, s * 0.1);
        }
    } else if (fraction.match(r.text).hasMatch()) {
        // "1/4x" in one line would be a quarter of the icon high: the
        // fraction is stacked, numerator over denominator, beside the "x",
        // so each figure is nearly half the icon high at any size.
        const QRegularExpressionMatch m = fraction.match(r.text);
        const double figure = s * 0.4; // cap height of each figure
        // Starts at the full side and shrinks until a capital is no higher than 0.4 of it,
        // stopping at 4 pixels whatever the result. At side 32 the figures are at most 12.8 high;
        // with two gaps of 1.28 and a bar of 2 the stack takes about 30 of the 32 pixels.
        double px = s;
        QFontMetricsF fm(boldFont(px));
        while (px > 4 && fm.capHeight() > figure) {
            px -= 0.5;
            fm = QFontMetricsF(boldFont(px));
        }
        p.setFont(boldFont(px));
        p.setPen(Qt::white);
        const QString over = m.captured(1);
        const QString under = m.captured(2);
        const QString times = QStringLiteral("x");
        const double column = qMax(fm.horizontalAdvance(over), fm.horizontalAdvance(under));
        const double gap = qMax(1.0, s * 0.04);
        const double total = column + gap + fm.horizontalAdvance(times);
        const double left = (s - total) / 2;
        const double bar = qMax(1.0, qRound(s / 16.0) * 1.0);
        const double barY = s / 2 - bar / 2;
        // drawText takes the baseline, so the numerator stands one gap above the bar. The
        // denominator's baseline lies a further cap height below the bar, which puts its top one
        // gap under it. Each is centred in the column, whose width is that of the wider one.
        p.drawText(QPointF(left + (column - fm.horizontalAdvance(over)) / 2, barY - gap), over);
        p.drawText(QPointF(left + (column - fm.horizontalAdvance(under)) / 2, barY + bar + gap + fm.capHeight()),
                   under);
        p.fillRect(QRectF(left, barY, column, bar), Qt::white);
        p.drawText(QPointF(left + column + gap, s / 2 + fm.xHeight() / 2), times);
    } else if (!r.text.isEmpty()) {
        // Fitted by the caller; here the text fills the square's width.
        double px = s;
        QFontMetricsF fm(boldFont(px));
        // Both limits must hold: width within 98 percent of the side and cap height within 60
        // percent. Long labels are held back by the first, single letters by the second.
        while (px > 4 && (fm.horizontalAdvance(r.text) > s * 0.98 || fm.capHeight() > s * 0.6)) {
            px -= 0.5;
            fm = QFontMetricsF(boldFont(px));
        }
        p.setFont(boldFont(px));
        p.setPen(Qt::white);
        const double w = fm.horizontalAdvance(r.text);
        p.drawText(QPointF((s - w) / 2, s / 2 + fm.capHeight() / 2), r.text);
    } else {
        fail(QStringLiteral("recipe %1 has no glyph").arg(r.name));
    }
    // Painting must be finished before the mirrored copy replaces the image that the painter works
    // on.
    p.end();
    if (r.mirror)
        mask = mask.mirrored(true, false);
    return mask;
}

// SourceIn keeps the alpha of the mask and takes the colour from the fill, so antialiased edges
// stay smooth in any colour. Painting detaches the implicitly shared copy, so the caller's mask is
// not changed.
QImage tinted(const QImage& mask, const QColor& color)
{
    QImage out = mask;
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(out.rect(), color);
    return out;
}

// A text icon wider than high: the text fills the frame's width, for labels
// that must stay legible when the icon is drawn small.
QImage renderWideText(const Recipe& r, const QColor& color)
{
    // The height is the recipe's size and the width follows from the aspect: size 24 with aspect 2
    // gives 48 by 24. The text is drawn straight into the icon without glyphMask, so the twin and
    // mirror settings have no effect here.
    const int h = r.size;
    const int w = qRound(h * r.aspect);
    QImage icon(w, h, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF bounds(0, 0, w, h);
    const double line = qMax(1.0, h / 16.0);
    if (r.frame == QLatin1String("shade")) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 110));
        p.drawRoundedRect(bounds, h / 2.0, h / 2.0);
    } else if (r.frame == QLatin1String("box")) {
        p.setPen(QPen(color, line));
        p.setBrush(Qt::NoBrush);
        // The stroke is centred on its path, so the rectangle is drawn in by half a line width to
        // keep the outline inside the image.
        p.drawRoundedRect(bounds.adjusted(line / 2, line / 2, -line / 2, -line / 2), h * 0.2, h * 0.2);
    } else if (!r.frame.isEmpty()) {
        fail(QStringLiteral("frame %1 has no wide form").arg(r.frame));
    }
    double px = h;
    QFontMetricsF fm(boldFont(px));
    // For a 48 by 24 icon at the default scale the text may be 38.4 wide and its capitals 12 high.
    // The loop goes down in half pixels until both fit or 4 pixels are reached.
    while (px > 4 && (fm.horizontalAdvance(r.text) > w * r.scale || fm.capHeight() > h * 0.5)) {
        px -= 0.5;
        fm = QFontMetricsF(boldFont(px));
    }
    p.setFont(boldFont(px));
    p.setPen(color);
    p.drawText(QPointF((w - fm.horizontalAdvance(r.text)) / 2, (h + fm.capHeight()) / 2), r.text);
    p.end();
    return icon;
}

// Draws one state of one icon: first the frame, then the tinted glyph centred on it. The state is
// expressed only by the colour passed in, so callers run it once per state. Wide recipes are
// handed over to renderWideText.
QImage renderIcon(const Recipe& r, const QColor& color)
{
    if (r.aspect > 1.0) {
        if (r.text.isEmpty())
            fail(QStringLiteral("recipe %1: only text icons are wide").arg(r.name));
        return renderWideText(r, color);
    }
    const int size = r.size;
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(0, 0, size, size);
    const double line = qMax(1.0, size / 16.0);
    QColor glyphColor = color;

    if (r.frame == QLatin1String("ring")) {
        p.setPen(QPen(color, line));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(bounds.adjusted(line / 2, line / 2, -line / 2, -line / 2));
    } else if (r.frame == QLatin1String("disc")) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(bounds);
        // On disc and tile the state colour fills the backing, so the glyph turns white to stand
        // out from it. With ring, box and shade the glyph itself carries the state colour.
        glyphColor = Qt::white;
    } else if (r.frame == QLatin1String("tile")) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRoundedRect(bounds, size * 0.22, size * 0.22);
        glyphColor = Qt::white;
    } else if (r.frame == QLatin1String("shade")) {
        p.setPen(Qt::NoPen);
        // The shade is translucent black whatever the state, so only the glyph on it changes
        // between normal, hover and disabled.
        p.setBrush(QColor(0, 0, 0, 110));
        p.drawEllipse(bounds);
    } else if (r.frame == QLatin1String("box")) {
        p.setPen(QPen(color, line));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(size * 0.08, size * 0.22, size * 0.84, size * 0.56), size * 0.08, size * 0.08);
    } else if (!r.frame.isEmpty()) {
        fail(QStringLiteral("unknown frame %1").arg(r.frame));
    }

    double scale = r.scale;
    // Text replaces the recipe's scale with one that suits the frame, because glyphMask already
    // fits the text to its square. Other glyphs keep theirs: size 24 at 0.8 is 19.2, rounded to a
    // 19-pixel mask placed 2.5 pixels in from the edges.
    if (!r.text.isEmpty())
        scale = r.frame == QLatin1String("box") ? 0.66 : r.frame == QLatin1String("shade") ? 0.62 : 0.92;
    const int side = qMax(1, qRound(size * scale));
    const QImage glyph = tinted(glyphMask(r, side), glyphColor);
    const QPointF origin((size - side) / 2.0, (size - side) / 2.0);
    // The copies move half the offset each way, so the pair stays centred as a whole. With d=0.2,0
    // and size 24 the shift is 4.8, and they sit 2.4 pixels left and right of the middle.
    if (r.hasTwin) {
        const QPointF shift(r.twin.x() * size, r.twin.y() * size);
        p.drawImage(origin - shift / 2, glyph);
        p.drawImage(origin + shift / 2, glyph);
    } else {
        p.drawImage(origin, glyph);
    }
    p.end();
    return icon;
}

// QSaveFile writes to a temporary file and puts it in place at commit, so a failed write leaves an
// earlier picture as it was. The missing folders are created first, since QSaveFile does not
// create them.
void savePng(const QImage& image, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        fail(QStringLiteral("cannot write %1").arg(path));
}

// ---- GIF89a writer (palette from the frames' colours, binary transparency).

class BitWriter
{
public:
    // Fewer than 8 bits remain after each call, so with codes of up to 12 bits the accumulator
    // never needs more than 19 of its 32. The code must fit into the given width. Writing 256 in 9
    // bits emits byte 0 and keeps a 1; then 5 in 9 bits makes 1 | 5 << 1 = 11, the next byte.
    void put(int code, int bits)
    {
        m_acc |= quint32(code) << m_bits;
        m_bits += bits;
        while (m_bits >= 8) {
            m_bytes.append(char(m_acc & 0xFF));
            m_acc >>= 8;
            m_bits -= 8;
        }
    }
    // Pads the last partial byte with zero bits. To be called once, after the last put, as the
    // pending bits are not cleared.
    QByteArray finish()
    {
        if (m_bits > 0)
            m_bytes.append(char(m_acc & 0xFF));
        return m_bytes;
    }

private:
    quint32 m_acc = 0;
    int m_bits = 0;
    QByteArray m_bytes;
};

// Compresses one frame's palette indices with GIF's variant of LZW. The input must not be empty,
// as the first index is read unconditionally. For 5, 5, 5 it writes clear, then 5 while storing
// the pair as code 258, then 258 for the remaining two, then clear and end.
QByteArray lzwEncode(const QByteArray& indices)
{
    const int minCodeSize = 8;
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    BitWriter out;
    int codeSize = minCodeSize + 1;
    int maxCode = endCode;
    QHash<quint32, int> dictionary;
    out.put(clearCode, codeSize);
    int current = quint8(indices.at(0));
    for (int i = 1; i < indices.size(); ++i) {
        const int next = quint8(indices.at(i));
        // The key joins the code of the run so far with the next index. Codes stay below 4096, so
        // they take 12 bits above the 8 of the index and no two pairs share a key.
        const quint32 key = (quint32(current) << 8) | quint32(next);
        const auto found = dictionary.constFind(key);
        if (found != dictionary.constEnd()) {
            current = found.value();
            continue;
        }
        out.put(current, codeSize);
        // The first new entry is 258, right after the clear and end codes.
        ++maxCode;
        dictionary.insert(key, maxCode);
        // The decoder builds its table one entry behind, so the width grows only once the new code
        // itself no longer fits: entry 511 leaves it at 9 bits, entry 512 raises it to 10. Growing
        // one entry sooner or later would make the decoder read all following codes wrongly.
        if (maxCode >= (1 << codeSize))
            ++codeSize;
        // GIF codes are limited to 12 bits, and 4095 is the last that fits. The clear code still
        // goes out at the old width, and only then do the dictionary, the width and the counter
        // start again, as they do in the decoder.
        if (maxCode == 4095) {
            out.put(clearCode, codeSize);
            dictionary.clear();
            codeSize = minCodeSize + 1;
            maxCode = endCode;
        }
        // The index that ended the run was not written yet, so it begins the next run, also after
        // a reset.
        current = next;
    }
    out.put(current, codeSize);
    out.put(clearCode, codeSize);
    out.put(endCode, minCodeSize + 1);
    return out.finish();
}

// Little-endian, as GIF expects: 300 becomes 0x2C, 0x01. Only the low 16 bits are written.
void putWord(QByteArray& b, int v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

// Builds the whole animation in memory in two passes: first every frame is turned into palette
// indices, then header, palette and frames are written. The palette is shared by all frames, so it
// must be complete before the header. The list must not be empty, and all frames need the size of
// the first, which sets the dimensions.
QByteArray encodeGif(const QVector<QImage>& frames, int delayCentiseconds)
{
    const int w = frames.first().width();
    const int h = frames.first().height();
    // Index 0 is transparent; the rest are the frames' opaque colours.
    QVector<QRgb> palette {0};
    QHash<QRgb, int> lookup;
    QVector<QByteArray> indexed;
    for (const QImage& frame : frames) {
        const QImage img = frame.convertToFormat(QImage::Format_ARGB32);
        QByteArray idx(w * h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb px = img.pixel(x, y);
                // GIF has no partial transparency: below half alpha a pixel keeps index 0, and
                // from there on it counts as fully opaque in its own colour.
                if (qAlpha(px) < 128)
                    continue;
                // qRgb sets full alpha, and the transparent entry is never put into the lookup, so
                // opaque black in a frame gets an index of its own and does not become
                // transparent.
                const QRgb rgb = qRgb(qRed(px), qGreen(px), qBlue(px));
                int i = lookup.value(rgb, -1);
                if (i < 0) {
                    if (palette.size() == 256)
                        fail(QStringLiteral("animation has more than 255 colours"));
                    i = palette.size();
                    palette.append(rgb);
                    lookup.insert(rgb, i);
                }
                idx[y * w + x] = char(i);
            }
        indexed.append(idx);
    }
    // The header below announces 256 entries, so the table is filled up; a shorter one would make
    // a reader take frame data for colours.
    while (palette.size() < 256)
        palette.append(0);

    QByteArray gif("GIF89a");
    putWord(gif, w);
    putWord(gif, h);
    gif.append(char(0xF7)); // global colour table of 256 entries
    gif.append(char(0));
    gif.append(char(0));
    for (QRgb c : palette) {
        gif.append(char(qRed(c)));
        gif.append(char(qGreen(c)));
        gif.append(char(qBlue(c)));
    }
    // The length is given because the block contains zero bytes, at which a plain append would
    // stop: 3 bytes of introducer, 11 of name and 5 of data make 19.
    gif.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19); // loop for ever
    for (const QByteArray& idx : indexed) {
        gif.append("\x21\xF9\x04", 3);
        // Clearing each frame before the next matters because the unused pixels are transparent;
        // otherwise the dots of earlier frames would remain visible.
        gif.append(char(0x09)); // dispose to background, transparent index given
        putWord(gif, delayCentiseconds);
        gif.append(char(0)); // transparent index
        gif.append(char(0));
        gif.append(char(0x2C));
        putWord(gif, 0);
        putWord(gif, 0);
        putWord(gif, w);
        putWord(gif, h);
        gif.append(char(0));
        // The minimum code size, which must equal minCodeSize in lzwEncode, or the decoder would
        // start with the wrong code width.
        gif.append(char(8));
        const QByteArray data = lzwEncode(idx);
        // Image data travels in blocks of at most 255 bytes, each led by its length, and a zero
        // length closes the list. So 600 bytes become blocks of 255, 255 and 90.
        for (int pos = 0; pos < data.size(); pos += 255) {
            const int n = qMin(255, data.size() - pos);
            gif.append(char(n));
            gif.append(data.mid(pos, n));
        }
        gif.append(char(0));
    }
    gif.append(char(0x3B));
    return gif;
}

// Same temporary-file and commit scheme as savePng, for ready-made bytes; a short write counts as
// a failure, so no truncated file is put in place.
void saveBytes(const QByteArray& bytes, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        fail(QStringLiteral("cannot write %1").arg(path));
}

// Eight dots around a ring; the brightest one walks round.
QVector<QImage> ringOfDots(int size, int count)
{
    // Painted without antialiasing on purpose of the format's limits: pixels are either one of
    // three colours or empty, which keeps encodeGif far below its 255 colours. A count that is a
    // multiple of 8 makes the loop close without a jump.
    QVector<QImage> frames;
    for (int f = 0; f < count; ++f) {
        QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 8; ++i) {
            // Steps since the bright dot stood at place i; adding 8 * count keeps the value from
            // going negative before the remainder. In frame 2 dot 2 has age 0, dot 1 age 1 and dot
            // 3 age 7, so the trail fades behind the movement.
            const int age = (f - i + 8 * count) % 8;
            const double a = qDegreesToRadians(i * 45.0 - 90);
            const double rr = size * (0.11 - 0.008 * age);
            p.setBrush(age == 0 ? QColor("#5A80E5") : age < 3 ? QColor("#8FA8EE") : QColor("#C5D2F5"));
            p.drawEllipse(QPointF(size / 2.0, size / 2.0) + QPointF(std::cos(a), std::sin(a)) * size * 0.36, rr, rr);
        }
        frames.append(img);
    }
    return frames;
}

// Three dots that swell in turn.
QVector<QImage> threeDots(int width, int height, int count)
{
    QVector<QImage> frames;
    for (int f = 0; f < count; ++f) {
        QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#5A80E5"));
        for (int i = 0; i < 3; ++i) {
            // Each dot lags the one before by a sixth of the cycle, which is two frames when count
            // is 12: the peaks fall on frames 3, 5 and 7. The negative half of the wave is cut
            // off, so a dot rests at its smallest size. With height 16 the radius runs from 2.56
            // to 4.48.
            const double phase = std::sin(M_PI * 2 * (double(f) / count - i / 6.0));
            const double r = height * (0.16 + 0.12 * qMax(0.0, phase));
            p.drawEllipse(QPointF(width * (0.2 + 0.3 * i), height / 2.0), r, r);
        }
        frames.append(img);
    }
    return frames;
}

// Wraps a theme symbol in a minimal recipe so that the pictures can use glyphMask too. It yields
// the bare tinted glyph, without the frame or margin that renderIcon adds, and a symbol missing
// from the theme ends the run.
QImage glyphImage(const QString& symbol, int side, const QColor& color)
{
    Recipe r;
    r.name = symbol;
    r.symbol = symbol;
    return tinted(glyphMask(r, side), color);
}

void drawCloud(QPainter& p, const QPointF& c, double s)
{
    QPainterPath cloud;
    // The puffs overlap; with the default odd-even rule the overlaps would be
    // cut out of the cloud.
    cloud.setFillRule(Qt::WindingFill);
    cloud.addEllipse(c + QPointF(-s * 0.55, 0), s * 0.45, s * 0.35);
    cloud.addEllipse(c + QPointF(0, -s * 0.2), s * 0.55, s * 0.5);
    cloud.addEllipse(c + QPointF(s * 0.55, 0), s * 0.45, s * 0.35);
    cloud.addRect(QRectF(c.x() - s * 0.55, c.y(), s * 1.1, s * 0.35));
    // Merged into one outline and painted in one go with the caller's brush. The brushes used are
    // translucent, so separate ellipses would show denser patches where they overlap.
    p.drawPath(cloud.simplified());
}

// The login page's picture in one language's variant; a caption in Chinese
// is drawn in the program's own font (captionFamily), which has the glyphs.
QImage loginInfo(const QString& caption, const QString& captionFamily = QString())
{
    // Drawn at twice its 400 x 520: the login window fills a larger side
    // with it, at twice that on a screen at a scale of 2.
    QImage img(800, 1040, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.scale(2, 2);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 520);
    g.setColorAt(0, QColor("#5A80E5"));
    g.setColorAt(1, QColor("#2F65F4"));
    // Also serves to initialise the image, which is not cleared beforehand: the rectangle covers
    // all 400 by 520 units, that is every pixel at the scale of 2.
    p.fillRect(QRectF(0, 0, 400, 520), g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    drawCloud(p, QPointF(110, 120), 60);
    drawCloud(p, QPointF(300, 80), 40);
    p.setBrush(QColor(255, 255, 255, 230));
    drawCloud(p, QPointF(200, 250), 110);
    // The glyph is rendered at 240 pixels for a 120-unit square, which at the scale of 2 matches
    // device pixels one to one and so stays sharp.
    p.drawImage(QRectF(200 - 60, 230 - 50, 120, 120), glyphImage(QStringLiteral("camera-web"), 240, QColor("#2F65F4")));
    p.setPen(Qt::white);
    p.setFont(boldFont(34));
    p.drawText(QRectF(0, 380, 400, 50), Qt::AlignCenter, QStringLiteral("WardEye Pro"));
    if (!caption.isEmpty()) {
        QFont f = boldFont(16);
        f.setBold(false);
        if (!captionFamily.isEmpty()) {
            f.setFamily(captionFamily);
            f.setPixelSize(18);
        }
        p.setFont(f);
        p.drawText(QRectF(0, 430, 400, 30), Qt::AlignCenter, caption);
    }
    return img;
}

QImage appDownload()
{
    QImage img(160, 160, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#F2F2F2"));
    p.drawRoundedRect(QRectF(0, 0, 160, 160), 16, 16);
    p.setPen(QPen(QColor("#5A80E5"), 6));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(48, 18, 64, 124), 10, 10);
    p.drawLine(QPointF(70, 128), QPointF(90, 128));
    p.drawImage(QPointF(56, 44), glyphImage(QStringLiteral("go-down"), 48, QColor("#5A80E5")));
    return img;
}

// Almost opaque white, so what lies beneath shows only faintly, with the glyph centred: (160 - 48)
// / 2 = 56.
QImage qrMask()
{
    QImage img(160, 160, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(255, 255, 255, 230));
    QPainter p(&img);
    p.drawImage(QPointF(56, 56), glyphImage(QStringLiteral("view-refresh"), 48, QColor("#5A80E5")));
    return img;
}

QImage reviewDefault()
{
    QImage img(640, 360, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor("#202226"));
    QPainter p(&img);
    p.drawImage(QPointF(320 - 48, 180 - 48), glyphImage(QStringLiteral("camera-web"), 96, QColor("#3A3D44")));
    return img;
}

// Every icon in its states, labelled, on a background that shows it.
QImage contactSheet(const QVector<Recipe>& recipes)
{
    const int cellW = 150, cellH = 78, columns = 10;
    // Rounds up, so a partly filled last row gets its place: 23 recipes give (23 + 9) / 10 = 3
    // rows. With no recipes the image is null and savePng ends the run.
    const int rows = (recipes.size() + columns - 1) / columns;
    QImage sheet(columns * cellW, rows * cellH, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(9);
    p.setFont(font);
    for (int i = 0; i < recipes.size(); ++i) {
        const Recipe& r = recipes[i];
        const QRect cell((i % columns) * cellW, (i / columns) * cellH, cellW, cellH);
        // Pale glyphs get a dark cell, as white ones would vanish on the light one. Tile and disc
        // are left out because there the colour fills the backing and is visible by itself.
        const bool light = r.color.lightness() > 200 && r.frame != QLatin1String("tile")
                           && r.frame != QLatin1String("disc");
        p.fillRect(cell.adjusted(1, 1, -1, -1), light ? QColor("#2B2D33") : QColor("#F7F7F7"));
        QVector<QImage> states;
        // The choice of states and colours repeats the one in main; change both together, or the
        // sheet will show something other than the icons written.
        if (r.hasNormal())
            states.append(renderIcon(r, r.color));
        if (r.hasHover())
            states.append(renderIcon(r, r.color == kHover ? kHoverOnBlue : kHover));
        if (r.hasDisabled())
            states.append(renderIcon(r, kDisabled));
        int x = cell.x() + 6;
        for (const QImage& img : states) {
            // Testing the width is enough, since no icon is higher than wide. A 96 by 48 icon is
            // shown at 48 by 24, and smaller ones at their own size.
            const QImage shown = img.width() > 48 ? img.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                                  : img;
            p.drawImage(QPointF(x, cell.y() + 6 + (48 - shown.height()) / 2), shown);
            x += 52;
        }
        p.setPen(light ? Qt::white : Qt::black);
        p.drawText(QRect(cell.x() + 4, cell.bottom() - 20, cellW - 8, 16), Qt::AlignLeft | Qt::AlignVCenter, r.name);
    }
    return sheet;
}

} // namespace

// The order matters: options and font are checked, the theme is indexed, all recipes are parsed,
// and only then is anything written. Every artwork file written under the output folder is
// recorded in entries, from which the .qrc is made last, so the list is written only after all its
// files exist.
int main(int argc, char** argv)
{
    // Must precede the application object, whose constructor picks the platform plugin. The
    // offscreen one lets the tool draw text and images on a build machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString theme, iconsFile, outDir, qrcFile, sheetFile, fontFile;
    QStringList extras;
    const QStringList args = app.arguments();
    // Options are read strictly as pairs of key and value. --file may be repeated and collects its
    // values; for the others the last one wins.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString& key = args[i];
        const QString& value = args[i + 1];
        if (key == "--theme")
            theme = value;
        else if (key == "--icons")
            iconsFile = value;
        else if (key == "--out")
            outDir = value;
        else if (key == "--qrc")
            qrcFile = value;
        else if (key == "--sheet")
            sheetFile = value;
        else if (key == "--font")
            fontFile = value;
        else if (key == "--file")
            extras.append(value);
        else
            fail(QStringLiteral("unknown option %1").arg(key));
    }
    if (theme.isEmpty() || iconsFile.isEmpty() || outDir.isEmpty() || qrcFile.isEmpty() || sheetFile.isEmpty()
        || fontFile.isEmpty())
        fail(QStringLiteral("missing option"));
    const QStringList fontFamilies = QFontDatabase::applicationFontFamilies(
        QFontDatabase::addApplicationFont(fontFile));
    // Covers a font that failed to load as well, since its id of -1 has no families. The font is
    // mandatory because the Chinese captions are drawn with it.
    if (fontFamilies.isEmpty())
        fail(QStringLiteral("no font family in %1").arg(fontFile));

    g_theme = indexTheme(theme);
    if (g_theme.isEmpty())
        fail(QStringLiteral("no symbolic icons under %1").arg(theme));
    const QVector<Recipe> recipes = readRecipes(iconsFile);

    // resource path -> file on disk
    QMap<QString, QString> entries;
    auto emitPng = [&](const QString& resource, const QImage& image) {
        // Resource paths start with a slash, so they can be joined to the output folder directly.
        const QString path = outDir + resource;
        savePng(image, path);
        entries.insert(resource, path);
    };
    // Each icon at its size, "NAME.png", and drawn again at twice it,
    // "NAME@2x.png", for screens of twice the density: a picture scaled up
    // to its place is blurred.
    for (const Recipe& base : recipes) {
        Recipe twice = base;
        // Only the size is doubled; frames, glyphs and twin offsets are computed from it, so the
        // picture is redrawn in the same proportions and not enlarged.
        twice.size *= 2;
        for (const Recipe* r : {&base, static_cast<const Recipe*>(&twice)}) {
            const QString file = r == &base ? QStringLiteral("%1.png") : QStringLiteral("%1@2x.png");
            if (r->hasNormal())
                emitPng(QStringLiteral("/Icon/Icon/Normal/") + file.arg(r->name), renderIcon(*r, r->color));
            if (r->hasHover())
                emitPng(QStringLiteral("/Icon/Icon/Hover/") + file.arg(r->name),
                        renderIcon(*r, r->color == kHover ? kHoverOnBlue : kHover));
            if (r->hasDisabled())
                emitPng(QStringLiteral("/Icon/Icon/Disabled/") + file.arg(r->name), renderIcon(*r, kDisabled));
        }
    }
    emitPng(QStringLiteral("/Image/Image/app_download.png"), appDownload());
    emitPng(QStringLiteral("/Image/Image/login_info.png"),
            loginInfo(QStringLiteral("随时随地，看顾您的每一台摄像机"), fontFamilies.first()));
    emitPng(QStringLiteral("/Image/Image/login_info_en.png"),
            loginInfo(QStringLiteral("Your cameras, wherever you are")));
    emitPng(QStringLiteral("/Image/Image/login_info_tw.png"),
            loginInfo(QStringLiteral("隨時隨地，看顧您的每一台攝影機"), fontFamilies.first()));
    emitPng(QStringLiteral("/Image/Image/qr_mask.png"), qrMask());
    emitPng(QStringLiteral("/Image/Image/review_default.png"), reviewDefault());

    const QString wait = outDir + QStringLiteral("/Gif/Gif/wait.gif");
    // Eight frames of 10 hundredths of a second make one turn in 0.8 s; the second animation takes
    // 12 * 8 hundredths, or 0.96 s.
    saveBytes(encodeGif(ringOfDots(64, 8), 10), wait);
    entries.insert(QStringLiteral("/Gif/Gif/wait.gif"), wait);
    const QString wait2 = outDir + QStringLiteral("/Gif/Gif/wait2.gif");
    saveBytes(encodeGif(threeDots(48, 16, 12), 8), wait2);
    entries.insert(QStringLiteral("/Gif/Gif/wait2.gif"), wait2);

    // Handled after the generated artwork, so a file given for the same resource path takes its
    // place in the .qrc.
    for (const QString& extra : qAsConst(extras)) {
        const QString resource = extra.section('=', 0, 0);
        const QString file = extra.section('=', 1);
        if (!resource.startsWith('/') || !QFileInfo::exists(file))
            fail(QStringLiteral("bad --file %1").arg(extra));
        // Made absolute because rcc resolves relative names against the folder of the .qrc, not
        // the one this tool was started in.
        entries.insert(resource, QFileInfo(file).absoluteFilePath());
    }

    // Not added to entries, so the sheet stays out of the program's resources.
    savePng(contactSheet(recipes), sheetFile);

    QByteArray qrc("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n");
    // The alias drops the leading slash, which the prefix "/" supplies again. Both strings are
    // escaped for XML, and passing them in a single arg call keeps a "%1" or "%2" inside a path
    // from being substituted.
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
        qrc += QStringLiteral("  <file alias=\"%1\">%2</file>\n")
                   .arg(it.key().mid(1).toHtmlEscaped(), it.value().toHtmlEscaped())
                   .toUtf8();
    qrc += "</qresource>\n</RCC>\n";
    saveBytes(qrc, qrcFile);
    return 0;
}
