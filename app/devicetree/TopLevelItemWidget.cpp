/*
 * Shows one group as a row with an arrow, a name, a device count and a menu button. The row does
 * not open the group itself: an arrow click goes out as sendGroupExpanded, and the tree answers
 * through setExpandState. Name and count are read from the managers whenever initData runs, so it
 * has to be called again after a change. Share and edit go to the installed dialog factory, while
 * deletion is confirmed and carried out here.
 */
#include "TopLevelItemWidget.h"

#include "BasicLabel.h"
#include "DeviceManager.h"
#include "DeviceTreeDialogFactory.h"
#include "GroupManager.h"
#include "IconButton.h"
#include "MenuWidget.h"
#include "TreeItemParts.h"

#include <QHBoxLayout>

TopLevelItemWidget::TopLevelItemWidget(int gId, QWidget* parent) : BaseLevelItemWidget(gId, parent)
{
    // The order is fixed: the connections need the button and the menu, and initData needs the
    // labels, all made by initView.
    initView();
    initConnect();
    initData();
}

void TopLevelItemWidget::initView()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 13, 0);
    layout->setSpacing(6);

    m_arrowButton = TreeItemParts::createArrowButton(this);
    m_nameLabel = TreeItemParts::createNameLabel(QColor(QStringLiteral("#333333")), this);
    m_nameLabel->setFontSize(16);
    m_countLabel = new BasicLabel(this);
    m_countLabel->setTextColor(QColor(QStringLiteral("#999999")));
    m_countLabel->setFontSize(14);
    m_menuButton = new IconButton(this);
    m_menuButton->setFixedSize(18, 18);
    m_menuButton->setIconSize(16, 16);
    m_menuButton->setIconName(QStringLiteral("group_menu"));
    m_menu = MenuWidget::getGroupMenu(m_groupId, m_menuButton);
    m_menuButton->setMenu(m_menu);

    layout->addWidget(m_arrowButton);
    layout->addWidget(m_nameLabel);
    layout->addWidget(m_countLabel);
    layout->addStretch();
    layout->addWidget(m_menuButton);
    updateMenuEntries();
}

void TopLevelItemWidget::initConnect()
{
    connect(m_arrowButton, &IconButton::clicked, this, &TopLevelItemWidget::onArrowBtnClicked);
    // Queued, so that the menu has finished handling the click before a modal dialog starts its
    // own event loop.
    connect(m_menu, &QMenu::triggered, this, &TopLevelItemWidget::onMenuClicked, Qt::QueuedConnection);
    connect(m_menu, &QMenu::aboutToShow, this, &TopLevelItemWidget::updateMenuEntries);
}

void TopLevelItemWidget::initData()
{
    m_nameLabel->setText(GroupManager::getInstance()->getGroupInfo(m_groupId).name);
    m_countLabel->setText(QString::number(DeviceManager::getInstance()->getDeviceNumOfGroup(m_groupId)));
}

void TopLevelItemWidget::onDoubleClicked()
{
    // click() toggles the arrow and emits clicked as the mouse would, so the tree gets the same
    // request.
    m_arrowButton->click();
}

void TopLevelItemWidget::setListType(DeviceTreeWidget::DeviceListType type)
{
    BaseLevelItemWidget::setListType(type);
    m_menuButton->setVisible(type == DeviceTreeWidget::ReviewList);
}

void TopLevelItemWidget::setExpandState(bool expanded)
{
    // Only clicked leads to sendGroupExpanded, and setChecked on a Qt button does not emit it, so
    // following the tree causes no new request.
    m_arrowButton->setChecked(expanded);
}

QString TopLevelItemWidget::nameText() const
{
    return m_nameLabel->text();
}

QString TopLevelItemWidget::countText() const
{
    return m_countLabel->text();
}

bool TopLevelItemWidget::isExpandChecked() const
{
    return m_arrowButton->isChecked();
}

bool TopLevelItemWidget::isMenuButtonShown() const
{
    // isHidden reads the button's own flag; isVisible would also be false while the window is not
    // shown.
    return !m_menuButton->isHidden();
}

void TopLevelItemWidget::updateMenuEntries()
{
    const bool dialogs = DeviceTreeDialogFactory::installed() != nullptr;
    // Entry 56 is left out because deleting a group does not use the factory.
    for (int id : {54, 55}) {
        if (QAction* action = m_menu->getAction(id))
            action->setVisible(dialogs);
    }
}

void TopLevelItemWidget::onMenuClicked(QAction* action)
{
    if (!action)
        return;
    // Fetched again, as the factory may have been removed between the opening of the menu and this
    // queued call.
    DeviceTreeDialogFactory* dialogs = DeviceTreeDialogFactory::installed();
    switch (action->data().toInt()) {
    case 54:
        if (dialogs)
            dialogs->shareGroup(m_groupId, this);
        break;
    case 55:
        if (dialogs)
            dialogs->editGroup(m_groupId, this);
        break;
    case 56: {
        // The id is copied because this row may be deleted while the question is open, for example
        // by a notice that the group has gone; members must not be read after it.
        const int groupId = m_groupId;
        const QString name = GroupManager::getInstance()->getGroupInfo(groupId).name;
        if (TreeItemParts::ask(tr("toast_sure_delete_group").arg(name), this))
            GroupManager::getInstance()->deleteGroup(groupId);
        break;
    }
    default:
        break;
    }
}

void TopLevelItemWidget::onArrowBtnClicked(bool checked)
{
    emit sendGroupExpanded(m_groupId, checked);
}
