/*
 * Builds a TalkingWidget under each of three translation catalogues and measures the QLabel inside
 * it, which must have room for the whole text. The catalogue has to be installed before the widget
 * is constructed.
 */
#include "KitTest.h"
#include "TalkingWidget.h"

#include <QLabel>

// The talk badge over a video window is as wide as its text needs, in
// every language: it was fixed at 84 px, and "Intercom" showed cut.
class TestTalkingWidget : public QObject
{
    Q_OBJECT

private slots:
    void textWhole_data();
    void textWhole();
};

void TestTalkingWidget::textWhole_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::newRow("en") << QStringLiteral("en");
    QTest::newRow("zh_CN") << QStringLiteral("zh_CN");
    QTest::newRow("zh_TW") << QStringLiteral("zh_TW");
}

void TestTalkingWidget::textWhole()
{
    QFETCH(QString, catalogue);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/Trans/Translation/language_%1.qm").arg(catalogue)));
    QCoreApplication::installTranslator(&translator);
    QWidget host;
    auto* badge = new TalkingWidget(&host);
    // Taken off as soon as the badge is built, so the text checked below has to come from its
    // construction.
    QCoreApplication::removeTranslator(&translator);
    QVERIFY(!badge->text().isEmpty());
    // This is the untranslated key, which shows when a catalogue has no entry for it.
    QVERIFY(badge->text() != QLatin1String("text_intercom"));
    QVERIFY(showHost(host, QSize(400, 100)));
    badge->show();
    QCoreApplication::processEvents();

    const QLabel* label = nullptr;
    for (const QLabel* child : badge->findChildren<QLabel*>()) {
        if (child->text() == badge->text())
            label = child;
    }
    QVERIFY(label);
    const QString text = label->text();
    const QFontMetrics fm(label->font());
    QVERIFY2(label->contentsRect().width() >= fm.horizontalAdvance(text),
             qPrintable(QStringLiteral("%1 < %2").arg(label->contentsRect().width()).arg(fm.horizontalAdvance(text))));
    // Letters can reach past the advance width, so the drawn edge is checked too; right() is the
    // last pixel, hence the + 1.
    QVERIFY(label->contentsRect().width() >= fm.boundingRect(text).right() + 1);
    // A label reaching past the badge would be clipped by it.
    QVERIFY(label->geometry().right() < badge->width());
    QCOMPARE(badge->height(), 36);
}

WARDEYE_KIT_TEST_MAIN(TestTalkingWidget)
#include "tst_talkingwidget.moc"
