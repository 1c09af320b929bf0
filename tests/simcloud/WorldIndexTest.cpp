// The world's look-ups by id go through an index; the lists under it stay
// plain vectors that the group calls, the state file and the loader change.

#include "WorldLoader.h"
#include "WorldModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using simcloud::Device;
using simcloud::Group;
using simcloud::WorldData;

WorldData threeDevices()
{
    WorldData w;
    std::string error;
    const bool parsed = simcloud::WorldLoader::parse(R"({
      "accounts": [ {"userId": "u1", "mobile": "86-15000000001", "password": "pw#1"} ],
      "groups": [ {"id": "g1", "name": "Home", "owner": "u1"}, {"id": "g2", "name": "Shop", "owner": "u1"} ],
      "devices": [ {"id": "D1", "code": "C1", "name": "One", "owner": "u1", "group": "g1"},
                   {"id": "D2", "code": "C2", "name": "Two", "owner": "u1", "group": "g2"},
                   {"id": "D3", "code": "C3", "name": "Three"} ]
    })",
                                                     &w, &error);
    EXPECT_TRUE(parsed) << error;
    return w;
}

std::string idOf(const Device* d)
{
    return d != nullptr ? d->id : "(none)";
}

std::string idOf(const Group* g)
{
    return g != nullptr ? g->id : "(none)";
}

TEST(WorldIndex, FindsEveryEntryAndNothingElse)
{
    WorldData w = threeDevices();
    for (const char* id : {"D1", "D2", "D3"}) {
        EXPECT_EQ(idOf(w.deviceById(id)), id);
        EXPECT_EQ(idOf(static_cast<const WorldData&>(w).deviceById(id)), id);
    }
    EXPECT_EQ(w.deviceById("D4"), nullptr);
    EXPECT_EQ(w.deviceById(""), nullptr);
    EXPECT_EQ(idOf(w.groupById("g2")), "g2");
    EXPECT_EQ(w.groupById("g3"), nullptr);
    EXPECT_EQ(idOf(w.deviceByCode("C3")), "D3");
}

// What the group calls do to the lists: a group deleted and another created
// (the list keeps its length), a device bound, moved and unbound (its entry
// stays where it is).
TEST(WorldIndex, FollowsGroupsDeletedAndCreatedAndDevicesRebound)
{
    WorldData w = threeDevices();
    ASSERT_NE(w.groupById("g1"), nullptr);
    w.groups.erase(w.groups.begin());
    Group fresh;
    fresh.id = "g9";
    fresh.owner = "u1";
    w.groups.push_back(fresh);
    EXPECT_EQ(w.groupById("g1"), nullptr);
    EXPECT_EQ(idOf(w.groupById("g2")), "g2");
    EXPECT_EQ(idOf(w.groupById("g9")), "g9");

    Device* d3 = w.deviceById("D3");
    ASSERT_NE(d3, nullptr);
    d3->owner = "u1";
    d3->groupId = "g9";
    EXPECT_EQ(w.deviceById("D3"), d3);
    EXPECT_EQ(w.deviceById("D3")->groupId, "g9");
    d3->owner.clear();
    d3->groupId.clear();
    EXPECT_EQ(w.deviceById("D3"), d3);
}

// Entries that change places, or a list that grows past its old storage,
// are still found where they are now.
TEST(WorldIndex, FollowsEntriesThatMove)
{
    WorldData w = threeDevices();
    ASSERT_NE(w.deviceById("D1"), nullptr);
    std::reverse(w.devices.begin(), w.devices.end());
    EXPECT_EQ(w.deviceById("D1"), &w.devices[2]);
    EXPECT_EQ(w.deviceById("D3"), &w.devices[0]);
    for (int i = 0; i < 64; ++i) {
        Device d;
        d.id = "N" + std::to_string(i);
        w.devices.push_back(d);
    }
    EXPECT_EQ(w.deviceById("N63"), &w.devices.back());
    EXPECT_EQ(w.deviceById("D1"), &w.devices[2]);
}

// The state file is applied to a copy of the world: the copy's look-ups
// must name the copy's entries, never the original's.
TEST(WorldIndex, ACopyFindsItsOwnEntries)
{
    WorldData original = threeDevices();
    ASSERT_NE(original.deviceById("D2"), nullptr);
    WorldData copy = original;
    Device* d2 = copy.deviceById("D2");
    ASSERT_NE(d2, nullptr);
    EXPECT_EQ(d2, &copy.devices[1]);
    d2->config.name = "Renamed";
    EXPECT_NE(original.deviceById("D2")->config.name, "Renamed");
    EXPECT_EQ(copy.groupById("g1"), &copy.groups[0]);
}

} // namespace
