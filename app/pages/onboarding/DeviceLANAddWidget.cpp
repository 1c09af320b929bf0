/*
 * Shows the devices found on the local network as cards and adds the chosen ones to the account.
 * The page starts a search and a time limit; a reported device that is not on the account becomes
 * an entry and a card in the results view. A click on Add sends its request at once, Add All
 * queues its requests, and both remember the group chosen at the click. Answers are queued and
 * handled by the slice timer, which files successes into their groups and closes the grid up.
 * m_devices and m_cards run in parallel, so both must change together at the same index.
 */
#include "DeviceLANAddWidget.h"

#include "AddGroupChoice.h"
#include "BasicPushButton.h"
#include "DeviceManager.h"
#include "GroupManager.h"
#include "IconLabel.h"
#include "MsgTipToast.h"
#include "NameText.h"
#include "ResUtils.h"

#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Plain text is set because QLabel otherwise guesses the format from the content, and a
// translation with angle brackets could be taken for markup.
QLabel* makeText(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// At least w x h, wider when the text needs it.
BasicPushButton* makeButton(const QString& text, const QColor& background, int w, int h, QWidget* parent,
                            bool bold = false)
{
    auto* button = new BasicPushButton(parent);
    button->setFixedSize(w, h);
    button->setFontBold(bold);
    button->setText(text);
    button->setBackgroundColor(background);
    return button;
}

} // namespace

DeviceLANAddSearchWidget::DeviceLANAddSearchWidget(QWidget* parent) : QWidget(parent)
{
    auto* animation = new QLabel(this);
    animation->setFixedSize(46, 46);
    animation->setScaledContents(true);
    // The label is the movie's parent because QLabel::setMovie takes no ownership; this way both
    // go together.
    auto* movie = new QMovie(ResUtils::getGifPath(QStringLiteral("wait2")), QByteArray(), animation);
    movie->setScaledSize(QSize(46, 46));
    animation->setMovie(movie);
    movie->start();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    layout->setAlignment(Qt::AlignCenter);
    layout->addWidget(animation, 0, Qt::AlignHCenter);
    layout->addWidget(makeText(tr("text_searching_lan"), this), 0, Qt::AlignHCenter);
}

