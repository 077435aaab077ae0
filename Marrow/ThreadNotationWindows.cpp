// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// The thread's notation, owned by a fiber-local slot and read through a thread-local one. MinGW
// runs the destructors of thread-local objects after it has released the thread's thread-local
// storage, so a thread-local owner would free freed memory when the thread ends; Windows runs
// the fiber-local slot's callback when a thread ends instead. Reading goes through a slot of
// TlsAlloc's that mirrors the owner: its first 64 slots lie in the thread's environment block,
// one load away, where MinGW's emulated thread-local storage costs a call and a lookup and
// FlsGetValue a call into the system at every read. The slots are taken at the first use (a
// process has few fiber-local ones: without both, numbers are read by QLocale) and given back
// when the library is unloaded, which frees the notations still held.
#include "ThreadNotation_p.h"

#include <windows.h>
#include <winternl.h>

#include <cstdlib>
#include <memory>
#include <new>

namespace Marrow::Numbers {

namespace {

struct Slots
{
    DWORD owner = FLS_OUT_OF_INDEXES; // fiber-local, frees the notation at the thread's end
    DWORD mirror = TLS_OUT_OF_INDEXES; // thread-local, the same pointer, for reading

    bool taken() const { return owner != FLS_OUT_OF_INDEXES && mirror != TLS_OUT_OF_INDEXES; }
};

const Slots &threadSlots();

// The thread's environment block. MinGW's NtCurrentTeb is the same load, but GCC 12 takes its
// segment-relative address for an offset from a null pointer and warns (array bounds).
const TEB *threadBlock()
{
#if defined(__GNUC__) && !defined(__clang__) && defined(__i386__)
    const TEB *block;
    asm("movl %%fs:0x18, %0" : "=r"(block));
    return block;
#elif defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
    const TEB *block;
    asm("movq %%gs:0x30, %0" : "=r"(block));
    return block;
#else
    return NtCurrentTeb();
#endif
}

// What TlsGetValue(mirror) gives, read where the slot lies for the first 64 slots.
void *mirrored(DWORD mirror)
{
    if (mirror < TLS_MINIMUM_AVAILABLE)
        return threadBlock()->TlsSlots[mirror];
    return TlsGetValue(mirror);
}

void WINAPI forget(void *kept)
{
    // At the thread's end this is the thread's own slot: both cleared first, so that a number
    // read later in the thread's teardown learns the notation anew instead of reaching freed
    // memory. (When FlsFree calls this for another thread's notation, Windows clears that
    // owner itself, and TlsFree, just after, every mirror.)
    const Slots &taken = threadSlots();
    if (FlsGetValue(taken.owner) == kept) {
        FlsSetValue(taken.owner, nullptr);
        TlsSetValue(taken.mirror, nullptr);
    }
    delete static_cast<const LocaleNotation *>(kept);
}

const Slots &threadSlots()
{
    static const Slots taken = [] {
        Slots both;
        both.owner = FlsAlloc(&forget);
        if (both.owner == FLS_OUT_OF_INDEXES)
            return both;
        both.mirror = TlsAlloc();
        if (both.mirror == TLS_OUT_OF_INDEXES) {
            FlsFree(both.owner);
            both.owner = FLS_OUT_OF_INDEXES;
            return both;
        }
        std::atexit([] {
            FlsFree(threadSlots().owner);
            TlsFree(threadSlots().mirror);
        });
        return both;
    }();
    return taken;
}

} // namespace

const LocaleNotation *ThreadNotation::of(const QLocale &locale)
{
    const Slots &taken = threadSlots();
    if (!taken.taken())
        return nullptr;
    const auto *kept = static_cast<const LocaleNotation *>(mirrored(taken.mirror));
    if (kept && kept->locale == locale)
        return kept;
    std::unique_ptr<const LocaleNotation> fresh(new (std::nothrow) LocaleNotation(locale));
    auto *const pointer = const_cast<LocaleNotation *>(fresh.get());
    if (!fresh || !TlsSetValue(taken.mirror, pointer))
        return nullptr;
    if (!FlsSetValue(taken.owner, pointer)) {
        TlsSetValue(taken.mirror, const_cast<LocaleNotation *>(kept)); // the owner keeps it
        return nullptr;
    }
    delete kept;
    return fresh.release();
}

} // namespace Marrow::Numbers
