#include "report/qt/list_view_dialog.h"

#include <QAbstractListModel>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "report/qt/report_host.h"
#include "resources/resources.h"
#include "store/qt/shown_text.h"

namespace belvane::report {

// Rows hold no data: each is drawn from its record when it is shown.
class ListRowModel final : public QAbstractListModel {
public:
    ListRowModel(int rows, QObject* parent) : QAbstractListModel(parent), rows_(rows) {}
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    QVariant data(const QModelIndex&, int) const override { return {}; }

private:
    int rows_;
};

namespace {

class RowDelegate final : public QStyledItemDelegate {
public:
    RowDelegate(ListViewDialog* dialog, QListView* list, int row_height)
        : QStyledItemDelegate(dialog), dialog_(dialog), list_(list), row_height_(row_height) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The row spans the list box; the columns scroll by the dialog's
        // offset, never by the list's own.
        QRect row(0, option.rect.top(), list_->viewport()->width(), option.rect.height());
        dialog_->paint_row(*painter, row, index.row(), option.state.testFlag(QStyle::State_Selected),
                           option.state.testFlag(QStyle::State_HasFocus));
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {list_->viewport()->width(), row_height_};
    }

private:
    ListViewDialog* dialog_;
    QListView* list_;
    int row_height_;
};

}  // namespace

// The list box's width: that of the band of column titles above it.
constexpr int TITLE_BAND_WIDTH = 700;

class TitleBand final : public QWidget {
public:
    TitleBand(ListViewDialog* dialog, QListView* list, int height) : QWidget(dialog), dialog_(dialog), list_(list) {
        setFixedHeight(height);
        setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Base));
        painter.setPen(palette().color(QPalette::Text));
        painter.setFont(dialog_->list_font());
        // The columns start where the list's rows start.
        int left = list_->viewport()->mapTo(dialog_, QPoint(0, 0)).x() - mapTo(dialog_, QPoint(0, 0)).x();
        dialog_->paint_titles(painter, left);
    }

private:
    ListViewDialog* dialog_;
    QListView* list_;
};

ListViewDialog::ListViewDialog(ReportHost& host, int capacity)
    : QDialog(host.owner()),
      host_(host),
      font_(host.form_font()),
      metrics_(font_),
      measure_(metrics_),
      fields_(list_fields(host.definition())),
      reader_(host) {
    setWindowTitle(tr("List View of Selected Records"));
    ColumnWidths widths = read_column_widths(resources::string_text(resources::STR_COLUMN_WIDTHS));
    geometry_ = row_geometry(host.definition().layout.entry, fields_, widths, metrics_.averageCharWidth());

    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("rows"));
    list_->setFont(font_);
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setResizeMode(QListView::Adjust);
    list_->setItemDelegate(new RowDelegate(this, list_, metrics_.height()));
    list_->installEventFilter(this);

    int selected = host.file().selected_count;
    int rows = std::min(selected, capacity);
    if (rows < selected) show_message(host.services().messages, MSG_TOO_MANY_TO_VIEW, BoxStyle::exclamation);
    model_ = new ListRowModel(rows, this);
    list_->setModel(model_);
    int current = host.file().current;
    if (current >= 0 && current < rows) {
        list_->setCurrentIndex(model_->index(current));
        list_->scrollTo(model_->index(current), QAbstractItemView::PositionAtCenter);
    }

    band_ = new TitleBand(this, list_, metrics_.height());
    scroll_ = new QScrollBar(Qt::Horizontal, this);
    scroll_->setObjectName(QStringLiteral("offset"));
    scroll_->setRange(0, geometry_.scroll_range());
    scroll_->setSingleStep(LIST_SCROLL_LINE);
    scroll_->setPageStep(LIST_SCROLL_PAGE);
    scroll_->setValue(0);
    connect(scroll_, &QScrollBar::valueChanged, this, &ListViewDialog::set_offset);

    // Every selected record counts, also those past the list box's capacity.
    std::vector<TotalledField> amounts;
    for (const ListColumn& column : geometry_.columns) {
        const bool listed_before = std::any_of(amounts.begin(), amounts.end(),
                                               [&](const TotalledField& a) { return a.field == column.field; });
        if (column.amount && !listed_before)
            amounts.push_back({column.field, fields_[static_cast<std::size_t>(column.field)].label});
    }
    totalled_ = std::move(amounts);
    // The count until the totals are in (see showEvent).
    totals_.count = std::max(selected, 0);
    totals_label_ = new QLabel(from_windows1252(totals_line(totals_)), this);
    totals_label_->setObjectName(QStringLiteral("totals"));
    totals_label_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    print_ = buttons->addButton(tr("&Print..."), QDialogButtonBox::ActionRole);
    QPushButton* help = buttons->addButton(tr("&Help"), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &ListViewDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ListViewDialog::reject);
    connect(print_, &QPushButton::clicked, this, [this] { print_list(host_); });
    connect(help, &QPushButton::clicked, this, [this] { host_.show_help(HELP_LIST_VIEW); });
    connect(list_, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        list_->setCurrentIndex(index);
        accept();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(band_);
    layout->addWidget(list_, 1);
    layout->addWidget(scroll_);
    layout->addSpacing(4);
    layout->addWidget(totals_label_);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    // The list box as wide as the titles band always was (700 pixels); a
    // longer row scrolls by the scroll bar below it. The user may make the
    // dialog larger by its grip.
    setSizeGripEnabled(true);
    const QMargins margins = layout->contentsMargins();
    int width = TITLE_BAND_WIDTH + margins.left() + margins.right() + 2 * list_->frameWidth();
    if (const QScreen* screen = host.owner() ? host.owner()->screen() : QGuiApplication::primaryScreen())
        width = std::min(width, screen->availableGeometry().width());
    resize(width, 420);
}

