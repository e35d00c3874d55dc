// Review checks of the main window: the help document against the context
// numbers the dialogs open it at, and commands run while the caret is still
// in a date field.
#include <QFile>
#include <QImage>
#include <QLabel>

#include "report/list_layout_dialog.h"
#include "report/list_view_dialog.h"
#include "select/dialogs/selection_dialogs.h"
#include "select/dialogs/sort_dialog.h"
#include "window/launch.h"
#include "window_fixture.h"

namespace belvane::window::test {
namespace {

constexpr int PURCHASE_DATE = 10;

TEST(HelpDocument, HoldsATopicForEveryDialogContext) {
    application();
    QFile help(help_document_path());
    ASSERT_TRUE(help.open(QIODevice::ReadOnly)) << help.fileName().toStdString();
    const QByteArray document = help.readAll();
    EXPECT_TRUE(document.contains("id=\"contents\""));
    for (int context : {dialogs::HELP_SELECT_BY_KEY, dialogs::HELP_SELECT_BY_RANGE, dialogs::HELP_SORT,
                        report::HELP_LIST_LAYOUT, report::HELP_LIST_VIEW})
        EXPECT_TRUE(document.contains("id=\"" + QByteArray::number(context) + "\"")) << context;
}

// An accelerator, a menu item or a button leaves the caret where it is, so
// the date being typed has not yet been normalised when the command starts.
TEST_F(WindowTest, ACommandRunWhileTypingADateWritesItNormalised) {
    make_inventory("three.BVN", 3);
    open("three.BVN");
    type(PURCHASE_DATE, "5-3-95");
    run(CMD_NEXT_RECORD);
    EXPECT_EQ(counter(COUNTER_NUMBER), "2");
    std::string bytes = read_bytes(path("three.BVN"));
    EXPECT_NE(bytes.find("\n05/03/95\n"), std::string::npos);
    EXPECT_EQ(bytes.find("5-3-95"), std::string::npos);

    focus_field(2);
    type(PURCHASE_DATE, "3/4/21");
    messages_.clear();
    run(CMD_SAVE);
    // Save asks nothing, and leaves the file saved and unmarked.
    EXPECT_TRUE(messages_.numbers().empty());
    EXPECT_EQ(title().toStdString(), "Belvane - three.BVN");
    EXPECT_FALSE(s().file.file_changed);
    bytes = read_bytes(path("three.BVN"));
    EXPECT_NE(bytes.find("\n03/04/21\n"), std::string::npos);
    EXPECT_EQ(bytes.find("\n3/4/21\n"), std::string::npos);
    EXPECT_EQ(form()->field_text(PURCHASE_DATE), "03/04/21");
}

// The counters' frames lie one pixel outside them on all four sides: the
// number and the count look sunk in, the total looks raised.
TEST_F(WindowTest, CounterFramesLieOnePixelOutsideEachCounter) {
    run(CMD_NEW);
    const QImage client = w().centralWidget()->grab().toImage();
    const QColor gray(128, 128, 128), black(0, 0, 0);
    for (int id : {COUNTER_NUMBER, COUNTER_FOUND, COUNTER_TOTAL}) {
        const QRect r = w().counter(id)->geometry();
        const bool raised = id == COUNTER_TOTAL;
        const int mid_x = r.center().x(), mid_y = r.center().y();
        EXPECT_EQ(client.pixelColor(r.left() - 1, mid_y), raised ? black : gray) << id;
        EXPECT_EQ(client.pixelColor(mid_x, r.top() - 1), raised ? black : gray) << id;
        EXPECT_EQ(client.pixelColor(r.right() + 1, mid_y), raised ? gray : black) << id;
        EXPECT_EQ(client.pixelColor(mid_x, r.bottom() + 1), raised ? gray : black) << id;
    }
}

// The panels' edges: raised ones white above and left and black below and
// right, sunken ones the other way round, two rings deep at this scale; the
// later, darker side wins at the two corners where they meet.
TEST_F(WindowTest, PanelsAreBevelledTwoPixelsDeep) {
    const QColor white(255, 255, 255), black(0, 0, 0);
    auto expect_bevel = [&](QWidget* panel, bool sunken, const char* name) {
        ASSERT_TRUE(panel) << name;
        const QImage image = panel->grab().toImage();
        const QColor light = sunken ? black : white, dark = sunken ? white : black;
        const int w = image.width(), h = image.height();
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(image.pixelColor(w / 2, i), light) << name << " top " << i;
            EXPECT_EQ(image.pixelColor(i, h / 2), light) << name << " left " << i;
            EXPECT_EQ(image.pixelColor(w / 2, h - 1 - i), dark) << name << " bottom " << i;
            EXPECT_EQ(image.pixelColor(w - 1 - i, h / 2), dark) << name << " right " << i;
            EXPECT_EQ(image.pixelColor(i, h - 1 - i), dark) << name << " bottom left " << i;
            EXPECT_EQ(image.pixelColor(w - 1 - i, i), dark) << name << " top right " << i;
        }
        EXPECT_NE(image.pixelColor(w / 2, 2), light) << name << " a third ring";
    };
    expect_bevel(w().findChild<LargePanel*>(), true, "large panel");
    expect_bevel(w().findChild<NavPad*>(), false, "pad");
    run(CMD_NEW);
    const QList<BevelPanel*> panels = w().findChildren<BevelPanel*>();
    ASSERT_EQ(panels.size(), 2);
    for (BevelPanel* panel : panels) expect_bevel(panel, false, "form panel");
}

// Picking from a pick list the choice the box already shows changes
// nothing, so nothing is marked; picking another one is a change.
TEST_F(WindowTest, PickingTheChoiceAlreadyShownMarksNothing) {
    make_inventory("three.BVN", 3);
    open("three.BVN");
    QComboBox* category = form()->combo(0);
    ASSERT_TRUE(category);
    focus_field(0);
    const int books = category->findText("Books");
    ASSERT_GE(books, 0);
    emit category->activated(books);
    QApplication::processEvents();
    EXPECT_FALSE(s().file.record_changed);
    EXPECT_EQ(title().toStdString(), "Belvane - three.BVN");

    const int other = books == 0 ? 1 : 0;
    category->setCurrentIndex(other);
    emit category->activated(other);
    QApplication::processEvents();
    EXPECT_TRUE(s().file.record_changed);
    EXPECT_EQ(title().toStdString(), "Belvane - three.BVN*");
}

// Edit > Delete clears the selection only, in a field as in the description.
TEST_F(WindowTest, DeleteCommandClearsOnlyTheSelection) {
    run(CMD_NEW);
    type(2, "abc");
    auto* edit = qobject_cast<QLineEdit*>(form()->focus_box(2));
    ASSERT_TRUE(edit);
    edit->setCursorPosition(1);
    run(CMD_CLEAR);
    EXPECT_EQ(form()->field_text(2), "abc");
    edit->setSelection(1, 1);
    run(CMD_CLEAR);
    EXPECT_EQ(form()->field_text(2), "ac");
}

}  // namespace
}  // namespace belvane::window::test