DeviceLANAddSearchTimeoutWidget::DeviceLANAddSearchTimeoutWidget(QWidget* parent) : QWidget(parent)
{
    auto* icon = new IconLabel(QString(), this);
    icon->setFixedSize(46, 46);
    icon->setIcon(QStringLiteral("warning_timeout"), QSize(46, 46));
    auto* hint = makeText(tr("summary_same_router_computer"), this);
    hint->setStyleSheet(QStringLiteral("QLabel{color:#999999}"));
    m_againBtn = makeButton(tr("btn_link_text_correct_connection"), ResUtils::getColor(Color21), 200, 50, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    layout->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addWidget(makeText(tr("res_text_not_found_local_network"), this), 0, Qt::AlignHCenter);
    layout->addWidget(hint, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    layout->addWidget(m_againBtn, 0, Qt::AlignHCenter);

    // The view does not search by itself: the click goes out as a signal, and the page clears the
    // old results before it searches again.
    connect(m_againBtn, &QPushButton::clicked, this, &DeviceLANAddSearchTimeoutWidget::sendSearchAgainBtnClicked);
}

DeviceLANSearchShow::DeviceLANSearchShow(QWidget* parent) : QWidget(parent)
{
    m_countLabel = new QLabel(this);
    m_countLabel->setTextFormat(Qt::PlainText);
    m_addAllBtn = makeButton(tr("btn_text_add_all"), ResUtils::getColor(Color21), 90, 36, this, true);
    m_againBtn = makeButton(tr("btn_text_search_again"), QColor(QStringLiteral("#3FB4EC")), 90, 36, this, true);
    auto* groupLabel = new QLabel(tr("form_item_label_select_group"), this);
    groupLabel->setTextFormat(Qt::PlainText);
    m_groupBox = AddGroupChoice::create(this);
    m_groupBox->setFixedSize(308, 36);
    m_errorLabel = new QLabel(this);
    m_errorLabel->setTextFormat(Qt::PlainText);
    m_errorLabel->setStyleSheet(
        QStringLiteral("QLabel{color:%1; font-size:14px}").arg(ResUtils::getColor(Color24).name()));

    auto* tools = new QHBoxLayout;
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(0);
    tools->addWidget(m_countLabel);
    tools->addSpacing(20);
    tools->addWidget(m_addAllBtn);
    tools->addSpacing(10);
    tools->addWidget(m_againBtn);
    tools->addSpacing(40);
    tools->addWidget(groupLabel);
    tools->addSpacing(5);
    tools->addWidget(m_groupBox);
    tools->addSpacing(3);
    tools->addWidget(m_errorLabel);
    tools->addStretch();

    m_scroll = new QScrollArea(this);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea{border:none}"));
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    // The column count depends on the scroll area's width, which changes without this widget's
    // code being called, so its resize events are watched in eventFilter.
    m_scroll->installEventFilter(this);
    m_gridHolder = new QWidget(m_scroll);
    m_grid = new QGridLayout(m_gridHolder);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(10);
    m_grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scroll->setWidget(m_gridHolder);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(30);
    layout->setAlignment(Qt::AlignCenter);
    layout->addSpacing(10);
    layout->addLayout(tools);
    layout->addWidget(m_scroll, 1);

    connect(m_againBtn, &QPushButton::clicked, this, &DeviceLANSearchShow::sendSearchAgainBtnClicked);
    connect(m_addAllBtn, &QPushButton::clicked, this, &DeviceLANSearchShow::onAllAddBtnClicked);
    // Choosing an entry and typing a name both end in onGroupBoxTextChange. One change may run
    // that check more than once, with the same outcome, since it depends on the text and the
    // length limit alone.
    connect(m_groupBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DeviceLANSearchShow::onGroupComboBoxClicked);
    connect(m_groupBox, &QComboBox::editTextChanged, this, &DeviceLANSearchShow::onGroupBoxTextChange);
    connect(m_groupBox, &QComboBox::currentTextChanged, this, &DeviceLANSearchShow::onGroupBoxTextChange);
    // A single shot of 0 ms fires when control is back in the event loop. runSlice starts it again
    // itself while work is left, so an idle page has no timer running.
    m_sliceTimer = new QTimer(this);
    m_sliceTimer->setSingleShot(true);
    m_sliceTimer->setInterval(0);
    connect(m_sliceTimer, &QTimer::timeout, this, &DeviceLANSearchShow::runSlice);
    connect(SdkManager::getInstance(), &SdkManager::sendDeviceAddResult, this, &DeviceLANSearchShow::onDeviceAddResult);
    // A device put on the account another way (by its code on the next
    // page) leaves the list: adding it again could only be refused. The
    // code's answer comes first; the table takes the device a little later.
    connect(SdkManager::getInstance(), &SdkManager::sendDeviceLicenseAddResult, this,
            [this](int code, const QString& deviceId) {
                if (code == 0)
                    removeDevice(deviceId);
            });
    // Queued, so the card is removed in a later pass of the event loop and not inside the code
    // that announces the device. A device already removed by its add answer is not found then, and
    // nothing happens.
    connect(DeviceManager::getInstance(), &DeviceManager::sendAddedDevice, this, &DeviceLANSearchShow::removeDevice,
            Qt::QueuedConnection);
    // No change signal has come for the text the box starts with, so the error text and the Add
    // All state are set from it here.
    onGroupBoxTextChange(m_groupBox->currentText());
}

bool DeviceLANSearchShow::exist(const QString& deviceId) const
{
    for (const DeviceBriefIPInfo& entry : m_devices) {
        if (entry.deviceId == deviceId)
            return true;
    }
    return false;
}

// A device already listed is dropped, so repeated reports of one device give one card. A missing
// name is written back into the caller's `info`, with the list's size plus one as its number: with
// two devices listed, the next unnamed one gets 3.
void DeviceLANSearchShow::addDevice(DeviceBriefIPInfo& info)
{
    if (exist(info.deviceId))
        return;
    if (info.name.isEmpty())
        info.name = tr("init_text_device").arg(m_devices.size() + 1);
    m_devices.append(info);
    auto* card = new DeviceAddItemCard(info, m_gridHolder);
    connect(card, &DeviceAddItemCard::sendAddBtnClicked, this, &DeviceLANSearchShow::onCardAddBtnClicked);
    m_cards.append(card);
    // The index gives the cell: with three columns, the fifth card has index 4 and goes to row 4 /
    // 3 = 1, column 4 % 3 = 1. The cards before it need no move.
    const int i = m_cards.size() - 1;
    m_grid->addWidget(card, i / m_columns, i % m_columns);
    updateDeviceNum();
}

void DeviceLANSearchShow::removeDevice(const QString& deviceId)
{
    const int i = takeDevice(deviceId);
    if (i >= 0) {
        placeCards(i);
        updateDeviceNum();
    }
}

// Entry and card are taken at the same index to keep the two lists parallel, and the return right
// after makes it possible to remove inside the loop. The card is deleted on the spot, so this must
// not run inside a signal of that card; the answer to its Add comes here through the slice timer
// instead.
int DeviceLANSearchShow::takeDevice(const QString& deviceId)
{
    for (int i = m_devices.size() - 1; i >= 0; --i) {
        if (m_devices.at(i).deviceId != deviceId)
            continue;
        m_devices.removeAt(i);
        DeviceAddItemCard* card = m_cards.takeAt(i);
        m_grid->removeWidget(card);
        delete card;
        // The cards after it move up a place. Within the double-click time of
        // the user's press, the card that now stands where the pressed one
        // stood has come under the pointer.
        if (isPressRecent()) {
            // m_pressedIndex is a place in the grid and stays as it is when cards leave. With
            // place 2 pressed, removing card 0 or card 2 brings the former card 3 to place 2, and
            // its id is noted; removing card 4 changes nothing there. If the pressed card was the
            // last, no card takes its place and the second condition fails.
            if (i <= m_pressedIndex && m_pressedIndex < m_devices.size())
                m_movedUnderPointer.insert(m_devices.at(m_pressedIndex).deviceId);
        } else {
            // With no recent press the noted ids have lost their meaning, so they are dropped here
            // and the set does not grow.
            m_movedUnderPointer.clear();
        }
        return i;
    }
    return -1;
}

// The cards concerned all leave the grid before the first goes back, so none is put into a cell
// another still holds. When `from` equals the number of cards both loops do nothing, which
// runSlice uses when no card was taken.
void DeviceLANSearchShow::placeCards(int from)
{
    // The cards before `from` stay; those after it move up, the same cards.
    for (int j = from; j < m_cards.size(); ++j)
        m_grid->removeWidget(m_cards.at(j));
    for (int j = from; j < m_cards.size(); ++j)
        m_grid->addWidget(m_cards.at(j), j / m_columns, j % m_columns);
}

// A new column count can move nearly every card, so the whole grid is laid again: index 3 is at
// row 1, column 0 with three columns, but at row 1, column 1 with two.
void DeviceLANSearchShow::updateLayout()
{
    for (DeviceAddItemCard* card : qAsConst(m_cards))
        m_grid->removeWidget(card);
    for (int i = 0; i < m_cards.size(); ++i)
        m_grid->addWidget(m_cards.at(i), i / m_columns, i % m_columns);
}

bool DeviceLANSearchShow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll && event->type() == QEvent::Resize) {
        // The grid's width less the scroll area's frame; a vertical bar, when
        // it shows, lies over the last column's edge as it does at full width.
        const int width = m_scroll->width() - 2 * m_scroll->frameWidth();
        const int spacing = m_grid->horizontalSpacing();
        // n cards need n widths and n - 1 gaps, so one gap is added to the width before dividing.
        // For a card width of 290 and a gap of 10, 890 gives 900 / 300 = 3 columns, while 889
        // gives 2. The lower bound keeps m_columns from reaching 0, by which the placing code
        // divides.
        const int fit = qBound(1, (width + spacing) / (DeviceAddItemCard::kWidth + spacing), 3);
        if (fit != m_columns) {
            m_columns = fit;
            updateLayout();
        }
    }
    // The resize is only observed: it goes on to the scroll area, which must still lay out its own
    // contents.
    return QWidget::eventFilter(watched, event);
}

