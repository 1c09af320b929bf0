/*
 * Checks how text moves between strings and the fixed-size char fields of SDK records, and how SDK
 * lists are walked. The writing cases run through one parameterized test that looks at the stored
 * text, the zero fill behind it and the guard bytes past the field. The reading tests cover fields
 * with and without a zero byte and null pointers. The list test builds a real stru_COS_LIST,
 * compares the order of the walk with the order of adding, and then frees each element during the
 * walk.
 */
#include "WCosList.h"
#include "WSdkText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Writing: a field of `size` bytes inside a larger buffer whose bytes past the
// field are a guard, so a write past the field shows.
struct WriteCase
{
    // Becomes the last part of the generated test name, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    std::string text;
    std::size_t size;
    std::string stored;
};

// Without this, GoogleTest would print a failing parameter as raw bytes.
std::ostream& operator<<(std::ostream& out, const WriteCase& c)
{
    return out << c.name;
}

class WSdkTextWrite : public ::testing::TestWithParam<WriteCase>
{
};

TEST_P(WSdkTextWrite, CutsAtACharacterBoundaryAndAlwaysTerminates)
{
    const WriteCase& c = GetParam();
    constexpr char kGuard = '\x5A';
    // Filled with a byte that is neither zero nor the guard, so a byte the call leaves untouched
    // fails the zero check below. A field of 8 gives a buffer of 16.
    std::vector<char> buffer(c.size + 8, '\x7F');
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(c.size), buffer.end(), kGuard);

    WSdkText::writeField(buffer.data(), c.size, c.text);

    EXPECT_EQ(WSdkText::readField(buffer.data(), c.size), c.stored);
    // The size passed is that of the whole field, with the zero byte counted: ten letters and a
    // size of 8 give 7.
    EXPECT_EQ(WSdkText::fittingLength(c.text, c.size), c.stored.size());
    // Terminated, and nothing of the earlier contents is left behind the text.
    for (std::size_t i = c.stored.size(); i < c.size; ++i)
        EXPECT_EQ(buffer[i], '\0') << "byte " << i;
    for (std::size_t i = c.size; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], kGuard) << "byte " << i << " past the field";
}

const std::string kE2 = "\xC3\xA9";             // é: two bytes
const std::string kE3 = "\xE5\x90\x8D";         // 名: three bytes
const std::string kE4 = "\xF0\x9F\x98\x80";     // 😀: four bytes

