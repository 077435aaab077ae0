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
#if !defined(MARROW_COUNT_ALLOCATIONS) && defined(__GLIBC__)
#define MARROW_COUNT_ALLOCATIONS 1
#endif
#if !defined(MARROW_COUNT_ALLOCATIONS)
#define MARROW_COUNT_ALLOCATIONS 0
#endif

namespace {
thread_local long long allocations = 0;
thread_local long long frees = 0;
// Calls of operator new until the one that fails; 0 when none is to fail.
thread_local long long failCountdown = 0;
thread_local bool failureHappened = false;

#if MARROW_COUNT_ALLOCATIONS
// Whether this operator new is to throw instead of allocating.
bool failNow()
{
    if (failCountdown == 0 || --failCountdown != 0)
        return false;
    failureHappened = true;
    return true;
}
#endif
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
    if (!MARROW_COUNT_ALLOCATIONS)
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
    if (!MARROW_COUNT_ALLOCATIONS)
        return false;
    const AllocationFailure failure(1);
    try {
        // A direct call, which unlike a new-expression is never left out.
        ::operator delete(::operator new(sizeof(int)));
    } catch (const std::bad_alloc &) { }
    return failure.happened();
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
    if (pointer)
        ++frees;
    return __libc_realloc(pointer, size);
}

void free(void *pointer)
{
    if (pointer)
        ++frees;
    __libc_free(pointer);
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