// m_targets and m_answers are kept on purpose of the flow: an add already sent is still answered,
// and its device must be filed into the group it was asked for. Its card is gone by then, so
// takeDevice returns -1 and the grid is left alone. The press is forgotten because its place
// refers to cards that no longer exist.
void DeviceLANSearchShow::clearData()
{
    m_requests.clear();
    m_sincePress.invalidate();
    m_movedUnderPointer.clear();
    m_devices.clear();
    for (DeviceAddItemCard* card : qAsConst(m_cards)) {
        m_grid->removeWidget(card);
        delete card;
    }
    m_cards.clear();
    updateDeviceNum();
}

void DeviceLANSearchShow::updateDeviceNum()
{
    m_countLabel->setText(tr("text_found_devices").arg(m_devices.size()));
}

int DeviceLANSearchShow::getCurGroupId()
{
    return AddGroupChoice::groupId(m_groupBox);
}

// The timer is invalid before the first press and after clearData, and an invalid QElapsedTimer
// has no meaningful elapsed time, so validity is tested first.
bool DeviceLANSearchShow::isPressRecent() const
{
    return m_sincePress.isValid() && m_sincePress.elapsed() < QApplication::doubleClickInterval();
}

void DeviceLANSearchShow::onCardAddBtnClicked(QString deviceId, QString deviceName)
{
    // The second press of a double-click that landed on a card just moved
    // up under the pointer into the place of the one pressed.
    if (m_movedUnderPointer.contains(deviceId) && isPressRecent())
        return;
    // An accepted press starts a new double-click window: the noted ids, the place and the time
    // all belong to this press from here on. An ignored press returns above and so does not
    // lengthen the window. The press counts even if requestAdd then refuses the group name.
    m_movedUnderPointer.clear();
    m_pressedIndex = -1;
    for (int i = 0; i < m_devices.size(); ++i) {
        if (m_devices.at(i).deviceId == deviceId)
            m_pressedIndex = i;
    }
    m_sincePress.start();
    requestAdd(deviceId, deviceName, AddGroupChoice::target(m_groupBox));
}

