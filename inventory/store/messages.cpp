/*
 * Turns string-table entries into finished box texts and hands them, with the program name as
 * title, to the sink, whose button goes straight back to the caller.
 */
#include "store/messages.h"

#include "resources/resources.h"

namespace belvane {

std::string message_text(int number) {
    std::string_view entry = resources::string_text(number);
    return std::string(entry.substr(0, MESSAGE_MAX_LENGTH));
}

std::string message_text_with(int number, std::string_view inserted) {
    std::string text = message_text(number);
    std::size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, inserted);
    // The cut comes after the insertion: a 20-character entry whose "%s" takes a 400-character
    // path grows to 418 and loses its last 63 characters.
    if (text.size() > MESSAGE_WITH_MAX_LENGTH) text.resize(MESSAGE_WITH_MAX_LENGTH);
    return text;
}

static std::string program_name() { return std::string(resources::string_text(resources::STR_PROGRAM_NAME)); }

Button show_message(MessageSink& sink, int number, BoxStyle style) {
    return sink.show(number, style, program_name(), message_text(number));
}

Button show_message_with(MessageSink& sink, int number, BoxStyle style, std::string_view inserted) {
    return sink.show(number, style, program_name(), message_text_with(number, inserted));
}

}  // namespace belvane
