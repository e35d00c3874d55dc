// The help document against the context numbers the dialogs open it at.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include "report/list_layout_dialog.h"
#include "report/list_view_dialog.h"
#include "select/dialogs/selection_dialogs.h"
#include "select/dialogs/sort_dialog.h"
#include "window/launch.h"

namespace {

TEST(HelpDocument, HoldsATopicForEveryDialogContext) {
    int argc = 1;
    char name[] = "belvane_window_review_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QFile help(belvane::window::help_document_path());
    ASSERT_TRUE(help.open(QIODevice::ReadOnly)) << help.fileName().toStdString();
    const QByteArray document = help.readAll();
    EXPECT_TRUE(document.contains("id=\"contents\""));
    for (int context : {belvane::dialogs::HELP_SELECT_BY_KEY, belvane::dialogs::HELP_SELECT_BY_RANGE,
                        belvane::dialogs::HELP_SORT, belvane::report::HELP_LIST_LAYOUT,
                        belvane::report::HELP_LIST_VIEW})
        EXPECT_TRUE(document.contains("id=\"" + QByteArray::number(context) + "\"")) << context;
}

}  // namespace
