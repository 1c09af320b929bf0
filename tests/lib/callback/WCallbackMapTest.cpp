/*
 * Drives a callback table keyed by int through registration, delivery, time-out, removal and
 * destruction, with a fresh table in each test. The registered functions write result codes into a
 * WaitCount, and the tests then compare the recorded codes and ask whether the key is still there.
 * Time-outs are answered on another thread, so a test either waits for a number of hits or sleeps
 * past the deadline before it looks. The functions hold the log by shared_ptr, which keeps it
 * alive for a call that comes late.
 */
#include "WCallbackMap.h"

#include "WaitCount.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

using namespace std::chrono;

namespace {

// A payload with every kind of member a value-initialised answer must clear.
struct Payload
{
    int number;
    bool flag;
    void* pointer;
    std::string text;
    std::vector<int> list;
};

struct PlayReport
{
    int stream;
};

struct DataOnly
{
    int value;
};

// The function owns a share of the log and records only the code, so -1001 in a log stands for a
// time-out. The default of -1 registers without a deadline.
WCallbackInterface<int> recordInto(const std::shared_ptr<WaitCount>& log, int timeout = -1)
{
    WCallbackInterface<int> interface([log](WCallback<int> result) { log->hit(result.code); });
    interface.timeout = timeout;
    return interface;
}

} // namespace

// Must be declared before WCallbackMap<PlayReport> is first instantiated. deliverAll goes with the
// execFuncAll call made on this table.
template <>
struct WCallbackMapTraits<PlayReport>
{
    static constexpr bool payloadOnly = false;
    static constexpr bool deliverAll = true;
};

// With payloadOnly set, execFunc takes a bare DataOnly instead of a WCallback, and the receiver
// sees code 0.
template <>
struct WCallbackMapTraits<DataOnly>
{
    static constexpr bool payloadOnly = true;
    static constexpr bool deliverAll = false;
};

TEST(WCallbackMap, TimeoutDeliversMinus1001OnceOnATickThreadWithAnEmptyPayload)
{
    WCallbackMap<Payload> table;
    auto log = std::make_shared<WaitCount>();
    auto received = std::make_shared<WCallback<Payload>>();
    // Starts from values that are all non-empty, so the checks below pass only if the time-out
    // answer overwrote each of them. received.get() merely serves as a non-null address.
    received->data = Payload {7, true, received.get(), "answer", {1}};
    received->text = "not empty";
    WCallbackInterface<Payload> interface([log, received](WCallback<Payload> result) {
        *received = result;
        // The hit comes after the copy because it is what wakes the waiting test, which then reads
        // received without a lock.
        log->hit(result.code);
    });
    interface.timeout = 200;
    ASSERT_TRUE(table.addFunc(11, interface));

    ASSERT_TRUE(log->waitFor(1));
    EXPECT_EQ(received->code, -1001);
    EXPECT_TRUE(received->text.empty());
    EXPECT_EQ(received->data.number, 0);
    EXPECT_FALSE(received->data.flag);
    EXPECT_EQ(received->data.pointer, nullptr);
    EXPECT_TRUE(received->data.text.empty());
    EXPECT_TRUE(received->data.list.empty());
    EXPECT_NE(log->threads().front(), std::this_thread::get_id());
    EXPECT_FALSE(table.existKey(11));

    // A late real answer finds nothing.
    table.execFunc(11, WCallback<Payload> {0, "", {}}, true);
    // Leaves time for a wrong second call to show before the count is read.
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(log->count(), 1);
}

TEST(WCallbackMap, AnswerBeforeTheDeadlineIsDeliveredOnceAndNeverTimesOut)
{
    WCallbackMap<int> table;
    auto log = std::make_shared<WaitCount>();
    ASSERT_TRUE(table.addFunc(7, recordInto(log, 200)));
    table.execFunc(7, WCallback<int> {3, "", 3}, true);
    table.execFunc(7, WCallback<int> {4, "", 4}, true);
    // Twice the 200 ms time-out: a deadline that had survived the first delivery would have added
    // -1001 by now. The answer 4 is missing because answer 3 took the entry away.
    std::this_thread::sleep_for(milliseconds(400));
    EXPECT_EQ(log->values(), std::vector<int> {3});
    EXPECT_FALSE(table.existKey(7));
}

