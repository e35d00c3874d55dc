// Where the inventory takes its work buffers (the index scan buffer, the sort
// table), so that running out of memory can be shown and tested.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace belvane {

class MemorySource {
public:
    virtual ~MemorySource() = default;
    // A zero-filled block, or null when none can be had.
    virtual std::unique_ptr<char[]> obtain(std::size_t size) = 0;
};

class HeapMemory final : public MemorySource {
public:
    std::unique_ptr<char[]> obtain(std::size_t size) override {
        return std::unique_ptr<char[]>(new (std::nothrow) char[size]());
    }
};

// For tests: the next `failures` requests get nothing.
class FailingMemory final : public MemorySource {
public:
    explicit FailingMemory(int failures) : failures_(failures) {}
    std::unique_ptr<char[]> obtain(std::size_t size) override {
        ++requests_;
        if (failures_ > 0) {
            --failures_;
            return nullptr;
        }
        return heap_.obtain(size);
    }
    int requests() const { return requests_; }

private:
    int failures_;
    int requests_ = 0;
    HeapMemory heap_;
};

}  // namespace belvane
