// A main window on the offscreen platform, in a scratch directory that is
// also the current directory (New creates UNTITLED.BVN there), with message
// boxes and file dialogs answered from scripts.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <unistd.h>

#include "store/data_file.h"
#include "store/faulty_file_system.h"
#include "store/file_operations.h"
#include "store/scripted_messages.h"
#include "window/commands.h"
#include "window/qt/main_window.h"

namespace belvane::window::test {

inline QApplication& application() {
    static int argc = 1;
    static char name[] = "belvane_window_tests";
    static char* argv[] = {name, nullptr};
    // Kept for the whole run and never destroyed: Qt's objects must not be
    // torn down by the exit handlers after the platform is gone.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// File dialogs that hand out the names a test queued, and count the asks.
class ScriptedDialogs final : public FileDialogs {
public:
    std::deque<std::optional<ChosenFile>> opens, saves;
    int open_asks = 0, save_asks = 0;

    std::optional<ChosenFile> choose_file_to_open(std::string_view, std::string_view, std::string_view) override {
        ++open_asks;
        return take(opens);
    }
    std::optional<ChosenFile> choose_file_to_save(std::string_view, std::string_view, std::string_view) override {
        ++save_asks;
        return take(saves);
    }

private:
    static std::optional<ChosenFile> take(std::deque<std::optional<ChosenFile>>& q) {
        if (q.empty()) return std::nullopt;
        auto v = q.front();
        q.pop_front();
        return v;
    }
};

inline std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        char pattern[] = "/tmp/belvane-window-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        old_dir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        window_ = std::make_unique<MainWindow>(Services{files_, messages_, memory_}, dialogs_);
        window_->set_url_opener([this](const QUrl& url) {
            opened_urls_.push_back(url);
            return true;
        });
        window_->show();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    void TearDown() override {
        window_.reset();
        std::filesystem::current_path(old_dir_);
        std::filesystem::remove_all(dir_);
    }

    MainWindow& w() { return *window_; }
    FileSession& s() { return window_->session(); }
    RecordForm* form() { return window_->form(); }
    QWidget* box(int field) { return form()->focus_box(field); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    QString title() const { return window_->windowTitle(); }
    QString counter(int id) { return window_->counter(id)->text(); }
    QWidget* focus() const { return QApplication::focusWidget(); }

    void run(int command) {
        window_->run_command(command);
        QApplication::processEvents();
    }

    void focus_field(int field) {
        box(field)->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }

    // Types into a field box as the keyboard would, after giving it the focus.
    void type(int field, const QString& text) {
        focus_field(field);
        QTest::keyClicks(box(field), text);
    }

    void key(QWidget* target, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(target, k, mods);
        QApplication::processEvents();
    }

    // A data file of `count` records; record k (from 1) has "Item k" as its
    // item name and "Books" as its category, then whatever `fill` sets.
    std::string make_inventory(const std::string& name, int count,
                               const std::function<void(int k, RecordValues&)>& fill = {}) {
        ScriptedMessages quiet;
        Services services{posix_, quiet, memory_};
        const std::string file_path = path(name);
        EXPECT_TRUE(create_file_at(services, file_path));
        InventoryFile f;
        f.path = file_path;
        FormDefinition d = built_in_definition();
        for (int k = 1; k <= count; ++k) {
            RecordValues v;
            blank_values(d, v);
            v.set_field(0, "Books");
            v.set_field(2, "Item " + std::to_string(k));
            if (fill) fill(k, v);
            EXPECT_TRUE(append_record(services, f, 0, d, v));
        }
        return file_path;
    }

    void open(const std::string& name) {
        dialogs_.opens.push_back(ChosenFile{path(name), name});
        run(CMD_OPEN);
    }

    // Shows record `number` (from 1) of the selection by pressing Next.
    void go_to(int number) {
        while (s().file.current + 1 < number) run(CMD_NEXT_RECORD);
    }

    PosixFileSystem posix_;
    FaultyFileSystem files_{posix_};
    ScriptedMessages messages_;
    HeapMemory memory_;
    ScriptedDialogs dialogs_;
    std::vector<QUrl> opened_urls_;
    std::filesystem::path dir_;
    std::filesystem::path old_dir_;
    std::unique_ptr<MainWindow> window_;
};

}  // namespace belvane::window::test