TEST(WCallbackMap, KeptEntryIsDeliveredEachTimeUntilItsTimeout)
{
    WCallbackMap<int> table;
    auto log = std::make_shared<WaitCount>();
    ASSERT_TRUE(table.addFunc(7, recordInto(log, 200)));
    table.execFunc(7, WCallback<int> {1, "", 0}, false);
    table.execFunc(7, WCallback<int> {2, "", 0}, false);
    // The two kept deliveries account for hits 1 and 2, so the third has to be the time-out.
    ASSERT_TRUE(log->waitFor(3));
    EXPECT_EQ(log->values(), (std::vector<int> {1, 2, -1001}));
    EXPECT_FALSE(table.existKey(7));
}

TEST(WCallbackMap, ReplacedRegistrationIsNeverCalledAndTheFirstDeadlineStands)
{
    WCallbackMap<int> table;
    auto first = std::make_shared<WaitCount>();
    auto second = std::make_shared<WaitCount>();
    const auto start = steady_clock::now();
    ASSERT_TRUE(table.addFunc(7, recordInto(first, 300)));
    std::this_thread::sleep_for(milliseconds(100));
    ASSERT_TRUE(table.addFunc(7, recordInto(second, 60000)));
    ASSERT_TRUE(second->waitFor(1));
    // The bound lies between the two deadlines: 300 ms from the first registration passes easily,
    // while 60000 ms from the second would fail.
    EXPECT_LT(steady_clock::now() - start, seconds(30));
    EXPECT_EQ(second->values(), std::vector<int> {-1001});
    EXPECT_EQ(first->count(), 0);
}

class WCallbackMapNoTimeout : public ::testing::TestWithParam<std::pair<int, int>>
{
};

TEST_P(WCallbackMapNoTimeout, NeverFires)
{
    const auto [key, timeout] = GetParam();
    WCallbackMap<int> table;
    auto log = std::make_shared<WaitCount>();
    ASSERT_TRUE(table.addFunc(key, recordInto(log, timeout)));
    // Three times the 50 ms that some cases ask for. The entry must still exist afterwards, so
    // such a registration is accepted and only its time-out is ignored.
    std::this_thread::sleep_for(milliseconds(150));
    EXPECT_EQ(log->count(), 0);
    EXPECT_TRUE(table.existKey(key));
}

// Time-outs of 0 and -1, and monitor or zero keys with a time-out.
INSTANTIATE_TEST_SUITE_P(Cases, WCallbackMapNoTimeout,
                         ::testing::Values(std::make_pair(7, 0), std::make_pair(7, -1), std::make_pair(-102, 50),
                                           std::make_pair(0, 50)));

TEST(WCallbackMap, EmptyFunctionIsRefused)
{
    WCallbackMap<int> table;
    WCallbackInterface<int> empty;
    empty.timeout = 50;
    EXPECT_FALSE(table.addFunc(7, empty));
    EXPECT_FALSE(table.existKey(7));
}

TEST(WCallbackMap, RemoveStopsTheTimeoutAndAnAbsentKeyChangesNothing)
{
    WCallbackMap<int> table;
    auto log = std::make_shared<WaitCount>();
    auto other = std::make_shared<WaitCount>();
    ASSERT_TRUE(table.addFunc(7, recordInto(log, 100)));
    // A neighbour without a deadline, which shows that removing 7 and the absent 99 leaves other
    // keys alone.
    ASSERT_TRUE(table.addFunc(8, recordInto(other)));
    table.remove(7);
    table.remove(99);
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_EQ(log->count(), 0);
    EXPECT_FALSE(table.existKey(7));
    EXPECT_TRUE(table.existKey(8));
}

