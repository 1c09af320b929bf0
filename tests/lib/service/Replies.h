#ifndef TESTS_REPLIES_H
#define TESTS_REPLIES_H

#include "Answers.h"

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
        return to<std::string>([](const std::string& text) { return Texts{text}; }, timeout);
    }

    WCallback<Texts> first() { return m_answers->first(); }
    size_t count() { return m_answers->count(); }

private:
    std::shared_ptr<Answers<Texts>> m_answers = Answers<Texts>::create();
};

#endif
