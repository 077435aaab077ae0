// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// Thread-safe initialisation of function-local statics, as Visual C++'s compiler calls it.
// A guard is 0 before initialisation, -1 while a thread initialises, and afterwards the
// global epoch at completion; each thread remembers the last epoch it saw, so that a guard
// that is not newer than that needs no lock.
#include <windows.h>

#pragma comment(lib, "kernel32.lib")

#include <limits.h>

extern "C" {
int _Init_global_epoch = INT_MIN;
__declspec(thread) int _Init_thread_epoch = INT_MIN;

static SRWLOCK lock = SRWLOCK_INIT;
static CONDITION_VARIABLE completed = CONDITION_VARIABLE_INIT;

void __cdecl _Init_thread_header(int *guard)
{
    AcquireSRWLockExclusive(&lock);
    while (*guard == -1)
        SleepConditionVariableSRW(&completed, &lock, INFINITE, 0);
    if (*guard == 0)
        *guard = -1; // this thread initialises
    else
        _Init_thread_epoch = _Init_global_epoch;
    ReleaseSRWLockExclusive(&lock);
}

void __cdecl _Init_thread_footer(int *guard)
{
    AcquireSRWLockExclusive(&lock);
    ++_Init_global_epoch;
    *guard = _Init_global_epoch;
    _Init_thread_epoch = _Init_global_epoch;
    ReleaseSRWLockExclusive(&lock);
    WakeAllConditionVariable(&completed);
}

// The initialiser threw: another thread may try again.
void __cdecl _Init_thread_abort(int *guard)
{
    AcquireSRWLockExclusive(&lock);
    *guard = 0;
    ReleaseSRWLockExclusive(&lock);
    WakeAllConditionVariable(&completed);
}
}
