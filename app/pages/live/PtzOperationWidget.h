#pragma once

#include "WCallbackObject.h"
#include "win_types.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class IconButton;
class PTZButton;
class QFrame;
class QLabel;
class QSlider;
class QTimer;
class ReviewPlayCardWidget;

// The live side bar's pan-tilt-zoom page. It drives the camera of the card it
// is given straight through the library: a direction pad that moves while a
// cell is held (every release sends a stop), the centre for the self-check, a
// sensitivity slider for the speed, and a zoom control that runs the zoom
// motor of a one-lens camera, or zooms digitally on a camera with two lenses
// and switches lens at the ends of the range.
//
// GUI thread only. Answers reach the panel only through GuiThread, guarded by
// a QPointer, and the panel's own registrations are withdrawn when it dies, so
// an answer that comes after the panel is gone touches nothing.
class PtzOperationWidget : public QWidget, public WCallbackObject
{
    Q_OBJECT

public:
    static constexpr int kStep = 360;
    static constexpr int kZoomIntervalMs = 100;
    static constexpr double kZoomStep = 0.2;
    static constexpr int kSwitchGuardMs = 3000;

    explicit PtzOperationWidget(QWidget* parent = nullptr);
    ~PtzOperationWidget() override;

    // Null for none. A new card ends a running zoom and any lens switch under
    // way; the zoom control is shown for a card in normal live play whose
    // camera has a zoom motor or two lenses to zoom across.
    void setCurPlayCardWidget(ReviewPlayCardWidget* card);
    ReviewPlayCardWidget* curPlayCardWidget() const;

    PTZButton* pad() const { return m_pad; }
    QSlider* sensitivitySlider() const { return m_slider; }
    IconButton* enlargeButton() const { return m_enlargeBtn; }
    IconButton* lessenButton() const { return m_lessenBtn; }
    QFrame* zoomFrame() const { return m_zoomFrame; }
    // Shows or hides the zoom control and its title, whatever the card.
    void setZoomControlVisible(bool visible);

    bool isZooming() const { return m_zoomTimerId != 0; }
    bool isSwitchingLens() const { return m_switchingLens; }
    int currentLensIndex() const { return m_curLensIndex; }
    double currentScale() const { return m_curScale; }
    double maximumScale() const { return m_maxScale; }

signals:
    void sendClosePtz();

public slots:
    void onPTZBtnPressed(int cell);
    void onPTXBtnReleased(int cell);
    void onPtzDirectionCallBack(bool state);
    void onFocalEnlargeBtnPressed();
    void onFocalEnlargeBtnReleased();
    void onFocalLessenBtnPressed();
    void onFocalLessenBtnReleased();
    void onSwitchLensTimeout();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    // A card is set, plays and is not in a tour.
    bool canOperate() const;
    QString deviceId() const;
    void fetchLensInfo();
    // Two lenses with usable focal values: their ratio is the digital range.
    bool hasLensZoom() const;
    void startZoom();
    void zoom();
    void endZoom();
    void stopZoomTimer();
    bool switchLens(const QString& deviceId, int lensId);
    int getCurLensIndex(const QString& deviceId) const;
    void sendStep(int cell);

    QPointer<ReviewPlayCardWidget> m_card;
    PTZButton* m_pad = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_zoomTitle = nullptr;
    QFrame* m_zoomFrame = nullptr;
    IconButton* m_enlargeBtn = nullptr;
    IconButton* m_lessenBtn = nullptr;
    QTimer* m_switchGuard = nullptr;

    int m_speed = 1;
    bool m_pressed = false;
    int m_pressedCell = -1;
    bool m_stepReady = true;
    int m_lensKind = 0;
    std::vector<win::LensProp> m_lenses;
    win::CtrlLenFocalLengthDir m_direction = win::LenFocalLengthEnlarge;
    double m_maxScale = 1.0;
    double m_curScale = 1.0;
    int m_curLensIndex = 0;
    int m_zoomTimerId = 0;
    bool m_switchingLens = false;
    // Tells the answer of the switch under way from a late one of an earlier
    // switch or card.
    quint64 m_switchSerial = 0;
};
