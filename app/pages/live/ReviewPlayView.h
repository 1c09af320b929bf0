#pragma once

#include "ConfigManager.h"
#include "VideoTourManager.h"
#include "win_sdk_types.h"

#include <QList>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QGridLayout;
class ReviewPlayCardWidget;

// The live grid: it owns the live cards, lays them out for the split mode
// (1, 4, 8, 9, 16 or 25 panes), keeps exactly one selected, routes device
// events to the card that shows the device, takes drops of devices (from the
// device list) and of cards (onto other cards), and carries out the tour
// manager's requests on the cards at its pane indexes (it tells the manager
// when panes move or go).
//
// One device plays in at most one card: a drop or an open request for a
// device that a card already shows is refused (the card refuses it too).
//
// GUI thread only. Cards are made and destroyed only by onSplitModeChange.
class ReviewPlayView : public QWidget
{
    Q_OBJECT

public:
    // Lays itself out for the saved split mode from the event loop, unless
    // onSplitModeChange came first.
    explicit ReviewPlayView(QWidget* parent = nullptr);
    // The tour loses the panes of this grid.
    ~ReviewPlayView() override;

    SplitScreenMode getSplitMode() const { return m_mode; }
    // In ascending "index".
    QList<ReviewPlayCardWidget*> getCardList() const;
    ReviewPlayCardWidget* getSelectedCard() const;
    ReviewPlayCardWidget* findCard(const QString& deviceId) const;
    ReviewPlayCardWidget* findCard(int index) const;
    ReviewPlayCardWidget* findCard(const QPoint& point) const;

signals:
    void sendSetSplitMode(SplitScreenMode mode);
    void sendSetSidebarVisible(bool visible);
    void sendCardMenuActionClicked(int btnId);
    // Null when the selected card was destroyed by a layout change.
    void sendSelectCardChange(ReviewPlayCardWidget* widget);

public slots:
    // index: the card that becomes the first one, or -1 to keep the order.
    void onSplitModeChange(SplitScreenMode mode, int index);
    void onCardClicked(QAbstractButton* btn);
    void onAddPlayDevice(const QString& deviceId);
    void onDeviceItemSelected(const QString& deviceId);
    void onDeviceDataChange(const QString& deviceId);
    void onDeviceOnlineStateChange(const QString& deviceId, EN_ZJ_DEVICE_STATUS online);
    void onRemovedDevice(const QString& deviceId, int gId);
    void onRemovePlay(const QString& deviceId);
    // The indexes that name a card, in their order.
    QList<int> onGetPlayCardList(const QList<int>& cardIndexList);
    void onTourHandOut(const QVector<VideoTourManager::HandOut>& handOut);
    void onTourStopPanes(const QList<int>& panes);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void placeCard(ReviewPlayCardWidget* card, int position);
    void selectNextCard(int index);
    // Opens the device in the card; false when refused.
    bool playInCard(ReviewPlayCardWidget* card, const QString& deviceId);
    void swapCards(int sourceIndex, const QPoint& point);

    QGridLayout* m_gridLayout = nullptr;
    QButtonGroup* m_cardGroup = nullptr;
    SplitScreenMode m_mode = static_cast<SplitScreenMode>(0);
};
