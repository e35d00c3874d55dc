// The main window's left column: the navigation pad, the three record
// counters with their captions and frames, and the eight command buttons.
#pragma once

#include <QObject>

#include <functional>
#include <map>

class QFont;
class QLabel;
class QPainter;
class QPushButton;
class QWidget;

namespace belvane::window {

class MainWindow;
class NavPad;

class LeftColumn : public QObject {
    Q_OBJECT
public:
    // Builds the column on `client`, the window's client area; a button runs
    // its command through `run_command`.
    LeftColumn(MainWindow* window, QWidget* client, double scale, std::function<void(int id)> run_command);

    NavPad* pad() const { return pad_; }
    QPushButton* button(int id) const;
    QLabel* counter(int id) const;

    // Puts the numbers into the counters; a negative one leaves its counter
    // empty, and with all three negative the texts stay as they are. While
    // no file is open the counters show as holes in the panel.
    void show_counters(int number, int found, int total, bool file_open);
    void show_record_number(int number);
    void clear_counters();
    // Every button but Open works on the open file.
    void set_file_buttons_enabled(bool on);

    // Draws the counters' captions and frames, which the client area paints.
    static void paint_captions(QPainter& painter, const QFont& font, double scale);

private:
    double scale_;
    NavPad* pad_ = nullptr;
    std::map<int, QLabel*> counters_;
    std::map<int, QPushButton*> buttons_;
};

}  // namespace belvane::window
