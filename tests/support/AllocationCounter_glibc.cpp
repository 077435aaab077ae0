// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// Counting with glibc: the program defines malloc & co. and operator new/delete, which take
// the place of the C library's and the C++ runtime's for every loaded library, and calls
// glibc's own functions under the names glibc keeps for programs that replace the public ones.
#include <support/AllocationCounter_p.h>

#include <cstdlib>
#include <new>

extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *pointer, std::size_t size);
void __libc_free(void *pointer);
// The alignment comes first here, the reverse of realAlignedMalloc(), and both parameters are
// std::size_t, so the compiler would not catch a swap.
void *__libc_memalign(std::size_t alignment, std::size_t size);
}

namespace MarrowTest::Allocation {

namespace {

// Trivially destructible, so the C++ runtime keeps them without allocating.
thread_local long long counters[kCounters] = {};

} // namespace

// The enumerator's value is the array index, so kCounters must grow with Counter. Each thread sees
// just its own counts, and one that has set nothing reads 0.
long long get(Counter counter)
{
    return counters[static_cast<int>(counter)];
}

void set(Counter counter, long long value)
{
    counters[static_cast<int>(counter)] = value;
}

bool installed()
{
    return true;
}

// Going through malloc here would lead back into countingMalloc() and recurse without end.
void *realMalloc(std::size_t size)
{
    return __libc_malloc(size);
}

void *realCalloc(std::size_t count, std::size_t size)
{
    return __libc_calloc(count, size);
}

void *realRealloc(void *pointer, std::size_t size)
{
    return __libc_realloc(pointer, size);
}

void realFree(void *pointer)
{
    __libc_free(pointer);
}

void *realAlignedMalloc(std::size_t size, std::size_t alignment)
{
    // For size 100 and alignment 64 this passes (64, 100).
    return __libc_memalign(alignment, size);
}

void realAlignedFree(void *pointer)
{
    // glibc releases memalign blocks with its ordinary free, so no separate aligned function is
    // needed.
    __libc_free(pointer);
}

} // namespace MarrowTest::Allocation

using namespace MarrowTest::Allocation;

// Qt allocates its strings with malloc, so operator new alone would miss them.
extern "C" {
void *malloc(std::size_t size)
{
    return countingMalloc(size);
}

void *calloc(std::size_t count, std::size_t size)
{
    return countingCalloc(count, size);
}

void *realloc(void *pointer, std::size_t size)
{
    return countingRealloc(pointer, size);
}

void free(void *pointer)
{
    countingFree(pointer);
}
}

namespace {

void *allocate(std::size_t size)
{
    // operator new must give a non-null pointer even for size 0, while malloc(0) may give null,
    // which allocateOrThrow() would take for a failure.
    return countingMalloc(size == 0 ? 1 : size);
}

void *allocateAligned(std::size_t size, std::align_val_t alignment)
{
    return countingAlignedMalloc(size == 0 ? 1 : size, static_cast<std::size_t>(alignment));
}

void *allocateOrThrow(void *pointer)
{
    if (!pointer)
        throw std::bad_alloc();
    return pointer;
}

} // namespace

// Each call is counted down in one place: failNow() under Failing::ThrowingNew, countingMalloc()
// under Failing::Every. With AllocationFailure(2), the first call takes the countdown from 2 to 1
// and allocates; the second takes it to 0 and throws before anything is allocated. As the
// countdown is then 0, memory the runtime takes for the exception is not failed too.
void *operator new(std::size_t size)
{
    if (failNow())
        throw std::bad_alloc();
    return allocateOrThrow(allocate(size));
}

void *operator new[](std::size_t size)
{
    // The single-object form does the failNow() check; another one here would count the same
    // request down twice.
    return operator new(size);
}

// Without failNow(), this form is neither counted down nor failed under Failing::ThrowingNew;
// under Failing::Every the null from countingMalloc() is passed on.
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    return allocate(size);
}

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    return allocate(size);
}

void *operator new(std::size_t size, std::align_val_t alignment)
{
    if (failNow())
        throw std::bad_alloc();
    return allocateOrThrow(allocateAligned(size, alignment));
}

void *operator new[](std::size_t size, std::align_val_t alignment)
{
    return operator new(size, alignment);
}

void *operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept
{
    return allocateAligned(size, alignment);
}

void *operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept
{
    return allocateAligned(size, alignment);
}

void operator delete(void *pointer) noexcept
{
    countingFree(pointer);
}

void operator delete[](void *pointer) noexcept
{
    countingFree(pointer);
}

// The size is not needed, since glibc finds it from the block itself.
void operator delete(void *pointer, std::size_t) noexcept
{
    countingFree(pointer);
}

void operator delete[](void *pointer, std::size_t) noexcept
{
    countingFree(pointer);
}

void operator delete(void *pointer, std::align_val_t) noexcept
{
    countingAlignedFree(pointer);
}

void operator delete[](void *pointer, std::align_val_t) noexcept
{
    countingAlignedFree(pointer);
}

void operator delete(void *pointer, std::size_t, std::align_val_t) noexcept
{
    countingAlignedFree(pointer);
}

void operator delete[](void *pointer, std::size_t, std::align_val_t) noexcept
{
    countingAlignedFree(pointer);
}

// The language calls this form when a constructor throws after the matching nothrow aligned new,
// so that block is counted as freed too.
void operator delete(void *pointer, std::align_val_t, const std::nothrow_t &) noexcept
{
    countingAlignedFree(pointer);
}

void operator delete[](void *pointer, std::align_val_t, const std::nothrow_t &) noexcept
{
    countingAlignedFree(pointer);
}
