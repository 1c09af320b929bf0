// The video view on a real GL context (xvfb, Mesa's software rasteriser):
// pictures pushed through a PlayController as the player hands them over.
#include "MediaTestSupport.h"
#include "PlayController.h"

#include "GlSurface.h"
#include "MetaTypes.h"

#include <QApplication>
#include <QBuffer>
#include <QScreen>
#include <QWindow>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <chrono>
#include <memory>
#include <thread>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Eight colour bars over the top half, a grey ramp over the bottom half.
struct Bar
{
    int y, u, v;
};
const Bar kBars[8] = {
    {235, 128, 128}, {210, 16, 146}, {170, 166, 16}, {145, 54, 34},
    {106, 202, 222}, {81, 90, 240},  {41, 240, 110}, {16, 128, 128},
};

int rampY(int x)
{
    return x * 255 / (kWidth - 1);
}

I420Picture barsAndRamp()
{
    return I420Picture(kWidth, kHeight, [](int x, int y, int& py, int& pu, int& pv) {
        if (y < kHeight / 2) {
            const Bar& bar = kBars[x / (kWidth / 8)];
            py = bar.y;
            pu = bar.u;
            pv = bar.v;
        } else {
            py = rampY(x);
        }
    });
}

// A white box at percent (x, y, w, h) of a black picture.
I420Picture boxPicture(const QRect& box)
{
    return I420Picture(kWidth, kHeight, [box](int x, int y, int& py, int&, int&) {
        const QRect pixels(box.x() * kWidth / 100, box.y() * kHeight / 100, box.width() * kWidth / 100,
                           box.height() * kHeight / 100);
        py = pixels.contains(x, y) ? 235 : 16;
    });
}

unsigned int regionBytes(int x, int y, int w, int h)
{
    return unsigned(x) | unsigned(y) << 8 | unsigned(w) << 16 | unsigned(h) << 24;
}

QImage framebufferOf(PlayView* view)
{
    return view->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
}

// A picture of one grey level.
I420Picture greyPicture(int width, int height, int level)
{
    return I420Picture(width, height, [level](int, int, int& y, int&, int&) { y = level; });
}

QColor centreOf(PlayView* view)
{
    const QImage image = framebufferOf(view);
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Runs the model's queued hand-overs to the GUI thread, and nothing else: no
// timer fires, so no view repaints.
void deliverOnly()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

void sendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// A raster widget that counts its repaints.
class PaintCounter : public QWidget
{
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

QByteArray jpegOf(const QColor& colour)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return bytes;
}

} // namespace

class TestPlayView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void picturesShowTheirColours();
    void theNewestPictureWinsButEveryTimeGoesOut();
    void aHeldGuiThreadShowsTheNewestPictureAndCountsTheDrops();
    void aPictureReplacedBeforeItsRepaintIsCounted();
    void picturesOfAnotherSizeShowTheirOwn();
    void zoomAndPanFollowTheLimits();
    void dragPansOnlyWhenZoomed();
    void zoomedPictureShowsItsCentre();
    void personBoxIsCentredInThePersonView();
    void personBoxOfNoPixelsIsIgnored();
    void viewsShareFramesAcrossMovesAndDisconnects();
    void picturesReachTheScreenWithoutRepaintingTheOverlays();
    void viewsOfOneRateComposeAtThatRate();
    void jpegPicturesShowTheNewestOverTheSurface();
    void aRoundComposesItsWindowOnceItsDrawingIsDone();
    void aRasterWindowComposesTheFirstViewThatJoinsIt_data();
    void aRasterWindowComposesTheFirstViewThatJoinsIt();
};

void TestPlayView::initTestCase()
{
    MetaTypes::registerAll();
    qRegisterMetaType<VideoFrameRef>();
}

