/*
 * Collects captioned pictures row by row, paints them onto one image, and keeps the table of sheet
 * functions that fill such images. addRow and addCell only append to m_rows; render measures that
 * list, makes an image of the measured size and walks the list again to paint, so both passes must
 * advance by the same amounts. The registry fills from static initialisers before main reads it.
 * galleryInLanguages stands apart: it runs a drawing callback once per language and then puts the
 * language setting and default locale back.
 */
#include "GallerySheet.h"

#include "ConfigManager.h"
#include "ResUtils.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>
#include <QPainter>
#include <QWidget>

namespace {

// Used both as the outer margin and as the gap between cells and between rows.
const int kPad = 16;
// Height of the strip above a row's pictures for the row caption, and again of the strip below
// them for the cell captions.
const int kCaption = 22;

QFont captionFont(int px, bool bold)
{
    // Measuring and painting both take their fonts from here, so the widths computed in render fit
    // the text it draws.
    QFont f = QApplication::font();
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

} // namespace

GallerySheet::GallerySheet(const QString& title) : m_title(title) {}

void GallerySheet::addRow(const QString& caption)
{
    m_rows.append(Row {caption, {}});
}

void GallerySheet::addCell(const QString& caption, QWidget* widget)
{
    // Only a parentless widget is shown here; the event loop then runs once so that posted layout
    // and style work is done before the grab.
    if (!widget->parentWidget()) {
        widget->show();
        QApplication::processEvents();
    }
    addCell(caption, widget->grab().toImage());
    // The image is a copy, so the widget can go. Callers must finish with the pointer before this
    // call.
    delete widget;
}

void GallerySheet::addCell(const QString& caption, const QImage& image)
{
    // A cell added before the first addRow gets a row with an empty caption, so last() never meets
    // an empty list.
    if (m_rows.isEmpty())
        addRow(QString());
    // Pixel for pixel: on a scaled screen (QT_SCALE_FACTOR) the sheet shows
    // the widget's device pixels, not a picture shrunk back to its logical
    // size.
    QImage pixels = image;
    // A 120x36 widget grabbed at scale 2 is 240x72 pixels and takes 240x72 on the sheet. Changing
    // the ratio on the local copy leaves the caller's image as it was.
    pixels.setDevicePixelRatio(1.0);
    m_rows.last().cells.append(Cell {caption, pixels});
}

int GallerySheet::cellCount() const
{
    // Rows without cells add nothing, so a sheet with captions alone counts 0, which main reports
    // as a failure.
    int n = 0;
    for (const Row& row : m_rows)
        n += row.cells.size();
    return n;
}

QImage GallerySheet::render() const
{
    const QFontMetrics small(captionFont(12, false));
    // A caption wider than its picture widens the cell, so neighbouring captions do not overlap.
    // Both passes use this lambda.
    auto cellWidth = [&](const Cell& cell) { return qMax(cell.image.width(), small.horizontalAdvance(cell.caption)); };
    int width = 0;
    // Top margin plus the title's band; the painting pass must start its y at the same value. One
    // row with a picture 100 high makes the sheet 50 + 22 + 100 + 22 + 16 = 210 high.
    int height = kPad + 34;
    const QFontMetrics rowFont(captionFont(14, true));
    for (const Row& row : m_rows) {
        width = qMax(width, rowFont.horizontalAdvance(row.caption) + 2 * kPad);
        // Starts with the left margin, and each cell brings the gap to its right: cells 100 and 60
        // wide give 16 + 116 + 76 = 208.
        int rowWidth = kPad;
        int rowHeight = 0;
        for (const Cell& cell : row.cells) {
            rowWidth += cellWidth(cell) + kPad;
            rowHeight = qMax(rowHeight, cell.image.height());
        }
        width = qMax(width, rowWidth);
        height += kCaption + rowHeight + kCaption + kPad;
    }
    width = qMax(width, QFontMetrics(captionFont(20, true)).horizontalAdvance(m_title) + 2 * kPad);

    QImage sheet(width, height, QImage::Format_ARGB32);
    sheet.fill(QColor("#E4E7EC"));
    QPainter p(&sheet);
    p.setPen(QColor("#222222"));
    p.setFont(captionFont(20, true));
    p.drawText(QRect(kPad, kPad, width, 30), Qt::AlignLeft | Qt::AlignVCenter, m_title);
    int y = kPad + 34;
    for (const Row& row : m_rows) {
        p.setPen(QColor("#222222"));
        p.setFont(captionFont(14, true));
        p.drawText(QRect(kPad, y, width, kCaption), Qt::AlignLeft | Qt::AlignVCenter, row.caption);
        y += kCaption;
        int x = kPad;
        int rowHeight = 0;
        p.setFont(captionFont(12, false));
        for (const Cell& cell : row.cells) {
            // A thin outline just outside each picture shows the widget's own
            // bounds, so clipping and misalignment stand out.
            p.setPen(QPen(QColor("#9AA3B0"), 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            // drawRect with a one pixel pen covers one pixel more than the rectangle's size. A
            // picture 100 wide at x = 16 fills 16 to 115, and the outline runs at 15 and 116, so
            // it hides no pixel of the picture.
            p.drawRect(QRect(x - 1, y - 1, cell.image.width() + 1, cell.image.height() + 1));
            p.drawImage(x, y, cell.image);
            p.setPen(QColor("#444444"));
            p.drawText(QRect(x, y + cell.image.height() + 2, cellWidth(cell), kCaption - 4),
                       Qt::AlignLeft | Qt::AlignTop, cell.caption);
            rowHeight = qMax(rowHeight, cell.image.height());
            x += cellWidth(cell) + kPad;
        }
        y += rowHeight + kCaption + kPad;
    }
    return sheet;
}

bool GalleryRegistry::add(const QString& name, GallerySheetFunction function)
{
    // A name registered twice keeps the later function. The cast is valid because the registry
    // itself is not const, and the returned true exists so that a static bool can be initialised
    // by the call.
    const_cast<QMap<QString, GallerySheetFunction>&>(sheets()).insert(name, function);
    return true;
}

const QMap<QString, GallerySheetFunction>& GalleryRegistry::sheets()
{
    // Built on first use, so registration works whichever file's static initialisers run first.
    // QMap keeps its keys sorted, so main writes the sheets in name order.
    static QMap<QString, GallerySheetFunction> registry;
    return registry;
}

void galleryInLanguages(const std::function<void(const QString& caption)>& draw)
{
    struct Language
    {
        int setting;
        const char* caption;
    };
    // The catalogues as the program names them (Application::translationFile;
    // the page galleries do not link the shell).
    const Language languages[] = {{2, "en"}, {1, "zh_CN"}, {3, "zh_TW"}};
    ConfigManager* config = ConfigManager::getInstance();
    // Setting and default locale are read before the loop changes them, to be restored after it.
    const int setting = config->getSystemLanguage();
    const QLocale locale;
    for (const Language& language : languages) {
        // Installed over the gallery's English catalogue: the translator
        // installed last is asked first.
        QTranslator translator;
        const bool loaded = translator.load(
            QStringLiteral(":/Trans/Translation/language_%1.qm").arg(QLatin1String(language.caption)));
        if (loaded)
            QCoreApplication::installTranslator(&translator);
        // As the program sets it at start.
        QLocale::setDefault(ResUtils::languageLocale(language.setting));
        // Translator, locale and setting are all in place before draw runs, since a widget may
        // read any of them while it is built.
        config->setSystemLanguage(language.setting);
        // A missing catalogue does not stop the run; the caption says so, as in "zh_TW (no
        // catalogue)", and texts come from the translators installed earlier.
        draw(QString::fromLatin1(language.caption) + (loaded ? QString() : QStringLiteral(" (no catalogue)")));
        if (loaded)
            QCoreApplication::removeTranslator(&translator);
    }
    config->setSystemLanguage(setting);
    QLocale::setDefault(locale);
}
