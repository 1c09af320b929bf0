/*
 * Builds the control bar and translates between its widgets and the page. Buttons live in one
 * button group and are looked up by id; their clicks leave as that id, while menu choices leave as
 * signals of their own. State comes back through the setters, which change looks and enabling. On
 * a device change the page calls resetBtnState first, then setBtnEnable and setCurDeviceId,
 * because a new event menu is accepted only once the old one is off. The download badge follows
 * the download manager's signals, independent of the device.
 */
#include "RecordToolBarsView.h"

#include "IconButton.h"
#include "MediaVideoDownloadManager.h"
#include "MenuButton.h"
#include "MenuWidget.h"
#include "RecordPlayerManager.h"
#include "RecordTypeLabel.h"

#include <QAction>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>

#include <cmath>

namespace {

// The legend explains the axis's block colours, and these constants are private to this file: a
// new colour here has to be matched where the axis paints.
const QColor kRegularColor(QStringLiteral("#5A80E5"));
const QColor kEventColor(QStringLiteral("#FD7A50"));

// The speed menu's steps: speed x 4.
constexpr int kMinSpeedStep = 1;
// Step 1 is a speed of 0.25 and step 32 a speed of 8.
constexpr int kMaxSpeedStep = 32;

} // namespace

RecordToolBarsView::RecordToolBarsView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(60, 0, 60, 0);
    layout->setSpacing(10);

    auto* left = new QFrame(this);
    auto* middle = new QFrame(this);
    auto* right = new QFrame(this);
    layout->addWidget(left, 1, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(middle, 1, Qt::AlignCenter);
    // Holds no widgets: with the same stretch as the left frame it balances it and keeps the
    // buttons centred.
    layout->addWidget(right, 1);

    auto* legend = new QHBoxLayout(left);
    legend->setContentsMargins(0, 0, 0, 0);
    legend->setSpacing(10);
    auto makeLegend = [left](const QString& text, const QColor& color) {
        auto* label = new RecordTypeLabel(text, left);
        label->setIconColor(color, QSize(14, 14));
        // Room for the whole text beside the swatch (6 px apart), whatever
        // the language: a squeezed bar never cuts the legend.
        label->ensurePolished();
        // A text 60 px wide needs 82, so the minimum of 94 wins; one of 100 px needs 122 and
        // widens the label. The font is final only after ensurePolished, so measuring comes after
        // it.
        const int need = 14 + 6 + QFontMetrics(label->font()).horizontalAdvance(text) + 2;
        label->setMinimumSize(qMax(94, need), 24);
        return label;
    };
    m_regularLabel = makeLegend(tr("menu_item_regular_video"), kRegularColor);
    m_eventLabel = makeLegend(tr("menu_item_event_video"), kEventColor);
    m_eventTypeBtn = new MenuButton(left);
    m_eventTypeBtn->setFixedSize(128, 24);
    m_eventTypeBtn->setText(tr("menu_item_all_events"));
    // enableButton uses the effect without a null check, so a button passed to it needs one from
    // the start.
    auto* fade = new QGraphicsOpacityEffect(m_eventTypeBtn);
    fade->setOpacity(0.35);
    fade->setEnabled(false);
    m_eventTypeBtn->setGraphicsEffect(fade);
    legend->addWidget(m_regularLabel);
    legend->addWidget(m_eventLabel);
    legend->addWidget(m_eventTypeBtn);

    auto* row = new QHBoxLayout(middle);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    m_group = new QButtonGroup(this);
    // In an exclusive group, checking Voice would uncheck Play; the two states are independent.
    m_group->setExclusive(false);
    auto addButton = [&](int id, const QString& icon, const QString& checkedIcon, const QString& tip) {
        auto* btn = new IconButton(middle);
        btn->setFixedSize(38, 38);
        btn->setIconSize(38, 38);
        btn->setIconName(icon, checkedIcon);
        btn->setToolTip(tip);
        // The icons have no disabled pictures: a disabled button fades.
        auto* effect = new QGraphicsOpacityEffect(btn);
        effect->setOpacity(0.35);
        effect->setEnabled(false);
        btn->setGraphicsEffect(effect);
        row->addWidget(btn);
        m_group->addButton(btn, id);
        return btn;
    };
    addButton(Play, QStringLiteral("bom_play"), QStringLiteral("bom_pause"), tr("btn_text_tooltip_start_playing"));
    addButton(Voice, QStringLiteral("bom_voice"), QStringLiteral("bom_voice_checked"), tr("tooltip_menu_item_unmute"));
    addButton(StepBack, QStringLiteral("bom_fallback"), QString(), tr("btn_text_tooltip_step_back"));
    addButton(GoAhead, QStringLiteral("bom_forward"), QString(), tr("btn_text_tooltip_go_ahead"));
    IconButton* speed = addButton(Speed, QStringLiteral("bom_speed_4"), QString(), tr("btn_text_tooltip_double_speed"));
    IconButton* download = addButton(Download, QStringLiteral("bom_down"), QString(), tr("btn_text_download"));
    addButton(Strategy, QStringLiteral("bom_tactics"), QString(), tr("btn_text_tooltip_play_strategy"));
    addButton(FullScreen, QStringLiteral("bom_full_screen"), QString(), tr("btn_text_tooltip_full_screen"));
    // Repeats the name given to the speed button above; step 4 is normal speed. setCurrentSpeed
    // keeps the name and the icon together afterwards.
    m_speedIcon = QStringLiteral("bom_speed_4");

    // Both menus are the buttons' children and go with them.
    m_speedMenu = MenuWidget::getSpeedTypeMenu(speed, false);
    speed->setMenu(m_speedMenu);
    m_downloadMenu = MenuWidget::getRecordDownloadTypeMenu(download);
    download->setMenu(m_downloadMenu);

    // idClicked comes from clicks and not from setChecked, so showing a state with setPlayState or
    // setVoiceState sends nothing back to the page.
    connect(m_group, &QButtonGroup::idClicked, this, &RecordToolBarsView::sendBtnClicked);
    connect(m_speedMenu, &QMenu::triggered, this, &RecordToolBarsView::onSpeedMenuClicked);
    connect(m_downloadMenu, &QMenu::triggered, this, &RecordToolBarsView::onDownloadMenuClicked);
    connect(m_eventTypeBtn, &MenuButton::sendCheckedActionChange, this, &RecordToolBarsView::sendPlayEventTypeChange);
    MediaVideoDownloadManager* downloads = MediaVideoDownloadManager::getInstance();
    connect(downloads, &MediaVideoDownloadManager::sendAddDownloadTask, this, &RecordToolBarsView::onDownloadStart);
    connect(downloads, &MediaVideoDownloadManager::sendRemoveTask, this, &RecordToolBarsView::onRemoveTask);

    // Tasks may be queued before this bar exists, so the first count is read here and not left to
    // a signal.
    updateBadge();
    // Comes after the buttons, their effects and the download menu, all of which it touches.
    setBtnEnable(false);
}

