#pragma once

#include "ConfigManager.h"
#include "RecordVideoInfo.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QRect>
#include <QString>
#include <QTime>
#include <QVector>
#include <QWidget>

// The arithmetic of the playback time axis, free of any widget: scales,
// pages, positions, times and labels. Times of day are whole seconds after
// midnight (wall-clock time of the shown day), x positions are widget pixels.
namespace TimeAxis {

constexpr int kLeftMargin = 10; // px left and right of the axis
constexpr int kTopOffset = 40;  // y of the axis base line
constexpr int kBandTop = 45;    // y of the record band's first row
constexpr int kBandHeight = 12; // px
constexpr int kDivisions = 24;  // per page
constexpr int kSubTicks = 5;    // per division
constexpr int kDaySeconds = 86400;
constexpr int kEventLead = 7;    // s before an event that counts as the event
constexpr int kPressBottom = 54; // a press below this y misses the axis
constexpr int kHoverBottom = 56; // the hover line follows the mouse above this y

// One row of the scale table: a page always has 24 divisions, and a time
// label stands at every labelInterval-th division.
struct Scale
{
    int minutes = TimeAxis_1440;
    int labelInterval = 1; // divisions between two labels
    int labelStep = 3600;  // s between two labels
    int pageLength = kDaySeconds;
    QString format; // of the tick labels
};

// The row of a span in minutes (30, 60, 120, 360, 720 or 1440); false, with
// `row` untouched, for any other value.
bool scaleOf(int minutes, Scale* row);
int pageCount(const Scale& scale);
// The page that holds `secondOfDay`, and the first second of page `page`.
int pageOf(const Scale& scale, int secondOfDay);
int pageStart(const Scale& scale, int page);

// What the widget's width gives: the width of one division, the sub-tick
// spacing and the axis width (24 divisions); all 0 for a widget narrower
// than its margins.
struct Geometry
{
    int divisionWidth = 0;
    int subTickSpacing = 0;
    int axisWidth = 0;
};
Geometry geometryFor(int widgetWidth);

// x of the moment `secondsFromPageStart` after the page start (negative
// before it), truncated towards zero.
int timePos(qint64 secondsFromPageStart, int pageLength, int axisWidth);
// x clamped to the axis.
int clampX(int x, int axisWidth);
// The second of the day shown at x: the page start plus the share of the
// page, one second less exactly at the right end. -1 for an axis of width 0.
int posSecond(int x, int pageStartSecond, int pageLength, int axisWidth);
// posSecond as "hh:mm:ss"; "24:00:00" when x is right of the left end and the
// time is midnight; empty for an axis of width 0.
QString posTimeStr(int x, int pageStartSecond, int pageLength, int axisWidth);
// What the release of the mouse at x seeks to: posSecond, one further second
// less at the right end (the right end seeks to the page end - 2 s).
int releaseSecond(int x, int pageStartSecond, int pageLength, int axisWidth);

// One time label: its box in axis coordinates (origin at the left end of
// the base line) and its text.
struct Label
{
    QRect box;
    QString text;
};
// The labels of the page starting at `pageStartSecond`: the page start ("0"
// at midnight), one at every labelInterval-th division, the page end ("24"
// or "24:00" at midnight).
QVector<Label> labels(const Scale& scale, int pageStartSecond, int divisionWidth, int axisWidth);

// Block colours by detection type: 0 recording, 1 event, 2 highlight;
// invalid for any other type.
QColor videoDataColor(int type);

// A date-time's wall-clock time counted in seconds from the start of the
// Julian day count: the same for a fixed-offset and a local-time value that
// read the same, and found without asking the time zone. Invalid: -1.
qint64 wallSeconds(const QDateTime& time);
// The wall-clock second at which `date` begins.
qint64 dayStart(const QDate& date);
// Local `date` at `secondOfDay`; a time that the clocks skip on that day
// moves to the first whole minute after it. Invalid for an invalid date.
QDateTime localAt(const QDate& date, int secondOfDay);

// One block of the axis in wall seconds (see wallSeconds). A block whose end
// comes before its start reaches to the end of its start's day.
struct Block
{
    qint64 start = 0;
    qint64 end = 0;
    int type = 0;        // detection type (the event flag)
    QDateTime startTime; // as given
};
// Blocks of a list in order of start (a stable sort); invalid times are
// dropped.
QVector<Block> toBlocks(const QList<RecordVideoInfo>& list);
// The running maximum of the ends of sorted blocks: what the look-ups halve.
QVector<qint64> runningEnds(const QVector<Block>& blocks);

// Event look-ups on sorted blocks at the wall second `play`:
// true when some block has start - 7 s <= play <= end;
bool inEvent(const QVector<Block>& blocks, const QVector<qint64>& ends, qint64 play);
// the index of the block whose start the play goes on to: -2 when a block
// holds play (start <= play < end), the first block starting after play,
// else -1.
int nextEvent(const QVector<Block>& blocks, const QVector<qint64>& ends, qint64 play);

// The filled x spans [x1, x2] of a list's blocks on the window
// [windowStart, windowEnd] (wall seconds; the page starts at windowStart),
// with a block starting on the pixel where the one before ended moved a
// pixel right; spans of one colour that touch are given as one.
struct Span
{
    int x1 = 0;
    int x2 = 0;
    int type = 0;
};
QVector<Span> spans(const QVector<Block>& blocks, const QVector<qint64>& ends, qint64 windowStart, qint64 windowEnd,
                    int pageLength, int axisWidth);

} // namespace TimeAxis

