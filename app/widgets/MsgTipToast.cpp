#include "MsgTipToast.h"

#include "ResUtils.h"
#include "ScreenFit.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSysInfo>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>
#include <QX11Info>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The space between two toasts of a stack.
constexpr int kToastStackGap = 6;

// The toasts placed by the entry points, shown or waiting for room. A toast
// leaves its list when it is deleted (the pointers go null) and when it
// moves on from waiting.
QList<QPointer<MsgTipToast>>& toastsOnScreen()
{
    static QList<QPointer<MsgTipToast>> list;
    return list;
}

QList<QPointer<MsgTipToast>>& toastsWaiting()
{
    static QList<QPointer<MsgTipToast>> list;
    return list;
}

QList<MsgTipToast*> liveToasts(QList<QPointer<MsgTipToast>>& list, bool visibleOnly)
{
    list.removeAll(nullptr);
    QList<MsgTipToast*> live;
    for (const QPointer<MsgTipToast>& toast : qAsConst(list)) {
        if (!visibleOnly || toast->isVisible())
            live.append(toast);
    }
    return live;
}

// The window a toast above `point` belongs to: the active window when the
// point is on it, else the topmost of the program's windows there.
QWidget* toastOwnerAt(const QPoint& point)
{
    QWidget* active = QApplication::activeWindow();
    if (active && active->frameGeometry().contains(point))
        return active;
    QWidget* under = QApplication::topLevelAt(point);
    // A toast there belongs to a window itself.
    if (auto* toast = qobject_cast<MsgTipToast*>(under))
        return toast->owner();
    return under;
}

// The window the user sees: the active one, else the first shown; null when
// none is shown.
QWidget* shownWindow()
{
    const auto shown = [](QWidget* w) {
        return w && w->isVisible() && !qobject_cast<MsgTipToast*>(w)
               && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog);
    };
    if (QWidget* active = QApplication::activeWindow(); shown(active))
        return active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (shown(w))
            return w;
    return nullptr;
}

// The modal question open over `window`, if any: the topmost modal window
// when it is not `window` itself (a dialog's own toast stands over it).
QWidget* questionOver(const QWidget* window)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!window || !modal || modal == window || !modal->isVisible())
        return nullptr;
    return modal;
}

// Where a toast of `size` wanted at `at` stands clear of `question`: just
// below it, else just above it, within `areas` in order (its window's inside,
// then the question's screen). `bounds` becomes the part of that area on the
// chosen side, where toasts that follow stack. False when no area has room.
bool clearOf(const QRect& question, const QSize& size, const QList<QRect>& areas, QPoint* at, QRect* bounds)
{
    const int below = question.bottom() + 1 + kToastStackGap;
    const int above = question.top() - kToastStackGap - size.height();
    for (const QRect& area : areas) {
        if (area.isNull())
            continue;
        if (below + size.height() - 1 <= area.bottom()) {
            at->setY(below);
            *bounds = QRect(QPoint(area.left(), below), area.bottomRight());
            return true;
        }
        if (above >= area.top()) {
            at->setY(above);
            *bounds = QRect(area.topLeft(), QPoint(area.right(), question.top() - kToastStackGap - 1));
            return true;
        }
    }
    return false;
}

