/*
 * Shows one event from sources that answer in their own time: pictures announced by
 * PictureDownloadManager, the day's recordings held by RecordPlayVideoManager, and recognition
 * results that come with the event. The widgets are built and connected before anything is asked
 * for. The play button waits until the event's picture has arrived or failed and a recording close
 * to the event's start is known. Playing swaps the picture for a clip player, which full screen
 * lends to a dialog of its own and takes back afterwards.
 */
#include "AlarmEventDetailDialog.h"

#include "AlarmEventManager.h"
#include "AlarmEventRecordPlayWidget.h"
#include "Clock.h"
#include "ConfigManager.h"
#include "DeviceInfo.h"
#include "DeviceManager.h"
#include "EventPictureRequest.h"
#include "FileUtils.h"
#include "FullDialog.h"
#include "IconButton.h"
#include "IconLabel.h"
#include "MsgTipToast.h"
#include "PictureDownloadManager.h"
#include "RecordPlayVideoManager.h"
#include "ResUtils.h"
#include "SdkManager.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSaveFile>
#include <QVBoxLayout>
#include <QtDebug>

#include <cmath>

namespace {

// Events of another type may carry results too: their pictures still become thumbnails, but the
// person line and the photos title stay hidden.
constexpr int kFaceEvent = 100002;
constexpr int kBirdEvent = 200002;
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Starts hidden, to be shown once there is something to act on. The position is a starting value
// that placeOverlays replaces at each resize of the picture.
IconButton* overlayButton(const QString& icon, const QSize& size, const QSize& iconSize, const QPoint& at,
                          QWidget* parent)
{
    auto* button = new IconButton(icon, parent);
    button->setFixedSize(size);
    button->setIconSize(iconSize);
    button->move(at);
    button->hide();
    return button;
}

} // namespace

// For an unknown id setup does not run: m_valid stays false and the widget pointers null, which is
// why the text getters test them.
AlarmEventDetailDialog::AlarmEventDetailDialog(const QString& eventId, QWidget* parent) : BaseDialog(parent)
{
    if (const AlarmEventInfo* info = AlarmEventManager::getInstance()->getEventInfo(eventId)) {
        m_event = *info;
        setup();
    }
}

AlarmEventDetailDialog::AlarmEventDetailDialog(const AlarmEventInfo& info, QWidget* parent)
    : BaseDialog(parent), m_event(info)
{
    setup();
}

AlarmEventDetailDialog::~AlarmEventDetailDialog()
{
    // The requests withdraw their claims as children; the clip player goes
    // with the layout (or with the full-screen dialog that holds it).
}

QString AlarmEventDetailDialog::topText() const
{
    return m_topLabel ? m_topLabel->text() : QString();
}

QString AlarmEventDetailDialog::typeText() const
{
    return m_typeLabel ? m_typeLabel->text() : QString();
}

QString AlarmEventDetailDialog::timeText() const
{
    return m_timeLabel ? m_timeLabel->text() : QString();
}

QString AlarmEventDetailDialog::personText() const
{
    return m_personLabel ? m_personLabel->text() : QString();
}

QString AlarmEventDetailDialog::faceIdText() const
{
    return m_faceIdLabel ? m_faceIdLabel->text() : QString();
}

bool AlarmEventDetailDialog::isPersonShown() const
{
    return m_personLabel && !m_personLabel->isHidden();
}

QList<QAbstractButton*> AlarmEventDetailDialog::thumbnails() const
{
    return m_thumbGroup ? m_thumbGroup->buttons() : QList<QAbstractButton*>();
}

QPixmap AlarmEventDetailDialog::shownPicture() const
{
    // The index is -1 until the first picture is shown, which gives a null pixmap here.
    return m_pictureIndex >= 0 && m_pictureIndex < m_pictures.size() ? m_pictures.at(m_pictureIndex) : QPixmap();
}

// The order matters: initConnect needs the widgets of initView, and initData sends requests whose
// answers arrive through those connections.
void AlarmEventDetailDialog::setup()
{
    m_valid = true;
    setTitle(tr("wrap_title_view"));
    initView();
    initConnect();
    initData();
    bottomFrame->hide();
    okBtn->setDefault(false);
    okBtn->setAutoDefault(false);
}

