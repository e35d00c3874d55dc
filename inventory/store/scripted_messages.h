// A MessageSink for tests: answers from a script and records every message
// shown, so a test can check which numbers came up and in what order.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "store/messages.h"

namespace belvane {

class ScriptedMessages final : public MessageSink {
public:
    struct Shown {
        int number;
        BoxStyle style;
        std::string title;
        std::string text;
    };

    // The next question is answered with `button`; answers are used in order.
    void answer(Button button) { answers_.push_back(button); }

    // With the script used up: OK for a notice, No for a question, Cancel
    // for Retry/Cancel, so an unscripted question never loops.
    Button show(int number, BoxStyle style, std::string_view title, std::string_view text) override {
        shown_.push_back({number, style, std::string(title), std::string(text)});
        if (!answers_.empty()) {
            Button button = answers_.front();
            answers_.pop_front();
            return button;
        }
        switch (style) {
        case BoxStyle::question: return Button::no;
        case BoxStyle::retry_cancel: return Button::cancel;
        default: return Button::ok;
        }
    }

    const std::vector<Shown>& shown() const { return shown_; }
    std::vector<int> numbers() const {
        std::vector<int> result;
        for (const Shown& s : shown_) result.push_back(s.number);
        return result;
    }
    bool answers_left() const { return !answers_.empty(); }
    void clear() {
        shown_.clear();
        answers_.clear();
    }

private:
    std::deque<Button> answers_;
    std::vector<Shown> shown_;
};

}  // namespace belvane
