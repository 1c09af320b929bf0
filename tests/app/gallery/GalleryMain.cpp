#include "AppLook.h"
#include "GallerySheet.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTranslator>
#include <cstdio>

// Writes one PNG per registered sheet into the folder given by --out; a
// sheet that draws nothing or cannot be written fails the run. "--sheets
// A,B" writes only those sheets (QT_SCALE_FACTOR=2 draws them at 2x).
int main(int argc, char** argv)
{
    // As the program starts: the pictures follow the screen's scale.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    QApplication app(argc, argv);
    // Widgets that read settings, and the sheets that log in, keep to a home
    // folder of the gallery's own.
    QTemporaryDir home;
    const QByteArray root = home.path().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/.config");
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    qputenv("XDG_CACHE_HOME", root + "/.cache");
    QString outDir;
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--out"));
    if (at < 0 || at + 1 >= args.size()) {
        std::fprintf(stderr, "usage: wardeye_gallery --out <folder>\n");
        return 2;
    }
    outDir = args.at(at + 1);
    const int only = args.indexOf(QStringLiteral("--sheets"));
    const QStringList chosen = only >= 0 && only + 1 < args.size()
                                   ? args.at(only + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)
                                   : QStringList();
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(outDir));
        return 1;
    }

    AppLook::installStyle();
    AppLook::initStyleSheet();
    if (!AppLook::loadApplicationFont(QCoreApplication::applicationDirPath()))
        std::fprintf(stderr, "the program's font is missing beside the gallery\n");
    QTranslator translator;
    if (translator.load(QStringLiteral(":/Trans/Translation/language_en.qm")))
        app.installTranslator(&translator);

    int failures = 0;
    const QMap<QString, GallerySheetFunction>& sheets = GalleryRegistry::sheets();
    for (const QString& name : chosen) {
        if (!sheets.contains(name)) {
            std::fprintf(stderr, "no sheet %s\n", qPrintable(name));
            ++failures;
        }
    }
    for (auto it = sheets.constBegin(); it != sheets.constEnd(); ++it) {
        if (!chosen.isEmpty() && !chosen.contains(it.key()))
            continue;
        GallerySheet sheet(it.key());
        it.value()(sheet);
        const QString path = QDir(outDir).filePath(it.key() + QStringLiteral(".png"));
        const QImage image = sheet.render();
        if (sheet.cellCount() == 0 || image.isNull() || !image.save(path)) {
            std::fprintf(stderr, "sheet %s: not written\n", qPrintable(it.key()));
            ++failures;
            continue;
        }
        std::printf("%s\n", qPrintable(path));
    }
    if (sheets.isEmpty())
        ++failures;
    return failures == 0 ? 0 : 1;
}
