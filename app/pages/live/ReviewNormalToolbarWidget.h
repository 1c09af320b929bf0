#pragma once

#include <QFrame>
#include <QMap>

class IconButton;
class QButtonGroup;

// The live card tool bar's normal page: pause, sound, instant replay,
// digital zoom and stream, emitted by their live tool ids (10 to 14). The
// buttons are drawn at the bar's height. GUI thread only.
class ReviewNormalToolbarWidget : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kPlayId = 10;
    static constexpr int kVoiceId = 11;
    static constexpr int kPlaybackId = 12;
    static constexpr int kScaleId = 13;
    static constexpr int kStreamId = 14;

    explicit ReviewNormalToolbarWidget(QWidget* parent = nullptr);

    // The button of a tool id, or nullptr for an id not on this page.
    IconButton* button(int btnId) const { return m_buttons.value(btnId); }

signals:
    void sendBtnClicked(int btnId);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QButtonGroup* m_group = nullptr;
    QMap<int, IconButton*> m_buttons;
};
