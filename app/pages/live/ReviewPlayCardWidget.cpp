#include "ReviewPlayCardWidget.h"

#include "AudioPlay.h"
#include "FileUtils.h"
#include "Clock.h"
#include "GlobalMessage.h"

#include "DeviceListFailureView.h"
#include "DeviceManager.h"
#include "IconButton.h"
#include "IconLabel.h"
#include "LiveTool.h"
#include "MenuWidget.h"
#include "MsgTipDialog.h"
#include "MsgTipToast.h"
#include "PlayController.h"
#include "PlayView.h"
#include "RecordStatusLightWidget.h"
#include "ReviewPlaybackToolbarWidget.h"
#include "ReviewPlayerManager.h"
#include "ReviewRecordToolbarWidget.h"
#include "SdkManager.h"
#include "ShadowTextLabel.h"
#include "PictureWatch.h"
#include "TalkingWidget.h"
#include "VideoTourManager.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QStackedWidget>
#include <QStorageInfo>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>
#include <utility>

namespace {

constexpr int kMargin = 2;
// The device's power-mode field: bit 1 says it wakes on request.
constexpr int kWakeOnRequest = 2;

constexpr int kHideMs = 3000;
constexpr int kInstantReplaySecs = 300;

// The overlay tool bar's size follows the card's height: the first step
// whose height the card does not pass. kInner stands for the card's inner
// width; kEighth for an eighth of its width (zoom) or height (recording and
// replay).
constexpr int kInner = -1;
constexpr int kEighth = -2;
struct BarStep
{
    int maxCardHeight;
    int width;
    int height;
};
constexpr int kAnyHeight = std::numeric_limits<int>::max();
constexpr BarStep kNormalBar[] = {{199, 180, 32},
                                  {319, 210, 34},
                                  {439, 240, 36},
                                  {559, 270, 38},
                                  {kAnyHeight, 300, 40}};
constexpr BarStep kScaleBar[] = {{319, kInner, kEighth}, {439, 400, 55}, {599, 420, 70}, {kAnyHeight, 444, 80}};
constexpr BarStep kRecordBar[] = {{207, kInner, 26}, {391, kInner, kEighth}, {kAnyHeight, kInner, 48}};
// The bar of normal play, and the zoom bar at its largest, float a third of
// their height above the card's lower edge.
constexpr int kScaleBarFloats = 80;

template <std::size_t N>
const BarStep& barStep(const BarStep (&steps)[N], int cardHeight)
{
    for (const BarStep& step : steps) {
        if (cardHeight <= step.maxCardHeight)
            return step;
    }
    return steps[N - 1];
}

// The overlays' places from the card's upper right corner.
constexpr int kCornerInset = 10;
constexpr int kTopRowY = 8;
constexpr int kNameRight = 32;
constexpr int kSecondRowY = 30;
constexpr int kTourLabelY = 35;
constexpr int kSwitchRight = 37;
// The recording light's left edge: a twelfth of the width, within these.
constexpr int kLightLeftMin = 10;
constexpr int kLightLeftMax = 35;
constexpr int kLightMinFromWidth = 120;
constexpr int kLightMaxFromWidth = 432;

bool isAwake(int status)
{
    return status == EN_ZJ_DEVICE_STATUS_ONLINE || status == EN_ZJ_DEVICE_STATUS_AWAKE;
}

std::function<QDateTime()>& captureClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

QDateTime captureTime()
{
    return captureClock() ? captureClock()() : Clock::now();
}

std::function<qint64(const QString&)>& freeSpaceProbe()
{
    static std::function<qint64(const QString&)> probe;
    return probe;
}

// A recording is stopped when its disk has less room than this: the end of
// the file (its index) still has to be written.
constexpr qint64 kRecordingSpareBytes = 512 * 1024;
constexpr int kRecordSpaceCheckMs = 1000;

// The disk holding `folder` has no room left for a recording; false when it
// cannot tell.
bool recordingDiskFull(const QString& folder)
{
    if (freeSpaceProbe())
        return freeSpaceProbe()(folder) < kRecordingSpareBytes;
    const QStorageInfo storage(folder);
    return storage.isValid() && storage.isReady() && storage.bytesAvailable() < kRecordingSpareBytes;
}

// A file can be made in `folder`: the permission bits do not tell (a
// read-only mount, the superuser), only making one does.
bool recordingFolderTakesFiles(const QString& folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".wardeye-record-XXXXXX")));
    return probe.open();
}

// `path`, or the first of `<stem>_1.mp4`, `<stem>_2.mp4`, ... at which
// nothing stands (a link to nowhere counts as something).
QString freeRecordingPath(const QString& path)
{
    const QFileInfo wanted(path);
    const QString stem = wanted.absolutePath() + QLatin1Char('/') + wanted.completeBaseName();
    const QString extension = wanted.suffix().isEmpty() ? QString() : QLatin1Char('.') + wanted.suffix();
    QString candidate = path;
    for (int n = 1; n < 10000; ++n) {
        const QFileInfo info(candidate);
        if (!info.exists() && !info.isSymLink())
            return candidate;
        candidate = stem + QLatin1Char('_') + QString::number(n) + extension;
    }
    return path;
}

// A lost live stream is tried again this often; each pane of the grid waits
// a step more than the one before it, over at most this many panes, so that
// a whole grid does not ask the cloud at once when it comes back.
constexpr int kLostRetryMs = 30000;
constexpr int kLostRetryStepMs = 400;
constexpr int kLostRetrySteps = 25;

struct LostRetryTiming
{
    int intervalMs = kLostRetryMs;
    int stepMs = kLostRetryStepMs;
};

LostRetryTiming& lostRetryTiming()
{
    static LostRetryTiming timing;
    return timing;
}

// What a recording left at `path` once it ended: the SDK removes the file of
// a recording it could not complete.
bool recordingKept(const QString& path)
{
    const QFileInfo file(path);
    return file.isFile() && file.size() > 0;
}

} // namespace

