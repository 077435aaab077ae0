// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// The thread's notation, held in a fiber-local slot. MinGW runs the destructors of thread-local
// objects after it has released the thread's thread-local storage, so a thread-local owner
// would free freed memory when the thread ends; and its emulated thread-local storage costs a
// call and a lookup at every read, where the slot costs one FlsGetValue. Windows runs the
// slot's callback when a thread ends. The slot is taken at the first use (a process has few of
// them: without one, numbers are read by QLocale) and given back when the library is unloaded,
// which frees the notations still held.
#include "ThreadNotation_p.h"

#include <windows.h>

#include <cstdlib>
#include <memory>
#include <new>

namespace Marrow::Numbers {

namespace {

DWORD slot();

void WINAPI forget(void *kept)
{
    // At the thread's end this is the thread's own slot: cleared first, so that a number read
    // later in the thread's teardown learns the notation anew instead of reaching freed memory.
    // (When FlsFree calls this for another thread's notation, Windows clears that slot itself.)
    if (FlsGetValue(slot()) == kept)
        FlsSetValue(slot(), nullptr);
    delete static_cast<const LocaleNotation *>(kept);
}

DWORD slot()
{
    static const DWORD taken = [] {
        const DWORD index = FlsAlloc(&forget);
        if (index != FLS_OUT_OF_INDEXES)
            std::atexit([] { FlsFree(slot()); });
        return index;
    }();
    return taken;
}

} // namespace

const LocaleNotation *ThreadNotation::of(const QLocale &locale)
{
    const DWORD index = slot();
    if (index == FLS_OUT_OF_INDEXES)
        return nullptr;
    const auto *kept = static_cast<const LocaleNotation *>(FlsGetValue(index));
    if (kept && kept->locale == locale)
        return kept;
    std::unique_ptr<const LocaleNotation> fresh(new (std::nothrow) LocaleNotation(locale));
    if (!fresh || !FlsSetValue(index, const_cast<LocaleNotation *>(fresh.get())))
        return nullptr;
    delete kept;
    return fresh.release();
}

} // namespace Marrow::Numbers
