// The main window's menu bar and accelerator keys: the five popups with
// their items, rebuilt for the file and the field in use as each opens.
#pragma once

#include <QObject>

#include <functional>
#include <map>
#include <vector>

#include "store/data_file.h"

class QAction;
class QMainWindow;
class QMenu;

namespace belvane::window {

class RecordForm;

// The Edit menu's pick-list items and their commands take at most this
// much of the field's text.
inline constexpr int CHOICE_TEXT_MAX = 59;

class WindowMenus : public QObject {
    Q_OBJECT
public:
    // Builds the menu bar and the accelerators of `window`. Every item and
    // key runs its command through `run_command`; `opening` is told the
    // position of a popup about to show.
    WindowMenus(QMainWindow* window, std::function<void(int id)> run_command,
                std::function<void(int position)> opening);

    QAction* action(int id) const;
    QMenu* popup(int position) const;

    // Rebuilds the popup at `position` for `file` and `form` (none while no
    // file is open); `combo_field` is the pick-list field with the focus, or -1.
    void prepare(int position, const RecordForm* form, const InventoryFile& file, int combo_field);
    // Grays or enables the Edit, Records and Character popups.
    void enable(bool edit, bool records, bool character);

private:
    void build_menu(QMainWindow* window);
    void build_accelerators(QMainWindow* window);

    std::function<void(int)> run_command_;
    std::function<void(int)> opening_;
    std::map<int, QAction*> actions_;
    std::vector<QMenu*> popups_;
};

}  // namespace belvane::window