ReviewPlayCardWidget::ReviewPlayCardWidget(QWidget* parent) : QPushButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    // A push button keeps its text height; a pane fills its grid cell.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(1, 1);
    setStyleSheet(QStringLiteral(".ReviewPlayCardWidget{border-style:solid;border-width:2px;border-color:#424242}"
                                 ".ReviewPlayCardWidget:checked{border-color:#5A80E5}"));

    m_stack = new QStackedWidget(this);
    m_mask = new PlayMask(m_stack);
    m_mask->setStyleSheet(QStringLiteral(".PlayMask{background:#424242}"));
    m_mask->setState(DeviceListFailureView::cardMaskState(PlayMask::NoDevice));
    m_stack->addWidget(m_mask);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(0);
    layout->addWidget(m_stack);

    m_closeBtn = new IconButton(QStringLiteral("play_close"), this);
    m_closeBtn->setFixedSize(16, 16);
    m_closeBtn->setIconSize(12, 12);
    m_closeBtn->setMaskColor(QColor(0, 0, 0), 0.6);
    m_closeBtn->setToolTip(tr("btn_text_closure_closure"));
    m_closeBtn->hide();

    // White over the picture, legible on any picture through its dark halo.
    m_nameLabel = new ShadowTextLabel(this);
    m_nameLabel->setFixedHeight(16);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setStyleSheet(QStringLiteral("QLabel{color:#FFFFFF;font-size:12px;background:transparent}"
                                              "QLabel:hover{background:rgba(0,0,0,153)}"));
    m_nameLabel->hide();

    m_talkingWidget = new TalkingWidget(this);
    m_talkingWidget->hide();
    m_recordLight = new RecordStatusLightWidget(this);
    m_recordLight->setFixedSize(10, 10);
    m_recordLight->hide();
    m_tourLabel = new IconLabel(QStringLiteral("label_tour"), this);
    m_tourLabel->setFixedSize(22, 22);
    m_tourLabel->setToolTip(tr("text_equipment_patrolling"));
    m_tourLabel->hide();

    // The two round buttons of picture-in-picture.
    auto roundButton = [this](const QString& icon, const QString& tip) {
        auto* button = new IconButton(icon, this);
        button->setCheckable(true);
        button->setFixedSize(24, 24);
        button->setRadius(12);
        button->setToolTip(tip);
        button->hide();
        return button;
    };
    m_popupBtn = roundButton(QStringLiteral("play_popup_play"), tr("tooltip_menu_item_turn_on_picture-in-picture"));
    m_popupBtn->setMaskColor(QColor(0, 0, 0), 0.6);
    m_switchBtn = roundButton(QStringLiteral("play_popup_switch"), tr("tooltip_menu_item_switch_screen"));

    // Created once: its connections last as long as the card.
    m_toolbar = new ReviewPlayToolbarWidget(this);
    m_toolbar->hide();
    m_hideTimer = new QTimer(this);
    m_recordSpaceTimer = new QTimer(this);
    connect(m_recordSpaceTimer, &QTimer::timeout, this, &ReviewPlayCardWidget::checkRecording);
    m_hideTimer->setSingleShot(true);
    m_hideTimer->setInterval(kHideMs);

    setMouseTracking(true);
    m_stack->setMouseTracking(true);

    connect(m_mask, &PlayMask::sendBtnClicked, this, &ReviewPlayCardWidget::onMaskBtnClicked);
    connect(m_closeBtn, &IconButton::clicked, this, &ReviewPlayCardWidget::onCloseBtnClicked);
    connect(m_popupBtn, &IconButton::clicked, this, &ReviewPlayCardWidget::onPopupPlayBtnClicked);
    connect(m_switchBtn, &IconButton::clicked, this, &ReviewPlayCardWidget::onPopupSwitchBtnClicked);
    connect(m_toolbar, &ReviewPlayToolbarWidget::sendBtnClicked, this, &ReviewPlayCardWidget::onToolBtnClicked);
    connect(m_toolbar, &ReviewPlayToolbarWidget::sendQuitScale, this, &ReviewPlayCardWidget::onQuitScale);
    connect(m_toolbar, &ReviewPlayToolbarWidget::sendQuitScale, this, &ReviewPlayCardWidget::sendQuitScale);
    connect(m_toolbar, &ReviewPlayToolbarWidget::sendScaleChange, this, &ReviewPlayCardWidget::onScaleChange);
    connect(m_toolbar, &ReviewPlayToolbarWidget::sendStopRecord, this, &ReviewPlayCardWidget::onStopRecord);
    connect(m_toolbar, &ReviewPlayToolbarWidget::sendCloseRecordPlay, this, &ReviewPlayCardWidget::onCloseRecordPlay);
    connect(m_hideTimer, &QTimer::timeout, this, &ReviewPlayCardWidget::onTimeout);
    connect(DeviceManager::getInstance(), &DeviceManager::sendDeviceListFailed, this, [this] {
        if (!hasDevice())
            m_mask->setState(DeviceListFailureView::cardMaskState(PlayMask::NoDevice));
    });

    m_lostRetryTimer = new QTimer(this);
    m_lostRetryTimer->setSingleShot(true);
    connect(m_lostRetryTimer, &QTimer::timeout, this, &ReviewPlayCardWidget::retryLostStream);
    connect(GlobalMessage::getInstance(), &GlobalMessage::sendStopLocalRecords, this, [this](int& saved, int& failed) {
        if (m_playType != LocalRecord || m_recordPath.isEmpty())
            return;
        bool kept = false;
        endLocalRecord(RecordEnd::SessionEnd, &kept);
        ++(kept ? saved : failed);
        setPlayType(Normal);
    });
    connect(SdkManager::getInstance(), &SdkManager::sendCloudConnectionChange, this, [this](bool connected) {
        if (connected && isStreamLostShown())
            m_lostRetryTimer->start(lostRetryTiming().stepMs * (property("index").toInt() % kLostRetrySteps));
    });

    m_stallWatch = new PictureWatch(this);
    connect(m_stallWatch, &PictureWatch::sendWaiting, this, &ReviewPlayCardWidget::onStallWaiting);
    connect(m_stallWatch, &PictureWatch::sendLost, this, &ReviewPlayCardWidget::onStallLost);
    ReviewPlaybackToolbarWidget* replay = m_toolbar->playbackPage();
    connect(replay, &ReviewPlaybackToolbarWidget::sendReplayAnswer, this, [this](int answer) {
        if (hasDevice() && m_playType == InstantReplay)
            showReplayAnswer(answer);
    });
    connect(replay, &ReviewPlaybackToolbarWidget::sendReplayLost, this, &ReviewPlayCardWidget::showReplayLost);
}

ReviewPlayCardWidget::~ReviewPlayCardWidget()
{
    // The grid tells the tour when its cards go.
    stopTour();
    removePlay();
}

QString ReviewPlayCardWidget::getDeviceId() const
{
    return m_player ? m_player->getDeviceId() : QString();
}

win::PlayStatus ReviewPlayCardWidget::getPlayStatus() const
{
    return m_player ? m_player->getPlayStatus() : win::PlayIdle;
}

