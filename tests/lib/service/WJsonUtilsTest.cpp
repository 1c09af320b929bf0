/*
 * Checks the JSON conversion of alarm, motion detection and fence settings in both directions.
 * What the library writes is parsed again with jsoncpp and compared by member names and values.
 * What it reads goes into structs that often hold marker values first, so a member left alone can
 * be told from one that was overwritten. Two tables drive the parameterised tests: one lists the
 * members written for a kind, the other the numbers read from oddly typed values. The tests share
 * no state, so they can run in any order.
 */
#include "WJsonUtils.h"

#include <gtest/gtest.h>

#include <json/json.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Documents are checked by their members, not by the writer's white space.
Json::Value parsed(const std::string& text)
{
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(text);
    // EXPECT rather than ASSERT, since ASSERT needs a function that returns void. After a failed
    // parse the caller goes on with whatever `root` holds, and its own checks then report further
    // failures.
    EXPECT_TRUE(Json::parseFromStream(builder, in, &root, &errors)) << errors << text;
    return root;
}

// jsoncpp returns the names sorted, so the order of writing does not matter. A space follows each
// name, the last one too, which is why the expected texts end with a space. A null value gives an
// empty text.
std::string memberNames(const Json::Value& object)
{
    std::string names;
    for (const std::string& name : object.getMemberNames())
        names += name + " ";
    return names;
}

} // namespace

// A device without settings of its own: every slot has type 0, so only
// Sensitive and Status are written for it.
TEST(WJsonUtils, UntypedSlotsWriteOnlySensitiveAndStatus)
{
    win::MotionDetectionProp prop;
    prop.motion.interval = 30; // set, but its kind is unknown: not written
    const Json::Value root = parsed(WJsonUtils::getJsonByMotionDetectionProp(prop));
    EXPECT_EQ(memberNames(root), "Car CarNum EBike Face Fence Human Motion ");
    // Fence is left out of this loop because it has members of its own, which are checked below.
    for (const char* slot : {"Car", "CarNum", "EBike", "Face", "Human", "Motion"}) {
        EXPECT_EQ(memberNames(root[slot]), "Sensitive Status ") << slot;
        // The literal becomes a JSON string for the comparison, so a number 0 would not pass:
        // values must be written as texts.
        EXPECT_EQ(root[slot]["Sensitive"], "0");
        EXPECT_EQ(root[slot]["Status"], "0");
    }
    EXPECT_EQ(memberNames(root["Fence"]), "OnlyFlag Regions Status ");
    EXPECT_EQ(root["Fence"]["OnlyFlag"], "0");
    // Reading a missing member gives null as well. Only together with the name list above does
    // this show that Regions is written, with null as its value.
    EXPECT_TRUE(root["Fence"]["Regions"].isNull());
}

struct AlarmMembersCase
{
    win::AlarmType type;
    const char* members; // member names written, in name order
};

// GoogleTest finds this overload by the argument's type. Without it a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const AlarmMembersCase& c, std::ostream* out)
{
    *out << "type " << c.type;
}

class WJsonUtilsAlarmMembers : public ::testing::TestWithParam<AlarmMembersCase>
{
};

TEST_P(WJsonUtilsAlarmMembers, FollowTheKind)
{
    win::AlarmProp prop;
    prop.type = GetParam().type;
    const Json::Value root = parsed(WJsonUtils::getjsonByAlarmProp(prop));
    EXPECT_EQ(memberNames(root), GetParam().members);
    if (GetParam().type == win::AlarmFace) {
        EXPECT_EQ(root["DiscernFlag"], "0");
    }
}

// The cast value 0 stands for a slot whose kind was never set; it gets the same two members as the
// e-bike. The kind's number goes into the test name, so two rows with the same kind would clash.
INSTANTIATE_TEST_SUITE_P(
    Kinds, WJsonUtilsAlarmMembers,
    ::testing::Values(AlarmMembersCase {win::AlarmMotion, "ActiveTime Interval Sensitive Status Trace "},
                      AlarmMembersCase {win::AlarmHuman, "ActiveTime Interval MaxCount Sensitive Status Trace "},
                      AlarmMembersCase {win::AlarmFace,
                                        "ActiveTime DiscernFlag Interval MaxCount Sensitive Status Trace "},
                      AlarmMembersCase {win::AlarmCar, "Interval Sensitive Status Trace "},
                      AlarmMembersCase {win::AlarmCarNum, "Interval Sensitive Status Trace "},
                      AlarmMembersCase {win::AlarmEBike, "Sensitive Status "},
                      AlarmMembersCase {static_cast<win::AlarmType>(0), "Sensitive Status "}),
    [](const ::testing::TestParamInfo<AlarmMembersCase>& info) { return "Type" + std::to_string(info.param.type); });

