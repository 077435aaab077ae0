// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// The instruction set level that Visual C++'s static runtime reports in __isa_available, which
// Microsoft's C++ library reads to choose an instruction (popcnt in std::popcount and bitset's
// count) or its portable code. Measured with CPUID when the module starts, and never above
// SSE4.2 with POPCNT: the levels above it would let the library use instructions (lzcnt,
// tzcnt, FMA) that need more than CPUID's bits to check, and its portable code is right on
// every processor.
#include <windows.h>

#include <corecrt_startup.h>
#include <intrin.h>
#include <isa_availability.h>

int __isa_available = __ISA_AVAILABLE_X86;

static int __cdecl marrow_runtime_isa_init(void)
{
    int registers[4];
    __cpuid(registers, 0);
    if (registers[0] < 1)
        return 0;
    __cpuid(registers, 1);
    const int ecx = registers[2], edx = registers[3];
    if (edx & (1 << 26)) // SSE2
        __isa_available = __ISA_AVAILABLE_SSE2;
    if ((ecx & (1 << 20)) && (ecx & (1 << 23))) // SSE4.2 and POPCNT
        __isa_available = __ISA_AVAILABLE_SSE42;
    return 0;
}

// Run among the module's C initialisers (startup.cpp brackets them), before any C++ one.
#pragma section(".CRT$XIC", long, read)
__declspec(allocate(".CRT$XIC")) _PIFV __marrow_runtime_isa_init = marrow_runtime_isa_init;