void TestPlayView::picturesShowTheirColours()
{
    PlayController controller(QStringLiteral("dev-bars"), win::PlayStreamLive);
    PlayView* view = controller.getView();
    view->resize(kWidth, kHeight);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));

    barsAndRamp().pushTo(controller.getModel());
    QTRY_VERIFY(view->currentFrame());
    const QImage image = framebufferOf(view);
    QCOMPARE(image.size(), QSize(kWidth, kHeight));

    for (int i = 0; i < 8; ++i) {
        const int x = i * (kWidth / 8) + kWidth / 16;
        const QColor expected = expectedRgb(kBars[i].y, kBars[i].u, kBars[i].v);
        const QColor shown = image.pixelColor(x, kHeight / 4);
        QVERIFY2(nearRgb(shown, expected),
                 qPrintable(QStringLiteral("bar %1: %2 for %3").arg(i).arg(shown.name(), expected.name())));
    }
    for (int x = 0; x < kWidth; x += 29) {
        const QColor expected = expectedRgb(rampY(x), 128, 128);
        const QColor shown = image.pixelColor(x, kHeight * 3 / 4);
        QVERIFY2(nearRgb(shown, expected),
                 qPrintable(QStringLiteral("ramp x %1: %2 for %3").arg(x).arg(shown.name(), expected.name())));
    }
}

void TestPlayView::theNewestPictureWinsButEveryTimeGoesOut()
{
    PlayController controller(QStringLiteral("dev-newest"), win::PlayStreamLive);
    QSignalSpy pictures(controller.getModel(), &PlayModel::sendYuv);
    QSignalSpy times(&controller, &PlayController::sendTimeStamp);
    const unsigned char* ys[10] = {};
    // Ten pictures while the GUI thread is busy: the last two go out, the
    // newest last, and the eight before them are let go (the leak check sees
    // them freed).
    for (int i = 0; i < 10; ++i) {
        I420Picture picture(16, 16, [i](int, int, int& y, int&, int&) { y = i * 20; });
        ys[i] = picture.y;
        picture.pushTo(controller.getModel(), 1000 + i);
    }
    QTRY_COMPARE(times.count(), 10);
    QCOMPARE(pictures.count(), 2);
    QCOMPARE(pictures.at(0).at(0).value<VideoFrameRef>()->y(), ys[8]);
    QCOMPARE(pictures.at(1).at(0).value<VideoFrameRef>()->y(), ys[9]);
    QCOMPARE(controller.getView()->currentFrame()->y(), ys[8]);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(times.at(i).at(1).value<long>(), 1000L + i);
}