TEST(WJsonUtils, ReadingASlotSetsItsKindAndLeavesTheOthers)
{
    win::MotionDetectionProp prop;
    // 9 is a marker in a slot the document does not name. If reading reset the whole struct, the
    // check for 9 below would fail.
    prop.motion.sensitive = 9;
    prop.motion.type = win::AlarmMotion;
    ASSERT_TRUE(WJsonUtils::jsonToMotionDetectionProp(R"({"Human": {"Sensitive": "70", "Status": "1"}})", prop));
    EXPECT_EQ(prop.human.type, win::AlarmHuman);
    EXPECT_EQ(prop.human.sensitive, 70);
    EXPECT_TRUE(prop.human.status);
    EXPECT_EQ(prop.motion.sensitive, 9);
    EXPECT_EQ(prop.face.type, 0);

    // The kind set by reading decides what is written afterwards: the document gave two members,
    // yet all six of the human kind come out.
    EXPECT_EQ(memberNames(parsed(WJsonUtils::getjsonByAlarmProp(prop.human))),
              "ActiveTime Interval MaxCount Sensitive Status Trace ");
}

// What devices send: numbers as texts with trailing units, as JSON numbers, and
// values that are not numbers at all. None of it may throw.
struct NumberCase
{
    const char* document;
    int sensitive;
    bool status;
    int interval;
};

void PrintTo(const NumberCase& c, std::ostream* out)
{
    *out << "sensitive " << c.sensitive;
}

class WJsonUtilsNumbers : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(WJsonUtilsNumbers, ReadWithoutThrowing)
{
    win::AlarmProp prop;
    // 7 tells two outcomes apart: a document without Sensitive leaves the 7, while a Sensitive
    // that cannot be read as a number replaces it with 0.
    prop.sensitive = 7;
    ASSERT_TRUE(WJsonUtils::jsonToAlarmProp(GetParam().document, prop));
    EXPECT_EQ(prop.sensitive, GetParam().sensitive);
    EXPECT_EQ(prop.status, GetParam().status);
    EXPECT_EQ(prop.interval, GetParam().interval);
}

// Leading blanks and trailing text are tolerated: "30s" gives 30 and " -4" gives -4. The fraction
// of 12.9 is dropped. 99999999999 is beyond the int maximum of 2147483647 and gives 0, not a
// clipped value. 1e300 gives 1, the digit in front of the exponent. Status is true for the number
// text "2" but false for the JSON value true, which is not a number.
INSTANTIATE_TEST_SUITE_P(
    Documents, WJsonUtilsNumbers,
    ::testing::Values(NumberCase {R"({"Sensitive": 55, "Status": "2", "Interval": "30s"})", 55, true, 30},
                      NumberCase {R"({"Sensitive": " -4", "Status": 0, "Interval": 12.9})", -4, false, 12},
                      NumberCase {R"({"Sensitive": "abc", "Status": true, "Interval": [1]})", 0, false, 0},
                      NumberCase {R"({"Sensitive": "99999999999", "Status": {}, "Interval": null})", 0, false, 0},
                      NumberCase {R"({"Sensitive": 1e300, "Interval": 18446744073709551615})", 1, false, 0},
                      NumberCase {R"({/* a comment */ "Status": "1"})", 7, true, 0}, NumberCase {R"({})", 7, false, 0}),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return "Document" + std::to_string(info.index); });

namespace {

// Arrays nested `depth` deep, after `prefix` (a member's opening, closed
// again at the end).
std::string deeplyNested(const std::string& prefix, size_t depth, bool balanced)
{
    // With the prefix {"Sensitive": and depth 2 the balanced text is {"Sensitive": [[]]}. The
    // closing brace is added to an unbalanced text too, so there only the brackets are left open.
    return prefix + std::string(depth, '[') + (balanced ? std::string(depth, ']') : std::string())
           + (prefix.empty() ? "" : "}");
}

} // namespace

// Nesting past the reader's limit makes jsoncpp throw rather than fail: that
// is a text that does not parse too, balanced or not, at the top or inside a
// member.

TEST(WJsonUtils, TextsThatAreNotObjectsFailAndChangeNothing)
{
    // The numbers, the string, the array and null are valid JSON and fail only because the top
    // value is not an object. jsoncpp's default nesting limit is 1000, so 1001 levels lie just
    // beyond it.
    const std::vector<std::string> texts = {"",
                                            "{",
                                            "[1, 2]",
                                            "42",
                                            "\"text\"",
                                            "null",
                                            "{\"Sensitive\": }",
                                            "\x01\xff garbage",
                                            deeplyNested("", 1001, false),
                                            deeplyNested("", 5000, true),
                                            deeplyNested("{\"Sensitive\": ", 1001, true),
                                            deeplyNested("{\"Regions\": ", 20000, false)};
    for (const std::string& text : texts) {
        // The trace is cut to 40 characters, as some of the texts are thousands of brackets long.
        SCOPED_TRACE(text.substr(0, 40));
        win::AlarmProp alarm;
        alarm.sensitive = 3;
        win::MotionDetectionProp settings;
        settings.human.sensitive = 4;
        win::Fence fence;
        fence.status = true;
        EXPECT_FALSE(WJsonUtils::jsonToAlarmProp(text, alarm));
        EXPECT_FALSE(WJsonUtils::jsonToMotionDetectionProp(text, settings));
        EXPECT_FALSE(WJsonUtils::jsonToFenceProp(text, fence));
        EXPECT_EQ(alarm.sensitive, 3);
        EXPECT_EQ(settings.human.sensitive, 4);
        EXPECT_TRUE(fence.status);
    }
}

