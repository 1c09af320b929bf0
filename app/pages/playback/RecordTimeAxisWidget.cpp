/*
 * Draws one page of a day as a ruler with coloured recording and event blocks, and turns mouse
 * positions on it into seek times. The free functions do the arithmetic on whole seconds and
 * pixels; the widget holds the scale, page start, shown day, play time and sorted blocks, and
 * works out its geometry afresh from its width. A change of scale, day, page or width has to be
 * followed by a new play line position, since that x is stored. Painting clips the stored blocks
 * to the page, while a press arms a seek that the release carries out and signals.
 */
#include "RecordTimeAxisWidget.h"

#include <QFontMetrics>
#include <QLineF>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QtDebug>

#include <algorithm>
#include <limits>

namespace TimeAxis {

namespace {

// Builds the text digit by digit, two places per field, so 3725 gives 01:02:05. The second must
// not be negative, or the sums would leave the digit characters.
QString clockText(int secondOfDay)
{
    const int h = secondOfDay / 3600;
    const int m = secondOfDay / 60 % 60;
    const int s = secondOfDay % 60;
    const QChar digits[8] = {QChar('0' + h / 10), QChar('0' + h % 10), QChar(':'),          QChar('0' + m / 10),
                             QChar('0' + m % 10), QChar(':'),          QChar('0' + s / 10), QChar('0' + s % 10)};
    return QString(digits, 8);
}

// The modulo wraps the end of the day to midnight, because QTime cannot hold 24:00. labels()
// relies on this: it recognises the wrapped text and puts 24 in its place.
QString labelText(const QString& format, int secondOfDay)
{
    static const QLocale english(QLocale::English);
    return english.toString(QTime::fromMSecsSinceStartOfDay(secondOfDay % kDaySeconds * 1000), format);
}

} // namespace

bool scaleOf(int minutes, Scale* row)
{
    struct Entry
    {
        int minutes;
        int interval;
        int step;
        const char* format;
    };
    // In each row the interval divides 24, and 24 / interval * step equals the span in seconds:
    // for 30 minutes, 24 / 4 * 300 = 1800. A new row must keep both rules, or the labels and the
    // page length drift apart from the page numbers, which are worked out from the minutes.
    static const Entry table[] = {
        {TimeAxis_30, 4, 300, "h:mm"},   {TimeAxis_60, 4, 600, "h:mm"}, {TimeAxis_120, 3, 900, "h:mm"},
        {TimeAxis_360, 2, 1800, "h:mm"}, {TimeAxis_720, 2, 3600, "h"},  {TimeAxis_1440, 1, 3600, "h"},
    };
    for (const Entry& entry : table) {
        if (entry.minutes != minutes)
            continue;
        row->minutes = entry.minutes;
        row->labelInterval = entry.interval;
        row->labelStep = entry.step;
        row->pageLength = kDivisions / entry.interval * entry.step;
        row->format = QString::fromLatin1(entry.format);
        return true;
    }
    return false;
}

int pageCount(const Scale& scale)
{
    return 1440 / scale.minutes;
}

// Both divisions round down, so a page owns its first second but not its end: at 30 minutes per
// page, second 1799 is on page 0 and second 1800 on page 1.
int pageOf(const Scale& scale, int secondOfDay)
{
    return secondOfDay / 60 / scale.minutes;
}

int pageStart(const Scale& scale, int page)
{
    return page * scale.minutes * 60;
}

// Rounds down to whole pixels per division, so the axis is a multiple of 24 and the last division
// ends exactly at its right end. A width of 1000 leaves 980 inside the margins, which gives
// divisions of 40, sub-ticks of 8 and an axis of 960; the other 20 pixels stay unused on the
// right. Fewer than 24 inner pixels also give an axis of 0, which callers have to check before
// dividing by it.
Geometry geometryFor(int widgetWidth)
{
    Geometry geometry;
    const int inner = std::max(0, widgetWidth - 2 * kLeftMargin);
    geometry.divisionWidth = inner / kDivisions;
    geometry.subTickSpacing = inner / (kDivisions * kSubTicks);
    geometry.axisWidth = kDivisions * geometry.divisionWidth;
    return geometry;
}

// Multiplies before dividing, in 64 bits, to keep the precision: noon on a 24-hour page with an
// axis of 960 is 43200 * 960 / 86400 + 10 = 490. The result is not clamped, so a moment on another
// page can land outside the axis.
int timePos(qint64 secondsFromPageStart, int pageLength, int axisWidth)
{
    return static_cast<int>(secondsFromPageStart * axisWidth / pageLength) + kLeftMargin;
}

int clampX(int x, int axisWidth)
{
    return std::clamp(x, kLeftMargin, kLeftMargin + std::max(0, axisWidth));
}

// The inverse of timePos: with an axis of 960 on the 24-hour page, x = 490 gives 480 * 86400 / 960
// = 43200. At the right end, x = 970, the plain share would be 86400, the first second after the
// page, so one second is taken off. x is not clamped here; left of the axis the result falls
// before the page start and can be negative.
int posSecond(int x, int pageStartSecond, int pageLength, int axisWidth)
{
    if (axisWidth <= 0)
        return -1;
    const int second = pageStartSecond + static_cast<int>(qint64(x - kLeftMargin) * pageLength / axisWidth);
    return x == kLeftMargin + axisWidth ? second - 1 : second;
}

QString posTimeStr(int x, int pageStartSecond, int pageLength, int axisWidth)
{
    const int second = posSecond(x, pageStartSecond, pageLength, axisWidth);
    if (second < 0)
        return QString();
    if (x > kLeftMargin && second % kDaySeconds == 0)
        return QStringLiteral("24:00:00");
    return clockText(second % kDaySeconds);
}

// The right end is recognised by an exact match, so x has to be clamped first. On the first
// 30-minute page the end gives 1799 from posSecond and 1798 here.
int releaseSecond(int x, int pageStartSecond, int pageLength, int axisWidth)
{
    const int second = posSecond(x, pageStartSecond, pageLength, axisWidth);
    if (second < 0)
        return -1;
    return x == kLeftMargin + axisWidth ? std::max(0, second - 1) : second;
}

// The boxes are 40 pixels wide. Inner ones are centred on their tick, while the first and last are
// moved so that they reach no further than the 10-pixel margins.
QVector<Label> labels(const Scale& scale, int pageStartSecond, int divisionWidth, int axisWidth)
{
    QVector<Label> result;
    result.reserve(kDivisions / scale.labelInterval + 1);
    const QString first = pageStartSecond % kDaySeconds == 0 ? QStringLiteral("0")
                                                             : labelText(scale.format, pageStartSecond);
    result.append({QRect(QPoint(-10, -35), QPoint(29, -16)), first});
    int t = pageStartSecond;
    for (int i = 1; i < kDivisions; ++i) {
        if (i % scale.labelInterval != 0)
            continue;
        t += scale.labelStep;
        const int x = i * divisionWidth;
        result.append({QRect(QPoint(x - 20, -32), QPoint(x + 19, -13)), labelText(scale.format, t)});
    }
    // The loop has placed the labels inside the page, so one more step reaches its end: with
    // interval 4 and step 300 it stops at 1500, and this makes 1800.
    t += scale.labelStep;
    QString last = labelText(scale.format, t);
    if (last == QLatin1String("0"))
        last = QStringLiteral("24");
    else if (last == QLatin1String("0:00"))
        last = QStringLiteral("24:00");
    result.append({QRect(QPoint(axisWidth - 30, -35), QPoint(axisWidth + 9, -16)), last});
    return result;
}

// The eight-digit colour begins with its alpha, so type 2 is translucent. The invalid colour for
// other types makes paintBlocks skip them.
QColor videoDataColor(int type)
{
    switch (type) {
    case 0:
        return QColor(QStringLiteral("#5A80E5"));
    case 1:
        return QColor(QStringLiteral("#FD7A50"));
    case 2:
        return QColor(QStringLiteral("#4DFFFFFF"));
    default:
        return QColor();
    }
}

// The Julian day is a 64-bit number, so the product does not overflow, although it is far beyond
// the range of an int for present-day dates.
qint64 dayStart(const QDate& date)
{
    return date.isValid() ? date.toJulianDay() * kDaySeconds : 0;
}

qint64 wallSeconds(const QDateTime& time)
{
    if (!time.isValid())
        return -1;
    return dayStart(time.date()) + time.time().msecsSinceStartOfDay() / 1000;
}

QDateTime localAt(const QDate& date, int secondOfDay)
{
    if (!date.isValid())
        return QDateTime();
    secondOfDay = std::clamp(secondOfDay, 0, kDaySeconds - 1);
    QDateTime time(date, QTime::fromMSecsSinceStartOfDay(secondOfDay * 1000));
    // Where QDateTime reports a skipped time as invalid, this tries the following whole minutes.
    // If the clocks jump from 2:00 to 3:00, 2:30:15 tries 2:31, 2:32 and so on until 3:00 is
    // valid. The search stops at the end of the day, so the result can still be invalid.
    for (int minute = secondOfDay / 60 + 1; !time.isValid() && minute < 1440; ++minute)
        time = QDateTime(date, QTime(minute / 60, minute % 60));
    return time;
}

QVector<Block> toBlocks(const QList<RecordVideoInfo>& list)
{
    QVector<Block> blocks;
    blocks.reserve(list.size());
    for (const RecordVideoInfo& info : list) {
        if (!info.start.isValid() || !info.end.isValid())
            continue;
        Block block;
        block.start = wallSeconds(info.start);
        block.end = wallSeconds(info.end);
        if (block.end < block.start)
            block.end = dayStart(info.start.date()) + kDaySeconds - 1;
        block.type = info.isEvent;
        block.startTime = info.start;
        blocks.append(block);
    }
    // The binary searches and the early break in spans() need this order. Blocks with equal starts
    // keep their list order, which is also the order they are painted in.
    std::stable_sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.start < b.start; });
    return blocks;
}