void TestPlayView::aHeldGuiThreadShowsTheNewestPictureAndCountsTheDrops()
{
    PlayController controller(QStringLiteral("dev-held"), win::PlayStreamLive);
    PlayView* view = controller.getView();
    view->resize(160, 120);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    greyPicture(64, 48, 16).pushTo(controller.getModel(), 1);
    QTRY_COMPARE(view->paintedPictures(), quint64(1));
    QCOMPARE(view->droppedPictures(), quint64(0));

    // The player hands ten pictures over 200 ms while the GUI thread is held
    // (it sleeps, then waits for the player): none reaches the view before.
    QSignalSpy times(&controller, &PlayController::sendTimeStamp);
    std::thread player([&controller] {
        for (int i = 0; i < 10; ++i) {
            greyPicture(64, 48, 40 + 20 * i).pushTo(controller.getModel(), 10 + i);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    QThread::msleep(200);
    player.join();

    // Afterwards the last two are drawn a round apart, the newest last; the
    // eight before them are counted, and every picture is either drawn or
    // counted.
    QTRY_COMPARE(view->paintedPictures(), quint64(3));
    QVERIFY2(nearRgb(centreOf(view), expectedRgb(220, 128, 128)), qPrintable(centreOf(view).name()));
    QCOMPARE(view->droppedPictures(), quint64(8));
    QCOMPARE(view->paintedPictures() + view->droppedPictures(), quint64(11));
    QTRY_COMPARE(times.count(), 10);
    QCOMPARE(times.last().at(1).value<long>(), 19L);
}

void TestPlayView::aPictureReplacedBeforeItsRepaintIsCounted()
{
    PlayController controller(QStringLiteral("dev-replaced"), win::PlayStreamLive);
    PlayView* view = controller.getView();
    view->resize(160, 120);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));

    // Three pictures reach the view before it repaints. The second waits
    // for the frame after the first; the third comes while two wait, and the
    // first is dropped by the view, not by the model. The other two are
    // drawn, a frame apart.
    const int levels[] = {60, 120, 180};
    for (int i = 0; i < 3; ++i) {
        greyPicture(64, 48, levels[i]).pushTo(controller.getModel(), 1 + i);
        deliverOnly();
        QCOMPARE(view->takenPictures(), quint64(1 + i));
    }
    QCOMPARE(view->droppedPictures(), quint64(1));
    QTRY_COMPARE(view->paintedPictures(), quint64(2));
    QVERIFY(nearRgb(centreOf(view), expectedRgb(180, 128, 128)));

    // Repaints without a new picture (a zoom, a grab) count nothing.
    view->setScale(2.0f);
    QVERIFY(nearRgb(centreOf(view), expectedRgb(180, 128, 128)));
    QCOMPARE(view->paintedPictures(), quint64(2));
    QCOMPARE(view->droppedPictures(), quint64(1));

    // Pictures that came while the view was disconnected are not its drops.
    controller.disconnectView();
    for (int i = 0; i < 4; ++i)
        greyPicture(64, 48, 100 + i).pushTo(controller.getModel(), 3 + i);
    deliverOnly();
    controller.connectView();
    greyPicture(64, 48, 120).pushTo(controller.getModel(), 7);
    QTRY_COMPARE(view->paintedPictures(), quint64(3));
    QCOMPARE(view->droppedPictures(), quint64(1));
}

void TestPlayView::picturesOfAnotherSizeShowTheirOwn()
{
    // The textures are made once per size and refreshed in place: a picture
    // of another size makes them anew, and one of the first size again
    // fills them whole.
    PlayController controller(QStringLiteral("dev-sizes"), win::PlayStreamLive);
    PlayView* view = controller.getView();
    view->resize(160, 120);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    const struct
    {
        int width, height, level;
    } pictures[] = {{64, 48, 200}, {64, 48, 90}, {32, 32, 50}, {320, 180, 150}, {64, 48, 120}};
    quint64 painted = 0;
    for (const auto& picture : pictures) {
        greyPicture(picture.width, picture.height, picture.level).pushTo(controller.getModel());
        ++painted;
        QTRY_COMPARE(view->paintedPictures(), painted);
        const QImage image = framebufferOf(view);
        for (const QPoint at : {QPoint(2, 2), QPoint(80, 60), QPoint(157, 117)}) {
            QVERIFY2(nearRgb(image.pixelColor(at), expectedRgb(picture.level, 128, 128)),
                     qPrintable(QStringLiteral("%1x%2 at %3,%4: %5")
                                    .arg(picture.width)
                                    .arg(picture.height)
                                    .arg(at.x())
                                    .arg(at.y())
                                    .arg(image.pixelColor(at).name())));
        }
    }
}

void TestPlayView::zoomAndPanFollowTheLimits()
{
    PlayView view(QStringLiteral("dev-zoom"));
    view.resize(800, 600);

    view.setScale(0.5f);
    QCOMPARE(view.getScale(), 1.0f);
    QCOMPARE(view.getOffset(), QPoint(0, 0));

    view.setScale(2.0f);
    view.moveScreen(QPoint(500, 0));
    QCOMPARE(view.getOffset(), QPoint(400, 0));
    view.moveScreen(QPoint(-1000, 0));
    QCOMPARE(view.getOffset(), QPoint(-400, 0));

    // Offsets scale with the factor (halves away from zero), then clamp.
    view.setScreenOffset(QPoint(50, -25), 0.0f);
    QCOMPARE(view.getOffset(), QPoint(100, -50));
    view.moveScreen(QPoint(0, -1));
    view.setScale(4.0f);
    QCOMPARE(view.getOffset(), QPoint(200, -102));
    view.setScale(1.0f);
    QCOMPARE(view.getOffset(), QPoint(0, 0));
}

void TestPlayView::dragPansOnlyWhenZoomed()
{
    PlayView view(QStringLiteral("dev-drag"));
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    sendMouse(&view, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
    sendMouse(&view, QEvent::MouseMove, QPoint(150, 120), Qt::LeftButton);
    sendMouse(&view, QEvent::MouseButtonRelease, QPoint(150, 120), Qt::NoButton);
    QCOMPARE(view.getOffset(), QPoint(0, 0));

    view.setScale(2.0f);
    sendMouse(&view, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
    sendMouse(&view, QEvent::MouseMove, QPoint(150, 120), Qt::LeftButton);
    sendMouse(&view, QEvent::MouseMove, QPoint(170, 90), Qt::LeftButton);
    QCOMPARE(view.getOffset(), QPoint(70, -10));
    sendMouse(&view, QEvent::MouseButtonRelease, QPoint(170, 90), Qt::NoButton);
    sendMouse(&view, QEvent::MouseMove, QPoint(300, 300), Qt::NoButton);
    QCOMPARE(view.getOffset(), QPoint(70, -10));
}

void TestPlayView::zoomedPictureShowsItsCentre()
{
    PlayController controller(QStringLiteral("dev-zoomed"), win::PlayStreamLive);
    PlayView* view = controller.getView();
    view->resize(kWidth, kHeight);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    I420Picture(kWidth, kHeight, [](int x, int, int& y, int&, int&) { y = rampY(x); }).pushTo(controller.getModel());
    QTRY_VERIFY(view->currentFrame());

    // At 2x the view's left edge shows the picture a quarter in; panned
    // right by 80 px it shows the picture's x 40.
    view->setScale(2.0f);
    QImage image = framebufferOf(view);
    QVERIFY(nearRgb(image.pixelColor(0, kHeight / 2), expectedRgb(rampY(kWidth / 4), 128, 128), 3));
    QVERIFY(nearRgb(image.pixelColor(kWidth / 2, kHeight / 2), expectedRgb(rampY(kWidth / 2), 128, 128), 3));
    view->moveScreen(QPoint(80, 0));
    image = framebufferOf(view);
    QVERIFY(nearRgb(image.pixelColor(0, kHeight / 2), expectedRgb(rampY(40), 128, 128), 3));
}

void TestPlayView::personBoxIsCentredInThePersonView()
{
    PlayController controller(QStringLiteral("dev-person"), win::PlayStreamLive);
    QWidget window;
    window.resize(400, 300);
    PlayView* human = controller.getHumanView(&window);
    human->resize(400, 300);
    QCOMPARE(human->getScale(), 4.0f);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QRect box(10, 20, 30, 40);
    boxPicture(box).pushTo(controller.getModel(), 0, regionBytes(10, 20, 30, 40));
    QTRY_VERIFY(human->currentFrame());
    // offset (200 - (40 + 60), 150 - (60 + 60)), factor min(400 / 144, 300 / 144)
    QTRY_COMPARE(human->getScale(), float(300.0 / 144.0));
    QCOMPARE(human->getOffset(), QPoint(208, 62));

    const QImage image = framebufferOf(human);
    const int row = image.height() / 2;
    int left = -1, right = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (qGray(image.pixel(x, row)) > 128) {
            if (left < 0)
                left = x;
            right = x;
        }
    }
    QVERIFY(left > 0 && right < image.width() - 1);
    QVERIFY2(qAbs((left + right) / 2 - image.width() / 2) <= 3,
             qPrintable(QStringLiteral("%1..%2").arg(left).arg(right)));
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        if (qGray(image.pixel(image.width() / 2, y)) > 128) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    QVERIFY2(qAbs((top + bottom) / 2 - image.height() / 2) <= 3,
             qPrintable(QStringLiteral("%1..%2").arg(top).arg(bottom)));
    // The box fills 1/1.2 of the tighter (vertical) dimension.
    QVERIFY(qAbs((bottom - top + 1) - 250) <= 4);
}

void TestPlayView::personBoxOfNoPixelsIsIgnored()
{
    PlayView view(QStringLiteral("dev-tiny"));
    view.resize(50, 50);
    view.setScale(4.0f);
    view.onHumanRegion(QRect(10, 10, 1, 50), 0, 0);
    view.onHumanRegion(QRect(10, 10, 50, 1), 0, 0);
    QCOMPARE(view.getScale(), 4.0f);
    QCOMPARE(view.getOffset(), QPoint(0, 0));
}

void TestPlayView::viewsShareFramesAcrossMovesAndDisconnects()
{
    auto controller = std::make_unique<PlayController>(QStringLiteral("dev-share"), win::PlayStreamLive);
    QWidget first, second;
    first.resize(200, 150);
    second.resize(200, 150);
    PlayView* view = controller->getView();
    view->setParent(&first);
    view->resize(200, 150);
    PlayView* human = controller->getHumanView(&second);
    human->resize(200, 150);
    first.show();
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&first));

    auto fill = [](int x, int, int& y, int&, int&) { y = x; };
    I420Picture(64, 48, fill).pushTo(controller->getModel(), 1);
    QTRY_VERIFY(view->currentFrame() && human->currentFrame());
    QCOMPARE(view->currentFrame(), human->currentFrame());

    // The main view moves to the other window: a new context, the same frame.
    view->setParent(&second);
    view->show();
    QTRY_VERIFY(view->isVisible());
    QVERIFY(!framebufferOf(view).isNull());
    I420Picture(64, 48, fill).pushTo(controller->getModel(), 2);
    QTRY_VERIFY(view->currentFrame() == human->currentFrame() && view->currentFrame()->width() == 64);

    // The person view goes first: the main view's frame stays drawable.
    const VideoFrameRef held = view->currentFrame();
    controller->removeHumanView();
    QVERIFY(view->currentFrame()->isDrawable());

    // Disconnected, pictures reach no view and are freed all the same.
    controller->disconnectView();
    for (int i = 0; i < 5; ++i)
        I420Picture(32, 32, fill).pushTo(controller->getModel(), 10 + i);
    QSignalSpy times(controller.get(), &PlayController::sendTimeStamp);
    QTRY_VERIFY(!times.isEmpty() && times.last().at(1).value<long>() == 14);
    QCOMPARE(view->currentFrame(), held);
    controller->connectView();

    // The window deletes the view first; the controller leaves it alone.
    delete view;
    controller.reset();
}

