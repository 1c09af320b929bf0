/*
 * Exercises the SDK's intrusive list, in which the link is a member of the element and the list
 * head only points at links. An element is prepared with Cos_list_NodeInit, which ties the link to
 * its owner, then added at either end; a walk with an iterator hands back the owners. Adding or
 * removing never allocates or frees elements here, so the tests own that memory: the fixture frees
 * what make() created, while the plain tests free their own.
 */
#include "client_sdk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <vector>

// Defined in a C source file, so C linkage is needed for the linker to find the unmangled name.
extern "C" int cos_list_walk_c(const stru_COS_LIST* list);

namespace {

// An element whose link is not at its start, as in every SDK record.
struct Item
{
    int value;
    // With a 4-byte int this puts the link at offset 24. A walk that returned the link's address
    // instead of the owner's would therefore read a wrong value.
    char padding[20];
    stru_COS_LIST_NODE link;
};

// Keeps the made items in owned_ apart from their list membership, so an item that was removed or
// never linked is still freed. A test must not free an item from make() itself, or TearDown would
// free it twice.
class CosList : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (Item* item : owned_) {
            std::free(item);
        }
    }

    // Returns an item that is initialised but not yet on a list. The block comes from
    // Cos_MallocClr and is released with std::free.
    Item* make(int value)
    {
        auto* item = static_cast<Item*>(Cos_MallocClr(sizeof(Item)));
        item->value = value;
        // The second argument is the pointer a walk later returns for this link, which is why
        // values() may cast it back to Item.
        Cos_list_NodeInit(&item->link, item);
        owned_.push_back(item);
        return item;
    }

    // Reads the list front to back without changing it. The iterator goes in uninitialised;
    // Cos_ListLoopHead sets it up, so it has to be called before Cos_ListLoopNext.
    static std::vector<int> values(const stru_COS_LIST* list)
    {
        std::vector<int> out;
        stru_COS_LIST_ITERATOR it;
        for (void* e = Cos_ListLoopHead(list, &it); e != nullptr; e = Cos_ListLoopNext(list, &it)) {
            out.push_back(static_cast<Item*>(e)->value);
        }
        return out;
    }

    stru_COS_LIST list_ {};
    std::vector<Item*> owned_;
};

TEST_F(CosList, TailKeepsInsertionOrderAndHeadReversesIt)
{
    for (int v : {1, 2, 3}) {
        Cos_List_NodeAddTail(&list_, &make(v)->link);
    }
    EXPECT_EQ(values(&list_), (std::vector<int> {1, 2, 3}));
    EXPECT_EQ(list_.uiCount, 3u);

    stru_COS_LIST reversed {};
    // Each add goes in front of the previous one: 100000, then 100001 before it, then 100002
    // before both.
    for (int v : {100000, 100001, 100002}) {
        Cos_List_NodeAddHead(&reversed, &make(v)->link);
    }
    EXPECT_EQ(values(&reversed), (std::vector<int> {100002, 100001, 100000}));

    // Mixing both ends on one list gives 2, then 2 3, then 1 2 3, so each kind of add must keep
    // the head and the tail up to date.
    stru_COS_LIST mixed {};
    Cos_List_NodeAddHead(&mixed, &make(2)->link);
    Cos_List_NodeAddTail(&mixed, &make(3)->link);
    Cos_List_NodeAddHead(&mixed, &make(1)->link);
    EXPECT_EQ(values(&mixed), (std::vector<int> {1, 2, 3}));
    EXPECT_EQ(cos_list_walk_c(&mixed), 3);
}

// A list head needs no init call: zeroed memory is already a valid empty list, and asking for the
// next element after an empty start also gives null.
TEST_F(CosList, ZeroFilledHeadIsAnEmptyList)
{
    auto* head = static_cast<stru_COS_LIST*>(Cos_MallocClr(sizeof(stru_COS_LIST)));
    ASSERT_NE(head, nullptr);
    stru_COS_LIST_ITERATOR it;
    EXPECT_EQ(Cos_ListLoopHead(head, &it), nullptr);
    EXPECT_EQ(Cos_ListLoopNext(head, &it), nullptr);
    EXPECT_EQ(cos_list_walk_c(head), 0);
    std::free(head);
}

