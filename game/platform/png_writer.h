// A PNG of a display page in its palette colours (8-bit RGB, stored deflate
// blocks: no compression library needed).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display.h"

std::vector<std::uint8_t> encode_page_png(const Display& display, int page);
bool write_page_png(const Display& display, int page, const std::string& path);
