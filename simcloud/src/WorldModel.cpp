/*
 * Finds accounts, devices and groups in the world's lists, compares device configurations and
 * names event types. Device and group look-ups go through an index by id that may lag behind the
 * lists; indexed checks what the index says and renews it in passing, so code that changes the
 * vectors has nothing to keep in step. The pointers handed out point into those vectors and last
 * only until elements move.
 */
#include "WorldModel.h"

#include <chrono>
#include <tuple>

namespace simcloud {

bool DeviceConfig::operator==(const DeviceConfig& o) const
{
    // std::tie compares by reference, without copies. Both lists must name the same fields in the
    // same order, and a field added to DeviceConfig has to join both, or a change to it goes
    // unseen.
    return std::tie(name, rotateType, irMode, micStatus, cameraOpen, flash, volume, sleepSeconds, sessionCount,
                    acceptCall, relayOpenFlag, sceneMode, sceneParam, zone, osdText, osdValue, currentLens, defaultLens,
                    detectionDoc, detectionOpen, presets, hubItems, recordProp, audioParam)
           == std::tie(o.name, o.rotateType, o.irMode, o.micStatus, o.cameraOpen, o.flash, o.volume, o.sleepSeconds,
                       o.sessionCount, o.acceptCall, o.relayOpenFlag, o.sceneMode, o.sceneParam, o.zone, o.osdText,
                       o.osdValue, o.currentLens, o.defaultLens, o.detectionDoc, o.detectionOpen, o.presets, o.hubItems,
                       o.recordProp, o.audioParam);
}

Account* WorldData::accountById(const std::string& userId)
{
    for (Account& a : accounts) {
        if (a.userId == userId) {
            return &a;
        }
    }
    return nullptr;
}

namespace {

// The entry of `list` whose id is `id`, found through `index` (position by
// id). A hit is checked against the entry; a miss, or a hit that the list
// no longer holds, walks the list and, when the index was out of date,
// builds it anew.
template <typename Entry>
Entry* indexed(std::vector<Entry>& list, std::unordered_map<std::string, std::size_t>& index, const std::string& id)
{
    const auto hit = index.find(id);
    if (hit != index.end() && hit->second < list.size() && list[hit->second].id == id) {
        return &list[hit->second];
    }
    Entry* found = nullptr;
    for (Entry& e : list) {
        if (e.id == id) {
            found = &e;
            break;
        }
    }
    // An entry found by the walk means the index missed it or pointed elsewhere. With a, b, c
    // indexed at 0, 1, 2 and a erased, b's hit leads to c, the walk finds b at 0, and the index
    // becomes b 0, c 1.
    if (found != nullptr || hit != index.end() || index.size() != list.size()) {
        index.clear();
        for (std::size_t i = 0; i < list.size(); ++i) {
            index.emplace(list[i].id, i);
        }
    }
    return found;
}

} // namespace

Device* WorldData::deviceById(const std::string& deviceId)
{
    return indexed(devices, deviceIndex_, deviceId);
}

const Device* WorldData::deviceById(const std::string& deviceId) const
{
    // The cast lets both overloads share indexed, which does not change the list. The mutable
    // index may still be rewritten, so a const look-up needs the lock as well.
    return indexed(const_cast<std::vector<Device>&>(devices), deviceIndex_, deviceId);
}

bool Group::hasMember(const std::string& userId) const
{
    for (const std::string& m : members) {
        if (m == userId) {
            return true;
        }
    }
    return false;
}

Device* WorldData::deviceByCode(const std::string& code)
{
    for (Device& d : devices) {
        // A device without a code holds an empty one, so an empty argument must match none.
        if (!code.empty() && d.code == code) {
            return &d;
        }
    }
    return nullptr;
}

Group* WorldData::groupById(const std::string& groupId)
{
    return indexed(groups, groupIndex_, groupId);
}

const Group* WorldData::groupById(const std::string& groupId) const
{
    return indexed(const_cast<std::vector<Group>&>(groups), groupIndex_, groupId);
}

long long steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string eventTypeName(int eventType, int language)
{
    struct Names
    {
        int type;
        const char* english;
        const char* simplified;
        const char* traditional;
    };
    static const Names names[] = {
        {100000, "Motion detection", "移动侦测", "移動偵測"},
        {100001, "Human detection", "人形侦测", "人形偵測"},
        {100002, "Face recognition", "人脸识别", "人臉辨識"},
        {100009, "Vehicle detection", "车辆侦测", "車輛偵測"},
        {100016, "Number plate recognition", "车牌识别", "車牌辨識"},
        {100020, "E-bike detection", "电动车侦测", "電動車偵測"},
        {200002, "Bird recognition", "鸟类识别", "鳥類辨識"},
        {100100, "Doorbell call", "门铃呼叫", "門鈴呼叫"},
        {103401, "Call from device", "设备呼叫", "裝置呼叫"},
        {103700, "Video call", "视频通话", "視訊通話"},
    };
    for (const Names& n : names) {
        if (n.type == eventType) {
            return language == 1 ? n.simplified : language == 3 ? n.traditional : n.english;
        }
    }
    const std::string number = std::to_string(eventType);
    // Type 5 gives "事件 5" in languages 1 and 3 and "Event 5" in the others.
    return language == 1 || language == 3 ? "事件 " + number : "Event " + number;
}

} // namespace simcloud
