#include "ReviewToolBarsView.h"

#include "IconButton.h"
#include "LiveTool.h"
#include "MenuWidget.h"
#include "MsgTipToast.h"
#include "SdkManager.h"
#include "TourDialogFactory.h"
#include "VideoTourSiteButton.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QShortcut>
#include <QSpacerItem>

namespace {

constexpr int kPlay = LiveTool::Play;
constexpr int kVoice = LiveTool::Voice;
constexpr int kReplay = LiveTool::Replay;
constexpr int kZoom = LiveTool::Zoom;
constexpr int kStream = LiveTool::Stream;
constexpr int kPtz = LiveTool::Ptz;
constexpr int kTalk = LiveTool::Talk;
constexpr int kLight = LiveTool::Light;
constexpr int kFlip = LiveTool::Flip;
constexpr int kRecord = LiveTool::Record;
constexpr int kSnapshot = LiveTool::Snapshot;
constexpr int kFullScreen = LiveTool::FullScreen;

// The tool buttons stand 14 px apart where the bar has room, and give way
// down to 4 px; the tour settings button shows its text beside its icon
// where the bar has room for it, else its icon alone (its tool tip names it).
constexpr int kButtonGap = 14;
constexpr int kTightGap = 4;
constexpr int kTourWidth = 120;
constexpr int kTourHeight = 36;
constexpr int kTourGap = 8;

// Every button that acts on the selected card; split, full screen and the
// tour settings stay enabled in every state.
const int kCardIds[] = {kPlay, kVoice, kStream, kPtz, kTalk, kLight, kFlip, kZoom, kRecord, kSnapshot, kReplay};

} // namespace