// A long block can outlast later ones, so the raw ends need not be sorted. Ends of 100, 40, 90 and
// 200 become 100, 100, 100 and 200, which can be searched by halving; entry i tells how far any of
// the blocks 0 to i reaches.
QVector<qint64> runningEnds(const QVector<Block>& blocks)
{
    QVector<qint64> ends;
    ends.reserve(blocks.size());
    qint64 last = std::numeric_limits<qint64>::min();
    for (const Block& block : blocks) {
        last = std::max(last, block.end);
        ends.append(last);
    }
    return ends;
}

namespace {

// The number of blocks that start at or before `second`.
int startingBy(const QVector<Block>& blocks, qint64 second)
{
    const auto it = std::upper_bound(blocks.begin(), blocks.end(), second,
                                     [](qint64 value, const Block& block) { return value < block.start; });
    return static_cast<int>(it - blocks.begin());
}

} // namespace

// Among the blocks that start no later than play + 7, the running end tells whether one still
// reaches play. An event from 100 to 120 matches from 93 to 120, both included.
bool inEvent(const QVector<Block>& blocks, const QVector<qint64>& ends, qint64 play)
{
    const int count = startingBy(blocks, play + kEventLead);
    return count > 0 && ends.at(count - 1) >= play;
}

// The count of blocks started by play is also the index of the first one that starts later. The
// end is exclusive here, unlike in inEvent: at the very second an event ends, the search goes on
// to the next one.
int nextEvent(const QVector<Block>& blocks, const QVector<qint64>& ends, qint64 play)
{
    const int count = startingBy(blocks, play);
    if (count > 0 && ends.at(count - 1) > play)
        return -2;
    return count < blocks.size() ? count : -1;
}