void AlarmEventDetailDialog::initView()
{
    auto* central = new QWidget(this);
    m_centralLayout = new QVBoxLayout(central);
    m_centralLayout->setContentsMargins(20, 20, 20, 20);
    m_centralLayout->setSpacing(20);

    m_topLabel = new QLabel(central);
    m_topLabel->setStyleSheet(QStringLiteral("QLabel{font:bold;font-size:16px}"));
    m_centralLayout->addWidget(m_topLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);

    m_infoLayout = new QHBoxLayout;
    m_infoLayout->setSpacing(40);
    m_typeLabel = new QLabel(central);
    m_timeLabel = new QLabel(central);
    m_personLabel = new QLabel(central);
    m_faceIdLabel = new QLabel(central);
    m_personLabel->hide();
    m_faceIdLabel->hide();
    for (QLabel* label : {m_typeLabel, m_timeLabel, m_personLabel, m_faceIdLabel})
        m_infoLayout->addWidget(label);
    m_infoLayout->addStretch();
    m_centralLayout->addLayout(m_infoLayout);

    m_thumbLayout = new QHBoxLayout;
    m_thumbLayout->setSpacing(10);
    m_thumbLayout->setAlignment(Qt::AlignLeft);
    m_photosTitleLabel = new QLabel(tr("form_item_label_captured_photos"), central);
    m_photosTitleLabel->setFixedHeight(60);
    m_photosTitleLabel->hide();
    m_thumbLayout->addWidget(m_photosTitleLabel);
    m_centralLayout->addLayout(m_thumbLayout);
    m_thumbGroup = new QButtonGroup(this);
    // One thumbnail is checked at a time, the one whose result the person line describes.
    m_thumbGroup->setExclusive(true);

    m_pictureLabel = new IconLabel(QString(), central);
    // An explicit minimum takes the place of the label's own minimum size hint, so a large picture
    // cannot force the dialog's layout to grow.
    m_pictureLabel->setMinimumSize(1, 1);
    m_centralLayout->addWidget(m_pictureLabel, 1);

    m_playBtn = overlayButton(QStringLiteral("event_play"), QSize(80, 80), QSize(80, 80), QPoint(590, 292),
                              m_pictureLabel);
    m_preBtn = overlayButton(QStringLiteral("event_image_pre"), QSize(48, 48), QSize(48, 48), QPoint(20, 308),
                             m_pictureLabel);
    m_nextBtn = overlayButton(QStringLiteral("event_image_next"), QSize(48, 48), QSize(48, 48), QPoint(1192, 308),
                              m_pictureLabel);
    m_saveBtn = overlayButton(QStringLiteral("event_play_down"), QSize(44, 40), QSize(36, 36), QPoint(1200, 614),
                              m_pictureLabel);
    // The button paints itself: a style sheet background would not show.
    m_saveBtn->setBackgroundColor(QColor(0, 0, 0, 0xA0));
    // The buttons keep their places to the picture's edges and middle when
    // the lines above it take more room (a bird's labels wrap).
    m_pictureLabel->installEventFilter(this);

    setCentralWidget(central);
}

bool AlarmEventDetailDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pictureLabel && event->type() == QEvent::Resize)
        placeOverlays();
    return BaseDialog::eventFilter(watched, event);
}

void AlarmEventDetailDialog::placeOverlays()
{
    // At 1260x664 (the dialog without results) these are the places the
    // buttons were drawn for.
    const QSize area = m_pictureLabel->size();
    // For 1260x664 the middle is 332: play lands at (590, 292), previous at (20, 308), next at
    // (1192, 308) and save at (1200, 614), the same as the starting values in initView.
    const int middle = area.height() / 2;
    m_playBtn->move((area.width() - m_playBtn->width()) / 2, middle - m_playBtn->height() / 2);
    m_preBtn->move(20, middle - m_preBtn->height() / 2);
    m_nextBtn->move(area.width() - 20 - m_nextBtn->width(), middle - m_nextBtn->height() / 2);
    m_saveBtn->move(area.width() - 16 - m_saveBtn->width(), area.height() - 10 - m_saveBtn->height());
}

