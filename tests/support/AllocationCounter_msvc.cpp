// Counting in the MSVC ABI, where the C++ runtime links operator new statically into every
// module (each over the C runtime's malloc): the C runtime's allocation functions are replaced
// in the import tables of the loaded modules (Qt, Marrow, the stand-ins, this program), and
// this program's own operator new, defined here, is the one that fails on request. The
// allocations of the other modules are counted; their own operator new never fails.
#include <support/AllocationCounter_p.h>
#include <support/ImportPatch.h>

#include <cstdlib>
#include <new>

#include <windows.h>

namespace MarrowTest::Allocation {

namespace {

// Static thread-local storage of the module: no allocation, no destructor.
thread_local long long counters[4] = {};

// A function's address, held as data: MSVC casts only a pointer without const to it.
template<typename Function> Function function(const void *address)
{
    return reinterpret_cast<Function>(const_cast<void *>(address));
}

// The C runtime this program really uses (ucrtbase.dll, which api-ms-win-crt-heap forwards
// to), found where the program's import of malloc is bound.
const Import crtMalloc = programImport("malloc");
const void *crt(const char *name)
{
    return exportedFunction(crtMalloc.module, name);
}

using Malloc = void *(__cdecl *)(std::size_t);
using Calloc = void *(__cdecl *)(std::size_t, std::size_t);
using Realloc = void *(__cdecl *)(void *, std::size_t);
using Free = void(__cdecl *)(void *);
using AlignedMalloc = void *(__cdecl *)(std::size_t, std::size_t);
const auto crtMallocFunction = function<Malloc>(crtMalloc.address);
const auto crtCalloc = function<Calloc>(crt("calloc"));
const auto crtRealloc = function<Realloc>(crt("realloc"));
const auto crtFree = function<Free>(crt("free"));
const auto crtAlignedMalloc = function<AlignedMalloc>(crt("_aligned_malloc"));
const auto crtAlignedFree = function<Free>(crt("_aligned_free"));

template<typename Function> bool replace(Function original, Function replacement)
{
    return original
        && replaceImports(reinterpret_cast<const void *>(original),
                          reinterpret_cast<const void *>(replacement))
        > 0;
}

bool replaceAllocation()
{
    if (!crtMallocFunction || !crtCalloc || !crtRealloc || !crtFree || !crtAlignedMalloc
        || !crtAlignedFree)
        return false;
    // malloc and free are imported by this program itself (its operator new and delete);
    // the others where a module uses them.
    replace(crtCalloc, &countingCalloc);
    replace(crtRealloc, &countingRealloc);
    replace(crtAlignedMalloc, &countingAlignedMalloc);
    replace(crtAlignedFree, &countingAlignedFree);
    const bool allocating = replace(crtMallocFunction, &countingMalloc);
    return replace(crtFree, &countingFree) && allocating;
}

const bool replaced = replaceAllocation();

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
    return replaced;
}

void *realMalloc(std::size_t size)
{
    return crtMallocFunction(size);
}

void *realCalloc(std::size_t count, std::size_t size)
{
    return crtCalloc(count, size);
}

void *realRealloc(void *pointer, std::size_t size)
{
    return crtRealloc(pointer, size);
}

void realFree(void *pointer)
{
    crtFree(pointer);
}

void *realAlignedMalloc(std::size_t size, std::size_t alignment)
{
    return crtAlignedMalloc(size, alignment);
}

void realAlignedFree(void *pointer)
{
    crtAlignedFree(pointer);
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
