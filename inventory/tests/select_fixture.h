// A small data file for the selection and sorting tests: records written
// byte for byte behind a short header, an index that can be put in any order,
// and the services of a run with scripted answers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "store/data_file.h"
#include "store/faulty_file_system.h"
#include "store/form_definition.h"
#include "store/scripted_messages.h"

namespace belvane::testing {

// The kinds of the built-in form's 17 fields.
inline constexpr std::string_view FORM_LETTERS = "PPEEEEPEEADEPDAAP";
inline constexpr int CATEGORY = 0, ITEM = 2, COLOR = 6, YEAR = 7, PRICE = 9, BOUGHT = 10;

class DataFileFixture : public ::testing::Test {
protected:
    DataFileFixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "belvane-select-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        file.path = dir_ + "/TEST.BVN";
        file.title = "TEST.BVN";
        definition.field_count = static_cast<int>(FORM_LETTERS.size());
        for (std::size_t i = 0; i < FORM_LETTERS.size(); ++i) definition.fields[i].letter = FORM_LETTERS[i];
        bytes_ = "QT_Belvane\n1\n0\n2 3 4 10 9 \n-13\n700\n0\nArial\n~";
        file.data_start = static_cast<std::int32_t>(bytes_.size() - 1);
    }
    ~DataFileFixture() override { std::filesystem::remove_all(dir_); }

    // Appends a record with the given field values (others empty); returns its number.
    int add(std::map<int, std::string> values, const std::string& description = "") {
        offsets_.push_back(static_cast<std::int32_t>(bytes_.size()));
        for (int i = 0; i < definition.field_count; ++i) bytes_ += values[i] + "\n";
        bytes_ += description + "~";
        return static_cast<int>(offsets_.size()) - 1;
    }
    // Records holding only `field`, one per value, numbered from 0 in order.
    void add_values(int field, const std::vector<std::string>& values) {
        for (const std::string& v : values) add({{field, v}});
    }
    // Bytes no index entry points at, as superseded copies leave behind.
    void pad(std::size_t count) { bytes_.append(count, 'x'); }

    // Writes the file and makes the index the records in `order` (all of
    // them by default), the first `selected` of them selected.
    void write(std::vector<int> order = {}, int selected = -1) {
        if (order.empty())
            for (int k = 0; k < static_cast<int>(offsets_.size()); ++k) order.push_back(k);
        std::ofstream(file.path, std::ios::binary) << bytes_;
        file.index.clear();
        for (std::size_t k = 0; k < order.size(); ++k)
            file.index[static_cast<int>(k)] = offsets_[static_cast<std::size_t>(order[k])];
        file.total_count = static_cast<std::int16_t>(order.size());
        file.selected_count = selected < 0 ? file.total_count : static_cast<std::int16_t>(selected);
        file.saved_length = static_cast<std::int32_t>(bytes_.size());
    }

    // The index as record numbers, up to total_count.
    std::vector<int> order() const {
        std::vector<int> numbers;
        for (int k = 0; k < file.total_count; ++k) {
            int n = -1;
            for (std::size_t r = 0; r < offsets_.size(); ++r)
                if (offsets_[r] == file.index[k]) n = static_cast<int>(r);
            numbers.push_back(n);
        }
        return numbers;
    }
    std::vector<int> selection() const {
        std::vector<int> all = order();
        all.resize(static_cast<std::size_t>(file.selected_count));
        return all;
    }

    PosixFileSystem posix;
    FaultyFileSystem faulty{posix};
    ScriptedMessages messages;
    HeapMemory memory;
    Services services{faulty, messages, memory};
    InventoryFile file;
    FormDefinition definition;

private:
    std::string dir_;
    std::string bytes_;
    std::vector<std::int32_t> offsets_;
};

}  // namespace belvane::testing
