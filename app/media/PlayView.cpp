#include "PlayView.h"

#include "GlSurface.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QElapsedTimer>
#include <QBuffer>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Four corners, then their texture coordinates: the first row of each plane
// is drawn at the top.
const GLfloat kQuad[16] = {
    -1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f, 1.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f,
};

const char* const kVertexShader = "attribute vec4 vertexIn;\n"
                                  "attribute vec2 textureIn;\n"
                                  "varying vec2 textureOut;\n"
                                  "uniform mat4 transform;\n"
                                  "void main(void)\n"
                                  "{\n"
                                  "    gl_Position = transform * vertexIn;\n"
                                  "    textureOut = textureIn;\n"
                                  "}\n";

const char* const kFragmentShader =
    "#ifdef GL_ES\n"
    "precision mediump float;\n"
    "#endif\n"
    "varying vec2 textureOut;\n"
    "uniform sampler2D tex_y;\n"
    "uniform sampler2D tex_u;\n"
    "uniform sampler2D tex_v;\n"
    "void main(void)\n"
    "{\n"
    "    float y = texture2D(tex_y, textureOut).r;\n"
    "    float u = texture2D(tex_u, textureOut).r - 0.5;\n"
    "    float v = texture2D(tex_v, textureOut).r - 0.5;\n"
    "    gl_FragColor = vec4(y + 1.13983 * v, y - 0.39465 * u - 0.58060 * v, y + 2.03211 * u, 1.0);\n"
    "}\n";

// Repaints of new pictures are paced by one clock for all views: at most one
// round of repaints per display frame, so that a window holding many views
// composes them in one pass per frame instead of once per picture of each
// view. Rounds come no faster than the fastest of the waiting views gets its
// pictures (between one display frame and 40 ms): composing a window costs
// the same for one new picture as for 25, and 25 views of 25 pictures a
// second, each at its own moment, would otherwise make a round at every
// display frame. A picture that comes after a quiet spell is drawn at once;
// one that comes sooner waits for the next round. A view asks
// once per round, whatever the number of its pictures; the lists keep their
// room, so nothing is allocated per picture.
//
// A round draws each view's picture into its frame buffer itself, then asks
// each window once to compose. A repaint of a view (update()) would mark its
// whole area dirty in the window: every raster widget over or under the
// video (the card, its stack, the name and the buttons over the picture)
// would paint again and go up to the GL window again, once per picture. A
// request to sync with nothing dirty only composes the window's textures
// anew; the raster widgets keep what they painted.
//
// The windows are asked to compose once the round's drawing is done. A
// software rasteriser draws on its own threads after the flush; a window that
// composed at once would wait on the GUI thread for each view's drawing in
// turn, most of a composition's time with many views. The round puts a fence
// after the last view it drew (the software rasteriser does the views'
// drawing in the order it was handed over) and looks at it each millisecond,
// the GUI loop free meanwhile. Once it has passed, or after kLongestSettleMs,
// the windows compose, waiting for whatever drawing is left. A round that
// comes before the windows composed has them compose first, so no picture
// drawn is overwritten before it reached the screen.
class FrameClock : public QObject
{
public:
    static FrameClock* instance()
    {
        static FrameClock* clock = new FrameClock;
        return clock;
    }

    // `intervalMs`: how often the view gets a picture.
    void request(PlayView* view, double intervalMs = kFrameMs)
    {
        if (std::find(m_waiting.begin(), m_waiting.end(), view) == m_waiting.end())
            m_waiting.push_back(view);
        const qint64 spacing = std::clamp(static_cast<qint64>(intervalMs), kFrameMs, kLongestRoundMs);
        if (m_timer.isActive() && spacing >= m_spacing)
            return;
        m_spacing = spacing;
        const qint64 since = m_lastRound.isValid() ? m_lastRound.elapsed() : spacing;
        m_timer.start(static_cast<int>(std::max<qint64>(0, spacing - since)));
    }

    void forget(PlayView* view)
    {
        m_waiting.erase(std::remove(m_waiting.begin(), m_waiting.end(), view), m_waiting.end());
        std::replace(m_round.begin(), m_round.end(), view, static_cast<PlayView*>(nullptr));
    }

