#pragma once

#include "PlayModel.h"
#include "PlayView.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

// The unit through which a play window shows one device: a PlayModel, the
// main PlayView and, on demand, the person-region view. It forwards commands
// to the model, keeps the three speed factors and relays the model's state
// signals under the device id. GUI thread only.
//
// The views are made without a parent, but a window may adopt them; the
// controller deletes only the views that still exist.
class PlayController : public QObject
{
    Q_OBJECT

public:
    PlayController(const QString& deviceId, win::PlayStreamType type, QObject* parent = nullptr);
    ~PlayController() override;

    QString getDeviceId() const { return m_deviceId; }
    PlayView* getView() const { return m_view.data(); }
    PlayView* getHumanView(QWidget* parent);
    void removeHumanView();
    PlayModel* getModel() const { return m_model; }
    win::PlayStreamType getPlayType() const { return m_playType; }

    void connectView();
    void disconnectView();

    bool startPlay();
    bool startPlay(bool mute);
    bool startPlay(const QDateTime& time);
    bool startPlay(const QDateTime& time, win::PlayStreamType type);
    bool seekPlay(const QDateTime& time);
    bool seekPlay(const QDateTime& time, win::PlayStreamType type);
    bool stopPlay();
    bool pausePlay();
    bool resumePlay();

    void setBasicSpeed(double speed);
    void setRecordSpeed(double speed);
    void setEventSpeed(double speed);
    double getBasicSpeed() const { return m_basicSpeed; }
    double getRecordSpeed() const { return m_recordSpeed; }
    double getEventSpeed() const { return m_eventSpeed; }
    void setPlaybackType(bool isEvent);

    bool openTalk();
    bool closeTalk();
    bool getTalkState();

    bool startLocalRecord(const QString& path);
    // The player's answer: true only when a recording was stopped and kept.
    bool stopLocalRecord();
    bool isRecording();
    // The local recording's file could not be written: it is gone, and
    // stopLocalRecord() will answer false.
    bool recordFailed();

    bool getVoiceState();
    void setVoiceState(bool on);

    bool switchStream();
    bool switchStream(win::CodeStreamType type);
    bool isMainStream();
    win::PlayStatus getPlayStatus();

signals:
    void sendTimeStamp(const QString& deviceId, long timeStamp);
    void sendPlayStateChange(const QString& deviceId, win::PlayStatus playState);
    void sendStreamChange(const QString& deviceId, win::CodeStreamType streamId);
    void sendTalkStateChange(const QString& deviceId, bool talking);

public slots:
    void onHumanRegion(const QRect& region, int tWidth, int tHeight);

private:
    void updatePlaySpeed();

    QString m_deviceId;
    win::PlayStreamType m_playType;
    QPointer<PlayView> m_view;
    QPointer<PlayView> m_humanView;
    PlayModel* m_model = nullptr;
    bool m_eventPlayback = false;
    double m_basicSpeed = 1.0;
    double m_recordSpeed = 1.0;
    double m_eventSpeed = 1.0;
};
