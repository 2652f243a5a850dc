#pragma once

#include <cstddef>

namespace myr::test
{
// Counts heap allocations made by the current thread while a ScopedAllocationCount is alive.
struct ScopedAllocationCount
{
    ScopedAllocationCount();
    ~ScopedAllocationCount();
    size_t count() const;
    // False in builds whose sanitiser owns the allocation functions.
    static bool available();
};
} // namespace myr::test