// Runs before initData has filled m_deviceId, so the device is looked up by the id in m_event.
void AlarmEventDetailDialog::initConnect()
{
    connect(m_playBtn, &QAbstractButton::clicked, this, &AlarmEventDetailDialog::onPlayBtnClicked);
    connect(m_preBtn, &QAbstractButton::clicked, this, &AlarmEventDetailDialog::onPreBtnClicked);
    connect(m_nextBtn, &QAbstractButton::clicked, this, &AlarmEventDetailDialog::onNextBtnClicked);
    connect(m_saveBtn, &QAbstractButton::clicked, this, &AlarmEventDetailDialog::onDownBtnClicked);
    connect(m_thumbGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &AlarmEventDetailDialog::onPictureBtnClicked);
    PictureDownloadManager* pictures = PictureDownloadManager::getInstance();
    // Queued, so that an answer given while initData is still asking is handled after it returns.
    // Otherwise the first thumbnail's person line would be overwritten by the texts initData sets
    // at its end.
    connect(pictures, &PictureDownloadManager::sendDownFailed, this, &AlarmEventDetailDialog::onDownFailed,
            Qt::QueuedConnection);
    connect(pictures, &PictureDownloadManager::sendDownFinished, this, &AlarmEventDetailDialog::onDownFinished,
            Qt::QueuedConnection);
    connect(RecordPlayVideoManager::getInstance(), &RecordPlayVideoManager::sendRecordVideoUpdate, this,
            &AlarmEventDetailDialog::onRecordVideoUpdate);
    // Right after sign-in a device's storage is not known yet and the day's
    // recordings are not asked for: ask again once it is.
    if (DeviceInfo* device = DeviceManager::getInstance()->getDeviceInfo(m_event.deviceId))
        connect(device, &DeviceInfo::sendStorageInfoChange, this, &AlarmEventDetailDialog::askRecordings);
}

void AlarmEventDetailDialog::askRecordings()
{
    // A cached or pending day asks nothing; a cached one shows at once.
    if (!m_event.start.isValid() || m_playWidget)
        return;
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    const QDate day = m_event.start.date();
    store->getRecordList(m_deviceId, day);
    // Today's list grows while the day runs: one cached before the event's
    // clip was recorded lacks it. Such a day is asked for again, once.
    RecordVideoInfo slice;
    // Uses the same 15 second limit as updatePlayButton. For an event at 10:00:00 today, a cached
    // list whose slice starts at 10:00:20 does not count as holding the clip, so the day is
    // fetched again.
    if (!m_todayAskedAgain && day == Clock::today() && store->isRecordListCached(m_deviceId, day)
        && !(store->getStartTime(m_deviceId, m_event.start, slice) && slice.start <= m_event.start.addSecs(15))) {
        // Set before the request, because this method runs again at each storage change and would
        // otherwise repeat the fetch.
        m_todayAskedAgain = true;
        store->updateRecordList(m_deviceId, QDateTime(day, QTime(0, 0)), true);
    }
    updatePlayButton();
}

