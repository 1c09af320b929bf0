/*
 * Lays out the live cards in a grid and routes devices to them from the device tree, from drags
 * and from the video tour. Each card carries its position in the dynamic property "index", which
 * the lookups, the layout and the tour's pane numbers all rely on, so whatever moves a card must
 * update the property, the grid cell and the tour together. A layout change keeps as many cards as
 * fit, creates or destroys the rest, and then announces the mode. An exclusive button group holds
 * the selection, which decides where the next added device plays.
 */
#include "ReviewPlayView.h"

#include "DeviceManager.h"
#include "ReviewPlayCardWidget.h"
#include "ReviewPlayerManager.h"

#include <QButtonGroup>
#include <QDataStream>
#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QMap>
#include <QMimeData>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// A drag of a card carries its pane index as an int, and a drag of a device carries its id as a
// QString, both written with QDataStream.
const QString kViewData = QStringLiteral("application/x-viewdata");
const QString kItemData = QStringLiteral("application/x-itemdata");

// Mode 8: the large card fills rows and columns 0-2; the small ones go round
// its right and bottom edge.
const QPoint kEightPanePositions[] = {{0, 0}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {3, 2}, {3, 1}, {3, 0}};

// Cards per row and column.
int gridSide(SplitScreenMode mode)
{
    // The mode's value is its number of cards, so 9 gives a side of 3. Mode 8 needs its own case:
    // the root of 8 is about 2.83 and would round to 3, while its large card and the seven small
    // ones fill a 4 by 4 grid.
    return mode == SplitScreen_8 ? 4 : static_cast<int>(std::lround(std::sqrt(static_cast<double>(mode))));
}

int cardIndex(const QWidget* card)
{
    // A card without the property reads as 0, the same as the first pane, so the property must be
    // set before a card is looked up.
    return card->property("index").toInt();
}

} // namespace

ReviewPlayView::ReviewPlayView(QWidget* parent) : QWidget(parent)
{
    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setSpacing(1);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);

    ReviewPlayerManager* pool = ReviewPlayerManager::getInstance();
    // The queued connections let the emitter finish before a card changes its player or the
    // selection moves.
    connect(pool, &ReviewPlayerManager::sendAddPlayDevice, this, &ReviewPlayView::onAddPlayDevice,
            Qt::QueuedConnection);
    connect(pool, &ReviewPlayerManager::sendDeviceItemSelected, this, &ReviewPlayView::onDeviceItemSelected,
            Qt::QueuedConnection);
    DeviceManager* model = DeviceManager::getInstance();
    connect(model, &DeviceManager::sendDeviceDataChange, this, &ReviewPlayView::onDeviceDataChange,
            Qt::QueuedConnection);
    connect(model, &DeviceManager::sendDeviceOnlineStateChange, this, &ReviewPlayView::onDeviceOnlineStateChange,
            Qt::QueuedConnection);
    connect(model, &DeviceManager::sendRemovedDevice, this, &ReviewPlayView::onRemovedDevice);
    VideoTourManager* tours = VideoTourManager::getInstance();
    // Direct: the signal's return value is this slot's.
    connect(tours, &VideoTourManager::sendGetPlayCardList, this, &ReviewPlayView::onGetPlayCardList,
            Qt::DirectConnection);
    connect(tours, &VideoTourManager::sendRemovePlay, this, &ReviewPlayView::onRemovePlay);
    connect(tours, &VideoTourManager::sendHandOut, this, &ReviewPlayView::onTourHandOut);
    connect(tours, &VideoTourManager::sendStopPanes, this, &ReviewPlayView::onTourStopPanes);

    // The first layout is built from the event loop, after the constructor has returned, so
    // whoever creates the view can connect to its signals first. Until then there is no card
    // group, and the lookups return nothing. The index -1 drops no leading cards.
    QTimer::singleShot(0, this,
                       [this] { onSplitModeChange(ConfigManager::getInstance()->getReviewSplitScreenMode(), -1); });
    setAcceptDrops(true);
}

ReviewPlayView::~ReviewPlayView()
{
    // The empty map says that no pane lives on.
    VideoTourManager::getInstance()->renumberPanes({});
}

QList<ReviewPlayCardWidget*> ReviewPlayView::getCardList() const
{
    QList<ReviewPlayCardWidget*> cards;
    if (!m_cardGroup)
        return cards;
    for (QAbstractButton* button : m_cardGroup->buttons())
        cards.append(static_cast<ReviewPlayCardWidget*>(button));
    // The group lists buttons in the order they were added, which no longer matches the positions
    // once swapCards has exchanged two of them.
    std::stable_sort(cards.begin(), cards.end(),
                     [](const QWidget* a, const QWidget* b) { return cardIndex(a) < cardIndex(b); });
    return cards;
}

