/*
 * Checks what labels and icon buttons paint by looking at single pixels or comparing whole images.
 * paintedOver draws a label on a loud colour without its window background, and behind() then
 * tells an untouched pixel from a painted one. The shape test combines radius, background and
 * enabled state in a table; the others set up one widget and compare it before and after a change.
 * The icon button test grabs the button itself, since it needs only two equal pictures.
 */
#include "BasicLabel.h"
#include "IconButton.h"
#include "IconLabel.h"
#include "KitTest.h"

namespace {

// Where a label paints nothing, this shows through.
const QColor kBehind("#FF00FF");

// Tolerance 0: a pixel blended even slightly counts as painted.
bool behind(QRgb pixel)
{
    return nearColor(pixel, kBehind, 0);
}

// Only what the label paints itself, over kBehind.
QImage paintedOver(QWidget *label)
{
    QImage img(label->size(), QImage::Format_ARGB32);
    img.fill(kBehind);
    // The flags leave out DrawWindowBackground, which is on by default and would cover the colour
    // that has to show through.
    label->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

} // namespace

class TestBasicLabel : public QObject
{
    Q_OBJECT

private slots:
    void backgroundShape_data();
    void backgroundShape();
    void disabledTextStaysReadable();
    void iconLabelPicture();
    void checkedIconFallsBackToNormalOnHover();
};

void TestBasicLabel::backgroundShape_data()
{
    QTest::addColumn<int>("radius");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("centre");
    QTest::addColumn<bool>("cornerPainted");

    // A radius of -1 asks for an ellipse. An invalid background means none, and an invalid centre
    // means that the middle must show what lies behind.
    QTest::newRow("rectangle") << 0 << true << QColor("#2AB852") << QColor("#2AB852") << true;
    QTest::newRow("ellipse") << -1 << true << QColor("#2AB852") << QColor("#2AB852") << false;
    QTest::newRow("no background") << 0 << true << QColor() << QColor() << false;
    // Disabling fills the label with grey even where it had no background, so the corner is
    // painted here but not in the row above.
    QTest::newRow("disabled without background") << 0 << false << QColor() << QColor("#999999") << true;
    QTest::newRow("disabled ellipse") << -1 << false << QColor("#2AB852") << QColor("#999999") << false;
}

void TestBasicLabel::backgroundShape()
{
    QFETCH(int, radius);
    QFETCH(bool, enabled);
    QFETCH(QColor, background);
    QFETCH(QColor, centre);
    QFETCH(bool, cornerPainted);

    QWidget host;
    BasicLabel label(&host);
    label.resize(60, 30);
    label.setRadius(radius);
    label.setBackgroundColor(background);
    label.setEnabled(enabled);
    const QImage img = paintedOver(&label);
    if (centre.isValid())
        QVERIFY(nearColor(img.pixel(30, 15), centre, 0));
    else
        QVERIFY(behind(img.pixel(30, 15)));
    // The corner pixel lies inside a rectangle but outside an ellipse of the same size, which
    // tells the two shapes apart.
    QCOMPARE(!behind(img.pixel(0, 0)), cornerPainted);
}

void TestBasicLabel::disabledTextStaysReadable()
{
    QWidget host;
    BasicLabel label(QStringLiteral("Offline"), &host);
    label.resize(100, 30);
    label.setAlignment(Qt::AlignCenter);
    label.setEnabled(false);
    const QImage img = paintedOver(&label);
    int darkest = 255;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            darkest = qMin(darkest, qGray(img.pixel(x, y)));
    // The disabled fill is 0x99, or 153, so a pixel below 113 has to be text. The colour behind
    // has a grey value of 127 and cannot pass for it either.
    QVERIFY2(darkest < 0x99 - 40, qPrintable(QString::number(darkest)));
}

void TestBasicLabel::iconLabelPicture()
{
    QWidget host;
    IconLabel label(QStringLiteral("device_add"), &host);
    QVERIFY(!label.isNull());
    label.resize(40, 40);
    // Centred in 40 x 40, the picture covers 15 to 24 both ways: 20, 20 is inside, and 14, 20 is
    // the first column outside on the left.
    label.setIconSize(10, 10);
    const QImage before = paintedOver(&label);
    QVERIFY(!behind(before.pixel(20, 20)));
    // Only the centred 10 x 10 square holds the picture.
    for (const QPoint &p : {QPoint(2, 2), QPoint(37, 37), QPoint(14, 20)})
        QVERIFY(behind(before.pixel(p)));

    // A null pixmap is ignored and the old picture stays; only clearPixmap takes it away.
    label.setPixmap(QPixmap());
    QVERIFY(!label.isNull());
    QCOMPARE(paintedOver(&label), before);

    label.clearPixmap();
    QVERIFY(label.isNull());
    const QImage cleared = paintedOver(&label);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            QVERIFY(behind(cleared.pixel(x, y)));
}

void TestBasicLabel::checkedIconFallsBackToNormalOnHover()
{
    // "bom_voice_checked" has a hover picture, "bom_talk_checked" too; the
    // checked "title_alarm_checked" has none.
    IconButton button;
    // The first name is the normal picture and the second the checked one. Finding the checked one
    // is what makes the button checkable, and setChecked has no effect on a button that is not.
    button.setIconName(QStringLiteral("title_close"), QStringLiteral("title_alarm_checked"));
    QVERIFY(button.isCheckable());
    button.resize(24, 24);
    button.setIconSize(20, 20);
    button.setChecked(true);
    const QImage normal = grabImage(&button);
    // Set directly, so no pointer is needed. With no checked hover picture to use, the button must
    // look the same as before, pixel for pixel.
    button.setHovered(true);
    QCOMPARE(grabImage(&button), normal);

    // Without a checked picture the button stays uncheckable.
    IconButton plain;
    plain.setIconName(QStringLiteral("title_close"), QStringLiteral("no_such_icon"));
    QVERIFY(!plain.isCheckable());
}

WARDEYE_KIT_TEST_MAIN(TestBasicLabel)
#include "tst_basiclabel.moc"
