// The round fixture with a private folder that is both the current
// directory and, unless a test unsets it, the VORN directory.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/score_table.h"
#include "files/settings_file.h"
#include "flow/menu.h"
#include "flow/scores.h"
#include "round_fixture.h"
#include "screen/sparkles.h"

// A result of the score table as a test puts it into "result.srt".
inline ScoreRecord record(std::uint32_t score, int objects = 4, int stacks = 3, const char* name = "X") {
    ScoreRecord r;
    r.score = score;
    r.settings.n_objects = static_cast<std::int16_t>(objects);
    r.settings.n_stacks = static_cast<std::int16_t>(stacks);
    r.stacks = 1;
    r.year = 1993;
    r.month = 2;
    r.day = 3;
    std::strncpy(r.name, name, SCORE_NAME_LENGTH);
    return r;
}

// The bytes of a score file holding `records`.
inline std::string bytes_of(const std::vector<ScoreRecord>& records) {
    std::string out;
    for (const ScoreRecord& r : records) out.append(reinterpret_cast<const char*>(&r), sizeof r);
    return out;
}

class FlowTest : public RoundTest {
protected:
    static constexpr std::uint32_t KEY_SPACING = 5;
    std::filesystem::path dir;
    std::filesystem::path old_cwd;

    void SetUp() override {
        RoundTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("tarvik-flow-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        old_cwd = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        ::setenv("VORN", dir.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("VORN");
        std::filesystem::current_path(old_cwd);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
        RoundTest::TearDown();
    }

    std::string path(const std::string& name) const { return (dir / name).string(); }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Keys as a person types them, a few ticks apart: every wait for a key
    // first drops the keys already waiting, and so does the error beep.
    void type_keys(std::initializer_list<int> keys, int first_delay = 3) {
        std::uint32_t at = now() + static_cast<std::uint32_t>(first_delay);
        for (int k : keys) {
            host.push_key(k, at);
            at += KEY_SPACING;
        }
    }
    void type_text(const std::string& text) {
        std::uint32_t at = now() + 3;
        for (char c : text) {
            host.push_key(static_cast<unsigned char>(c), at);
            at += KEY_SPACING;
        }
    }
    Display& display() { return host.display; }
    bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
    int error_beeps() const {
        int n = 0;
        for (double f : tones())
            if (f == tone_frequency(300)) ++n;
        return n;
    }
};