TEST(WJsonUtils, SlotThatIsNotAnObjectKeepsItsValuesButTakesItsKind)
{
    win::MotionDetectionProp prop;
    prop.car.sensitive = 5;
    // The call succeeds because the document itself is an object. The text "80" in place of the
    // Car object is not taken as a sensitivity.
    ASSERT_TRUE(WJsonUtils::jsonToMotionDetectionProp(R"({"Car": "80", "Fence": {"Status": "1"}})", prop));
    EXPECT_EQ(prop.car.sensitive, 5);
    EXPECT_EQ(prop.car.type, win::AlarmCar);
    EXPECT_FALSE(prop.fence.status); // the fence is not read from the settings document
}

TEST(WJsonUtils, FenceRoundTripsAndReadingAgainAppends)
{
    win::Fence fence;
    fence.fenceFlag = true;
    win::FenceRegion region;
    region.regionId = 3;
    region.direction = 1;
    region.xs = {0.1, 0.3};
    region.ys = {0.2, 0.4};
    fence.regions.push_back(region);
    // The second region has no points, to show that an empty point list is written as null and
    // read back as empty.
    fence.regions.push_back(win::FenceRegion {4, 0, {}, {}});

    const std::string text = WJsonUtils::getJsonByFenceProp(fence);
    const Json::Value root = parsed(text);
    const Json::Value& points = root["Regions"][0]["RegionPoints"];
    ASSERT_EQ(points.size(), 2u);
    // Coordinates are written as texts with six decimals, so finer digits would not survive a
    // round trip.
    EXPECT_EQ(points[0]["x"], "0.100000");
    EXPECT_EQ(points[0]["y"], "0.200000");
    EXPECT_EQ(points[1]["x"], "0.300000");
    EXPECT_EQ(points[1]["y"], "0.400000");
    EXPECT_EQ(root["Regions"][0]["RegionId"], "3");
    EXPECT_TRUE(root["Regions"][1]["RegionPoints"].isNull());
    EXPECT_TRUE(parsed(WJsonUtils::getJsonByFenceProp(win::Fence()))["Regions"].isNull());

    win::Fence read;
    ASSERT_TRUE(WJsonUtils::jsonToFenceProp(text, read));
    // The same text is read into the same object again. Regions are added to those already there,
    // 2 + 2 = 4, so a caller who wants a fresh list must start from an empty fence.
    ASSERT_TRUE(WJsonUtils::jsonToFenceProp(text, read));
    ASSERT_EQ(read.regions.size(), 4u);
    EXPECT_TRUE(read.fenceFlag);
    EXPECT_FALSE(read.status);
    const win::FenceRegion& first = read.regions.front();
    EXPECT_EQ(first.regionId, 3);
    EXPECT_EQ(first.direction, 1);
    // Exact comparison holds because "0.100000" reads as the double nearest to 0.1, which is also
    // the value of the literal.
    EXPECT_EQ(first.xs, (std::vector<double> {0.1, 0.3}));
    EXPECT_EQ(first.ys, (std::vector<double> {0.2, 0.4}));
    EXPECT_TRUE(std::next(read.regions.begin())->xs.empty());
}

TEST(WJsonUtils, MalformedRegionsAreReadWithoutThrowing)
{
    win::Fence fence;
    ASSERT_TRUE(WJsonUtils::jsonToFenceProp(
        R"({"Regions": [7, {"RegionPoints": [{"x": "a"}, 3, {"x": "0.5", "y": [1]}]}, {"RegionId": {}}]})", fence));
    ASSERT_EQ(fence.regions.size(), 2u); // the element that is not an object is passed over
    const win::FenceRegion& region = fence.regions.front();
    EXPECT_EQ(region.regionId, 0); // missing members read as 0
    // The first point has no usable x and no y and gives (0, 0), the number 3 is passed over, and
    // the last point gives (0.5, 0). Both lists grow together, so an index keeps naming one point
    // in each.
    EXPECT_EQ(region.xs, (std::vector<double> {0, 0.5}));
    EXPECT_EQ(region.ys, (std::vector<double> {0, 0}));
    // Regions of the wrong type do not make the read fail. Nothing is added, and the two regions
    // from before stay.
    EXPECT_TRUE(WJsonUtils::jsonToFenceProp(R"({"Regions": "none"})", fence));
    EXPECT_EQ(fence.regions.size(), 2u);
}