// The painted time axis of the playback page: one page (30 minutes to 24
// hours) of one day with the recording slices as blue blocks and the events
// as orange ones over them, a play line with the play time and a hover line
// that follows the mouse. Releasing the mouse on the axis seeks; shifting
// moves the play time and may carry it into the neighbouring day.
//
// Blocks are turned into wall seconds once, when they are set; painting and
// the event look-ups then compare integers, and the look-ups halve the
// sorted lists. GUI thread only.
class RecordTimeAxisWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RecordTimeAxisWidget(QWidget* parent = nullptr);

    // Any value but the six spans is ignored. Moves to the page of the play
    // time.
    void setScaleType(TimeAxisType type);
    TimeAxisType scaleType() const { return TimeAxisType(m_scale.minutes); }
    // The day the axis shows; a new day moves to the play time's page when
    // the play time lies on it.
    void setCurrentShowData(const QDate& date);
    QDate currentShowDate() const { return m_date; }
    // Moves the play line. The page follows only when the user was looking
    // at the play line's page.
    void setCurrentPlayTime(const QDateTime& time);
    void setVideoDataBlockList(const QList<RecordVideoInfo>& general, const QList<RecordVideoInfo>& events);
    // Empties the blocks and returns to the 24-hour scale.
    void resetData();

    QDateTime getCurScaleLineTime() const { return m_playTime; }
    // Moves the play time by `seconds` and seeks there; the shown day follows
    // a play time that leaves it. Nothing while the play time is invalid.
    void shiftingTime(int seconds);
    // The play time when it lies in an event, else one second after the start
    // of the next event, else invalid.
    QDateTime getNextEventStartTime() const;
    // True when the play time lies in an event or at most 7 s before one.
    bool isEventVideo() const;

    void lastPage();
    void nextPage();
    int getCurrentPage() const;
    int getCursorCurrentPage() const;
    int getPageCount() const;
    QTime getCursorPageStartTime() const;
    void adjustStartTime();
    QTime pageStartTime() const;

    int getTimePos(const QTime& time) const;
    QTime getPosTime(int x) const;
    QString getPosTimeStr(int x) const;

    // What is drawn: the play line's x (-1 none) and text, the hover line.
    int lineX() const { return m_lineX; }
    QString lineText() const { return m_lineText; }
    bool isHovering() const { return m_hover; }
    int hoverX() const { return m_hoverX; }
    // The boxes of the play line's and the hover line's times, empty when
    // that line is not drawn. They never overlap.
    QRect playLabelBox() const;
    QRect hoverLabelBox() const;
    const QVector<TimeAxis::Block>& generalBlocks() const { return m_general; }
    const QVector<TimeAxis::Block>& eventBlocks() const { return m_events; }

    static QColor getVideoDataColor(int type) { return TimeAxis::videoDataColor(type); }

signals:
    void sendSeekPlayTime(const QDateTime& time);
    void sendPlayDateChange(const QDate& date);
    // Declared for the page; nothing emits it.
    void sendCurPageIndexChange(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TimeAxis::Geometry geometry() const { return TimeAxis::geometryFor(width()); }
    // The play time's second of the shown day, -1 when it is not on it.
    int playSecond() const;
    void updateLineX();
    void setPageStart(int second);
    // The label box of a line at x.
    QRect lineBox(int x) const;
    void paintScale(QPainter& painter, const QVector<QRect>& covered) const;
    void paintBlocks(QPainter& painter) const;
    bool playLineShown() const;
    void paintLine(QPainter& painter, int x, const QRect& rect, const QString& text, const QColor& box,
                   const QColor& pen, const QColor& line) const;

    TimeAxis::Scale m_scale;
    int m_pageStart = 0; // second of the day
    bool m_pressed = false;
    bool m_hover = false;
    int m_hoverX = -1;
    int m_lineX = TimeAxis::kLeftMargin;
    QString m_lineText = QStringLiteral("00:00:00");
    QDate m_date;
    qint64 m_dayStart = 0;
    QDateTime m_playTime;
    qint64 m_playWall = -1;
    QVector<TimeAxis::Block> m_general;
    QVector<qint64> m_generalEnds;
    QVector<TimeAxis::Block> m_events;
    QVector<qint64> m_eventEnds;
};
