// A scratch directory with the store's services wired to real files behind a
// fault-injecting file system, a scripted message sink and heap memory.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "store/data_file.h"
#include "store/faulty_file_system.h"
#include "store/form_definition.h"
#include "store/scripted_messages.h"

namespace belvane::test_support {

inline std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_bytes(const std::string& path, std::string_view data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

inline bool file_exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// The header of a new file: the RECORD lines, LF-ended, then "~".
inline std::string new_file_bytes() {
    std::string out;
    DefinitionText text;
    std::string line;
    open_definition_text(text);
    while (read_definition_line(text, line, DEFINITION_LINE_MAX)) out += line + "\n";
    return out + "~";
}

// One record of the 17-field form: the given leading fields, the rest empty.
inline std::string record(std::initializer_list<std::string_view> leading, std::string_view description = "") {
    std::string out;
    int i = 0;
    for (std::string_view v : leading) {
        out += v;
        out += '\n';
        ++i;
    }
    for (; i < resources::FIELD_COUNT; ++i) out += '\n';
    out += description;
    return out + "~";
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/belvane-store-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        dir = made;
    }
    void TearDown() override {
        std::string command = "rm -rf '" + dir + "'";
        if (std::system(command.c_str()) != 0) ADD_FAILURE() << "could not remove " << dir;
    }

    std::string path_of(std::string_view name) const { return dir + "/" + std::string(name); }

    // The save copies ("TEMP.BK", "TEMP-<process>-<n>.BK") in the scratch
    // directory and the folders below it.
    std::vector<std::string> copies_left() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            std::string name = entry.path().filename().string();
            if (name.rfind("TEMP", 0) == 0 && name.size() > 3 && name.substr(name.size() - 3) == ".BK")
                found.push_back(entry.path().string());
        }
        return found;
    }

    // Writes `bytes` as a data file and opens it as the program does: form
    // definition, then index.
    bool open_bytes(std::string_view bytes, std::string_view name = "HOME.BVN") {
        file = InventoryFile{};
        file.path = path_of(name);
        file.title = std::string(name);
        write_bytes(file.path, bytes);
        return load_form_definition(services, file, definition) && build_index(services, file);
    }

    // The record shown, as the form would hold it.
    RecordValues values(std::initializer_list<std::string_view> leading, std::string_view description = "") const {
        RecordValues v;
        int i = 0;
        for (std::string_view text : leading) v.set_field(i++, text);
        v.set_description(description);
        return v;
    }

    // The steps of Save on disk, through any link to the file it names.
    bool save() { return save_compact(services, file, definition, shown, file.path); }

    std::string dir;
    PosixFileSystem posix;
    FaultyFileSystem files{posix};
    ScriptedMessages messages;
    HeapMemory memory;
    Services services{files, messages, memory};
    InventoryFile file;
    FormDefinition definition;
    RecordValues shown;
};

}  // namespace belvane::test_support