// `ends` must be the running ends of the same `blocks`, index for index. Both window bounds are
// inclusive.
QVector<Span> spans(const QVector<Block>& blocks, const QVector<qint64>& ends, qint64 windowStart, qint64 windowEnd,
                    int pageLength, int axisWidth)
{
    QVector<Span> result;
    // Blocks before the first whose running end reaches the window all end
    // before it.
    const int first = static_cast<int>(std::lower_bound(ends.begin(), ends.end(), windowStart) - ends.begin());
    bool drawn = false;
    int lastX2 = 0;
    for (int i = first; i < blocks.size(); ++i) {
        const Block& block = blocks.at(i);
        if (block.start > windowEnd)
            break;
        // The running end only rules out the blocks before `first`. A short block behind a long
        // one can still end before the window: with ends 100 and 40 and a window from 60, the
        // second is skipped here.
        if (block.end < windowStart)
            continue;
        const qint64 start = std::max(block.start, windowStart);
        const qint64 end = std::min(block.end, windowEnd);
        int x1 = timePos(start - windowStart, pageLength, axisWidth);
        const int x2 = timePos(end - windowStart, pageLength, axisWidth);
        // Adjoining blocks often share a pixel. At 90 s per pixel, a block from 0 to 90 covers x
        // 10 to 11 and one from 90 to 100 starts and ends on 11; moved to 12 it is past its own
        // end and is dropped, its pixel being filled already.
        if (drawn && x1 == lastX2)
            ++x1;
        drawn = true;
        lastX2 = x2;
        if (x1 > x2)
            continue;
        if (!result.isEmpty()) {
            Span& back = result.last();
            // Overlapping or adjacent spans of one type are joined, so 10 to 20 and 21 to 30
            // become 10 to 30. Without this a translucent colour would be painted twice where they
            // overlap. The maximum keeps the longer end when the new block lies inside the old
            // one.
            if (back.type == block.type && x1 >= back.x1 && x1 <= back.x2 + 1) {
                back.x2 = std::max(back.x2, x2);
                continue;
            }
        }
        result.append({x1, x2, block.type});
    }
    return result;
}

} // namespace TimeAxis

