#pragma once

#include <QImage>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>

class QWidget;

// One gallery sheet: rows of captioned pictures of widgets, each picture one
// state of one widget.
class GallerySheet
{
public:
    explicit GallerySheet(const QString& title);

    // Starts a new row.
    void addRow(const QString& caption);
    // Pictures `widget` as it stands and deletes it. A widget without a
    // parent is shown on the offscreen screen first, so its layout and
    // style are in force.
    void addCell(const QString& caption, QWidget* widget);
    void addCell(const QString& caption, const QImage& image);

    int cellCount() const;
    QImage render() const;

private:
    struct Cell
    {
        QString caption;
        QImage image;
    };
    struct Row
    {
        QString caption;
        QList<Cell> cells;
    };

    QString m_title;
    QList<Row> m_rows;
};

using GallerySheetFunction = void (*)(GallerySheet&);

// The program's three languages: the catalogue the program loads for each,
// its locale and the language setting that the settings page stores (2
// English, 1 simplified, 3 traditional Chinese).
// galleryInLanguages(draw) calls draw(caption) once per language with that
// language in force, in the order English, simplified, traditional Chinese:
// a widget made inside draw reads its texts in that language. A caption is
// "en", "zh_CN" or "zh_TW". English is in force again afterwards.
// e.g. galleryInLanguages([&](const QString& lang) { sheet.addCell(lang, new TalkingWidget()); });
void galleryInLanguages(const std::function<void(const QString& caption)>& draw);

// The sheets by name, each registered by its own file.
class GalleryRegistry
{
public:
    static bool add(const QString& name, GallerySheetFunction function);
    static const QMap<QString, GallerySheetFunction>& sheets();
};

// WARDEYE_GALLERY_SHEET(Name) { sheet.addRow(...); ... } in a file of its
// own writes "Name.png".
#define WARDEYE_GALLERY_SHEET(Name)                                                                                    \
    static void gallerySheet_##Name(GallerySheet& sheet);                                                              \
    static const bool gallerySheetRegistered_##Name = GalleryRegistry::add(QStringLiteral(#Name),                      \
                                                                           gallerySheet_##Name);                       \
    static void gallerySheet_##Name(GallerySheet& sheet)
