/*
 * Turns a combo box into a choice of group and turns that choice into a group id when devices are
 * to be filed. The box carries the state: the current item's data is a group id, or -1 for the
 * entry whose text names a new group. A choice is first frozen into a Target, and the id is looked
 * up, or the group created, only when the Target is resolved, so a request can be sent first and
 * its group settled after the answer.
 */
#include "AddGroupChoice.h"

#include "DeviceManager.h"
#include "GroupManager.h"
#include "MsgTipToast.h"
#include "NameText.h"

#include <QComboBox>
#include <QListView>

QComboBox* AddGroupChoice::create(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setView(new QListView(box));
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItem(tr("form_item_value_select_add_group"), -1);
    for (const GroupInfo& group : GroupManager::getInstance()->getGroupList())
        box->addItem(group.name, group.id);
    box->setCurrentIndex(box->count() > 1 ? 1 : 0);
    // Filling the box connects no signal here, so the editable state is set by hand. With no
    // groups the box starts on item 0 and must be editable at once.
    onIndexChanged(box, box->currentIndex());
    return box;
}

void AddGroupChoice::onIndexChanged(QComboBox* box, int index)
{
    if (index < 0)
        return;
    const bool editable = index == 0;
    if (box->isEditable() == editable)
        return;
    // Making the box editable gives it a new line edit with a default completer, so the completer
    // has to be removed after this call, at each switch.
    box->setEditable(editable);
    if (editable) {
        // Inline completion would turn a new name into an existing one.
        box->setCompleter(nullptr);
        box->setInsertPolicy(QComboBox::NoInsert);
    }
}

int AddGroupChoice::groupId(QComboBox* box)
{
    return groupId(target(box));
}

AddGroupChoice::Target AddGroupChoice::target(QComboBox* box)
{
    Target chosen;
    // Typing alone does not move the current index, so item 0's data stays -1 while a name is
    // entered. Without a current item the id becomes 0, which is not taken for a new group.
    chosen.id = box->currentData().isValid() ? box->currentData().toInt() : 0;
    if (chosen.id == -1)
        chosen.name = typedName(box);
    return chosen;
}

int AddGroupChoice::groupId(const Target& target)
{
    if (target.id != -1)
        return target.id;
    const QString& name = target.name;
    if (name.isEmpty())
        return -1;
    GroupManager* groups = GroupManager::getInstance();
    // The comparison is exact, so "Home" and "home" are two groups.
    for (const GroupInfo& group : groups->getGroupList()) {
        if (group.name == name)
            return group.id;
    }
    GroupInfo created(-1, name);
    // The new id is read back from the object handed to addGroup, as it starts out as -1.
    return groups->addGroup(created) ? created.id : -1;
}

void AddGroupChoice::fileAddedDevice(QComboBox* box, const QString& deviceId, QWidget* page)
{
    fileAddedDevices(box, QStringList {deviceId}, page);
}

void AddGroupChoice::fileAddedDevices(QComboBox* box, const QStringList& deviceIds, QWidget* page)
{
    fileAddedDevices(target(box), deviceIds, page);
}

void AddGroupChoice::fileAddedDevices(const Target& target, const QStringList& deviceIds, QWidget* page)
{
    const int id = groupId(target);
    if (id != -1) {
        DeviceManager::getInstance()->switchGroup(deviceIds, id);
        return;
    }
    GroupManager* groups = GroupManager::getInstance();
    const QString why = groups->isMaxGroupNum()
                            ? tr("validate_toast_failed_add_group_up").arg(GroupManager::getMaxGroupNum())
                            : tr("validate_toast_failed_add_group");
    MsgTipToast::showMisTips(why, page);
    // The devices are on the account all the same: filed in the default
    // group (not wherever a saved choice would put them), and the user is
    // told where.
    const int fallback = GroupManager::getDefaultGroupId();
    DeviceManager::getInstance()->switchGroup(deviceIds, fallback);
    MsgTipToast::showMisTips(tr("toast_added_to_group_instead").arg(groups->getGroupInfo(fallback).name), page);
}

bool AddGroupChoice::isNameValid(const QString& text)
{
    const QString name = NameText::cleaned(text);
    // The length counts UTF-16 units, so an emoji outside the basic plane takes two.
    return !name.isEmpty() && name.length() <= GroupManager::getGroupNameMaxLength();
}

QString AddGroupChoice::typedName(QComboBox* box)
{
    return NameText::cleaned(box->currentText());
}
