// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

namespace MarrowTest {

/// Counts the heap allocations (operator new in every form, aligned ones included, malloc,
/// calloc, realloc) and frees that the calling thread makes while the counter lives. Counting
/// replaces the allocation functions of the test program (on Windows, the C runtime's in the
/// import tables of the loaded modules), so it is off under sanitizers, which replace them
/// themselves. Tests check for it with MARROW_REQUIRE_COUNTING (CountingRequired.h).
class AllocationCounter
{
public:
    AllocationCounter();
    /// Allocations since construction, on this thread.
    long long count() const;
    /// Allocations minus frees since construction, on this thread: what is still held of
    /// the memory allocated since (a realloc that moves a block counts as neither).
    long long held() const;
    /// False where counting is off (sanitizer builds, valgrind's own allocation functions):
    /// count() and held() are then always 0. Checked by trying.
    static bool available();

private:
    long long m_start;
    long long m_freeStart;
};

/// Makes the @p nth call of the throwing operator new (or new[], aligned or not) on this thread,
/// from now on while the object lives, throw std::bad_alloc; the calls before and after it succeed.
///
///     for (int n = 1;; ++n) {
///         MarrowTest::AllocationFailure failure(n);
///         try { copy(); break; } catch (const std::bad_alloc &) { QVERIFY(failure.happened()); }
///     }
class AllocationFailure
{
public:
    explicit AllocationFailure(long long nth);
    ~AllocationFailure();
    AllocationFailure(const AllocationFailure &) = delete;
    AllocationFailure &operator=(const AllocationFailure &) = delete;

    /// True once the failing allocation has thrown.
    bool happened() const;
    /// False where the program's operator new is not the one called: under sanitizers and
    /// valgrind, which replace it themselves (checked by trying).
    static bool available();
};

} // namespace MarrowTest