void DeviceLANSearchShow::requestAdd(const QString& deviceId, const QString& deviceName,
                                     const AddGroupChoice::Target& target)
{
    // The button's enabled state doubles as the record that the group name is valid, as
    // onGroupBoxTextChange keeps it. Code that disabled the button for another reason would also
    // block the Add of single cards.
    if (!m_addAllBtn->isEnabled()) {
        MsgTipToast::showMisTips(tr("toast_select_the_correct_group"), this);
        return;
    }
    // Stored before the request goes out, so the group is known whenever the answer is handled. A
    // second request for the same device replaces the first one's group.
    m_targets.insert(deviceId, target);
    SdkManager::getInstance()->addDevice(deviceId, deviceName);
}

void DeviceLANSearchShow::onAllAddBtnClicked()
{
    if (!m_addAllBtn->isEnabled()) {
        for (int i = 0; i < m_devices.size(); ++i)
            MsgTipToast::showMisTips(tr("toast_select_the_correct_group"), this);
        return;
    }
    // The group is read once for the whole batch, so a change of the choice while the slices are
    // still sending does not split it.
    const AddGroupChoice::Target target = AddGroupChoice::target(m_groupBox);
    for (const DeviceBriefIPInfo& entry : qAsConst(m_devices))
        m_requests.append({entry.deviceId, entry.name, target});
    // A slice already due takes the new requests as well, so the timer is started only when none
    // is waiting.
    if (!m_requests.isEmpty() && !m_sliceTimer->isActive())
        m_sliceTimer->start();
}

