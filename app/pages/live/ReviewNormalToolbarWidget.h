#pragma once

#include "LiveTool.h"

#include <QFrame>
#include <QMap>

class IconButton;
class QButtonGroup;

// The live card tool bar's normal page: pause, sound, instant replay,
// digital zoom and stream, emitted by their live tool ids (LiveTool). The
// buttons are drawn at the bar's height. GUI thread only.
class ReviewNormalToolbarWidget : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kPlayId = LiveTool::Play;
    static constexpr int kVoiceId = LiveTool::Voice;
    static constexpr int kPlaybackId = LiveTool::Replay;
    static constexpr int kScaleId = LiveTool::Zoom;
    static constexpr int kStreamId = LiveTool::Stream;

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
