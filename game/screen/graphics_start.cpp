#include "screen/graphics_start.h"

#include <cstdio>
#include <memory>
#include <new>

#include "platform/graphics.h"
#include "screen/image_library.h"
#include "screen/screen_run.h"

bool graphics_start() {
    picture_reader_set_display();
    // Allocated once and kept for the run; without it pictures go through the
    // reader's own small buffer.
    std::unique_ptr<std::uint8_t[]>& read_buffer = screen_run().picture_buffer;
    if (!read_buffer) read_buffer.reset(new (std::nothrow) std::uint8_t[PICTURE_BUFFER_SIZE]);
    picture_reader_set_buffer(read_buffer.get(), read_buffer ? PICTURE_BUFFER_SIZE : 0);

    int driver = EGA, mode = EGAHI;
    initgraph(&driver, &mode, "");
    if (const int error = graphresult(); error != grOk) {
        std::printf("\nGraphic error: %s\n", grapherrormsg(error));
        return false;
    }
    settextjustify(LEFT_TEXT, TOP_TEXT);
    return true;
}

void graphics_stop() { closegraph(); }