void DeviceLANSearchShow::onGroupComboBoxClicked(int index)
{
    AddGroupChoice::onIndexChanged(m_groupBox, index);
    onGroupBoxTextChange(m_groupBox->currentText());
}

void DeviceLANSearchShow::onGroupBoxTextChange(const QString& text)
{
    // A name of spaces alone is empty: names are stored one line, trimmed.
    const QString name = NameText::cleaned(text);
    if (name.isEmpty()) {
        m_errorLabel->setText(tr("toast_group_name_empty"));
        m_addAllBtn->setEnabled(false);
    } else if (name.length() > GroupManager::getGroupNameMaxLength()) {
        m_errorLabel->setText(tr("toast_group_name_exceed").arg(GroupManager::getGroupNameMaxLength()));
        m_addAllBtn->setEnabled(false);
    } else {
        m_errorLabel->clear();
        m_addAllBtn->setEnabled(true);
    }
}

void DeviceLANSearchShow::onDeviceAddResult(int code, QString deviceId)
{
    m_answers.append({code, deviceId});
    if (!m_sliceTimer->isActive())
        m_sliceTimer->start();
}

// Requests go first, and the answers get what is left of the budget. The request loop checks the
// time after sending, so a slice sends at least one if a listed device is queued; the answer loop
// checks before, so answers wait while requests use up the slices.
void DeviceLANSearchShow::runSlice()
{
    QElapsedTimer spent;
    spent.start();
    // The budget is compared in nanoseconds, 2 ms being 2,000,000, because elapsed() counts whole
    // milliseconds and would be too coarse for so short a slice.
    const qint64 budget = kSliceBudgetMs * 1000000LL;
    while (!m_requests.isEmpty()) {
        const AddRequest request = m_requests.takeFirst();
        // A device that left the list since the click is on the account.
        if (!exist(request.deviceId))
            continue;
        // Checks the group name again: it may have changed since the click.
        requestAdd(request.deviceId, request.name, request.target);
        if (spent.nsecsElapsed() >= budget)
            break;
    }
    // The devices added, by the group each was asked for, in answer order.
    QList<QPair<AddGroupChoice::Target, QStringList>> added;
    // The lowest index a card was taken from. Taking index 4 and then 2 gives 2: the cards at 0
    // and 1 never moved and keep their cells. It starts at the number of cards, which means
    // nothing to place.
    int firstMoved = m_cards.size();
    while (!m_answers.isEmpty() && spent.nsecsElapsed() < budget) {
        const AddAnswer answer = m_answers.takeFirst();
        if (answer.code == 0) {
            MsgTipToast::showMisTips(tr("toast_added_successfully").arg(answer.deviceId), this);
            // The entry is taken out, not just read, so m_targets holds devices still waiting for
            // an answer. An answer with no stored group, such as a second one for the same device,
            // falls back to the present choice.
            const AddGroupChoice::Target target = m_targets.contains(answer.deviceId)
                                                      ? m_targets.take(answer.deviceId)
                                                      : AddGroupChoice::target(m_groupBox);
            // Both id and name must match for two targets to share a batch. Answers for groups A,
            // B, A thus give two batches: the first and third device for A, the second for B.
            auto same = std::find_if(added.begin(), added.end(), [&target](const auto& entry) {
                return entry.first.id == target.id && entry.first.name == target.name;
            });
            if (same == added.end())
                added.append({target, QStringList {answer.deviceId}});
            else
                same->second.append(answer.deviceId);
            const int i = takeDevice(answer.deviceId);
            if (i >= 0)
                firstMoved = std::min(firstMoved, i);
        } else {
            // After a failure the card stays, so the user can press Add again; that press stores a
            // new target.
            m_targets.remove(answer.deviceId);
            qWarning().noquote() << QStringLiteral("设备添加失败-") << answer.deviceId << answer.code;
            MsgTipToast::showMisTips(tr("toast_added_failed").arg(answer.deviceId), this);
        }
    }
    for (const auto& entry : qAsConst(added))
        AddGroupChoice::fileAddedDevices(entry.first, entry.second, this);
    // Until this call the deleted cards leave gaps in the grid; closing them once per slice avoids
    // moving the later cards for each success.
    placeCards(firstMoved);
    updateDeviceNum();
    if (!m_requests.isEmpty() || !m_answers.isEmpty())
        m_sliceTimer->start();
}

