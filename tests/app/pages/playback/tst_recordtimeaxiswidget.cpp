// The playback time axis: its arithmetic over the six scales, what it paints,
// how the page follows the play time, shifting, the event look-ups, the mouse
// and the days the clocks change in Europe/Berlin. No library needed: the
// blocks are made here in the time specs the engine gives (slices at a fixed
// UTC offset, events in local time).
#include "RecordTimeAxisWidget.h"

#include <QFontMetrics>
#include <QSignalSpy>
#include <QtTest>

#include <cstdlib>
#include <ctime>
#include <memory>

using namespace TimeAxis;

namespace {

// A day far from any change of the clocks in the zones the suite runs in.
const QDate kDay(2026, 6, 16);
// 620 px wide: an axis of 600 px (24 divisions of 25 px), so that every
// scale has a whole number of seconds per pixel (3 to 144).
constexpr int kWidth = 620;
// Expected result of geometryFor(kWidth), which scales() checks, and the factor xOf() works with.
// All six page lengths divide by it without a remainder: 1800 s give 3 s per pixel, 21600 s give
// 36, 86400 s give 144. Another width would break the exact comparisons in scales().
constexpr int kAxisWidth = 600;
// The colours are compared as text with the result of QColor::name(), so they must be written as
// lower-case #rrggbb; the same colour in capitals would not match.
const char* const kSliceColour = "#5a80e5";
const char* const kEventColour = "#fd7a50";
const char* const kBandColour = "#f4f7ff";
const char* const kLineColour = "#7f6142";

// No time spec is given, so the result is in the zone the process has at the time of the call;
// inside a ZoneScope that is the scope's zone. The clock text needs two digits in each part to
// match the format.
QDateTime local(const QDate& day, const char* clock)
{
    return QDateTime(day, QTime::fromString(QString::fromLatin1(clock), QStringLiteral("HH:mm:ss")));
}

// As the engine keeps a slice: the same wall time at that moment's offset.
QDateTime fixed(const QDateTime& time)
{
    // Only the time spec changes: the instant and the clock reading stay. Each end of a block is
    // converted by itself, so on a day when the clocks change the two ends can carry different
    // offsets.
    return time.toOffsetFromUtc(time.offsetFromUtc());
}

// The order of the two times is not checked, so a data row can pass an end that lies before its
// start.
RecordVideoInfo slice(const QDateTime& start, const QDateTime& end)
{
    RecordVideoInfo info;
    info.deviceId = QStringLiteral("WDP0000001");
    info.start = fixed(start);
    info.end = fixed(end);
    return info;
}

// Unlike slice(), the times are stored as given, in local time. With the default length an event
// at 10:00:00 ends at 10:00:30.
RecordVideoInfo eventAt(const QDateTime& start, int seconds = 30)
{
    RecordVideoInfo info;
    info.deviceId = QStringLiteral("WDP0000001");
    info.isEvent = 1;
    info.eventType = 100000;
    info.start = start;
    info.end = start.addSecs(seconds);
    return info;
}

// x of a second of the day on the page starting at `pageStart`.
int xOf(int second, int pageStart, int pageLength)
{
    // The product comes before the division so that only the final pixel is truncated; at most
    // 86400 * 600, it fits an int. On the 24-hour page 10:04:59 (36299 s) and 10:05:00 (36300 s)
    // both fall on pixel 252 of the axis. The result is a widget coordinate, with the left margin
    // added.
    return kLeftMargin + (second - pageStart) * kAxisWidth / pageLength;
}

// This is the clock reading in seconds, not the time elapsed since midnight: 03:30:00 gives 12600
// also on a day when the clocks changed at night. 24:00:00 is no valid QTime, so the end of the
// day can't be written this way.
int secondOf(const char* clock)
{
    return QTime::fromString(QString::fromLatin1(clock), QStringLiteral("HH:mm:ss")).msecsSinceStartOfDay() / 1000;
}

// The caller owns the widget, which has no parent. It starts on page 0, so a test reaches page n
// with n calls of nextPage(). A test that needs another width must resize after this call, because
// the width is set to kWidth here.
std::unique_ptr<RecordTimeAxisWidget> makeAxis(TimeAxisType scale = TimeAxis_1440, const QDate& day = kDay)
{
    auto axis = std::make_unique<RecordTimeAxisWidget>();
    axis->resize(kWidth, 58);
    axis->setScaleType(scale);
    axis->setCurrentShowData(day);
    axis->show();
    return axis;
}

// The default row 50 lies in the band, so callers that check blocks need only x. Widget
// coordinates are used as image coordinates, which holds for a grab at a device pixel ratio of 1.
QString colourAt(const QImage& image, int x, int y = 50)
{
    return QColor(image.pixel(x, y)).name();
}

// True when some pixel of the column at x below the label boxes has the
// play line's colour.
bool lineAt(const QImage& image, int x)
{
    // The column left of x counts too, so a line whose stroke lies one pixel to the left is still
    // found. Rows 26 to 55 are searched.
    for (int dx = -1; dx <= 0; ++dx) {
        for (int y = 26; y < 56; ++y) {
            if (colourAt(image, x + dx, y) == QLatin1String(kLineColour))
                return true;
        }
    }
    return false;
}

// Sets the TZ of the process for one test and restores it after.
class ZoneScope
{
public:
    // The old value is saved before TZ is overwritten. The flag is needed as well as the text,
    // because qgetenv() gives an empty array both for an unset variable and for an empty one.
    explicit ZoneScope(const char* zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // The C library keeps the zone it has read; tzset() makes it read TZ again, so that local
        // times made from here on use the new zone.
        tzset();
    }
    // This also runs when a failed QVERIFY or QCOMPARE returns early from the test, so the zone
    // does not leak into the tests that follow.
    ~ZoneScope()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    QByteArray m_old;
};

} // namespace

