#include "timing/keys.h"

#include "platform/platform.h"
#include "timing/idle_handlers.h"

int poll_key() {
    // The keypad needs no Num Lock handling: the platform reports cursor keys
    // as such.
    const int key = platform().keyboard ? platform().keyboard->read_key() : 0;
    return run_idle_handlers(key);
}

void flush_keys() {
    if (platform().keyboard) platform().keyboard->flush();
}
