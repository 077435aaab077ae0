// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

// Between the counting core (AllocationCounter.cpp) and the platform's file, which CMake
// chooses: the platform keeps the counters, knows its real allocation functions and puts the
// counting ones in their place.

#include <cstddef>

namespace MarrowTest::Allocation {

/// The calling thread's counters.
enum class Counter { Allocations, Frees, FailCountdown, FailureHappened, FailsEvery };
inline constexpr int kCounters = 5;

// Kept by the platform, where it can keep them without allocating.
long long get(Counter counter);
void set(Counter counter, long long value);

/// Whether the counting functions are in place of the platform's.
bool installed();

// The platform's own functions, which the counting ones call.
void *realMalloc(std::size_t size);
void *realCalloc(std::size_t count, std::size_t size);
void *realRealloc(void *pointer, std::size_t size);
void realFree(void *pointer);
void *realAlignedMalloc(std::size_t size, std::size_t alignment);
void realAlignedFree(void *pointer);

// The counting functions, in the C calling convention of the C runtime's own (also on
// Windows, where they take the place of its exports).
void *countingMalloc(std::size_t size);
void *countingCalloc(std::size_t count, std::size_t size);
void *countingRealloc(void *pointer, std::size_t size);
void countingFree(void *pointer);
void *countingAlignedMalloc(std::size_t size, std::size_t alignment);
void countingAlignedFree(void *pointer);

/// Whether this call of a throwing operator new is to throw instead of allocating.
bool failNow();
/// Whether this call of a C allocation function (which every operator new calls) is to answer
/// null instead of allocating.
bool failAllocationNow();

} // namespace MarrowTest::Allocation
