/*
 * Places the column's widgets on the client area from fixed tables of design coordinates, scaled
 * by px, and keeps the labels and buttons in maps keyed by counter id or command number. A click
 * passes the button's command to the callback given at construction; the window in turn sets the
 * counters and enables the buttons through the methods here. The captions and frames are painted,
 * not widgets: paint_captions reads the same counter table, so it needs the scale the constructor
 * was given. Labels and buttons are children of the client, which deletes them, and the maps only
 * point to them.
 */
#include "window/qt/left_column.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "window/commands.h"
#include "window/pixels.h"
#include "window/qt/bevel.h"
#include "window/qt/nav_pad.h"

namespace belvane::window {

namespace {

// The eight buttons: label, command, top edge.
struct ButtonRow {
    const char* text;
    int command;
    int y;
};
// The tops are 25 apart and a button is 22 high, which leaves a gap of 3 in design units.
constexpr ButtonRow BUTTONS[] = {
    {"&Open", CMD_OPEN, 205},
    {"&Save", CMD_SAVE, 230},
    {"&View List", CMD_VIEW_LIST, 255},
    {"Sor&t", CMD_SORT, 280},
    {"Select& Recs", CMD_SELECT_RECORDS, 305},
    {"Select A&ll", CMD_SELECT_ALL, 330},
    {"&Add", CMD_ADD_RECORD, 355},
    {"&Delete", CMD_DELETE_RECORD, 380},
};
static_assert(std::size(BUTTONS) == 8);

struct CounterRow {
    int id;
    int x, y;
};
// The labels and their painted frames both follow this table, but the caption positions in
// paint_captions are separate and must be moved by hand with a counter.
constexpr CounterRow COUNTERS[] = {{COUNTER_NUMBER, 10, 108}, {COUNTER_FOUND, 10, 128}, {COUNTER_TOTAL, 30, 168}};
constexpr int COUNTER_WIDTH = 40;
constexpr int COUNTER_HEIGHT = 16;

}  // namespace

LeftColumn::LeftColumn(MainWindow* window, QWidget* client, double scale, std::function<void(int id)> run_command)
    : QObject(client), scale_(scale) {
    pad_ = new NavPad(window, client, scale_);
    pad_->setGeometry(px(20, scale_), px(20, scale_), px(60, scale_), px(74, scale_));
    QFont small = client->font();
    small.setPixelSize(px(12, scale_));
    for (const CounterRow& c : COUNTERS) {
        auto* label = new QLabel(client);
        label->setObjectName(QStringLiteral("counter%1").arg(c.id));
        label->setGeometry(px(c.x, scale_), px(c.y, scale_), px(COUNTER_WIDTH, scale_), px(COUNTER_HEIGHT, scale_));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFont(small);
        // Without this the Window colour that show_counters puts into the palette would not be
        // painted.
        label->setAutoFillBackground(true);
        label->setContentsMargins(0, 0, px(2, scale_), 0);
        counters_[c.id] = label;
    }
    QFont button_font = client->font();
    button_font.setPixelSize(px(12, scale_));
    button_font.setBold(true);
    for (const ButtonRow& b : BUTTONS) {
        // The & in the text gives the button an Alt shortcut at once, so the shortcut can be
        // cleared only after this.
        auto* button = new QPushButton(QString::fromLatin1(b.text), client);
        button->setObjectName(QStringLiteral("button%1").arg(b.command));
        // The accelerators carry these keys; a second claim would make both ambiguous.
        button->setShortcut(QKeySequence());
        // A button never takes the focus, so the field being typed in stays
        // the field the commands work on.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFont(button_font);
        button->setGeometry(px(8, scale_), px(b.y, scale_), px(88, scale_), px(22, scale_));
        if (b.command == CMD_SELECT_RECORDS) button->setToolTip(QStringLiteral("Alt+Space, Ctrl+F"));
        const int command = b.command;
        // The lambda holds its own copy of run_command, because the constructor's parameter is
        // gone when a click comes.
        connect(button, &QPushButton::clicked, this, [run_command, command] { run_command(command); });
        buttons_[b.command] = button;
    }
}

QPushButton* LeftColumn::button(int id) const {
    auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

QLabel* LeftColumn::counter(int id) const {
    auto it = counters_.find(id);
    return it == counters_.end() ? nullptr : it->second;
}

// The colours are set on every call, even when the texts are kept. That is why taking down the
// form can clear the texts and then pass three negative numbers just to recolour the counters.
void LeftColumn::show_counters(int number, int found, int total, bool file_open) {
    auto put = [&](int id, int value) { counters_[id]->setText(value >= 0 ? QString::number(value) : QString()); };
    if (number >= 0 || found >= 0 || total >= 0) {
        put(COUNTER_NUMBER, number);
        put(COUNTER_FOUND, found);
        put(COUNTER_TOTAL, total);
    }
    // Empty counters read as holes in the panel while no file is open.
    for (auto& [id, label] : counters_) {
        QPalette p = label->palette();
        p.setColor(QPalette::Window, file_open ? QColor(255, 255, 255) : DARK_GRAY);
        label->setPalette(p);
    }
}

// Prints a negative number as it is, without the blanking that show_counters does.
void LeftColumn::show_record_number(int number) { counters_[COUNTER_NUMBER]->setText(QString::number(number)); }

void LeftColumn::clear_counters() {
    for (auto& [id, label] : counters_) label->clear();
}

// Turning the buttons on enables Sort as well, whichever box has the focus; the window adjusts
// Sort separately when the description's focus changes.
void LeftColumn::set_file_buttons_enabled(bool on) {
    for (auto& [id, b] : buttons_)
        if (id != CMD_OPEN) b->setEnabled(on);
}

void LeftColumn::paint_captions(QPainter& p, const QFont& font, double scale) {
    QFont f = font;
    f.setPixelSize(px(12, scale));
    p.setFont(f);
    p.setPen(Qt::black);
    QFontMetrics fm(f);
    auto text_at = [&](int x, int y, const char* t) {
        // drawText wants the baseline, so adding the ascent makes y the top edge of the text, as
        // it is for the counters.
        p.drawText(px(x, scale), px(y, scale) + fm.ascent(), QString::fromLatin1(t));
    };
    text_at(65, 108, "of");
    text_at(55, 128, "found");
    text_at(5, 152, "Total Records");
    for (const CounterRow& c : COUNTERS) {
        // When px gives 10, 108, 40 and 16, the frame is 9, 107, 42 and 18: one unscaled pixel
        // outside the label on each side, where the label's own fill cannot cover it.
        QRect r(px(c.x, scale) - 1, px(c.y, scale) - 1, px(COUNTER_WIDTH, scale) + 2, px(COUNTER_HEIGHT, scale) + 2);
        bool inverse = c.id == COUNTER_TOTAL;
        p.setPen(inverse ? Qt::black : DARK_GRAY);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        // Drawn second, so the bottom and right lines decide the colour of the corner pixels they
        // share with the top and left ones.
        p.setPen(inverse ? DARK_GRAY : Qt::black);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
}

}  // namespace belvane::window