// Null for an id that is not in the group. The cast holds because addButton puts only IconButtons
// there.
IconButton* RecordToolBarsView::button(int id) const
{
    return static_cast<IconButton*>(m_group->button(id));
}

void RecordToolBarsView::enableButton(IconButton* btn, bool enabled)
{
    btn->setEnabled(enabled);
    // The effect works the other way round from the button: switched on, it draws a disabled
    // button at 0.35 opacity.
    btn->graphicsEffect()->setEnabled(!enabled);
}

void RecordToolBarsView::setBtnEnable(bool on)
{
    enableButton(m_eventTypeBtn, on);
    for (int id : {Play, Voice, StepBack, GoAhead, Speed, Strategy, FullScreen})
        enableButton(button(id), on);
    m_downloadMenu->setActionEnable(DownloadGeneral, on);
    m_downloadMenu->setActionEnable(DownloadEvent, on);
}

void RecordToolBarsView::setPlayState(win::PlayStatus state)
{
    IconButton* btn = button(Play);
    switch (state) {
    // Opening already counts as playing, so a press before the first picture offers a pause.
    case win::PlayOpening:
    case win::PlayPlaying:
    case win::PlayFirstPicture:
        btn->setChecked(true);
        btn->setToolTip(tr("tooltip_menu_item_pause_playback"));
        break;
    case win::PlayPaused:
        btn->setChecked(false);
        btn->setToolTip(tr("btn_text_tooltip_keep_playing"));
        break;
    case win::PlayIdle:
    case win::PlayStopped:
    case win::PlayStreamLost:
    case win::PlayNoData:
        btn->setChecked(false);
        btn->setToolTip(tr("btn_text_tooltip_start_playing"));
        break;
    // States such as seeking pass by without a change, so the button keeps its last offer during a
    // jump.
    default:
        break;
    }
}