// QTest::addColumn and QFETCH pass values by their metatype, so the block lists need this before
// the data functions use them. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(QList<RecordVideoInfo>)

class TestRecordTimeAxisWidget : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the slots by name: one ending in _data fills the table for the slot with the
    // same name without the ending, which then runs once for each row. The two must be renamed
    // together.
    void scales_data();
    void scales();
    void releases_data();
    void releases();
    void paintsBlocks_data();
    void paintsBlocks();
    void playLine_data();
    void playLine();
    void hoverTimeClearOfPlayTime_data();
    void hoverTimeClearOfPlayTime();
    void pageFollowsPlayTime_data();
    void pageFollowsPlayTime();
    void shifting_data();
    void shifting();
    void eventQueries_data();
    void eventQueries();
    void ignoresBadInput();
    void changeoverDays_data();
    void changeoverDays();
};

void TestRecordTimeAxisWidget::scales_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QStringList>("firstPage");
    QTest::addColumn<QString>("lastPageFirst");
    QTest::addColumn<QString>("lastPageLast");

    // In every row the minutes times the pages make the 1440 minutes of a day. Here the last page
    // has index 47 and starts at 47 * 30 = 1410 minutes, which is 23:30.
    QTest::newRow("30 min") << 30 << 48 << QStringList {"0", "0:05", "0:10", "0:15", "0:20", "0:25", "0:30"} << "23:30"
                            << "24:00";
    QTest::newRow("1 h") << 60 << 24 << QStringList {"0", "0:10", "0:20", "0:30", "0:40", "0:50", "1:00"} << "23:00"
                         << "24:00";
    QTest::newRow("2 h") << 120 << 12
                         << QStringList {"0", "0:15", "0:30", "0:45", "1:00", "1:15", "1:30", "1:45", "2:00"} << "22:00"
                         << "24:00";
    QTest::newRow("6 h") << 360 << 4 << QStringList {"0",    "0:30", "1:00", "1:30", "2:00", "2:30", "3:00",
                                                     "3:30", "4:00", "4:30", "5:00", "5:30", "6:00"}
                         << "18:00"
                         << "24:00";
    // The two longest scales label bare hours, so their last label is "24", where the shorter
    // scales write "24:00".
    QTest::newRow("12 h") << 720 << 2
                          << QStringList {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"} << "12"
                          << "24";
    QStringList day;
    // The loop includes 24 because the right end of the axis has a label too: 25 labels for 24
    // divisions.
    for (int hour = 0; hour <= 24; ++hour)
        day << QString::number(hour);
    QTest::newRow("24 h") << 1440 << 1 << day << "0"
                          << "24";
}

// Labels, page count, position and time both ways, the right end, the page
// buttons at both ends, and labels that fit their boxes inside the widget.
void TestRecordTimeAxisWidget::scales()
{
    QFETCH(int, minutes);
    QFETCH(int, pages);
    QFETCH(QStringList, firstPage);
    QFETCH(QString, lastPageFirst);
    QFETCH(QString, lastPageLast);

    Scale scale;
    // The scale is looked up by its length in minutes, but pageLength and the functions that use
    // it work in seconds, hence the factor 60 below.
    QVERIFY(scaleOf(minutes, &scale));
    QCOMPARE(pageCount(scale), pages);
    QCOMPARE(scale.pageLength, minutes * 60);
    const Geometry geometry = geometryFor(kWidth);
    QCOMPARE(geometry.axisWidth, kAxisWidth);

    auto texts = [&](int page) {
        QStringList result;
        for (const Label& label : labels(scale, pageStart(scale, page), geometry.divisionWidth, geometry.axisWidth))
            result << label.text;
        return result;
    };
    QCOMPARE(texts(0), firstPage);
    const QStringList last = texts(pages - 1);
    QCOMPARE(last.first(), lastPageFirst);
    QCOMPARE(last.last(), lastPageLast);

    RecordTimeAxisWidget axis;
    axis.resize(kWidth, 58);
    QFont font = axis.font();
    // The label widths are measured in the widget's own font at 14 px; the check that the texts
    // fit their boxes says nothing about other sizes.
    font.setPixelSize(14);
    const QFontMetrics metrics(font);
    const QRect widget(0, 0, kWidth, 58);
    // The division is exact for all six scales. A remainder would make the expected second drift
    // away from posSecond() along the axis.
    const int perPixel = scale.pageLength / kAxisWidth;
    // The first, a middle and the last page are tested. At 24 h there is one page, so all three
    // passes use page 0.
    for (int page : {0, pages / 2, pages - 1}) {
        const int start = pageStart(scale, page);
        for (const Label& label : labels(scale, start, geometry.divisionWidth, geometry.axisWidth)) {
            // labels() gives its boxes relative to the axis, so they are moved into widget
            // coordinates before they are compared with the widget's rectangle.
            const QRect box = label.box.translated(kLeftMargin, kTopOffset);
            QVERIFY2(widget.contains(box), qPrintable(label.text));
            QVERIFY2(metrics.horizontalAdvance(label.text) <= box.width(), qPrintable(label.text));
        }
        // Every pixel left of the right end shows the second it stands for.
        for (int x = kLeftMargin; x < kLeftMargin + kAxisWidth; ++x) {
            // The two functions differ in what they count from: posSecond() gives a second of the
            // day, timePos() takes one relative to the page. On the last 30-minute page, which
            // starts at 84600, the pixel 10 to the right of the margin is second 84630, and 30
            // leads back to that pixel.
            const int second = posSecond(x, start, scale.pageLength, kAxisWidth);
            QCOMPARE(second, start + (x - kLeftMargin) * perPixel);
            QCOMPARE(timePos(second - start, scale.pageLength, kAxisWidth), x);
        }
        QCOMPARE(posTimeStr(kLeftMargin, start, scale.pageLength, kAxisWidth),
                 QTime::fromMSecsSinceStartOfDay(start * 1000).toString(QStringLiteral("hh:mm:ss")));
        // The right end reads the page's last second and seeks one before it.
        const int right = kLeftMargin + kAxisWidth;
        // The plain formula would give start + pageLength here, which already belongs to the next
        // page and on the last page is 86400, no clock time at all. At 24 h the expected values
        // are 86399 (23:59:59) for reading and 86398 (23:59:58) for seeking.
        QCOMPARE(posSecond(right, start, scale.pageLength, kAxisWidth), start + scale.pageLength - 1);
        QCOMPARE(releaseSecond(right, start, scale.pageLength, kAxisWidth), start + scale.pageLength - 2);
    }

    axis.setScaleType(TimeAxisType(minutes));
    QCOMPARE(axis.getPageCount(), pages);
    // lastPage() goes back by one page, not to the end of the day. On page 0 it must stay there.
    axis.lastPage();
    QCOMPARE(axis.getCurrentPage(), 0);
    // This makes pages + 1 calls where pages - 1 reach the last page, so the two extra ones show
    // that paging stops at the end of the day. The loop back does the same at the start.
    for (int page = 1; page < pages + 2; ++page)
        axis.nextPage();
    QCOMPARE(axis.getCurrentPage(), pages - 1);
    QCOMPARE(axis.pageStartTime().msecsSinceStartOfDay() / 1000, pageStart(scale, pages - 1));
    for (int page = 1; page < pages + 2; ++page)
        axis.lastPage();
    QCOMPARE(axis.getCurrentPage(), 0);
}

