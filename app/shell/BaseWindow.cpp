#include "BaseWindow.h"

#include "IconButton.h"
#include "IconLabel.h"
#include "ScreenFit.h"
#include "WindowManagerSeam.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The window's title: on one line while it fits; else broken onto as many
// lines as the 80 px bar holds (between words, or between characters in a
// title without spaces, as Chinese is written), in a font stepped down
// from the sheet's size as far as a readable least size until it is whole.
// Only what does not fit at that size is cut, with an ellipsis at the end
// (the whole title in the tool tip). It asks for the one line's width and
// can give way down to its minimum, so that a narrow title bar takes the
// room from the title first, never from the buttons.
class TitleLabel : public QLabel
{
public:
    using QLabel::QLabel;

    QSize sizeHint() const override
    {
        const QSize hint = QLabel::sizeHint();
        return QSize(qMax(minimumWidth(), hint.width()), hint.height());
    }
    QSize minimumSizeHint() const override { return QSize(minimumWidth(), QLabel::minimumSizeHint().height()); }

    // The whole title as tool tip while it is cut; none while it is whole.
    void refreshTip() { setToolTip(fitted().whole ? QString() : text()); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        refreshTip();
    }
    void paintEvent(QPaintEvent*) override
    {
        const Fit fit = fitted();
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(fit.font);
        painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, fit.lines.join(QLatin1Char('\n')));
    }

private:
    // Below this the title would no longer read as one.
    static constexpr int kLeastPixelSize = 13;

    struct Fit
    {
        QFont font;
        QStringList lines;
        bool whole = true;
    };

    Fit fitted() const
    {
        const QRect room = contentsRect();
        QFont font = this->font();
        const int largest = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
        Fit fit;
        for (int size = largest; size >= qMin(largest, kLeastPixelSize); --size) {
            font.setPixelSize(size);
            fit.font = font;
            fit.lines = broken(QFontMetrics(font), room, &fit.whole);
            if (fit.whole)
                break;
        }
        return fit;
    }

    // The title broken into the lines that the room holds; *whole false when
    // the last of them had to be cut.
    QStringList broken(const QFontMetrics& metrics, const QRect& room, bool* whole) const
    {
        const QString title = text();
        *whole = true;
        if (metrics.horizontalAdvance(title) <= room.width())
            return {title};
        const int most = qMax(1, room.height() / metrics.lineSpacing());
        // Words, or characters where the title has no spaces to break at.
        const bool spaced = title.contains(QLatin1Char(' '));
        QStringList pieces;
        if (spaced)
            pieces = title.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        else
            for (int at = 0; at < title.size(); at += title.at(at).isHighSurrogate() ? 2 : 1)
                pieces << title.mid(at, title.at(at).isHighSurrogate() ? 2 : 1);
        const QString gap = spaced ? QStringLiteral(" ") : QString();
        QStringList lines;
        int next = 0;
        while (next < pieces.size() && lines.size() < most - 1) {
            QString line = pieces.at(next);
            if (metrics.horizontalAdvance(line) > room.width())
                break;
            ++next;
            while (next < pieces.size() && metrics.horizontalAdvance(line + gap + pieces.at(next)) <= room.width())
                line += gap + pieces.at(next++);
            lines << line;
        }
        if (next < pieces.size()) {
            const QString rest = pieces.mid(next).join(gap);
            const QString last = elided(metrics, rest, room.width());
            *whole = last == rest;
            lines << last;
        }
        return lines;
    }

    // QFontMetrics::elidedText would drop the ellipsis where the program's
    // font has none of its own; drawText falls back for it.
    static QString elided(const QFontMetrics& metrics, QString line, int room)
    {
        if (metrics.horizontalAdvance(line) <= room)
            return line;
        const QString ellipsis(QChar(0x2026));
        while (!line.isEmpty() && metrics.horizontalAdvance(line + ellipsis) > room)
            line.chop(1);
        return line.trimmed() + ellipsis;
    }
};

