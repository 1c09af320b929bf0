#pragma once

#include <QMenu>
#include <QVariant>

class QActionGroup;
class QListWidget;
class QListWidgetItem;

// Every pop-up menu of the program: a white rounded menu with a painted
// shadow ring whose actions carry their id in QAction::data(). The pages
// only use the static factories and switch on the chosen action's data; the
// ids below are what the pages rely on. GUI thread only.
class MenuWidget : public QMenu
{
    Q_OBJECT

public:
    explicit MenuWidget(QWidget* parent = nullptr);

    // The action is owned by the menu and joins its exclusive action group;
    // a text too wide for the menu widens it (it never narrows).
    QAction* addActionItem(const QString& text, const QVariant& data);
    // Embeds the list (area codes); a choice in it hides the menu and emits
    // sendSelectItem. Null is ignored.
    void addListWidget(QListWidget* list);
    QListWidget* listWidget() const;
    // The first action in menu order whose data equals `data`, or null.
    QAction* getAction(const QVariant& data) const;
    void setActionEnable(const QVariant& data, bool enable);

    // Each factory returns a new menu that the caller owns.
    // 1 account information, 2 sign out.
    static MenuWidget* getUserMenu(QWidget* parent);
    // 1 time slot, 2 event, 3 download details.
    static MenuWidget* getRecordDownloadTypeMenu(QWidget* parent);
    // The device's event types whose flag is set, in the library's order,
    // then -1 for all events.
    static MenuWidget* getEventTypeMenu(const QString& deviceId, QWidget* parent);
    // A group header: up to the default group only 54 share; other groups
    // 55 edit, 54 share, 56 delete.
    static MenuWidget* getGroupMenu(int groupId, QWidget* parent);
    // A device row: 50 rename, 0 move to group (its submenu, owned by this
    // menu, holds the group ids, all 1000 or more), 52 playback, 53 share.
    static MenuWidget* getDeviceMenu(QWidget* parent);
    // One entry per local group, data = group id, in the groups' order. The
    // menu is made without a parent: the caller owns it.
    static MenuWidget* getGroupListMenu(QWidget* parent);
    // A lamp: 0 smart, 1 smart infrared, 2 full colour. An infrared LED
    // only: 0 smart, 2 force close, 1 forced infrared. Neither: null.
    static MenuWidget* getLightModeMenu(const QString& deviceId, QWidget* parent);
    // Minutes per time-axis page: 30, 60, 120, 360, 720, 1440.
    static MenuWidget* getTimeAxisTypeMenu(QWidget* parent);
    // offset + the split number: 1, 4, 8, 9, 16, 25.
    static MenuWidget* getSplitScreenMenu(QWidget* parent, int offset);
    // 11 volume, 12 playback, split submenu (57 + split number), 18 flip,
    // 19 recording, 15 PTZ.
    static MenuWidget* getReviewViewMenu(QWidget* parent);
    // Speed x 4: 1, 2, 4, 8, 16, 32. `eventIcons` picks the event player's
    // icons over the playback bar's.
    static MenuWidget* getSpeedTypeMenu(QWidget* parent, bool eventIcons);
    // One list row per "name+code" line of the area-code list; a row's
    // Qt::UserRole data is "+code".
    static MenuWidget* getAreaCodeMenu(QWidget* parent);
    // The same over given lines; a line that does not split at "+" into
    // exactly two pieces is skipped.
    static MenuWidget* getAreaCodeMenu(QWidget* parent, const QStringList& lines);

signals:
    void sendSelectItem(QListWidgetItem* widgetItem);

protected:
    void paintEvent(QPaintEvent* event) override;
    // An entry that opens a sub-menu widens the menu by the room of its
    // arrow, so its text never runs into it.
    void actionEvent(QActionEvent* event) override;

private:
    // Fixes the menu to `width` when wider than now.
    void widenTo(int width);
    // Room for the icons of a menu that a text made wider than the default.
    void widenForIcons();
    QAction* addIconItem(const QString& text, const QVariant& data, const QString& iconName);

    int m_shadowWidth = 5;
    QActionGroup* m_actionGroup = nullptr;
    QListWidget* m_listWidget = nullptr;
};