struct RemoveCase
{
    const char* name;
    // Both the value to remove and, counted from 1, its position, since the list is filled with 1
    // to 4.
    int removed;
    std::vector<int> left;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RemoveCase.
void PrintTo(const RemoveCase& c, std::ostream* os)
{
    *os << "remove " << c.removed;
}

class CosListRemove : public CosList, public ::testing::WithParamInterface<RemoveCase>
{
};

TEST_P(CosListRemove, UnlinksAndTheLinkCanBeReused)
{
    std::vector<Item*> items;
    for (int v : {1, 2, 3, 4}) {
        items.push_back(make(v));
        Cos_List_NodeAddTail(&list_, &items.back()->link);
    }
    // Value v sits at index v - 1, so removing 2 picks items[1].
    Item* removed = items[static_cast<std::size_t>(GetParam().removed - 1)];
    Cos_list_NodeRmv(&list_, &removed->link);
    EXPECT_EQ(values(&list_), GetParam().left);
    EXPECT_EQ(list_.uiCount, 3u);

    // Head and tail must both be right: adding at either end shows a stale one.
    Cos_List_NodeAddTail(&list_, &removed->link);
    Cos_List_NodeAddHead(&list_, &make(0)->link);
    std::vector<int> expected = {0};
    // Removing 2 leaves 1 3 4; with 0 added in front and the removed item put back at the end, the
    // list must read 0 1 3 4 2.
    expected.insert(expected.end(), GetParam().left.begin(), GetParam().left.end());
    expected.push_back(GetParam().removed);
    EXPECT_EQ(values(&list_), expected);
}

// Positions 1, 2 and 4 cover an element without a predecessor, one with both neighbours and one
// without a successor. The names become part of the test names, so they must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(Positions, CosListRemove,
                         ::testing::Values(RemoveCase {"Head", 1, {2, 3, 4}}, RemoveCase {"Middle", 2, {1, 3, 4}},
                                           RemoveCase {"Tail", 4, {1, 2, 3}}),
                         [](const ::testing::TestParamInfo<RemoveCase>& info) { return info.param.name; });

TEST_F(CosList, RemovingTheLastElementEmptiesTheList)
{
    Item* only = make(9);
    Cos_List_NodeAddTail(&list_, &only->link);
    Cos_list_NodeRmv(&list_, &only->link);
    EXPECT_TRUE(values(&list_).empty());
    EXPECT_EQ(list_.uiCount, 0u);
    // Adding to the emptied list works only if both ends were cleared, not just the count.
    Cos_List_NodeAddHead(&list_, &only->link);
    EXPECT_EQ(values(&list_), std::vector<int> {9});
}

