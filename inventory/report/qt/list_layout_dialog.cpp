/*
 * Moves fields between two list widgets to choose which are columns and in what order. Each item
 * carries its field number, so an item keeps its identity wherever it sits, and layout() reads
 * those numbers back from Listed, top to bottom. Not Listed is kept in ascending field order,
 * while Listed keeps the order in which fields were added. The four move methods finish in
 * after_move, which resets selection and buttons and records the change.
 */
#include "report/qt/list_layout_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "report/qt/printing.h"

namespace belvane::report {

namespace {

constexpr int FIELD_ROLE = Qt::UserRole;

QListWidget* make_list(QWidget* parent, const char* name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // With sorting on, Qt would choose the rows itself and the column order could not be kept.
    list->setSortingEnabled(false);
    list->setMinimumSize(180, 220);
    return list;
}

}  // namespace

// The fields are read only during construction, but messages is held by reference and must outlive
// the dialog. The help callback may be empty.
ListLayoutDialog::ListLayoutDialog(std::span<const ListField> fields, const ListLayout& layout, MessageSink& messages,
                                   std::function<void(int)> help, QWidget* parent)
    : QDialog(parent), messages_(messages) {
    setWindowTitle(tr("List Layout"));
    not_listed_ = make_list(this, "not_listed");
    listed_ = make_list(this, "listed");
    auto* not_listed_label = new QLabel(tr("&Not Listed Fields"), this);
    not_listed_label->setBuddy(not_listed_);
    auto* listed_label = new QLabel(tr("&Listed Fields (in order of appearance)"), this);
    listed_label->setBuddy(listed_);

    include_ = new QPushButton(tr("&Include >"), this);
    remove_ = new QPushButton(tr("< &Remove"), this);
    include_all_ = new QPushButton(tr("In&clude All >>"), this);
    remove_all_ = new QPushButton(tr("<< Re&move All"), this);
    // Push buttons in a QDialog are auto-default, so Enter could move a field instead of pressing
    // OK.
    for (QPushButton* b : {include_, remove_, include_all_, remove_all_}) b->setAutoDefault(false);

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(include_);
    moves->addWidget(remove_);
    moves->addSpacing(12);
    moves->addWidget(include_all_);
    moves->addWidget(remove_all_);
    moves->addStretch();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* help_button = buttons->addButton(tr("&Help"), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &ListLayoutDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ListLayoutDialog::reject);
    connect(help_button, &QPushButton::clicked, this, [help] {
        if (help) help(HELP_LIST_LAYOUT);
    });

    auto* grid = new QGridLayout(this);
    grid->addWidget(not_listed_label, 0, 0);
    grid->addWidget(listed_label, 0, 2);
    grid->addWidget(not_listed_, 1, 0);
    grid->addLayout(moves, 1, 1);
    grid->addWidget(listed_, 1, 2);
    grid->addWidget(buttons, 2, 0, 1, 3);

    // Every field in field order, then the layout's fields moved across in
    // layout order; a number that names no field, or names one already
    // moved, is passed over.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        auto* item = new QListWidgetItem(from_windows1252(fields[i].label), not_listed_);
        item->setData(FIELD_ROLE, static_cast<int>(i));
    }
    // With five fields and a layout of 3, 1, 3, 41, the second 3 and the 41 find no item, so
    // Listed becomes 3, 1 and Not Listed keeps 0, 2, 4.
    for (std::size_t place = 0; place < fields.size() && place < layout.entry.size(); ++place) {
        int field = layout.entry[place];
        for (int row = 0; row < not_listed_->count(); ++row) {
            if (field_of(not_listed_->item(row)) == field) {
                // takeItem gives up ownership and addItem takes it over, so the same item moves
                // with its field number.
                listed_->addItem(not_listed_->takeItem(row));
                break;
            }
        }
    }
    include_->setEnabled(false);
    remove_->setEnabled(false);
    update_all_buttons();

