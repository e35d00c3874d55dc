// A fresh headless platform and a fresh run for each test, and
// files of the game's formats written to a private temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "assets/library_writer.h"
#include "flow/game_run.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/png_writer.h"
#include "screen/graphics_start.h"
#include "screen/image_library.h"
#include "screen/sprite_sheet.h"
#include "screen/tile_grid.h"
#include "timing/idle_handlers.h"
#include "timing/timing.h"

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() / ("tarvik-" + std::string(info->test_suite_name()) + "-" +
                                                         info->name() + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        reset_game_run();
        host = std::make_unique<HeadlessPlatform>();
        host->install();
    }
    void TearDown() override {
        reset_game_run();
        set_platform(Platform{});
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Writes the bytes to a file in the test's folder; returns its path.
    std::string file(const std::string& name, const ByteVector& bytes) {
        const std::string path = (dir_ / name).string();
        EXPECT_TRUE(write_bytes_to_file(path, bytes));
        return path;
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    Display& display() { return host->display; }

    std::unique_ptr<HeadlessPlatform> host;

private:
    std::filesystem::path dir_;
};

// An image of the given size whose colour varies with x and y, so that a
// misplaced byte shows.
inline IndexedImage pattern_image(int width, int height, int seed = 0) {
    IndexedImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.at(x, y) = static_cast<std::uint8_t>((x * 7 + y * 3 + seed + x / 9) % 16);
    return image;
}