IconButton* titleButton(const QString& icon, QSize iconSize, const QString& tip, QWidget* parent)
{
    auto* button = new IconButton(parent);
    button->setIconName(icon);
    button->setIconSize(iconSize);
    button->setFixedSize(44, 44);
    button->setMaskColor(QColor("#383838"), 0.1);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(tip);
    return button;
}

} // namespace

BaseWindow::BaseWindow(QWidget* parent) : QFrame(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    initView();
    connect(m_minBtn, &QPushButton::clicked, this, &BaseWindow::onMinBtnClicked);
    connect(m_maxBtn, &QPushButton::clicked, this, &BaseWindow::onMaxBtnClicked);
    connect(m_closeBtn, &QPushButton::clicked, this, &BaseWindow::onCloseBtnClicked);
    m_centralWidget->setFocusPolicy(Qt::StrongFocus);
    updateBtnState();
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setAttribute(Qt::WA_TranslucentBackground);
    const QList<QWidget*> watched = {this, m_backgroundWidget, m_titleLabel, m_btnArea, m_centralWidget, m_titleWidget};
    for (QWidget* widget : watched) {
        widget->installEventFilter(this);
        widget->setMouseTracking(true);
    }
}

BaseWindow::~BaseWindow() = default;

void BaseWindow::initView()
{
    m_backgroundWidget = new QFrame(this);
    m_backgroundWidget->setObjectName(QStringLiteral("BackgroundWindow"));
    auto* windowLayout = new QVBoxLayout(this);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    windowLayout->setSpacing(0);
    windowLayout->addWidget(m_backgroundWidget);

    m_titleWidget = new QFrame(m_backgroundWidget);
    m_titleWidget->setObjectName(QStringLiteral("TitleWidget"));
    m_titleWidget->setFixedHeight(80);
    m_titleWidget->setStyleSheet(
        QStringLiteral("QLabel{font:bold;font-size:26px;color:#000000}QFrame{background:#F4F7FF}"));

    m_centralWidget = new QFrame(m_backgroundWidget);
    m_centralWidget->setObjectName(QStringLiteral("CentralWidget"));
    m_centralWidget->setStyleSheet(QStringLiteral("QFrame#CentralWidget{background:#F2F2F2}"));

    auto* backgroundLayout = new QVBoxLayout(m_backgroundWidget);
    backgroundLayout->setSpacing(0);
    backgroundLayout->addWidget(m_titleWidget);
    backgroundLayout->addWidget(m_centralWidget, 12);

    m_titleLabel = new TitleLabel(m_titleWidget);
    m_titleLabel->setMinimumHeight(40);
    // A long title gives way before the page buttons do: they would
    // otherwise be squeezed over each other in a narrow window.
    m_titleLabel->setMinimumWidth(100);
    m_titleLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_btnArea = new QFrame(m_titleWidget);
    m_btnArea->setFixedHeight(80);
    m_btnArea->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    // All three at 14 x 14: a 14 x 2 box squeezes the bar out of sight.
    m_minBtn = titleButton(QStringLiteral("title_minimize"), QSize(14, 14), tr("btn_text_tooltip_minimize"),
                           m_titleWidget);
    m_maxBtn = titleButton(QStringLiteral("title_maximize"), QSize(14, 14), tr("btn_text_tooltip_maximize"),
                           m_titleWidget);
    m_maxBtn->setCheckable(true);
    m_closeBtn = titleButton(QStringLiteral("title_close"), QSize(14, 14), tr("btn_text_tooltip_exit"), m_titleWidget);

    auto* logo = new IconLabel(QStringLiteral("title_logo"), m_titleWidget);
    logo->setFixedSize(26, 26);
    auto* titleLayout = new QHBoxLayout(m_titleWidget);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(0);
    titleLayout->setAlignment(Qt::AlignCenter);
    titleLayout->addSpacing(30);
    titleLayout->addWidget(logo);
    titleLayout->addSpacing(10);
    titleLayout->addWidget(m_titleLabel);
    // A cut title keeps clear of the first page button.
    titleLayout->addSpacing(16);
    titleLayout->addStretch(1);
    titleLayout->addWidget(m_btnArea);
    titleLayout->addSpacing(20);
    titleLayout->addWidget(m_minBtn);
    titleLayout->addWidget(m_maxBtn);
    titleLayout->addWidget(m_closeBtn);
    titleLayout->addSpacing(15);

    m_overlay = new QFrame(m_backgroundWidget);
    m_overlay->setObjectName(QStringLiteral("BlockedOverlay"));
    m_overlay->setStyleSheet(QStringLiteral(".QFrame{border:none;background:rgba(0, 0, 0, 0.4);border-radius:0px}"));
    m_overlay->raise();
    m_overlay->hide();
}

