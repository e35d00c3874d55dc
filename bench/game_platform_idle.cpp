// CPU time and peak memory of the SDL back end while the game idles for 10
// seconds in wait_key_or_ticks, in a real window on a virtual X server. Run
// without a display, it starts itself again under xvfb-run.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sdl/sdl_platform.h"
#include "screen/graphics_start.h"
#include "screen/tile_grid.h"
#include "timing/timing.h"

namespace {

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (!(argc == 2 && std::strcmp(argv[1], "--in-window") == 0)) {
        const std::string command =
            std::string("xvfb-run -a -s \"-screen 0 1280x1024x24\" ") + argv[0] + " --in-window";
        return std::system(command.c_str()) == 0 ? 0 : 1;
    }
    SdlPlatform sdl;
    sdl.install();
    if (!graphics_start()) return 1;
    fill_box(1, 0, 0, 639, 349);
    draw_text(200, 160, 14, "Idling for 10 seconds");
    wait_key_or_ticks(5);  // the first frame, and audio start-up

    const double cpu_before = cpu_seconds();
    const auto wall_before = std::chrono::steady_clock::now();
    const int key = wait_key_or_ticks(182);  // 10 seconds
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count();
    const double cpu = cpu_seconds() - cpu_before;
    graphics_stop();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("idle in wait_key_or_ticks: %.2f s wall, %.3f s CPU, %.2f %% of one core (target: under 3 %%)%s\n",
                wall, cpu, 100.0 * cpu / wall, key ? " [a key cut it short]" : "");
    std::printf("frames presented: %llu\n", static_cast<unsigned long long>(sdl.frames_presented()));
    std::printf("peak memory: %.1f MB (target: under 80 MB)\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
