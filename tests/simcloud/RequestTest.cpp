/*
 * Checks how a Request is accepted, refused, dropped, delayed or answered early, as scripted
 * beforehand by the simcloud_*_next calls. Each test scripts an outcome, builds the Request, looks
 * at refusal(), and hands answer() a callback that notes its name and the kind of thread it ran
 * on. Answers normally arrive later on the dispatcher, so the tests wait for idle before they read
 * the notes.
 */
#include "Request.h"
#include "simcloud_control.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using simcloud::Request;

constexpr int kBoundMs = 10000;
const char* const kFunction = "ZJ_TestRequest";

class RequestAnswer : public ::testing::Test
{
protected:
    void SetUp() override { simcloud_reset(); }
    void TearDown() override { simcloud_reset(); }

    std::function<void()> note(std::string name)
    {
        // The thread is looked up when the callback runs, not when it is made, so the note tells
        // where the answer was delivered. The name is captured by copy because the callback
        // outlives this call.
        return [this, name] {
            std::lock_guard<std::mutex> lock(mutex_);
            answers_.push_back(name + (simcloud_is_dispatcher_thread() ? "@dispatcher" : "@caller"));
        };
    }
    std::vector<std::string> answers()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return answers_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> answers_;
};

TEST_F(RequestAnswer, AcceptedRequestIsLoggedAndAnsweredLaterOnTheDispatcher)
{
    const Request request(kFunction, {"12", "dev-1"});
    EXPECT_EQ(request.refusal(), 0);
    EXPECT_TRUE(request.answer(0, note("answer")));
    // Without this wait the answer might still be pending when the notes are read.
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    EXPECT_EQ(answers(), std::vector<std::string> {"answer@dispatcher"});

    const std::vector<SimcloudRequest> logged = simcloud_requests(kFunction);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].args, (std::vector<std::string> {"12", "dev-1"}));
}

TEST_F(RequestAnswer, FailedRequestIsRefusedAndNeverAnswered)
{
    // The outcome has to be scripted before the Request is built, as the next request for this
    // function takes it.
    simcloud_fail_next(kFunction, -4);
    const Request request(kFunction, {});
    EXPECT_EQ(request.refusal(), -4);
    EXPECT_FALSE(request.answer(0, note("answer")));
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    EXPECT_TRUE(answers().empty());
}

TEST_F(RequestAnswer, DroppedRequestIsAcceptedButNeverAnswered)
{
    simcloud_drop_next(kFunction);
    const Request dropped(kFunction, {});
    EXPECT_EQ(dropped.refusal(), 0);
    // To the caller a dropped request looks accepted, with refusal 0; only the false returned here
    // tells that no answer will come.
    EXPECT_FALSE(dropped.answer(0, note("dropped")));

    const Request next(kFunction, {});
    EXPECT_TRUE(next.answer(0, note("next")));
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    EXPECT_EQ(answers(), std::vector<std::string> {"next@dispatcher"});
}

TEST_F(RequestAnswer, DelayPostponesOnlyThatAnswer)
{
    simcloud_delay_next(kFunction, 300);
    const Request late(kFunction, {});
    const Request prompt(kFunction, {});
    // Asked first but 300 ms later in delivery, so "late" must come second in the notes; the delay
    // doesn't hold up the prompt answer.
    EXPECT_TRUE(late.answer(0, note("late")));
    EXPECT_TRUE(prompt.answer(0, note("prompt")));
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    EXPECT_EQ(answers(), (std::vector<std::string> {"prompt@dispatcher", "late@dispatcher"}));
}

// Answered before it returns: on the dispatcher when asked from elsewhere,
// on a thread of its own when asked from the dispatcher, and never on the
// caller's thread.
TEST_F(RequestAnswer, EarlyAnswerIsDeliveredBeforeTheAnswerCallReturns)
{
    // The count of 2 covers both requests of this test: the one below and the one made on the
    // dispatcher.
    simcloud_answer_before_return_next(kFunction, 2);
    const Request early(kFunction, {});
    EXPECT_EQ(early.refusal(), 0);
    EXPECT_TRUE(early.answer(5000, note("early")));
    // Read without waiting for idle: the answer must be there already, despite the delay of 5000
    // passed to answer().
    EXPECT_EQ(answers(), std::vector<std::string> {"early@dispatcher"});

    // Asked from the dispatcher: a thread of its own, waited for.
    std::thread::id asker;
    // A default-constructed id stands for no thread, so it still has that value if no answer was
    // delivered.
    std::thread::id deliverer;
    bool delivered = false;
    simcloud_post(0, [&] {
        asker = std::this_thread::get_id();
        const Request inside(kFunction, {});
        EXPECT_TRUE(inside.answer(0, [&] { deliverer = std::this_thread::get_id(); }));
        // Evaluated right after answer() returns, still on the dispatcher, so an answer that came
        // only later would leave this false.
        delivered = deliverer != std::thread::id();
    });
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    EXPECT_TRUE(delivered);
    EXPECT_NE(deliverer, asker);
}

} // namespace