void AlarmEventDetailDialog::initData()
{
    m_deviceId = m_event.deviceId;
    m_topLabel->setText(DeviceManager::getInstance()->getDeviceName(m_deviceId));
    const auto type = win::DeviceEventType(m_event.eventType);
    // The event manager's name wins; the device's own name for the type is the fallback.
    QString typeName = AlarmEventManager::getInstance()->getEventTypeName(type);
    if (typeName.isEmpty())
        typeName = SdkManager::getInstance()->getEventTypeName(m_deviceId, type);
    m_typeLabel->setText(tr("form_item_label_detection_type") + typeName);
    m_timeLabel->setText(tr("form_item_label_alarm_time")
                         + (m_event.start.isValid() ? m_event.start.toString(kTimeFormat) : QString()));
    // Stays on view until a picture replaces it, and also when the fetch fails or nothing decodes.
    m_pictureLabel->setPixmap(ResUtils::getImagePixmap(QStringLiteral("review_default")));

    auto ask = [this](const QString& fileId, bool face) {
        auto* request = new EventPictureRequest(this);
        m_requests.append(request);
        request->ask(m_deviceId, fileId, m_event.start, face);
    };
    // The event's id doubles as the id of its own picture set; onDownFinished tells the two kinds
    // of answer apart by it.
    ask(m_event.eventId, false);
    askRecordings();

    if (m_event.aiReconList.empty()) {
        m_personLabel->hide();
        m_faceIdLabel->hide();
        m_photosTitleLabel->hide();
        // 1300 less the two side margins of 20 gives the picture its 1260.
        setFixedSize(1300, 848);
        return;
    }
    for (const win::EventAiReconInfo& result : m_event.aiReconList) {
        const QString pictureId = QString::fromStdString(result.pictureId);
        // Results may share a picture or have none: each id is asked for once. It is recorded
        // before the request because onDownFinished drops ids that are not in this list.
        if (pictureId.isEmpty() || m_facePictureIds.contains(pictureId))
            continue;
        m_facePictureIds.append(pictureId);
        ask(pictureId, true);
    }
    // 80 more than without results: the 60 px thumbnail row and the layout's spacing of 20.
    setFixedSize(1300, 928);
    if (m_event.eventType == kFaceEvent) {
        // The event's own id and name stand here until the first thumbnail arrives and
        // onPictureBtnClicked puts its result in their place.
        m_faceIdLabel->setText(tr("form_item_label_faceid") + m_event.aiId);
        m_personLabel->setText(tr("form_item_label_personnel_information") + m_event.personName);
        m_faceIdLabel->show();
        m_personLabel->show();
        m_photosTitleLabel->show();
    } else if (m_event.eventType == kBirdEvent) {
        // Three labels with their scores may not fit beside type and time:
        // the line takes the rest of the row and wraps.
        m_personLabel->setWordWrap(true);
        // With the width hint ignored, a long text wraps within the row instead of widening it.
        m_personLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_infoLayout->setStretchFactor(m_personLabel, 1);
        m_personLabel->setText(tr("form_item_label_bird_info"));
        m_photosTitleLabel->setText(tr("form_item_label_bird_capture"));
        m_personLabel->show();
        m_photosTitleLabel->show();
    }
}

void AlarmEventDetailDialog::onPreBtnClicked()
{
    setDisplayImageIndex(m_pictureIndex - 1);
}

void AlarmEventDetailDialog::onNextBtnClicked()
{
    setDisplayImageIndex(m_pictureIndex + 1);
}

// An index out of range changes nothing, so the previous and next slots pass theirs unchecked. Of
// three pictures, the first shows the next button alone, the second both and the third the
// previous button alone; a single picture shows neither.
void AlarmEventDetailDialog::setDisplayImageIndex(int index)
{
    if (m_pictures.isEmpty() || index < 0 || index >= m_pictures.size())
        return;
    m_pictureIndex = index;
    m_pictureLabel->setPixmap(m_pictures.at(index));
    m_nextBtn->setVisible(index < m_pictures.size() - 1);
    m_preBtn->setVisible(index >= 1);
}

void AlarmEventDetailDialog::addThumbnail(const QPixmap& picture, const QString& fileId)
{
    auto* button = new IconButton(this);
    button->setFixedSize(60, 60);
    // A 3 px ring around the picture: the checked one's, in the accent
    // colour, must be seen (1 px was lost in the picture's antialiased edge).
    button->setIconSize(54, 54);
    button->setCheckable(true);
    // The button paints itself (a style sheet background would not show).
    button->setBackgroundColor(QColor(255, 255, 255, 0), QColor("#5A80E5"));
    button->setRadius(30);
    button->setIconPixmap(ResUtils::getRoundRectPixmap(picture, QSize(54, 54), 27));
    // The link back to the recognition result: onPictureBtnClicked searches for the result with
    // this picture id.
    button->setProperty("fileId", fileId);
    m_thumbGroup->addButton(button);
    m_thumbLayout->addWidget(button);
    // The first thumbnail is selected at once. setChecked does not make the group emit
    // buttonClicked, so the slot is called directly.
    if (m_thumbGroup->buttons().size() == 1) {
        button->setChecked(true);
        onPictureBtnClicked(button);
    }
}