void BaseWindow::setTitle(const QString& title)
{
    m_titleLabel->setText(title);
    static_cast<TitleLabel*>(m_titleLabel)->refreshTip();
}

void BaseWindow::setTitleVisible(bool visible)
{
    m_titleWidget->setVisible(visible);
}

void BaseWindow::setCentralWidget(QWidget* widget)
{
    delete m_centralWidget->layout();
    auto* layout = new QHBoxLayout(m_centralWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(widget);
}

void BaseWindow::setCentralLayout(QLayout* layout)
{
    delete m_centralWidget->layout();
    m_centralWidget->setLayout(layout);
}

void BaseWindow::setCentralBtnLayout(QLayout* layout)
{
    delete m_btnArea->layout();
    m_btnArea->setLayout(layout);
}

void BaseWindow::onMinBtnClicked(bool)
{
    // Without a manager nothing would show the window again.
    if (!WindowManagerSeam::running()) {
        updateMinimizeButton();
        return;
    }
    showMinimized();
}

void BaseWindow::onMaxBtnClicked(bool)
{
    showWindowState(isWindowMaximized() ? Qt::WindowNoState : Qt::WindowMaximized);
    // The button's check follows the window state, not the click.
    updateBtnState();
}

void BaseWindow::onTitleWidgetDoubleClicked(const QPoint& pos)
{
    if (!m_titleWidget->rect().contains(pos))
        return;
    const bool whole = isWindowMaximized() || isWindowFullScreen();
    showWindowState(whole ? Qt::WindowNoState : Qt::WindowMaximized);
}

bool BaseWindow::isWindowMaximized() const
{
    return m_ownState == Qt::WindowMaximized || (m_ownState == Qt::WindowNoState && isMaximized());
}

bool BaseWindow::isWindowFullScreen() const
{
    return m_ownState == Qt::WindowFullScreen || (m_ownState == Qt::WindowNoState && isFullScreen());
}

QRect BaseWindow::normalWindowGeometry() const
{
    if (m_ownState != Qt::WindowNoState)
        return m_restoreGeometry;
    return (isMaximized() || isFullScreen()) ? normalGeometry() : geometry();
}

void BaseWindow::showWindowState(Qt::WindowState state)
{
    if (state != Qt::WindowMaximized && state != Qt::WindowFullScreen)
        state = Qt::WindowNoState;
    updateMinimizeButton();
    if (WindowManagerSeam::running()) {
        // A manager may have started since the window kept its own state.
        if (m_ownState != Qt::WindowNoState) {
            m_ownState = Qt::WindowNoState;
            ScreenFit::setPlaceHeld(this, false);
            setGeometry(m_restoreGeometry);
        }
        if (state == Qt::WindowMaximized)
            showMaximized();
        else if (state == Qt::WindowFullScreen)
            showFullScreen();
        else
            showNormal();
        updateBtnState();
        return;
    }
    // No manager: the window sets its own geometry. A state that Qt
    // believes in (set before the manager went) is dropped first.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        setWindowState(Qt::WindowNoState);
    const bool wasShown = isVisible();
    if (m_ownState == Qt::WindowNoState)
        m_restoreGeometry = geometry();
    m_ownState = state;
    ScreenFit::setPlaceHeld(this, state != Qt::WindowNoState);
    if (state == Qt::WindowNoState) {
        setGeometry(m_restoreGeometry);
    } else {
        QScreen* screen = this->screen();
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen) {
            // The whole of the screen the window is on, however small.
            ScreenFit::boundBy(this, screen);
            setGeometry(ScreenFit::wholeArea(screen, state == Qt::WindowFullScreen));
        }
    }
    show();
    raise();
    updateBtnState();
    // A window made smaller gets no expose from the server, and without
    // one the new layout would not reach the screen until the next event.
    // One shown now gets its expose.
    if (wasShown)
        QTimer::singleShot(0, this, [this] { repaint(); });
}

