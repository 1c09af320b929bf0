#pragma once

#include "AppLook.h"

#include <QApplication>
#include <QImage>
#include <QTranslator>
#include <QtTest>

// The kit's tests run with the program's look: its style, sheet, font (from
// "Font/" beside the test) and the English catalogue.
inline void installKitLook(QApplication& app)
{
    AppLook::installStyle();
    AppLook::initStyleSheet();
    AppLook::loadApplicationFont(QCoreApplication::applicationDirPath());
    static QTranslator translator;
    if (translator.load(QStringLiteral(":/Trans/Translation/language_en.qm")))
        app.installTranslator(&translator);
}

#define WARDEYE_KIT_TEST_MAIN(TestObject)                                                                              \
    WARDEYE_QTEST_ENTRY(TestObject)(int argc, char** argv)                                                             \
    {                                                                                                                  \
        QApplication app(argc, argv);                                                                                  \
        installKitLook(app);                                                                                           \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }

// Colour distance per channel, for antialiased and blended pixels.
inline bool nearColor(QColor a, QColor b, int tolerance = 2)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance;
}

inline QImage grabImage(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The darkest grey of the opaque pixels: where text strokes are.
inline int darkestGrey(const QImage& img)
{
    int darkest = 255;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            if (qAlpha(c) == 255)
                darkest = qMin(darkest, qGray(c));
        }
    return darkest;
}

// Shows `host` as a white window of `size` and waits until it is exposed.
inline bool showHost(QWidget& host, QSize size)
{
    host.setAutoFillBackground(true);
    host.resize(size);
    host.show();
    return QTest::qWaitForWindowExposed(&host);
}
