// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// The thread's notation, owned by a fiber-local slot and read through a thread-local one. MinGW
// runs the destructors of thread-local objects after it has released the thread's thread-local
// storage, so a thread-local owner would free freed memory when the thread ends; Windows runs
// the fiber-local slot's callback when a thread ends instead. Reading goes through slots of
// TlsAlloc's that mirror the owner: the first 64 lie in the thread's environment block, one
// load away, where MinGW's emulated thread-local storage costs a call and a lookup and
// FlsGetValue a call into the system at every read. A thread that runs fibers reads the owner
// itself: each fiber has its own, which another thread may free. The slots are taken at the
// first use (a process has few fiber-local ones: without them, numbers are read by QLocale) and
// given back when the library is unloaded, which frees the notations still held.
#include "ThreadNotation_p.h"

#include <windows.h>
#include <winternl.h>

#include <cstdlib>
#include <memory>
#include <new>

// Windows' own headers declare it; the Wine headers of the MSVC-ABI cross-build do not.
extern "C" __declspec(dllimport) BOOL WINAPI IsThreadAFiber(void);

namespace Marrow::Numbers {

namespace {

struct Slots
{
    DWORD owner = FLS_OUT_OF_INDEXES; // fiber-local, frees the notation at the thread's end
    DWORD mirror = TLS_OUT_OF_INDEXES; // thread-local, the same pointer, for reading
    // Thread-local: the environment block's fiber field when the mirror was set, by a thread
    // that ran no fiber (where the field holds a version number, never a fiber's address).
    DWORD unconverted = TLS_OUT_OF_INDEXES;

    bool taken() const
    {
        return owner != FLS_OUT_OF_INDEXES && mirror != TLS_OUT_OF_INDEXES
            && unconverted != TLS_OUT_OF_INDEXES;
    }
};

const Slots &threadSlots();

// The thread's environment block. MinGW's NtCurrentTeb is the same load, but GCC 12 takes its
// segment-relative address for an offset from a null pointer and warns (array bounds).
const NT_TIB *threadBlock()
{
#if defined(__GNUC__) && !defined(__clang__) && defined(__i386__)
    const NT_TIB *block;
    asm("movl %%fs:0x18, %0" : "=r"(block));
    return block;
#elif defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
    const NT_TIB *block;
    asm("movq %%gs:0x30, %0" : "=r"(block));
    return block;
#else
    return reinterpret_cast<const NT_TIB *>(NtCurrentTeb());
#endif
}

// What TlsGetValue(index) gives, read where the slot lies for the first 64 slots.
void *threadValue(const NT_TIB *block, DWORD index)
{
    if (index < TLS_MINIMUM_AVAILABLE)
        return reinterpret_cast<const TEB *>(block)->TlsSlots[index];
    return TlsGetValue(index);
}

// The mirror, where the thread has run no fiber since it was set; else null.
LocaleNotation *mirrored(const Slots &taken)
{
    const NT_TIB *const block = threadBlock();
    if (threadValue(block, taken.unconverted) != block->FiberData)
        return nullptr;
    return static_cast<LocaleNotation *>(threadValue(block, taken.mirror));
}

// What the owner holds once the thread's notation has been freed at its end: from then on its
// texts go to QLocale, so that a number read later in the thread's teardown neither reaches
// freed memory nor learns a notation that no one would free.
char gEnded;
void *const kEnded = &gEnded;

void WINAPI forget(void *kept)
{
    if (kept == kEnded)
        return;
    // At the thread's end this is the thread's own slot: it and the mirror are cleared first.
    // (When FlsFree calls this for another thread's notation, Windows clears that owner itself,
    // and TlsFree, just after, every mirror.)
    const Slots &taken = threadSlots();
    if (FlsGetValue(taken.owner) == kept)
        FlsSetValue(taken.owner, kEnded);
    if (TlsGetValue(taken.mirror) == kept)
        TlsSetValue(taken.mirror, nullptr);
    delete static_cast<LocaleNotation *>(kept);
}

const Slots &threadSlots()
{
    static const Slots taken = [] {
        Slots all;
        all.owner = FlsAlloc(&forget);
        all.mirror = TlsAlloc();
        all.unconverted = TlsAlloc();
        if (!all.taken()) {
            if (all.owner != FLS_OUT_OF_INDEXES)
                FlsFree(all.owner);
            for (const DWORD index : { all.mirror, all.unconverted }) {
                if (index != TLS_OUT_OF_INDEXES)
                    TlsFree(index);
            }
            return Slots();
        }
        std::atexit([] {
            FlsFree(threadSlots().owner);
            TlsFree(threadSlots().mirror);
            TlsFree(threadSlots().unconverted);
        });
        return all;
    }();
    return taken;
}

} // namespace

const LocaleNotation *ThreadNotation::of(const QLocale &locale) noexcept
{
    const Slots &taken = threadSlots();
    if (!taken.taken())
        return nullptr;
    LocaleNotation *kept = mirrored(taken);
    if (kept && matchesAndAdopt(*kept, locale))
        return kept;
    // The mirror is cleared first, so that it never holds a notation freed here; the owner
    // decides what is held (it may hold the notation where the mirror does not: fibers).
    if (!TlsSetValue(taken.mirror, nullptr))
        return nullptr;
    void *const held = FlsGetValue(taken.owner);
    if (held == kEnded)
        return nullptr;
    kept = static_cast<LocaleNotation *>(held);
    if (!kept || !matchesAndAdopt(*kept, locale)) {
        // A notation that could not be learnt is not kept, so that a later call learns it again.
        std::unique_ptr<LocaleNotation> fresh(new (std::nothrow) LocaleNotation(locale));
        if (!fresh || !fresh->learnt || !FlsSetValue(taken.owner, fresh.get()))
            return nullptr;
        delete kept;
        kept = fresh.release();
    }
    if (!IsThreadAFiber() && TlsSetValue(taken.unconverted, threadBlock()->FiberData))
        TlsSetValue(taken.mirror, kept); // else left clear
    return kept;
}

} // namespace Marrow::Numbers