    // A frame of a 60 Hz display, in whole milliseconds.
    static constexpr qint64 kFrameMs = 16;
    // The longest spacing of rounds: 25 a second.
    static constexpr qint64 kLongestRoundMs = 40;
    // The longest wait for a round's drawing before its windows compose.
    static constexpr qint64 kLongestSettleMs = 25;

private:
    FrameClock()
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        m_waiting.reserve(64);
        m_round.reserve(64);
        m_windows.reserve(8);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // The last round's windows compose before their views draw again.
            if (m_settle.isActive())
                composeNow();
            m_lastRound.start();
            m_round.swap(m_waiting);
            PlayView* last = nullptr;
            for (size_t i = 0; i < m_round.size(); ++i) {
                PlayView* view = m_round[i];
                if (!view || !view->drawPicture())
                    continue;
                // A picture that came in the same frame as the one drawn is
                // drawn in the next.
                view->takeNextPicture();
                last = view;
                QWidget* window = view->window();
                if (std::find(m_windows.begin(), m_windows.end(), window) == m_windows.end())
                    m_windows.push_back(window);
            }
            m_round.clear();
            for (QWidget* window : m_windows)
                m_composing.emplace_back(window);
            m_windows.clear();
            if (m_composing.empty())
                return;
            if (last && last->fenceDrawing()) {
                // The toolkit's own requests to compose these windows (a
                // raster widget that changed in the round) wait too: the
                // window composes once, after the drawing.
                for (const QPointer<QWidget>& window : m_composing)
                    window->installEventFilter(this);
                m_fenced = last;
                m_settleClock.start();
                m_settle.start();
            } else {
                compose();
            }
        });
        m_settle.setTimerType(Qt::PreciseTimer);
        m_settle.setInterval(1);
        connect(&m_settle, &QTimer::timeout, this, [this] {
            if (m_fenced && !m_fenced->drawingDone() && m_settleClock.elapsed() < kLongestSettleMs)
                return;
            compose();
        });
    }

    // Asks the round's windows to compose.
    void compose()
    {
        m_settle.stop();
        m_fenced.clear();
        // Posted as the toolkit posts its own: one pending request per
        // window is merged with another, so a window that has raster
        // widgets to repaint as well composes once.
        for (const QPointer<QWidget>& window : m_composing) {
            if (!window)
                continue;
            window->removeEventFilter(this);
            QCoreApplication::postEvent(window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
        }
        m_composing.clear();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A request that comes while the round's drawing is not done is
        // answered by the one posted when it is.
        return event->type() == QEvent::UpdateRequest && m_settle.isActive()
               && std::find(m_composing.begin(), m_composing.end(), watched) != m_composing.end();
    }

    // Has the round's windows compose at once, before anything else.
    void composeNow()
    {
        const std::vector<QPointer<QWidget>> windows = m_composing;
        compose();
        for (const QPointer<QWidget>& window : windows) {
            if (window)
                QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
        }
    }

    QTimer m_timer;
    QElapsedTimer m_lastRound;
    // The spacing the round waited for now.
    qint64 m_spacing = kLongestRoundMs;
    std::vector<PlayView*> m_waiting;
    std::vector<PlayView*> m_round;
    // The windows of the views drawn in a round.
    std::vector<QWidget*> m_windows;
    // The windows to compose once the round's drawing is done, the view
    // whose fence says so, and how long the round has waited.
    std::vector<QPointer<QWidget>> m_composing;
    QPointer<PlayView> m_fenced;
    QTimer m_settle;
    QElapsedTimer m_settleClock;
};

int clampOffset(int offset, float limit)
{
    if (offset > limit)
        return static_cast<int>(limit);
    if (offset < -limit)
        return static_cast<int>(-limit);
    return offset;
}

} // namespace

PlayView::PlayView(const QString& deviceId, QWidget* parent) : QOpenGLWidget(parent), m_deviceId(deviceId) {}

PlayView::~PlayView()
{
    // The base class destroys the context after this body; by then this part
    // of the view is gone.
    disconnect(m_contextGone);
    FrameClock::instance()->forget(this);
    if (m_glReady) {
        makeCurrent();
        releaseGL();
        doneCurrent();
    }
}

