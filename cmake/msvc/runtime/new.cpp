// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// The global allocation functions over the C runtime's malloc, and std::nothrow. Built once
// per entry (MARROW_RUNTIME_ENTRY, see BuildSysroot.sh), each into an object of its own, so
// that a program replacing some of them takes only the others from the runtime library.
#include <malloc.h>
#include <new.h>
#include <stdlib.h>

#include <vcruntime_exception.h>

extern "C" int __cdecl _callnewh(size_t size);

namespace marrow_runtime {

// Asks the new handler for memory until it gives up; then the caller reports the failure.
inline void *allocate(size_t size) noexcept
{
    // Operator new must return a non-null pointer even for zero bytes, while malloc(0) may return
    // null, which would count as failure here. A request for 0 bytes therefore asks for 1.
    if (size == 0)
        size = 1;
    for (;;) {
        if (void *block = malloc(size))
            return block;
        // A nonzero result means that the handler ran and wants another try, so the same size is
        // requested again; zero means there is no handler or it gave up. A handler that keeps
        // returning nonzero without releasing memory keeps this loop running.
        if (_callnewh(size) == 0)
            return nullptr;
    }
}

// The same retry loop over _aligned_malloc, which needs a power of two as alignment. Its blocks
// have to be released with _aligned_free, not free.
inline void *allocateAligned(size_t size, std::align_val_t alignment) noexcept
{
    if (size == 0)
        size = 1;
    for (;;) {
        if (void *block = _aligned_malloc(size, static_cast<size_t>(alignment)))
            return block;
        if (_callnewh(size) == 0)
            return nullptr;
    }
}

// Used by the two entries that throw for themselves, 1 and 11; noreturn lets them end without a
// return statement.
[[noreturn]] inline void failed()
{
    throw std::bad_alloc();
}

} // namespace marrow_runtime

using namespace marrow_runtime;

#if MARROW_RUNTIME_ENTRY == 1
void *__cdecl operator new(size_t size)
{
    if (void *block = allocate(size))
        return block;
    failed();
}
#elif MARROW_RUNTIME_ENTRY == 2
void *__cdecl operator new[](size_t size)
{
    // Goes through the replaceable single-object operator, so a program that supplies its own
    // operator new(size_t) gets array allocations through it too. Failure arrives as that
    // operator's exception, so no null check is needed.
    return operator new(size);
}
#elif MARROW_RUNTIME_ENTRY == 3
void *__cdecl operator new(size_t size, std::nothrow_t const &) noexcept
{
    // The null of a failed allocation goes straight to the caller.
    return allocate(size);
}
#elif MARROW_RUNTIME_ENTRY == 4
void *__cdecl operator new[](size_t size, std::nothrow_t const &) noexcept
{
    return allocate(size);
}
#elif MARROW_RUNTIME_ENTRY == 5
void __cdecl operator delete(void *block) noexcept
{
    // The end of the chain for the unaligned delete forms; free accepts null, so deleting a null
    // pointer does nothing.
    free(block);
}
#elif MARROW_RUNTIME_ENTRY == 6
void __cdecl operator delete[](void *block) noexcept
{
    operator delete(block);
}
#elif MARROW_RUNTIME_ENTRY == 7
void __cdecl operator delete(void *block, size_t) noexcept
{
    // The size is not needed, since the C runtime's heap finds it from the block. Forwarding keeps
    // a replaced operator delete(void *) in effect for sized deletes.
    operator delete(block);
}
#elif MARROW_RUNTIME_ENTRY == 8
void __cdecl operator delete[](void *block, size_t) noexcept
{
    // Takes two more steps before memory is released: operator delete[](void *), then operator
    // delete(void *), which calls free.
    operator delete[](block);
}
#elif MARROW_RUNTIME_ENTRY == 9
void __cdecl operator delete(void *block, std::nothrow_t const &) noexcept
{
    operator delete(block);
}
#elif MARROW_RUNTIME_ENTRY == 10
void __cdecl operator delete[](void *block, std::nothrow_t const &) noexcept
{
    operator delete[](block);
}
#elif MARROW_RUNTIME_ENTRY == 11
void *__cdecl operator new(size_t size, std::align_val_t alignment)
{
    // For example, 100 bytes at alignment 64 become _aligned_malloc(100, 64).
    if (void *block = allocateAligned(size, alignment))
        return block;
    failed();
}
#elif MARROW_RUNTIME_ENTRY == 12
void *__cdecl operator new[](size_t size, std::align_val_t alignment)
{
    return operator new(size, alignment);
}
#elif MARROW_RUNTIME_ENTRY == 13
void *__cdecl operator new(size_t size, std::align_val_t alignment, std::nothrow_t const &) noexcept
{
    return allocateAligned(size, alignment);
}
#elif MARROW_RUNTIME_ENTRY == 14
void *__cdecl operator new[](size_t size, std::align_val_t alignment,
                             std::nothrow_t const &) noexcept
{
    return allocateAligned(size, alignment);
}
#elif MARROW_RUNTIME_ENTRY == 15
void __cdecl operator delete(void *block, std::align_val_t) noexcept
{
    // The counterpart of allocateAligned. The alignment only selects this overload, because
    // _aligned_free works from the block alone and accepts null.
    _aligned_free(block);
}
#elif MARROW_RUNTIME_ENTRY == 16
void __cdecl operator delete[](void *block, std::align_val_t alignment) noexcept
{
    operator delete(block, alignment);
}
#elif MARROW_RUNTIME_ENTRY == 17
void __cdecl operator delete(void *block, size_t, std::align_val_t alignment) noexcept
{
    operator delete(block, alignment);
}
#elif MARROW_RUNTIME_ENTRY == 18
void __cdecl operator delete[](void *block, size_t, std::align_val_t alignment) noexcept
{
    // Drops the size but passes the alignment on: without it the call would select the unaligned
    // delete[] and end in free.
    operator delete[](block, alignment);
}
#elif MARROW_RUNTIME_ENTRY == 19
void __cdecl operator delete(void *block, std::align_val_t alignment,
                             std::nothrow_t const &) noexcept
{
    operator delete(block, alignment);
}
#elif MARROW_RUNTIME_ENTRY == 20
void __cdecl operator delete[](void *block, std::align_val_t alignment,
                               std::nothrow_t const &) noexcept
{
    operator delete[](block, alignment);
}
#elif MARROW_RUNTIME_ENTRY == 21
namespace std {
nothrow_t const nothrow{};
}
#else
#error "MARROW_RUNTIME_ENTRY names the entry to build: 1 to 21"
#endif