RecordTimeAxisWidget::RecordTimeAxisWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_MouseTracking);
    setMouseTracking(true);
    // Fills in the label format, which a default Scale leaves unset.
    TimeAxis::scaleOf(TimeAxis_1440, &m_scale);
}

void RecordTimeAxisWidget::setScaleType(TimeAxisType type)
{
    if (!TimeAxis::scaleOf(type, &m_scale))
        return;
    m_lineX = -1;
    // The old page start may not be a page start of the new scale: 1800 is one at 30 minutes but
    // not at 60. This also recomputes the line x cleared above.
    adjustStartTime();
}

void RecordTimeAxisWidget::setCurrentShowData(const QDate& date)
{
    if (date == m_date) {
        update();
        return;
    }
    qInfo().noquote() << QStringLiteral("日期改变") << date.toString(QStringLiteral("yyyy-MM-dd"));
    m_date = date;
    // Has to be set before playSecond(), which measures the play time from it.
    m_dayStart = TimeAxis::dayStart(date);
    if (playSecond() >= 0)
        adjustStartTime();
    else
        updateLineX();
    update();
}

void RecordTimeAxisWidget::setCurrentPlayTime(const QDateTime& time)
{
    // Both pages are read before the play time changes, because they decide whether the view was
    // following the line. At 30 minutes per page, a step from second 1799 to 1800 turns a viewed
    // page 0 to page 1, while a viewed page 5 stays. With no play time on the shown day, the
    // line's page counts as 0.
    const int viewedPage = getCurrentPage();
    const int linePage = getCursorCurrentPage();
    m_playTime = time;
    m_playWall = TimeAxis::wallSeconds(time);
    const int second = playSecond();
    if (second < 0) {
        m_lineX = -1;
        update();
        return;
    }
    m_lineText = TimeAxis::clockText(second);
    m_lineX = TimeAxis::timePos(second - m_pageStart, m_scale.pageLength, geometry().axisWidth);
    if (viewedPage == linePage && TimeAxis::pageOf(m_scale, second) != linePage)
        adjustStartTime();
    update();
}

// Each list and its running ends are replaced together, since the look-ups use an index from one
// in the other. Blocks are not filtered by day; painting clips them to the page.
void RecordTimeAxisWidget::setVideoDataBlockList(const QList<RecordVideoInfo>& general,
                                                 const QList<RecordVideoInfo>& events)
{
    m_general = TimeAxis::toBlocks(general);
    m_generalEnds = TimeAxis::runningEnds(m_general);
    m_events = TimeAxis::toBlocks(events);
    m_eventEnds = TimeAxis::runningEnds(m_events);
    update();
}

