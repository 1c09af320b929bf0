#pragma once

#include "AddGroupChoice.h"
#include "DeviceAddItemCard.h"
#include "SdkManager.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QSet>
#include <QWidget>

class BasicPushButton;
class QComboBox;
class QGridLayout;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QTimer;

// The searching view: an animation and a line of text.
class DeviceLANAddSearchWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DeviceLANAddSearchWidget(QWidget* parent = nullptr);
};

// The nothing-found view, with a button to search again.
class DeviceLANAddSearchTimeoutWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DeviceLANAddSearchTimeoutWidget(QWidget* parent = nullptr);

    BasicPushButton* againButton() const { return m_againBtn; }

signals:
    void sendSearchAgainBtnClicked();

private:
    BasicPushButton* m_againBtn = nullptr;
};

// The devices found, one card each in rows of three in the order found, with
// Add All, Search Again and the group the devices go to. A device added
// leaves; the others close up (their cards are moved, not rebuilt) and the
// count follows the cards. While the group name is invalid no add is sent.
// GUI thread only.
//
// Add All and the add answers run from a 0 ms timer in slices that stop once
// kSliceBudgetMs are spent, so the window lays out and paints between them:
// Add All queues one request per device and a slice sends them, in order;
// the answers (hundreds in one burst) are queued as they arrive and a slice
// handles them. Every answer still gets its own toast; a slice files its
// successes in one move and closes the grid up once. Search Again drops the
// requests not sent yet. A device added goes to the group chosen when its
// Add (or Add All) was clicked, whatever the choice says when it is answered.
class DeviceLANSearchShow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSliceBudgetMs = 2;

    explicit DeviceLANSearchShow(QWidget* parent = nullptr);

    // Appends a device not yet listed; an empty name becomes "Device n".
    void addDevice(DeviceBriefIPInfo& info);
    // Removes the last entry with this id and closes the grid up.
    void removeDevice(const QString& deviceId);
    bool exist(const QString& deviceId) const;
    // Empties the list and the grid, and drops the requests of an Add All
    // not sent yet.
    void clearData();
    // Places card i at row i / columns(), column i % columns().
    void updateLayout();
    // Three columns of cards, or as many as the page's width holds (at least
    // one) where it is narrower, as on a small screen.
    int columns() const { return m_columns; }
    void updateDeviceNum();
    int getCurGroupId();

    QList<DeviceBriefIPInfo> devices() const { return m_devices; }
    QList<DeviceAddItemCard*> cards() const { return m_cards; }
    QGridLayout* grid() const { return m_grid; }
    QLabel* countLabel() const { return m_countLabel; }
    QLabel* errorLabel() const { return m_errorLabel; }
    QComboBox* groupBox() const { return m_groupBox; }
    BasicPushButton* addAllButton() const { return m_addAllBtn; }
    BasicPushButton* searchAgainButton() const { return m_againBtn; }

signals:
    void sendSearchAgainBtnClicked();

public slots:
    void onCardAddBtnClicked(QString deviceId, QString deviceName);
    // With an invalid group name every device is refused at once, each with
    // its toast; otherwise the requests are queued for the slices.
    void onAllAddBtnClicked();
    void onGroupComboBoxClicked(int index);
    void onGroupBoxTextChange(const QString& text);
    // Queues the answer; it is handled in the next slice.
    void onDeviceAddResult(int code, QString deviceId);

private:
    struct AddAnswer
    {
        int code = 0;
        QString deviceId;
    };
    struct AddRequest
    {
        QString deviceId;
        QString name;
        AddGroupChoice::Target target;
    };

    // Sends queued requests, then handles queued answers, until the budget
    // is spent; then lets the event loop run and goes on in the next pass.
    void runSlice();
    // Asks the cloud to add the device into `target` (the group chosen at
    // the click), when the group's name is valid.
    void requestAdd(const QString& deviceId, const QString& deviceName, const AddGroupChoice::Target& target);
    // Takes the last entry with this id out of the list and deletes its
    // card, leaving the grid and the count to the caller; -1 when it is not
    // listed.
    int takeDevice(const QString& deviceId);
    // Within the double-click time of the user's last press on a card's Add.
    bool isPressRecent() const;
    // Places the cards from index `from` on at row i / columns(), column
    // i % columns().
    void placeCards(int from);

protected:
    // Lays the cards out again when the grid's width takes another number
    // of columns.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_countLabel = nullptr;
    BasicPushButton* m_addAllBtn = nullptr;
    BasicPushButton* m_againBtn = nullptr;
    QLabel* m_errorLabel = nullptr;
    QComboBox* m_groupBox = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_gridHolder = nullptr;
    QGridLayout* m_grid = nullptr;
    int m_columns = 3;
    QList<DeviceBriefIPInfo> m_devices;
    // m_cards[i] shows m_devices[i].
    QList<DeviceAddItemCard*> m_cards;
    QList<AddRequest> m_requests;
    // Where each device asked for goes when its add succeeds.
    QHash<QString, AddGroupChoice::Target> m_targets;
    // The user's last press on a card's Add: the card's place and when.
    // A card that moved up into that place within the double-click time
    // came under the pointer: the double-click's second press lands on it,
    // and must not add that device too. A card that moved elsewhere, or
    // with no press of the user's, is clicked as any other.
    int m_pressedIndex = -1;
    QElapsedTimer m_sincePress;
    QSet<QString> m_movedUnderPointer;
    QList<AddAnswer> m_answers;
    QTimer* m_sliceTimer = nullptr;
};

// The LAN search page: searches as soon as it is built, shows the searching
// view until a device not on the account is found (the results) or 6 s pass
// (nothing found; a device found later still brings the results). GUI
// thread only.
class DeviceLANAddWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSearchTimeoutMs = 6000;
    enum View { Searching = 0, NothingFound = 1, Results = 2 };

    explicit DeviceLANAddWidget(QWidget* parent = nullptr);

    void searchDevice();
    View currentView() const;
    bool isTimerActive() const;
    DeviceLANSearchShow* resultsView() const { return m_show; }
    DeviceLANAddSearchTimeoutWidget* nothingFoundView() const { return m_timeoutView; }

public slots:
    void onFoundDevice(const WSearchDeviceCallback& deviceInfo);
    void onSearchTimeout();
    void onSearchBtnClicked();

private:
    QStackedWidget* m_stack = nullptr;
    DeviceLANAddSearchWidget* m_searchView = nullptr;
    DeviceLANAddSearchTimeoutWidget* m_timeoutView = nullptr;
    DeviceLANSearchShow* m_show = nullptr;
    QTimer* m_timer = nullptr;
};
