// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// The thread's notation, owned by a thread-local object. Reading it goes through a plain
// pointer, which costs no initialisation check.
#include "ThreadNotation_p.h"

#include <memory>
#include <new>

namespace Marrow::Numbers {

namespace {

thread_local LocaleNotation *tKept = nullptr;

struct Owner
{
    std::unique_ptr<LocaleNotation> notation;
    ~Owner() { tKept = nullptr; }
};

} // namespace

const LocaleNotation *ThreadNotation::of(const QLocale &locale)
{
    LocaleNotation *kept = tKept;
    if (kept && keeps(*kept, locale))
        return kept;
    thread_local Owner owner;
    owner.notation.reset(new (std::nothrow) LocaleNotation(locale));
    tKept = owner.notation.get();
    return tKept;
}

} // namespace Marrow::Numbers