// Announcements reach every open listener, so an id is matched first against the event and then
// against its recognition pictures. Thumbnails therefore appear in the order their pictures
// arrive.
void AlarmEventDetailDialog::onDownFinished(const QString& fileId)
{
    if (!m_valid || m_handled.contains(fileId))
        return;
    PictureDownloadManager* manager = PictureDownloadManager::getInstance();
    if (fileId != m_event.eventId) {
        if (!m_facePictureIds.contains(fileId))
            return;
        const QList<QPixmap> pictures = manager->getPictures(fileId);
        if (pictures.isEmpty() || pictures.first().isNull())
            return;
        // Marked as handled only once a usable picture is there; an empty or undecoded answer
        // leaves the id open for a later announcement.
        m_handled.insert(fileId);
        addThumbnail(pictures.first(), fileId);
        return;
    }
    m_handled.insert(fileId);
    m_pictures.clear();
    // A picture that did not decode is left out; the rest of the set stays.
    for (const QPixmap& picture : manager->getPictures(fileId)) {
        if (!picture.isNull())
            m_pictures.append(picture);
    }
    if (!m_pictures.isEmpty()) {
        m_saveBtn->show();
        // The cut-outs are taken from m_pictures, so this has to wait until the list is filled.
        if (m_event.eventType == kBirdEvent)
            birdCutaway();
    } else {
        // Fetched, but not one picture decoded: to the user that is a
        // failed picture, not an event without one.
        MsgTipToast::showMisTips(tr("toast_image_acquisition_failed"), this);
    }
    setDisplayImageIndex(0);
    // Also set when nothing decoded, since the clip can be played without a picture.
    m_pictureAnswered = true;
    updatePlayButton();
}

// Reports a failure of the event's own picture; a recognition picture that fails just leaves its
// thumbnail out.
void AlarmEventDetailDialog::onDownFailed(const QString& fileId)
{
    if (!m_valid || fileId != m_event.eventId || m_handled.contains(fileId))
        return;
    m_handled.insert(fileId);
    MsgTipToast::showMisTips(tr("toast_image_acquisition_failed"), this);
    m_pictureAnswered = true;
    updatePlayButton();
}

void AlarmEventDetailDialog::onRecordVideoUpdate(const QString& deviceId, const QDate& date)
{
    // The signal covers other devices and days as well.
    if (deviceId == m_deviceId && m_event.start.isValid() && date == m_event.start.date())
        updatePlayButton();
}

// Called whenever either condition may have changed. The later of slice start and event start must
// lie within 15 seconds of the event: at 10:00:00, a slice from 09:58:00 or 10:00:10 shows the
// button, one from 10:00:20 does not. Once the player exists the button stays hidden.
void AlarmEventDetailDialog::updatePlayButton()
{
    if (!m_pictureAnswered || m_playWidget)
        return;
    bool show = false;
    if (m_event.start.isValid()) {
        RecordVideoInfo slice;
        if (RecordPlayVideoManager::getInstance()->getStartTime(m_deviceId, m_event.start, slice)) {
            const QDateTime from = slice.start > m_event.start ? slice.start : m_event.start;
            show = from <= m_event.start.addSecs(15);
        }
    }
    m_playBtn->setVisible(show);
}

