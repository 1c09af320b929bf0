/*
 * Checks the conversions between the SDK's linked lists and the library's own value types, in both
 * directions. Most tests build nodes through SdkLists, fill the fields with distinct values,
 * convert, and compare the results, so that two swapped fields show up. Lists that the library
 * builds are walked with nodesOf and released by the test, through freeBuiltList or, where nodes
 * own further memory, freeProductFailedItemCosList. Two fixtures guard process-wide state: the
 * local language and the TZ variable.
 */
#include "WInfoUtils.h"

#include "WUserInfo.h"
#include "win_user.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

// Builds SDK lists the way simcloud lays them out and frees every block at
// the end. Nested lists are heads embedded in their nodes, so freeing the
// nodes frees them as well.
class SdkLists
{
public:
    SdkLists() = default;
    // A copy would hold the same block pointers, and both destructors would free them.
    SdkLists(const SdkLists&) = delete;
    SdkLists& operator=(const SdkLists&) = delete;
    // Nodes are not unlinked first: the lists are not walked any more, so the blocks can go in any
    // order. Objects returned by list() and add() must not be used after this.
    ~SdkLists()
    {
        for (void* block : m_blocks)
            std::free(block);
    }

    // The zeroed block already serves as an empty list, so no init call follows. Embedded heads
    // rely on the same thing when their node is allocated cleared.
    stru_COS_LIST* list() { return keep(static_cast<stru_COS_LIST*>(Cos_MallocClr(sizeof(stru_COS_LIST)))); }

    // Registers the node itself as the element behind its link, so a list walk yields the Node
    // pointer wherever stNode sits inside the struct. Works for any type with an stNode member and
    // appends, so list order is call order.
    template <class Node>
    Node* add(stru_COS_LIST& list)
    {
        Node* node = keep(static_cast<Node*>(Cos_MallocClr(sizeof(Node))));
        Cos_list_NodeInit(&node->stNode, node);
        Cos_List_NodeAddTail(&list, &node->stNode);
        return node;
    }

private:
    // Takes ownership of the block for the destructor. A failed allocation becomes an exception
    // here, so callers can use the result without a null check.
    template <class T>
    T* keep(T* block)
    {
        if (!block)
            throw std::bad_alloc();
        m_blocks.push_back(block);
        return block;
    }

    std::vector<void*> m_blocks;
};

// N comes from the array itself, so the text must leave room for its terminator: 63 characters fit
// a 64-byte field, 64 do not. The assertion only leaves this helper; the calling test is marked
// failed but runs on with the field unchanged.
template <std::size_t N>
void setText(char (&field)[N], const std::string& text)
{
    ASSERT_LT(text.size(), N);
    std::memcpy(field, text.c_str(), text.size() + 1);
}

// Takes a snapshot of the element pointers in list order. Node must be the type the list was built
// from, as the cast from void* is unchecked.
template <class Node>
std::vector<Node*> nodesOf(stru_COS_LIST* list)
{
    std::vector<Node*> nodes;
    stru_COS_LIST_ITERATOR iterator;
    for (void* element = Cos_ListLoopHead(list, &iterator); element; element = Cos_ListLoopNext(list, &iterator))
        nodes.push_back(static_cast<Node*>(element));
    return nodes;
}

// The event and path lists go to the SDK, which has no release function in
// the library; a test releases them itself.
template <class Node>
void freeBuiltList(stru_COS_LIST* list)
{
    // The loop runs over the snapshot, not the live list, because each node's link is gone once
    // the node is freed. Only the node block is released, so this suits flat nodes and not those
    // pointing to memory of their own.
    for (Node* node : nodesOf<Node>(list)) {
        Cos_list_NodeRmv(list, &node->stNode);
        std::free(node);
    }
    std::free(list);
}

// Appends labels in the given order and makes one node per pair, even when a language code
// repeats; the label cases below depend on that.
stru_ZJ_EVENT_IDENTIFY_NODE* addIdentification(SdkLists& lists, stru_COS_LIST& list, double score,
                                               const std::vector<std::pair<int, std::string>>& labels)
{
    auto* identification = lists.add<stru_ZJ_EVENT_IDENTIFY_NODE>(list);
    identification->dScore = score;
    for (const auto& [code, text] : labels) {
        auto* label = lists.add<stru_ZJ_EVENT_LABEL_NODE>(identification->stLabelList);
        label->iLanguage = code;
        setText(label->acLabel, text);
    }
    return identification;
}

// Recognition labels depend on the library's local language.
class WInfoUtilsLanguage : public ::testing::Test
{
protected:
    // Runs on both sides of each test because the bodies set the language for the whole process
    // with win_setLocalLanguage.
    void SetUp() override { WUserInfo::clear(); }
    void TearDown() override { WUserInfo::clear(); }
};

// Events ---------------------------------------------------------------------

