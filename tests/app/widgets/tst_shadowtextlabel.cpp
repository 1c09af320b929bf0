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

    // The kept picture is what drawing the ten passes straight onto the
    // picture gives, halo columns at the label's sides included, but for the
    // rounding of blending it in one step: a long left-aligned name, elided
    // to the label's width, on white.
    void keptPictureMatchesDrawingDirectly()
    {
        QWidget pane;
        pane.setAutoFillBackground(true);
        QPalette palette = pane.palette();
        palette.setColor(QPalette::Window, Qt::white);
        pane.setPalette(palette);
        pane.resize(240, 40);
        auto* label = new ShadowTextLabel(&pane);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setStyleSheet(QStringLiteral("QLabel{color:#FFFFFF;font-size:12px;background:transparent}"));
        label->setGeometry(10, 12, 120, 16);
        const QString name = QStringLiteral("Hall and the long corridor to the back door");
        QImage expected(pane.size(), QImage::Format_RGB32);
        pane.render(&expected); // no text yet
        label->setText(name);
        QImage shown(pane.size(), QImage::Format_RGB32);
        pane.render(&shown);

        QPainter painter(&expected);
        painter.setClipRect(label->geometry()); // as a paint of the label is
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(label->font());
        const QRect area = label->contentsRect().adjusted(1, 0, -1, 0).translated(label->pos());
        const QString elided = AppLook::elidedText(label->fontMetrics(), name, Qt::ElideRight, area.width());
        const int flags = int(label->alignment()) | Qt::TextSingleLine;
        QColor halo = label->shadowColor();
        halo.setAlphaF(halo.alphaF() * 0.7);
        painter.setPen(halo);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (dx != 0 || dy != 0)
                    painter.drawText(area.translated(dx, dy), flags, elided);
        painter.setPen(label->shadowColor());
        painter.drawText(area.translated(1, 1), flags, elided);
        painter.setPen(Qt::white);
        painter.drawText(area, flags, elided);
        painter.end();

        int worst = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb a = shown.pixel(x, y);
                const QRgb b = expected.pixel(x, y);
                worst = qMax(
                    worst, qMax(qAbs(qRed(a) - qRed(b)), qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b)))));
            }
        QVERIFY2(worst <= 8, qPrintable(QString::number(worst)));
    }

    // Painted again and again, the label shows what it holds now: a new
    // text, a new colour and a new width each show at the next paint, and
    // the same state paints the same picture.
    void showsItsCurrentStateAtEachPaint()
    {
        QWidget pane;
        pane.setAutoFillBackground(true);
        QPalette palette = pane.palette();
        palette.setColor(QPalette::Window, QColor("#808080"));
        pane.setPalette(palette);
        pane.resize(240, 40);
        auto* label = new ShadowTextLabel(&pane);
        label->setStyleSheet(QStringLiteral("QLabel{color:#FFFFFF;font-size:12px;background:transparent}"));
        label->setGeometry(10, 12, 220, 16);
        auto paint = [&pane] {
            QImage image(pane.size(), QImage::Format_RGB32);
            pane.render(&image);
            return image;
        };
        label->setText(QStringLiteral("Front Door"));
        const QImage first = paint();
        QCOMPARE(paint(), first);

        label->setText(QStringLiteral("Garage"));
        const QImage renamed = paint();
        QVERIFY(renamed != first);
        label->setText(QStringLiteral("Front Door"));
        QCOMPARE(paint(), first);

        label->setStyleSheet(QStringLiteral("QLabel{color:#FF0000;font-size:12px;background:transparent}"));
        const QImage red = paint();
        bool reddish = false;
        for (int x = 10; x < 120 && !reddish; ++x)
            for (int y = 12; y < 28 && !reddish; ++y) {
                const QColor c = red.pixelColor(x, y);
                reddish = c.red() > 200 && c.green() < 80;
            }
        QVERIFY(reddish);

        // Made narrower than its text: elided at the new width, as a label
        // made at that width shows it.
        label->setStyleSheet(QStringLiteral("QLabel{color:#FFFFFF;font-size:12px;background:transparent}"));
        paint();
        label->setGeometry(10, 12, 50, 16);
        const QImage narrowed = paint();
        delete label;
        auto* fresh = new ShadowTextLabel(&pane);
        fresh->setStyleSheet(QStringLiteral("QLabel{color:#FFFFFF;font-size:12px;background:transparent}"));
        fresh->setGeometry(10, 12, 50, 16);
        fresh->setText(QStringLiteral("Front Door"));
        QCOMPARE(paint(), narrowed);
    }
};

WARDEYE_KIT_TEST_MAIN(TestShadowTextLabel)
#include "tst_shadowtextlabel.moc"
