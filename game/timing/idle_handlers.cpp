/*
 * Keeps up to ten record addresses in call order and passes each polled key along them. A run
 * first drops the records that finished earlier, then calls the rest, and last decides whether the
 * key is reported or swallowed. The chain does not own its records, so each must stay alive while
 * it is listed.
 */
#include "timing/idle_handlers.h"

#include "platform/keyboard.h"

int add_idle_handler(IdleHandler* record) {
    IdleChain& chain = idle_chain();
    // Refused before the record is touched. Duplicates are not looked for, so a record added twice
    // takes two places.
    if (!record || chain.count >= MAX_IDLE_HANDLERS) return -1;
    record->finished = 0;
    chain.records[chain.count] = record;
    return chain.count++;
}

void remove_idle_handler(IdleHandler* record) {
    IdleChain& chain = idle_chain();
    for (int i = 0; i < chain.count; ++i) {
        if (chain.records[i] != record) continue;
        for (int j = i; j + 1 < chain.count; ++j) chain.records[j] = chain.records[j + 1];
        chain.records[--chain.count] = nullptr;
        return;
    }
}

int run_idle_handlers(int key) {
    IdleChain& chain = idle_chain();
    if (key == SHUTDOWN_KEY) {
        // Handlers may touch the chain while shutting down; take a copy.
        const IdleChain running = chain;
        for (int i = 0; i < running.count; ++i)
            if (running.records[i]->handler) running.records[i]->handler(running.records[i]->context, SHUTDOWN_KEY);
        // Also discards records that handlers added during the shutdown calls.
        chain = IdleChain{};
        return SHUTDOWN_KEY;
    }
    if (chain.count == 0) return key;
    // From the back, so closing a gap never moves an unchecked record past the index.
    for (int i = chain.count - 1; i >= 0; --i) {
        if (!chain.records[i]->finished) continue;
        for (int j = i; j + 1 < chain.count; ++j) chain.records[j] = chain.records[j + 1];
        chain.records[--chain.count] = nullptr;
    }
    // Re-read the count each time: a handler added during the run is
    // appended and called later in this same run.
    for (int i = 0; i < chain.count; ++i) {
        IdleHandler* record = chain.records[i];
        // With filter 32, key 'x' reaches the handler as 0 and key 32 as 32.
        const bool matches = (record->key_filter == 0 && key != 0) || key == record->key_filter;
        if (record->handler && record->handler(record->context, matches ? key : 0) != 0) record->finished = 1;
    }
    // The count is tested again because handlers may have emptied the chain.
    if (chain.count > 0 && chain.records[chain.count - 1]->swallow_keys && key != KEY_ESC) return 0;
    return key;
}