TEST_F(WInfoUtilsLanguage, EventCopiesEveryFieldFromItsOffset)
{
    win_setLocalLanguage(EN_ZJ_DEVICE_LANGURAGE_EN);
    SdkLists lists;
    stru_COS_LIST* events = lists.list();
    auto* node = lists.add<stru_ZJ_EVENT_NODE>(*events);
    node->iEventType = 100002;
    node->iValue536 = 536;
    node->iValue540 = 540;
    node->iValue544 = 544;
    setText(node->acEventId, "id-first");
    setText(node->acEventIdAlt, "id-second");
    setText(node->acTime, "2023-05-01 08:30:00");
    setText(node->acText, "event text");

    auto* recon = lists.add<stru_ZJ_EVENT_RECON_NODE>(node->stReconList);
    recon->iIndex = 7;
    recon->iValue4 = 9;
    recon->dX = 0.125;
    recon->dY = 0.25;
    recon->dWidth = 0.5;
    recon->dHeight = 0.75;
    setText(recon->acFaceId, "face-picture");
    setText(recon->acText2, "second");
    setText(recon->acName, "Alice");
    setText(recon->acText4, "fourth");
    // Scores go in as 0.4, 0.9, 0.6, neither ascending nor descending, so the expected order 0.9,
    // 0.6, 0.4 can only come from sorting.
    addIdentification(lists, recon->stIdentifyList, 0.4, {{2, "low"}});
    addIdentification(lists, recon->stIdentifyList, 0.9, {{1, "high-zh"}, {2, "high-en"}});
    addIdentification(lists, recon->stIdentifyList, 0.6, {{2, "middle"}});
    lists.add<stru_ZJ_EVENT_RECON_NODE>(node->stReconList)->iIndex = 8;

    const std::vector<win::DeviceEventInfo> converted = WInfoUtils::getDeviceEventInfoList(events);
    ASSERT_EQ(converted.size(), 1u);
    const win::DeviceEventInfo& event = converted[0];
    EXPECT_EQ(event.eventType, 100002);
    // The targets do not follow the numbers in the source names: 540 and 544 fill number1 and
    // number2, and 536 comes last in number3.
    EXPECT_EQ(event.number1, 540);
    EXPECT_EQ(event.number2, 544);
    EXPECT_EQ(event.number3, 536);
    // Both id fields are filled here; the first one wins, and idKind records that.
    EXPECT_TRUE(event.idKind);
    EXPECT_EQ(event.eventId, "id-first");
    EXPECT_EQ(event.time, "2023-05-01 08:30:00");
    EXPECT_EQ(event.text, "event text");

    ASSERT_EQ(event.recognitions.size(), 2u);
    const win::EventAiReconInfo& first = event.recognitions[0];
    EXPECT_EQ(first.number1, 7);
    EXPECT_EQ(first.number2, 9);
    // Exact comparison of doubles is fine here, as the values are copied and not computed. That
    // holds for scores such as 0.9 too, which have no exact binary form.
    EXPECT_EQ(first.box[0], 0.125);
    EXPECT_EQ(first.box[1], 0.25);
    EXPECT_EQ(first.box[2], 0.5);
    EXPECT_EQ(first.box[3], 0.75);
    EXPECT_EQ(first.pictureId, "face-picture");
    EXPECT_EQ(first.text2, "second");
    EXPECT_EQ(first.personName, "Alice");
    EXPECT_EQ(first.text4, "fourth");
    EXPECT_EQ(event.recognitions[1].number1, 8);
    EXPECT_TRUE(event.recognitions[1].identifications.empty());

    ASSERT_EQ(first.identifications.size(), 3u);
    EXPECT_EQ(first.identifications[0].score, 0.9);
    EXPECT_EQ(first.identifications[1].score, 0.6);
    EXPECT_EQ(first.identifications[2].score, 0.4);
    // With English as the local language the label with code 2 is chosen, although code 1 comes
    // first in the list and in the map.
    EXPECT_EQ(first.identifications[0].label, "high-en");
    EXPECT_EQ(first.identifications[0].labels, (std::map<int, std::string>{{1, "high-zh"}, {2, "high-en"}}));
    EXPECT_EQ(first.identifications[2].label, "low");
}

// A full field has no terminator, so the reader must stop at the field size. The second field
// keeps its last zero byte, so a reader that ran on would return 64 'a' followed by 'b' characters
// and fail the comparison instead of running past the node.
TEST(WInfoUtilsEvents, TextsThatFillTheirFieldAreReadUpToTheFieldEnd)
{
    stru_ZJ_EVENT_NODE node{};
    std::memset(node.acEventId, 'a', sizeof(node.acEventId));
    // The next field follows without a gap: reading on would take its text.
    std::memset(node.acEventIdAlt, 'b', sizeof(node.acEventIdAlt) - 1);
    const win::DeviceEventInfo event = WInfoUtils::getDeviceEventInfo(&node);
    EXPECT_EQ(event.eventId, std::string(64, 'a'));
}

