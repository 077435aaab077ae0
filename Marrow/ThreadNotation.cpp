// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// The thread's notation, owned through a key of the thread's specific data and read through a
// plain thread-local pointer, which costs no initialisation check. A thread_local object with
// a destructor would be registered for the thread's end at its first use, and glibc ends the
// process where that registration cannot allocate; pthread_setspecific reports the failure
// instead. The key's destructor frees the notation at the thread's end, after the destructors
// of the thread's thread_local objects, and from then on the thread's texts go to QLocale: a
// number read later in its teardown leaves nothing behind.
#include "ThreadNotation_p.h"

#include <pthread.h>

#include <atomic>
#include <memory>
#include <new>

namespace Marrow::Numbers {

namespace {

thread_local LocaleNotation *tCurrentNotation = nullptr;
thread_local bool tEnded = false; // the thread's notation has been freed for good

void release(void *notation)
{
    tCurrentNotation = nullptr;
    tEnded = true;
    delete static_cast<LocaleNotation *>(notation);
}

// Made when the library is loaded, and deleted when it is unloaded, so that no thread's end
// calls into unloaded code. Deleting it frees the calling thread's notation (at exit the main
// thread's, whose keys' destructors never run); those of threads still running are lost.
class NotationKey
{
public:
    NotationKey() noexcept : m_made(pthread_key_create(&m_key, &release) == 0) { }
    ~NotationKey()
    {
        if (!m_made.exchange(false))
            return;
        void *const own = pthread_getspecific(m_key);
        pthread_key_delete(m_key);
        release(own);
    }
    NotationKey(const NotationKey &) = delete;
    NotationKey &operator=(const NotationKey &) = delete;

    // Makes the notation the one freed at the thread's end; false where it cannot be.
    bool hold(LocaleNotation *notation) const noexcept
    {
        return m_made.load(std::memory_order_relaxed) && pthread_setspecific(m_key, notation) == 0;
    }

private:
    pthread_key_t m_key{};
    std::atomic<bool> m_made;
};

const NotationKey gKey;

} // namespace

const LocaleNotation *ThreadNotation::of(const QLocale &locale) noexcept
{
    LocaleNotation *const current = tCurrentNotation;
    if (current && matchesAndAdopt(*current, locale))
        return current;
    if (tEnded)
        return nullptr;
    // A notation that could not be learnt is not kept, so that a later call learns it again.
    std::unique_ptr<LocaleNotation> fresh(new (std::nothrow) LocaleNotation(locale));
    if (!fresh || !fresh->learnt || !gKey.hold(fresh.get()))
        return nullptr;
    delete current;
    tCurrentNotation = fresh.release();
    return tCurrentNotation;
}

} // namespace Marrow::Numbers
