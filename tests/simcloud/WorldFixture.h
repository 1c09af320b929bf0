// A logged-out simcloud on the demo world, with its own configuration and
// cache folders and a recorder behind every callback the tests look at.
#ifndef SIMCLOUD_TEST_WORLDFIXTURE_H
#define SIMCLOUD_TEST_WORLDFIXTURE_H

#include "client_sdk.h"
#include "simcloud_control.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace simcloud_test {

// Turns the SDK's callbacks into plain Delivery records in one process-wide Recorder, on which
// tests wait with a predicate. SetUp makes a temporary folder, initialises the SDK on it, loads
// and resets the demo world, and only then installs and clears the recorder. login() and
// answerOf() both draw a fresh request id, send the request and wait for the "common" delivery
// that carries the same id. TearDown logs out and lets pending work finish before it clears the
// recorder and deletes the folders. This bound limits each of those waits.
constexpr int kBoundMs = 10000;
constexpr const char* kOwnerMobile = "86-13800000001";
constexpr const char* kOwnerId = "u10000001";
constexpr const char* kViewerEmail = "viewer@wardeye.test";
constexpr const char* kViewerId = "u10000002";
constexpr const char* kPassword = "Wardeye_2026";

// Demo devices with a special part to play.
constexpr const char* kPlainCam = "WDP0000001";   // Front Door, online
constexpr const char* kOfflineCam = "WDP0000005"; // Kitchen, offline
constexpr const char* kOldCam = "WDP0000021";
constexpr const char* kSleepyCam = "WDP0000022";
constexpr const char* k4GCam = "WDP0000023";
constexpr const char* kPtzCam = "WDP0000024";
constexpr const char* kTwoLensCam = "WDP0000025";
constexpr const char* kSharedCam = "WDP0000027";   // owned by the viewer, shared with the owner
constexpr const char* kUnsharedCam = "WDP0000031"; // the viewer's, not shared

// One delivery as a test sees it.
struct Delivery
{
    std::string kind; // "common", "server", "status", "cfg", "vcard", ...
    // Stays 0 for "server", "status" and "cfg", which carry no request id.
    unsigned id = 0;
    // The meaning depends on the kind: the result for "common", "vcard", "account", "4g", "net"
    // and "charge", the status for "server" and "status", the item for "cfg". An "sms" delivery
    // has its result in text instead.
    long long a = 0;
    long long b = 0;
    std::string text;
};

