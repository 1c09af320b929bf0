#include "KitTest.h"
#include "ShadowTextLabel.h"

#include <QPainter>

namespace {

// The label as the live card sets its name, drawn over a plain picture.
QImage nameOver(const QColor& picture, const QString& text)
{
    QWidget pane;
    pane.setAutoFillBackground(true);
    QPalette palette = pane.palette();
    palette.setColor(QPalette::Window, picture);
    pane.setPalette(palette);
    pane.resize(240, 40);
    auto* label = new ShadowTextLabel(&pane);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("QLabel{color:#FFFFFF;font-size:12px;background:transparent}"));
    label->setText(text);
    label->ensurePolished();
    label->setGeometry(10, 12, label->fontMetrics().horizontalAdvance(text) + 6, 16);
    QImage image(pane.size(), QImage::Format_RGB32);
    pane.render(&image);
    return image;
}

struct Inks
{
    int light = 0; // near white
    int dark = 0;  // near black
};

Inks inks(const QImage& image, const QRect& area)
{
    Inks found;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const int v = qGray(image.pixel(x, y));
            found.light += v > 220;
            found.dark += v < 60;
        }
    return found;
}

} // namespace

class TestShadowTextLabel : public QObject
{
    Q_OBJECT

private slots:
    void readableOnAnyPicture_data()
    {
        QTest::addColumn<QColor>("picture");
        QTest::newRow("white") << QColor(Qt::white);
        QTest::newRow("light grey") << QColor("#E6E6E6");
        QTest::newRow("black") << QColor(Qt::black);
        QTest::newRow("mid grey") << QColor("#808080");
    }
    void readableOnAnyPicture()
    {
        QFETCH(QColor, picture);
        const QImage image = nameOver(picture, QStringLiteral("Front Door"));
        const Inks text = inks(image, QRect(10, 12, 80, 16));
        // White letters with a dark edge: both inks wherever the name stands.
        QVERIFY2(text.light > 40, qPrintable(QString::number(text.light)));
        QVERIFY2(text.dark > 40, qPrintable(QString::number(text.dark)));
        // Transparent behind and beside the letters: the picture shows through.
        QCOMPARE(image.pixelColor(2, 2), picture);
        QCOMPARE(image.pixelColor(200, 30), picture);
    }
};

WARDEYE_KIT_TEST_MAIN(TestShadowTextLabel)
#include "tst_shadowtextlabel.moc"
