// The List Layout, List View, font and About dialogs, driven as a user
// would, on the offscreen platform.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include "report/qt/about_box.h"
#include "report/qt/font_dialog.h"
#include "report/qt/list_layout_dialog.h"
#include "report/qt/list_view_dialog.h"
#include "report/qt/printing.h"
#include "report/qt/report_commands.h"
#include "report_fixture.h"

namespace belvane {
namespace {

using test_support::ReportTest;

// Each item carries its field number as user data, so the order of a list can be compared without
// going by its labels.
std::vector<int> fields_in(const QListWidget* list) {
    std::vector<int> fields;
    for (int i = 0; i < list->count(); ++i) fields.push_back(list->item(i)->data(Qt::UserRole).toInt());
    return fields;
}

// Takes the entries before the end mark, leaving out whatever stands behind it.
std::vector<int> layout_fields(const ListLayout& layout) {
    return std::vector<int>(layout.entry.begin(), layout.entry.begin() + layout.count());
}

// A failed ASSERT leaves just this helper, not the test that called it, so the test goes on after
// a refused click and its later checks may fail as well.
void click(QPushButton* button) {
    ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

// Supplies three open records and the fields of the form's definition. The base SetUp has to be
// called by hand, since the override replaces it, and it comes first because the lines after it
// use the fixture's members.
class ListLayoutTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        open_records(3);
        fields = report::list_fields(definition);
    }
    // Builds the dialog without running it, so a test can work its lists and buttons directly and
    // no modal loop has to be ended. The help callback holds the fixture's this pointer, so the
    // dialog must not outlive the test.
    std::unique_ptr<report::ListLayoutDialog> make(const ListLayout& layout) {
        return std::make_unique<report::ListLayoutDialog>(
            fields, layout, messages, [this](int c) { host.show_help(c); }, nullptr);
    }
    std::vector<ListField> fields;
};

TEST_F(ListLayoutTest, OpensWithTheLayoutListedAndTheRestInFieldOrder) {
    ListLayout layout = definition.layout;
    layout.entry[5] = 25;  // names no field: not shown, and dropped by OK
    // A listed field behind the unknown one shows that reading goes on past an entry it cannot use
    // instead of stopping there.
    layout.entry[6] = 0;
    auto dialog = make(layout);
    EXPECT_EQ(dialog->windowTitle(), "List Layout");
    EXPECT_EQ(fields_in(dialog->listed()), (std::vector<int>{2, 3, 4, 10, 9, 0}));
    EXPECT_EQ(fields_in(dialog->not_listed()), (std::vector<int>{1, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(dialog->listed()->item(0)->text(), "Item Name");
    EXPECT_FALSE(dialog->include_button()->isEnabled());
    EXPECT_FALSE(dialog->remove_button()->isEnabled());
    EXPECT_TRUE(dialog->include_all_button()->isEnabled());
    EXPECT_TRUE(dialog->remove_all_button()->isEnabled());
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(layout_fields(dialog->layout()), (std::vector<int>{2, 3, 4, 10, 9, 0}));
    // OK closes the gap left by 25, so field 0 moves from entry 6 to entry 5 and entry 6 becomes
    // the end mark. That tidying does not count as a change by the user.
    EXPECT_FALSE(dialog->layout_changed());
    EXPECT_EQ(dialog->layout().entry[6], LIST_LAYOUT_END);
}

TEST_F(ListLayoutTest, SelectingInOneListEnablesItsButtonAndClearsTheOther) {
    auto dialog = make(definition.layout);
    // Setting the selection from code raises the same selection signals as a click, and the state
    // of the buttons follows from those.
    dialog->not_listed()->item(0)->setSelected(true);
    EXPECT_TRUE(dialog->include_button()->isEnabled());
    EXPECT_FALSE(dialog->remove_button()->isEnabled());
    dialog->listed()->item(1)->setSelected(true);
    EXPECT_TRUE(dialog->not_listed()->selectedItems().isEmpty());
    EXPECT_FALSE(dialog->include_button()->isEnabled());
    EXPECT_TRUE(dialog->remove_button()->isEnabled());
}

TEST_F(ListLayoutTest, IncludeAppendsAndRemoveReturnsInFieldOrder) {
    auto dialog = make(definition.layout);
    dialog->not_listed()->item(0)->setSelected(true);  // Category
    click(dialog->include_button());
    // The included field goes to the end of the list, not to its place in field order, because the
    // order of this list is the order of the columns.
    EXPECT_EQ(fields_in(dialog->listed()), (std::vector<int>{2, 3, 4, 10, 9, 0}));
    // The moved item leaves no selection behind in the list it came from, so the button goes grey
    // and a second click cannot move another field by accident.
    EXPECT_TRUE(dialog->not_listed()->selectedItems().isEmpty());
    EXPECT_FALSE(dialog->include_button()->isEnabled());
    EXPECT_TRUE(dialog->layout_changed());
    // Model # goes back between Manufacturer's and Make's places.
    dialog->listed()->item(2)->setSelected(true);
    click(dialog->remove_button());
    EXPECT_EQ(fields_in(dialog->listed()), (std::vector<int>{2, 3, 10, 9, 0}));
    EXPECT_EQ(fields_in(dialog->not_listed()), (std::vector<int>{1, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16}));
    EXPECT_FALSE(dialog->remove_button()->isEnabled());
    // A double click moves as the button would.
    QListWidgetItem* location = dialog->not_listed()->item(0);
    // Qt signals are public, so the test can raise this one without a mouse event. The signal
    // carries the item to move, and the test does not select it beforehand.
    emit dialog->not_listed()->itemDoubleClicked(location);
    EXPECT_EQ(fields_in(dialog->listed()), (std::vector<int>{2, 3, 10, 9, 0, 1}));
    dialog->accept();
    EXPECT_EQ(layout_fields(dialog->layout()), (std::vector<int>{2, 3, 10, 9, 0, 1}));
}

TEST_F(ListLayoutTest, RemoveAllThenOkShowsMessage48AndStaysOpen) {
    auto dialog = make(definition.layout);
    // The dialog is shown because isVisible is what tells below whether OK closed it; on a dialog
    // never shown it would be false in either case.
    dialog->show();
    click(dialog->remove_all_button());
    EXPECT_EQ(dialog->listed()->count(), 0);
    EXPECT_EQ(fields_in(dialog->not_listed()).size(), 17u);
    EXPECT_FALSE(dialog->remove_all_button()->isEnabled());
    EXPECT_TRUE(dialog->include_all_button()->isEnabled());
    // With nothing listed, OK must neither close the dialog nor hand over an empty layout. The
    // user gets a message and can go on, as the Include All click and the second OK show.
    dialog->accept();
    EXPECT_EQ(messages.numbers(), std::vector<int>{MSG_LISTED_EMPTY});
    EXPECT_EQ(messages.shown()[0].style, BoxStyle::information);
    EXPECT_TRUE(dialog->isVisible());
    click(dialog->include_all_button());
    EXPECT_EQ(fields_in(dialog->listed()).size(), 17u);
    dialog->accept();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->layout().count(), 17);
}

TEST_F(ListLayoutTest, OkMarksTheFileChangedOnlyAfterAChangeAndCancelKeepsTheLayout) {
    ListLayout before = definition.layout;
    // The handler is set before the command because the command does not return until its modal
    // dialog is closed. A handler therefore has to end in accept or reject, or the test would
    // hang.
    test_support::when_modal([](QWidget* w) {
        // The cast is not checked, so a handler like this may be set only ahead of a call whose
        // next modal window is the layout dialog.
        auto* d = static_cast<report::ListLayoutDialog*>(w);
        d->not_listed()->item(0)->setSelected(true);
        QTest::mouseClick(d->include_button(), Qt::LeftButton);
        d->reject();
    });
    EXPECT_FALSE(report::edit_list_layout(host));
    // The move was made in the dialog, yet after Cancel the definition holds its old entries: the
    // dialog works on a copy, which is taken over after OK.
    EXPECT_EQ(definition.layout.entry, before.entry);
    EXPECT_EQ(host.changes_marked, 0);

    test_support::when_modal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    // The result tells whether the user pressed OK, not whether anything changed. Callers that go
    // on to view or print need the former; the file is marked by the latter.
    EXPECT_TRUE(report::edit_list_layout(host));
    EXPECT_EQ(host.changes_marked, 0);

    // Include All changes the layout even when everything was listed.
    test_support::when_modal([](QWidget* w) {
        auto* d = static_cast<report::ListLayoutDialog*>(w);
        QTest::mouseClick(d->include_all_button(), Qt::LeftButton);
        d->accept();
    });
    EXPECT_TRUE(report::edit_list_layout(host));
    EXPECT_EQ(host.changes_marked, 1);
    // The five columns already listed keep their places in front, and the twelve others follow in
    // field order.
    EXPECT_EQ(layout_fields(definition.layout),
              (std::vector<int>{2, 3, 4, 10, 9, 0, 1, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16}));
}

TEST_F(ListLayoutTest, HelpOpensItsContext) {
    auto dialog = make(definition.layout);
    // The button is found by its text, so the ampersand that marks its access key is part of the
    // comparison.
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == "&Help") QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(host.help_contexts, std::vector<int>{report::HELP_LIST_LAYOUT});
}

// ---- List View ---------------------------------------------------------------

class ListViewTest : public ReportTest {};

TEST_F(ListViewTest, OneRowPerSelectedRecordWithTheCurrentOneSelected) {
    open_records(40);
    // The selected count is below the number of records, which shows that the rows follow the
    // selection and not the whole file. Both it and the current record are set before the dialog
    // is built, since the dialog takes its rows and its selected row from them.
    file.selected_count = 30;
    file.current = 12;
    report::ListViewDialog dialog(host);
    EXPECT_EQ(dialog.windowTitle(), "List View of Selected Records");
    EXPECT_EQ(dialog.row_count(), 30);
    EXPECT_EQ(dialog.selected_row(), 12);
    EXPECT_EQ(dialog.offset(), 0);
    // OK with the current record's row leaves that record shown.
    dialog.accept();
    EXPECT_EQ(file.current, 12);
    // The record is shown again even though it was current before; OK does not compare the two.
    EXPECT_EQ(host.shown_current, std::vector<int>{12});
}

TEST_F(ListViewTest, OkOrDoubleClickMakesTheChosenRowCurrentAndCancelDoesNot) {
    open_records(20);
    file.current = 3;
    {
        report::ListViewDialog dialog(host);
        // Choosing a row is not enough to change the current record. That happens on accept, so
        // after reject the file and the host are untouched.
        dialog.list()->setCurrentIndex(dialog.list()->model()->index(7, 0));
        dialog.reject();
        EXPECT_EQ(file.current, 3);
        EXPECT_TRUE(host.shown_current.empty());
    }
    {
        report::ListViewDialog dialog(host);
        // The rows need a shown view, laid out at its real size, before visualRect can give a
        // place to click.
        dialog.show();
        QModelIndex row = dialog.list()->model()->index(5, 0);
        QRect rect = dialog.list()->visualRect(row);
        // An item view gets its mouse events through its viewport, and visualRect is in the
        // viewport's coordinates, so the click goes there and not to the list itself.
        QTest::mouseClick(dialog.list()->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(dialog.list()->viewport(), Qt::LeftButton, {}, rect.center());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(file.current, 5);
        // A single entry means the record was shown once: the click before the double click did
        // not accept the dialog on its own.
        EXPECT_EQ(host.shown_current, std::vector<int>{5});
    }
}

TEST_F(ListViewTest, HorizontalScrollingIsClippedToTheRowWidth) {
    open_records(3);
    list_all_fields();
    report::ListViewDialog dialog(host);
    // The list box keeps the width of the titles band however long the row.
    dialog.show();
    EXPECT_GE(dialog.list()->width(), 700);
    EXPECT_LE(dialog.list()->width(), 710);
    EXPECT_LT(dialog.width(), 760);
    QScrollBar* bar = dialog.scroll_bar();
    // All seventeen columns: 242 characters.
    EXPECT_EQ(dialog.geometry().scroll_range(), 242);
    EXPECT_EQ(bar->maximum(), 242);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(dialog.offset(), 1);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // A page step is 25 characters, so it leads from 1 to 26.
    EXPECT_EQ(dialog.offset(), 26);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    // The end of the range is the full width of the row, not the width less the visible part, so
    // the row can be scrolled wholly out to the left. A further step must stay at 242, as a step
    // back from 0 must stay at 0.
    EXPECT_EQ(dialog.offset(), 242);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(dialog.offset(), 242);
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(dialog.offset(), 0);
    // The arrow keys in the list step as the scroll bar's arrows do.
    QTest::keyClick(dialog.list(), Qt::Key_Right);
    QTest::keyClick(dialog.list(), Qt::Key_Right);
    // The keys go to the list and not to the scroll bar, yet both change the same offset. It was
    // back at 0, so two keys give 2.
    EXPECT_EQ(dialog.offset(), 2);
}

TEST_F(ListViewTest, RowsAndTitlesAreDrawnShiftedByTheOffset) {
    open_records(5);
    report::ListViewDialog dialog(host);
    dialog.show();
    // Draw row 0 into a picture at offsets 0 and 19 (the width of Item Name):
    // scrolled, the second column's text starts where the first's did.
    auto ink_start = [&](int offset) {
        dialog.scroll_bar()->setValue(offset);
        // A new QImage has undefined pixels, so the row has to fill its own background. If it did
        // not, leftover memory could pass for text.
        QImage image(dialog.geometry().row_width, 20, QImage::Format_RGB32);
        QPainter painter(&image);
        dialog.paint_row(painter, image.rect(), 1, false, false);
        // Painting has to be finished before the pixels are read.
        painter.end();
        // The top right corner serves as the background sample. Values end two characters before
        // the end of their column, so no text reaches it.
        QRgb background = image.pixel(image.width() - 1, 0);
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixel(x, y) != background) return x;
        return -1;
    };
    int unscrolled = ink_start(0);
    // Without this check two blank pictures would both give -1 and pass as equal below.
    ASSERT_GE(unscrolled, 0);
    int c = dialog.geometry().char_width;
    int scrolled = ink_start(19);
    // Different first letters leave a different gap at their left, so the two starts may differ by
    // up to one character width.
    EXPECT_NEAR(scrolled, unscrolled, c);  // "Maker" now stands where "Item 002" stood
    EXPECT_EQ(dialog.offset(), 19);
}

TEST_F(ListViewTest, TooManyRowsForTheListBoxShowMessage41) {
    open_records(12);
    file.current = 11;
    // The second argument limits the rows, here to ten of the twelve records. The message comes
    // while the dialog is built, and the dialog then opens with the rows that fit.
    report::ListViewDialog dialog(host, 10);
    EXPECT_EQ(messages.numbers(), std::vector<int>{MSG_TOO_MANY_TO_VIEW});
    EXPECT_EQ(messages.shown()[0].style, BoxStyle::exclamation);
    EXPECT_EQ(dialog.row_count(), 10);
    // The current record has no row: OK keeps it current.
    EXPECT_EQ(dialog.selected_row(), -1);
    dialog.accept();
    // With no row selected, accept has no record to switch to and must not fall back on the first
    // row or on -1.
    EXPECT_EQ(file.current, 11);
}

TEST_F(ListViewTest, AnUnreadableFileIsReportedOnceHoweverOftenRowsAreDrawn) {
    open_records(8);
    report::ListViewDialog dialog(host);
    dialog.show();
    // Rows are read from the file as they are drawn, so the loss of the file comes to light at the
    // next paint and not when it is removed.
    std::remove(file.path.c_str());
    for (int i = 0; i < 3; ++i) {
        // The repaint draws at once, and processing the events lets anything queued by it run too,
        // so a message put off until after the paint would be counted as well.
        dialog.list()->viewport()->repaint();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(messages.numbers(), std::vector<int>{MSG_READ_RECORD});
}

TEST_F(ListViewTest, ViewListCommandChecksTheRecordFirstAndPrintButtonPrints) {
    open_records(4);
    // When the check of the record fails, the command stops there. No handler is set for this
    // call, so a dialog opened in spite of it would leave the test waiting, and the untouched
    // focus count shows that the rest was skipped.
    host.check_passes = false;
    report::view_list_command(host);
    EXPECT_EQ(host.checks, 1);
    EXPECT_EQ(host.focus_restored, 0);

    host.check_passes = true;
    test_support::when_modal([this](QWidget* layout) {
        static_cast<QDialog*>(layout)->accept();
        // The second handler is set from inside the first, after the layout was accepted, so that
        // it waits for the list view. The view opens once the first handler has returned and the
        // layout dialog's loop has ended.
        test_support::when_modal([this](QWidget* view) {
            auto* d = static_cast<report::ListViewDialog*>(view);
            QTest::mouseClick(d->print_button(), Qt::LeftButton);
            // The page count is read right after the click, so printing has to be complete when
            // the click returns. The view stays open afterwards and is closed by the reject.
            EXPECT_EQ(pdf_pages(), 1);
            d->reject();
        });
    });
    report::view_list_command(host);
    // The focus goes back once for the whole command, even though the list view was left by
    // Cancel.
    EXPECT_EQ(host.focus_restored, 1);
    EXPECT_TRUE(test_support::file_exists(pdf));

    // Print List prints after the layout's OK.
    std::remove(pdf.c_str());
    test_support::when_modal([](QWidget* layout) { static_cast<QDialog*>(layout)->accept(); });
    report::print_list_command(host);
    EXPECT_EQ(pdf_pages(), 1);
    EXPECT_EQ(host.focus_restored, 2);
}

// ---- Font ------------------------------------------------------------------

TEST(FormFontSize, PointsAndHeights) {
    struct Case {
        int points, height;
    } cases[] = {{6, -8}, {7, -9}, {8, -11}, {9, -12}, {10, -13}};
    // The height is four thirds of the points, rounded to the nearest and negative: 8 points give
    // 10.67 and so -11, 10 points give 13.33 and so -13. The way back returns the same points for
    // each of the five sizes.
    for (const Case& c : cases) {
        EXPECT_EQ(report::form_font_height(c.points), c.height);
        EXPECT_EQ(report::form_font_points(c.height), c.points);
    }
    // Heights outside the offered sizes are brought to the nearest end: 40 would be 30 points and
    // becomes 10, while 2 would be 1.5 and becomes 6. The sign is ignored.
    EXPECT_EQ(report::form_font_points(-40), 10);
    EXPECT_EQ(report::form_font_points(2), 6);
}

class FontTest : public ReportTest {};

TEST_F(FontTest, OffersTheListedFacesOfSixToTenPointsStartingOnTheFormFont) {
    open_records(1);
    report::FontDialog dialog(definition.font, nullptr);
    QComboBox* sizes = dialog.size_box();
    ASSERT_EQ(sizes->count(), 5);
    EXPECT_EQ(sizes->itemText(0), "6");
    EXPECT_EQ(sizes->itemText(4), "10");
    EXPECT_EQ(sizes->currentText(), "10");
    EXPECT_TRUE(dialog.bold_box()->isChecked());
    EXPECT_FALSE(dialog.italic_box()->isChecked());
    // The faces are those the filter keeps of what is installed, and the
    // file's face, heading them when it is not among them.
    const QStringList listed = report::listed_faces(report::installed_faces());
    QStringList faces_shown;
    for (int i = 0; i < dialog.face_box()->count(); ++i) faces_shown << dialog.face_box()->itemText(i);
    const QString file_face = from_windows1252(definition.font.face_name());
    // The face in the header is held as Windows-1252 bytes, so it is converted before it is
    // compared with the text of the box, and upper and lower case count as equal.
    EXPECT_EQ(dialog.face_box()->currentText().compare(file_face, Qt::CaseInsensitive), 0);
    // The extra entry for the file's own face has to come off first, or the comparison would
    // depend on which fonts the machine has.
    if (!listed.contains(file_face, Qt::CaseInsensitive)) faces_shown.removeFirst();
    EXPECT_EQ(faces_shown, listed);
    FormFont unchanged = dialog.chosen();
    // A dialog nobody touched must give back the same font. The height goes to points and back on
    // the way, from -13 to 10 and again to -13.
    EXPECT_EQ(unchanged.height, -13);
    EXPECT_EQ(unchanged.weight, 700);
    EXPECT_EQ(unchanged.face_name(), definition.font.face_name());
}

// The filter on face descriptions as the font database could give them.
TEST(FontFaces, OnlyScalableTextFacesOfWindows1252OnceAndNoAliases) {
    // A face that passes the filter: it resolves to its own name, is scalable, covers the
    // character set and is no symbol font.
    auto text = [](const QString& family) { return report::FaceDescription{family, family, true, false, true}; };
    // Changes a single property of a face that would otherwise pass, so when such a face is
    // missing from the result, that property is the reason.
    auto with = [&text](const QString& family, auto change) {
        report::FaceDescription face = text(family);
        change(face);
        return face;
    };
    const std::vector<report::FaceDescription> faces = {
        text("Liberation Sans"),
        text("Nimbus Sans [urw]"),
        text("Nimbus Sans [UKWN]"),  // the same family from another foundry
        with("Sans Serif", [](auto& f) { f.resolves_to = "DejaVu Sans"; }),
        with("Monospace", [](auto& f) { f.resolves_to = "DejaVu Sans Mono"; }),
        // Symbol fonts seem to hold the Latin letters through their symbol map.
        with("Standard Symbols PS", [](auto& f) { f.symbol = true; }),
        with("D050000L [urw]", [](auto& f) { f.symbol = true; }),
        with("DejaVu Math TeX Gyre", [](auto& f) { f.covers_windows1252 = false; }),
        with("Fixed", [](auto& f) { f.scalable = false; }),
        text(QString::fromUtf8("\xe6\x80\x9d\xe6\xba\x90\xe9\xbb\x91\xe4\xbd\x93")),  // no Windows-1252 name
        text(QString(31, QLatin1Char('L'))),
        text(QString(32, QLatin1Char('M'))),  // longer than the header keeps
        text(QString::fromUtf8("Caf\xc3\xa9 Serif")),
        text("apex Gothic"),
        text(""),
    };
    // The result is sorted without regard to case: "apex Gothic" leads, though its small letter
    // would put it last by character code. The name of 31 characters stays and the one of 32 goes,
    // and the two foundries' Nimbus Sans appear once, without their brackets.
    EXPECT_EQ(report::listed_faces(faces),
              QStringList({"apex Gothic", QString::fromUtf8("Caf\xc3\xa9 Serif"), "Liberation Sans",
                           QString(31, QLatin1Char('L')), "Nimbus Sans"}));
    EXPECT_EQ(report::plain_family("Nimbus Sans [urw]"), "Nimbus Sans");
    EXPECT_EQ(report::plain_family("Nimbus Sans"), "Nimbus Sans");
}

TEST_F(FontTest, AFaceThatIsNotInstalledIsKeptAndItsStandInNamed) {
    open_records(2);
    const QString absent = QStringLiteral("Frobozz Grotesque");
    definition.font.set_face_name("Frobozz Grotesque");
    const QString stand_in = report::standing_in_for(absent);
    // On a machine that had this face installed nothing would stand in for it, and the checks
    // below would mean nothing, so the test stops here.
    ASSERT_NE(stand_in, absent);
    {
        report::FontDialog dialog(definition.font, nullptr);
        QComboBox* faces = dialog.face_box();
        EXPECT_EQ(faces->currentIndex(), 0);
        EXPECT_EQ(faces->currentText(), absent);
        // The dialog is never shown, so isVisible would be false for every part of it. isHidden
        // tells whether the note itself was hidden.
        EXPECT_FALSE(dialog.stand_in_note()->isHidden());
        EXPECT_TRUE(dialog.stand_in_note()->text().contains(stand_in)) << dialog.stand_in_note()->text().toStdString();
        EXPECT_TRUE(dialog.stand_in_note()->text().contains(absent));
        // Another face, chosen, is the face; the note goes.
        if (faces->count() > 1) {
            faces->setCurrentIndex(1);
            EXPECT_EQ(dialog.chosen().face_name(), faces->itemText(1).toStdString());
            EXPECT_TRUE(dialog.stand_in_note()->isHidden());
            faces->setCurrentIndex(0);
            EXPECT_FALSE(dialog.stand_in_note()->isHidden());
        }
    }

    // A header that names no face keeps naming none.
    {
        FormFont nameless = definition.font;
        nameless.set_face_name("");
        report::FontDialog dialog(nameless, nullptr);
        EXPECT_EQ(dialog.face_box()->currentIndex(), 0);
        EXPECT_TRUE(dialog.stand_in_note()->text().contains(report::standing_in_for("")));
        EXPECT_EQ(dialog.chosen().face_name(), "");
    }

    // Only the size changed: the header keeps the file's face.
    test_support::when_modal([](QWidget* w) {
        auto* d = static_cast<report::FontDialog*>(w);
        d->size_box()->setCurrentIndex(2);
        d->accept();
    });
    report::font_command(host);
    EXPECT_EQ(definition.font.face_name(), "Frobozz Grotesque");
    ASSERT_TRUE(save());
    FormDefinition reopened;
    InventoryFile again;
    // A new file object with nothing but the path set makes sure that the values checked next come
    // from the disk and not from the fixture's own definition.
    again.path = file.path;
    ASSERT_TRUE(load_form_definition(services, again, reopened));
    EXPECT_EQ(reopened.font.face_name(), "Frobozz Grotesque");
    EXPECT_EQ(reopened.font.height, -11);

    // The printed list's columns are measured in the face that stands in.
    FormFont standing = definition.font;
    std::string stand_in_bytes;
    ASSERT_TRUE(to_windows1252(stand_in, stand_in_bytes));
    standing.set_face_name(stand_in_bytes);
    const QFont printed = report::printer_font(definition.font, 600);
    // QFontInfo reports the font that was really matched, while QFont itself would just repeat the
    // name asked for. The foundry in brackets is taken off before comparing.
    EXPECT_EQ(report::plain_family(QFontInfo(printed).family()), stand_in);
    EXPECT_EQ(QFontMetrics(printed).averageCharWidth(),
              QFontMetrics(report::printer_font(standing, 600)).averageCharWidth());
}

TEST_F(FontTest, ChosenFontIsAppliedMarkedAndSurvivesSaveAndReopen) {
    open_records(2);
    // Any listed face other than the file's.
    QString other;
    for (const QString& face : report::listed_faces(report::installed_faces()))
        if (face.compare(from_windows1252(definition.font.face_name()), Qt::CaseInsensitive) != 0) other = face;
    test_support::when_modal([&other](QWidget* w) {
        auto* d = static_cast<report::FontDialog*>(w);
        d->size_box()->setCurrentIndex(2);  // 8 points
        d->bold_box()->setChecked(false);
        d->italic_box()->setChecked(true);
        if (!other.isEmpty()) d->face_box()->setCurrentText(other);
        d->accept();
    });
    // A copy of the name is taken before the command runs, because the command writes to the same
    // font.
    const std::string before(definition.font.face_name());
    report::font_command(host);
    const std::string face = other.isEmpty() ? before : other.toStdString();
    EXPECT_EQ(host.fonts_applied, 1);
    EXPECT_EQ(host.changes_marked, 1);
    // 8 points are a height of -11. The weight falls from 700 to 400 when bold is cleared, and
    // italic is stored as 1.
    EXPECT_EQ(definition.font.height, -11);
    EXPECT_EQ(definition.font.weight, 400);
    EXPECT_EQ(definition.font.italic, 1);
    EXPECT_EQ(definition.font.face_name(), face);

    ASSERT_TRUE(save());
    FormDefinition reopened;
    InventoryFile again;
    again.path = file.path;
    ASSERT_TRUE(load_form_definition(services, again, reopened));
    EXPECT_EQ(reopened.font.height, -11);
    EXPECT_EQ(reopened.font.weight, 400);
    EXPECT_EQ(reopened.font.italic, 1);
    EXPECT_EQ(reopened.font.face_name(), face);
}

TEST_F(FontTest, CancelChangesNothing) {
    open_records(1);
    FormFont before = definition.font;
    test_support::when_modal([](QWidget* w) {
        auto* d = static_cast<report::FontDialog*>(w);
        d->size_box()->setCurrentIndex(0);
        d->reject();
    });
    report::font_command(host);
    EXPECT_EQ(definition.font.height, before.height);
    // The stored face is compared as a whole here, not just the name read from it, so a rewrite
    // that left the same name would show too.
    EXPECT_EQ(definition.font.face, before.face);
    EXPECT_EQ(host.fonts_applied, 0);
    EXPECT_EQ(host.changes_marked, 0);
}

// ---- About box ---------------------------------------------------------------

TEST(AboutBox, OpensOnTheAboutViewWithItsPictureAndTexts) {
    report::AboutBox box(nullptr);
    // Parts of a window count as visible only while the window itself is shown, so the box has to
    // be on screen before these checks.
    box.show();
    EXPECT_EQ(box.windowTitle(), "About Belvane");
    EXPECT_EQ(box.title_text()->text(), "presenting\nBelvane\nv. 1.00");
    EXPECT_EQ(box.revision_text()->text(), "[ rev. 7 ]");
    EXPECT_TRUE(box.title_text()->isVisible());
    // The revision text is filled in from the start but hidden, so its content can be checked
    // before anyone reveals it.
    EXPECT_FALSE(box.revision_text()->isVisible());
    EXPECT_FALSE(box.text_box()->isVisible());
    EXPECT_TRUE(box.ok_button()->isDefault());
    // The button of the view on display is disabled, while those of the other two views can be
    // used.
    EXPECT_FALSE(box.about_button()->isEnabled());
    EXPECT_TRUE(box.warranty_button()->isEnabled());
    EXPECT_TRUE(box.makers_button()->isEnabled());
    QPixmap picture = report::about_bitmap();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(200, 60));
    EXPECT_FALSE(report::text_resource(report::TEXT_WARRANTY).isEmpty());
    EXPECT_FALSE(report::text_resource(report::TEXT_MAKERS).isEmpty());
    // An identifier that names no text gives an empty string and no error.
    EXPECT_TRUE(report::text_resource(102).isEmpty());
}

TEST(AboutBox, WarrantyThenMakersThenAboutReturnsToTheFirstView) {
    report::AboutBox box(nullptr);
    box.show();
    click(box.warranty_button());
    EXPECT_FALSE(box.title_text()->isVisible());
    EXPECT_FALSE(box.maker_line(0)->isVisible());
    EXPECT_TRUE(box.maker_line(2)->isVisible());
    EXPECT_TRUE(box.text_box()->isVisible());
    EXPECT_TRUE(box.text_box()->isReadOnly());
    EXPECT_EQ(box.text_box()->toPlainText(), report::text_resource(report::TEXT_WARRANTY));
    EXPECT_FALSE(box.warranty_button()->isEnabled());
    EXPECT_TRUE(box.makers_button()->isEnabled());
    EXPECT_TRUE(box.about_button()->isEnabled());
    // The revision button works on the first view alone; while a text is shown it is disabled, so
    // the hidden state cannot be switched unseen.
    EXPECT_FALSE(box.revision_button()->isEnabled());
    EXPECT_TRUE(box.ok_button()->isDefault());

    click(box.makers_button());
    // Both texts share one box, whose content is replaced, so moving straight from one to the
    // other must leave nothing of the first.
    EXPECT_EQ(box.text_box()->toPlainText(), report::text_resource(report::TEXT_MAKERS));
    EXPECT_TRUE(box.warranty_button()->isEnabled());
    EXPECT_FALSE(box.makers_button()->isEnabled());

    click(box.about_button());
    EXPECT_TRUE(box.title_text()->isVisible());
    EXPECT_FALSE(box.text_box()->isVisible());
    EXPECT_FALSE(box.revision_text()->isVisible());
    EXPECT_FALSE(box.about_button()->isEnabled());
    EXPECT_TRUE(box.revision_button()->isEnabled());
}

TEST(AboutBox, HiddenButtonTogglesTheRevisionAnOddNumberOfTimes) {
    report::AboutBox box(nullptr);
    box.show();
    // Each click turns the text over: on, off, and on again after the third, which is the state
    // that the visit to the warranty text has to preserve.
    click(box.revision_button());
    EXPECT_TRUE(box.revision_text()->isVisible());
    click(box.revision_button());
    EXPECT_FALSE(box.revision_text()->isVisible());
    click(box.revision_button());
    // It stays on through a visit to a text and back.
    click(box.warranty_button());
    // The view hides the text without forgetting that it was switched on, so going back brings it
    // out again.
    EXPECT_FALSE(box.revision_text()->isVisible());
    click(box.about_button());
    EXPECT_TRUE(box.revision_text()->isVisible());
    // A new box starts without it.
    report::AboutBox next(nullptr);
    next.show();
    EXPECT_FALSE(next.revision_text()->isVisible());
    // The flag is checked besides the visibility, because the text can also be hidden by the view
    // while the flag is on. The state belongs to one box and is not shared between boxes.
    EXPECT_FALSE(next.revision_shown());
}

}  // namespace
}  // namespace belvane
