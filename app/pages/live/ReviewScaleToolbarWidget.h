#pragma once

#include <QFrame>

class IconButton;
class QHBoxLayout;
class QLabel;
class QSlider;

// The live card tool bar's digital-zoom page: a zoom slider from 1x to 8x
// with lessen, enlarge and close buttons, and a label that floats above the
// slider's handle. GUI thread only.
class ReviewScaleToolbarWidget : public QFrame
{
    Q_OBJECT

public:
    explicit ReviewScaleToolbarWidget(QWidget* parent = nullptr);

    // Back to 1x on entering the zoom.
    void onEnter();

    QSlider* slider() const { return m_slider; }
    QLabel* valueLabel() const { return m_valueLabel; }

signals:
    void sendQuitScale();
    void sendScaleChange(int value);

public slots:
    void onSlideValueChange(int value);
    void onLessenBtnClicked();
    void onEnlargeBtnClicked();
    void onCloseBtnClicked();
    void updateValuePos();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QHBoxLayout* m_layout = nullptr;
    QSlider* m_slider = nullptr;
    IconButton* m_lessen = nullptr;
    IconButton* m_enlarge = nullptr;
    IconButton* m_close = nullptr;
    QLabel* m_valueLabel = nullptr;
};
