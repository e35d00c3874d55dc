// Message boxes for the core's messages: the string-table text as it
// stands, the program name as title, the icon and buttons of the style.
#pragma once

#include <QPointer>
#include <QWidget>

#include "store/messages.h"

namespace belvane::window {

class MessageBoxSink final : public MessageSink {
public:
    explicit MessageBoxSink(QWidget* owner = nullptr) : owner_(owner) {}
    void set_owner(QWidget* owner) { owner_ = owner; }

    Button show(int number, BoxStyle style, std::string_view title, std::string_view text) override;

private:
    QPointer<QWidget> owner_;
};

}  // namespace belvane::window