// The shown day and the play time are kept, so the play line remains if the time lies on that day.
void RecordTimeAxisWidget::resetData()
{
    setVideoDataBlockList({}, {});
    setScaleType(TimeAxis_1440);
}

void RecordTimeAxisWidget::shiftingTime(int seconds)
{
    if (!m_playTime.isValid())
        return;
    const QDate oldDate = m_playTime.date();
    const QDateTime time = m_playTime.addSecs(seconds);
    // Run while the old day is still shown, so a time that leaves it hides the line until the day
    // is switched below.
    setCurrentPlayTime(time);
    if (time.date() != oldDate) {
        if (time.date() == m_date)
            adjustStartTime();
        if (oldDate == m_date) {
            // Emitted before the shown day changes, so a directly connected slot still reads the
            // old date. The seek signal comes last, after the day and page have settled. If
            // neither the old nor the new date is the shown one, the view stays put.
            emit sendPlayDateChange(time.date());
            setCurrentShowData(time.date());
            adjustStartTime();
        }
    }
    emit sendSeekPlayTime(time);
}

QDateTime RecordTimeAxisWidget::getNextEventStartTime() const
{
    if (m_playWall < 0)
        return QDateTime();
    const int next = TimeAxis::nextEvent(m_events, m_eventEnds, m_playWall);
    if (next == -2)
        return m_playTime;
    if (next < 0)
        return QDateTime();
    // Uses the start time as it was given, not one rebuilt from wall seconds, so its time zone
    // setting is kept.
    return m_events.at(next).startTime.addSecs(1);
}

bool RecordTimeAxisWidget::isEventVideo() const
{
    return m_playWall >= 0 && TimeAxis::inEvent(m_events, m_eventEnds, m_playWall);
}

// Goes one page back, not to the final page. Paging leaves the play time alone, and nothing
// happens on page 0.
void RecordTimeAxisWidget::lastPage()
{
    if (getCurrentPage() > 0)
        setPageStart(m_pageStart - m_scale.pageLength);
}

void RecordTimeAxisWidget::nextPage()
{
    if (getCurrentPage() < getPageCount() - 1)
        setPageStart(m_pageStart + m_scale.pageLength);
}

int RecordTimeAxisWidget::getCurrentPage() const
{
    return TimeAxis::pageOf(m_scale, m_pageStart);
}

int RecordTimeAxisWidget::getCursorCurrentPage() const
{
    const int second = playSecond();
    return second < 0 ? 0 : TimeAxis::pageOf(m_scale, second);
}

int RecordTimeAxisWidget::getPageCount() const
{
    return TimeAxis::pageCount(m_scale);
}

QTime RecordTimeAxisWidget::getCursorPageStartTime() const
{
    return QTime::fromMSecsSinceStartOfDay(TimeAxis::pageStart(m_scale, getCursorCurrentPage()) * 1000);
}

// Returns the view to the play line's page, or to page 0 when the play time is not on the shown
// day.
void RecordTimeAxisWidget::adjustStartTime()
{
    setPageStart(TimeAxis::pageStart(m_scale, getCursorCurrentPage()));
}

QTime RecordTimeAxisWidget::pageStartTime() const
{
    return QTime::fromMSecsSinceStartOfDay(m_pageStart * 1000);
}

int RecordTimeAxisWidget::getTimePos(const QTime& time) const
{
    return TimeAxis::timePos(time.msecsSinceStartOfDay() / 1000 - m_pageStart, m_scale.pageLength,
                             geometry().axisWidth);
}

QTime RecordTimeAxisWidget::getPosTime(int x) const
{
    const int second = TimeAxis::posSecond(x, m_pageStart, m_scale.pageLength, geometry().axisWidth);
    // An invalid QTime stands for no position; the modulo turns the end of the day into midnight.
    return second < 0 ? QTime() : QTime::fromMSecsSinceStartOfDay(second % TimeAxis::kDaySeconds * 1000);
}

