#pragma once

namespace MarrowTest {

/// Counts the heap allocations (operator new, malloc, calloc, realloc) that the calling
/// thread makes while the counter lives. Counting replaces the allocation functions of the
/// test program (on Windows, the C runtime's in the import tables of the loaded modules), so
/// it is off under sanitizers, which replace them themselves.
class AllocationCounter
{
public:
    AllocationCounter();
    /// Allocations since construction, on this thread.
    long long count() const;
    /// False where counting is off (sanitizer builds): count() is then always 0.
    static bool available();

private:
    long long m_start;
};

} // namespace MarrowTest