PlayView* ReviewPlayCardWidget::getPlayView() const
{
    return m_player ? m_player->getView() : nullptr;
}

PlayMask::MaskState ReviewPlayCardWidget::getMaskState() const
{
    return m_mask->getMaskState();
}

bool ReviewPlayCardWidget::isPlaying() const
{
    if (!hasDevice())
        return false;
    PlayView* view = getPlayView();
    return (view && m_stack->currentWidget() == view) || getPlayStatus() > win::PlayOpening;
}

bool ReviewPlayCardWidget::isNormalPlaying() const
{
    return hasDevice() && m_playType == Normal;
}

bool ReviewPlayCardWidget::isTourPlaying() const
{
    return hasDevice() && m_playType == Tour;
}

bool ReviewPlayCardWidget::isCanSwitchDevice() const
{
    return !hasDevice() || isNormalPlaying();
}

bool ReviewPlayCardWidget::isCanDrag() const
{
    return property("splitNum").toInt() >= 2 && hasDevice() && m_playType != Scale && m_playType != Tour
           && m_playType != PopupPlay;
}

bool ReviewPlayCardWidget::isCanDrop() const
{
    return !hasDevice() || (m_playType != Scale && m_playType != Tour);
}

bool ReviewPlayCardWidget::setPlayDevice(const QString& deviceId)
{
    qInfo().noquote() << QStringLiteral("startplayDevice") << deviceId << QStringLiteral("Window")
                      << property("index").toInt();
    if (hasDevice() && getDeviceId() == deviceId)
        return true;
    DeviceManager* model = DeviceManager::getInstance();
    if (!model->getDeviceInfo(deviceId))
        return false;
    ReviewPlayerManager* pool = ReviewPlayerManager::getInstance();
    // Two cards on one pooled player would delete it under each other.
    if (pool->getPlayer(deviceId)) {
        qWarning().noquote() << QStringLiteral("设备已在其他窗口播放") << deviceId;
        return false;
    }

    model->setPlayState(deviceId, true);
    removePlay();
    PlayController* player = pool->getPlayPlayer(deviceId);
    if (!player) {
        qWarning().noquote() << QStringLiteral("未成功创建播放器") << deviceId;
        model->setPlayState(deviceId, false);
        return false;
    }
    m_player = player;
    connect(player, &PlayController::sendPlayStateChange, this, &ReviewPlayCardWidget::onPlayStateChange);
    connect(player, &PlayController::sendTalkStateChange, this, &ReviewPlayCardWidget::onTalkStateChange);
    connect(player, &PlayController::sendStreamChange, this, &ReviewPlayCardWidget::onStreamChange);
    m_stallWatch->watch(player);
    // The view joins the stack with the stream's first picture: in a window
    // before that, it would make a GL context that the mask at once lets go.
    if (PlayView* view = player->getView())
        view->setMouseTracking(true);
    setPlayType(Normal);

    // No stream comes while the cloud is out of reach: the card shows the
    // loss at once and plays again when the cloud is back, as a card that
    // lost its stream does, rather than loading until a tour's next step.
    if (isChanPlay()) {
        updatePlayStream();
        if (!SdkManager::getInstance()->isCloudConnected() || !startPlay())
            showStreamLost();
    }

    if (DeviceInfo* device = model->getDeviceInfo(deviceId))
        setNameText(device->getDeviceName());
    m_closeBtn->show();
    m_nameLabel->show();
    placeOverlays();
    updatePopupPlayState();
    return true;
}

void ReviewPlayCardWidget::removeLeftDevice()
{
    if (!hasDevice())
        return;
    removePlay();
    setMaskState(PlayMask::DeviceLeft);
}

void ReviewPlayCardWidget::removePlay()
{
    if (!hasDevice())
        return;
    const QString deviceId = getDeviceId();
    qInfo().noquote() << QStringLiteral("移除播放设备") << deviceId << QStringLiteral("窗口")
                      << property("index").toInt();
    disconnect(m_player, nullptr, this, nullptr);
    m_stallWatch->watch(nullptr);
    popupOff();
    // The replay bar lets go of the player before the pool deletes it.
    if (m_playType == InstantReplay)
        m_toolbar->stopPlayback();
    stopPlay();
    setMaskState(PlayMask::NoDevice);
    if (PlayView* view = m_player->getView())
        m_stack->removeWidget(view);
    ReviewPlayerManager::getInstance()->removePlay(deviceId);
    m_player = nullptr;
    DeviceManager::getInstance()->setPlayState(deviceId, false);

    m_closeBtn->hide();
    setPlayType(Normal);
    m_nameLabel->hide();
    m_recordLight->hide();
    m_talkingWidget->hide();
    m_hideTimer->stop();
    m_toolbar->hide();
    m_popupBtn->hide();
    m_switchBtn->hide();
    emit sendToolStateChange();
}

bool ReviewPlayCardWidget::isChanPlay()
{
    if (!hasDevice())
        return false;
    DeviceInfo* device = DeviceManager::getInstance()->getDeviceInfo(getDeviceId());
    if (!device)
        return false;
    if (!device->isOnline()) {
        PlayMask::MaskState state = PlayMask::DeviceOffline;
        if (device->has4GCard()) {
            if (!device->isPlat4GCard())
                state = PlayMask::UnauthorizedCard;
            else if (!device->has4GTraffic())
                state = PlayMask::TrafficExhausted;
        }
        setMaskState(state);
        return false;
    }
    const int status = device->getDeviceState();
    if (isAwake(status)) {
        setMaskState(PlayMask::LoadingLive);
        return true;
    }
    if (status == EN_ZJ_DEVICE_STATUS_SLEEP)
        showSleeping();
    return false;
}

void ReviewPlayCardWidget::showSleeping()
{
    setMaskState(PlayMask::DeviceSleeping);
    DeviceMainInfo* info = DeviceManager::getInstance()->getDeviceMainInfo(getDeviceId());
    if (info && (info->powerMode & kWakeOnRequest))
        m_mask->showBtn(tr("status_text_wake_up_device"));
}

bool ReviewPlayCardWidget::startPlay()
{
    qInfo().noquote() << QStringLiteral("开始播放设备") << getDeviceId();
    if (!m_player)
        return false;
    const bool started = m_player->startPlay();
    m_toolbar->setVoiceState(m_player->getVoiceState());
    emit sendToolStateChange();
    return started;
}