QString RecordTimeAxisWidget::getPosTimeStr(int x) const
{
    return TimeAxis::posTimeStr(x, m_pageStart, m_scale.pageLength, geometry().axisWidth);
}

int RecordTimeAxisWidget::playSecond() const
{
    if (m_playWall < 0 || !m_date.isValid())
        return -1;
    // Counted in 64 bits, because the play time may be years away from the shown day; it is
    // narrowed after the range check.
    const qint64 second = m_playWall - m_dayStart;
    return second >= 0 && second < TimeAxis::kDaySeconds ? static_cast<int>(second) : -1;
}

void RecordTimeAxisWidget::updateLineX()
{
    const int second = playSecond();
    if (second < 0) {
        m_lineX = -1;
        return;
    }
    m_lineText = TimeAxis::clockText(second);
    m_lineX = TimeAxis::timePos(second - m_pageStart, m_scale.pageLength, geometry().axisWidth);
}

// The one place that moves the page after construction. It expects a multiple of the page length
// within the day, because the page number is derived from it by division.
void RecordTimeAxisWidget::setPageStart(int second)
{
    m_pageStart = second;
    updateLineX();
    update();
}

// The seconds are compared as well as x, because timePos truncates towards zero: on a 24-hour page
// of 960 pixels, 60 s before the page start would still land on the left end.
bool RecordTimeAxisWidget::playLineShown() const
{
    const int pageEnd = std::min(m_pageStart + m_scale.pageLength, TimeAxis::kDaySeconds);
    const int second = playSecond();
    return second >= m_pageStart && second < pageEnd && m_lineX >= 0
           && m_lineX <= TimeAxis::kLeftMargin + geometry().axisWidth;
}

QRect RecordTimeAxisWidget::playLabelBox() const
{
    return playLineShown() ? lineBox(m_lineX) : QRect();
}

QRect RecordTimeAxisWidget::hoverLabelBox() const
{
    if (!m_hover || m_hoverX < 0)
        return QRect();
    const QRect own = lineBox(m_hoverX);
    const QRect play = playLabelBox();
    if (play.isNull() || !own.intersects(play))
        return own;
    // Near the play line the hover time moves aside, so both stay readable:
    // to the other side of its own line, else beside the play time's box on
    // the hover line's side, else on the other side of it.
    const QRect left = own.translated(m_hoverX - own.right() - 1, 0);
    // With the play line at 290 its box covers 291 to 360. A hover line at 300 would put its box
    // at 301 to 370; on its left, 230 to 299 still overlaps, so the box goes to 361 to 430 if the
    // widget is wide enough.
    const QRect afterPlay = own.translated(play.right() + 1 - own.left(), 0);
    const QRect beforePlay = own.translated(play.left() - 1 - own.right(), 0);
    const QList<QRect> candidates = m_hoverX >= m_lineX ? QList<QRect> {left, afterPlay, beforePlay}
                                                        : QList<QRect> {left, beforePlay, afterPlay};
    for (const QRect& box : candidates) {
        if (box.left() >= 0 && box.right() < width() && !box.intersects(play))
            return box;
    }
    return own;
}

void RecordTimeAxisWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The boxes are worked out before anything is drawn, because paintScale leaves out the labels
    // beneath them. The hover line is painted last and lies over the play line.
    const QRect playBox = playLabelBox();
    const QRect hoverBox = hoverLabelBox();
    QVector<QRect> covered;
    if (!playBox.isNull())
        covered.append(playBox);
    if (!hoverBox.isNull())
        covered.append(hoverBox);

    paintScale(painter, covered);
    paintBlocks(painter);
    if (!playBox.isNull())
        paintLine(painter, m_lineX, playBox, m_lineText, QColor(0, 0, 0, 0xA6), QColor(QStringLiteral("#D9D9D9")),
                  QColor(QStringLiteral("#7F6142")));
    if (!hoverBox.isNull())
        paintLine(painter, m_hoverX, hoverBox, getPosTimeStr(m_hoverX), QColor(0, 0, 0, 0x86),
                  QColor(255, 255, 255, 0x86), QColor(0x7F, 0x61, 0x42, 0x86));
}

