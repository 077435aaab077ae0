// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// Failures in the MSVC ABI, where the C++ runtime links operator new statically into every
// module (each over the C runtime's malloc, which is counted): this program's own, defined
// here, fails on request; the other modules' never fail.
#include <support/AllocationCounter_p.h>
#include <support/AllocationCounter_windows_p.h>

#include <cstdlib>
#include <new>

#include <malloc.h>

namespace MarrowTest::Allocation {

namespace {

// Through the import table, so that the block is counted.
void *allocate(std::size_t size)
{
    if (failNow())
        throw std::bad_alloc();
    if (void *block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void *allocateAligned(std::size_t size, std::align_val_t alignment)
{
    if (failNow())
        throw std::bad_alloc();
    if (void *block = _aligned_malloc(size ? size : 1, static_cast<std::size_t>(alignment)))
        return block;
    throw std::bad_alloc();
}

} // namespace

bool installFailingNew()
{
    return true;
}

} // namespace MarrowTest::Allocation

// This program's replaceable allocation functions; the runtime library keeps the nothrow and
// sized forms, which call these.
void *operator new(std::size_t size)
{
    return MarrowTest::Allocation::allocate(size);
}

void *operator new[](std::size_t size)
{
    return MarrowTest::Allocation::allocate(size);
}

void *operator new(std::size_t size, std::align_val_t alignment)
{
    return MarrowTest::Allocation::allocateAligned(size, alignment);
}

void *operator new[](std::size_t size, std::align_val_t alignment)
{
    return MarrowTest::Allocation::allocateAligned(size, alignment);
}

void operator delete(void *block) noexcept
{
    std::free(block);
}

void operator delete[](void *block) noexcept
{
    std::free(block);
}

void operator delete(void *block, std::align_val_t) noexcept
{
    _aligned_free(block);
}

void operator delete[](void *block, std::align_val_t) noexcept
{
    _aligned_free(block);
}
