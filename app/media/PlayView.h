#pragma once

#include "VideoFrame.h"

#include <QElapsedTimer>
#include <QMatrix4x4>
#include <QOpenGLBuffer>
#include <QOpenGLExtraFunctions>
#include <QOpenGLWidget>
#include <QPixmap>

class QLabel;
class QOpenGLShaderProgram;

// The video surface of a player: draws shared I420 frames through three
// single-channel textures and a colour-converting shader. New pictures are
// drawn once per display frame at most, the newest of each view; one
// replaced before it was drawn is counted as dropped. The textures are made
// once per picture size and refreshed in place. It has a digital zoom
// (scale never below 1.0) and a pan offset in widget pixels that a drag at a
// scale above 1.0 moves. Also the person-region view. A device that sends
// JPEG pictures is shown in a label over the surface. GUI thread only.
//
// A view moved to another top-level window gets a new GL context: every GL
// object is made again in initializeGL and released when the old context
// goes. The frame is held, not copied, and survives the move; the player
// writes nothing into its planes while the view holds it.
class PlayView : public QOpenGLWidget, protected QOpenGLExtraFunctions
{
    Q_OBJECT

public:
    explicit PlayView(const QString& deviceId, QWidget* parent = nullptr);
    ~PlayView() override;

    QString getDeviceId() const { return m_deviceId; }
    float getScale() const { return m_scale; }
    void setScale(float scale);
    // The offset is in unscaled widget pixels; a scale of 1.0 or less keeps
    // the current scale.
    void setScreenOffset(const QPoint& offset, float scale);
    void moveScreen(QPoint delta);
    void updatePoint();
    QPoint getOffset() const { return QPoint(m_offsetX, m_offsetY); }
    // The frame held now; null before the first one.
    VideoFrameRef currentFrame() const { return m_frame; }
    // Pictures taken and pictures drawn at least once (a picture replaced
    // before a repaint is taken but not drawn).
    quint64 takenPictures() const { return m_taken; }
    quint64 paintedPictures() const { return m_painted; }
    // Pictures this view never drew: those replaced by a newer one before a
    // repaint, and those the model let go for a newer one before they
    // reached the view. The pictures held and not drawn yet are not counted.
    quint64 droppedPictures() const { return m_dropped; }
    // Draws the picture held into the view's frame buffer at once, for its
    // window to compose with nothing else repainted; false when the view is
    // not on screen with a frame buffer, and a repaint was asked instead, or
    // when it has no picture but JPEG ones (its label repaints).
    bool drawPicture();
    // After a picture was drawn: the one that came meanwhile becomes the one
    // held, for the next round.
    void takeNextPicture();
    // Puts a fence after the drawing handed to the rasteriser so far; false
    // when the context has no fences. drawingDone() is true once the drawing
    // before the fence is done (or when there is no fence), without waiting.
    bool fenceDrawing();
    bool drawingDone();
    // The view was not connected to its model for a while: the pictures
    // between the last one and the next are not its own, and are not
    // counted as dropped.
    void skipNextGap();

public slots:
    // Holds `frame` (releasing the previous one) and repaints; a null frame is
    // ignored.
    void onRefreshYuv(const VideoFrameRef& frame, long timeStamp);
    void onJpeg(const QByteArray& jpegData);
    // `region` in percent of the picture; a box that comes to 0 pixels wide
    // or high in this view is ignored.
    void onHumanRegion(const QRect& region, int tWidth, int tHeight);

protected:
    void initializeGL() override;
    void paintGL() override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void releaseGL();
    void deleteFence();
    // Notes that a picture came, for the rate of pictures.
    void noteArrival();
    // Shows the JPEG picture waiting in the label (a picture that does not
    // decode is left out).
    void showJpeg();

    QOpenGLBuffer m_vbo {QOpenGLBuffer::VertexBuffer};
    QOpenGLShaderProgram* m_program = nullptr;
    int m_texYLocation = -1;
    int m_texULocation = -1;
    int m_texVLocation = -1;
    float m_scale = 1.0f;
    int m_transformLocation = -1;
    GLuint m_textures[3] = {0, 0, 0};
    bool m_glReady = false;
    QMetaObject::Connection m_contextGone;
    // Whether the context has fences; the fence after the last drawing.
    bool m_hasFences = false;
    GLsync m_fence = nullptr;
    VideoFrameRef m_frame;
    // A picture that came before the one held was drawn; null when none.
    VideoFrameRef m_next;
    // The room of the textures in this context, and whether the picture
    // held is in them.
    QSize m_textureSize;
    bool m_uploaded = false;
    quint64 m_taken = 0;
    quint64 m_painted = 0;
    quint64 m_dropped = 0;
    // The model's number of the last picture, whether that picture was drawn,
    // and whether a gap before the next one counts.
    quint64 m_lastSequence = 0;
    // When the last picture came, and how often they come (milliseconds,
    // smoothed); a display frame until pictures say otherwise.
    QElapsedTimer m_arrival;
    double m_intervalMs = 16.0;
    bool m_drawn = false;
    bool m_countGap = true;
    QString m_deviceId;
    // The newest JPEG picture not shown yet; null when none.
    QByteArray m_jpegData;
    QLabel* m_jpegLabel = nullptr;
    QPixmap m_jpegPixmap;
    QMatrix4x4 m_transform;
    int m_offsetX = 0;
    int m_offsetY = 0;
    int m_lastX = 0;
    int m_lastY = 0;
    bool m_dragging = false;
};
