/*
 * Checks two small widgets by their painted pixels and their sizes. A RecordTypeLabel without a
 * colour must paint exactly like a QLabel of the same text and size; with a colour it must show a
 * square, at the left beside text or centred without it. The last test follows the width of a
 * TalkingWidget as its text changes.
 */
#include "KitTest.h"
#include "RecordTypeLabel.h"
#include "TalkingWidget.h"

class TestRecordTypeLabel : public QObject
{
    Q_OBJECT

private slots:
    void withoutColourItIsAPlainLabel();
    void squareSitsLeftOrCentred_data();
    void squareSitsLeftOrCentred();
    void talkingBadgeOnlyWidens();
};

void TestRecordTypeLabel::withoutColourItIsAPlainLabel()
{
    RecordTypeLabel legend(QStringLiteral("Event"));
    QLabel plain(QStringLiteral("Event"));
    legend.resize(120, 24);
    plain.resize(120, 24);
    legend.show();
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&legend));
    // Text and size are equal, so anything extra that the subclass draws shows up as a differing
    // pixel.
    QCOMPARE(grabImage(&legend), grabImage(&plain));
    legend.setIconColor(QColor("#FD7A50"));
    QCOMPARE(legend.iconSize(), QSize(14, 14));
}

void TestRecordTypeLabel::squareSitsLeftOrCentred_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("inSquare");
    QTest::addColumn<QPoint>("outside");
    QTest::newRow("with text: at the left") << "Event" << QPoint(7, 20) << QPoint(60, 20);
    // 60 is the middle of the 120 px width, so the two sample points swap roles between the rows.
    QTest::newRow("empty: centred") << "" << QPoint(60, 20) << QPoint(7, 20);
}

void TestRecordTypeLabel::squareSitsLeftOrCentred()
{
    QFETCH(QString, text);
    QFETCH(QPoint, inSquare);
    QFETCH(QPoint, outside);
    QWidget back;
    back.setStyleSheet(QStringLiteral("background:#FFFFFF"));
    back.resize(120, 40);
    auto* legend = new RecordTypeLabel(text, &back);
    legend->setGeometry(0, 0, 120, 40);
    // Even with a size of 0 x 0 passed here, a square must appear at the sampled points.
    legend->setIconColor(QColor("#5A80E5"), QSize(0, 0));
    back.show();
    QVERIFY(QTest::qWaitForWindowExposed(&back));
    const QImage image = grabImage(&back);
    QVERIFY(nearColor(image.pixelColor(inSquare), QColor("#5A80E5")));
    QVERIFY(!nearColor(image.pixelColor(outside), QColor("#5A80E5"), 40));
}

void TestRecordTypeLabel::talkingBadgeOnlyWidens()
{
    TalkingWidget badge;
    // At least 84 px, and as wide as "Intercom" needs.
    QCOMPARE(badge.height(), 36);
    QVERIFY(badge.width() >= 84);
    QCOMPARE(badge.text(), QStringLiteral("Intercom"));
    badge.setText(QStringLiteral("Intercom with the front door camera"));
    const int wide = badge.width();
    QVERIFY(wide > 103);
    badge.setText(QStringLiteral("On"));
    // The short text needs less room, but the width reached for the long one must stay.
    QCOMPARE(badge.width(), wide);
}

WARDEYE_KIT_TEST_MAIN(TestRecordTypeLabel)
#include "tst_recordtypelabel.moc"