TEST(WCallbackMap, FunctionMayRegisterAgainFromInsideItsOwnCall)
{
    WCallbackMap<int> table;
    auto log = std::make_shared<WaitCount>();
    WCallbackMap<int>* raw = &table;
    ASSERT_TRUE(table.addFunc(7, WCallbackInterface<int>([raw, log](WCallback<int> result) {
                                  // Registers under the key that is being delivered. The
                                  // delivery's own removal must not take this new entry with it,
                                  // which the existKey check after the first execFunc proves.
                                  raw->addFunc(7, WCallbackInterface<int>(
                                                      [log](WCallback<int> again) { log->hit(again.code + 100); }));
                                  log->hit(result.code);
                              })));
    table.execFunc(7, WCallback<int> {1, "", 0}, true);
    EXPECT_TRUE(table.existKey(7));
    // Reaches the inner function, which adds 100: code 2 is logged as 102.
    table.execFunc(7, WCallback<int> {2, "", 0}, true);
    EXPECT_EQ(log->values(), (std::vector<int> {1, 102}));
    EXPECT_FALSE(table.existKey(7));
}

TEST(WCallbackMap, TimeoutMayRegisterAgainFromInsideItsOwnCall)
{
    WCallbackMap<int> table;
    auto log = std::make_shared<WaitCount>();
    WCallbackMap<int>* raw = &table;
    WCallbackInterface<int> interface([raw, log](WCallback<int> result) {
        // True only in the first call, as the hit is logged after registering again. The second
        // function has its own 30 ms deadline, hence two codes of -1001.
        if (log->count() == 0) {
            WCallbackInterface<int> again([log](WCallback<int> r) { log->hit(r.code); });
            again.timeout = 30;
            raw->addFunc(7, again);
        }
        log->hit(result.code);
    });
    interface.timeout = 30;
    ASSERT_TRUE(table.addFunc(7, interface));
    ASSERT_TRUE(log->waitFor(2));
    EXPECT_EQ(log->values(), (std::vector<int> {-1001, -1001}));
}

TEST(WCallbackMap, DeliverAllReachesEveryEntryInKeyOrderAndKeepsThem)
{
    WCallbackMap<PlayReport> table;
    auto log = std::make_shared<WaitCount>();
    // Registered out of order on purpose. Key 2 with stream 1 logs 2 * 100 + 1 = 201, so the log
    // shows both the order and the payload.
    for (int key : {5, 2, 9})
        table.addFunc(key, WCallbackInterface<PlayReport>(
                               [log, key](WCallback<PlayReport> r) { log->hit(key * 100 + r.data.stream); }));
    table.execFuncAll(WCallback<PlayReport> {0, "", {1}});
    EXPECT_EQ(log->values(), (std::vector<int> {201, 501, 901}));
    for (int key : {5, 2, 9})
        EXPECT_TRUE(table.existKey(key));
}

TEST(WCallbackMap, DataOnlyDeliveryHasCodeZero)
{
    WCallbackMap<DataOnly> table;
    auto log = std::make_shared<WaitCount>();
    // A code other than 0 would shift the number by thousands, so a plain 42 proves code 0.
    table.addFunc(
        -999, WCallbackInterface<DataOnly>([log](WCallback<DataOnly> r) { log->hit(r.code * 1000 + r.data.value); }));
    table.execFunc(-999, DataOnly {42}, false);
    table.execFunc(-999, DataOnly {43}, false);
    EXPECT_EQ(log->values(), (std::vector<int> {42, 43}));
}

TEST(WCallbackMap, DestroyingTheTableCallsNothing)
{
    auto log = std::make_shared<WaitCount>();
    {
        WCallbackMap<int> table;
        // Still pending when the scope ends, 50 ms being longer than the block takes. The sleep
        // below outlasts that deadline.
        table.addFunc(7, recordInto(log, 50));
        table.addFunc(-101, recordInto(log));
    }
    std::this_thread::sleep_for(milliseconds(150));
    EXPECT_EQ(log->count(), 0);
}