void RecordToolBarsView::setVoiceState(bool on)
{
    IconButton* btn = button(Voice);
    btn->setChecked(on);
    // The tip names what a click will do, while the checked icon shows that sound is on.
    btn->setToolTip(on ? tr("btn_text_tooltip_mute") : tr("btn_text_tooltip_unmute"));
}

int RecordToolBarsView::speedStep(double speed)
{
    // Written as a negation so that NaN, for which every comparison is false, also ends at the
    // lowest step.
    if (!(speed > 0.0))
        return kMinSpeedStep;
    // 1.3 gives 5.7 and so step 5; 0.1 gives 0.9 and so 0, which the bound below raises to 1.
    const double step = std::trunc(speed * 4 + 0.5);
    // Bounded while still a double: a huge speed would not fit an int, and casting it first would
    // be undefined.
    return static_cast<int>(qBound<double>(kMinSpeedStep, step, kMaxSpeedStep));
}

void RecordToolBarsView::setCurrentSpeed(double speed)
{
    // The step becomes part of the icon's name: 1.5 asks for bom_speed_6.
    m_speedIcon = QStringLiteral("bom_speed_%1").arg(speedStep(speed));
    button(Speed)->setIconName(m_speedIcon);
}

void RecordToolBarsView::setCurDeviceId(const QString& deviceId)
{
    // A menu already in place stays, even for another device id; resetBtnState has to take it off
    // first.
    if (m_eventTypeBtn->menu())
        return;
    m_eventTypeBtn->setMenu(MenuWidget::getEventTypeMenu(deviceId, m_eventTypeBtn));
    // The page has set the axis to -1 before this call, so the signal it causes reloads nothing
    // there.
    m_eventTypeBtn->setCheckedAction(-1);
}

void RecordToolBarsView::resetBtnState()
{
    IconButton* play = button(Play);
    play->setChecked(false);
    play->setToolTip(tr("btn_text_tooltip_start_playing"));
    setVoiceState(false);
    // Changes the icon only; sendSpeedChange is not emitted, as the value comes from the player
    // pool itself.
    setCurrentSpeed(RecordPlayerManager::getInstance()->getBasicSpeed());
    setBtnEnable(false);
    if (MenuWidget* old = m_eventTypeBtn->menu()) {
        // Taken off at once although the deletion waits for the event loop: setCurDeviceId may
        // follow directly and must find no menu.
        m_eventTypeBtn->setMenu(nullptr);
        // Later, so that a menu still open in its own event loop returns
        // from it first.
        old->hide();
        old->deleteLater();
    }
    m_eventTypeBtn->setText(tr("menu_item_all_events"));
}

void RecordToolBarsView::onSpeedMenuClicked(QAction* action)
{
    if (!action)
        return;
    // The action carries the step, so 6 becomes 1.5. Quarters are exact in a double, and speedStep
    // gives the same step back.
    const double speed = action->data().toInt() * 0.25;
    setCurrentSpeed(speed);
    emit sendSpeedChange(speed);
}

void RecordToolBarsView::onDownloadMenuClicked(QAction* action)
{
    if (!action)
        return;
    switch (action->data().toInt()) {
    case DownloadGeneral:
        emit sendDownloadGeneralVideo();
        break;
    case DownloadEvent:
        emit sendDownloadEventVideo();
        break;
    // The list entry and any other id open the download list, which needs no device.
    default:
        emit sendShowDownDetails();
        break;
    }
}

void RecordToolBarsView::updateBadge()
{
    // Counts the whole list each time instead of adding or subtracting one, so a repeated signal
    // cannot make the badge drift.
    button(Download)->setNoticeNum(MediaVideoDownloadManager::getInstance()->getDownInfoList().size());
}

void RecordToolBarsView::onDownloadStart(int)
{
    updateBadge();
}

void RecordToolBarsView::onRemoveTask(int)
{
    updateBadge();
}

void RecordToolBarsView::onDownloadFinished(int, const QString&)
{
    updateBadge();
}
