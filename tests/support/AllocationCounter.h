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

/// The allocations an AllocationFailure counts, and how the one counted to fails.
enum class Failing {
    /// The throwing operator new (and new[], aligned or not), which throws std::bad_alloc.
    ThrowingNew,
    /// Every allocation: malloc, calloc, realloc (to a size other than 0) and the aligned
    /// allocation give null, and every operator new fails as when its allocation fails (the
    /// throwing forms throw std::bad_alloc, the nothrow ones give null). Qt's own allocations,
    /// and the C library's, fail too.
    Every,
};

/// Makes the @p nth allocation of @p which kind on this thread, from now on while the object
/// lives, fail; the calls before and after it succeed.
///
///     for (int n = 1;; ++n) {
///         MarrowTest::AllocationFailure failure(n);
///         try { copy(); break; } catch (const std::bad_alloc &) { QVERIFY(failure.happened()); }
///     }
class AllocationFailure
{
public:
    explicit AllocationFailure(long long nth, Failing which = Failing::ThrowingNew);
    ~AllocationFailure();
    AllocationFailure(const AllocationFailure &) = delete;
    AllocationFailure &operator=(const AllocationFailure &) = delete;

    /// True once the failing allocation has failed.
    bool happened() const;
    /// False where the program's allocation functions are not the ones called: under
    /// sanitizers and valgrind, which replace them themselves (checked by trying).
    static bool available(Failing which = Failing::ThrowingNew);
};

} // namespace MarrowTest