void BaseWindow::updateMinimizeButton()
{
    m_minBtn->setEnabled(WindowManagerSeam::running());
}

void BaseWindow::onCloseBtnClicked(bool)
{
    close();
}

bool BaseWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowBlocked:
        if (watched == this) {
            placeOverlay();
            m_overlay->raise();
            m_overlay->show();
        }
        break;
    case QEvent::WindowUnblocked:
        if (watched == this)
            m_overlay->hide();
        break;
    case QEvent::WindowStateChange:
        if (watched == this)
            updateBtnState();
        break;
    case QEvent::Show:
        if (watched == this)
            updateMinimizeButton();
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == m_titleWidget)
            onTitleWidgetDoubleClicked(static_cast<QMouseEvent*>(event)->localPos().toPoint());
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

void BaseWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_lastPos = event->globalPos();
        m_grab = ScreenFit::grabAt(this, m_lastPos);
        // The drag takes the area under the press. Moves over a child
        // without mouse tracking never reach the window, so the area of the
        // last hover may be the title or a border the pointer has long left:
        // a press inside a page would then move or resize the window.
        if (isWindowMaximized() || isWindowFullScreen())
            m_area = AreaNone;
        else
            calculateBorder(mapFromGlobal(event->globalPos()));
    }
    QFrame::mousePressEvent(event);
}

void BaseWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const bool placed = m_pressed && m_area != AreaNone;
        m_pressed = false;
        setCursorShape(Qt::ArrowCursor);
        m_area = AreaNone;
        // Moved or resized by the pointer: what the drag left on no screen
        // (past a screen's edge, below a smaller one) comes back in reach.
        if (placed)
            ScreenFit::pullIn(this);
    }
    QFrame::mouseReleaseEvent(event);
}

void BaseWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (isWindowMaximized() || isWindowFullScreen())
        return;
    const QPoint g = event->globalPos();
    if (m_pressed && m_area == AreaTitle)
        moveWindow(g);
    else if (m_pressed && m_area != AreaNone)
        resizeWindow(g);
    else if (!m_pressed)
        calculateBorder(mapFromGlobal(g));
    m_lastPos = g;
}

void BaseWindow::setCursorShape(Qt::CursorShape shape)
{
    setCursor(shape);
}

int BaseWindow::calculateBorder(const QPoint& p)
{
    if (isTitleArea(childAt(p))) {
        m_area = AreaTitle;
        setCursorShape(Qt::SizeAllCursor);
        return m_area;
    }
    struct Rule
    {
        int x0, x1, y0, y1;
        BorderArea area;
        Qt::CursorShape cursor;
    };
    const int b = m_borderWidth;
    const int w = width();
    const int h = height();
    // The corners are two pixels wider than the edges: easier to catch.
    const Rule rules[] = {
        {0, b + 1, 0, b + 1, AreaTopLeft, Qt::SizeFDiagCursor},
        {w - b - 2, w - 1, 0, b + 1, AreaTopRight, Qt::SizeBDiagCursor},
        {0, b + 1, h - b - 2, h - 1, AreaBottomLeft, Qt::SizeBDiagCursor},
        {w - b - 2, w - 1, h - b - 2, h - 1, AreaBottomRight, Qt::SizeFDiagCursor},
        {0, b - 1, b, h - b - 1, AreaLeft, Qt::SizeHorCursor},
        {w - b, w - 1, b, h - b - 1, AreaRight, Qt::SizeHorCursor},
        {b, w - b - 1, 0, b - 1, AreaTop, Qt::SizeVerCursor},
        {b, w - b - 1, h - b, h - 1, AreaBottom, Qt::SizeVerCursor},
    };
    for (const Rule& rule : rules) {
        if (p.x() >= rule.x0 && p.x() <= rule.x1 && p.y() >= rule.y0 && p.y() <= rule.y1) {
            m_area = rule.area;
            setCursorShape(rule.cursor);
            return m_area;
        }
    }
    m_area = AreaNone;
    setCursorShape(Qt::ArrowCursor);
    return m_area;
}

