#pragma once

#include "IconButton.h"
#include "MenuWidget.h"

#include <QPointer>
#include <QVariant>

#include <functional>

class QAction;
class QListWidgetItem;

// A button that pops up a MenuWidget under itself, shows the chosen entry's
// text beside an arrow and reports the chosen id. It does not own the menu.
// GUI thread only.
class MenuButton : public IconButton
{
    Q_OBJECT

public:
    explicit MenuButton(QWidget* parent = nullptr);

    // Replaces the attached menu (null detaches); the previous menu's
    // signals no longer reach this button.
    void setMenu(MenuWidget* menu);
    // Makes the menu with `make` when it is first needed: at the first press
    // or key on the button, or when the menu is asked for. For menus that
    // are costly to build and often never opened.
    void setMenuMaker(std::function<MenuWidget*(MenuButton*)> make);
    MenuWidget* menu() const;
    void setText(const QString& text);
    // Shows the value as the text and keeps it as the data; no signal.
    void setStrData(const QVariant& value);
    QVariant getSelectData() const;
    // Checks the first action carrying `value` and triggers the menu with
    // it as if the user had chosen it; no menu or no such action: nothing.
    void setCheckedAction(const QVariant& value);

signals:
    void sendCheckedActionChange(int actionData);

public slots:
    void onMenuClicked(QAction* action);
    // A row of the menu's embedded list: takes its code, emits nothing.
    void onSelectItem(QListWidgetItem* widgetItem);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Grows an adaptive button to hold the text whole beside the arrow, in
    // the layout paintText draws.
    void updateSize() override;
    void paintText() override;

private:
    void makeMenu();

    // The menu may go before the button.
    QPointer<MenuWidget> m_menu;
    std::function<MenuWidget*(MenuButton*)> m_makeMenu;
    QVariant m_selectData;
};