    // Connected only after the lists are filled, so the initial moves run no handler and changed_
    // stays false.
    connect(not_listed_, &QListWidget::itemSelectionChanged, this, [this] { selection_changed(not_listed_); });
    connect(listed_, &QListWidget::itemSelectionChanged, this, [this] { selection_changed(listed_); });
    connect(not_listed_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // include() works on the selection, so the clicked item is selected first.
        not_listed_->setCurrentItem(item);
        include();
    });
    connect(listed_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        listed_->setCurrentItem(item);
        remove();
    });
    connect(include_, &QPushButton::clicked, this, &ListLayoutDialog::include);
    connect(remove_, &QPushButton::clicked, this, &ListLayoutDialog::remove);
    connect(include_all_, &QPushButton::clicked, this, &ListLayoutDialog::include_all);
    connect(remove_all_, &QPushButton::clicked, this, &ListLayoutDialog::remove_all);
}

int ListLayoutDialog::field_of(const QListWidgetItem* item) { return item->data(FIELD_ROLE).toInt(); }

// Keeps a selection in at most one list, and enables the one button that moves it. Clearing the
// other list fires this handler again for that list; the early return on an empty selection ends
// it there and leaves the buttons alone.
void ListLayoutDialog::selection_changed(QListWidget* list) {
    if (list->selectedItems().isEmpty()) return;
    QListWidget* other = list == not_listed_ ? listed_ : not_listed_;
    other->clearSelection();
    include_->setEnabled(list == not_listed_);
    remove_->setEnabled(list == listed_);
}

// Appends the selected field to the end of Listed, so a listed field changes place by being
// removed and included again.
void ListLayoutDialog::include() {
    QList<QListWidgetItem*> selected = not_listed_->selectedItems();
    if (selected.isEmpty()) return;
    listed_->addItem(not_listed_->takeItem(not_listed_->row(selected.first())));
    after_move(not_listed_);
}

void ListLayoutDialog::remove() {
    QList<QListWidgetItem*> selected = listed_->selectedItems();
    if (selected.isEmpty()) return;
    QListWidgetItem* item = listed_->takeItem(listed_->row(selected.first()));
    // Not Listed stays in field order.
    int row = 0;
    while (row < not_listed_->count() && field_of(not_listed_->item(row)) < field_of(item)) ++row;
    // With 0, 2, 4 in Not Listed, removing field 3 passes two smaller numbers and inserts at row
    // 2, giving 0, 2, 3, 4.
    not_listed_->insertItem(row, item);
    after_move(listed_);
}

// The remaining fields follow those already listed, in field order: 3, 1 with 0, 2, 4 left over
// becomes 3, 1, 0, 2, 4.
void ListLayoutDialog::include_all() {
    while (not_listed_->count() > 0) listed_->addItem(not_listed_->takeItem(0));
    after_move(not_listed_);
}

void ListLayoutDialog::remove_all() {
    while (listed_->count() > 0) {
        QListWidgetItem* item = listed_->takeItem(0);
        int row = 0;
        while (row < not_listed_->count() && field_of(not_listed_->item(row)) < field_of(item)) ++row;
        not_listed_->insertItem(row, item);
    }
    after_move(listed_);
}

// Taking an item out can make Qt select its neighbour. Both selections are dropped with signals
// blocked, so neither single-move button is enabled until the user selects a row again.
void ListLayoutDialog::after_move(QListWidget* source) {
    for (QListWidget* list : {not_listed_, listed_}) {
        QSignalBlocker quiet(list);
        list->clearSelection();
    }
    source->setCurrentItem(nullptr);
    source->setFocus(Qt::OtherFocusReason);
    include_->setEnabled(false);
    remove_->setEnabled(false);
    update_all_buttons();
    // Never reset, so moving a field away and back still counts as a change.
    changed_ = true;
}

void ListLayoutDialog::update_all_buttons() {
    include_all_->setEnabled(not_listed_->count() > 0);
    remove_all_->setEnabled(listed_->count() > 0);
}

ListLayout ListLayoutDialog::layout() const {
    ListLayout result;
    // Fields past LIST_LAYOUT_SIZE are left out, and entries past the listed fields keep the value
    // a new ListLayout has.
    int count = std::min(listed_->count(), LIST_LAYOUT_SIZE);
    for (int i = 0; i < count; ++i)
        result.entry[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(field_of(listed_->item(i)));
    return result;
}

// An empty Listed shows a message and keeps the dialog open, so a layout accepted with OK has at
// least one field.
void ListLayoutDialog::accept() {
    if (listed_->count() == 0) {
        show_message(messages_, MSG_LISTED_EMPTY, BoxStyle::information);
        return;
    }
    QDialog::accept();
}

}  // namespace belvane::report