void TestPlayView::picturesReachTheScreenWithoutRepaintingTheOverlays()
{
    // A card as the live grid has it: raster widgets under the view (its
    // holder) and over it (a label), in one window.
    PlayController controller(QStringLiteral("dev-overlay"), win::PlayStreamLive);
    PaintCounter window;
    window.resize(240, 180);
    auto* holder = new PaintCounter(&window);
    holder->setGeometry(0, 0, 240, 170);
    PlayView* view = controller.getView();
    view->setParent(holder);
    view->setGeometry(10, 10, 220, 150);
    auto* overlay = new PaintCounter(&window);
    overlay->setGeometry(100, 20, 60, 16);
    // Beside the view, a raster widget that changes with every picture (as a
    // time display does): the window repaints it as the pictures come.
    auto* clock = new PaintCounter(&window);
    clock->setGeometry(0, 172, 240, 8);
    connect(&controller, &PlayController::sendTimeStamp, clock, qOverload<>(&QWidget::update));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    greyPicture(64, 48, 30).pushTo(controller.getModel(), 1);
    QTRY_COMPARE(view->paintedPictures(), quint64(1));
    QTest::qWait(50);

    // Each picture is drawn and composed on screen; the raster widgets under
    // and over the view do not paint again.
    QSignalSpy composed(view, &QOpenGLWidget::frameSwapped);
    const int holderPaints = holder->paints;
    const int overlayPaints = overlay->paints;
    for (int i = 0; i < 5; ++i) {
        const int level = 60 + 30 * i;
        greyPicture(64, 48, level).pushTo(controller.getModel(), 2 + i);
        QTRY_COMPARE(view->paintedPictures(), quint64(2 + i));
        QTRY_VERIFY(composed.count() > i);
        QVERIFY(nearRgb(centreOf(view), expectedRgb(level, 128, 128)));
    }
    QCOMPARE(view->droppedPictures(), quint64(0));
    QCOMPARE(holder->paints, holderPaints);
    QCOMPARE(overlay->paints, overlayPaints);

    // On the window's own image the newest picture shows under the overlay.
    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY2(nearRgb(shown.pixelColor(40, 90), expectedRgb(180, 128, 128)),
             qPrintable(shown.pixelColor(40, 90).name()));

    // A view not on screen repaints the usual way when it shows again.
    holder->hide();
    greyPicture(64, 48, 200).pushTo(controller.getModel(), 7);
    QTRY_VERIFY(view->takenPictures() == 7);
    QTest::qWait(50);
    QCOMPARE(view->paintedPictures(), quint64(6));
    holder->show();
    QTRY_COMPARE(view->paintedPictures(), quint64(7));
    QVERIFY(nearRgb(centreOf(view), expectedRgb(200, 128, 128)));
}