void ReviewPlayCardWidget::stopPlay()
{
    qInfo().noquote() << QStringLiteral("结束播放") << getDeviceId();
    if (!m_player)
        return;
    PlayView* view = getPlayView();
    if (isPlaying() && view && view->isVisible())
        storeAliveImage();
    // A local recording ends with its stream: the card leaves the recording
    // state rather than claiming to record a stopped stream.
    if (m_playType == LocalRecord)
        setPlayType(Normal);
    m_player->stopPlay();
}

void ReviewPlayCardWidget::storeAliveImage()
{
    PlayView* view = getPlayView();
    // A view behind a mask has no picture (and would make a GL context to
    // draw one).
    if (!view || m_stack->currentWidget() != view)
        return;
    QPixmap picture(m_stack->size());
    picture.fill(Qt::black);
    view->render(&picture);
    DeviceManager::getInstance()->setAliveImage(getDeviceId(), picture);
}

void ReviewPlayCardWidget::setMaskState(PlayMask::MaskState state)
{
    popupOff();
    m_mask->setState(DeviceListFailureView::cardMaskState(state));
    m_stack->setCurrentWidget(m_mask);
    // A view behind the mask keeps no GL context, frame buffer or textures:
    // taken out of its window it lets them go, and makes them again when it
    // shows the next picture.
    if (PlayView* view = getPlayView(); view && view->parentWidget()) {
        m_stack->removeWidget(view);
        view->setParent(nullptr);
    }
    m_mask->hideBtn();
    updatePopupPlayState();
    emit sendToolStateChange();
}

void ReviewPlayCardWidget::updatePlayStream()
{
    const auto choose = [this] {
        const int panes = property("splitNum").toInt();
        const bool large = panes == SplitScreen_1 || panes == SplitScreen_4
                           || (panes == SplitScreen_8 && property("index").toInt() == 0);
        m_player->switchStream(large ? win::CodeStreamMain : win::CodeStreamSub);
    };
    // An idle player only stores the choice, so the start that follows opens
    // the stream of this pane size at once, not the main stream first (a
    // whole main stream's decoder and pictures for every small pane).
    if (m_player && getPlayStatus() == win::PlayIdle)
        choose();
    QTimer::singleShot(10, this, [this, choose] {
        if (m_player)
            choose();
    });
}

void ReviewPlayCardWidget::updateDeviceInfo()
{
    if (!hasDevice())
        return;
    if (DeviceMainInfo* info = DeviceManager::getInstance()->getDeviceMainInfo(getDeviceId()))
        setNameText(info->name);
}

void ReviewPlayCardWidget::setDeviceOnlineState(EN_ZJ_DEVICE_STATUS status)
{
    if (m_playType == InstantReplay || !hasDevice())
        return;
    if (status == EN_ZJ_DEVICE_STATUS_SLEEP) {
        stopPlay();
        showSleeping();
    } else if (isAwake(status)) {
        if (isPlaying())
            return;
        const QString deviceId = getDeviceId();
        QTimer::singleShot(200, this, [this, deviceId] {
            if (getDeviceId() != deviceId || isPlaying())
                return;
            if (isChanPlay()) {
                updatePlayStream();
                startPlay();
            }
        });
    } else {
        stopPlay();
        setMaskState(PlayMask::DeviceOffline);
    }
}

void ReviewPlayCardWidget::setPlayType(PlayType type)
{
    if (m_playType == type)
        return;
    qInfo().noquote() << QStringLiteral("设备播放类型") << type << QStringLiteral("窗口") << property("index").toInt();
    int replay = ReviewPlaybackToolbarWidget::NoPlayer;
    if (type == InstantReplay && hasDevice()) {
        stopPlay();
        replay = startReplay();
        if (replay < 0)
            return;
    }
    const PlayType previous = m_playType;
    m_playType = type;
    // Whatever ends the recording state ends the file too.
    if (previous == LocalRecord)
        endLocalRecord(RecordEnd::WithPlay);
    if (previous == InstantReplay)
        m_toolbar->stopPlayback();
    if (type == InstantReplay && hasDevice())
        showReplayAnswer(replay);
    updateToolbar();
    updatePopupPlayState();
    emit sendToolStateChange();
}

int ReviewPlayCardWidget::startReplay()
{
    const QDateTime now = Clock::now();
    return m_toolbar->startPlayback(getDeviceId(), now.addSecs(-kInstantReplaySecs), now);
}

void ReviewPlayCardWidget::showReplayAnswer(int answer)
{
    switch (answer) {
    case ReviewPlaybackToolbarWidget::NoStorage:
        setMaskState(PlayMask::NoTfCard);
        break;
    case ReviewPlaybackToolbarWidget::NothingToPlay:
        setMaskState(PlayMask::NoRecording);
        break;
    case ReviewPlaybackToolbarWidget::ReadingList:
        setMaskState(PlayMask::LoadingRecord);
        break;
    case ReviewPlaybackToolbarWidget::NotStarted:
        showReplayLost();
        break;
    default:
        // Playing: the player's reports show it.
        break;
    }
}

void ReviewPlayCardWidget::showReplayLost()
{
    if (!hasDevice() || m_playType != InstantReplay)
        return;
    qWarning().noquote() << QStringLiteral("回放流中断") << getDeviceId();
    // The bar stays bound to the player; a start again binds it anew.
    m_player->stopPlay();
    setMaskState(PlayMask::LoadFailed);
    m_mask->showBtn(tr("btn_text_play_again"));
    scheduleLostRetry();
}

void ReviewPlayCardWidget::startTour()
{
    setPlayType(Tour);
}

void ReviewPlayCardWidget::stopTour()
{
    if (m_playType == Tour)
        setPlayType(Normal);
}

void ReviewPlayCardWidget::onQuitScale()
{
    if (m_playType != Scale)
        return;
    if (PlayView* view = getPlayView())
        view->setScale(1.0f);
    setPlayType(Normal);
}

void ReviewPlayCardWidget::onScaleChange(int value)
{
    if (m_playType != Scale)
        return;
    if (PlayView* view = getPlayView())
        view->setScale(float(value));
}

void ReviewPlayCardWidget::onStopRecord()
{
    if (!m_player)
        return;
    endLocalRecord(RecordEnd::ByUser);
    setPlayType(Normal);
}

