// The desktop's dialogs for choosing a file to open or to save to.
#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string_view>

#include "store/file_operations.h"

namespace belvane::window {

// The desktop's file dialogs, with the filter and the default extension.
class QtFileDialogs final : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget* owner = nullptr) : owner_(owner) {}
    void set_owner(QWidget* owner) { owner_ = owner; }
    std::optional<ChosenFile> choose_file_to_open(std::string_view description, std::string_view pattern,
                                                  std::string_view extension) override;
    std::optional<ChosenFile> choose_file_to_save(std::string_view description, std::string_view pattern,
                                                  std::string_view extension) override;

private:
    std::optional<ChosenFile> choose(bool save, std::string_view description, std::string_view pattern,
                                     std::string_view extension);
    QPointer<QWidget> owner_;
};

}  // namespace belvane::window
