// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#include <support/AllocationCounter.h>
#include <support/AllocationCounter_p.h>

#include <cstdlib>
#include <new>

namespace MarrowTest {

namespace Allocation {

namespace {

// Counts allocations and frees in wrappers around the real allocator, and runs the countdown to
// one deliberate failure. The counters behind get() and set() are shared, so an AllocationCounter
// stores only their values at its start and reports differences. AllocationFailure arms the
// countdown that failNow() runs down; a second one alive at the same time would overwrite it, and
// either destructor disarms it.
void add(Counter counter)
{
    set(counter, get(counter) + 1);
}

// Whether the allocation counted down to is this one.
bool countDown()
{
    const long long countdown = get(Counter::FailCountdown);
    if (countdown == 0)
        return false;
    set(Counter::FailCountdown, countdown - 1);
    if (countdown != 1)
        return false;
    set(Counter::FailureHappened, 1);
    return true;
}

} // namespace

// Where every allocation is counted down, operator new fails through the allocation it makes.
bool failNow()
{
    return get(Counter::FailsEvery) == 0 && countDown();
}

bool failAllocationNow()
{
    return get(Counter::FailsEvery) != 0 && countDown();
}

void *countingMalloc(std::size_t size)
{
    if (failAllocationNow())
        return nullptr;
    add(Counter::Allocations);
    return realMalloc(size);
}

void *countingCalloc(std::size_t count, std::size_t size)
{
    if (failAllocationNow())
        return nullptr;
    add(Counter::Allocations);
    return realCalloc(count, size);
}

// A failed realloc leaves the block as it was; a realloc to size 0, which frees, never fails.
void *countingRealloc(void *pointer, std::size_t size)
{
    if (size != 0 && failAllocationNow())
        return nullptr;
    add(Counter::Allocations);
    if (pointer)
        add(Counter::Frees);
    return realRealloc(pointer, size);
}

void countingFree(void *pointer)
{
    if (pointer)
        add(Counter::Frees);
    realFree(pointer);
}

void *countingAlignedMalloc(std::size_t size, std::size_t alignment)
{
    if (failAllocationNow())
        return nullptr;
    add(Counter::Allocations);
    return realAlignedMalloc(size, alignment);
}

void countingAlignedFree(void *pointer)
{
    if (pointer)
        add(Counter::Frees);
    realAlignedFree(pointer);
}

} // namespace Allocation

using Allocation::Counter;

AllocationCounter::AllocationCounter()
    : m_start(Allocation::get(Counter::Allocations)), m_freeStart(Allocation::get(Counter::Frees))
{ }

long long AllocationCounter::count() const
{
    return Allocation::get(Counter::Allocations) - m_start;
}

long long AllocationCounter::held() const
{
    // Five allocations and three frees since the start give 2. Freeing blocks older than this
    // counter can make it negative.
    return count() - (Allocation::get(Counter::Frees) - m_freeStart);
}

bool AllocationCounter::available()
{
    if (!Allocation::installed())
        return false;
    // Called through a volatile pointer, so that the pair is not left out. Under valgrind
    // the program's malloc may not be the one called.
    void *(*volatile allocate)(std::size_t) = std::malloc;
    const AllocationCounter counter;
    std::free(allocate(1));
    return counter.count() == 1 && counter.held() == 0;
}

AllocationFailure::AllocationFailure(long long nth, Failing which)
{
    Allocation::set(Counter::FailCountdown, 0);
    Allocation::set(Counter::FailsEvery, which == Failing::Every ? 1 : 0);
    Allocation::set(Counter::FailureHappened, 0);
    Allocation::set(Counter::FailCountdown, nth > 0 ? nth : 0);
}

AllocationFailure::~AllocationFailure()
{
    Allocation::set(Counter::FailCountdown, 0);
    Allocation::set(Counter::FailsEvery, 0);
}

bool AllocationFailure::happened() const
{
    return Allocation::get(Counter::FailureHappened) != 0;
}

bool AllocationFailure::available(Failing which)
{
    if (!Allocation::installed())
        return false;
    const AllocationFailure failure(1, which);
    try {
        // A direct call, which unlike a new-expression is never left out.
        ::operator delete(::operator new(sizeof(int)));
    } catch (const std::bad_alloc &) { }
    if (!failure.happened() || which == Failing::ThrowingNew)
        return failure.happened();
    // Called through a volatile pointer, so that the call is not left out.
    void *(*volatile allocate)(std::size_t) = std::malloc;
    const AllocationFailure cFailure(1, which);
    void *const block = allocate(1);
    std::free(block);
    return !block && cFailure.happened();
}

} // namespace MarrowTest