void ReviewPlayCardWidget::endLocalRecord(RecordEnd why, bool* kept)
{
    if (kept)
        *kept = false;
    m_recordSpaceTimer->stop();
    // Held from the start of the card's recording to its end, so that a
    // recording the player ended with its stream is still reported once.
    const QString recordPath = std::exchange(m_recordPath, QString());
    if (recordPath.isEmpty() || !m_player)
        return;
    // Asked before the stop: a failed file is removed, and its room with it.
    const bool full = why == RecordEnd::DiskFull || recordingDiskFull(QFileInfo(recordPath).absolutePath());
    // A player that stopped, lost or switched its stream has ended the
    // recording with it: then the file in its place tells how it went.
    const bool answered = m_player->isRecording() && m_player->stopLocalRecord();
    const bool saved = answered || recordingKept(recordPath);
    const QString path = QDir::toNativeSeparators(recordPath);
    if (kept)
        *kept = saved;
    if (!saved)
        qWarning().noquote() << QStringLiteral("录像保存失败") << recordPath << (full ? "disk full" : "");
    // The notice of the ended session tells for all recordings.
    if (why == RecordEnd::SessionEnd)
        return;
    if (!saved) {
        MsgTipToast::showMisTips(full ? tr("toast_failed_save_recording_disk_full").arg(path)
                                      : tr("toast_failed_save_recording").arg(path),
                                 this);
    } else if (why == RecordEnd::DiskFull) {
        MsgTipToast::showMisTips(tr("toast_recording_stopped_disk_full").arg(path), this);
    } else if (why == RecordEnd::ByUser) {
        MsgTipToast::showMisTips(tr("tooltip_menu_item_end_recording"), this);
    } else if (why == RecordEnd::WithPlay) {
        MsgTipToast::showMisTips(tr("toast_recording_ended_saved").arg(path), this);
    }
}

void ReviewPlayCardWidget::followRecordingEnd()
{
    if (m_playType == LocalRecord && m_player && !m_player->isRecording())
        setPlayType(Normal);
}

void ReviewPlayCardWidget::checkRecording()
{
    if (m_playType != LocalRecord || !m_player)
        return;
    if (!m_player->isRecording()) {
        followRecordingEnd();
        return;
    }
    if (m_player->recordFailed()) {
        endLocalRecord(RecordEnd::WriteFailed);
    } else if (recordingDiskFull(QFileInfo(m_recordPath).absolutePath())) {
        endLocalRecord(RecordEnd::DiskFull);
    } else {
        return;
    }
    setPlayType(Normal);
}

void ReviewPlayCardWidget::setFreeSpaceProbe(std::function<qint64(const QString&)> probe)
{
    freeSpaceProbe() = std::move(probe);
}

void ReviewPlayCardWidget::onCloseRecordPlay()
{
    m_toolbar->stopPlayback();
    setPlayType(Normal);
    if (isChanPlay()) {
        updatePlayStream();
        startPlay();
    }
}

void ReviewPlayCardWidget::onToolBtnClicked(int id)
{
    if (!isPlaying() || id < LiveTool::Play || id > LiveTool::Snapshot)
        return;
    switch (id) {
    case LiveTool::Play: {
        const win::PlayStatus status = getPlayStatus();
        if (status == win::PlayPlaying || status == win::PlayFirstPicture) {
            stopPlay();
        } else if (isChanPlay()) {
            startPlay();
        }
        break;
    }
    case LiveTool::Voice: {
        const bool on = !m_player->getVoiceState();
        // Sound switched on with nowhere to go would claim a success: the
        // card stays muted and says why.
        if (on && !AudioPlay::hasOutputDevice()) {
            m_toolbar->setVoiceState(false);
            emit sendToolStateChange();
            MsgTipToast::showMisTips(tr("toast_no_sound_output"), this);
            break;
        }
        m_player->setVoiceState(on);
        m_toolbar->setVoiceState(on);
        emit sendToolStateChange();
        break;
    }
    case LiveTool::Replay:
        setPlayType(InstantReplay);
        break;
    case LiveTool::Zoom:
        if (m_playType == Normal)
            setPlayType(Scale);
        break;
    case LiveTool::Stream:
        // The replay's stream is a recording: a switch would make it a live
        // stream under the replay bar.
        if (m_playType != InstantReplay)
            m_player->switchStream();
        break;
    case LiveTool::Talk:
        toggleTalk();
        break;
    case LiveTool::Flip:
        SdkManager::getInstance()->inversionCamera(getDeviceId());
        break;
    case LiveTool::Record:
        // Only a live stream is recorded.
        if (m_playType != InstantReplay)
            startLocalRecord();
        break;
    case LiveTool::Snapshot:
        takeSnapshot();
        break;
    default:
        // PTZ and light belong to the page.
        break;
    }
}

void ReviewPlayCardWidget::toggleTalk()
{
    if (m_player->getTalkState()) {
        m_player->closeTalk();
    } else if (!m_player->openTalk()) {
        MsgTipToast::showMisTips(tr("text_failed_open"), this);
    }
}

void ReviewPlayCardWidget::setClock(std::function<QDateTime()> clock)
{
    captureClock() = std::move(clock);
}

QString ReviewPlayCardWidget::nameText() const
{
    return m_nameLabel->text();
}

void ReviewPlayCardWidget::startLocalRecord()
{
    if (m_player->isRecording())
        return;
    const QString folder = ConfigManager::getInstance()->getRecordDownloadPath();
    const QString wanted = FileUtils::captureFilePath(folder, nameText(), getDeviceId(), captureTime(),
                                                      QStringLiteral(".mp4"));
    const QString recordFolder = wanted.isEmpty() ? folder : QFileInfo(wanted).absolutePath();
    const bool made = !wanted.isEmpty() && QDir().mkpath(recordFolder);
    // The file is named here, so that what the user is told names the file
    // written; the SDK still never replaces a file that comes meanwhile.
    const QString path = made ? freeRecordingPath(wanted) : wanted;
    // Why it cannot start, and where: the folder that takes no file, or the
    // file that the player would not record into.
    if (!made || !recordingFolderTakesFiles(recordFolder)) {
        qWarning().noquote() << QStringLiteral("录像失败") << recordFolder << "folder not writable";
        MsgTipToast::showMisTips(
            tr("toast_failed_recording_folder").arg(QDir::toNativeSeparators(QDir::cleanPath(recordFolder))), this);
        return;
    }
    if (recordingDiskFull(QFileInfo(path).absolutePath())) {
        qWarning().noquote() << QStringLiteral("录像失败") << path << "disk full";
        MsgTipToast::showMisTips(tr("toast_failed_recording_disk_full").arg(QDir::toNativeSeparators(path)), this);
        return;
    }
    if (!m_player->startLocalRecord(path)) {
        qWarning().noquote() << QStringLiteral("录像失败") << path;
        MsgTipToast::showMisTips(tr("toast_failed_recording_file").arg(QDir::toNativeSeparators(path)), this);
        return;
    }
    MsgTipToast::showMisTips(tr("tooltip_menu_item_start_recording"), this);
    m_recordPath = path;
    setPlayType(LocalRecord);
    m_recordSpaceTimer->start(kRecordSpaceCheckMs);
}