// The box is 70 pixels wide and starts right of the line until it would leave the widget. At a
// width of 1000, x = 929 gives 930 to 999, and from x = 930 on it stays there.
QRect RecordTimeAxisWidget::lineBox(int x) const
{
    return x >= width() - 70 ? QRect(QPoint(width() - 70, 0), QPoint(width() - 1, 24))
                             : QRect(QPoint(x + 1, 0), QPoint(x + 70, 24));
}

void RecordTimeAxisWidget::paintScale(QPainter& painter, const QVector<QRect>& covered) const
{
    const int divisionWidth = geometry().divisionWidth;
    const int axisWidth = geometry().axisWidth;
    painter.save();
    painter.translate(TimeAxis::kLeftMargin, TimeAxis::kTopOffset);
    painter.setPen(QPen(QColor(QStringLiteral("#DDDDDD")), 1));
    // Lines on pixel centres: crisp with antialiasing on.
    QVector<QLineF> ticks;
    ticks.reserve(TimeAxis::kDivisions * TimeAxis::kSubTicks + 3);
    for (int i = 0; i < TimeAxis::kDivisions; ++i) {
        // The first division starts at sub-tick 1, because the left end gets a taller tick of its
        // own below.
        for (int j = i == 0 ? 1 : 0; j < TimeAxis::kSubTicks; ++j) {
            const double x = i * divisionWidth + j * geometry().subTickSpacing + 0.5;
            const int height = j > 0 ? 6 : (i % m_scale.labelInterval == 0 ? 13 : 9);
            ticks.append(QLineF(x, 0.5, x, 0.5 - height));
        }
    }
    ticks.append(QLineF(0.5, 0.5, 0.5, 0.5 - 19));
    ticks.append(QLineF(axisWidth + 0.5, 0.5, axisWidth + 0.5, 0.5 - 19));
    ticks.append(QLineF(0.5, 0.5, axisWidth + 0.5, 0.5));
    painter.drawLines(ticks);
    // Row 5 below the base line is kTopOffset + 5 = 45 in the widget, the same as kBandTop, where
    // paintBlocks fills. The two must be changed together.
    if (axisWidth > 0)
        painter.fillRect(QRect(QPoint(0, 5), QPoint(axisWidth - 1, 5 + TimeAxis::kBandHeight - 1)),
                         QColor(0xF4, 0xF7, 0xFF));

    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(QColor(0x33, 0x33, 0x33));
    // A label that a line's box would cover is left out: the translucent box
    // over it would make both unreadable.
    const QFontMetrics metrics(font);
    for (const TimeAxis::Label& label : TimeAxis::labels(m_scale, m_pageStart, divisionWidth, axisWidth)) {
        // Compares the extent of the text, not its 40-pixel box, so a short label is left out only
        // when its text is really hit. The line boxes are in widget coordinates, hence the shift
        // on the next line.
        const QRect ink = metrics.boundingRect(label.box, Qt::AlignCenter, label.text);
        const QRect shown = ink.translated(TimeAxis::kLeftMargin, TimeAxis::kTopOffset);
        if (std::none_of(covered.begin(), covered.end(), [&](const QRect& box) { return box.intersects(shown); }))
            painter.drawText(label.box, Qt::AlignCenter, label.text);
    }
    painter.restore();
}

void RecordTimeAxisWidget::paintBlocks(QPainter& painter) const
{
    if (!m_date.isValid() || geometry().axisWidth <= 0)
        return;
    const qint64 windowStart = m_dayStart + m_pageStart;
    // The window's end is inclusive, so the last second of the page is taken and a block starting
    // on the next page is left out.
    const qint64 windowEnd = windowStart + m_scale.pageLength - 1;
    // Events come second so that they cover the recordings. The span positions already include the
    // left margin, so the painter must not be translated here.
    for (const auto& list : {std::make_pair(&m_general, &m_generalEnds), std::make_pair(&m_events, &m_eventEnds)}) {
        for (const TimeAxis::Span& span : TimeAxis::spans(*list.first, *list.second, windowStart, windowEnd,
                                                          m_scale.pageLength, geometry().axisWidth)) {
            const QColor colour = TimeAxis::videoDataColor(span.type);
            if (colour.isValid())
                painter.fillRect(QRect(QPoint(span.x1, TimeAxis::kBandTop),
                                       QPoint(span.x2, TimeAxis::kBandTop + TimeAxis::kBandHeight - 1)),
                                 colour);
        }
    }
}

