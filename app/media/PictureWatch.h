#pragma once

#include "win_media_types.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class PlayController;
class QTimer;

// Watches one player for a picture that stopped coming. Between two
// pictures the library only says that it waits for data, and it gives a
// stream up only after minutes; a play card decides much earlier, by its own
// clock: while the player plays (opening or playing, not paused), no new
// picture for `waitMs` after a picture was shown is reported as waiting,
// taken back at the next picture; no picture for `lostMs` since the last one
// (`firstLostMs` for a stream that has shown none yet) is reported as lost,
// once, and the watch rests until the player opens a stream again or shows a
// picture. Only pictures count: seeks and state reports move nothing.
//
// GUI thread only.
class PictureWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr int kWaitMs = 5000;
    static constexpr int kLostMs = 20000;
    static constexpr int kFirstLostMs = 30000;

    explicit PictureWatch(QObject* parent = nullptr);

    // Follows `player` (null: none) from now on; the previous player's
    // waiting, if reported, is taken back.
    void watch(PlayController* player);
    bool isWaiting() const { return m_waiting; }
    // While a stream is watched: milliseconds since its last picture, or
    // since it opened before its first one; -1 otherwise.
    qint64 sinceLastPicture() const;

    // The limits of every watch; a negative value restores the usual one.
    static void setLimits(int waitMs, int lostMs, int firstLostMs);

signals:
    // True: the picture on show stopped; false: a new one came (or the
    // player paused or stopped).
    void sendWaiting(bool waiting);
    // No picture for too long: the stream is to be treated as lost.
    void sendLost();

private:
    void onPicture();
    void onPlayState(const QString& deviceId, win::PlayStatus state);
    void check();
    void begin(bool picture);
    // Rests until the next stream; takes a waiting back when `tell`.
    void rest(bool tell);
    void setWaiting(bool waiting);

    QPointer<PlayController> m_player;
    QTimer* m_tick = nullptr;
    QElapsedTimer m_since;
    bool m_running = false;
    bool m_picture = false;
    bool m_waiting = false;
};
