// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// Counting on Windows, which has no interposition: the C runtime's allocation functions are
// replaced in the import tables of the loaded modules (Qt, the C++ runtime, Marrow, this
// program). How operator new fails depends on the compiler's ABI (AllocationCounter_windows_*).
#include <support/AllocationCounter_p.h>
#include <support/AllocationCounter_windows_p.h>
#include <support/ImportPatch.h>

#include <cstdint>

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

Slot slots[kCounters];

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

bool replaceAllocation()
{
    for (const Slot &slot : slots) {
        if (!slot.valid())
            return false;
    }
    const auto realMallocAddress = function<void *(__cdecl *)(std::size_t)>(crtMalloc.address);
    if (!realMallocAddress || !crtCalloc || !crtRealloc || !crtFree || !crtAlignedMalloc
        || !crtAlignedFree)
        return false;
    // malloc and free are imported by this program itself; the others where a module uses
    // them.
    replace(crtCalloc, &countingCalloc);
    replace(crtRealloc, &countingRealloc);
    replace(crtAlignedMalloc, &countingAlignedMalloc);
    replace(crtAlignedFree, &countingAlignedFree);
    const bool allocating = replace(realMallocAddress, &countingMalloc);
    const bool freeing = replace(crtFree, &countingFree);
    return installFailingNew() && allocating && freeing;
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
