// The one headless platform a fuzz target draws on, set up on first use.
#pragma once

#include "platform/headless.h"
#include "screen/graphics_start.h"

inline HeadlessPlatform& fuzz_host() {
    static HeadlessPlatform* host = [] {
        auto* h = new HeadlessPlatform;
        h->install();
        graphics_start();
        return h;
    }();
    return *host;
}