// The press decides whether there is a seek, the release decides where to. A release outside the
// axis is clamped to the nearer end, while a press outside it cancels the seek even if the button
// is released over the axis.
void TestRecordTimeAxisWidget::releases_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("width");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<int>("releaseX");
    QTest::addColumn<QString>("seek"); // empty: no seek

    const int right = kLeftMargin + kAxisWidth;
    QTest::newRow("right end of 24 h") << 1440 << 0 << kWidth << QPoint(500, 50) << right << "23:59:58";
    // Page 3 at 30 min runs from 01:30:00 to 02:00:00, that is up to second 7200, and a release at
    // its right end seeks to 7198.
    QTest::newRow("right end of 30 min, page 3") << 30 << 3 << kWidth << QPoint(500, 50) << right << "01:59:58";
    QTest::newRow("left end") << 60 << 5 << kWidth << QPoint(500, 50) << kLeftMargin << "05:00:00";
    QTest::newRow("dragged past the right end") << 1440 << 0 << kWidth << QPoint(500, 50) << kWidth + 50 << "23:59:58";
    QTest::newRow("dragged past the left end") << 1440 << 0 << kWidth << QPoint(500, 50) << -40 << "00:00:00";
    // Page 1 at 2 h starts at second 7200 and has 12 s per pixel, so 300 px add 3600 s and give
    // 10800, which is 03:00:00.
    QTest::newRow("middle of 2 h") << 120 << 1 << kWidth << QPoint(500, 50) << kLeftMargin + 300 << "03:00:00";
    QTest::newRow("press below the axis") << 1440 << 0 << kWidth << QPoint(500, 56) << 500 << "";
    QTest::newRow("press left of the axis") << 1440 << 0 << kWidth << QPoint(5, 30) << 500 << "";
    // The margins take 20 px together, so a widget of 15 px has no axis left, and no pixel stands
    // for a time.
    QTest::newRow("axis of width 0") << 1440 << 0 << 15 << QPoint(10, 30) << 10 << "";
}

void TestRecordTimeAxisWidget::releases()
{
    QFETCH(int, minutes);
    QFETCH(int, page);
    QFETCH(int, width);
    QFETCH(QPoint, press);
    QFETCH(int, releaseX);
    QFETCH(QString, seek);

    auto axis = makeAxis(TimeAxisType(minutes));
    axis->resize(width, 58);
    for (int i = 0; i < page; ++i)
        axis->nextPage();
    QSignalSpy seeks(axis.get(), &RecordTimeAxisWidget::sendSeekPlayTime);
    QTest::mousePress(axis.get(), Qt::LeftButton, {}, press);
    QTest::mouseRelease(axis.get(), Qt::LeftButton, {}, QPoint(releaseX, 30));
    // Without a seek the play time must stay unset as well; a changed play time with no signal
    // would leave the axis and its listener apart.
    if (seek.isEmpty()) {
        QCOMPARE(seeks.count(), 0);
        QVERIFY(!axis->getCurScaleLineTime().isValid());
        return;
    }
    QCOMPARE(seeks.count(), 1);
    const QDateTime time = seeks.at(0).at(0).toDateTime();
    // The time carries the shown date, not only the clock reading. The line must then stand where
    // the button was released, after clamping to the axis.
    QCOMPARE(time, local(kDay, seek.toLatin1().constData()));
    QCOMPARE(axis->getCurScaleLineTime(), time);
    QCOMPARE(axis->lineX(), clampX(releaseX, kAxisWidth));
}