void PlayView::initializeGL()
{
    // A new context (the view moved to another window): the old one's objects
    // went with it, released by releaseGL before it was destroyed.
    m_contextGone = connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
        makeCurrent();
        releaseGL();
        doneCurrent();
    });
    initializeOpenGLFunctions();
    // One flat quad: no depth test, so the software rasteriser neither
    // clears nor reads a depth buffer for each picture.
    glDisable(GL_DEPTH_TEST);

    m_vbo.create();
    m_vbo.bind();
    m_vbo.allocate(kQuad, sizeof(kQuad));

    auto* vertexShader = new QOpenGLShader(QOpenGLShader::Vertex, this);
    if (!vertexShader->compileSourceCode(kVertexShader))
        qWarning() << "PlayView: vertex shader:" << vertexShader->log();
    auto* fragmentShader = new QOpenGLShader(QOpenGLShader::Fragment, this);
    if (!fragmentShader->compileSourceCode(kFragmentShader))
        qWarning() << "PlayView: fragment shader:" << fragmentShader->log();
    m_program = new QOpenGLShaderProgram(this);
    m_program->addShader(vertexShader);
    m_program->addShader(fragmentShader);
    m_program->bindAttributeLocation("vertexIn", 0);
    m_program->bindAttributeLocation("textureIn", 1);
    if (!m_program->link())
        qWarning() << "PlayView: shader program:" << m_program->log();
    m_program->bind();

    m_program->enableAttributeArray(0);
    m_program->enableAttributeArray(1);
    m_program->setAttributeBuffer(0, GL_FLOAT, 0, 2, 2 * sizeof(GLfloat));
    m_program->setAttributeBuffer(1, GL_FLOAT, 8 * sizeof(GLfloat), 2, 2 * sizeof(GLfloat));

    m_texYLocation = m_program->uniformLocation("tex_y");
    m_texULocation = m_program->uniformLocation("tex_u");
    m_texVLocation = m_program->uniformLocation("tex_v");
    m_transformLocation = m_program->uniformLocation("transform");

    // The new context's textures have no room yet: the next repaint makes it
    // and copies the picture held.
    m_textureSize = QSize();
    m_uploaded = false;
    glGenTextures(3, m_textures);
    for (GLuint texture : m_textures) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Fences, where the context has them, tell when a picture's drawing is
    // done.
    const QOpenGLContext* glContext = context();
    m_hasFences = glContext->isOpenGLES() ? glContext->format().majorVersion() >= 3
                                          : glContext->format().version() >= qMakePair(3, 2)
                                                || glContext->hasExtension(QByteArrayLiteral("GL_ARB_sync"));
    m_glReady = true;
}

void PlayView::releaseGL()
{
    if (!m_glReady)
        return;
    deleteFence();
    m_glReady = false;
    glDeleteTextures(3, m_textures);
    std::fill(std::begin(m_textures), std::end(m_textures), 0);
    m_vbo.destroy();
    // The shaders are the program's children of this view; a new context
    // makes new ones.
    const auto shaders = m_program ? m_program->shaders() : QList<QOpenGLShader*>();
    delete m_program;
    m_program = nullptr;
    qDeleteAll(shaders);
}

void PlayView::paintGL()
{
    glClear(GL_COLOR_BUFFER_BIT);
    if (!m_glReady || !m_frame || !m_frame->isDrawable())
        return;
    const int width = m_frame->width();
    const int height = m_frame->height();
    m_program->bind();
    m_vbo.bind();
    // A picture is copied into the textures once: a repaint for a zoom, a
    // move or the window draws the textures again. The textures' room is
    // made once per size; each picture refreshes it in place.
    const bool resized = m_textureSize != QSize(width, height);
    if (resized || !m_uploaded) {
        const unsigned char* planes[3] = {m_frame->y(), m_frame->u(), m_frame->v()};
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (int i = 0; i < 3; ++i) {
            const int w = i == 0 ? width : width >> 1;
            const int h = i == 0 ? height : height >> 1;
            glActiveTexture(GL_TEXTURE0 + i);
            glBindTexture(GL_TEXTURE_2D, m_textures[i]);
            if (resized)
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RED, GL_UNSIGNED_BYTE, planes[i]);
        }
        m_textureSize = QSize(width, height);
        m_uploaded = true;
    } else {
        for (int i = 0; i < 3; ++i) {
            glActiveTexture(GL_TEXTURE0 + i);
            glBindTexture(GL_TEXTURE_2D, m_textures[i]);
        }
    }
    m_program->setUniformValue(m_texYLocation, 0);
    m_program->setUniformValue(m_texULocation, 1);
    m_program->setUniformValue(m_texVLocation, 2);

    m_transform.setToIdentity();
    m_transform.scale(m_scale);
    m_transform.translate(2.0f * m_offsetX / m_scale / this->width(), 2.0f * -m_offsetY / m_scale / this->height());
    m_program->setUniformValue(m_transformLocation, m_transform);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    if (!m_drawn) {
        m_drawn = true;
        ++m_painted;
    }
}

