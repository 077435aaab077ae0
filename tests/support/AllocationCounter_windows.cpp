// Counting on Windows, which has no interposition: the C runtime's allocation functions are
// replaced in the import tables of the loaded modules (Qt, the C++ runtime, Marrow, this
// program), and the C++ runtime's operator new for the failures.
#include <support/AllocationCounter_p.h>
#include <support/ImportPatch.h>

#include <cstdint>
#include <new>
#include <string>

#include <windows.h>

namespace MarrowTest::Allocation {

namespace {

// MinGW's thread_local allocates each thread's copy with malloc, which is counted: the
// counters live in thread-local storage slots of Windows' own instead.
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
    bool valid() const { return m_index != TLS_OUT_OF_INDEXES; }

private:
    DWORD m_index = TlsAlloc();
};

Slot slots[4];

template<typename Function> Function function(const void *address)
{
    return reinterpret_cast<Function>(address);
}

// The C runtime this program really uses (msvcrt.dll, or UCRT's ucrtbase.dll behind its
// api-ms-win-crt-heap DLL), found where the program's import of malloc is bound. Its exports
// are the addresses bound in every module's import table, forwarded or not.
const Import crtMalloc = programImport("malloc");
const void *crt(const char *name)
{
    return exportedFunction(crtMalloc.module, name);
}

const auto crtCalloc = function<void *(__cdecl *)(std::size_t, std::size_t)>(crt("calloc"));
const auto crtRealloc = function<void *(__cdecl *)(void *, std::size_t)>(crt("realloc"));
const auto crtFree = function<void(__cdecl *)(void *)>(crt("free"));
const auto crtAlignedMalloc
    = function<void *(__cdecl *)(std::size_t, std::size_t)>(crt("_aligned_malloc"));
const auto crtAlignedFree = function<void(__cdecl *)(void *)>(crt("_aligned_free"));

// The C++ runtime's operator new, found where the program's import of it is bound. The mangled
// names carry std::size_t: "j" (unsigned int) on 32-bit Windows, "y" (unsigned long long)
// on 64-bit.
const std::string sizeCode = sizeof(std::size_t) == 8 ? "y" : "j";
const Import cxxNew = programImport(("_Znw" + sizeCode).c_str());
const void *cxx(const std::string &name)
{
    return exportedFunction(cxxNew.module, name.c_str());
}

using New = void *(__cdecl *)(std::size_t);
using AlignedNew = void *(__cdecl *)(std::size_t, std::align_val_t);
const auto realNew = function<New>(cxxNew.address);
const auto realNewArray = function<New>(cxx("_Zna" + sizeCode));
const auto realAlignedNew = function<AlignedNew>(cxx("_Znw" + sizeCode + "St11align_val_t"));
const auto realAlignedNewArray = function<AlignedNew>(cxx("_Zna" + sizeCode + "St11align_val_t"));

// The runtime's operator new allocates with malloc (the aligned one with _aligned_malloc),
// which is counted already.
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

void *__cdecl failingAlignedNew(std::size_t size, std::align_val_t alignment)
{
    if (failNow())
        throw std::bad_alloc();
    return realAlignedNew(size, alignment);
}

void *__cdecl failingAlignedNewArray(std::size_t size, std::align_val_t alignment)
{
    if (failNow())
        throw std::bad_alloc();
    return realAlignedNewArray(size, alignment);
}

template<typename Function> bool replace(Function original, Function replacement)
{
    return original
        && replaceImports(reinterpret_cast<const void *>(original),
                          reinterpret_cast<const void *>(replacement))
        > 0;
}

bool replaceAllocation()
{
    for (const Slot &slot : slots) {
        if (!slot.valid())
            return false;
    }
    const auto realMallocAddress = function<void *(__cdecl *)(std::size_t)>(crtMalloc.address);
    if (!realMallocAddress || !crtCalloc || !crtRealloc || !crtFree || !crtAlignedMalloc
        || !crtAlignedFree || !realNew || !realNewArray || !realAlignedNew || !realAlignedNewArray)
        return false;
    // malloc, free and operator new are imported by this program itself; the others where a
    // module uses them (the aligned new perhaps nowhere).
    replace(crtCalloc, &countingCalloc);
    replace(crtRealloc, &countingRealloc);
    replace(crtAlignedMalloc, &countingAlignedMalloc);
    replace(crtAlignedFree, &countingAlignedFree);
    replace(realNewArray, &failingNewArray);
    replace(realAlignedNew, &failingAlignedNew);
    replace(realAlignedNewArray, &failingAlignedNewArray);
    const bool allocating = replace(realMallocAddress, &countingMalloc);
    const bool freeing = replace(crtFree, &countingFree);
    return replace(realNew, &failingNew) && allocating && freeing;
}

const bool replaced = replaceAllocation();

} // namespace

long long get(Counter counter)
{
    return slots[static_cast<int>(counter)].get();
}

void set(Counter counter, long long value)
{
    slots[static_cast<int>(counter)].set(value);
}

bool installed()
{
    return replaced;
}

void *realMalloc(std::size_t size)
{
    return function<void *(__cdecl *)(std::size_t)>(crtMalloc.address)(size);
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