// Scales the box to pixels, then widens any side shorter than 1.2 times the longer one, giving a
// square around the box. For 1920x1080 and a box of 0.5, 0.5, 0.1, 0.1 the pixels are 960, 540,
// 192, 108; the side is 230, so the result runs from (941, 479) to (1170, 708).
QRect AlarmEventDetailDialog::birdRect(const QSize& picture, double bx, double by, double bw, double bh)
{
    for (double v : {bx, by, bw, bh}) {
        // NaN has to be caught here: it compares false with everything and would pass the range
        // test below.
        if (!std::isfinite(v))
            return QRect();
    }
    if (bx < 0 || by < 0 || bw <= 0 || bh <= 0 || bx + bw > 1 || by + bh > 1)
        return QRect();
    const int W = picture.width();
    const int H = picture.height();
    int x = int(std::trunc(bx * W));
    int y = int(std::trunc(by * H));
    const int w = int(std::trunc(bw * W));
    const int h = int(std::trunc(bh * H));
    // A valid box can still be under one pixel: 0.0004 of 1920 truncates to 0.
    if (w <= 0 || h <= 0)
        return QRect();
    int right = x + w - 1;
    int bottom = y + h - 1;
    const int side = int(std::trunc(qMax(w, h) * 1.2));
    if (w < side) {
        // At the left edge the square shifts instead of shrinking: x 4, width 100 and side 120
        // give 0 to 119.
        x = qMax(0, x - (side - w) / 2);
        right = x + side - 1;
    }
    if (h < side) {
        y = qMax(0, y - (side - h) / 2);
        bottom = y + side - 1;
    }
    return QRect(QPoint(x, y), QPoint(right, bottom));
}

void AlarmEventDetailDialog::birdCutaway()
{
    if (m_pictures.isEmpty() || m_event.aiReconList.empty())
        return;
    for (win::EventAiReconInfo& result : m_event.aiReconList) {
        const int p = result.number1;
        // The result names its picture by position; one that points at no picture gets no cut-out.
        if (p < 0 || p >= m_pictures.size())
            continue;
        const QPixmap& picture = m_pictures.at(p);
        const QRect rect = birdRect(picture.size(), result.box[0], result.box[1], result.box[2], result.box[3]);
        if (rect.isNull())
            continue;
        qInfo().noquote() << QStringLiteral("鸟类切图原始大小") << p << rect;
        const QPixmap cut = ResUtils::cutDiagramRoundPixmap(picture, rect);
        // Each added thumbnail raises the count, so the suffix differs from one cut-out to the
        // next.
        const QString id = m_event.eventId + QString::number(m_thumbGroup->buttons().size());
        // Must precede addThumbnail, which for the first thumbnail looks the result up by this id
        // straight away. The id is written to the dialog's own copy of the event.
        result.pictureId = id.toStdString();
        qInfo().noquote() << QStringLiteral("鸟类切图后大小") << cut.size();
        addThumbnail(cut, id);
    }
}

// Rewrites the person line from the result behind the thumbnail. Without a matching result the
// texts stay as they are.
void AlarmEventDetailDialog::onPictureBtnClicked(QAbstractButton* button)
{
    if (!button)
        return;
    const std::string fileId = button->property("fileId").toString().toStdString();
    const auto it = std::find_if(m_event.aiReconList.begin(), m_event.aiReconList.end(),
                                 [&](const win::EventAiReconInfo& r) { return r.pictureId == fileId; });
    if (it == m_event.aiReconList.end())
        return;
    if (m_event.eventType == kFaceEvent) {
        const QString name = QString::fromStdString(it->personName);
        m_faceIdLabel->setText(tr("form_item_label_faceid") + QString::fromStdString(fileId));
        m_personLabel->setText(tr("form_item_label_personnel_information")
                               + (name.isEmpty() ? tr("init_text_stranger") : name));
    } else if (m_event.eventType == kBirdEvent) {
        QString text;
        // At most three labels are listed; fewer results give a shorter line, none an empty one.
        const size_t count = qMin<size_t>(3, it->identifications.size());
        for (size_t i = 0; i < count; ++i) {
            const win::EventAiIdentifyInfo& id = it->identifications[i];
            // The first arg call fills %1 and %2, the second %3, and the last percent sign stays
            // as text: a score of 0.874 reads 87%.
            text += QStringLiteral("%1  %2 %3%; ")
                        .arg(QString::fromStdString(id.label), tr("form_item_label_similarity"))
                        .arg(100 * id.score, 0, 'f', 0);
        }
        m_personLabel->setText(tr("form_item_label_bird_info") + text);
        m_personLabel->setToolTip(text);
    }
}