// Follows an id through a full round trip. An empty acEventId makes the reader take acEventIdAlt
// and set idKind to false; the writer uses idKind to put the id back into the same field.
TEST(WInfoUtilsEvents, IdFromTheSecondFieldGoesBackToIt)
{
    stru_ZJ_EVENT_NODE node{};
    node.iEventType = 100001;
    setText(node.acEventIdAlt, "alt-id");
    const win::DeviceEventInfo fromSecond = WInfoUtils::getDeviceEventInfo(&node);
    EXPECT_FALSE(fromSecond.idKind);
    EXPECT_EQ(fromSecond.eventId, "alt-id");

    win::DeviceEventInfo fromFirst;
    fromFirst.eventType = 100000;
    fromFirst.idKind = true;
    fromFirst.eventId = "first-id";
    fromFirst.time = "2023-05-01 08:30:00";
    fromFirst.text = "text";

    stru_COS_LIST* list = WInfoUtils::getDeviceEventInfoCos({fromSecond, fromFirst});
    ASSERT_NE(list, nullptr);
    const auto nodes = nodesOf<stru_ZJ_EVENT_NODE>(list);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0]->iEventType, 100001);
    // The field not chosen has to stay empty: text in acEventId would take precedence when the
    // list is read again.
    EXPECT_STREQ(nodes[0]->acEventId, "");
    EXPECT_STREQ(nodes[0]->acEventIdAlt, "alt-id");
    EXPECT_EQ(nodes[1]->iEventType, 100000);
    EXPECT_STREQ(nodes[1]->acEventId, "first-id");
    EXPECT_STREQ(nodes[1]->acEventIdAlt, "");
    EXPECT_STREQ(nodes[1]->acTime, "2023-05-01 08:30:00");
    EXPECT_STREQ(nodes[1]->acText, "text");

    const std::vector<win::DeviceEventInfo> back = WInfoUtils::getDeviceEventInfoList(list);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_FALSE(back[0].idKind);
    EXPECT_EQ(back[0].eventId, "alt-id");
    EXPECT_TRUE(back[1].idKind);
    EXPECT_EQ(back[1].eventId, "first-id");
    freeBuiltList<stru_ZJ_EVENT_NODE>(list);
}

// One byte is kept for the terminator: 70 characters become 63 in the id and time fields, and 300
// become 255 in the text field. With idKind false the id is expected in acEventIdAlt.
TEST(WInfoUtilsEvents, LongTextsAreCutToTheirFieldLessOneByte)
{
    win::DeviceEventInfo event;
    event.eventId = std::string(70, 'i');
    event.time = std::string(70, 't');
    event.text = std::string(300, 'x');
    event.idKind = false;
    stru_COS_LIST* list = WInfoUtils::getDeviceEventInfoCos({event});
    const auto nodes = nodesOf<stru_ZJ_EVENT_NODE>(list);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(std::string(nodes[0]->acEventIdAlt), std::string(63, 'i'));
    EXPECT_EQ(std::string(nodes[0]->acTime), std::string(63, 't'));
    EXPECT_EQ(std::string(nodes[0]->acText), std::string(255, 'x'));
    freeBuiltList<stru_ZJ_EVENT_NODE>(list);
}

// Recognition labels -----------------------------------------------------------

struct LabelCase
{
    // Becomes part of the generated test name, so it must be unique within the suite and hold only
    // letters and digits.
    const char* name;
    // Language code and text in list order. A code may occur twice, which the expected map cannot
    // express.
    std::vector<std::pair<int, std::string>> labels;
    enum_ZJ_DEVICE_LANGURAGE language;
    // Expected choice; the map below is ordered by code, so its first entry is the one used when
    // the local language has no label.
    std::string label;
    std::map<int, std::string> map;
};

// Adds the parameter to the language fixture. WithParamInterface is used because the fixture
// already derives from Test; TestWithParam would bring in a second Test base.
class WInfoUtilsLabel : public WInfoUtilsLanguage, public ::testing::WithParamInterface<LabelCase>
{
};

// The labels {2, "en"}, {1, "zh"} give "en" for English, whose code is 2. For a language with
// neither code the smallest one, 1, decides and gives "zh", regardless of list order.
TEST_P(WInfoUtilsLabel, PicksTheLocalLanguageElseTheSmallestCode)
{
    const LabelCase& c = GetParam();
    win_setLocalLanguage(c.language);
    SdkLists lists;
    stru_COS_LIST* list = lists.list();
    addIdentification(lists, *list, 0.5, c.labels);

    const auto identifications = WInfoUtils::getEventAiIdentifyInfo(list);
    ASSERT_EQ(identifications.size(), 1u);
    EXPECT_EQ(identifications[0].label, c.label);
    EXPECT_EQ(identifications[0].labels, c.map);
}

