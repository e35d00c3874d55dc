// The idle handler chain: the animations and the tune player advance one step
// at every key poll. Handlers are records registered by address; each
// carries the state its handler works on.
#pragma once

#include <cstdint>

// Passed to every handler once at shutdown, after which the chain is empty.
constexpr int SHUTDOWN_KEY = -1;
constexpr int MAX_IDLE_HANDLERS = 10;

struct IdleHandler {
    // Does one step; returns non-zero when it has finished. Given the
    // record's context and the poll's key (see key_filter), or SHUTDOWN_KEY.
    int (*handler)(void* context, int key) = nullptr;
    // What the handler works on, handed to it at every call.
    void* context = nullptr;
    // Set by the chain when the handler returned non-zero; the record is
    // dropped at the start of the next run.
    std::uint8_t finished = 0;
    // When the chain's last record has this set, polls return 0 for every key
    // but Esc.
    std::uint8_t swallow_keys = 0;
    // 0: the handler gets every key; otherwise only this key, else 0.
    std::int16_t key_filter = 0;
};

// A record whose handler is `Step(T& context, int key)`, over `context`.
template <auto Step, class T>
constexpr IdleHandler idle_record(T& context, std::uint8_t swallow_keys = 0, std::int16_t key_filter = 0) {
    return {[](void* c, int key) -> int { return Step(*static_cast<T*>(c), key); }, &context, 0, swallow_keys,
            key_filter};
}

struct IdleChain {
    IdleHandler* records[MAX_IDLE_HANDLERS] = {};
    int count = 0;
};
// The one chain of the run (in TimingRun).
IdleChain& idle_chain();

// Appends the record (its finished flag cleared) and returns its index, or
// -1 when the chain already holds 10 records.
int add_idle_handler(IdleHandler* record);
// Takes the first entry of the record out of the chain; the record itself is
// not changed. A record not in the chain changes nothing.
void remove_idle_handler(IdleHandler* record);
// Runs the chain with the key and returns the key the poll reports; with
// SHUTDOWN_KEY calls every handler with it, empties the chain, returns -1.
int run_idle_handlers(int key);
