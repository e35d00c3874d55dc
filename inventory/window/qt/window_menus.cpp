/*
 * Builds the main window's menu bar and accelerator keys from constant tables and turns both into
 * command numbers for one callback. The popups are created first, then their items, then the
 * shortcuts; each command's action is kept by number so that later calls can find it. A popup
 * about to show reports its position through `opening_`, and `prepare` rewrites that popup for the
 * file and the focused field. It finds what it must replace by the number and order of the items,
 * so the tables and `prepare` have to change together.
 */
#include "window/qt/window_menus.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QShortcut>

#include "store/field_values.h"
#include "store/form_definition.h"
#include "window/commands.h"
#include "window/qt/record_form.h"

namespace belvane::window {

namespace {

// A text put into a menu item shows its "&" rather than underlining.
QString menu_escaped(QString s) { return s.replace(u'&', QStringLiteral("&&")); }

// One row of the menu resource.
struct MenuItem {
    // Index into `popups_`, and so into POPUPS.
    int popup;
    const char* text;  // nullptr: a separator
    // 0 for a separator, which gets no entry in `actions_`.
    int command;
    // State at start only; `prepare` changes it for the items that depend on the file.
    bool grayed;
};

// Rows are added in this order within their popup. Text after a tab is only shown beside the item
// and binds no key. `prepare` relies on Edit having six entries here and on Records ending with
// Select Records, a separator and Sort.
constexpr MenuItem MENU_105[] = {
    {MENU_FILE, "&New...", CMD_NEW, false},
    {MENU_FILE, "&Open...\tAlt+O", CMD_OPEN, false},
    {MENU_FILE, "&Close", CMD_CLOSE, true},
    {MENU_FILE, "&Save\tAlt+S", CMD_SAVE, true},
    {MENU_FILE, "Save &As...", CMD_SAVE_AS, true},
    {MENU_FILE, nullptr, 0, false},
    {MENU_FILE, "Pr&inter Setup...", CMD_PRINTER_SETUP, false},
    {MENU_FILE, "Print &Record...", CMD_PRINT_RECORD, true},
    {MENU_FILE, "&Print List...", CMD_PRINT_LIST, true},
    {MENU_FILE, "Print Pre&view...", CMD_PRINT_PREVIEW, true},
    {MENU_FILE, "Print Ins&urance Report...\tAlt+I", CMD_PRINT_INSURANCE_REPORT, true},
    {MENU_FILE, nullptr, 0, false},
    {MENU_FILE, "E&xit\tAlt+F4", CMD_EXIT, false},
    {MENU_EDIT, "&Undo\tCtrl+Z", CMD_UNDO, false},
    {MENU_EDIT, nullptr, 0, false},
    {MENU_EDIT, "Cu&t\tCtrl+X", CMD_CUT, false},
    {MENU_EDIT, "&Copy\tCtrl+C", CMD_COPY, false},
    {MENU_EDIT, "&Paste\tCtrl+V", CMD_PASTE, false},
    {MENU_EDIT, "De&lete\tDel", CMD_CLEAR, false},
    {MENU_RECORDS, "View &Previous Record\tAlt+Pg Up", CMD_PREVIOUS_RECORD, false},
    {MENU_RECORDS, "View &Next Record\tAlt+Pg Down", CMD_NEXT_RECORD, false},
    {MENU_RECORDS, nullptr, 0, false},
    {MENU_RECORDS, "&Add Record\tAlt+A", CMD_ADD_RECORD, false},
    {MENU_RECORDS, "&Delete Record\tAlt+D", CMD_DELETE_RECORD, false},
    {MENU_RECORDS, "D&uplicate Record", CMD_DUPLICATE_RECORD, false},
    {MENU_RECORDS, nullptr, 0, false},
    {MENU_RECORDS, "&View List of Records...\tAlt+V", CMD_VIEW_LIST, false},
    {MENU_RECORDS, nullptr, 0, false},
    {MENU_RECORDS, "Select A&ll Records\tAlt+L", CMD_SELECT_ALL, false},
    {MENU_RECORDS, "Select& Records according to [control name goes here]...\tAlt+Space, Ctrl+F", CMD_SELECT_RECORDS,
     false},
    {MENU_RECORDS, nullptr, 0, false},
    {MENU_RECORDS, "Sor&t by [control name goes here]...\tAlt+T", CMD_SORT, false},
    {MENU_CHARACTER, "&Font...", CMD_FONT, false},
    {MENU_HELP, "&Help...", CMD_HELP, false},
    {MENU_HELP, nullptr, 0, false},
    {MENU_HELP, "&About Belvane...", CMD_ABOUT, false},
};

struct PopupTitle {
    const char* text;
    bool grayed;
};
// The order gives each popup its position, so it must match the MENU_ constants used as indexes.
// Edit, Records and Character stay gray until `enable` is called.
constexpr PopupTitle POPUPS[] = {
    {"&File", false}, {"&Edit", true}, {"&Records", true}, {"&Character", true}, {"&Help", false}};

// Accelerator table 108.
struct Accelerator {
    QKeyCombination keys;
    int command;
};
// Two rows may name the same command, as for selecting records; each row becomes a shortcut of its
// own.
const Accelerator ACCELERATORS_108[] = {
    {Qt::ALT | Qt::Key_A, CMD_ADD_RECORD},
    {Qt::ALT | Qt::Key_D, CMD_DELETE_RECORD},
    {Qt::ALT | Qt::Key_L, CMD_SELECT_ALL},
    {Qt::ALT | Qt::Key_O, CMD_OPEN},
    {Qt::ALT | Qt::Key_S, CMD_SAVE},
    {Qt::ALT | Qt::Key_T, CMD_SORT},
    {Qt::ALT | Qt::Key_V, CMD_VIEW_LIST},
    {QKeyCombination(Qt::Key_F1), CMD_HELP},
    {Qt::ALT | Qt::Key_PageDown, CMD_NEXT_RECORD},
    {Qt::ALT | Qt::Key_PageUp, CMD_PREVIOUS_RECORD},
    {Qt::ALT | Qt::Key_Space, CMD_SELECT_RECORDS},
    // Desktops keep Alt+Space for their window menu: a second key that
    // reaches the program.
    {Qt::CTRL | Qt::Key_F, CMD_SELECT_RECORDS},
    {Qt::ALT | Qt::Key_I, CMD_PRINT_INSURANCE_REPORT},
};

}  // namespace

WindowMenus::WindowMenus(QMainWindow* window, std::function<void(int id)> run_command,
                         std::function<void(int position)> opening)
    : QObject(window), run_command_(std::move(run_command)), opening_(std::move(opening)) {
    build_menu(window);
    build_accelerators(window);
}

// All popups must exist before the first item is added, because the items look theirs up by
// position.
void WindowMenus::build_menu(QMainWindow* window) {
    for (const PopupTitle& t : POPUPS) {
        QMenu* menu = window->menuBar()->addMenu(QString::fromLatin1(t.text));
        menu->menuAction()->setEnabled(!t.grayed);
        // The size before the push is the index this popup is about to get; the lambda keeps it by
        // value.
        const int position = static_cast<int>(popups_.size());
        connect(menu, &QMenu::aboutToShow, this, [this, position] { opening_(position); });
        popups_.push_back(menu);
    }
    for (const MenuItem& item : MENU_105) {
        QMenu* menu = popup(item.popup);
        if (!item.text) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(QString::fromLatin1(item.text));
        a->setEnabled(!item.grayed);
        const int command = item.command;
        connect(a, &QAction::triggered, this, [this, command] { run_command_(command); });
        actions_[command] = a;
    }
    // The pick-list items of the Edit menu, added when it opens.
    for (int command : {CMD_ADD_CHOICE, CMD_DELETE_CHOICE}) {
        // These belong to the window and not to the menu, so they can be taken out of the Edit
        // menu and put back each time it opens.
        auto* a = new QAction(window);
        connect(a, &QAction::triggered, this, [this, command] { run_command_(command); });
        actions_[command] = a;
    }
}

void WindowMenus::build_accelerators(QMainWindow* window) {
    for (const Accelerator& acc : ACCELERATORS_108) {
        auto* shortcut = new QShortcut(QKeySequence(acc.keys), window);
        shortcut->setContext(Qt::WindowShortcut);
        const int command = acc.command;
        // The key runs the command directly and not through the menu action, so graying an item
        // does not hold back its key.
        connect(shortcut, &QShortcut::activated, this, [this, command] { run_command_(command); });
    }
}

// Null for a number that has no action; the lookup adds no entry to the map.
QAction* WindowMenus::action(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

// A position outside the popups throws `std::out_of_range`.
QMenu* WindowMenus::popup(int position) const { return popups_.at(static_cast<std::size_t>(position)); }

// `form` may be null, but not when `combo_field` is 0 or more. The Character and Help popups are
// left as they are.
void WindowMenus::prepare(int position, const RecordForm* form, const InventoryFile& f, int combo_field) {
    QMenu* menu = popups_[static_cast<std::size_t>(position)];
    if (position == MENU_FILE) {
        for (int id : {CMD_CLOSE, CMD_SAVE, CMD_SAVE_AS, CMD_PRINT_RECORD, CMD_PRINT_LIST, CMD_PRINT_PREVIEW})
            actions_[id]->setEnabled(form != nullptr);
        // The insurance report needs records to report on.
        actions_[CMD_PRINT_INSURANCE_REPORT]->setEnabled(form != nullptr && f.total_count > 0);
    } else if (position == MENU_EDIT) {
        QList<QAction*> items = menu->actions();
        // Six fixed entries plus a separator and a pick-list item make 8, so the last opening
        // added its pair. The separator is deleted because a new one is made each time; the item
        // is only removed, since `actions_` still points to it.
        if (items.size() == 8) {
            menu->removeAction(items[7]);
            menu->removeAction(items[6]);
            if (items[6]->isSeparator()) delete items[6];
        }
        const int field = combo_field;
        if (field < 0) return;
        QString text = form->combo(field)->currentText().left(CHOICE_TEXT_MAX);
        // With no pick list in focus or no text in it, the menu keeps its six fixed entries.
        if (text.isEmpty()) return;
        menu->addSeparator();
        const QString label = form->label(field).left(CHOICE_TEXT_MAX);
        const bool listed = form->combo(field)->choices().contains(text);
        QAction* item = actions_[listed ? CMD_DELETE_CHOICE : CMD_ADD_CHOICE];
        // For the text "A&B" and the label "Room", a listed choice gives "&Delete A&&B from Room
        // list". Text and label are filled into separate strings, so a "%1" in the text is not
        // taken for the label's place.
        item->setText(
            (listed ? QStringLiteral("&Delete %1 from ") : QStringLiteral("&Add %1 to ")).arg(menu_escaped(text)) +
            QStringLiteral("%1 list").arg(menu_escaped(label)));
        // Deleting is possible from a full list; adding needs a free place.
        item->setEnabled(listed || form->combo(field)->choices().size() < PICK_LIST_MAX_CHOICES);
        menu->addAction(item);
    } else if (position == MENU_RECORDS) {
        // `current` counts from 0: with 3 records selected, Next is enabled at 0 and 1 and gray at
        // 2.
        actions_[CMD_PREVIOUS_RECORD]->setEnabled(f.current > 0);
        actions_[CMD_NEXT_RECORD]->setEnabled(f.current < INDEX_SIZE && f.current < f.selected_count - 1);
        QAction* sort = actions_[CMD_SORT];
        QAction* select = actions_[CMD_SELECT_RECORDS];
        // Takes off the tail so it can be rebuilt: Sort, the separator before it, then Select. If
        // the last opening left Sort out, Select is the last entry; it is removed but not deleted,
        // being no separator. Either way ten entries remain, and Select goes back as the eleventh.
        menu->removeAction(sort);
        if (!menu->actions().isEmpty()) {
            QAction* last = menu->actions().last();
            menu->removeAction(last);
            if (last->isSeparator()) delete last;
        }
        menu->removeAction(select);
        // The description can be searched but not sorted by, so Sort and its separator stay out,
        // as they do without a form.
        const bool in_description = form && form->navigation().focused_field() == form->description_box();
        if (in_description || !form) {
            select->setText(QStringLiteral("Select& Records according to Description...\tAlt+Space, Ctrl+F"));
            menu->addAction(select);
            return;
        }
        int field = form->field_of(form->navigation().focused_field());
        // When the focus is in no field, `field_of` gives -1 and the label is empty.
        QString label = field >= 0 ? form->label(field).left(CHOICE_TEXT_MAX) : QString();
        select->setText(
            QStringLiteral("Select& Records according to %1...\tAlt+Space, Ctrl+F").arg(menu_escaped(label)));
        menu->addAction(select);
        menu->addSeparator();
        sort->setText(QStringLiteral("Sor&t by %1...\tAlt+T").arg(menu_escaped(label)));
        menu->addAction(sort);
    }
}

// Grays the titles in the menu bar, so a gray popup cannot be opened. File and Help are not
// touched and stay enabled.
void WindowMenus::enable(bool edit, bool records, bool character) {
    popups_[MENU_EDIT]->menuAction()->setEnabled(edit);
    popups_[MENU_RECORDS]->menuAction()->setEnabled(records);
    popups_[MENU_CHARACTER]->menuAction()->setEnabled(character);
}

}  // namespace belvane::window