void BaseWindow::resizeWindow(QPoint g)
{
    const QRect old = geometry();
    QRect r = old;
    switch (m_area) {
    case AreaTopLeft:
        r.setLeft(g.x());
        r.setTop(g.y());
        break;
    case AreaTop:
        r.setTop(g.y());
        break;
    case AreaTopRight:
        r.setTop(g.y());
        r.setWidth(g.x() - r.left());
        break;
    case AreaRight:
        r.setWidth(g.x() - r.left());
        break;
    case AreaBottomRight:
        r.setWidth(g.x() - r.left());
        r.setHeight(g.y() - r.top());
        break;
    case AreaBottom:
        r.setHeight(g.y() - r.top());
        break;
    case AreaBottomLeft:
        r.setLeft(g.x());
        r.setHeight(g.y() - r.top());
        break;
    case AreaLeft:
        r.setLeft(g.x());
        break;
    default:
        return;
    }
    // A left or top edge pulled past the minimum would push the opposite
    // edge out instead: it stays put.
    if (r.width() < minimumWidth())
        r.setLeft(old.left());
    if (r.height() < minimumHeight())
        r.setTop(old.top());
    setGeometry(r);
}

bool BaseWindow::isTitleArea(const QWidget* under) const
{
    // The whole title bar but its controls: the title, the logo, the gaps
    // between and around the page buttons.
    if (!under || (under != m_titleWidget && !m_titleWidget->isAncestorOf(under)))
        return false;
    for (const QWidget* widget = under; widget && widget != m_titleWidget; widget = widget->parentWidget()) {
        if (qobject_cast<const QAbstractButton*>(widget) || widget->focusPolicy() != Qt::NoFocus)
            return false;
    }
    return true;
}

void BaseWindow::moveWindow(QPoint g)
{
    move(ScreenFit::draggedTo(this, g, m_grab));
}

void BaseWindow::updateBtnState()
{
    const bool framed = !(isWindowMaximized() || isWindowFullScreen());
    const int margin = framed ? m_borderWidth : 0;
    m_backgroundWidget->layout()->setContentsMargins(margin, margin, margin, margin);
    m_maxBtn->setIconName(framed ? QStringLiteral("title_maximize") : QStringLiteral("title_normal"));
    m_maxBtn->setChecked(!framed);
    placeOverlay();
}

void BaseWindow::placeOverlay()
{
    const int margin = m_backgroundWidget->layout()->contentsMargins().left();
    m_overlay->resize(m_backgroundWidget->size() - QSize(2 * margin, 2 * margin));
    m_overlay->move(margin, margin);
}

void BaseWindow::paintEvent(QPaintEvent* event)
{
    const int m = m_backgroundWidget->layout()->contentsMargins().left();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m != 0) {
        for (int k = 0; k < 4; ++k) {
            const int d = m + 2 - k;
            const int alpha = std::clamp(static_cast<int>(150 - 30 * std::sqrt(4.0 * k)), 1, 225);
            painter.setPen(QColor(150, 150, 150, alpha));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRect(d, d, width() - 2 * d, height() - 2 * d), 4, 4);
        }
    }
    painter.setPen(Qt::NoPen);
    if (m_titleWidget->isVisible()) {
        QRect title(m_titleWidget->mapTo(this, QPoint(0, 0)), m_titleWidget->size());
        painter.setBrush(QColor("#F4F7FF"));
        if (m != 0)
            painter.drawRoundedRect(title.adjusted(0, 0, 0, 4), 4, 4);
        else
            painter.drawRect(title);
    }
    painter.setBrush(QColor("#F2F2F2"));
    painter.drawRect(QRect(m_centralWidget->mapTo(this, QPoint(0, 0)), m_centralWidget->size()));
    painter.end();
    QFrame::paintEvent(event);
}

void BaseWindow::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    placeOverlay();
}

bool BaseWindow::nativeEvent(const QByteArray& eventType, void* message, long* result)
{
    return QFrame::nativeEvent(eventType, message, result);
}
