// What the fault loop and the crash test share: a scratch directory that is
// also the current directory (New creates its file there), the file commands
// wired to a fault-injecting file system, a form that holds what the user
// typed, and the checks of a data file's bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <unistd.h>

#include "store/faulty_file_system.h"
#include "store/file_operations.h"
#include "store/scripted_messages.h"

namespace belvane::reliability {

inline std::optional<std::string> bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void put_bytes(const std::string& path, std::string_view data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// Whether `tail` is nothing but whole records of `fields` field lines: what
// may follow the saved part of a data file (appended copies), never a piece
// of one.
inline bool whole_records(std::string_view tail, int fields) {
    while (!tail.empty()) {
        for (int i = 0; i < fields; ++i) {
            std::size_t end = tail.find('\n');
            if (end == std::string_view::npos || tail.substr(0, end).find(RECORD_END) != std::string_view::npos)
                return false;
            tail.remove_prefix(end + 1);
        }
        std::size_t end = tail.find(RECORD_END);
        if (end == std::string_view::npos) return false;
        tail.remove_prefix(end + 1);
    }
    return true;
}

// The record form as far as the file commands see it: it shows what it is
// given and hands back what the user typed.
class TypedForm final : public FormWindow {
public:
    FileSession* session = nullptr;
    bool exists = false;
    RecordValues typed;

    bool form_exists() const override { return exists; }
    void build_form() override { exists = true; }
    void fill_form(const FormDefinition&) override {}
    void take_down_form() override { exists = false; }
    void focus_first_field() override {}
    bool check_record() override { return true; }
    void show_record(const RecordValues& values) override { typed = values; }
    void read_form(RecordValues& values) const override { values = typed; }
    void read_pick_lists(FormDefinition&) const override {}
    void set_title(const std::string&) override {}
    void show_counters(int, int, int) override {}
    void show_record_number(int) override {}
    void enable_menus(bool, bool, bool) override {}
    void redraw_pad() override {}
    void set_wait_cursor(bool) override {}
    // The empty first record of a new file.
    void add_record() override {
        InventoryFile& f = session->file;
        f.index[f.current] = NEW_RECORD;
        ++f.selected_count;
        ++f.total_count;
        blank_values(session->definition, typed);
        mark_changed(*session, true);
    }
};

// The user picks the same names every time.
class FixedDialogs final : public FileDialogs {
public:
    std::optional<ChosenFile> open_choice, save_choice;

    std::optional<ChosenFile> choose_file_to_open(std::string_view, std::string_view, std::string_view) override {
        return open_choice;
    }
    std::optional<ChosenFile> choose_file_to_save(std::string_view, std::string_view, std::string_view) override {
        return save_choice;
    }
};

// A fresh scratch directory, entered for the rig's lifetime.
class ScratchDirectory {
public:
    ScratchDirectory() {
        char pattern[] = "/tmp/belvane-reliability-XXXXXX";
        if (!::mkdtemp(pattern)) std::abort();
        path_ = pattern;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~ScratchDirectory() {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

private:
    std::string path_;
    std::filesystem::path previous_;
};

// The file commands over the real files behind a FaultyFileSystem.
struct Commands {
    PosixFileSystem posix;
    FaultyFileSystem files{posix};
    ScriptedMessages messages;
    HeapMemory memory;
    Services services{files, messages, memory};
    FixedDialogs dialogs;
    TypedForm form;
    FileSession session{services, dialogs, form};

    Commands() { form.session = &session; }
};

// Commands in a fresh scratch directory of their own.
struct Rig : Commands {
    ScratchDirectory dir;

    ChosenFile chosen(std::string_view name) const { return {dir / name, std::string(name)}; }
};

}  // namespace belvane::reliability
