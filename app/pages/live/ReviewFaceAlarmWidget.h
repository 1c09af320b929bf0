#pragma once

#include "AlarmEventInfo.h"
#include "win_types.h"

#include <QWidget>

class BaseListWidget;
class QLabel;

// The face-capture tab of the live side bar: every face-recognition notice
// of the account that names a face becomes an entry at the top of the list,
// kept until the widget goes (logout); only the newest kKeptFaces entries
// stay, an older one goes with its picture, while the count still counts
// every face seen. GUI thread only.
class ReviewFaceAlarmWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ReviewFaceAlarmWidget(QWidget* parent = nullptr);

    void addFaceEvent(const AlarmEventInfo& info);
    void setFaceNum(int n);
    int faceNum() const { return m_faceNum; }
    QString countText() const;
    BaseListWidget* listWidget() const { return m_listWidget; }

    static constexpr int kKeptFaces = 200;

public slots:
    void onDeviceEventNotice(const QString& deviceId, const win::DeviceEventInfo& eInfo);
    // A fetched face picture reaches every entry of that face id; a face id
    // without an entry is ignored.
    void onImageDownFinished(const QString& fileId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The side bar is narrow: the title takes the room the count leaves and
    // steps its size down from 20 px rather than being cut; where even 12 px
    // does not fit, it is elided and the whole title is its tool tip.
    void fitTitle();

    QString m_titleText;
    QLabel* m_title = nullptr;
    QLabel* m_countLabel = nullptr;
    BaseListWidget* m_listWidget = nullptr;
    int m_faceNum = 0;
};
