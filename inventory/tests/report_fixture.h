// A data file of inventory records in a scratch directory, opened as the
// program opens it, behind a ReportHost that records what the commands ask
// of the main window (report_qt_main.cpp makes the application); the print dialog is answered by the test, printing
// to a PDF file.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPrinter>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "report/qt/print_settings.h"
#include "report/qt/report_host.h"
#include "report_qt_helpers.h"
#include "store_fixture.h"

namespace belvane::test_support {

class ReportTest;

// The main window as the report commands see it, over the fixture's file.
class TestHost final : public report::ReportHost {
public:
    explicit TestHost(ReportTest& test) : test_(test) {}

    QWidget* owner() override { return owner_window.get(); }
    Services& services() override;
    InventoryFile& file() override;
    FormDefinition& definition() override;
    RecordValues& shown_values() override;
    report::PrintSettings& print_settings() override { return settings; }
    QString window_title() const override { return title; }
    QFont form_font() const override {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(13);
        font.setBold(true);
        return font;
    }
    int description_wrap_width() const override { return wrap_width; }
    bool check_and_write() override {
        ++checks;
        return check_passes;
    }
    void mark_changed() override { ++changes_marked; }
    void show_current_record() override;
    void apply_form_font() override { ++fonts_applied; }
    void show_help(int context) override { help_contexts.push_back(context); }
    void restore_focus() override { ++focus_restored; }

    std::unique_ptr<QWidget> owner_window = std::make_unique<QWidget>();
    report::PrintSettings settings;
    QString title = QStringLiteral("Belvane - HOME.BVN");
    int wrap_width = 455;
    bool check_passes = true;
    int checks = 0;
    int changes_marked = 0;
    int fonts_applied = 0;
    int focus_restored = 0;
    std::vector<int> shown_current;
    std::vector<int> help_contexts;

private:
    ReportTest& test_;
};

class ReportTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        pdf = path_of("out.pdf");
        host.settings.set_dialog_runner([this](QPrinter& printer, report::PrintDialogKind kind, QWidget*) {
            dialog_kinds.push_back(kind);
            if (!print_answer) return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf));
            printer.setCopyCount(copies);
            printer.setCollateCopies(collate);
            return true;
        });
    }

    // A file of `count` records: "Item 001", "Item 002", ... with a maker,
    // a model, a date and a price.
    void open_records(int count) {
        std::string bytes = new_file_bytes();
        for (int i = 1; i <= count; ++i) {
            char name[16], price[16], date[16];
            std::snprintf(name, sizeof name, "Item %03d", i);
            std::snprintf(price, sizeof price, "%d.%02d", i * 7, i % 100);
            std::snprintf(date, sizeof date, "%02d/%02d/95", i % 12 + 1, i % 28 + 1);
            bytes += record({"Furniture", "Den", name, "Maker", "M-1", "", "", "", "", price, date});
        }
        ASSERT_TRUE(open_bytes(bytes)) << ::testing::PrintToString(messages.numbers());
        ASSERT_EQ(file.selected_count, count);
    }

    // Every field of the form as a column, in field order.
    void list_all_fields() {
        for (int i = 0; i < resources::FIELD_COUNT; ++i)
            definition.layout.entry[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
    }

    std::string pdf_text(int page = 0) const {
        std::string pages = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
        return run("pdftotext -layout" + pages + " '" + pdf + "' -");
    }
    // Runs of blanks as one space, for comparing words and their order.
    static std::string single_spaced(const std::string& text) {
        std::string out;
        for (char c : text) {
            if (c == ' ' && !out.empty() && out.back() == ' ') continue;
            out += c;
        }
        return out;
    }
    int pdf_pages() const {
        std::string info = run("pdfinfo '" + pdf + "' 2>/dev/null");
        std::size_t at = info.find("Pages:");
        return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
    }

    friend class TestHost;
    TestHost host{*this};
    std::string pdf;
    bool print_answer = true;
    int copies = 1;
    bool collate = true;
    std::vector<report::PrintDialogKind> dialog_kinds;
};

inline Services& TestHost::services() { return test_.services; }
inline InventoryFile& TestHost::file() { return test_.file; }
inline FormDefinition& TestHost::definition() { return test_.definition; }
inline RecordValues& TestHost::shown_values() { return test_.shown; }
inline void TestHost::show_current_record() { shown_current.push_back(test_.file.current); }

}  // namespace belvane::test_support