// Gives the toast's native window, not yet mapped, its picture as its
// background on the X server, which paints it the moment the window is
// mapped. Until the program paints a window that was mapped, the server
// shows what it copied from beneath it: the place as it last looked (a
// toast that has just moved away, with its text), or, where the server
// copies nothing, a black box; for as long as the program is busy after
// showing the toast. With its picture as background, the toast shows its
// text from its first moment, with or without a window manager. Elsewhere
// than on X, or where the server's pixels are not of the toolkit's layout,
// nothing is done.
void holdPictureWhenMapped(QWidget* toast)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    xcb_connection_t* connection = QX11Info::connection();
    if (!connection || xcb_connection_has_error(connection))
        return;
    const xcb_window_t window = xcb_window_t(toast->winId());
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window),
                                                                nullptr);
    if (!geometry)
        return;
    const int depth = geometry->depth;
    const QSize native(geometry->width, geometry->height);
    std::free(geometry);
    // 32 bits a pixel in the host's byte order, as QImage lays them out.
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const bool hostLsbFirst = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != hostLsbFirst || (depth != 32 && depth != 24))
        return;
    bool fourBytes = false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats))
        fourBytes |= formats.data->depth == depth && formats.data->bits_per_pixel == 32;
    if (!fourBytes || native.isEmpty())
        return;

    QImage picture(native, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(toast->devicePixelRatioF());
    picture.fill(Qt::transparent);
    toast->ensurePolished();
    toast->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);

    const xcb_pixmap_t pixmap = xcb_generate_id(connection);
    xcb_create_pixmap(connection, uint8_t(depth), pixmap, window, uint16_t(native.width()), uint16_t(native.height()));
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, pixmap, 0, nullptr);
    // In bands of rows that each fit in one request.
    const int stride = int(picture.bytesPerLine());
    const int requestBytes = int(qMin<uint32_t>(xcb_get_maximum_request_length(connection), 1u << 20)) * 4 - 64;
    const int rowsPerBand = qMax(1, requestBytes / stride);
    for (int row = 0; row < native.height(); row += rowsPerBand) {
        const int rows = qMin(rowsPerBand, native.height() - row);
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, uint16_t(native.width()), uint16_t(rows), 0,
                      int16_t(row), 0, uint8_t(depth), uint32_t(rows * stride), picture.constScanLine(row));
    }
    xcb_free_gc(connection, gc);
    const uint32_t background = pixmap;
    xcb_change_window_attributes(connection, window, XCB_CW_BACK_PIXMAP, &background);
    // The window holds the pixmap as long as it needs it.
    xcb_free_pixmap(connection, pixmap);
}

} // namespace

MsgTipToast::MsgTipToast(const QString& text, QWidget* widget)
    : QWidget(nullptr), m_owner(widget ? widget->window() : nullptr)
{
    // Input passes through: a click where the toast stands reaches the
    // widget below it. A tool window, so that the window manager learns
    // whose transient it is (a plain window is nobody's); above the others
    // besides.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowOpacity(1.0);
    setText(text, QColor());
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &MsgTipToast::onTimeout);
    m_stayTimer = new QTimer(this);
    m_stayTimer->setSingleShot(true);
    connect(m_stayTimer, &QTimer::timeout, this, [this] { m_timer->start(50); });
}

MsgTipToast::~MsgTipToast()
{
    // Posted: a toast deleted inside another's show or paint must not show
    // the next one from there.
    if (qApp && !QCoreApplication::closingDown())
        QTimer::singleShot(0, qApp, &MsgTipToast::showWaiting);
}

QList<MsgTipToast*> MsgTipToast::shownToasts()
{
    return liveToasts(toastsOnScreen(), true);
}

QList<MsgTipToast*> MsgTipToast::waitingToasts()
{
    return liveToasts(toastsWaiting(), false);
}

MsgTipToast* MsgTipToast::withText(const QString& text)
{
    for (MsgTipToast* toast : shownToasts() + waitingToasts()) {
        if (toast->text() == text)
            return toast;
    }
    return nullptr;
}

void MsgTipToast::present(const QPoint& wanted, const QRect& bounds)
{
    m_wanted = wanted;
    m_bounds = bounds;
    QList<QPair<MsgTipToast*, QPoint>> places;
    if (!toastsWaiting().isEmpty() || !planPlaces(&places)) {
        // Behind those already waiting, so that they show in order.
        move(wanted);
        toastsWaiting().append(this);
        return;
    }
    showPlanned(places);
}

bool MsgTipToast::planPlaces(QList<QPair<MsgTipToast*, QPoint>>* places) const
{
    // The newest stands where it is wanted, as a toast alone would. The
    // toasts on screen, newest first, go back to their own wanted spots
    // where free, else to the nearest free spot all on one side, below where
    // they fit, else above: the newest nearest, in order.
    const QList<MsgTipToast*> shown = shownToasts();
    for (bool below : {true, false}) {
        QList<QRect> taken {QRect(m_wanted, size())};
        QList<QPair<MsgTipToast*, QPoint>> planned;
        bool fits = true;
        for (auto it = shown.crbegin(); fits && it != shown.crend(); ++it) {
            MsgTipToast* toast = *it;
            if (toast == this)
                continue;
            QPoint at;
            fits = toast->findRoomAmong(taken, below, &at);
            if (at != toast->pos())
                planned.append({toast, at});
            taken.append(QRect(at, toast->size()));
        }
        if (fits) {
            *places = planned;
            return true;
        }
    }
    return false;
}