ReviewPlayCardWidget* ReviewPlayView::getSelectedCard() const
{
    return m_cardGroup ? static_cast<ReviewPlayCardWidget*>(m_cardGroup->checkedButton()) : nullptr;
}

ReviewPlayCardWidget* ReviewPlayView::findCard(const QString& deviceId) const
{
    // An empty id must not match a card that has no device.
    if (deviceId.isEmpty())
        return nullptr;
    for (ReviewPlayCardWidget* card : getCardList()) {
        if (card->getDeviceId() == deviceId)
            return card;
    }
    return nullptr;
}

ReviewPlayCardWidget* ReviewPlayView::findCard(int index) const
{
    for (ReviewPlayCardWidget* card : getCardList()) {
        if (cardIndex(card) == index)
            return card;
    }
    return nullptr;
}

ReviewPlayCardWidget* ReviewPlayView::findCard(const QPoint& point) const
{
    for (ReviewPlayCardWidget* card : getCardList()) {
        // The point is in this view's coordinates, as card geometry is. A point in the 1 px gap
        // between cards finds none.
        if (card->geometry().contains(point))
            return card;
    }
    return nullptr;
}

void ReviewPlayView::onSplitModeChange(SplitScreenMode mode, int index)
{
    // A refused or unchanged mode is still answered with the current one, so that listeners fall
    // back to what is shown. The count test lets the very first layout through even when it equals
    // the initial m_mode.
    if ((mode == m_mode && m_gridLayout->count() > 0) || !isSplitScreenMode(mode)) {
        emit sendSetSplitMode(m_mode);
        return;
    }

    QList<ReviewPlayCardWidget*> cards = getCardList();
    // Where each kept card goes, for the tour.
    QMap<int, int> moves;
    // Deleting the group leaves the cards and their checked state alone, so a kept card that was
    // selected is still selected in the new group.
    delete m_cardGroup;
    m_cardGroup = new QButtonGroup(this);
    m_cardGroup->setExclusive(true);
    connect(m_cardGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &ReviewPlayView::onCardClicked);

    // Cards before `index` leave the grid; they stay in the layout until it
    // is cleared below.
    QList<ReviewPlayCardWidget*> dropped;
    // With nine cards, index 4 and mode 1, cards 0 to 3 are dropped here, card 4 moves to position
    // 0, and cards 5 to 8 are dropped after the loop.
    if (index > 0) {
        dropped = cards.mid(0, index);
        cards = cards.mid(index);
    }

    for (int position = 0; position < mode; ++position) {
        ReviewPlayCardWidget* card = nullptr;
        const bool kept = position < cards.size();
        if (kept) {
            card = cards.at(position);
            // The old position has to be read before the property is overwritten below.
            moves.insert(cardIndex(card), position);
            m_gridLayout->removeWidget(card);
        } else {
            card = new ReviewPlayCardWidget(this);
            cards.append(card);
            // Queued: a new layout may destroy the card that asked for it,
            // which must first return from its own handler.
            connect(card, &ReviewPlayCardWidget::sendSetSplitMode, this, &ReviewPlayView::onSplitModeChange,
                    Qt::QueuedConnection);
            connect(card, &ReviewPlayCardWidget::sendSetSidebarVisible, this, &ReviewPlayView::sendSetSidebarVisible);
            connect(card, &ReviewPlayCardWidget::sendMenuActionClicked, this,
                    &ReviewPlayView::sendCardMenuActionClicked);
        }
        card->setProperty("index", position);
        card->setProperty("splitNum", static_cast<int>(mode));
        m_cardGroup->addButton(card);
        // Called once both properties hold the new layout's values, because the card chooses its
        // stream from them.
        if (kept)
            card->updatePlayStream();
    }
    while (cards.size() > mode)
        dropped.append(cards.takeLast());

    VideoTourManager::getInstance()->renumberPanes(moves);
    // The page must not keep a selected card that is about to die.
    for (ReviewPlayCardWidget* card : qAsConst(dropped)) {
        if (card->isChecked())
            emit sendSelectCardChange(nullptr);
    }
    // The kept cards have already left the layout, so the items remaining here belong to dropped
    // cards. Deleting an item does not delete its widget; the cards themselves go with qDeleteAll.
    while (QLayoutItem* item = m_gridLayout->takeAt(0))
        delete item;
    qDeleteAll(dropped);

    const int side = gridSide(mode);
    // QGridLayout keeps rows and columns it once had. Going from a side of 4 to a side of 2 must
    // reset the stretch of rows 2 and 3, or they would go on taking space while empty.
    for (int i = 0; i < 5; ++i) {
        m_gridLayout->setRowStretch(i, i < side ? 1 : 0);
        m_gridLayout->setColumnStretch(i, i < side ? 1 : 0);
    }
    // Must be set before the cards are placed, since placeCard reads m_mode.
    m_mode = mode;
    for (ReviewPlayCardWidget* card : qAsConst(cards))
        placeCard(card, cardIndex(card));

    // A click, unlike setChecked, runs onCardClicked, so the tree and the page learn of the new
    // selection. A kept selection is not announced again.
    if (!cards.isEmpty() && !m_cardGroup->checkedButton())
        cards.first()->click();
    emit sendSetSplitMode(m_mode);
}