// In the repeated case code 2 arrives as "old" and then as "new", and the later text replaces the
// earlier one in both the map and the chosen label. The fallback variant checks the same where the
// local language has no label. Without labels the choice is an empty string.
INSTANTIATE_TEST_SUITE_P(
    WInfoUtils, WInfoUtilsLabel,
    ::testing::Values(
        LabelCase{"NoLocalLabelTakesSmallestCode", {{2, "en"}, {1, "zh"}}, EN_ZJ_DEVICE_LANGURAGE_ZH_TW, "zh",
                  {{1, "zh"}, {2, "en"}}},
        LabelCase{"LocalLabelWins", {{2, "en"}, {1, "zh"}}, EN_ZJ_DEVICE_LANGURAGE_EN, "en", {{1, "zh"}, {2, "en"}}},
        LabelCase{"RepeatedCodeKeepsLastText", {{2, "old"}, {3, "tw"}, {2, "new"}}, EN_ZJ_DEVICE_LANGURAGE_EN, "new",
                  {{2, "new"}, {3, "tw"}}},
        LabelCase{"RepeatedCodeKeepsLastTextInFallback", {{3, "old"}, {3, "new"}}, EN_ZJ_DEVICE_LANGURAGE_ZH_CN, "new",
                  {{3, "new"}}},
        LabelCase{"NoLabels", {}, EN_ZJ_DEVICE_LANGURAGE_EN, "", {}}),
    [](const ::testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

// Lenses -----------------------------------------------------------------------

TEST(WInfoUtilsLens, SummaryAndLensesCopyEveryFieldAndSortLensesAscending)
{
    SdkLists lists;
    // Only the list head lives on the stack; the nodes belong to lists. The braces zero the
    // struct, which makes the embedded lens list empty before the first add.
    stru_ZJ_SERSORS sensor{};
    sensor.usCurLensId = 1;
    sensor.usValue2 = 2;
    sensor.usFlag = 4;
    sensor.usValue6 = 6;
    sensor.uiValue8 = 8;
    sensor.uiValue12 = 12;
    sensor.dValue16 = 16.5;
    auto* wide = lists.add<stru_ZJ_LENS_NODE>(sensor.stLensList);
    wide->iFlag = 1;
    wide->iLensId = 21;
    wide->iLensKind = 22;
    setText(wide->acName, "wide");
    wide->dFocal = 12.0;
    wide->dValue88 = 88.0;
    wide->dValue96 = 96.0;
    auto* tele = lists.add<stru_ZJ_LENS_NODE>(sensor.stLensList);
    tele->iLensId = 31;
    // Fills the name to its last byte without a terminator, so the whole field of 68 characters is
    // expected back.
    std::memset(tele->acName, 'n', sizeof(tele->acName));
    tele->dFocal = 4.0;

    const win::LensPropInfo info = WInfoUtils::getLensPropListInfo(&sensor);
    // Two lenses give kind 2. In that case value1 and value2 are both taken from dValue16, as
    // checked at the end of this block.
    EXPECT_EQ(info.kind, 2);
    EXPECT_EQ(info.currentLensId, 1);
    EXPECT_EQ(info.number2, 2);
    EXPECT_TRUE(info.flag);
    EXPECT_EQ(info.number3, 6);
    EXPECT_EQ(info.number4, 8u);
    EXPECT_EQ(info.number5, 12u);
    EXPECT_EQ(info.value1, 16.5);
    EXPECT_EQ(info.value2, 16.5);

    // Lenses are ordered by dFocal: the one with 4.0 was added second but comes before the one
    // with 12.0.
    ASSERT_EQ(info.lenses.size(), 2u);
    EXPECT_EQ(info.lenses[0].value1, 4.0);
    EXPECT_EQ(info.lenses[0].lensId, 31);
    EXPECT_FALSE(info.lenses[0].flag);
    EXPECT_EQ(info.lenses[0].name, std::string(68, 'n'));
    const win::LensProp& lens = info.lenses[1];
    EXPECT_EQ(lens.lensId, 21);
    EXPECT_TRUE(lens.flag);
    EXPECT_EQ(lens.number2, 22);
    EXPECT_EQ(lens.value1, 12.0);
    EXPECT_EQ(lens.value2, 88.0);
    EXPECT_EQ(lens.value3, 96.0);
    EXPECT_EQ(lens.name, "wide");
}

// Braced in the cases in this order: {0, 4, 1, 2} means iLensKind 0, dFocal 4, dValue88 1 and
// dValue96 2.
struct LensNumbers
{
    int number2;
    double value1;
    double value2;
    double value3;
};

// One sensor's lenses and the summary expected for them. An expected 5.5 means that the value came
// from the sensor and not from a lens.
struct LensKindCase
{
    const char* name;
    std::vector<LensNumbers> lenses;
    int kind;
    double value1;
    double value2;
};

class WInfoUtilsLensKind : public ::testing::TestWithParam<LensKindCase>
{
};

const double notANumber = std::numeric_limits<double>::quiet_NaN();

// NaN is unequal even to itself, so a plain equality check would fail just where NaN is the
// expected result.
bool sameValue(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

// No lens gives kind 0 and several give 2. A single lens gives 3 if its iLensKind is 3, else 1 if
// dValue88 and dValue96 differ, else 0. Only kind 1 takes its values from the lens, dValue96 first
// and then dFocal.
TEST_P(WInfoUtilsLensKind, FollowsTheLensCountAndTheSingleLens)
{
    const LensKindCase& c = GetParam();
    SdkLists lists;
    stru_ZJ_SERSORS sensor{};
    // No lens number in the cases equals 5.5, so a value taken from the wrong place cannot pass by
    // chance.
    sensor.dValue16 = 5.5;
    for (const LensNumbers& numbers : c.lenses) {
        auto* lens = lists.add<stru_ZJ_LENS_NODE>(sensor.stLensList);
        lens->iLensKind = numbers.number2;
        lens->dFocal = numbers.value1;
        lens->dValue88 = numbers.value2;
        lens->dValue96 = numbers.value3;
    }
    const win::LensPropInfo info = WInfoUtils::getLensPropListInfo(&sensor);
    EXPECT_EQ(info.kind, c.kind);
    EXPECT_PRED2(sameValue, info.value1, c.value1);
    EXPECT_PRED2(sameValue, info.value2, c.value2);
}

// For {0, 4, 1, 2} the values 1 and 2 differ, so the kind is 1 with 2 and 4 as results. The kind 3
// case has the same differing pair, which shows that iLensKind is decisive. Two NaN values also
// count as different: the conversion has to compare with != or its equivalent, as a test for
// smaller or larger would give kind 0.
INSTANTIATE_TEST_SUITE_P(
    WInfoUtils, WInfoUtilsLensKind,
    ::testing::Values(LensKindCase{"None", {}, 0, 5.5, 5.5},
                      LensKindCase{"Three", {{0, 1, 2, 3}, {0, 4, 5, 6}, {0, 7, 8, 9}}, 2, 5.5, 5.5},
                      LensKindCase{"SpecialKindEvenWhenValuesDiffer", {{3, 4, 1, 2}}, 3, 5.5, 5.5},
                      LensKindCase{"ValuesDifferTakesValue3AndValue1", {{0, 4, 1, 2}}, 1, 2, 4},
                      LensKindCase{"EqualValues", {{0, 4, 2, 2}}, 0, 5.5, 5.5},
                      LensKindCase{"Value3NotANumber", {{0, 4, 2, notANumber}}, 1, notANumber, 4},
                      LensKindCase{"BothNotANumber", {{0, 4, notANumber, notANumber}}, 1, notANumber, 4}),
    [](const ::testing::TestParamInfo<LensKindCase>& info) { return std::string(info.param.name); });

// Devices ------------------------------------------------------------------------

struct EventTypeCase
{
    const char* name;
    bool withFace;
    // Event types expected after filtering, in list order.
    std::vector<int> types;
};

class WInfoUtilsEventTypes : public ::testing::TestWithParam<EventTypeCase>
{
};

TEST_P(WInfoUtilsEventTypes, FaceRecognitionOnlyWithFace)
{
    SdkLists lists;
    stru_COS_LIST* list = lists.list();
    // The node only points to this array, and SdkLists does not free it; it has to outlive the
    // conversion.
    char name[] = "Human";
    // The type that may be filtered out, 100002, sits in the middle, so front() and back() below
    // refer to the same two types in both cases.
    for (int type : {100000, 100002, 100001}) {
        auto* node = lists.add<stru_ZJ_EVENT_TYPE_NODE>(*list);
        node->iEventType = type;
        // 5 here and 3 in iFlag12 must both read as true, so the conversion has to test for
        // nonzero and not for 1.
        node->iOpenFlag = type == 100000 ? 0 : 5;
        node->iValue8 = type + 8;
        node->iFlag12 = type == 100001 ? 3 : 0;
        node->pcName = type == 100001 ? name : nullptr;
    }
    const auto converted = WInfoUtils::getDeviceEventTypeInfoList(list, GetParam().withFace);
    std::vector<int> types;
    for (const auto& type : converted)
        types.push_back(type.eventType);
    EXPECT_EQ(types, GetParam().types);

    const win::DeviceEventTypeInfo& motion = converted.front();
    EXPECT_FALSE(motion.flag);
    EXPECT_EQ(motion.number, 100008);
    EXPECT_FALSE(motion.flag2);
    // A null pcName has to become an empty string; building a std::string straight from a null
    // pointer is undefined.
    EXPECT_EQ(motion.name, "");
    const win::DeviceEventTypeInfo& human = converted.back();
    EXPECT_TRUE(human.flag);
    EXPECT_EQ(human.number, 100009);
    EXPECT_TRUE(human.flag2);
    EXPECT_EQ(human.name, "Human");
}

INSTANTIATE_TEST_SUITE_P(WInfoUtils, WInfoUtilsEventTypes,
                         ::testing::Values(EventTypeCase{"WithoutFace", false, {100000, 100001}},
                                           EventTypeCase{"WithFace", true, {100000, 100002, 100001}}),
                         [](const ::testing::TestParamInfo<EventTypeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(WInfoUtilsDevices, SimCardsCopyEveryField)
{
    SdkLists lists;
    stru_COS_LIST* list = lists.list();
    auto* sim = lists.add<stru_ZJ_SIM_NODE>(*list);
    sim->iSimState = 3;
    // All 32 bytes are digits with no terminator, so the read has to end at the field size.
    std::memset(sim->acIccid, '8', sizeof(sim->acIccid));
    setText(sim->acOperator, "operator");
    const auto cards = WInfoUtils::getSimCardInfoList(list);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].number, 3);
    EXPECT_EQ(cards[0].text1, std::string(32, '8'));
    EXPECT_EQ(cards[0].text2, "operator");
}

TEST(WInfoUtilsDevices, PackagesCopyEveryFieldAndFlagACloudPackage)
{
    SdkLists lists;
    stru_COS_LIST* list = lists.list();
    auto* first = lists.add<stru_ZJ_CHARGE_NODE>(*list);
    first->uiPackageType = 1;
    first->uiValue4 = 4;
    first->uiValue8 = 8;
    first->uiValue12 = 12;
    first->uiValue16 = 16;
    setText(first->acText24, "t24");
    setText(first->acText48, "t48");
    setText(first->acText96, "t96");
    setText(first->acText132, "t132");
    first->uiValue208 = 208;

    const WDevicePackagesInfoCallback one = WInfoUtils::getDevicePackagesInfo(list);
    EXPECT_FALSE(one.cloudPackage);
    ASSERT_EQ(one.packages.size(), 1u);
    const WPackagesInfo& package = one.packages[0];
    EXPECT_EQ(package.numbers[0], 1u);
    EXPECT_EQ(package.numbers[1], 4u);
    EXPECT_EQ(package.numbers[2], 8u);
    EXPECT_EQ(package.numbers[3], 12u);
    EXPECT_EQ(package.number5, 16u);
    EXPECT_EQ(package.text1, "t24");
    EXPECT_EQ(package.text2, "t48");
    // text3 and text6 get nothing from the node; the sources move on to the next target, with
    // acText96 in text4 and acText132 in text5.
    EXPECT_EQ(package.text3, "");
    EXPECT_EQ(package.text4, "t96");
    EXPECT_EQ(package.text5, "t132");
    EXPECT_EQ(package.text6, "");
    EXPECT_EQ(package.number6, 208u);

    // Extends the same list. Type 1 alone left the flag off; with types 2 and 3 added it is on,
    // though the first package has not changed.
    lists.add<stru_ZJ_CHARGE_NODE>(*list)->uiPackageType = 2;
    lists.add<stru_ZJ_CHARGE_NODE>(*list)->uiPackageType = 3;
    const WDevicePackagesInfoCallback three = WInfoUtils::getDevicePackagesInfo(list);
    EXPECT_TRUE(three.cloudPackage);
    ASSERT_EQ(three.packages.size(), 3u);
    EXPECT_EQ(three.packages[2].numbers[0], 3u);
}

TEST(WInfoUtilsDevices, CalendarAndSlicesKeepTheListOrder)
{
    // A calendar element is its text; the link sits behind it.
    struct CalendarDay
    {
        char text[16];
        stru_COS_LIST_NODE stNode;
    };
    SdkLists lists;
    stru_COS_LIST* days = lists.list();
    setText(lists.add<CalendarDay>(*days)->text, "2023-05-01");
    setText(lists.add<CalendarDay>(*days)->text, "2023-04-30");
    // The later date was added first, so sorting would break this expectation.
    EXPECT_EQ(WInfoUtils::getCalenderList(days), (std::vector<std::string>{"2023-05-01", "2023-04-30"}));

    stru_COS_LIST* slices = lists.list();
    auto* first = lists.add<stru_ZJ_MEDIA_SLICE_NODE>(*slices);
    auto* second = lists.add<stru_ZJ_MEDIA_SLICE_NODE>(*slices);
    // The result holds the node pointers themselves, not copies, so it is usable only while the
    // list's nodes exist.
    EXPECT_EQ(WInfoUtils::getMediaSliceList(slices), (std::vector<stru_ZJ_MEDIA_SLICE_NODE*>{first, second}));
}

// A null list or node yields a default result: zero numbers, false flags, empty texts and lists.
// The last call has no result to check; it passes by returning.
TEST(WInfoUtilsDevices, NullInputsGiveEmptyResults)
{
    EXPECT_EQ(WInfoUtils::getDeviceEventInfo(nullptr).eventType, 0);
    EXPECT_TRUE(WInfoUtils::getDeviceEventInfo(nullptr).eventId.empty());
    EXPECT_TRUE(WInfoUtils::getDeviceEventInfoList(nullptr).empty());
    EXPECT_TRUE(WInfoUtils::getEventAiReconList(nullptr).empty());
    EXPECT_TRUE(WInfoUtils::getEventAiIdentifyInfo(nullptr).empty());
    const win::LensPropInfo lens = WInfoUtils::getLensPropListInfo(nullptr);
    EXPECT_EQ(lens.kind, 0);
    EXPECT_EQ(lens.currentLensId, 0);
    EXPECT_EQ(lens.value1, 0.0);
    EXPECT_TRUE(lens.lenses.empty());
    EXPECT_TRUE(WInfoUtils::getSimCardInfoList(nullptr).empty());
    EXPECT_TRUE(WInfoUtils::getDeviceEventTypeInfoList(nullptr, true).empty());
    const WDevicePackagesInfoCallback packages = WInfoUtils::getDevicePackagesInfo(nullptr);
    EXPECT_FALSE(packages.cloudPackage);
    EXPECT_TRUE(packages.packages.empty());
    EXPECT_TRUE(WInfoUtils::getCalenderList(nullptr).empty());
    EXPECT_TRUE(WInfoUtils::getMediaSliceList(nullptr).empty());
    EXPECT_TRUE(WInfoUtils::getTestItemListByCosList(nullptr).empty());
    EXPECT_TRUE(WInfoUtils::getOrderListByCosList(nullptr).empty());
    const WIN_Product::ProductOrderInfo order = WInfoUtils::getOrderInfo(nullptr);
    EXPECT_EQ(order.number1, 0);
    EXPECT_TRUE(order.text1.empty());
    EXPECT_TRUE(order.testItems.empty());
    EXPECT_TRUE(WInfoUtils::getOrderInfoListByCosList(nullptr).empty());
    WInfoUtils::freeProductFailedItemCosList(nullptr);
}

// Paths ----------------------------------------------------------------------------

TEST(WInfoUtilsPaths, PathsKeepTheirOrderAndLongOnesAreCut)
{
    // The third path's last character, a two-byte one, would end one byte
    // past the field's room: it is left out whole.
    const std::string longUtf8 = std::string(254, 'q') + "\xC3\xA9";
    stru_COS_LIST* list = WInfoUtils::getFilePathCosList({"/tmp/a.h264", std::string(300, 'p'), longUtf8});
    ASSERT_NE(list, nullptr);
    const auto nodes = nodesOf<stru_ZJ_FILE_PATH_NODE>(list);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_STREQ(nodes[0]->acPath, "/tmp/a.h264");
    // The first 255 bytes are kept and the last byte of the field holds the terminator.
    EXPECT_EQ(std::memcmp(nodes[1]->acPath, std::string(255, 'p').data(), 255), 0);
    EXPECT_EQ(nodes[1]->acPath[255], '\0');
    // The input is 254 + 2 = 256 bytes and 255 fit. Cutting at 255 would leave the lead byte C3
    // without its second byte, so the cut moves back to 254.
    EXPECT_EQ(std::string(nodes[2]->acPath), std::string(254, 'q'));
    freeBuiltList<stru_ZJ_FILE_PATH_NODE>(list);

    // No paths still give a list, empty but not null, which the caller has to release like any
    // other.
    stru_COS_LIST* empty = WInfoUtils::getFilePathCosList({});
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->uiCount, 0u);
    freeBuiltList<stru_ZJ_FILE_PATH_NODE>(empty);
}

// Factory test -----------------------------------------------------------------------

TEST(WInfoUtilsProduct, FailedItemsCutTheNameAndCopyTheWholeText)
{
    WIN_Product::ProductReportDevTestResultInfo report;
    // The flag is true for this item and false for the next, yet both must end up as nodes: the
    // conversion does not filter by it.
    report.failedItems.push_back({true, 4, std::string(40, 'n'), std::string(500, 't')});
    report.failedItems.push_back({false, 9, "speaker", ""});
    stru_COS_LIST* list = WInfoUtils::getCosList(report);
    ASSERT_NE(list, nullptr);
    const auto nodes = nodesOf<stru_ZJ_PRODUCT_FAILED_ITEM>(list);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0]->iItemNo, 4);
    // The name is cut from 40 to 35 characters, while the text, held behind a pointer, keeps all
    // 500.
    EXPECT_EQ(std::string(nodes[0]->acItemName), std::string(35, 'n'));
    ASSERT_NE(nodes[0]->pcText, nullptr);
    EXPECT_EQ(std::string(nodes[0]->pcText), std::string(500, 't'));
    // A lower bound, because malloc_usable_size may report more than was requested. The text
    // itself needs 501 bytes with its terminator; the block must offer at least 510.
    EXPECT_GE(malloc_usable_size(nodes[0]->pcText), 510u);
    EXPECT_EQ(nodes[1]->iItemNo, 9);
    EXPECT_STREQ(nodes[1]->acItemName, "speaker");
    // An empty text still gets its own block, so pcText can be read without a null check.
    ASSERT_NE(nodes[1]->pcText, nullptr);
    EXPECT_STREQ(nodes[1]->pcText, "");
    // Each node owns a separately allocated text. freeBuiltList would release the nodes alone and
    // leak those texts.
    WInfoUtils::freeProductFailedItemCosList(list);

    stru_COS_LIST* empty = WInfoUtils::getCosList({});
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->uiCount, 0u);
    WInfoUtils::freeProductFailedItemCosList(empty);
}

