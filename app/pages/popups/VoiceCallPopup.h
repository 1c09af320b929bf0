#pragma once

#include <QString>
#include <QWidget>

class BaseListWidget;
class VoiceCallItemWidget;

// The pop-up at the lower right of the main window with one card per
// calling device, newest first; at most one call is in conversation. The
// main window passes it the device of every call event (addVoiceCall),
// fixes its width, caps its height and places it (updatePos). Hidden while
// no call rings. GUI thread only.
class VoiceCallPopup : public QWidget
{
    Q_OBJECT

public:
    explicit VoiceCallPopup(QWidget* parent = nullptr);

    // A device that already has a card changes nothing (its ring is not
    // restarted).
    void addVoiceCall(const QString& deviceId);
    void updatePos();
    // Ends every call, taken or ringing, as its hang-up button does.
    void endAllCalls();

    QString currentCall() const { return m_currentCall; }
    BaseListWidget* listWidget() const { return m_listWidget; }
    VoiceCallItemWidget* callItem(const QString& deviceId) const;

public slots:
    void onRequestCall(const QString& deviceId);
    void onItemWidgetClose(const QString& deviceId);
    void onDevicePixmapChange(const QString& deviceId);

private:
    void addItemWidget(const QString& deviceId);
    void resizeToRows();
    void scrollToCurrentCall();

    BaseListWidget* m_listWidget = nullptr;
    QString m_currentCall;
};
