#include <support/AllocationCounter.h>

#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define MARROW_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)                            \
    || __has_feature(memory_sanitizer)
#define MARROW_COUNT_ALLOCATIONS 0
#endif
#endif
#if !defined(MARROW_COUNT_ALLOCATIONS) && defined(_WIN32)
// The C runtime's functions are replaced in the import tables of the loaded modules.
#define MARROW_PATCH_ALLOCATIONS 1
#define MARROW_COUNT_ALLOCATIONS 0
#endif
#if !defined(MARROW_COUNT_ALLOCATIONS) && defined(__GLIBC__)
#define MARROW_COUNT_ALLOCATIONS 1
#endif
#if !defined(MARROW_COUNT_ALLOCATIONS)
#define MARROW_COUNT_ALLOCATIONS 0
#endif
#if !defined(MARROW_PATCH_ALLOCATIONS)
#define MARROW_PATCH_ALLOCATIONS 0
#endif

#if MARROW_PATCH_ALLOCATIONS
#include <support/ImportPatch.h>

#include <cstdint>

#include <windows.h>

namespace {

// MinGW's thread_local allocates each thread's copy with malloc, which is counted: the count
// lives in a thread-local storage slot of Windows' own instead.
const DWORD slot = TlsAlloc();

long long allocationsSoFar()
{
    return static_cast<long long>(reinterpret_cast<std::intptr_t>(TlsGetValue(slot)));
}

void countOne()
{
    const DWORD error = GetLastError(); // TlsGetValue clears it
    TlsSetValue(slot,
                reinterpret_cast<void *>(reinterpret_cast<std::intptr_t>(TlsGetValue(slot)) + 1));
    SetLastError(error);
}

using Malloc = void *(__cdecl *)(std::size_t);
using Calloc = void *(__cdecl *)(std::size_t, std::size_t);
using Realloc = void *(__cdecl *)(void *, std::size_t);

const auto realMalloc
    = reinterpret_cast<Malloc>(MarrowTest::exportedFunction(L"msvcrt.dll", "malloc"));
const auto realCalloc
    = reinterpret_cast<Calloc>(MarrowTest::exportedFunction(L"msvcrt.dll", "calloc"));
const auto realRealloc
    = reinterpret_cast<Realloc>(MarrowTest::exportedFunction(L"msvcrt.dll", "realloc"));

void *__cdecl countingMalloc(std::size_t size)
{
    countOne();
    return realMalloc(size);
}

void *__cdecl countingCalloc(std::size_t count, std::size_t size)
{
    countOne();
    return realCalloc(count, size);
}

void *__cdecl countingRealloc(void *pointer, std::size_t size)
{
    countOne();
    return realRealloc(pointer, size);
}

// Qt, the C++ runtime (operator new), Marrow and this program all import them from msvcrt.
bool replaceAllocation()
{
    if (slot == TLS_OUT_OF_INDEXES || !realMalloc || !realCalloc || !realRealloc)
        return false;
    const int replaced = MarrowTest::replaceImports(reinterpret_cast<const void *>(realMalloc),
                                                    reinterpret_cast<const void *>(&countingMalloc))
        + MarrowTest::replaceImports(reinterpret_cast<const void *>(realCalloc),
                                     reinterpret_cast<const void *>(&countingCalloc))
        + MarrowTest::replaceImports(reinterpret_cast<const void *>(realRealloc),
                                     reinterpret_cast<const void *>(&countingRealloc));
    return replaced > 0;
}

const bool counting = replaceAllocation();

} // namespace
#else
namespace {

thread_local long long allocations = 0;
constexpr bool counting = MARROW_COUNT_ALLOCATIONS != 0;

long long allocationsSoFar()
{
    return allocations;
}

} // namespace
#endif

namespace MarrowTest {

AllocationCounter::AllocationCounter() : m_start(allocationsSoFar()) { }

long long AllocationCounter::count() const
{
    return allocationsSoFar() - m_start;
}

bool AllocationCounter::available()
{
    return counting;
}

} // namespace MarrowTest

#if MARROW_COUNT_ALLOCATIONS
// Qt allocates its strings with malloc, so operator new alone would miss them. These
// definitions in the program take the place of the C library's for every loaded library.
extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *pointer, std::size_t size);
void __libc_free(void *pointer);

void *malloc(std::size_t size)
{
    ++allocations;
    return __libc_malloc(size);
}

void *calloc(std::size_t count, std::size_t size)
{
    ++allocations;
    return __libc_calloc(count, size);
}

void *realloc(void *pointer, std::size_t size)
{
    ++allocations;
    return __libc_realloc(pointer, size);
}

void free(void *pointer)
{
    __libc_free(pointer);
}
}

void *operator new(std::size_t size)
{
    if (void *pointer = std::malloc(size == 0 ? 1 : size))
        return pointer;
    throw std::bad_alloc();
}

void *operator new[](std::size_t size)
{
    return operator new(size);
}

void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    return std::malloc(size == 0 ? 1 : size);
}

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void *pointer) noexcept
{
    std::free(pointer);
}

void operator delete[](void *pointer) noexcept
{
    std::free(pointer);
}

void operator delete(void *pointer, std::size_t) noexcept
{
    std::free(pointer);
}

void operator delete[](void *pointer, std::size_t) noexcept
{
    std::free(pointer);
}
#endif
