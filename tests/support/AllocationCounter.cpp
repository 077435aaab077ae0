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
#define MARROW_COUNT_ALLOCATIONS 1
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

#if MARROW_COUNT_ALLOCATIONS && !MARROW_PATCH_ALLOCATIONS
extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *pointer, std::size_t size);
void __libc_free(void *pointer);
}
#endif

#if MARROW_PATCH_ALLOCATIONS
#include <support/ImportPatch.h>

#include <cstdint>

#include <windows.h>

namespace {

// MinGW's thread_local allocates each thread's copy with malloc, which is counted: the
// per-thread state lives in thread-local storage slots of Windows' own instead.
class Slot
{
public:
    long long get() const
    {
        const DWORD error = GetLastError(); // TlsGetValue clears it
        const auto value = reinterpret_cast<std::intptr_t>(TlsGetValue(m_index));
        SetLastError(error);
        return value;
    }
    void set(long long value)
    {
        const DWORD error = GetLastError();
        TlsSetValue(m_index, reinterpret_cast<void *>(static_cast<std::intptr_t>(value)));
        SetLastError(error);
    }
    Slot &operator++()
    {
        set(get() + 1);
        return *this;
    }
    Slot &operator=(long long value)
    {
        set(value);
        return *this;
    }
    operator long long() const { return get(); }
    bool valid() const { return m_index != TLS_OUT_OF_INDEXES; }

private:
    DWORD m_index = TlsAlloc();
};

Slot allocations;
Slot frees;
// Calls of operator new until the one that fails; 0 when none is to fail.
Slot failCountdown;
Slot failureHappened;

#else
namespace {

thread_local long long allocations = 0;
thread_local long long frees = 0;
// Calls of operator new until the one that fails; 0 when none is to fail.
thread_local long long failCountdown = 0;
thread_local bool failureHappened = false;

#endif

#if MARROW_COUNT_ALLOCATIONS
// Whether this operator new is to throw instead of allocating.
bool failNow()
{
    if (failCountdown == 0)
        return false;
    failCountdown = failCountdown - 1;
    if (failCountdown != 0)
        return false;
    failureHappened = true;
    return true;
}
#endif

#if MARROW_PATCH_ALLOCATIONS
using Malloc = void *(__cdecl *)(std::size_t);
using Calloc = void *(__cdecl *)(std::size_t, std::size_t);
using Realloc = void *(__cdecl *)(void *, std::size_t);
using Free = void(__cdecl *)(void *);
using New = void *(__cdecl *)(std::size_t);

template<typename Function> Function exported(const wchar_t *module, const char *name)
{
    return reinterpret_cast<Function>(MarrowTest::exportedFunction(module, name));
}

const auto realMalloc = exported<Malloc>(L"msvcrt.dll", "malloc");
const auto realCalloc = exported<Calloc>(L"msvcrt.dll", "calloc");
const auto realRealloc = exported<Realloc>(L"msvcrt.dll", "realloc");
const auto realFree = exported<Free>(L"msvcrt.dll", "free");
// operator new(std::size_t) and operator new[](std::size_t) of the C++ runtime DLL.
const auto realNew = exported<New>(L"libstdc++-6.dll", "_Znwj");
const auto realNewArray = exported<New>(L"libstdc++-6.dll", "_Znaj");
#elif MARROW_COUNT_ALLOCATIONS
// glibc's own functions, under the names it keeps for programs that replace the public ones.
constexpr auto realMalloc = &__libc_malloc;
constexpr auto realCalloc = &__libc_calloc;
constexpr auto realRealloc = &__libc_realloc;
constexpr auto realFree = &__libc_free;
#endif

#if MARROW_COUNT_ALLOCATIONS
// In the C calling convention, which is also that of the C runtime's functions on Windows.
void *countingMalloc(std::size_t size)
{
    ++allocations;
    return realMalloc(size);
}

void *countingCalloc(std::size_t count, std::size_t size)
{
    ++allocations;
    return realCalloc(count, size);
}

void *countingRealloc(void *pointer, std::size_t size)
{
    ++allocations;
    if (pointer)
        ++frees;
    return realRealloc(pointer, size);
}

void countingFree(void *pointer)
{
    if (pointer)
        ++frees;
    realFree(pointer);
}
#endif

#if MARROW_PATCH_ALLOCATIONS
// The runtime's operator new allocates with malloc, which is counted already.
void *__cdecl failingNew(std::size_t size)
{
    if (failNow())
        throw std::bad_alloc();
    return realNew(size);
}

void *__cdecl failingNewArray(std::size_t size)
{
    if (failNow())
        throw std::bad_alloc();
    return realNewArray(size);
}

int replace(const void *original, const void *replacement)
{
    return original ? MarrowTest::replaceImports(original, replacement) : 0;
}

// Qt, the C++ runtime (operator new), Marrow and this program all import the allocation
// functions from msvcrt, and operator new from the C++ runtime.
bool replaceAllocation()
{
    if (!allocations.valid() || !frees.valid() || !failCountdown.valid() || !failureHappened.valid()
        || !realMalloc || !realCalloc || !realRealloc || !realFree)
        return false;
    const auto address = [](auto function) { return reinterpret_cast<const void *>(function); };
    replace(address(realNew), address(&failingNew));
    replace(address(realNewArray), address(&failingNewArray));
    return replace(address(realMalloc), address(&countingMalloc))
        + replace(address(realCalloc), address(&countingCalloc))
        + replace(address(realRealloc), address(&countingRealloc))
        + replace(address(realFree), address(&countingFree))
        > 0;
}

const bool replaced = replaceAllocation();
#endif

// Whether this build counts and, on Windows, the functions were replaced.
bool counting()
{
#if MARROW_PATCH_ALLOCATIONS
    return replaced;
#else
    return MARROW_COUNT_ALLOCATIONS;
#endif
}
} // namespace

namespace MarrowTest {

AllocationCounter::AllocationCounter() : m_start(allocations), m_freeStart(frees) { }

long long AllocationCounter::count() const
{
    return allocations - m_start;
}

long long AllocationCounter::held() const
{
    return (allocations - m_start) - (frees - m_freeStart);
}

bool AllocationCounter::available()
{
    if (!counting())
        return false;
    // Called through a volatile pointer, so that the pair is not left out. Under valgrind
    // the program's malloc may not be the one called.
    void *(*volatile allocate)(std::size_t) = std::malloc;
    const AllocationCounter counter;
    std::free(allocate(1));
    return counter.count() == 1;
}

AllocationFailure::AllocationFailure(long long nth)
{
    failCountdown = nth > 0 ? nth : 0;
    failureHappened = false;
}

AllocationFailure::~AllocationFailure()
{
    failCountdown = 0;
}

bool AllocationFailure::happened() const
{
    return failureHappened;
}

bool AllocationFailure::available()
{
    if (!counting())
        return false;
    const AllocationFailure failure(1);
    try {
        // A direct call, which unlike a new-expression is never left out.
        ::operator delete(::operator new(sizeof(int)));
    } catch (const std::bad_alloc &) { }
    return failure.happened();
}

} // namespace MarrowTest

#if MARROW_COUNT_ALLOCATIONS && !MARROW_PATCH_ALLOCATIONS
// Qt allocates its strings with malloc, so operator new alone would miss them. These
// definitions in the program take the place of the C library's for every loaded library.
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

void *operator new(std::size_t size)
{
    if (failNow())
        throw std::bad_alloc();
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
