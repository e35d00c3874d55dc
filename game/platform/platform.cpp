#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>

namespace {
Platform installed;
}

void set_platform(const Platform& services) { installed = services; }

const Platform& platform() { return installed; }

void end_program(int code) {
    std::fflush(stdout);
    std::exit(code);
}