void TestRecordTimeAxisWidget::paintsBlocks_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("page");
    QTest::addColumn<QList<RecordVideoInfo>>("general");
    QTest::addColumn<QList<RecordVideoInfo>>("events");
    // "hh:mm:ss=colour": the pixel of the band where that second stands.
    QTest::addColumn<QStringList>("expected");
    // Extra pixels by x: "x=colour".
    QTest::addColumn<QStringList>("expectedX");

    const QDate next = kDay.addDays(1);
    const QString slices = kSliceColour;
    const QString events = kEventColour;
    const QString band = kBandColour;
    // 22:58:00 falls on pixel 574 of the axis and 23:00:00 on 575, so the two checks pin the left
    // edge to one pixel. The extra pixel is the last one of the axis: the block is cut at the end
    // of the page.
    QTest::newRow("crossing midnight into the next day")
        << 1440 << 0 << QList<RecordVideoInfo> {slice(local(kDay, "23:00:00"), local(next, "00:30:00"))}
        << QList<RecordVideoInfo> {} << QStringList {"22:58:00=" + band, "23:00:00=" + slices}
        << QStringList {QString::number(kLeftMargin + kAxisWidth - 1) + "=" + slices};
    // A block whose end is before its start on the same day is painted to the end of that day. It
    // does not wrap round, so 00:30:00 keeps the colour of the empty band.
    QTest::newRow("ending before it starts")
        << 1440 << 0 << QList<RecordVideoInfo> {slice(local(kDay, "23:00:00"), local(kDay, "00:30:00"))}
        << QList<RecordVideoInfo> {} << QStringList {"22:58:00=" + band, "23:00:00=" + slices, "00:30:00=" + band}
        << QStringList {QString::number(kLeftMargin + kAxisWidth - 1) + "=" + slices};
    // The pixel of the end time is still painted: 00:10:00 is pixel 200 at 3 s per pixel, and
    // 00:10:06, pixel 202, is empty again.
    QTest::newRow("from the day before, on the first 30 min page")
        << 30 << 0 << QList<RecordVideoInfo> {slice(local(kDay.addDays(-1), "23:50:00"), local(kDay, "00:10:00"))}
        << QList<RecordVideoInfo> {} << QStringList {"00:00:00=" + slices, "00:10:00=" + slices, "00:10:06=" + band}
        << QStringList {};
    // At 24 h a pixel holds 144 s: the second block starts on the pixel where
    // the first ended and moves one right; drawn in another colour, the
    // first keeps its last pixel.
    QTest::newRow("touching blocks share no pixel")
        << 1440 << 0
        << QList<RecordVideoInfo> {slice(local(kDay, "10:00:00"), local(kDay, "10:04:59")),
                                   eventAt(local(kDay, "10:05:00"), 299)}
        << QList<RecordVideoInfo> {} << QStringList {}
        << QStringList {QString::number(xOf(secondOf("10:04:59"), 0, 86400)) + "=" + slices,
                        QString::number(xOf(secondOf("10:04:59"), 0, 86400) + 1) + "=" + events};
    // Page 20 starts at 10:00:00. The first event covers the pixels 200 to 210, and the slice
    // shows again at 10:10:36, which is pixel 212. So events must be painted after the slices and
    // only over their own length.
    QTest::newRow("events over slices")
        << 30 << 20 << QList<RecordVideoInfo> {slice(local(kDay, "09:50:00"), local(kDay, "11:00:00"))}
        << QList<RecordVideoInfo> {eventAt(local(kDay, "10:10:00")), eventAt(local(kDay, "10:20:00"))}
        << QStringList {"10:00:00=" + slices, "10:09:58=" + slices, "10:10:00=" + events, "10:10:30=" + events,
                        "10:10:36=" + slices, "10:20:10=" + events, "10:29:58=" + slices}
        << QStringList {};
    // The blocks carry their dates. If only the clock times were used, they would appear on the
    // wrong day at 08:30:00.
    QTest::newRow("a page of another day's blocks")
        << 1440 << 0 << QList<RecordVideoInfo> {slice(local(next, "08:00:00"), local(next, "09:00:00"))}
        << QList<RecordVideoInfo> {eventAt(local(next, "08:10:00"))} << QStringList {"08:30:00=" + band}
        << QStringList {};
}

void TestRecordTimeAxisWidget::paintsBlocks()
{
    QFETCH(int, minutes);
    QFETCH(int, page);
    QFETCH(QList<RecordVideoInfo>, general);
    QFETCH(QList<RecordVideoInfo>, events);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, expectedX);

    auto axis = makeAxis(TimeAxisType(minutes));
    for (int i = 0; i < page; ++i)
        axis->nextPage();
    axis->setVideoDataBlockList(general, events);
    const QImage image = axis->grab().toImage();
    // The page start is read back from the widget, so the expected clock times must lie on the
    // page that is shown; others would give an x off the axis.
    const int start = axis->pageStartTime().msecsSinceStartOfDay() / 1000;
    for (const QString& item : expected) {
        const QStringList parts = item.split('=');
        const int x = xOf(secondOf(parts.at(0).toLatin1().constData()), start, minutes * 60);
        // The first and the last row of the band are both checked, so a block that doesn't fill
        // the height of the band fails.
        for (int y : {kBandTop, kBandTop + kBandHeight - 1})
            QVERIFY2(colourAt(image, x, y) == parts.at(1), qPrintable(item + " got " + colourAt(image, x, y)));
    }
    for (const QString& item : expectedX) {
        const QStringList parts = item.split('=');
        QVERIFY2(colourAt(image, parts.at(0).toInt()) == parts.at(1), qPrintable(item));
    }
}