void MsgTipToast::showPlanned(const QList<QPair<MsgTipToast*, QPoint>>& places)
{
    for (const auto& place : places)
        place.first->move(place.second);
    toastsOnScreen().append(this);
    showOnTop(m_wanted);
}

void MsgTipToast::showOnTop(const QPoint& at)
{
    move(at);
    // A window manager keeps a transient above its window, whatever it
    // stacked there before (a dialog that has closed, say); with no
    // transient window it stacks the toast as its own window, possibly
    // below. Set before the toast is first mapped, when the window system
    // reads it.
    QWindow* ownerWindow = m_owner && m_owner->isVisible() ? m_owner->windowHandle() : nullptr;
    if (ownerWindow) {
        winId();
        if (QWindow* own = windowHandle())
            own->setTransientParent(ownerWindow);
    }
    // Painted before it is mapped: never seen as a box without its text.
    holdPictureWhenMapped(this);
    show();
    // Mapped, it keeps the stacking place its native window had; with no
    // window manager nobody moves it to the top.
    raise();
}

bool MsgTipToast::findRoomAmong(const QList<QRect>& taken, bool below, QPoint* at) const
{
    const auto isFree = [&taken, this](int y) {
        const QRect spot(QPoint(m_wanted.x(), y), size());
        return std::none_of(taken.cbegin(), taken.cend(), [&spot](const QRect& r) { return r.intersects(spot); });
    };
    // The wanted spot is taken even when it leaves the area: the entry
    // point chose it.
    if (isFree(m_wanted.y())) {
        *at = m_wanted;
        return true;
    }
    // Just below (or above) one of the others, nearest first.
    QList<int> spots;
    for (const QRect& r : qAsConst(taken)) {
        const int y = below ? r.bottom() + 1 + kToastStackGap : r.top() - kToastStackGap - height();
        if (below ? y >= m_wanted.y() : y < m_wanted.y())
            spots.append(y);
    }
    if (below)
        std::sort(spots.begin(), spots.end());
    else
        std::sort(spots.begin(), spots.end(), std::greater<int>());
    const auto inside = [this](int y) {
        return m_bounds.isNull() || (y >= m_bounds.top() && y + height() - 1 <= m_bounds.bottom());
    };
    for (int y : qAsConst(spots)) {
        if (inside(y) && isFree(y)) {
            *at = QPoint(m_wanted.x(), y);
            return true;
        }
    }
    return false;
}

void MsgTipToast::showWaiting()
{
    QList<QPointer<MsgTipToast>>& waiting = toastsWaiting();
    waiting.removeAll(nullptr);
    while (!waiting.isEmpty()) {
        MsgTipToast* toast = waiting.constFirst();
        QList<QPair<MsgTipToast*, QPoint>> places;
        if (!toast->planPlaces(&places))
            return;
        waiting.removeFirst();
        toast->showPlanned(places);
    }
}

void MsgTipToast::renew()
{
    m_timer->stop();
    setWindowOpacity(1.0);
    if (isVisible())
        m_stayTimer->start(m_duration);
}

MsgTipToast* MsgTipToast::makeToast(const QString& text)
{
    auto* toast = new MsgTipToast(text);
    toast->setBackgroundColor(QColor("#000000"));
    toast->setTextColor(QColor("#FFFFFF"));
    toast->setBackgroundAlphaF(0.6);
    toast->setRadius(4);
    return toast;
}

void MsgTipToast::showMisTips(const QString& text, QWidget* widget)
{
    if (MsgTipToast* same = withText(text)) {
        same->renew();
        return;
    }
    // A widget of a window that has left the screen (a live card that ends
    // its recording as the main window goes at sign-out) tells the window
    // now shown.
    if (widget && !widget->window()->isVisible()) {
        if (QWidget* shown = shownWindow())
            widget = shown;
    }
    MsgTipToast* toast = makeToast(text);
    const int kWindowInset = 16;
    QWidget* window = widget ? widget->window() : nullptr;
    toast->m_owner = window;
    if (window)
        toast->fitWidth(window->width() - 2 * kWindowInset - 30);
    toast->centerDisplay(widget);
    QRect inside;
    if (window) {
        inside = QRect(window->mapToGlobal(QPoint(0, 0)), window->size()).adjusted(kWindowInset, 0, -kWindowInset, 0);
        QPoint at = toast->pos();
        at.setX(qMax(inside.left(), qMin(at.x(), inside.right() + 1 - toast->width())));
        at.setY(qMax(inside.top(), qMin(at.y(), inside.bottom() + 1 - toast->height())));
        // A question open over the window (the sign-out question while a
        // download ends) keeps its lines readable: the toast stands beside it.
        if (QWidget* question = questionOver(window)) {
            const QRect covered = question->frameGeometry();
            if (QRect(at, toast->size()).intersects(covered))
                clearOf(covered, toast->size(), {inside, ScreenFit::availableGeometry(question)}, &at, &inside);
        }
        toast->move(at);
    }
    toast->present(toast->pos(), inside);
}