bool PlayView::drawPicture()
{
    // A picture in JPEG is a raster picture in a label: the toolkit repaints
    // it, and composes its window in the same pass as the round's.
    if (!m_jpegData.isNull()) {
        showJpeg();
        if (!m_frame)
            return false;
    }
    // A view not on screen yet (no context or frame buffer, a window not
    // exposed) paints the usual way when it shows.
    const QWindow* handle = window()->windowHandle();
    if (!m_glReady || !isVisible() || !updatesEnabled() || !handle || !handle->isExposed()
        || defaultFramebufferObject() == 0) {
        update();
        return false;
    }
    makeCurrent();
    const qreal ratio = devicePixelRatioF();
    glViewport(0, 0, qRound(width() * ratio), qRound(height() * ratio));
    paintGL();
    // The window composes from its own context: the picture is handed to the
    // rasteriser before that context reads the frame buffer.
    glFlush();
    return true;
}

bool PlayView::fenceDrawing()
{
    if (!m_hasFences || !m_glReady)
        return false;
    makeCurrent();
    deleteFence();
    m_fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Handed over with the drawing, so that it can come to pass.
    glFlush();
    return m_fence != nullptr;
}

bool PlayView::drawingDone()
{
    if (!m_fence)
        return true;
    makeCurrent();
    if (glClientWaitSync(m_fence, 0, 0) == GL_TIMEOUT_EXPIRED)
        return false;
    deleteFence();
    return true;
}

// With the view's context current.
void PlayView::deleteFence()
{
    if (!m_fence)
        return;
    glDeleteSync(m_fence);
    m_fence = nullptr;
}

void PlayView::onRefreshYuv(const VideoFrameRef& frame, long timeStamp)
{
    Q_UNUSED(timeStamp);
    if (!frame || frame == m_frame || frame == m_next)
        return;
    // Every picture the model numbered between the last one and this one is
    // dropped (the model let them go while this thread was busy).
    const quint64 sequence = frame->sequence();
    if (sequence > m_lastSequence + 1 && m_lastSequence != 0 && m_countGap)
        m_dropped += sequence - m_lastSequence - 1;
    m_lastSequence = sequence;
    m_countGap = true;
    ++m_taken;
    noteArrival();
    FrameClock::instance()->request(this, m_intervalMs);
    if (m_frame && !m_drawn) {
        // Pictures come unevenly: one that comes before the one waiting was
        // drawn waits for the next frame. Of two waiting, the older is
        // dropped; its planes go back to the player when no other view
        // holds them any more.
        if (m_next) {
            ++m_dropped;
            m_frame = std::exchange(m_next, VideoFrameRef());
            m_uploaded = false;
        }
        m_next = frame;
        return;
    }
    m_frame = frame;
    m_drawn = false;
    m_uploaded = false;
}

void PlayView::noteArrival()
{
    // How often pictures come, smoothed over some eight of them (a gap of
    // more than a second is a pause, not a rate).
    if (!m_arrival.isValid()) {
        m_arrival.start();
        return;
    }
    const double since = static_cast<double>(m_arrival.restart());
    if (since < 1000.0)
        m_intervalMs += (since - m_intervalMs) / 8.0;
}

void PlayView::takeNextPicture()
{
    if (!m_drawn || !m_next)
        return;
    m_frame = std::exchange(m_next, VideoFrameRef());
    m_drawn = false;
    m_uploaded = false;
    FrameClock::instance()->request(this, m_intervalMs);
}

void PlayView::skipNextGap()
{
    m_countGap = false;
}

void PlayView::onJpeg(const QByteArray& jpegData)
{
    // Only the newest picture of a round is decoded and shown.
    m_jpegData = jpegData;
    noteArrival();
    FrameClock::instance()->request(this, m_intervalMs);
}