void RecordTimeAxisWidget::paintLine(QPainter& painter, int x, const QRect& rect, const QString& text,
                                     const QColor& box, const QColor& pen, const QColor& line) const
{
    // The line goes first: near the right end the box moves left over it,
    // and its text stays whole.
    painter.setPen(QPen(line, 2));
    painter.drawLine(QPoint(x, -1), QPoint(x, 55));
    painter.fillRect(rect, box);
    QFont font = painter.font();
    font.setPixelSize(15);
    painter.setFont(font);
    painter.setPen(pen);
    painter.drawText(rect, Qt::AlignCenter, text);
}

// Arms the seek without moving the play line. Both ends of the axis count as hits, and an axis of
// width 0 takes no press.
void RecordTimeAxisWidget::mousePressEvent(QMouseEvent* event)
{
    const int axisWidth = geometry().axisWidth;
    if (event->button() == Qt::LeftButton && axisWidth > 0
        && QRect(QPoint(TimeAxis::kLeftMargin, 0), QPoint(TimeAxis::kLeftMargin + axisWidth, TimeAxis::kPressBottom))
               .contains(event->pos())) {
        m_pressed = true;
        setCursor(Qt::ClosedHandCursor);
    }
    QWidget::mousePressEvent(event);
}

void RecordTimeAxisWidget::mouseMoveEvent(QMouseEvent* event)
{
    const int x = event->pos().x();
    // During a drag the hover line follows the mouse even below the axis, and the closed hand
    // stays until the release.
    if (event->pos().y() < TimeAxis::kHoverBottom || m_pressed) {
        m_hover = true;
        m_hoverX = TimeAxis::clampX(x, geometry().axisWidth);
        if (!m_pressed)
            setCursor(m_hoverX != x ? Qt::ArrowCursor : Qt::PointingHandCursor);
    } else {
        m_hover = false;
        setCursor(Qt::ArrowCursor);
    }
    update();
    QWidget::mouseMoveEvent(event);
}

void RecordTimeAxisWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    const int axisWidth = geometry().axisWidth;
    // A drag released beyond the axis seeks to its nearer end.
    const int x = TimeAxis::clampX(event->pos().x(), axisWidth);
    setCursor(x != event->pos().x() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    const int second = TimeAxis::releaseSecond(x, m_pageStart, m_scale.pageLength, axisWidth);
    if (second >= 0 && m_date.isValid()) {
        // Takes x as it is, because converting the time back can lose a pixel: the right end of a
        // 960-pixel day seeks to 86398, which timePos puts at 969 instead of 970.
        m_lineX = x;
        m_lineText = getPosTimeStr(x);
        m_playTime = TimeAxis::localAt(m_date, second);
        m_playWall = TimeAxis::wallSeconds(m_playTime);
        // The play time and the line are stored before the signal, so a slot that asks for them
        // gets the new values.
        emit sendSeekPlayTime(m_playTime);
    }
    update();
}

// Until the first mouse move there is no hover position, and hoverLabelBox then returns an empty
// box, so entering alone draws no line.
void RecordTimeAxisWidget::enterEvent(QEvent* event)
{
    m_hover = true;
    update();
    QWidget::enterEvent(event);
}

void RecordTimeAxisWidget::leaveEvent(QEvent* event)
{
    m_hover = false;
    update();
    QWidget::leaveEvent(event);
}

void RecordTimeAxisWidget::resizeEvent(QResizeEvent* event)
{
    // The stored line x belongs to the old axis width and has to be worked out again from the play
    // time.
    updateLineX();
    update();
    QWidget::resizeEvent(event);
}
