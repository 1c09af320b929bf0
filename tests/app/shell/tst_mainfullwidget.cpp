// The full-window host: what it hands back on Escape and when a hosted card,
// or any widget that declares the host's protocol, leaves by itself.
#include "../core/TestHome.h"

#include "MainFullWidget.h"
#include "MsgTipToast.h"
#include "ReviewPlayCardWidget.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

// Any widget with the host's leave signal and return slot.
class LeavingProbe : public QWidget
{
    Q_OBJECT

public:
    int returned = 0;

signals:
    void sendQuitScale();

public slots:
    void onQuitScale() { ++returned; }
};

class TestMainFullWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void escapeToastEachTimeTheHostShows();
    void escapeReturnsTheHostedWidget_data();
    void escapeReturnsTheHostedWidget();
    void cardLeavingZoomLeavesTheHost();
    void anyWidgetMayDeclareTheProtocol();

private:
    TestHome m_home;
    QTranslator m_translator;
};

// The toasts on screen, newest last.
static QList<MsgTipToast*> toasts()
{
    QList<MsgTipToast*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* toast = qobject_cast<MsgTipToast*>(widget); toast && toast->isVisible())
            found.append(toast);
    }
    return found;
}

void TestMainFullWidget::initTestCase()
{
    QVERIFY(m_translator.load(QStringLiteral(":/Trans/Translation/language_en.qm")));
    QCoreApplication::installTranslator(&m_translator);
}

void TestMainFullWidget::cleanup()
{
    for (MsgTipToast* toast : toasts())
        toast->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestMainFullWidget::escapeToastEachTimeTheHostShows()
{
    MainFullWidget host;
    host.setGeometry(100, 100, 640, 480);
    for (int shown = 1; shown <= 2; ++shown) {
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // Shown again while the first is still up, the hint is that one
        // toast, opaque again.
        QCOMPARE(toasts().size(), 1);
        MsgTipToast* toast = toasts().last();
        QCOMPARE(toast->text(), QStringLiteral("Press ESC to exit full screen"));
        QCOMPARE(toast->windowOpacity(), 1.0);
        // Centred under the host's top edge.
        QVERIFY(qAbs(toast->geometry().center().x() - host.mapToGlobal(QPoint(320, 0)).x()) <= 1);
        // Half faded by the time the host shows again.
        for (int step = 0; step < 5; ++step)
            toast->onTimeout();
        host.hide();
    }
}

void TestMainFullWidget::escapeReturnsTheHostedWidget_data()
{
    QTest::addColumn<QString>("hosted");
    QTest::newRow("zoomed card") << "card";
    QTest::newRow("other widget") << "widget";
    QTest::newRow("nothing") << QString();
}

void TestMainFullWidget::escapeReturnsTheHostedWidget()
{
    QFETCH(QString, hosted);
    QWidget window;
    auto* host = new MainFullWidget(&window);
    host->resize(640, 480);
    QWidget* widget = nullptr;
    ReviewPlayCardWidget* card = nullptr;
    if (hosted == "card") {
        widget = card = new ReviewPlayCardWidget;
        card->setPlayType(ReviewPlayCardWidget::Scale);
    } else if (hosted == "widget") {
        widget = new QWidget;
    }
    std::unique_ptr<QWidget> owner(widget);
    host->setWidget(widget);
    QCOMPARE(host->getWidget(), widget);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QSignalSpy quit(host, &MainFullWidget::sendQuit);
    QTest::keyClick(&window, Qt::Key_Escape);
    QCOMPARE(quit.count(), 1);
    QCOMPARE(quit.at(0).at(0).value<QWidget*>(), widget);
    QCOMPARE(host->getWidget(), nullptr);
    if (card)
        QCOMPARE(card->getPlayType(), ReviewPlayCardWidget::Normal);
    // The main window takes it back.
    if (widget)
        widget->setParent(nullptr);
}

void TestMainFullWidget::cardLeavingZoomLeavesTheHost()
{
    MainFullWidget host;
    auto card = std::make_unique<ReviewPlayCardWidget>();
    card->setPlayType(ReviewPlayCardWidget::Scale);
    host.setWidget(card.get());
    QSignalSpy quit(&host, &MainFullWidget::sendQuit);

    emit card->sendQuitScale();
    QCOMPARE(quit.count(), 1);
    QCOMPARE(quit.at(0).at(0).value<QWidget*>(), card.get());
    QCOMPARE(card->getPlayType(), ReviewPlayCardWidget::Normal);

    // Handed back, the card no longer reaches the host.
    card->setParent(nullptr);
    emit card->sendQuitScale();
    QCOMPARE(quit.count(), 1);

    // A hosted widget deleted meanwhile is not handed back.
    auto* gone = new QWidget;
    host.setWidget(gone);
    delete gone;
    host.onQuit();
    QCOMPARE(quit.count(), 2);
    QCOMPARE(quit.at(1).at(0).value<QWidget*>(), nullptr);
}

void TestMainFullWidget::anyWidgetMayDeclareTheProtocol()
{
    MainFullWidget host;
    LeavingProbe probe;
    host.setWidget(&probe);
    QSignalSpy quit(&host, &MainFullWidget::sendQuit);
    emit probe.sendQuitScale();
    QCOMPARE(quit.count(), 1);
    QCOMPARE(quit.at(0).at(0).value<QWidget*>(), static_cast<QWidget*>(&probe));
    QCOMPARE(probe.returned, 1);
    QCOMPARE(host.getWidget(), nullptr);

    // Given back, it no longer reaches the host; Escape on a new stay calls
    // its slot once more.
    probe.setParent(nullptr);
    emit probe.sendQuitScale();
    QCOMPARE(quit.count(), 1);
    host.setWidget(&probe);
    host.onQuit();
    QCOMPARE(quit.count(), 2);
    QCOMPARE(probe.returned, 2);
    probe.setParent(nullptr);
}

QTEST_MAIN(TestMainFullWidget)
#include "tst_mainfullwidget.moc"
