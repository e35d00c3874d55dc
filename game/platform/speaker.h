// The PC speaker: one square wave of a given frequency, on until switched off.
// On the PC the frequency is the timer chip's input clock / the divisor of
// timer channel 2; callers compute that divisor and hand over the frequency.
#pragma once

#include "platform/clock.h"

class Speaker {
public:
    virtual ~Speaker() = default;
    // Starts (or retunes) the square wave; a frequency of 0 or less is off.
    virtual void on(double frequency_hz) = 0;
    virtual void off() = 0;
};

// The frequency timer channel 2 produces for a 16-bit divisor (0 counts 65536).
inline double speaker_frequency_for_divisor(unsigned divisor) {
    divisor &= 0xFFFF;
    return PIT_INPUT_HZ / (divisor == 0 ? 65536.0 : static_cast<double>(divisor));
}