void TestRecordTimeAxisWidget::playLine_data()
{
    QTest::addColumn<QDateTime>("play");
    QTest::addColumn<int>("nextPages"); // paged on after the play time was set
    QTest::addColumn<bool>("drawn");

    QTest::newRow("on the shown day") << local(kDay, "06:00:00") << 0 << true;
    QTest::newRow("another day") << local(kDay.addDays(1), "06:00:00") << 0 << false;
    QTest::newRow("the day before") << local(kDay.addDays(-1), "06:00:00") << 0 << false;
    QTest::newRow("another page") << local(kDay, "06:00:00") << 1 << false;
}

void TestRecordTimeAxisWidget::playLine()
{
    QFETCH(QDateTime, play);
    QFETCH(int, nextPages);
    QFETCH(bool, drawn);

    auto axis = makeAxis(TimeAxis_720);
    axis->setCurrentPlayTime(play);
    for (int i = 0; i < nextPages; ++i)
        axis->nextPage();
    // On the first 12-hour page 06:00:00 stands in the middle, 300 px into the axis. The rows that
    // expect no line look at this same place.
    const int x = xOf(secondOf("06:00:00"), 0, 43200);
    QCOMPARE(lineAt(axis->grab().toImage(), x), drawn);
    // The play time is kept even when its line isn't on the shown page or day; hiding the line
    // must not clear it.
    QCOMPARE(axis->getCurScaleLineTime(), play);
}

// The hover time never covers the play time: on the 24-hour page of 600 px
// a pixel is 144 s, and both boxes are 70 px wide.
void TestRecordTimeAxisWidget::hoverTimeClearOfPlayTime_data()
{
    QTest::addColumn<QString>("play");
    QTest::addColumn<int>("offset"); // of the pointer from the play line, px
    for (const char* play : {"12:00:00", "00:00:00", "23:59:59", "22:00:00"}) {
        // The offsets lie close around 70, the width of a box, where the labels begin or cease to
        // collide. At 22:00:00 the line stands 550 px into the axis, so there is no room for a
        // whole box between it and the axis end.
        for (const int offset : {-200, -71, -70, -40, -5, 0, 3, 40, 69, 70, 71, 139, 200})
            QTest::addRow("%s %+d", play, offset) << QString::fromLatin1(play) << offset;
    }
}