TEST(WInfoUtilsProduct, OrderNodesCopyEveryField)
{
    SdkLists lists;
    stru_COS_LIST* list = lists.list();
    auto* node = lists.add<stru_ZJ_PRODUCT_ORDER_NODE>(*list);
    node->iValue0 = 100;
    node->iValue4 = 104;
    // Expected in no output: number3 continues with iValue12, so a conversion that took this field
    // would show 108.
    node->iReserved8 = 108;
    node->iValue12 = 112;
    node->iValue16 = 116;
    node->iValue20 = 120;
    node->iValue24 = 124;
    node->iValue28 = 128;
    setText(node->acText32, "t32");
    setText(node->acText96, "t96");
    setText(node->acText160, "t160");
    lists.add<stru_ZJ_PRODUCT_ORDER_NODE>(*list)->iValue0 = 200;

    const auto orders = WInfoUtils::getOrderListByCosList(list);
    ASSERT_EQ(orders.size(), 2u);
    const WIN_Product::ProductOrderNode& order = orders[0];
    EXPECT_EQ(order.number1, 100);
    EXPECT_EQ(order.number2, 104);
    EXPECT_EQ(order.number3, 112);
    EXPECT_EQ(order.number4, 116);
    EXPECT_EQ(order.number5, 120);
    EXPECT_EQ(order.number6, 124);
    EXPECT_EQ(order.text1, "t32");
    EXPECT_EQ(order.text2, "t96");
    EXPECT_EQ(order.text3, "t160");
    EXPECT_EQ(order.number7, 128);
    EXPECT_EQ(orders[1].number1, 200);
}

