/* SPDX-FileCopyrightText: 2026 The Marrow developers
   SPDX-License-Identifier: MIT */

// The compiler's 64-bit integer helpers on 32-bit x86, which it calls by these names instead
// of dividing, multiplying or shifting inline. Each module links its own, as with the rest of
// this runtime; no DLL of the runtime exports them.
//
// Division, remainder and multiplication take both operands on the stack (low word first)
// and pop them (16 bytes); shifts take the value in EDX:EAX and the count in CL. Results are
// in EDX:EAX, the remainder of the combined forms (_alldvrm, _aulldvrm) in EBX:ECX. Only EAX,
// EDX and the flags change otherwise. The C parts below must not divide 64-bit values
// themselves: the compiler would call back into this file.
#include <stdint.h>

// HIGH:LOW divided by DIVISOR, where HIGH < DIVISOR, so that the quotient has 32 bits.
static inline uint32_t divideWord(uint32_t high, uint32_t low, uint32_t divisor,
                                  uint32_t *remainder)
{
    uint32_t quotient, rest;
    __asm__("divl %4" : "=a"(quotient), "=d"(rest) : "a"(low), "d"(high), "rm"(divisor));
    *remainder = rest;
    return quotient;
}

// The quotient; the remainder through REMAINDER unless it is null. A zero divisor faults as
// a 32-bit division by zero does.
uint64_t __cdecl __marrow_udivmod64(uint64_t dividend, uint64_t divisor, uint64_t *remainder)
{
    const uint32_t divisorHigh = (uint32_t)(divisor >> 32);
    uint64_t quotient;
    if (divisorHigh == 0) {
        // Two word divisions, high word first.
        const uint32_t divisorLow = (uint32_t)divisor;
        uint32_t rest = (uint32_t)(dividend >> 32);
        uint32_t quotientHigh = 0;
        if (rest >= divisorLow) {
            quotientHigh = rest / divisorLow;
            rest %= divisorLow;
        }
        const uint32_t quotientLow = divideWord(rest, (uint32_t)dividend, divisorLow, &rest);
        if (remainder)
            *remainder = rest;
        return ((uint64_t)quotientHigh << 32) | quotientLow;
    }
    // The quotient fits a word. Estimated from the divisor's top 32 bits, normalised, and
    // half the dividend (so that the word division cannot overflow), it is at most one too
    // large; after one step down it is right or one too small.
    const int shift = __builtin_clz(divisorHigh);
    const uint32_t top = (uint32_t)((divisor << shift) >> 32);
    const uint64_t half = dividend >> 1;
    uint32_t unused;
    quotient = divideWord((uint32_t)(half >> 32), (uint32_t)half, top, &unused);
    quotient = (quotient << shift) >> 31;
    if (quotient != 0)
        --quotient;
    uint64_t rest = dividend - quotient * divisor;
    if (rest >= divisor) {
        ++quotient;
        rest -= divisor;
    }
    if (remainder)
        *remainder = rest;
    return quotient;
}

// Truncating towards zero; the remainder has the dividend's sign.
int64_t __cdecl __marrow_sdivmod64(int64_t dividend, int64_t divisor, int64_t *remainder)
{
    const uint64_t magnitude = dividend < 0 ? 0 - (uint64_t)dividend : (uint64_t)dividend;
    const uint64_t by = divisor < 0 ? 0 - (uint64_t)divisor : (uint64_t)divisor;
    uint64_t rest;
    const uint64_t quotient = __marrow_udivmod64(magnitude, by, &rest);
    if (remainder)
        *remainder = (int64_t)(dividend < 0 ? 0 - rest : rest);
    return (int64_t)((dividend < 0) != (divisor < 0) ? 0 - quotient : quotient);
}

uint64_t __cdecl __marrow_mul64(uint64_t left, uint64_t right)
{
    return left * right;
}