void MsgTipToast::fitWidth(int width)
{
    if (width <= 0 || this->width() - 30 <= width)
        return;
    QStringList lines;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString& paragraph : m_text.split(QLatin1Char('\n'))) {
        if (paragraph.isEmpty()) {
            lines.append(QString());
            continue;
        }
        QTextLayout layout(paragraph, font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
    }
    m_shown = lines.join(QLatin1Char('\n'));
    int widest = 10;
    for (const QString& line : qAsConst(lines))
        widest = qMax(widest, fontMetrics().horizontalAdvance(line));
    setFixedSize(qMin(widest, width) + 30, tipSize(fontMetrics(), m_shown).height());
}

void MsgTipToast::showMisTips(const QString& text, const QPoint& point, bool center)
{
    if (MsgTipToast* same = withText(text)) {
        same->renew();
        return;
    }
    MsgTipToast* toast = makeToast(text);
    toast->m_owner = toastOwnerAt(point);
    const int w = toast->width();
    const int h = toast->height();
    const QPoint wanted = center ? QPoint(point.x() - w / 2, point.y() - h / 2 - h) : QPoint(point.x(), point.y() - h);
    // Between two screens at a scale lie points on no screen: the toast is
    // bounded by the screen nearest it all the same.
    QScreen* screen = ScreenFit::screenNear(QRect(wanted, toast->size()));
    toast->present(wanted, screen ? screen->availableGeometry() : QRect());
}

QSize MsgTipToast::tipSize(const QFontMetrics& metrics, const QString& text)
{
    const int lines = text.split(QLatin1Char('\n')).size();
    const int height = lines * metrics.height() + (lines - 1) * 4 + 16;
    const int width = qMax(metrics.boundingRect(text).width(), 10) + 30;
    return QSize(width, height);
}

void MsgTipToast::setText(const QString& text, QColor color)
{
    m_text = text;
    m_shown = text;
    m_textColor = color.isValid() ? color : ResUtils::getColor(Color1);
    setFixedSize(tipSize(fontMetrics(), text));
}

QString MsgTipToast::text() const
{
    return m_text;
}

void MsgTipToast::setTextColor(QColor color)
{
    m_textColor = color;
}

void MsgTipToast::setBackgroundColor(QColor color)
{
    m_backgroundColor = color;
}

void MsgTipToast::setBackgroundAlphaF(double alpha)
{
    m_backgroundAlphaF = alpha;
}

void MsgTipToast::setRadius(int radius)
{
    m_radius = radius;
}

void MsgTipToast::centerDisplay(QWidget* widget)
{
    if (!widget)
        return;
    const QPoint topLeft = widget->parentWidget() ? widget->mapToGlobal(QPoint(0, 0)) : widget->pos();
    move(topLeft + QPoint((widget->width() - width()) / 2, (widget->height() - height()) / 2));
}

void MsgTipToast::onTimeout()
{
    const double opacity = windowOpacity() - 0.1;
    setWindowOpacity(opacity);
    // The window keeps its opacity in steps of 1/255, and the rounding adds
    // up over ten steps: within half a step of 0 counts as 0.
    if (opacity < 0.05) {
        m_timer->stop();
        close();
    }
}

void MsgTipToast::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_stayTimer->start(m_duration);
}

void MsgTipToast::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor background = m_backgroundColor;
    if (background.isValid())
        background.setAlphaF(m_backgroundAlphaF);
    p.setBrush(background.isValid() ? QBrush(background) : QBrush(Qt::NoBrush));
    p.drawRoundedRect(QRect(0, 0, width(), height()), m_radius, m_radius, Qt::AbsoluteSize);
    p.setPen(m_textColor);
    p.drawText(rect(), Qt::AlignCenter, m_shown);
    p.end();
    QWidget::paintEvent(event);
}

void MsgTipToast::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}
