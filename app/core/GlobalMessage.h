#ifndef WARDEYE_GLOBALMESSAGE_H
#define WARDEYE_GLOBALMESSAGE_H

#include <QObject>
#include <QString>

class QWidget;

// The program-wide signal hub: pages ask the main window for things they do
// not own (a widget shown full-window, the playback page for a device).
// Senders and receivers all live on the GUI thread, so delivery is direct.
// A singleton created on the first getInstance() and never deleted.
class GlobalMessage : public QObject
{
    Q_OBJECT
public:
    static GlobalMessage* getInstance();

signals:
    void sendLogout();
    // Emitted with result 0 before the main window closes on the user's
    // quit; a receiver that sets a non-zero result keeps the window open.
    void sendSystemQuit(int& result);
    void sendFullWidget(QWidget* widget);
    void sendRecordVideo(const QString& deviceId);
    // The session ends: every live card that records locally ends its
    // recording without a notice of its own, and adds it to `saved` or, when
    // the file could not be kept, to `failed`.
    void sendStopLocalRecords(int& saved, int& failed);

private:
    explicit GlobalMessage(QObject* parent = nullptr);

    static GlobalMessage* m_instance;
};

#endif // WARDEYE_GLOBALMESSAGE_H