void ReviewPlayCardWidget::takeSnapshot()
{
    PlayView* view = getPlayView();
    const QString folder = ConfigManager::getInstance()->getScreenShotPath();
    const QString path = FileUtils::captureFilePath(folder, nameText(), getDeviceId(), captureTime(),
                                                    QStringLiteral(".png"));
    bool saved = false;
    if (view && !path.isEmpty() && QDir().mkpath(QFileInfo(path).absolutePath())) {
        QPixmap picture(m_stack->size());
        picture.fill(Qt::black);
        view->render(&picture);
        QSaveFile file(path);
        saved = file.open(QIODevice::WriteOnly) && picture.save(&file, "PNG") && FileUtils::commitWhole(file);
    }
    if (saved) {
        MsgTipToast::showMisTips(tr("toast_screenshot_saved").arg(path), this);
    } else {
        qWarning().noquote() << QStringLiteral("截图保存失败：") << path;
        MsgTipToast::showMisTips(tr("toast_failed_screenshot").arg(path), this);
    }
}

void ReviewPlayCardWidget::onMenuClicked(QAction* action)
{
    if (action)
        handleMenuId(action->data().toInt());
}

void ReviewPlayCardWidget::handleMenuId(int id)
{
    if (id >= LiveTool::SplitBase) {
        emit sendSetSplitMode(SplitScreenMode(id - LiveTool::SplitBase), -1);
        return;
    }
    onToolBtnClicked(id);
    emit sendMenuActionClicked(id);
}

void ReviewPlayCardWidget::showContextMenu(const QPoint& globalPos)
{
    click();
    QPointer<ReviewPlayCardWidget> self(this);
    auto* menu = MenuWidget::getReviewViewMenu(this);
    menu->setActionEnable(LiveTool::Ptz, !isTourPlaying() && SdkManager::getInstance()->hasPtzAbility(getDeviceId()));
    menu->setActionEnable(LiveTool::Record, !isInstantReplay());
    QAction* chosen = menu->exec(globalPos);
    // The id is read while the menu lives; the card may be gone after the
    // nested loop (a layout change), and then nothing is handled.
    const int id = chosen ? chosen->data().toInt() : -1;
    delete menu;
    if (self && id > 0)
        handleMenuId(id);
}

void ReviewPlayCardWidget::onPopupPlayBtnClicked(bool checked)
{
    if (!checked) {
        popupOff();
        return;
    }
    if (!m_player || m_popupView)
        return;
    m_popupBtn->setToolTip(tr("tooltip_menu_item_turn_off_pip"));
    m_popupBtn->setChecked(true);
    setPlayType(PopupPlay);
    m_popupView = m_player->getHumanView(this);
    m_popupView->raise();
    m_popupView->show();
    updatePopupPlayView();
    m_switchBtn->show();
    placeOverlays();
}

void ReviewPlayCardWidget::popupOff()
{
    if (!m_popupView)
        return;
    m_popupBtn->setToolTip(tr("tooltip_menu_item_turn_on_picture-in-picture"));
    m_popupBtn->setChecked(false);
    PlayView* mainView = getPlayView();
    if (mainView && m_popupView == mainView) {
        // Switched: the second view sits in the stack beside the mask.
        for (int i = m_stack->count() - 1; i >= 0; --i) {
            QWidget* page = m_stack->widget(i);
            if (page != m_mask) {
                m_stack->removeWidget(page);
                page->hide();
            }
        }
        m_stack->addWidget(mainView);
        m_stack->setCurrentWidget(mainView);
    } else {
        m_popupView->hide();
    }
    m_popupView = nullptr;
    if (m_player)
        m_player->removeHumanView();
    m_switchBtn->hide();
    m_switchBtn->setChecked(false);
    setPlayType(Normal);
}

void ReviewPlayCardWidget::onPopupSwitchBtnClicked(bool)
{
    if (!m_popupView || !m_player)
        return;
    QWidget* inStack = m_stack->currentWidget();
    if (inStack == m_mask)
        return;
    QWidget* floating = m_popupView;
    m_stack->removeWidget(inStack);
    inStack->setParent(this);
    m_stack->addWidget(floating);
    m_stack->setCurrentWidget(floating);
    floating->lower();
    m_popupView = inStack;
    inStack->raise();
    inStack->show();
    updatePopupPlayView();
    placeOverlays();
}

void ReviewPlayCardWidget::updatePopupPlayView()
{
    if (!m_popupView)
        return;
    const QSize size(width() / 2, height() / 2);
    m_popupView->setGeometry(width() - kMargin - size.width(), height() - kMargin - size.height(), size.width(),
                             size.height());
}

void ReviewPlayCardWidget::updatePopupPlayState()
{
    const bool offer = isPlaying() && (m_playType == Normal || m_playType == PopupPlay)
                       && SdkManager::getInstance()->isCanPopUpPlay(getDeviceId());
    if (offer) {
        m_popupBtn->show();
        m_popupBtn->raise();
        hideToolWidget();
    } else {
        m_popupBtn->hide();
        showToolWidget();
    }
}

bool ReviewPlayCardWidget::isVoiceOn() const
{
    return m_player && m_player->getVoiceState();
}

bool ReviewPlayCardWidget::isMainStream() const
{
    return m_player && m_player->isMainStream();
}

bool ReviewPlayCardWidget::isTalking() const
{
    return m_player && m_player->getTalkState();
}

void ReviewPlayCardWidget::onStreamChange(const QString& deviceId, win::CodeStreamType type)
{
    if (deviceId != getDeviceId())
        return;
    m_toolbar->setStream(type == win::CodeStreamMain);
    emit sendToolStateChange();
}

void ReviewPlayCardWidget::updateToolbar()
{
    m_toolbar->setPlayType(m_playType);
    m_recordLight->setVisible(m_playType == LocalRecord);
    if (m_playType == LocalRecord)
        showToolWidget();
    m_tourLabel->setVisible(m_playType == Tour);
    updateToolbarPosition();
    placeOverlays();
}