ReviewToolBarsView::ReviewToolBarsView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 0, 20, 0);
    layout->setSpacing(0);

    auto* left = new QFrame(this);
    auto* middle = new QFrame(this);
    auto* right = new QFrame(this);
    layout->addWidget(left, 1, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(middle, 1, Qt::AlignCenter);
    layout->addWidget(right, 1, Qt::AlignRight | Qt::AlignVCenter);

    auto* row = new QHBoxLayout(middle);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kTightGap);

    m_group = new QButtonGroup(this);
    m_group->setExclusive(false);
    auto addButton = [&](int id, const QString& icon, const QString& checkedIcon, const QString& tip) {
        auto* btn = new IconButton(middle);
        btn->setFixedSize(38, 38);
        btn->setIconSize(38, 38);
        btn->setIconName(icon, checkedIcon);
        btn->setToolTip(tip);
        auto* fade = new QGraphicsOpacityEffect(btn);
        fade->setOpacity(0.35);
        fade->setEnabled(false);
        btn->setGraphicsEffect(fade);
        if (row->count() > 0)
            row->addSpacerItem(
                new QSpacerItem(kButtonGap - kTightGap, 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
        row->addWidget(btn);
        if (id >= 0)
            m_group->addButton(btn, id);
        return btn;
    };
    addButton(kPlay, QStringLiteral("bom_play"), QStringLiteral("bom_pause"), tr("btn_text_tooltip_start_playing"));
    addButton(kVoice, QStringLiteral("bom_voice"), QStringLiteral("bom_voice_checked"), tr("tooltip_menu_item_unmute"));
    addButton(kStream, QStringLiteral("bom_stream_hd"), QStringLiteral("bom_stream_fhd"),
              tr("btn_text_tooltip_switch_code_stream"));
    addButton(kPtz, QStringLiteral("bom_ptz"), QString(), tr("btn_text_tooltip_ptz_control"));
    IconButton* talk = addButton(kTalk, QStringLiteral("bom_talk"), QStringLiteral("bom_talk_checked"),
                                 tr("btn_text_tooltip_open_intercom"));
    addButton(kLight, QStringLiteral("bom_lighting"), QString(), tr("btn_text_tooltip_light_settings"));
    addButton(kFlip, QStringLiteral("bom_flip"), QString(), tr("btn_text_tooltip_flip_screen"));
    m_splitBtn = addButton(-1, QStringLiteral("bom_split_4"), QString(), tr("btn_text_tooltip_split_screen_fun"));
    addButton(kZoom, QStringLiteral("bom_scale"), QString(), tr("tooltip_menu_item_electronic_zoom"));
    addButton(kRecord, QStringLiteral("bom_record"), QString(), tr("btn_text_tooltip_record_video"));
    addButton(kSnapshot, QStringLiteral("bom_screenshot"), QString(), tr("btn_text_tooltip_screenshot"));
    addButton(kReplay, QStringLiteral("bom_playback"), QString(), tr("tooltip_menu_item_instant_replay"));
    addButton(kFullScreen, QStringLiteral("bom_full_screen"), QString(), tr("btn_text_tooltip_full_screen"));

    // Owned here (the kit's factory makes it without a parent) and deleted
    // in the destructor.
    m_splitMenu = MenuWidget::getSplitScreenMenu(nullptr, 0);
    m_splitBtn->setMenu(m_splitMenu);
    connect(m_splitMenu, &QMenu::triggered, this, &ReviewToolBarsView::onSplitMenuClicked);

    auto* rightLayout = new QHBoxLayout(right);
    rightLayout->setContentsMargins(kTourGap, 0, 0, 0);
    m_tourBtn = new VideoTourSiteButton(right);
    m_tourBtn->setFixedSize(kTourWidth, kTourHeight);
    m_tourBtn->setIconName(QStringLiteral("site_video_tour"));
    m_tourBtn->setIconSize(18, 18);
    m_tourBtn->setContentsMargins(0, 0, 0, 0);
    // The text is centred in the part left of the icon's square.
    m_tourBtn->setMargin(0);
    m_tourBtn->setSpacing(1);
    m_tourBtn->setFontSize(14);
    m_tourBtn->setBorderColor(Color13, 1);
    m_tourBtn->setText(tr("btn_text_video_tour"), Color4);
    m_tourBtn->setToolTip(tr("btn_text_tooltip_patrol_settings"));
    rightLayout->addWidget(m_tourBtn);

    // Space toggles talk while this bar's window is active; a line edit with
    // the focus keeps its spaces (it takes printable keys before shortcuts).
    auto* space = new QShortcut(QKeySequence(Qt::Key_Space), this);
    space->setContext(Qt::WindowShortcut);
    connect(space, &QShortcut::activated, this, [this] {
        IconButton* btn = button(kTalk);
        if (btn->isEnabled() && btn->isVisible())
            btn->click();
    });

    connect(m_tourBtn, &QAbstractButton::clicked, this, &ReviewToolBarsView::onSiteVideoTourBtnClicked);
    connect(talk, &QAbstractButton::clicked, this, &ReviewToolBarsView::onTalkBtnClicked);
    connect(m_group, &QButtonGroup::idClicked, this, &ReviewToolBarsView::sendBtnClicked);

    updateState(nullptr);
}

ReviewToolBarsView::~ReviewToolBarsView()
{
    delete m_lightMenu.data();
    delete m_splitMenu;
}

int ReviewToolBarsView::narrowestWidth() const
{
    // The layout's minimum with the tour button at its icon's square.
    return layout()->minimumSize().width() - (m_tourBtn->minimumWidth() - kTourHeight);
}

QSize ReviewToolBarsView::minimumSizeHint() const
{
    return QSize(narrowestWidth(), QWidget::minimumSizeHint().height());
}

void ReviewToolBarsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int tourWidth = width() >= narrowestWidth() + kTourWidth - kTourHeight ? kTourWidth : kTourHeight;
    if (m_tourBtn->minimumWidth() == tourWidth)
        return;
    m_tourBtn->setFixedWidth(tourWidth);
    // Laid out again at once, not after the next pass of the event loop: a
    // picture taken of the bar (a grab) shows it as it is.
    layout()->invalidate();
    layout()->activate();
}

void ReviewToolBarsView::setSplitMenuMode(SplitScreenMode mode)
{
    if (!isSplitScreenMode(mode))
        return;
    m_splitBtn->setIconName(QStringLiteral("bom_split_%1").arg(int(mode)));
    m_splitMode = mode;
    ConfigManager::getInstance()->setReviewSplitScreenMode(mode);
}

void ReviewToolBarsView::setPlayState(bool playing)
{
    IconButton* btn = button(kPlay);
    btn->setChecked(playing);
    btn->setToolTip(playing ? tr("tooltip_menu_item_pause_playback") : tr("tooltip_menu_item_resume_playback"));
}