// Entry: the return address at 0(%esp), the dividend at 4, the divisor at 12. Each division
// makes room for the remainder, or pushes a null pointer for none, then pushes the C
// function's three arguments; ECX is kept where it is not a result.
__asm__(".macro marrow_quotient name, function\n"
        ".globl \\name\n"
        "\\name:\n"
        "    pushl %ecx\n"
        "    pushl $0\n"
        "    pushl 24(%esp)\n"
        "    pushl 24(%esp)\n"
        "    pushl 24(%esp)\n"
        "    pushl 24(%esp)\n"
        "    calll \\function\n"
        "    addl $20, %esp\n"
        "    popl %ecx\n"
        "    retl $16\n"
        ".endm\n"
        ".macro marrow_remainder name, function\n"
        ".globl \\name\n"
        "\\name:\n"
        "    pushl %ecx\n"
        "    subl $8, %esp\n"
        "    pushl %esp\n"
        "    pushl 32(%esp)\n"
        "    pushl 32(%esp)\n"
        "    pushl 32(%esp)\n"
        "    pushl 32(%esp)\n"
        "    calll \\function\n"
        "    addl $20, %esp\n"
        "    popl %eax\n"
        "    popl %edx\n"
        "    popl %ecx\n"
        "    retl $16\n"
        ".endm\n"
        // The combined forms return the remainder in EBX:ECX.
        ".macro marrow_both name, function\n"
        ".globl \\name\n"
        "\\name:\n"
        "    subl $8, %esp\n"
        "    pushl %esp\n"
        "    pushl 28(%esp)\n"
        "    pushl 28(%esp)\n"
        "    pushl 28(%esp)\n"
        "    pushl 28(%esp)\n"
        "    calll \\function\n"
        "    addl $20, %esp\n"
        "    popl %ecx\n"
        "    popl %ebx\n"
        "    retl $16\n"
        ".endm\n"
        ".text\n"
        "marrow_quotient __aulldiv, ___marrow_udivmod64\n"
        "marrow_quotient __alldiv, ___marrow_sdivmod64\n"
        "marrow_remainder __aullrem, ___marrow_udivmod64\n"
        "marrow_remainder __allrem, ___marrow_sdivmod64\n"
        "marrow_both __aulldvrm, ___marrow_udivmod64\n"
        "marrow_both __alldvrm, ___marrow_sdivmod64\n"
        ".globl __allmul\n"
        "__allmul:\n"
        "    pushl %ecx\n"
        "    pushl 20(%esp)\n"
        "    pushl 20(%esp)\n"
        "    pushl 20(%esp)\n"
        "    pushl 20(%esp)\n"
        "    calll ___marrow_mul64\n"
        "    addl $16, %esp\n"
        "    popl %ecx\n"
        "    retl $16\n"
        // Shifts by 64 or more give what shifting one bit at a time would.
        ".globl __allshl\n"
        "__allshl:\n"
        "    cmpb $64, %cl\n"
        "    jae 1f\n"
        "    cmpb $32, %cl\n"
        "    jae 2f\n"
        "    shldl %cl, %eax, %edx\n"
        "    shll %cl, %eax\n"
        "    retl\n"
        "2:\n"
        "    movl %eax, %edx\n"
        "    xorl %eax, %eax\n"
        "    shll %cl, %edx\n" // the count taken modulo 32
        "    retl\n"
        "1:\n"
        "    xorl %eax, %eax\n"
        "    xorl %edx, %edx\n"
        "    retl\n"
        ".globl __allshr\n"
        "__allshr:\n"
        "    cmpb $64, %cl\n"
        "    jae 1f\n"
        "    cmpb $32, %cl\n"
        "    jae 2f\n"
        "    shrdl %cl, %edx, %eax\n"
        "    sarl %cl, %edx\n"
        "    retl\n"
        "2:\n"
        "    movl %edx, %eax\n"
        "    sarl $31, %edx\n"
        "    sarl %cl, %eax\n"
        "    retl\n"
        "1:\n"
        "    sarl $31, %edx\n"
        "    movl %edx, %eax\n"
        "    retl\n"
        ".globl __aullshr\n"
        "__aullshr:\n"
        "    cmpb $64, %cl\n"
        "    jae 1f\n"
        "    cmpb $32, %cl\n"
        "    jae 2f\n"
        "    shrdl %cl, %edx, %eax\n"
        "    shrl %cl, %edx\n"
        "    retl\n"
        "2:\n"
        "    movl %edx, %eax\n"
        "    xorl %edx, %edx\n"
        "    shrl %cl, %eax\n"
        "    retl\n"
        "1:\n"
        "    xorl %eax, %eax\n"
        "    xorl %edx, %edx\n"
        "    retl\n");