void ReviewPlayCardWidget::updateToolbarPosition()
{
    const int w = width();
    const int h = height();
    const int inner = w - 2 * kMargin;
    const auto sized = [&](const BarStep& step, int eighthOf) {
        return QSize(step.width == kInner ? inner : step.width, step.height == kEighth ? eighthOf / 8 : step.height);
    };
    QSize size = m_toolbar->size();
    int top = 0;
    switch (m_playType) {
    case Normal:
        size = sized(barStep(kNormalBar, h), h);
        top = h - size.height() - size.height() / 3;
        break;
    case Scale:
        size = sized(barStep(kScaleBar, h), w);
        top = h - size.height() - (size.height() == kScaleBarFloats ? size.height() / 3 : 0);
        break;
    case LocalRecord:
    case InstantReplay:
        size = sized(barStep(kRecordBar, h), h);
        top = h - size.height();
        break;
    default:
        top = h - size.height();
        break;
    }
    m_toolbar->setGeometry((inner - size.width()) / 2 + kMargin, top, size.width(), size.height());
    m_toolbar->raise();
}

void ReviewPlayCardWidget::showToolWidget()
{
    if (m_playType == Tour || m_playType == PopupPlay)
        return;
    if (!isPlaying() && !(hasDevice() && m_playType == InstantReplay))
        return;
    if (m_hideTimer->isActive() && m_toolbar->isVisible()) {
        m_hideTimer->start(kHideMs);
        return;
    }
    m_toolbar->showTool();
    updateToolbarPosition();
    m_hideTimer->start(kHideMs);
}

void ReviewPlayCardWidget::hideToolWidget()
{
    m_hideTimer->stop();
    const QPoint pointer = mapFromGlobal(QCursor::pos());
    if (m_toolbar->geometry().contains(pointer))
        return;
    if (hasDevice() && (m_playType == LocalRecord || m_playType == InstantReplay))
        return;
    if (m_toolbar->isHidden())
        return;
    m_toolbar->hideTool();
}

void ReviewPlayCardWidget::onTimeout()
{
    hideToolWidget();
}

