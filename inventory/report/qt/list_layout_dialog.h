// The List Layout dialog: which fields are the list's columns, in order.
#pragma once

#include <QDialog>

#include <functional>
#include <span>

#include "report/list_row.h"
#include "resources/message_numbers.h"
#include "store/form_definition.h"
#include "store/messages.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace belvane::report {

inline constexpr int HELP_LIST_LAYOUT = 9090;

class ListLayoutDialog : public QDialog {
    Q_OBJECT
public:
    ListLayoutDialog(std::span<const ListField> fields, const ListLayout& layout, MessageSink& messages,
                     std::function<void(int)> help, QWidget* parent);

    // The field numbers of Listed in order, then 41s; valid after OK.
    ListLayout layout() const;
    // Whether a move, Include All or Remove All was made.
    bool layout_changed() const { return changed_; }

    QListWidget* not_listed() const { return not_listed_; }
    QListWidget* listed() const { return listed_; }
    QPushButton* include_button() const { return include_; }
    QPushButton* remove_button() const { return remove_; }
    QPushButton* include_all_button() const { return include_all_; }
    QPushButton* remove_all_button() const { return remove_all_; }

public slots:
    void accept() override;

private:
    void selection_changed(QListWidget* list);
    void include();
    void remove();
    void include_all();
    void remove_all();
    void after_move(QListWidget* source);
    void update_all_buttons();
    static int field_of(const QListWidgetItem* item);

    MessageSink& messages_;
    QListWidget* not_listed_ = nullptr;
    QListWidget* listed_ = nullptr;
    QPushButton* include_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* include_all_ = nullptr;
    QPushButton* remove_all_ = nullptr;
    bool changed_ = false;
};

}  // namespace belvane::report