void TestPlayView::viewsOfOneRateComposeAtThatRate()
{
    // Four views in one window, each getting 25 pictures a second, each at
    // its own moment (a quarter of the interval apart): the window composes
    // about once per interval, not once per picture or per display frame.
    QWidget window;
    window.resize(320, 240);
    std::vector<std::unique_ptr<PlayController>> controllers;
    for (int i = 0; i < 4; ++i) {
        controllers.push_back(
            std::make_unique<PlayController>(QStringLiteral("dev-rate-%1").arg(i), win::PlayStreamLive));
        PlayView* view = controllers.back()->getView();
        view->setParent(&window);
        view->setGeometry((i % 2) * 160, (i / 2) * 120, 160, 120);
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy composed(controllers.front()->getView(), &QOpenGLWidget::frameSwapped);
    const int rounds = 40;
    QElapsedTimer clock;
    clock.start();
    for (int tick = 0; tick < rounds * 4; ++tick) {
        // One picture every 10 ms, the views in turn.
        while (clock.elapsed() < tick * 10)
            QTest::qWait(1);
        greyPicture(64, 48, 40 + tick % 100).pushTo(controllers[size_t(tick % 4)]->getModel(), tick);
    }
    QTest::qWait(100);
    quint64 painted = 0;
    for (const auto& controller : controllers)
        painted += controller->getView()->paintedPictures();
    QVERIFY2(painted >= quint64(rounds * 4 * 9 / 10), qPrintable(QString::number(painted)));
    // A round per display frame would compose about twice per interval.
    QVERIFY2(composed.count() <= rounds * 3 / 2, qPrintable(QString::number(composed.count())));
}

void TestPlayView::jpegPicturesShowTheNewestOverTheSurface()
{
    PlayController controller(QStringLiteral("dev-jpeg"), win::PlayStreamLive);
    PaintCounter window;
    window.resize(200, 150);
    auto* holder = new PaintCounter(&window);
    holder->setGeometry(0, 0, 200, 150);
    PlayView* view = controller.getView();
    view->setParent(holder);
    view->setGeometry(0, 0, 200, 150);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto centre = [&window] {
        const QImage shown = window.grab().toImage();
        return shown.pixelColor(shown.width() / 2, shown.height() / 2);
    };
    emit controller.getModel()->sendJpeg(jpegOf(Qt::red));
    QTRY_VERIFY(qRed(centre().rgb()) > 200);

    // Three pictures before a round: the newest shows, filling the view.
    const int holderPaints = holder->paints;
    emit controller.getModel()->sendJpeg(jpegOf(Qt::red));
    emit controller.getModel()->sendJpeg(QByteArray("no picture"));
    emit controller.getModel()->sendJpeg(jpegOf(Qt::blue));
    QTRY_VERIFY(qBlue(centre().rgb()) > 200 && qRed(centre().rgb()) < 60);
    const QImage shown = window.grab().toImage();
    QVERIFY(qBlue(shown.pixel(2, 2)) > 200 && qBlue(shown.pixel(197, 147)) > 200);
    // The label covers what is under it: the holder does not paint again.
    QCOMPARE(holder->paints, holderPaints);

    // One that does not decode leaves the last one shown.
    emit controller.getModel()->sendJpeg(QByteArray("no picture"));
    QTest::qWait(50);
    QVERIFY(qBlue(centre().rgb()) > 200);
}

namespace {

QStringList glWarnings;

void keepGlWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("makeCurrent")))
        glWarnings << message;
}

} // namespace