void ReviewPlayCardWidget::onCloseBtnClicked()
{
    if (m_playType == Tour) {
        // Only a card of the grid has a pane in the tour.
        const QVariant pane = property("index");
        if (pane.isValid())
            VideoTourManager::getInstance()->removePlayCard(pane.toInt());
        stopTour();
    } else if (m_playType == LocalRecord) {
        MsgTipDialog dialog(tr("modal_text_recording"), this);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    removePlay();
}

void ReviewPlayCardWidget::onMaskBtnClicked(bool)
{
    if (!hasDevice())
        return;
    if (m_mask->getMaskState() == PlayMask::DeviceSleeping) {
        m_mask->waitBtn(7000, tr("text_waking_up"));
        SdkManager::getInstance()->awakeLowPowerDevice(getDeviceId());
    } else if (m_mask->getMaskState() == PlayMask::TrafficReminder) {
        startPlay();
    } else if (isStreamLostShown()) {
        retryLostStream();
    }
}

void ReviewPlayCardWidget::onPlayStateChange(const QString& deviceId, win::PlayStatus state)
{
    // A report queued before the card let this device go is stale.
    if (!hasDevice() || deviceId != getDeviceId())
        return;
    // A stop, loss or switch of the stream ends the recording on it.
    followRecordingEnd();
    // Between two pictures a live player reports that it waits for data, and
    // that it plays again with the next picture. Neither changes what the
    // card shows: the card would otherwise rework its bars, buttons and
    // still picture with every picture.
    PlayView* view = getPlayView();
    const bool showing = view && m_stack->currentWidget() == view;
    const bool playing = state == win::PlayPlaying || state == win::PlayFirstPicture;
    if (state == win::PlayWaitingData || (playing && m_playingShown && showing))
        return;
    // A report the player sent before it was stopped comes late: it would
    // put the video back over the mask the stop showed.
    if ((playing || state == win::PlayOpening) && getPlayStatus() == win::PlayIdle)
        return;
    m_playingShown = playing;
    qInfo().noquote() << QStringLiteral("播放状态改变") << deviceId << state;
    switch (state) {
    case win::PlayOpening:
        setMaskState(PlayMask::LoadingLive);
        break;
    case win::PlayPlaying:
    case win::PlayFirstPicture:
        if (view) {
            if (m_stack->indexOf(view) < 0)
                m_stack->addWidget(view);
            m_stack->setCurrentWidget(view);
        }
        QTimer::singleShot(500, this, [this, deviceId] {
            if (getDeviceId() == deviceId && isPlaying())
                storeAliveImage();
        });
        break;
    case win::PlayRecordEnded:
        qInfo().noquote() << QStringLiteral("播放超时") << deviceId;
        setPlayType(Normal);
        stopPlay();
        setMaskState(PlayMask::TrafficReminder);
        m_mask->showBtn(tr("btn_text_tooltip_keep_playing"));
        break;
    case win::PlayStreamLost:
    case win::PlayNoData:
        // The player has ended the stream: its last picture must not stay
        // up as if it were live.
        showStreamLost();
        break;
    default:
        break;
    }
    // The card's own bar shows the pause button while the stream runs, as
    // the page's does.
    m_toolbar->setPlayState(getPlayStatus() != win::PlayIdle);
    emit sendToolStateChange();
    updatePopupPlayState();
}

void ReviewPlayCardWidget::showStreamLost()
{
    // The replay plays on a player of its own; a mask that already says why
    // there is no picture (offline, asleep, stopped) stays.
    PlayView* view = getPlayView();
    const bool live = (view && m_stack->currentWidget() == view) || getMaskState() == PlayMask::LoadingLive
                      || getMaskState() == PlayMask::WaitingVideo || isStreamLostShown();
    if (m_playType == InstantReplay || !live)
        return;
    qWarning().noquote() << QStringLiteral("直播流中断") << getDeviceId();
    // Ends a running recording through its usual end; a zoomed or touring
    // card stays what it is, and plays so again.
    stopPlay();
    setMaskState(PlayMask::LoadFailed);
    m_mask->showBtn(tr("btn_text_play_again"));
    scheduleLostRetry();
}

void ReviewPlayCardWidget::scheduleLostRetry()
{
    const LostRetryTiming& timing = lostRetryTiming();
    m_lostRetryTimer->start(timing.intervalMs + timing.stepMs * (property("index").toInt() % kLostRetrySteps));
}

void ReviewPlayCardWidget::onStallWaiting(bool waiting)
{
    if (!hasDevice())
        return;
    if (waiting) {
        // A mask that says why there is no picture stays.
        if (m_stack->currentWidget() == m_mask)
            return;
        qInfo().noquote() << QStringLiteral("等待视频画面") << getDeviceId();
        m_frozenPage = m_stack->currentWidget();
        m_mask->setState(PlayMask::WaitingVideo);
        m_mask->hideBtn();
        m_stack->setCurrentWidget(m_mask);
    } else if (m_stack->currentWidget() == m_mask && getMaskState() == PlayMask::WaitingVideo) {
        QWidget* page = m_frozenPage ? m_frozenPage.data() : getPlayView();
        if (page && m_stack->indexOf(page) < 0)
            m_stack->addWidget(page);
        if (page)
            m_stack->setCurrentWidget(page);
    }
    // The file holds nothing of a picture that stands still.
    if (m_playType == LocalRecord)
        m_toolbar->recordPage()->holdCount(waiting, m_stallWatch->sinceLastPicture());
    emit sendToolStateChange();
}

void ReviewPlayCardWidget::onStallLost()
{
    if (m_playType == InstantReplay)
        showReplayLost();
    else
        showStreamLost();
}

bool ReviewPlayCardWidget::isStreamLostShown() const
{
    return hasDevice() && m_stack->currentWidget() == m_mask && getMaskState() == PlayMask::LoadFailed;
}

void ReviewPlayCardWidget::retryLostStream()
{
    m_lostRetryTimer->stop();
    if (!isStreamLostShown())
        return;
    if (m_playType == InstantReplay) {
        qInfo().noquote() << QStringLiteral("重新开始回放") << getDeviceId();
        showReplayAnswer(startReplay());
        return;
    }
    qInfo().noquote() << QStringLiteral("重新播放直播") << getDeviceId();
    // An offline or sleeping device gets its own mask here, and no retry.
    if (!isChanPlay())
        return;
    updatePlayStream();
    // No stream while the cloud is out of reach: the loss stands, and the
    // next try is due.
    if (!startPlay())
        showStreamLost();
}

void ReviewPlayCardWidget::setLostStreamRetry(int intervalMs, int spreadMs)
{
    const LostRetryTiming usual;
    lostRetryTiming().intervalMs = intervalMs < 0 ? usual.intervalMs : intervalMs;
    lostRetryTiming().stepMs = spreadMs < 0 ? usual.stepMs : spreadMs;
}

void ReviewPlayCardWidget::onTalkStateChange(const QString& deviceId, bool talking)
{
    if (deviceId != getDeviceId())
        return;
    m_talkingWidget->setVisible(talking);
    if (talking)
        m_talkingWidget->raise();
    placeOverlays();
    emit sendToolStateChange();
}

QPixmap ReviewPlayCardWidget::dragPixmap() const
{
    QPixmap picture = m_stack->grab();
    if (picture.width() > 500)
        picture = picture.scaledToWidth(500, Qt::SmoothTransformation);
    QPixmap faded(picture.size());
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(0, 0, picture);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.fillRect(faded.rect(), QColor(0, 0, 0, 200));
    return faded;
}

void ReviewPlayCardWidget::setNameText(const QString& name)
{
    m_nameLabel->setText(name);
    placeOverlays();
}

void ReviewPlayCardWidget::placeOverlays()
{
    const int w = width();
    const int h = height();
    m_closeBtn->move(w - m_closeBtn->width() - kCornerInset, kTopRowY);
    // A long name in a small pane is elided rather than run off its left edge.
    m_nameLabel->ensurePolished();
    const int nameWidth = m_nameLabel->fontMetrics().horizontalAdvance(m_nameLabel->text()) + 6;
    m_nameLabel->setFixedWidth(qMax(0, qMin(nameWidth, w - kNameRight - kCornerInset)));
    m_nameLabel->move(w - m_nameLabel->width() - kNameRight, kTopRowY);
    m_tourLabel->move(w - m_tourLabel->width() - kCornerInset, kTourLabelY);
    m_popupBtn->move(w - m_popupBtn->width() - kCornerInset, kSecondRowY);
    m_switchBtn->move(w - m_popupBtn->width() - kSwitchRight, kSecondRowY);
    m_talkingWidget->move((w - m_talkingWidget->width()) / 2, (h - m_talkingWidget->height()) / 2);
    int lightLeft = w / 12;
    if (w >= kLightMaxFromWidth)
        lightLeft = kLightLeftMax;
    else if (w < kLightMinFromWidth)
        lightLeft = kLightLeftMin;
    m_recordLight->move(lightLeft, h / 5);
    for (QWidget* overlay :
         {static_cast<QWidget*>(m_closeBtn), static_cast<QWidget*>(m_nameLabel), static_cast<QWidget*>(m_tourLabel),
          static_cast<QWidget*>(m_recordLight), static_cast<QWidget*>(m_popupBtn), static_cast<QWidget*>(m_switchBtn),
          static_cast<QWidget*>(m_toolbar)})
        overlay->raise();
}

void ReviewPlayCardWidget::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (!isChecked())
        return;
    QPainter painter(this);
    painter.setPen(QPen(QColor(0x5A, 0x80, 0xE5), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

void ReviewPlayCardWidget::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    placeOverlays();
    updateToolbarPosition();
    updatePopupPlayView();
}

void ReviewPlayCardWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_leftPressed = true;
        m_pressPoint = event->pos();
    } else if (event->button() == Qt::RightButton && isPlaying()) {
        showContextMenu(event->globalPos());
        return;
    }
    QPushButton::mousePressEvent(event);
}

void ReviewPlayCardWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        if ((event->pos() - m_hoverPoint).manhattanLength() > QApplication::startDragDistance()) {
            m_hoverPoint = event->pos();
            showToolWidget();
        }
        QPushButton::mouseMoveEvent(event);
        return;
    }
    if (!m_leftPressed || !(event->buttons() & Qt::LeftButton) || !isCanDrag()
        || (event->pos() - m_pressPoint).manhattanLength() <= QApplication::startDragDistance()) {
        QPushButton::mouseMoveEvent(event);
        return;
    }
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    stream << property("index").toInt();
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("application/x-viewdata"), payload);
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    const QPixmap picture = dragPixmap();
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
    // The drop may move this card in the grid; the press is over either way.
    setDown(false);
    m_leftPressed = false;
    drag->exec(Qt::MoveAction);
}

void ReviewPlayCardWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_leftPressed = false;
    QPushButton::mouseReleaseEvent(event);
}

void ReviewPlayCardWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    QPushButton::mouseDoubleClickEvent(event);
    if (!isPlaying())
        return;
    emit sendSetSplitMode(SplitScreen_1, property("index").toInt());
    emit sendSetSidebarVisible(false);
}

void ReviewPlayCardWidget::enterEvent(QEvent* event)
{
    QPushButton::enterEvent(event);
    if (isPlaying())
        showToolWidget();
}

void ReviewPlayCardWidget::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    hideToolWidget();
}