void ReviewToolBarsView::setVoiceState(bool on)
{
    IconButton* btn = button(kVoice);
    btn->setChecked(on);
    btn->setToolTip(on ? tr("btn_text_tooltip_mute") : tr("tooltip_menu_item_unmute"));
}

void ReviewToolBarsView::setStream(bool main)
{
    button(kStream)->setChecked(main);
}

void ReviewToolBarsView::setTalkState(bool talking)
{
    IconButton* btn = button(kTalk);
    btn->setChecked(talking);
    btn->setToolTip(talking ? tr("btn_text_tooltip_close_intercom") : tr("btn_text_tooltip_open_intercom"));
}

void ReviewToolBarsView::initBtnCheckedState()
{
    for (int id : {kPlay, kVoice, kStream, kTalk})
        button(id)->setChecked(false);
}

void ReviewToolBarsView::updateState(const LiveToolSource* card)
{
    if (!card)
        initBtnCheckedState();
    const bool acts = card && card->isPlaying() && !card->isTourPlaying();
    if (!acts) {
        for (int id : kCardIds)
            enableButton(id, false);
        return;
    }

    const QString deviceId = card->getDeviceId();
    const bool normal = card->isNormalPlaying();
    const bool replay = card->isInstantReplay();
    for (int id : {kVoice, kSnapshot})
        enableButton(id, true);
    // A replay plays a recording: no stream to switch.
    enableButton(kStream, !replay);
    for (int id : {kPlay, kZoom, kRecord, kReplay})
        enableButton(id, normal);
    enableButton(kPtz, SdkManager::getInstance()->hasPtzAbility(deviceId));
    enableButton(kFlip, !replay);
    enableButton(kTalk, !replay);
    // The menu follows the device in every play type: the mode ids mean
    // different lights on a lamp and on an infrared LED, so an earlier
    // device's menu must never be offered.
    if (deviceId != m_lightDeviceId)
        rebuildLightMenu(deviceId);
    enableButton(kLight, !m_lightMenu.isNull());
}

void ReviewToolBarsView::enableButton(int id, bool enabled)
{
    IconButton* btn = button(id);
    btn->setEnabled(enabled);
    // The icons have no disabled pictures: a faded button tells the user
    // what the selected card does not allow.
    btn->graphicsEffect()->setEnabled(!enabled);
}

IconButton* ReviewToolBarsView::button(int id) const
{
    return static_cast<IconButton*>(m_group->button(id));
}

void ReviewToolBarsView::onSplitMenuClicked(QAction* action)
{
    if (!action)
        return;
    const int mode = action->data().toInt();
    if (mode == m_splitMode || !isSplitScreenMode(mode))
        return;
    m_splitMode = SplitScreenMode(mode);
    emit sendSplitScreenMode(m_splitMode);
}

void ReviewToolBarsView::onLightModeMenuClicked(QAction* action)
{
    if (action)
        emit sendLightMode(action->data().toInt());
}

void ReviewToolBarsView::onTalkBtnClicked()
{
    IconButton* btn = button(kTalk);
    MsgTipToast::showMisTips(tr("toast_punch_intercom"), btn->mapToGlobal(QPoint(0, 0)), true);
}

void ReviewToolBarsView::onSiteVideoTourBtnClicked()
{
    if (TourDialogFactory* dialogs = TourDialogFactory::installed())
        dialogs->editTour(m_splitMode, this);
}

void ReviewToolBarsView::rebuildLightMenu(const QString& deviceId)
{
    IconButton* btn = button(kLight);
    if (MenuWidget* old = m_lightMenu.data()) {
        disconnect(old, nullptr, this, nullptr);
        btn->setMenu(nullptr);
        // Later, so that a menu still open in its own event loop returns
        // from it first.
        old->hide();
        old->deleteLater();
    }
    m_lightDeviceId = deviceId;
    m_lightMenu = MenuWidget::getLightModeMenu(deviceId, nullptr);
    if (m_lightMenu) {
        btn->setMenu(m_lightMenu);
        connect(m_lightMenu, &QMenu::triggered, this, &ReviewToolBarsView::onLightModeMenuClicked);
    }
}