// A field of 8 has room for 7 bytes of text. "abcde" and a two-byte character make 7 and fit;
// "abcdef" and the same character make 8, so the cut falls back to 6. Three three-byte characters
// make 9, and two of them, 6 bytes, stay. In the 32-byte case 29 + 3 = 32 leaves no room for the
// zero byte, so the last character goes.
INSTANTIATE_TEST_SUITE_P(
    Texts, WSdkTextWrite,
    ::testing::Values(WriteCase{"Ascii", "camera", 32, "camera"},
                      WriteCase{"AsciiCutToTheRoom", "abcdefghij", 8, "abcdefg"},
                      WriteCase{"ExactFit", "abcdefg", 8, "abcdefg"},
                      WriteCase{"Empty", "", 8, ""},
                      WriteCase{"OneByteFieldHoldsOnlyTheZero", "abc", 1, ""},
                      WriteCase{"TwoByteFitsExactly", "abcde" + kE2, 8, "abcde" + kE2},
                      WriteCase{"TwoByteAcrossTheEnd", "abcdef" + kE2, 8, "abcdef"},
                      WriteCase{"ThreeByteFitsExactly", "abcd" + kE3, 8, "abcd" + kE3},
                      WriteCase{"ThreeByteOneByteOver", "abcde" + kE3, 8, "abcde"},
                      WriteCase{"ThreeByteTwoBytesOver", "abcdef" + kE3, 8, "abcdef"},
                      WriteCase{"FourByteFitsExactly", "abc" + kE4, 8, "abc" + kE4},
                      WriteCase{"FourByteOneByteOver", "abcd" + kE4, 8, "abcd"},
                      WriteCase{"FourByteThreeBytesOver", "abcdef" + kE4, 8, "abcdef"},
                      WriteCase{"WholeCharactersBeforeTheCutStay", kE3 + kE3 + kE3, 8, kE3 + kE3},
                      WriteCase{"NameInAVcardTextField", std::string(29, 'n') + kE3, 32, std::string(29, 'n')},
                      // Not UTF-8: stray continuation bytes are cut where they fall.
                      WriteCase{"StrayContinuationBytes", std::string(10, '\x80'), 8, std::string(7, '\x80')}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

// Reading ---------------------------------------------------------------------

struct Record
{
    // The two arrays lie next to each other, so a read running past field would pick up the text
    // in after.
    char field[8];
    char after[8];
};

TEST(WSdkTextRead, StopsAtTheZeroByteOrTheFieldsEnd)
{
    Record record;
    std::memcpy(record.after, "AFTER!!", 8);

    // There are letters behind the zero byte, so a reader that only trimmed zeros at the end would
    // return too much.
    std::memcpy(record.field, "ab\0cdefg", 8);
    EXPECT_EQ(WSdkText::readField(record.field), "ab");

    // A full field without a zero byte: its own eight bytes, not the next
    // field's text.
    std::memcpy(record.field, "abcdefgh", 8);
    EXPECT_EQ(WSdkText::readField(record.field), "abcdefgh");

    std::memset(record.field, 0, sizeof(record.field));
    EXPECT_EQ(WSdkText::readField(record.field), "");
    EXPECT_EQ(WSdkText::readField(nullptr, 8), "");
}

TEST(WSdkTextRead, PointerTextsReadToTheirZeroAndNullIsEmpty)
{
    const unsigned char text[] = "device-1";
    EXPECT_EQ(WSdkText::readText(text), "device-1");
    EXPECT_EQ(WSdkText::readText(static_cast<const unsigned char*>(nullptr)), "");
    EXPECT_EQ(WSdkText::readText(static_cast<const char*>(nullptr)), "");
}

// Lists ---------------------------------------------------------------------------

struct Item
{
    // With value in front, the address of an Item differs from that of its node, so the walk must
    // hand out the element pointer given to Cos_list_NodeInit, not the node itself.
    int value;
    stru_COS_LIST_NODE stNode;
};

// The list only links the item. Whoever empties the list unlinks each item and frees it, as the
// walk at the end of the test does.
Item* appendItem(stru_COS_LIST& list, int value)
{
    auto* item = static_cast<Item*>(Cos_MallocClr(sizeof(Item)));
    item->value = value;
    Cos_list_NodeInit(&item->stNode, item);
    Cos_List_NodeAddTail(&list, &item->stNode);
    return item;
}

TEST(WCosListWalk, HeadToTailAndNullIsEmpty)
{
    EXPECT_TRUE(WCosList::nodes<Item>(nullptr).empty());
    int visits = 0;
    WCosList::forEach(nullptr, [&visits](void*) { ++visits; });
    EXPECT_EQ(visits, 0);

    stru_COS_LIST list{};
    EXPECT_TRUE(WCosList::nodes<Item>(&list).empty());
    std::vector<Item*> added;
    // Neither rising nor falling, so a sorted or reversed walk would show.
    for (int value : {3, 1, 2})
        added.push_back(appendItem(list, value));
    EXPECT_EQ(WCosList::nodes<Item>(&list), added);

    // The element just handed out may be unlinked and freed.
    std::vector<int> seen;
    // The value is read first, then the node is unlinked, then the memory is freed. The walk must
    // know its next element before this call, because the current node is gone afterwards.
    WCosList::forEach(&list, [&](void* element) {
        auto* item = static_cast<Item*>(element);
        seen.push_back(item->value);
        Cos_list_NodeRmv(&list, &item->stNode);
        std::free(item);
    });
    EXPECT_EQ(seen, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(list.uiCount, 0u);
}

} // namespace
