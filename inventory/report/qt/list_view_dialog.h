// The List View dialog: the selection as a table of the list layout's
// fields, one owner-drawn row per record, read from the file as it is drawn.
#pragma once

#include <QDialog>
#include <QFont>
#include <QFontMetrics>

#include <memory>
#include <unordered_map>
#include <vector>

#include "report/list_row.h"
#include "resources/message_numbers.h"
#include "select/selection_totals.h"
#include "report/qt/printing.h"

class QLabel;
class QListView;
class QScrollBar;
class QPushButton;

namespace belvane::report {

class ReportHost;
class ListRowModel;
class TitleBand;

inline constexpr int HELP_LIST_VIEW = 9100;
// The most rows the list box takes; past it message 41 says the rest are
// not shown.
inline constexpr int LIST_BOX_CAPACITY = 32767;
// Horizontal scrolling, in characters.
inline constexpr int LIST_SCROLL_LINE = 1;
inline constexpr int LIST_SCROLL_PAGE = 25;

class ListViewDialog : public QDialog {
    Q_OBJECT
public:
    explicit ListViewDialog(ReportHost& host, int capacity = LIST_BOX_CAPACITY);
    ~ListViewDialog() override;

    QListView* list() const { return list_; }
    QScrollBar* scroll_bar() const { return scroll_; }
    QPushButton* print_button() const { return print_; }
    // The count and the totals of the listed amount fields, under the rows.
    QLabel* totals_label() const;
    const SelectionTotals& totals() const;
    int offset() const { return offset_; }
    int row_count() const;
    int selected_row() const;  // -1 when no row is selected
    const RowGeometry& geometry() const { return geometry_; }
    const QFont& list_font() const { return font_; }

    // Draws row k (as the list box asks for it); public for the delegate.
    void paint_row(QPainter& painter, const QRect& rect, int k, bool selected, bool focused);
    // Draws the column titles over the rows, shifted by the offset.
    void paint_titles(QPainter& painter, int left);

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void set_offset(int offset);
    // Adds up the amount fields of every selected record once, and shows
    // the line of totals.
    void finish_totals();

    ReportHost& host_;
    QFont font_;
    QFontMetrics metrics_;
    FontMeasure measure_;
    std::vector<ListField> fields_;
    RowGeometry geometry_;
    ListRowReader reader_;
    bool report_pending_ = false;
    bool pass_end_pending_ = false;
    int offset_ = 0;
    QListView* list_ = nullptr;
    QScrollBar* scroll_ = nullptr;
    QPushButton* print_ = nullptr;
    SelectionTotals totals_;
    std::vector<TotalledField> totalled_;
    bool totals_done_ = false;
    QLabel* totals_label_ = nullptr;
    TitleBand* band_ = nullptr;
    ListRowModel* model_ = nullptr;

    // The texts of the rows drawn at the present offset, by selection
    // position, as they were laid out: a repaint (the window activated, the
    // focus, a row selected) neither reads a record again nor measures its
    // texts. Forgotten when the offset changes.
    struct ShownText {
        int x;
        QString text;
    };
    const std::vector<ShownText>& shown_row(int k, int x0);
    std::unordered_map<int, std::vector<ShownText>> shown_rows_;
    int shown_x0_ = 0;
};

}  // namespace belvane::report