void ReviewPlayView::placeCard(ReviewPlayCardWidget* card, int position)
{
    if (m_mode == SplitScreen_8) {
        if (position == 0) {
            m_gridLayout->addWidget(card, 0, 0, 3, 3);
        } else if (position > 0 && position < 8) {
            // The point holds the row in x and the column in y: position 5 is {3, 2}, the bottom
            // row's third column.
            const QPoint cell = kEightPanePositions[position];
            m_gridLayout->addWidget(card, cell.x(), cell.y());
        }
        return;
    }
    const int side = gridSide(m_mode);
    // Fills row by row: with a side of 3, position 5 lands in row 1, column 2.
    m_gridLayout->addWidget(card, position / side, position % side);
}

void ReviewPlayView::onCardClicked(QAbstractButton* btn)
{
    auto* card = static_cast<ReviewPlayCardWidget*>(btn);
    emit ReviewPlayerManager::getInstance()->sendDeviceViewSelected(card->getDeviceId());
    emit sendSelectCardChange(card);
}

void ReviewPlayView::selectNextCard(int index)
{
    for (ReviewPlayCardWidget* card : getCardList()) {
        // Looks only forward and does not wrap round; when no later card is empty, the selection
        // stays where it is.
        if (cardIndex(card) > index && !card->hasDevice()) {
            card->click();
            return;
        }
    }
}

bool ReviewPlayView::playInCard(ReviewPlayCardWidget* card, const QString& deviceId)
{
    ReviewPlayCardWidget* holder = findCard(deviceId);
    // A device already in this very card is passed on to the card; only another holder is refused.
    if (holder && holder != card) {
        qWarning().noquote() << QStringLiteral("设备已在其他窗口播放") << deviceId;
        return false;
    }
    return card->setPlayDevice(deviceId);
}

void ReviewPlayView::onAddPlayDevice(const QString& deviceId)
{
    ReviewPlayCardWidget* card = getSelectedCard();
    if (!card || !card->isCanSwitchDevice())
        return;
    // Moving on to the next empty card lets devices added one after another fill the grid. A
    // refused device leaves the selection in place.
    if (playInCard(card, deviceId))
        selectNextCard(cardIndex(card));
}

void ReviewPlayView::onDeviceItemSelected(const QString& deviceId)
{
    // The page's tool bar binds to the card that the tree selects, as to a
    // clicked one; the tree needs no word back.
    ReviewPlayCardWidget* card = findCard(deviceId);
    if (card && !card->isChecked()) {
        // setChecked does not emit the group's buttonClicked, so onCardClicked does not run and
        // the page has to be told here.
        card->setChecked(true);
        emit sendSelectCardChange(card);
    }
}

void ReviewPlayView::onDeviceDataChange(const QString& deviceId)
{
    if (ReviewPlayCardWidget* card = findCard(deviceId))
        card->updateDeviceInfo();
}

void ReviewPlayView::onDeviceOnlineStateChange(const QString& deviceId, EN_ZJ_DEVICE_STATUS online)
{
    if (ReviewPlayCardWidget* card = findCard(deviceId))
        card->setDeviceOnlineState(online);
}

void ReviewPlayView::onRemovedDevice(const QString& deviceId, int)
{
    if (ReviewPlayCardWidget* card = findCard(deviceId))
        card->removeLeftDevice();
}

void ReviewPlayView::onRemovePlay(const QString& deviceId)
{
    if (ReviewPlayCardWidget* card = findCard(deviceId))
        card->removePlay();
}

QList<int> ReviewPlayView::onGetPlayCardList(const QList<int>& cardIndexList)
{
    QList<int> panes;
    for (int index : cardIndexList) {
        // Keeps the order asked for and leaves out panes that the present layout does not have.
        if (findCard(index))
            panes.append(index);
    }
    return panes;
}