DeviceLANAddWidget::DeviceLANAddWidget(QWidget* parent) : QWidget(parent)
{
    m_stack = new QStackedWidget(this);
    m_searchView = new DeviceLANAddSearchWidget(m_stack);
    m_timeoutView = new DeviceLANAddSearchTimeoutWidget(m_stack);
    m_show = new DeviceLANSearchShow(m_stack);
    // The order must match the View enum, whose values are used as stack indexes both to switch
    // views and to read the current one.
    m_stack->addWidget(m_searchView);
    m_stack->addWidget(m_timeoutView);
    m_stack->addWidget(m_show);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_stack);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(SdkManager::getInstance(), &SdkManager::sendFoundDevice, this, &DeviceLANAddWidget::onFoundDevice);
    connect(m_timer, &QTimer::timeout, this, &DeviceLANAddWidget::onSearchTimeout);
    connect(m_timeoutView, &DeviceLANAddSearchTimeoutWidget::sendSearchAgainBtnClicked, this,
            &DeviceLANAddWidget::onSearchBtnClicked);
    connect(m_show, &DeviceLANSearchShow::sendSearchAgainBtnClicked, this, &DeviceLANAddWidget::onSearchBtnClicked);
    // Last, because a device reported during the call needs the views and the connection above.
    searchDevice();
}

DeviceLANAddWidget::View DeviceLANAddWidget::currentView() const
{
    return View(m_stack->currentIndex());
}

bool DeviceLANAddWidget::isTimerActive() const
{
    return m_timer->isActive();
}

void DeviceLANAddWidget::searchDevice()
{
    m_stack->setCurrentIndex(Searching);
    // Started before the search is sent: if a device were reported inside that call, its stop of
    // the timer would otherwise come too early, and the nothing-found view would cover the results
    // 6 s later. Starting a running timer begins the full time again.
    m_timer->start(kSearchTimeoutMs);
    SdkManager::getInstance()->searchDevice();
}

void DeviceLANAddWidget::onFoundDevice(const WSearchDeviceCallback& deviceInfo)
{
    const QString deviceId = QString::fromStdString(deviceInfo.deviceId);
    // A device without an id could not be told from others or added, and one on the account needs
    // no adding; neither ends the search or its time limit.
    if (deviceId.isEmpty() || DeviceManager::getInstance()->exist(deviceId))
        return;
    DeviceBriefIPInfo info;
    info.deviceId = deviceId;
    info.IP = QString::fromStdString(deviceInfo.text4);
    info.name = SdkManager::getInstance()->getDeviceName(deviceId);
    m_show->addDevice(info);
    m_stack->setCurrentIndex(Results);
    // The results are final for this search; a timer left running would replace them with the
    // nothing-found view.
    m_timer->stop();
}

void DeviceLANAddWidget::onSearchTimeout()
{
    m_stack->setCurrentIndex(NothingFound);
    m_timer->stop();
}

void DeviceLANAddWidget::onSearchBtnClicked()
{
    // Cleared before the new search so that the first device found does not bring back the cards
    // of the last one.
    m_show->clearData();
    searchDevice();
}
