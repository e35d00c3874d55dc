// The inventory's one way of telling and asking the user: string-table
// messages shown by number in a box titled with the program name.
//
// The core never draws; it calls show_message / show_message_with, which go
// through a MessageSink. The Qt program supplies a sink of message boxes, the
// command-line tool one that writes to standard error, and tests one that
// answers from a script and records the numbers shown.
#pragma once

#include <string>
#include <string_view>

namespace belvane {

// The box styles the program uses.
enum class BoxStyle {
    error,         // stop icon, OK
    information,   // information icon, OK
    exclamation,   // exclamation icon, OK
    question,      // question icon, Yes and No
    retry_cancel,  // warning icon, Retry and Cancel
};

enum class Button { ok, yes, no, retry, cancel };

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Shows `text` (already complete) titled `title`; returns the button
    // pressed. `number` is the string-table entry the text came from.
    virtual Button show(int number, BoxStyle style, std::string_view title, std::string_view text) = 0;
};

inline constexpr std::size_t MESSAGE_MAX_LENGTH = 255;       // an entry as loaded
inline constexpr std::size_t MESSAGE_WITH_MAX_LENGTH = 355;  // with its text put in

// Entry `number`, cut to 255 characters.
std::string message_text(int number);

// Entry `number` with `inserted` in place of its first "%s", cut to 355
// characters. The inserted text is copied as it is: a "%" in it is never
// read as a format.
std::string message_text_with(int number, std::string_view inserted);

Button show_message(MessageSink& sink, int number, BoxStyle style);
Button show_message_with(MessageSink& sink, int number, BoxStyle style, std::string_view inserted);

}  // namespace belvane