void TestRecordTimeAxisWidget::hoverTimeClearOfPlayTime()
{
    QFETCH(QString, play);
    QFETCH(int, offset);
    auto axis = makeAxis(TimeAxis_1440);
    axis->setCurrentPlayTime(local(kDay, qPrintable(play)));
    // The box is read before the pointer moves and used for the comparison afterwards, so it is
    // the hover label that must give way.
    const QRect playBox = axis->playLabelBox();
    QVERIFY(!playBox.isNull());
    const int x = axis->lineX() + offset;
    // Some rows put the pointer off the axis, such as 00:00:00 with a negative offset. They end
    // here and count as passed.
    if (x < kLeftMargin || x > kLeftMargin + kAxisWidth)
        return;
    QMouseEvent move(QEvent::MouseMove, QPoint(x, 30), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // The event is delivered before sendEvent() returns, so the hover state can be read at once
    // without running the event loop.
    QApplication::sendEvent(axis.get(), &move);
    QVERIFY(axis->isHovering());
    // The last check below applies to the offsets of 200 px, more than two box widths from the
    // play line. There the box starts one pixel right of its line, unless it would leave the
    // widget: with the pointer at x 560 it is held at 550 and ends at 619.
    const QRect hoverBox = axis->hoverLabelBox();
    QVERIFY(!hoverBox.isNull());
    QVERIFY2(!hoverBox.intersects(playBox), qPrintable(QStringLiteral("hover %1..%2, play %3..%4")
                                                           .arg(hoverBox.left())
                                                           .arg(hoverBox.right())
                                                           .arg(playBox.left())
                                                           .arg(playBox.right())));
    QVERIFY(axis->rect().contains(hoverBox));
    QVERIFY(axis->rect().contains(playBox));
    // Far from the play line, the hover time keeps its place beside its line.
    if (qAbs(offset) > 140)
        QCOMPARE(hoverBox.left(), axis->hoverX() >= axis->width() - 70 ? axis->width() - 70 : axis->hoverX() + 1);
}

void TestRecordTimeAxisWidget::pageFollowsPlayTime_data()
{
    QTest::addColumn<QDateTime>("first");
    QTest::addColumn<int>("pageMoves"); // + next, - previous, after the first time
    QTest::addColumn<QDateTime>("second");
    QTest::addColumn<int>("page");

    // The page turns only if the page shown is the one where the old line stands. The old time is
    // on page 0 here, and 00:40:00, second 2400, is on page 2400 / 1800 = 1.
    QTest::newRow("on the line's page: follows") << local(kDay, "00:10:00") << 0 << local(kDay, "00:40:00") << 1;
    QTest::newRow("on the line's page: follows back") << local(kDay, "05:10:00") << 0 << local(kDay, "01:00:00") << 2;
    QTest::newRow("paged away: stays") << local(kDay, "00:10:00") << 2 << local(kDay, "00:40:00") << 2;
    // 00:30:00 is second 1800, the first of page 1. A page doesn't include its own end, so the
    // page must turn exactly here.
    QTest::newRow("paged back to the line: follows") << local(kDay, "00:10:00") << 0 << local(kDay, "00:30:00") << 1;
    // With the old line on another day there is no page to compare with, so the first page counts
    // as not paged away. The new time, second 10800, is on page 6.
    QTest::newRow("line on another day, first page: follows")
        << local(kDay.addDays(-1), "10:00:00") << 0 << local(kDay, "03:00:00") << 6;
    QTest::newRow("line on another day, paged away: stays")
        << local(kDay.addDays(-1), "10:00:00") << 3 << local(kDay, "03:00:00") << 3;
    QTest::newRow("new time on another day: stays")
        << local(kDay, "00:10:00") << 0 << local(kDay.addDays(1), "05:00:00") << 0;
}

void TestRecordTimeAxisWidget::pageFollowsPlayTime()
{
    QFETCH(QDateTime, first);
    QFETCH(int, pageMoves);
    QFETCH(QDateTime, second);
    QFETCH(int, page);

    auto axis = makeAxis(TimeAxis_30);
    axis->setCurrentPlayTime(first);
    for (int i = 0; i < pageMoves; ++i)
        axis->nextPage();
    axis->setCurrentPlayTime(second);
    // The line is checked only where its position is visible: on the shown page it must match
    // xOf(), and for a time on another day lineX() must be -1. In the rows where the page stays
    // behind the play time, the page number is all that is compared.
    QCOMPARE(axis->getCurrentPage(), page);
    // The line stands where the new time is on the page shown.
    if (second.date() == kDay && axis->getCursorCurrentPage() == page)
        QCOMPARE(axis->lineX(), xOf(second.time().msecsSinceStartOfDay() / 1000, page * 1800, 1800));
    else if (second.date() != kDay)
        QCOMPARE(axis->lineX(), -1);
}

void TestRecordTimeAxisWidget::shifting_data()
{
    QTest::addColumn<QDateTime>("play");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QDateTime>("seek");   // invalid: no seek at all
    QTest::addColumn<QDate>("dateChange"); // invalid: none
    QTest::addColumn<int>("page");         // at 30 min, afterwards

    QTest::newRow("+30 s") << local(kDay, "10:00:00") << 30 << local(kDay, "10:00:30") << QDate() << 20;
    // The shift crosses from page 20 to page 19, since 09:59:30 is second 35970. The page must
    // follow as it does for a new play time.
    QTest::newRow("-30 s") << local(kDay, "10:00:00") << -30 << local(kDay, "09:59:30") << QDate() << 19;
    // Crossing midnight changes the day as well as the page: 23:59:40 is second 86380, on page 47
    // of the day before.
    QTest::newRow("00:00:10 - 30 s") << local(kDay, "00:00:10") << -30 << local(kDay.addDays(-1), "23:59:40")
                                     << kDay.addDays(-1) << 47;
    QTest::newRow("23:59:50 + 30 s") << local(kDay, "23:59:50") << 30 << local(kDay.addDays(1), "00:00:20")
                                     << kDay.addDays(1) << 0;
    QTest::newRow("invalid play time") << QDateTime() << -30 << QDateTime() << QDate() << 0;
}

void TestRecordTimeAxisWidget::shifting()
{
    QFETCH(QDateTime, play);
    QFETCH(int, seconds);
    QFETCH(QDateTime, seek);
    QFETCH(QDate, dateChange);
    QFETCH(int, page);

    auto axis = makeAxis(TimeAxis_30);
    axis->setCurrentPlayTime(play);
    // The spies are created after the play time is set, so they count only what the shift itself
    // sends.
    QSignalSpy seeks(axis.get(), &RecordTimeAxisWidget::sendSeekPlayTime);
    QSignalSpy dates(axis.get(), &RecordTimeAxisWidget::sendPlayDateChange);
    axis->shiftingTime(seconds);
    // Without a valid play time the shift must do nothing at all: no signal, no made-up time and
    // no change of the shown day.
    if (!seek.isValid()) {
        QCOMPARE(seeks.count(), 0);
        QCOMPARE(dates.count(), 0);
        QVERIFY(!axis->getCurScaleLineTime().isValid());
        QCOMPARE(axis->currentShowDate(), kDay);
        return;
    }
    QCOMPARE(seeks.count(), 1);
    QCOMPARE(seeks.at(0).at(0).toDateTime(), seek);
    QCOMPARE(axis->getCurScaleLineTime(), seek);
    // The date signal comes only when midnight was crossed. The axis then moves its shown day by
    // itself; the test never calls setCurrentShowData() for it.
    QCOMPARE(dates.count(), dateChange.isValid() ? 1 : 0);
    if (dateChange.isValid())
        QCOMPARE(dates.at(0).at(0).toDate(), dateChange);
    QCOMPARE(axis->currentShowDate(), dateChange.isValid() ? dateChange : kDay);
    QCOMPARE(axis->getCurrentPage(), page);
    QCOMPARE(axis->lineText(), seek.time().toString(QStringLiteral("hh:mm:ss")));
}

void TestRecordTimeAxisWidget::eventQueries_data()
{
    QTest::addColumn<QList<RecordVideoInfo>>("events");
    QTest::addColumn<QDateTime>("play");
    QTest::addColumn<bool>("inEvent");
    QTest::addColumn<QDateTime>("next");

    // Out of order, as a careless caller might give them.
    const QList<RecordVideoInfo> day = {eventAt(local(kDay, "11:00:00")), eventAt(local(kDay, "10:00:00")),
                                        eventAt(local(kDay, "10:00:40"))};
    // An event counts from 7 s before its start, so 09:59:53 is in and 09:59:52 is out. The next
    // start ignores this lead: both times give 10:00:01, one second after the start of the event.
    QTest::newRow("7 s before") << day << local(kDay, "09:59:53") << true << local(kDay, "10:00:01");
    QTest::newRow("8 s before") << day << local(kDay, "09:59:52") << false << local(kDay, "10:00:01");
    QTest::newRow("at the start") << day << local(kDay, "10:00:00") << true << local(kDay, "10:00:00");
    QTest::newRow("inside") << day << local(kDay, "10:00:10") << true << local(kDay, "10:00:10");
    // The end is treated differently by the two queries. It still belongs to the event for
    // isEventVideo(), but getNextEventStartTime() already moves on to the event at 10:00:40 and
    // returns 10:00:41. Before the end it returns the play time unchanged.
    QTest::newRow("at the end") << day << local(kDay, "10:00:30") << true << local(kDay, "10:00:41");
    QTest::newRow("between, in the lead of the next")
        << day << local(kDay, "10:00:34") << true << local(kDay, "10:00:41");
    QTest::newRow("between") << day << local(kDay, "10:30:00") << false << local(kDay, "11:00:01");
    QTest::newRow("after the last") << day << local(kDay, "11:00:31") << false << QDateTime();
    // At 10:05:00 the event that started last is over, but the one that began at 10:00:00 runs
    // until 10:10:00. Looking only at the latest start before the play time would miss it.
    QTest::newRow("a long event holds a short one")
        << QList<RecordVideoInfo> {eventAt(local(kDay, "10:00:00"), 600), eventAt(local(kDay, "10:01:00"))}
        << local(kDay, "10:05:00") << true << local(kDay, "10:05:00");
    QTest::newRow("empty list") << QList<RecordVideoInfo> {} << local(kDay, "10:00:10") << false << QDateTime();
    QTest::newRow("no play time") << day << QDateTime() << false << QDateTime();
}

void TestRecordTimeAxisWidget::eventQueries()
{
    QFETCH(QList<RecordVideoInfo>, events);
    QFETCH(QDateTime, play);
    QFETCH(bool, inEvent);
    QFETCH(QDateTime, next);

    auto axis = makeAxis();
    // The slice covers most of the play times, so the rows that expect false also show that
    // ordinary recordings don't count as events.
    axis->setVideoDataBlockList({slice(local(kDay, "09:00:00"), local(kDay, "12:00:00"))}, events);
    axis->setCurrentPlayTime(play);
    QCOMPARE(axis->isEventVideo(), inEvent);
    QCOMPARE(axis->getNextEventStartTime(), next);
}

// Values that are none of the axis's are ignored or clamped: a span that is
// none of the six, blocks with invalid times, a widget narrower than its
// margins, an invalid day.
void TestRecordTimeAxisWidget::ignoresBadInput()
{
    auto axis = makeAxis(TimeAxis_60);
    axis->setScaleType(TimeAxisType(45));
    // An unknown span leaves the scale as it was instead of falling back to a default; the 24
    // pages below confirm the same after a span of 0.
    QCOMPARE(int(axis->scaleType()), 60);
    axis->setScaleType(TimeAxisType(0));
    QCOMPARE(axis->getPageCount(), 24);

    // The start stays valid and only the end is broken, so one bad time must be enough to drop a
    // block. It is passed in both lists: one good slice is left in the first and nothing in the
    // second.
    RecordVideoInfo broken = slice(local(kDay, "10:00:00"), local(kDay, "11:00:00"));
    broken.end = QDateTime();
    axis->setVideoDataBlockList({broken, slice(local(kDay, "12:00:00"), local(kDay, "13:00:00"))}, {broken});
    QCOMPARE(axis->generalBlocks().size(), 1);
    QCOMPARE(axis->eventBlocks().size(), 0);

    // 12 px are less than the two margins. Painting must still work, and a position must give an
    // invalid time and an empty text, not a result of dividing by a width of zero or less.
    axis->resize(12, 58);
    QVERIFY(!axis->grab().isNull());
    QVERIFY(!axis->getPosTime(10).isValid());
    QVERIFY(axis->getPosTimeStr(10).isEmpty());

    axis->resize(kWidth, 58);
    // The width is normal again, so the press at x 300 is on the axis, and the invalid day alone
    // must prevent the line and the seek.
    axis->setCurrentShowData(QDate());
    axis->setCurrentPlayTime(local(kDay, "10:00:00"));
    QCOMPARE(axis->lineX(), -1);
    QVERIFY(!axis->grab().isNull());
    QSignalSpy seeks(axis.get(), &RecordTimeAxisWidget::sendSeekPlayTime);
    QTest::mousePress(axis.get(), Qt::LeftButton, {}, QPoint(300, 50));
    QTest::mouseRelease(axis.get(), Qt::LeftButton, {}, QPoint(300, 50));
    QCOMPARE(seeks.count(), 0);
}

void TestRecordTimeAxisWidget::changeoverDays_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("seekAt0230"); // what a release at 02:30:00 seeks to

    // 02:30:00 doesn't exist on this day, so the seek goes to the end of the gap. On the other day
    // it exists twice, and the test checks only the clock reading, not which pass is chosen.
    QTest::newRow("clocks forward") << QDate(2026, 3, 29) << "03:00:00";
    QTest::newRow("clocks back") << QDate(2026, 10, 25) << "02:30:00";
}