ListViewDialog::~ListViewDialog() = default;

QLabel* ListViewDialog::totals_label() const {
    const_cast<ListViewDialog*>(this)->finish_totals();
    return totals_label_;
}

const SelectionTotals& ListViewDialog::totals() const {
    const_cast<ListViewDialog*>(this)->finish_totals();
    return totals_;
}

void ListViewDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The window has been asked for; while the display maps and exposes it,
    // the totals are added up, so they are in before its first paint.
    finish_totals();
}

void ListViewDialog::finish_totals() {
    if (totals_done_) return;
    totals_done_ = true;
    // Only the lines up to the last amount field are read of each record.
    int fields_read = 0;
    for (const TotalledField& a : totalled_) fields_read = std::max(fields_read, a.field + 1);
    totals_ = total_selection(totals_.count, totalled_, [this, fields_read](int k) -> const std::vector<std::string>& {
        return reader_.read(k, fields_read);
    });
    reader_.end_pass();
    totals_label_->setText(from_windows1252(totals_line(totals_)));
}

int ListViewDialog::row_count() const { return model_->rowCount(); }

int ListViewDialog::selected_row() const {
    QModelIndexList selected = list_->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void ListViewDialog::paint_row(QPainter& painter, const QRect& rect, int k, bool selected, bool focused) {
    const QPalette& colours = palette();
    bool marked = selected || focused;
    painter.save();
    painter.fillRect(rect, colours.color(marked ? QPalette::Highlight : QPalette::Base));
    painter.setPen(colours.color(marked ? QPalette::HighlightedText : QPalette::Text));
    painter.setFont(font_);
    const int baseline = rect.top() + metrics_.ascent();
    for (const ShownText& text : shown_row(k, rect.left())) painter.drawText(QPoint(text.x, baseline), text.text);
    if (focused) {
        QStyleOptionFocusRect frame;
        frame.rect = rect;
        frame.palette = colours;
        frame.backgroundColor = colours.color(QPalette::Highlight);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, list_);
    }
    painter.restore();
    // The rows of one repaint share a pass; the file is closed once the
    // event loop is back, so no handle stays open while the list is shown.
    if (reader_.in_pass() && !pass_end_pending_) {
        pass_end_pending_ = true;
        QTimer::singleShot(0, this, [this] {
            pass_end_pending_ = false;
            reader_.end_pass();
        });
    }
    // A record that could not be read is told about once, after painting.
    if (reader_.has_unreported() && !report_pending_) {
        report_pending_ = true;
        QTimer::singleShot(0, this, [this] { reader_.report_failure(); });
    }
}

const std::vector<ListViewDialog::ShownText>& ListViewDialog::shown_row(int k, int x0) {
    // A long scroll through the list keeps no more than a few screens.
    constexpr std::size_t ROWS_KEPT = 1024;
    if (x0 != shown_x0_ || shown_rows_.size() >= ROWS_KEPT) {
        shown_rows_.clear();
        shown_x0_ = x0;
    }
    auto [at, added] = shown_rows_.try_emplace(k);
    if (added) {
        for (PlacedText& placed : lay_out_list_row(geometry_, reader_.read(k), measure_, x0, offset_))
            at->second.push_back({placed.x, from_windows1252(placed.text)});
    }
    return at->second;
}

void ListViewDialog::paint_titles(QPainter& painter, int left) {
    int c = geometry_.char_width;
    draw_texts(painter, metrics_, lay_out_titles(geometry_, fields_, measure_, left - c * offset_, TitleLine::First),
               0);
}

void ListViewDialog::set_offset(int offset) {
    offset = std::clamp(offset, 0, geometry_.scroll_range());
    if (offset == offset_) return;
    offset_ = offset;
    shown_rows_.clear();
    if (scroll_->value() != offset) scroll_->setValue(offset);
    band_->repaint();
    list_->viewport()->repaint();
}

bool ListViewDialog::eventFilter(QObject* watched, QEvent* event) {
    // Left and Right scroll the columns, as the scroll bar's arrows do.
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) {
            scroll_->triggerAction(key->key() == Qt::Key_Left ? QAbstractSlider::SliderSingleStepSub
                                                              : QAbstractSlider::SliderSingleStepAdd);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ListViewDialog::accept() {
    // With no row selected the record shown stays the current one.
    int row = selected_row();
    if (row >= 0) host_.file().current = static_cast<std::int16_t>(row);
    host_.show_current_record();
    QDialog::accept();
}

}  // namespace belvane::report