// The way lists handed in are released: unlink and free each element while
// walking. ASan turns a walk that touches a freed link into a failure.
TEST(CosListWalk, CurrentElementMayBeUnlinkedAndFreedDuringTheWalk)
{
    stru_COS_LIST list {};
    for (int v = 1; v <= 6; ++v) {
        auto* item = static_cast<Item*>(Cos_MallocClr(sizeof(Item)));
        item->value = v;
        Cos_list_NodeInit(&item->link, item);
        Cos_List_NodeAddTail(&list, &item->link);
    }

    std::vector<int> seen;
    stru_COS_LIST_ITERATOR it;
    // Cos_ListLoopNext runs after the current element may have been freed, so the iterator must
    // already know the following one.
    for (void* e = Cos_ListLoopHead(&list, &it); e != nullptr; e = Cos_ListLoopNext(&list, &it)) {
        auto* item = static_cast<Item*>(e);
        seen.push_back(item->value);
        // Drops 2, 4 and 6, which includes the tail; 1, 3 and 5 remain for the second walk.
        if (item->value % 2 == 0) {
            Cos_list_NodeRmv(&list, &item->link);
            std::free(item);
        }
    }
    EXPECT_EQ(seen, (std::vector<int> {1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(list.uiCount, 3u);

    std::vector<int> odd;
    // The same iterator can start again from the head. This walk removes each element, so the head
    // changes at every step.
    for (void* e = Cos_ListLoopHead(&list, &it); e != nullptr; e = Cos_ListLoopNext(&list, &it)) {
        auto* item = static_cast<Item*>(e);
        odd.push_back(item->value);
        Cos_list_NodeRmv(&list, &item->link);
        std::free(item);
    }
    EXPECT_EQ(odd, (std::vector<int> {1, 3, 5}));
    EXPECT_EQ(list.uiCount, 0u);
    EXPECT_EQ(Cos_ListLoopHead(&list, &it), nullptr);
}

// Event nodes carry their link at +576 and a nested list at +552; the walk
// must hand out the node, not the link.
TEST(CosListWalk, EventNodesWithLinkAtOffset576AndNestedLists)
{
    auto* events = static_cast<stru_COS_LIST*>(Cos_MallocClr(sizeof(stru_COS_LIST)));
    std::vector<stru_ZJ_EVENT_NODE*> nodes;
    for (int type : {100000, 100002, 200002}) {
        auto* node = static_cast<stru_ZJ_EVENT_NODE*>(Cos_MallocClr(sizeof(stru_ZJ_EVENT_NODE)));
        node->iEventType = type;
        Cos_list_NodeInit(&node->stNode, node);
        Cos_List_NodeAddTail(events, &node->stNode);
        nodes.push_back(node);
    }
    auto* recon = static_cast<stru_ZJ_EVENT_RECON_NODE*>(Cos_MallocClr(sizeof(stru_ZJ_EVENT_RECON_NODE)));
    recon->iIndex = 7;
    Cos_list_NodeInit(&recon->stNode, recon);
    // Only the middle event, type 100002, gets a nested entry, so the inner loop must run once in
    // total.
    Cos_List_NodeAddTail(&nodes[1]->stReconList, &recon->stNode);

    std::vector<int> types;
    int recognitions = 0;
    stru_COS_LIST_ITERATOR it;
    for (void* e = Cos_ListLoopHead(events, &it); e != nullptr; e = Cos_ListLoopNext(events, &it)) {
        auto* node = static_cast<stru_ZJ_EVENT_NODE*>(e);
        types.push_back(node->iEventType);
        // The nested walk needs its own iterator; sharing the outer one would lose the position in
        // the event list.
        stru_COS_LIST_ITERATOR inner;
        for (void* r = Cos_ListLoopHead(&node->stReconList, &inner); r != nullptr;
             r = Cos_ListLoopNext(&node->stReconList, &inner)) {
            EXPECT_EQ(static_cast<stru_ZJ_EVENT_RECON_NODE*>(r)->iIndex, 7);
            ++recognitions;
        }
    }
    EXPECT_EQ(types, (std::vector<int> {100000, 100002, 200002}));
    EXPECT_EQ(recognitions, 1);

    Cos_list_NodeRmv(events, &nodes[1]->stNode);
    EXPECT_EQ(cos_list_walk_c(events), 2);
    // Comparing with the node pointers proves that the owner is returned, and that the first and
    // third nodes are joined after the removal.
    EXPECT_EQ(Cos_ListLoopHead(events, &it), nodes[0]);
    EXPECT_EQ(Cos_ListLoopNext(events, &it), nodes[2]);

    // Freeing an event does not free its nested entries, so this comes separately. The unlinked
    // middle event is still in nodes and is freed there.
    std::free(recon);
    for (stru_ZJ_EVENT_NODE* node : nodes) {
        std::free(node);
    }
    std::free(events);
}

// Checks that wrong calls are ignored rather than damaging a list. The order matters: the state
// left by one group of calls is the starting point of the next.
TEST_F(CosList, MisuseLeavesListsIntact)
{
    Item* a = make(1);
    Item* b = make(2);
    Cos_List_NodeAddTail(&list_, &a->link);
    Cos_List_NodeAddTail(&list_, &b->link);

    // Adding a linked node again would make a cycle.
    Cos_List_NodeAddTail(&list_, &a->link);
    Cos_List_NodeAddHead(&list_, &b->link);
    // A node is removed only from the list it is on.
    stru_COS_LIST other {};
    // The item is linked, but on list_, so removing it through another list must change neither
    // list. The next call tries an item that was never linked.
    Cos_list_NodeRmv(&other, &a->link);
    Cos_list_NodeRmv(&list_, &make(3)->link);
    EXPECT_EQ(values(&list_), (std::vector<int> {1, 2}));
    EXPECT_EQ(list_.uiCount, 2u);

    // Removing twice does nothing the second time.
    Cos_list_NodeRmv(&list_, &a->link);
    Cos_list_NodeRmv(&list_, &a->link);
    EXPECT_EQ(values(&list_), std::vector<int> {2});
    EXPECT_EQ(list_.uiCount, 1u);

    // Null arguments.
    stru_COS_LIST_ITERATOR it;
    Cos_List_NodeAddTail(nullptr, &a->link);
    Cos_List_NodeAddHead(&list_, nullptr);
    Cos_list_NodeRmv(nullptr, &b->link);
    Cos_list_NodeInit(nullptr, a);
    EXPECT_EQ(Cos_ListLoopHead(nullptr, &it), nullptr);
    EXPECT_EQ(Cos_ListLoopNext(nullptr, &it), nullptr);
    // Without an iterator no walk can start, even though the list still holds 2.
    EXPECT_EQ(Cos_ListLoopHead(&list_, nullptr), nullptr);
    EXPECT_EQ(values(&list_), std::vector<int> {2});

    // An iterator started on one list does not walk another.
    ASSERT_NE(Cos_ListLoopHead(&list_, &it), nullptr);
    EXPECT_EQ(Cos_ListLoopNext(&other, &it), nullptr);
    // Past the end it stays at the end.
    EXPECT_EQ(Cos_ListLoopNext(&list_, &it), nullptr);
    EXPECT_EQ(Cos_ListLoopNext(&list_, &it), nullptr);
}

TEST(CosMalloc, BlocksAreZeroFilledAndFreedWithFree)
{
    auto* bytes = static_cast<unsigned char*>(Cos_MallocClr(sizeof(stru_ZJ_EVENT_NODE)));
    ASSERT_NE(bytes, nullptr);
    for (std::size_t i = 0; i < sizeof(stru_ZJ_EVENT_NODE); ++i) {
        ASSERT_EQ(bytes[i], 0) << "byte " << i;
    }
    std::free(bytes);
    // A request for zero bytes still yields a pointer that is not null and can be freed, so
    // callers can treat null as failure.
    void* empty = Cos_MallocClr(0);
    EXPECT_NE(empty, nullptr);
    std::free(empty);
}

} // namespace
