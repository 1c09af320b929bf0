#ifndef TESTS_REPLIES_H
#define TESTS_REPLIES_H

#include "Answers.h"
#include "simcloud_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The answers of requests whose payload types differ, collected in one form so
// that one table can cover them: the code, and the payload as texts taken
// during the delivery (SDK lists and records are only valid during the call).
class Replies
{
public:
    using Texts = std::vector<std::string>;

    template <typename T>
    WCallbackInterface<T> to(std::function<Texts(const T&)> payload, int timeout = 10000)
    {
        WCallbackInterface<T> callback([answers = m_answers, payload](WCallback<T> answer) {
            WCallback<Texts> copy;
            copy.code = answer.code;
            copy.text = answer.text;
            copy.data = payload(answer.data);
            answers->add(copy);
        });
        callback.timeout = timeout;
        return callback;
    }

    // An answer whose only news is its code.
    WCallbackInterface<int> toCode(int timeout = 10000)
    {
        return to<int>([](const int&) { return Texts(); }, timeout);
    }

    WCallbackInterface<std::string> toText(int timeout = 10000)
    {
        return to<std::string>([](const std::string& text) { return Texts {text}; }, timeout);
    }

    WCallback<Texts> first() { return m_answers->first(); }
    size_t count() { return m_answers->count(); }

private:
    std::shared_ptr<Answers<Texts>> m_answers = Answers<Texts>::create();
};

// Stands for the request id in the expected arguments of a request case.
inline const char* const kRequestId = "<request id>";

// One case of a request table: `send` makes the request with a collector of
// its answers; the SDK must have got `function` once with `args` (kRequestId
// where the id goes). Returns the one answer, or an empty one after a
// failed check. Each call runs under request ids of its own from `idBase`
// on, so that no registration of an earlier case is met.
inline WCallback<Replies::Texts> sendRequestCase(const std::function<bool(Replies&)>& send, const char* function,
                                                 std::vector<std::string> args, int idBase)
{
    static int round = 0;
    const int lastId = idBase + 100 * ++round;
    simcloud_set_last_request_id(lastId);

    Replies replies;
    if (!send(replies)) {
        ADD_FAILURE() << "the request was refused";
        return {};
    }
    const WCallback<Replies::Texts> answer = replies.first();
    std::replace(args.begin(), args.end(), std::string(kRequestId), std::to_string(lastId + 1));
    const auto requests = simcloud_requests(function);
    EXPECT_EQ(requests.size(), 1u);
    if (!requests.empty()) {
        EXPECT_EQ(requests[0].args, args);
    }
    EXPECT_TRUE(simcloud_wait_idle(10000));
    EXPECT_EQ(replies.count(), 1u);
    return answer;
}

#endif
