// QR drawing: module size, transparent light modules, the finder patterns in
// the corners, a larger version for a longer text, and texts left undrawn.

#include "QRcodeEncode.h"

#include <QImage>
#include <QtTest>

namespace {

// The module at (x, y) is dark: its centre pixel is opaque black.
bool dark(const QImage& image, int x, int y, int scale)
{
    const QRgb pixel = image.pixel(x * scale + scale / 2, y * scale + scale / 2);
    return qAlpha(pixel) == 255 && qGray(pixel) == 0;
}

bool light(const QImage& image, int x, int y, int scale)
{
    return qAlpha(image.pixel(x * scale + scale / 2, y * scale + scale / 2)) == 0;
}

// A finder pattern with its top-left module at (x0, y0): a dark ring, a
// light ring, a dark 3 x 3 centre.
bool finderAt(const QImage& image, int x0, int y0, int scale)
{
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            const int ring = qMin(qMin(x, y), qMin(6 - x, 6 - y));
            const bool wantDark = ring != 1;
            if (wantDark ? !dark(image, x0 + x, y0 + y, scale) : !light(image, x0 + x, y0 + y, scale))
                return false;
        }
    return true;
}

} // namespace

class tst_QRcodeEncode : public QObject
{
    Q_OBJECT

private slots:
    void drawsTheCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("modules");
        QTest::newRow("version 2") << "auth=S1&flag=50" << 10 << 25;
        QTest::newRow("scale 3") << "auth=S1&flag=50" << 3 << 25;
        QTest::newRow("a longer link takes a larger version")
            << "auth=" + QString(50, QLatin1Char('x')) + "&flag=50" << 4 << 41;
        QTest::newRow("non-ASCII text") << "auth=攝像頭&flag=50" << 5 << 29;
    }
    void drawsTheCode()
    {
        QFETCH(QString, text);
        QFETCH(int, scale);
        QFETCH(int, modules);
        QPixmap pixmap;
        QRcodeEncode::getInstance()->gernerateQRCode(text, pixmap, scale);
        QCOMPARE(pixmap.size(), QSize(modules * scale, modules * scale));
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        // No quiet zone: the patterns touch the edges.
        QVERIFY(finderAt(image, 0, 0, scale));
        QVERIFY(finderAt(image, modules - 7, 0, scale));
        QVERIFY(finderAt(image, 0, modules - 7, scale));
        // The separators beside them are light.
        QVERIFY(light(image, 7, 7, scale));
        QVERIFY(light(image, modules - 8, 7, scale));
    }

    void leavesThePixmapAlone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("too long for any version") << QString(8000, QLatin1Char('x'));
    }
    void leavesThePixmapAlone()
    {
        QFETCH(QString, text);
        QPixmap pixmap(7, 7);
        pixmap.fill(Qt::red);
        QRcodeEncode::getInstance()->gernerateQRCode(text, pixmap, 10);
        QCOMPARE(pixmap.size(), QSize(7, 7));
        QCOMPARE(pixmap.toImage().pixelColor(3, 3), QColor(Qt::red));
    }
};

QTEST_MAIN(tst_QRcodeEncode)
#include "tst_qrcodeencode.moc"