void ReviewPlayView::onTourHandOut(const QVector<VideoTourManager::HandOut>& handOut)
{
    // Every pane lets its old device go before any takes a new one: a
    // device moves between panes from one tick to the next.
    for (const VideoTourManager::HandOut& entry : handOut) {
        ReviewPlayCardWidget* card = findCard(entry.pane);
        // A pane that keeps its device is not closed in between.
        if (card && card->getDeviceId() != entry.deviceId)
            card->removePlay();
    }
    for (const VideoTourManager::HandOut& entry : handOut) {
        ReviewPlayCardWidget* card = findCard(entry.pane);
        // If panes 0 and 1 exchange devices, both are empty by now; in a single pass pane 0 would
        // be refused the device that pane 1 still held. The tour starts only on a card that took
        // its device.
        if (card && card->setPlayDevice(entry.deviceId))
            card->startTour();
    }
}

void ReviewPlayView::onTourStopPanes(const QList<int>& panes)
{
    for (int pane : panes) {
        if (ReviewPlayCardWidget* card = findCard(pane))
            card->stopTour();
    }
}

static void acceptLiveDrag(QDragMoveEvent* event)
{
    // Only the format is checked while dragging; whether the card under the pointer takes the drop
    // is decided in dropEvent.
    if (event->mimeData()->hasFormat(kViewData) || event->mimeData()->hasFormat(kItemData))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ReviewPlayView::dragEnterEvent(QDragEnterEvent* event)
{
    acceptLiveDrag(event);
}

void ReviewPlayView::dragMoveEvent(QDragMoveEvent* event)
{
    acceptLiveDrag(event);
}

void ReviewPlayView::dropEvent(QDropEvent* event)
{
    const QMimeData* mime = event->mimeData();
    const QPoint point = event->posF().toPoint();
    if (mime->hasFormat(kViewData)) {
        QDataStream stream(mime->data(kViewData));
        int index = -1;
        stream >> index;
        // A failed read sets the int to 0, which is a valid pane, so the status has to be checked
        // and not just the value.
        if (stream.status() == QDataStream::Ok)
            swapCards(index, point);
        return;
    }
    if (!mime->hasFormat(kItemData))
        return;
    QDataStream stream(mime->data(kItemData));
    QString deviceId;
    stream >> deviceId;
    if (stream.status() != QDataStream::Ok || deviceId.isEmpty())
        return;
    // A dropped device goes to the card under the pointer, whichever card is selected.
    ReviewPlayCardWidget* card = findCard(point);
    if (!card || !card->isCanSwitchDevice())
        return;
    qInfo().noquote() << QStringLiteral("拖动播放设备") << deviceId;
    if (playInCard(card, deviceId))
        selectNextCard(cardIndex(card));
}

void ReviewPlayView::swapCards(int sourceIndex, const QPoint& point)
{
    if (sourceIndex < 0 || sourceIndex >= getCardList().size())
        return;
    ReviewPlayCardWidget* target = findCard(point);
    ReviewPlayCardWidget* source = findCard(sourceIndex);
    // The cards themselves trade places and keep their devices, and only the target is asked
    // whether it agrees.
    if (!target || !source || target == source || !target->isCanDrop())
        return;
    const int targetIndex = cardIndex(target);
    // Both cards leave the grid before either is placed again, so that neither cell ever holds
    // two.
    m_gridLayout->removeWidget(target);
    m_gridLayout->removeWidget(source);
    target->setProperty("index", sourceIndex);
    source->setProperty("index", targetIndex);
    placeCard(target, sourceIndex);
    placeCard(source, targetIndex);
    QMap<int, int> moves;
    // Panes that stay are listed too, because a layout change leaves out the panes that are gone.
    // Swapping 1 and 3 among four panes gives 0 to 0, 1 to 3, 2 to 2 and 3 to 1.
    for (ReviewPlayCardWidget* card : getCardList())
        moves.insert(cardIndex(card), cardIndex(card));
    moves.insert(sourceIndex, targetIndex);
    moves.insert(targetIndex, sourceIndex);
    VideoTourManager::getInstance()->renumberPanes(moves);
    // Pane 0 is the one large card of mode 8. Other swaps exchange cells of equal size, so the
    // streams are left as they are.
    if (m_mode == SplitScreen_8 && (sourceIndex == 0 || targetIndex == 0)) {
        target->updatePlayStream();
        source->updatePlayStream();
    }
}