void AlarmEventDetailDialog::onDownBtnClicked()
{
    if (m_pictureIndex < 0 || m_pictureIndex >= m_pictures.size())
        return;
    const QString folder = ConfigManager::getInstance()->getScreenShotPath();
    const QString path = FileUtils::captureFilePath(folder, m_topLabel->text(), m_deviceId, Clock::now(),
                                                    QStringLiteral(".png"));
    bool saved = false;
    if (!path.isEmpty() && QDir().mkpath(QFileInfo(path).absolutePath())) {
        // QSaveFile writes to a temporary file. If opening or encoding fails the chain stops
        // before the commit and the destructor discards that file, leaving no partial picture
        // under the final name.
        QSaveFile file(path);
        saved = file.open(QIODevice::WriteOnly) && m_pictures.at(m_pictureIndex).save(&file, "PNG")
                && FileUtils::commitWhole(file);
    }
    // Without a path, the message names the folder instead.
    const QString shown = path.isEmpty() ? folder : path;
    if (saved) {
        MsgTipToast::showMisTips(tr("toast_succ_image_saved").arg(shown), this);
    } else {
        qWarning().noquote() << QStringLiteral("图片保存失败") << shown;
        MsgTipToast::showMisTips(tr("toast_failed_image_saved").arg(shown), this);
    }
}

// The player is created once and kept for the life of the dialog. From then on askRecordings and
// updatePlayButton return early, and the picture is not brought back.
void AlarmEventDetailDialog::onPlayBtnClicked()
{
    if (m_playWidget || !m_valid)
        return;
    m_playWidget = new AlarmEventRecordPlayWidget(m_deviceId, m_pictureLabel->parentWidget());
    // Its overlay buttons are children and disappear with it.
    m_pictureLabel->hide();
    m_playBtn->hide();
    connect(m_playWidget, &AlarmEventRecordPlayWidget::sendFullBtnClicked, this,
            &AlarmEventDetailDialog::onFullBtnClicked);
    m_centralLayout->addWidget(m_playWidget, 10);
    // Five seconds of lead-in: an event at 10:00:00 plays from 09:59:55.
    m_playWidget->startPlay(m_event.start.addSecs(-5), m_event.end);
}

// Entering full screen blocks in exec() until the full-screen dialog closes, then puts the player
// back. Leaving arrives as a second, nested call with checked false, which merely closes that
// dialog; the cleanup happens in the outer call.
void AlarmEventDetailDialog::onFullBtnClicked(bool checked)
{
    if (!m_playWidget)
        return;
    if (!checked) {
        if (m_fullDialog)
            m_fullDialog->close();
        return;
    }
    if (m_fullDialog)
        return;
    const QDateTime from = m_event.start.addSecs(-5);
    // The clip starts again from the lead-in, here and on the way back; the position reached is
    // not carried over.
    m_playWidget->removePlay();
    m_playWidget->startPlay(from, m_event.end);
    m_fullDialog = new FullDialog(this);
    auto* placeholder = new QWidget(m_pictureLabel->parentWidget());
    // The placeholder holds the player's slot in the layout for its return. replaceWidget hands
    // back the old layout item, which the caller must delete; the widget itself is not touched by
    // that.
    delete m_centralLayout->replaceWidget(m_playWidget, placeholder);
    m_fullDialog->setWidget(m_playWidget);
    m_playWidget->setFullState(true);
    m_fullDialog->showMaximized();

    // The dialog may go while the full screen runs (its opener deleted):
    // then the player goes with it and nothing here is touched again.
    QPointer<AlarmEventDetailDialog> self(this);
    m_fullDialog->exec();
    if (!self)
        return;
    if (m_fullDialog)
        m_fullDialog->setWidget(nullptr);
    m_playWidget->removePlay();
    m_playWidget->setFullState(false);
    // The player must be back under the central widget before the full-screen dialog is deleted,
    // or it would be destroyed as its child. setParent also hides a widget, hence the show()
    // below.
    m_playWidget->setParent(m_pictureLabel->parentWidget());
    delete m_centralLayout->replaceWidget(placeholder, m_playWidget);
    delete placeholder;
    m_playWidget->show();
    m_playWidget->startPlay(from, m_event.end);
    delete m_fullDialog.data();
    m_fullDialog = nullptr;
}
