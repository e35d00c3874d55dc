// Reading many records in one pass: the list view, printing, export.
//
// A pass opens the data file once, reads it through one read-ahead cache
// (large aligned blocks, each read from the file at most once while the pass
// lasts) and closes it at its end, so no handle stays open between commands
// and records that follow one another cost no system call each. Each record
// is taken from the cache in one read of its bytes and split by the same
// line rule as read_record. The data file does not change while a pass runs.
#pragma once

#include <cstdint>

#include "store/data_file.h"
#include "store/read_cache.h"

namespace belvane {

class RecordPass {
public:
    RecordPass(Services services, const InventoryFile& file);
    RecordPass(const RecordPass&) = delete;
    RecordPass& operator=(const RecordPass&) = delete;

    // Opens the data file unless the pass has it open already. Message 55 on
    // failure.
    bool open();
    bool is_open() const { return data_.is_open(); }
    // Reads the record at `offset` into `values`, opening the file first when
    // needed. Message 55 on failure.
    bool read(std::int32_t offset, const FormDefinition& definition, RecordValues& values);
    // Reads only the first `count` field lines of the record at `offset`, as
    // read() does: for a pass that needs a few fields of every record. The
    // other fields and the description of `values` read as empty.
    bool read_fields(std::int32_t offset, int count, RecordValues& values);
    // Ends the pass: the handle is released and the cache dropped.
    void close() { data_.close(); }

private:
    Services services_;
    const InventoryFile& file_;
    ReadCache cache_;
    File data_;
};

}  // namespace belvane
