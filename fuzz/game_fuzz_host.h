// The one headless platform a fuzz target draws on, set up on first use.
#pragma once

#include <cstdlib>

#include "platform/headless.h"
#include "screen/graphics_start.h"

inline HeadlessPlatform& fuzz_host() {
    static HeadlessPlatform* host = [] {
        auto* h = new HeadlessPlatform;
        h->install();
        if (!graphics_start()) std::abort();
        return h;
    }();
    return *host;
}