TEST(WInfoUtilsProduct, OrderInfoCopiesEveryFieldAndBothLists)
{
    SdkLists lists;
    stru_COS_LIST* list = lists.list();
    auto* info = lists.add<str_PRODUCT_ORDERINFO>(*list);
    info->iValue0 = 1000;
    info->iValue4 = 1004;
    info->iValue8 = 1008;
    info->iValue12 = 1012;
    info->iValue16 = 1016;
    info->iValue20 = 1020;
    setText(info->acText24, "t24");
    setText(info->acText56, "t56");
    setText(info->acText88, "t88");
    setText(info->acText216, "t216");
    setText(info->acText344, "t344");
    setText(info->acText472, "t472");
    setText(info->acText504, "t504");
    setText(info->acText536, "t536");
    setText(info->acText600, "t600");
    setText(info->acText664, "t664");
    setText(info->acText728, "t728");
    setText(info->acText792, "t792");
    setText(info->acText856, "t856");
    auto* passed = lists.add<stru_ZJ_PRODUCT_TEST_ITEM>(info->stTestItemList);
    // Zero is the passing result, so flag is the reverse of the number: 0 gives true and 5 gives
    // false.
    passed->uiResult = 0;
    passed->iItemNo = 1;
    setText(passed->acItemName, "wifi");
    auto* failed = lists.add<stru_ZJ_PRODUCT_TEST_ITEM>(info->stTestItemList);
    failed->uiResult = 5;
    failed->iItemNo = 2;
    setText(failed->acItemName, "speaker");
    auto* sim = lists.add<stru_ZJ_SIM_NODE>(info->stSimList);
    sim->iSimState = 7;
    setText(sim->acIccid, "iccid");
    setText(sim->acOperator, "operator");
    lists.add<str_PRODUCT_ORDERINFO>(*list)->iValue0 = 2000;

    const auto orders = WInfoUtils::getOrderInfoListByCosList(list);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[1].number1, 2000);
    const WIN_Product::ProductOrderInfo& order = orders[0];
    EXPECT_EQ(order.text1, "t728");
    EXPECT_EQ(order.number1, 1000);
    EXPECT_EQ(order.number2, 1008);
    EXPECT_EQ(order.number3, 1012);
    EXPECT_EQ(order.number4, 1016);
    EXPECT_EQ(order.number5, 1020);
    EXPECT_EQ(order.number6, 1004);
    // Collected into one comparison because the order is irregular: acText728 went to text1 above,
    // and acText216 comes last in text13, after acText856.
    EXPECT_EQ((std::vector<std::string>{order.text2, order.text3, order.text4, order.text5, order.text6, order.text7,
                                        order.text8, order.text9, order.text10, order.text11, order.text12,
                                        order.text13}),
              (std::vector<std::string>{"t24", "t56", "t88", "t344", "t472", "t504", "t536", "t600", "t664", "t792",
                                        "t856", "t216"}));

    ASSERT_EQ(order.testItems.size(), 2u);
    EXPECT_TRUE(order.testItems[0].flag);
    EXPECT_EQ(order.testItems[0].itemNumber, 1);
    EXPECT_EQ(order.testItems[0].itemName, "wifi");
    // Nothing was set for this in the source node, so the target stays empty.
    EXPECT_EQ(order.testItems[0].text, "");
    EXPECT_FALSE(order.testItems[1].flag);
    EXPECT_EQ(order.testItems[1].itemNumber, 2);
    EXPECT_EQ(order.testItems[1].itemName, "speaker");

    // Filled from stSimList, with the state in number and the two texts in list order of the SIM
    // card conversion.
    ASSERT_EQ(order.secondList.size(), 1u);
    EXPECT_EQ(order.secondList[0].number, 7);
    EXPECT_EQ(order.secondList[0].text1, "iccid");
    EXPECT_EQ(order.secondList[0].text2, "operator");
}