// Keeps deliveries in order of arrival until clear(). A wait therefore also matches one that came
// before the wait began, so clear first when only new ones count.
class Recorder
{
public:
    static Recorder& instance()
    {
        // Never deleted, so a callback that arrives while the process exits still finds a live
        // mutex.
        static Recorder* r = new Recorder();
        return *r;
    }
    void add(Delivery d)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        deliveries_.push_back(std::move(d));
        changed_.notify_all();
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        deliveries_.clear();
    }
    std::vector<Delivery> all()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return deliveries_;
    }
    // The first delivery that matches, waiting up to kBoundMs.
    bool waitFor(const std::function<bool(const Delivery&)>& match, Delivery* out = nullptr)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate runs once before any sleep and again after each add(), scanning from the
        // oldest delivery. It runs with mutex_ held, so match must not call back into the
        // Recorder: the mutex is not recursive and the test would hang.
        const bool found = changed_.wait_for(lock, std::chrono::milliseconds(kBoundMs), [&] {
            for (const Delivery& d : deliveries_) {
                if (match(d)) {
                    if (out != nullptr) {
                        *out = d;
                    }
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    // Looks only at what has arrived so far and does not wait. The result is a copy, so later
    // deliveries or a clear() leave it untouched.
    std::vector<Delivery> matching(const std::function<bool(const Delivery&)>& match)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<Delivery> out;
        for (const Delivery& d : deliveries_) {
            if (match(d)) {
                out.push_back(d);
            }
        }
        return out;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Delivery> deliveries_;
};

// Building a std::string from a null pointer is undefined, so null gets a visible marker that a
// test can tell from an empty text.
inline std::string str(const unsigned char* text)
{
    return text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
}

// The lambdas capture nothing, which lets them convert to plain function pointers. They reach the
// recorder through instance() and copy texts and numbers into the Delivery, so no SDK pointer is
// kept after a callback returns.
inline void installRecorder()
{
    ZJ_SetDeviceCommonRspFun([](unsigned id, int result) {
        Recorder::instance().add({"common", id, result, 0, ""});
        return 0;
    });
    ZJ_SetSeverStatus([](enum_ZJ_SERVER_STATUS status, int value) {
        Recorder::instance().add({"server", 0, status, value, ""});
    });
    ZJ_SetDeviceStatusCbFunc(
        [](unsigned char* dev, unsigned char*, enum_ZJ_DEVICE_STATUS status) {
            Recorder::instance().add({"status", 0, status, 0, str(dev)});
            return 0;
        },
        nullptr);
    ZJ_SetDeviceCfgChangeCbFunc([](unsigned char* dev, enum_ZJ_DEVCFG_ITEM item) {
        Recorder::instance().add({"cfg", 0, item, 0, str(dev)});
        return 0;
    });
    // b is 1 when a card came and 0 when it did not, which separates a missing card from one with
    // an empty nickname.
    ZJ_SetGetUserVcardCbFun([](unsigned id, stru_ZJ_USER_VCARD* card, int result) {
        Recorder::instance().add({"vcard", id, result, card != nullptr, card != nullptr ? card->acNickName : ""});
        return 0;
    });
    ZJ_SetUserOperationCbFuncs(
        nullptr,
        [](unsigned id, int a, int b, int result) {
            Recorder::instance().add({"sms", id, a, b, std::to_string(result)});
            return 0;
        },
        [](unsigned id, unsigned char* text, int result) {
            Recorder::instance().add({"account", id, result, 0, str(text)});
            return 0;
        },
        nullptr, nullptr,
        [](unsigned id, int result, int a, int b, int c, unsigned char* s, int, int, int) {
            // Callback values a=1, b=2, c=3 and s="x" are stored as b=2 and text "1/3/x".
            Recorder::instance().add({"4g", id, result, b, std::to_string(a) + "/" + std::to_string(c) + "/" + str(s)});
            return 0;
        });
    ZJ_SetGetDevCurNetInfoCbFunc([](unsigned id, stru_ZJ_NETWORK_INFO* info, int result) {
        // -1 marks an answer without network information.
        Recorder::instance().add({"net", id, result, info != nullptr ? info->enNetType : -1, ""});
        return 0;
    });
    ZJ_SetUsrChargelistCbFunc([](unsigned id, unsigned, stru_COS_LIST* list, int result) {
        std::string types;
        stru_COS_LIST_ITERATOR it {};
        for (auto* n = static_cast<stru_ZJ_CHARGE_NODE*>(Cos_ListLoopHead(list, &it)); n != nullptr;
             n = static_cast<stru_ZJ_CHARGE_NODE*>(Cos_ListLoopNext(list, &it))) {
            // Each type is followed by a semicolon, so packages of types 3 and 7 read "3;7;" and
            // an empty list gives an empty text.
            types += std::to_string(n->uiPackageType) + ";";
        }
        Recorder::instance().add({"charge", id, result, list != nullptr ? list->uiCount : -1, types});
        return 0;
    });
    ZJ_SetGetPtzStatusFuncs([](unsigned id, int, int state) {
        Recorder::instance().add({"ptz", id, state, 0, ""});
        return 0;
    });
    ZJ_SetGetTfcardInfCbFunc([](unsigned id, unsigned a, unsigned b, unsigned c, int d) {
        // The first number goes to a and the last to b; the two between them are joined in text,
        // so 5 and 6 read "5/6".
        Recorder::instance().add({"tf", id, a, d, std::to_string(b) + "/" + std::to_string(c)});
        return 0;
    });
}

// The id is captured by value, so the returned predicate stays valid after this call has ended.
inline auto commonOf(unsigned id)
{
    return [id](const Delivery& d) { return d.kind == "common" && d.id == id; };
}
inline auto kindIs(const std::string& kind)
{
    return [kind](const Delivery& d) { return d.kind == kind; };
}

// A file that cannot be opened reads as an empty string, so callers see a missing file only
// through the checks they make on the text.
inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class WorldFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/simcloud-world-XXXXXX";
        // mkdtemp writes the unique name over the X characters, so pattern has to be a writable
        // array and is read only afterwards.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        config_ = root_ + "/config";
        cache_ = root_ + "/cache";
        ASSERT_EQ(ZJ_Init(config_.c_str(), cache_.c_str()), 0);
        simcloud_load_demo_world();
        simcloud_reset();
        installRecorder();
        // The recorder outlives each test, so anything left from an earlier one or caused by the
        // reset is dropped here.
        Recorder::instance().clear();
    }

    void TearDown() override
    {
        ZJ_LogOut();
        // Deliveries still under way must land before the clear below, or they would turn up in
        // the next test. It also lets work on the folders end before they are removed.
        simcloud_wait_idle(kBoundMs);
        Recorder::instance().clear();
        const std::string command = "rm -rf '" + root_ + "'";
        (void)std::system(command.c_str());
    }

    // Logs in and waits for the server status 4.
    void loginOwner() { login(kOwnerMobile, kPassword, false); }
    // Returns with an empty recorder, so a test sees only what its own requests cause. A failed
    // ASSERT leaves just this method; the calling test goes on unless it checks for the failure.
    void login(const std::string& account, const std::string& password, bool byEmail)
    {
        const int id = ZJ_GetOneReqId();
        const int sent = byEmail ? ZJ_LoginByEmail(id, account.c_str(), password.c_str())
                                 : ZJ_LoginByMobile(id, account.c_str(), password.c_str());
        ASSERT_EQ(sent, 0);
        Delivery answer;
        ASSERT_TRUE(Recorder::instance().waitFor(commonOf(id), &answer));
        ASSERT_EQ(answer.a, 0);
        // The answer to the request and the change of server status are separate deliveries, and
        // both have to arrive before the session counts as logged in.
        ASSERT_TRUE(Recorder::instance().waitFor(
            [](const Delivery& d) { return d.kind == "server" && d.a == EN_ZJ_SERVER_STATUS_LOGGED_IN; }));
        ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
        Recorder::instance().clear();
    }

    // Sends a request (by a function of the id) and returns the result of
    // its common answer; -99999 when refused.
    int answerOf(const std::function<int(unsigned)>& send)
    {
        const unsigned id = static_cast<unsigned>(ZJ_GetOneReqId());
        if (send(id) != 0) {
            // A refused request gets no wait for an answer, which would otherwise last the full
            // bound.
            return -99999;
        }
        Delivery answer;
        // On a timeout the test is marked as failed and the return value is the untouched 0.
        EXPECT_TRUE(Recorder::instance().waitFor(commonOf(id), &answer));
        return static_cast<int>(answer.a);
    }

    // Tests plant a file here before they load a world, and read it back after a save.
    std::string statePath() const { return config_ + "/simcloud-state.json"; }

    std::string root_;
    std::string config_;
    std::string cache_;
};

} // namespace simcloud_test

#endif // SIMCLOUD_TEST_WORLDFIXTURE_H
