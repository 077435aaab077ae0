// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// No counting: the sanitizers replace the allocation functions themselves.
#include <support/AllocationCounter_p.h>

#include <cstdlib>

namespace MarrowTest::Allocation {

long long get(Counter)
{
    return 0;
}

void set(Counter, long long) { }

bool installed()
{
    return false;
}

// Never called: nothing puts the counting functions in place.
void *realMalloc(std::size_t size)
{
    return std::malloc(size);
}

void *realCalloc(std::size_t count, std::size_t size)
{
    return std::calloc(count, size);
}

void *realRealloc(void *pointer, std::size_t size)
{
    return std::realloc(pointer, size);
}

void realFree(void *pointer)
{
    std::free(pointer);
}

void *realAlignedMalloc(std::size_t, std::size_t)
{
    return nullptr;
}

void realAlignedFree(void *) { }

} // namespace MarrowTest::Allocation