void PlayView::showJpeg()
{
    const QByteArray data = std::exchange(m_jpegData, QByteArray());
    if (!m_jpegLabel) {
        auto* layout = new QHBoxLayout;
        layout->setContentsMargins(0, 0, 0, 0);
        m_jpegLabel = new QLabel;
        m_jpegLabel->setAttribute(Qt::WA_MouseTracking);
        // The picture fills the label: nothing under it (the video surface,
        // the card) paints again with each picture.
        m_jpegLabel->setAttribute(Qt::WA_OpaquePaintEvent);
        layout->addWidget(m_jpegLabel);
        setLayout(layout);
        m_jpegLabel->show();
    }
    // Decoded straight to the label's size (the label fills the view), which
    // the decoder does for a fraction of a full decode and a scaling.
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer, "JPEG");
    if (!size().isEmpty())
        reader.setScaledSize(size());
    const QImage picture = reader.read();
    if (picture.isNull()) {
        qDebug() << "----------------jpeg-failed";
        return;
    }
    m_jpegPixmap = QPixmap::fromImage(picture);
    m_jpegLabel->setPixmap(m_jpegPixmap);
}

void PlayView::updatePoint()
{
    const float limitX = width() * (m_scale - 1.0f) * 0.5f;
    const float limitY = height() * (m_scale - 1.0f) * 0.5f;
    m_offsetX = clampOffset(m_offsetX, limitX);
    m_offsetY = clampOffset(m_offsetY, limitY);
}

void PlayView::setScale(float scale)
{
    const float next = std::max(1.0f, scale);
    m_offsetX = static_cast<int>(std::round(m_offsetX * next / m_scale));
    m_offsetY = static_cast<int>(std::round(m_offsetY * next / m_scale));
    m_scale = next;
    updatePoint();
    update();
}

void PlayView::setScreenOffset(const QPoint& offset, float scale)
{
    if (scale > 1.0f)
        m_scale = scale;
    m_offsetX = static_cast<int>(std::round(offset.x() * m_scale));
    m_offsetY = static_cast<int>(std::round(offset.y() * m_scale));
    updatePoint();
    update();
}

void PlayView::moveScreen(QPoint delta)
{
    m_offsetX += delta.x();
    m_offsetY += delta.y();
    updatePoint();
    update();
}

void PlayView::onHumanRegion(const QRect& region, int tWidth, int tHeight)
{
    Q_UNUSED(tWidth);
    Q_UNUSED(tHeight);
    const int w = width();
    const int h = height();
    const int boxWidth = region.width() * w / 100;
    const int boxHeight = region.height() * h / 100;
    // A box of no pixels would make the factor unbounded.
    if (boxWidth <= 0 || boxHeight <= 0)
        return;
    const QPoint offset(w / 2 - (region.x() * w / 100 + region.width() * w / 200),
                        h / 2 - (region.y() * h / 100 + region.height() * h / 200));
    const double factor = std::min(double(w) / (boxWidth * 1.2), double(h) / (boxHeight * 1.2));
    setScreenOffset(offset, static_cast<float>(factor));
}

bool PlayView::event(QEvent* event)
{
    // Before the base class makes the GL context: the window that is to
    // compose the view gets a GL surface first.
    if (event->type() == QEvent::ParentChange)
        GlSurface::prepareWindowOf(this, GlSurface::Now);
    else if (event->type() == QEvent::Show)
        GlSurface::prepareWindowOf(this, GlSurface::Later);
    return QOpenGLWidget::event(event);
}

void PlayView::showEvent(QShowEvent* event)
{
    QOpenGLWidget::showEvent(event);
    // A picture that came while the view was hidden is drawn now.
    if (m_frame && !m_drawn)
        FrameClock::instance()->request(this);
}

void PlayView::resizeEvent(QResizeEvent* event)
{
    QOpenGLWidget::resizeEvent(event);
    updatePoint();
    update();
}

void PlayView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_lastX = qRound(event->localPos().x());
        m_lastY = qRound(event->localPos().y());
    }
    QOpenGLWidget::mousePressEvent(event);
}

void PlayView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QOpenGLWidget::mouseReleaseEvent(event);
}

void PlayView::mouseMoveEvent(QMouseEvent* event)
{
    QOpenGLWidget::mouseMoveEvent(event);
    if (!m_dragging || m_scale <= 1.0f)
        return;
    const int x = qRound(event->localPos().x());
    const int y = qRound(event->localPos().y());
    moveScreen(QPoint(x - m_lastX, y - m_lastY));
    m_lastX = x;
    m_lastY = y;
}