// Times -------------------------------------------------------------------------------

class WInfoUtilsTime : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* zone = std::getenv("TZ");
        // Kept apart from the text because an unset TZ and an empty one mean different things to
        // the C library. The value is copied, as the setenv call below may invalidate the pointer
        // from getenv.
        m_hadZone = zone != nullptr;
        if (m_hadZone)
            m_zone = zone;
        // A fixed zone makes the expected strings independent of the machine; tzset makes the C
        // library take up the change at once.
        setenv("TZ", "Asia/Shanghai", 1);
        tzset();
    }
    void TearDown() override
    {
        // Puts back exactly what SetUp found, removing the variable if there was none, so that
        // later tests in the process see the original zone.
        if (m_hadZone)
            setenv("TZ", m_zone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_hadZone = false;
    std::string m_zone;
};

// The argument is in seconds since 1970 UTC and the zone is eight hours ahead: 0 shows as
// 08:00:00, and 1682901000, which is 00:30 UTC on 1 May 2023, shows as 08:30:00.
TEST_F(WInfoUtilsTime, FormatsLocalTime)
{
    EXPECT_EQ(WInfoUtils::getTimeStrByTimestamp(0), "1970-01-01 08:00:00");
    EXPECT_EQ(WInfoUtils::getTimeStrByTimestamp(1682901000), "2023-05-01 08:30:00");
}

} // namespace