void TestPlayView::aRoundComposesItsWindowOnceItsDrawingIsDone()
{
    // A window with a GL picture and a JPEG one, a raster label that the
    // round changes as well.
    PlayController gl(QStringLiteral("dev-round-gl"), win::PlayStreamLive);
    PlayController jpeg(QStringLiteral("dev-round-jpeg"), win::PlayStreamLive);
    QWidget window;
    window.resize(400, 150);
    PlayView* glView = gl.getView();
    glView->setParent(&window);
    glView->setGeometry(0, 0, 200, 150);
    PlayView* jpegView = jpeg.getView();
    jpegView->setParent(&window);
    jpegView->setGeometry(200, 0, 200, 150);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    greyPicture(64, 48, 40).pushTo(gl.getModel(), 1);
    emit jpeg.getModel()->sendJpeg(jpegOf(Qt::red));
    QTRY_COMPARE(glView->paintedPictures(), quint64(1));
    QTest::qWait(100);

    // Each round's pictures reach the screen in one composition of the window.
    QSignalSpy composed(glView, &QOpenGLWidget::frameSwapped);
    const QColor colours[] = {Qt::blue, Qt::green, Qt::red, Qt::yellow};
    for (int i = 0; i < 4; ++i) {
        const int level = 80 + 40 * i;
        greyPicture(64, 48, level).pushTo(gl.getModel(), 2 + i);
        emit jpeg.getModel()->sendJpeg(jpegOf(colours[i]));
        QTRY_COMPARE(glView->paintedPictures(), quint64(2 + i));
        QTRY_COMPARE(composed.count(), 1 + i);
        QTest::qWait(60);
        QCOMPARE(composed.count(), 1 + i);
        const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(nearRgb(shown.pixelColor(100, 75), expectedRgb(level, 128, 128)));
        QVERIFY2(shown.pixelColor(300, 75) == QColor(colours[i]).toRgb()
                     || nearRgb(shown.pixelColor(300, 75), QColor(colours[i]), 8),
                 qPrintable(shown.pixelColor(300, 75).name()));
    }

    // The GL view goes as soon as its picture is drawn, before its window
    // composed: the window composes without it.
    greyPicture(64, 48, 200).pushTo(gl.getModel(), 10);
    emit jpeg.getModel()->sendJpeg(jpegOf(Qt::blue));
    QElapsedTimer deadline;
    deadline.start();
    while (glView->paintedPictures() < 6 && deadline.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    QCOMPARE(glView->paintedPictures(), quint64(6));
    delete glView;
    QTRY_VERIFY(window.grab().toImage().pixelColor(300, 75).blue() > 200);
}

void TestPlayView::aRasterWindowComposesTheFirstViewThatJoinsIt_data()
{
    QTest::addColumn<bool>("onScreen");
    QTest::addColumn<bool>("made");
    QTest::newRow("window on screen") << true << true;
    QTest::newRow("window made, shown after") << false << true;
    QTest::newRow("window made when shown") << false << false;
}

void TestPlayView::aRasterWindowComposesTheFirstViewThatJoinsIt()
{
    QFETCH(bool, onScreen);
    QFETCH(bool, made);
    // As the program runs: windows are raster-only until one holds video.
    GlSurface::useRasterWindows();
    const auto restore = qScopeGuard([] { QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets, false); });
    glWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepGlWarnings);
    const auto unhook = qScopeGuard([previous] { qInstallMessageHandler(previous); });

    QWidget window;
    window.setGeometry(40, 50, 200, 160);
    if (onScreen) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    } else if (made) {
        window.winId();
    }
    if (made)
        QCOMPARE(window.windowHandle()->surfaceType(), QSurface::RasterSurface);
    PlayController controller(QStringLiteral("dev-raster"), win::PlayStreamLive);
    PlayView* view = controller.getView();
    view->setParent(&window);
    view->setGeometry(20, 20, 160, 120);
    view->show();
    if (!onScreen)
        window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(window.windowHandle()->surfaceType(), QSurface::RasterGLSurface);
    QVERIFY(window.isVisible());
    QCOMPARE(window.geometry(), QRect(40, 50, 200, 160));

    // The picture reaches the window on screen, with no failed composition.
    greyPicture(64, 48, 200).pushTo(controller.getModel(), 1);
    QTRY_COMPARE(view->paintedPictures(), quint64(1));
    const QColor expected = expectedRgb(200, 128, 128);
    QTRY_VERIFY(nearRgb(window.screen()->grabWindow(window.winId()).toImage().pixelColor(100, 80), expected));
    QVERIFY2(glWarnings.isEmpty(), qPrintable(glWarnings.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestPlayView)
#include "tst_playview.moc"
