/*
 * Keeps the account's list of device groups in memory, reading it once at construction and writing
 * the whole list back after each accepted change. Adding, renaming and deleting check the request
 * first, then alter the list, save it and emit a signal for listeners. The list holds only the
 * groups themselves; which device belongs to which group is left to DeviceManager, which deletion
 * calls to move the devices out.
 */
#include "GroupManager.h"

#include "AccountDataFile.h"
#include "ConfigManager.h"
#include "DeviceManager.h"
#include "FileUtils.h"
#include "JsonUtils.h"
#include "NameText.h"
#include "UserManager.h"

#include <QDebug>

#include <algorithm>

namespace {

GroupManager* s_groupManager = nullptr;

} // namespace

GroupManager* GroupManager::getInstance()
{
    if (!s_groupManager)
        s_groupManager = new GroupManager();
    return s_groupManager;
}

void GroupManager::clear()
{
    // The next getInstance() builds a new manager and reads the group data again, so pointers kept
    // from before this call must not be used.
    delete s_groupManager;
    s_groupManager = nullptr;
}

GroupManager::GroupManager(QObject* parent) : QObject(parent)
{
    initData();
}

void GroupManager::initData()
{
    // With nobody logged in the list stays empty, without even the default group.
    if (UserManager::getInstance()->getUserId().isEmpty())
        return;
    const QString path = ConfigManager::getInstance()->getGroupDataPath();
    groupList = JsonUtils::jsonToGroupList(AccountDataFile::read(path, QStringLiteral("groupList")));
    const QString defaultName = tr("form_item_value_select_default_grouping");
    auto defaultGroup = std::find_if(groupList.begin(), groupList.end(),
                                     [](const GroupInfo& group) { return group.id == getDefaultGroupId(); });
    if (defaultGroup != groupList.end()) {
        // The stored name is replaced on each load, so the default group shows the text of the
        // current translation.
        defaultGroup->name = defaultName;
    } else {
        // Devices fall back to the default group; without it they would be
        // in no tree at all.
        if (!groupList.isEmpty())
            qWarning().noquote() << QStringLiteral("分组数据缺少默认分组") << groupList.size();
        groupList.prepend(GroupInfo(getDefaultGroupId(), defaultName));
    }
}

void GroupManager::saveData()
{
    ConfigManager* config = ConfigManager::getInstance();
    const QString path = config->getGroupDataPath();
    // A save the disk refuses stays pending there, and is written later.
    config->saveDocument(ConfigManager::SaveKind::Groups, path, JsonUtils::getGroupInfoJson(groupList));
}

QList<GroupInfo> GroupManager::getGroupList() const
{
    return groupList;
}

GroupInfo GroupManager::getGroupInfo(int id) const
{
    for (const GroupInfo& group : groupList) {
        if (group.id == id)
            return group;
    }
    // An unknown id gives a default-constructed GroupInfo; exist() tells the two cases apart.
    return GroupInfo();
}

bool GroupManager::exist(int id) const
{
    return std::any_of(groupList.begin(), groupList.end(), [id](const GroupInfo& group) { return group.id == id; });
}

bool GroupManager::isDuplicateName(const QString& name, int exceptId) const
{
    return std::any_of(groupList.begin(), groupList.end(),
                       [&](const GroupInfo& group) { return group.id != exceptId && group.name == name; });
}

bool GroupManager::isMaxGroupNum() const
{
    return groupList.size() >= getMaxGroupNum();
}

bool GroupManager::addGroup(GroupInfo& info)
{
    // Cleaned before the duplicate check, so the name compared is the name stored. The caller's
    // info is changed even when the group is then refused.
    info.name = NameText::cleaned(info.name);
    if (isMaxGroupNum()) {
        qWarning().noquote() << QStringLiteral("添加分组失败-分组数量已达上限") << groupList.size();
        return false;
    }
    if (exist(info.id)) {
        qWarning().noquote() << QStringLiteral("添加分组失败-分组已存在") << info.id << info.name;
        return false;
    }
    if (isDuplicateName(info.name, -1)) {
        qWarning().noquote() << QStringLiteral("添加分组失败-名称重复") << info.name;
        return false;
    }
    // The new id is one above the largest in use, and gaps are not filled: 3, 4 and 7 give 8.
    // Starting from the default id keeps the result above it.
    int largest = getDefaultGroupId();
    for (const GroupInfo& group : groupList)
        largest = std::max(largest, group.id);
    info.id = largest + 1;
    groupList.append(info);
    qInfo().noquote() << QStringLiteral("添加分组") << info.id << info.name;
    // The group is already in the list here, and info carries its new id back to the caller.
    emit sendAddedGroup(info);
    saveData();
    return true;
}

bool GroupManager::modifyGroupInfo(const GroupInfo& info)
{
    for (GroupInfo& group : groupList) {
        // The id only selects the group; the name is the one value taken from info.
        if (group.id != info.id)
            continue;
        const QString name = NameText::cleaned(info.name);
        qInfo().noquote() << QStringLiteral("修改分组") << info.id << group.name << "->" << name;
        group.name = name;
        saveData();
        emit sendUpdateGroup(info.id);
        return true;
    }
    qWarning().noquote() << QStringLiteral("修改分组失败-分组不存在") << info.id << info.name;
    return false;
}

bool GroupManager::deleteGroup(int id)
{
    if (id == getDefaultGroupId()) {
        qWarning().noquote() << QStringLiteral("删除分组失败-默认分组") << id;
        return false;
    }
    for (int i = 0; i < groupList.size(); ++i) {
        if (groupList.at(i).id != id)
            continue;
        // Devices move out while the group is still listed, and directly connected slots of
        // sendDeleteGroup can still look it up; only then is it removed and the shorter list
        // saved.
        DeviceManager::getInstance()->switchGroup(id, getDefaultGroupId());
        emit sendDeleteGroup(id);
        groupList.removeAt(i);
        saveData();
        return true;
    }
    qWarning().noquote() << QStringLiteral("删除分组失败-分组不存在") << id;
    return false;
}