// Slices that reach across the change in the two offsets of the day and an
// event in local time paint at their wall times; a release in the hour the
// clocks skip seeks to the first minute after it; a play time in the second
// pass of the repeated hour stands on the axis where its clock reads.
void TestRecordTimeAxisWidget::changeoverDays()
{
    QFETCH(QDate, day);
    QFETCH(QString, seekAt0230);
    // This must come before any local time is made, because the offsets are worked out in the zone
    // of the moment. Declared first, it is also destroyed last, after the widget.
    ZoneScope zone("Europe/Berlin");

    const QDateTime sliceStart = local(day, "01:30:00");
    const QDateTime sliceEnd = local(day, "03:30:00");
    // Guards the test itself: if the zone had not taken effect, both offsets would be equal and
    // the checks below would pass without testing a change of the clocks.
    QVERIFY(sliceStart.offsetFromUtc() != sliceEnd.offsetFromUtc());
    auto axis = makeAxis(TimeAxis_360, day);
    // The slice lasts one real hour when the clocks go forward and three when they go back, but
    // must cover two clock hours on both days: 200 px at 36 s per pixel. A width worked out from
    // the real duration would fail here.
    axis->setVideoDataBlockList({slice(sliceStart, sliceEnd)}, {eventAt(local(day, "03:10:00"))});
    const QImage image = axis->grab().toImage();
    const int length = 21600;
    // 01:29:30 is pixel 149 and 01:30:00 is pixel 150, so the left edge is checked to the pixel.
    // At the right end, 03:31:00 is pixel 351, just after 03:30:00 on 350.
    QCOMPARE(colourAt(image, xOf(secondOf("01:29:30"), 0, length)), QString(kBandColour));
    QCOMPARE(colourAt(image, xOf(secondOf("01:30:00"), 0, length)), QString(kSliceColour));
    QCOMPARE(colourAt(image, xOf(secondOf("02:30:00"), 0, length)), QString(kSliceColour));
    QCOMPARE(colourAt(image, xOf(secondOf("03:10:10"), 0, length)), QString(kEventColour));
    QCOMPARE(colourAt(image, xOf(secondOf("03:29:00"), 0, length)), QString(kSliceColour));
    QCOMPARE(colourAt(image, xOf(secondOf("03:31:00"), 0, length)), QString(kBandColour));

    // 30 min, page 5 starts at 02:30:00.
    axis->setScaleType(TimeAxis_30);
    for (int i = 0; i < 5; ++i)
        axis->nextPage();
    QSignalSpy seeks(axis.get(), &RecordTimeAxisWidget::sendSeekPlayTime);
    // The left end stands for the first second of the page, so no rounding of pixels takes part in
    // the time that is sought.
    QTest::mousePress(axis.get(), Qt::LeftButton, {}, QPoint(kLeftMargin, 50));
    QTest::mouseRelease(axis.get(), Qt::LeftButton, {}, QPoint(kLeftMargin, 50));
    QCOMPARE(seeks.count(), 1);
    const QDateTime seek = seeks.at(0).at(0).toDateTime();
    QVERIFY(seek.isValid());
    QCOMPARE(seek.date(), day);
    QCOMPARE(seek.time().toString(QStringLiteral("hh:mm:ss")), seekAt0230);

    // A time stamp two hours after 01:30:00: 04:30:00 when the clocks went
    // forward, the second 02:30:00 when they went back.
    const QDateTime later = QDateTime::fromSecsSinceEpoch(sliceStart.toSecsSinceEpoch() + 2 * 3600);
    // The time was made from epoch seconds because the date and the clock text alone can't say
    // which of the two passes of 02:30:00 is meant.
    axis->setScaleType(TimeAxis_1440);
    axis->setCurrentPlayTime(later);
    QCOMPARE(axis->lineX(), xOf(later.time().msecsSinceStartOfDay() / 1000, 0, 86400));
    // The limits are the event's start less the 7 s lead, and its end. Neither 04:30:00 nor
    // 02:30:00 lies between them, so both days expect false.
    QCOMPARE(axis->isEventVideo(), later.time() >= QTime(3, 9, 53) && later.time() <= QTime(3, 10, 30));
    QVERIFY(lineAt(axis->grab().toImage(), axis->lineX()));
    // Stepping back across the change keeps to real seconds.
    QSignalSpy steps(axis.get(), &RecordTimeAxisWidget::sendSeekPlayTime);
    // The epoch seconds are compared, not the clock readings: on the day the clocks go back,
    // 02:29:30 also exists an hour earlier, and a shift that landed there would show the same
    // clock time.
    axis->shiftingTime(-30);
    QCOMPARE(steps.count(), 1);
    QCOMPARE(steps.at(0).at(0).toDateTime().toSecsSinceEpoch(), later.toSecsSinceEpoch() - 30);
}

// Widgets need a QApplication, which this macro creates before it runs the tests. The moc file is
// included because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestRecordTimeAxisWidget)
#include "tst_recordtimeaxiswidget.moc"
