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
}

namespace MarrowTest {

AllocationCounter::AllocationCounter() : m_start(allocations) { }

long long AllocationCounter::count() const
{
    return allocations - m_start;
}

bool AllocationCounter::available()
{
    return MARROW_COUNT_ALLOCATIONS != 0;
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
