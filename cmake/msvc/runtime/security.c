/* SPDX-FileCopyrightText: 2026 The Marrow developers
   SPDX-License-Identifier: MIT */

// The stack cookie of /GS and the report of a broken one, the load configuration that carries
// the cookie and the table of safe exception handlers (/safeseh) to the loader, the control-flow
// guard's check (a stub: this runtime does not enable the guard) and the stack probe for large
// frames.
#include <windows.h>

#pragma comment(lib, "kernel32.lib")

UINT_PTR __security_cookie = 0xBB40E64E;
UINT_PTR __security_cookie_complement = ~(UINT_PTR)0xBB40E64E;

// From the time, the process and thread ids and the performance counter, once at start-up.
void __cdecl __security_init_cookie(void)
{
    if (__security_cookie != 0xBB40E64E)
        return;
    FILETIME time = { 0 };
    GetSystemTimeAsFileTime(&time);
    LARGE_INTEGER counter = { 0 };
    QueryPerformanceCounter(&counter);
    UINT_PTR cookie = time.dwLowDateTime ^ time.dwHighDateTime ^ GetCurrentProcessId()
        ^ GetCurrentThreadId() ^ counter.LowPart ^ counter.HighPart ^ (UINT_PTR)&cookie;
    if (cookie == 0xBB40E64E || cookie == 0)
        cookie = 0xBB40E64F;
    __security_cookie = cookie;
    __security_cookie_complement = ~cookie;
}

// A broken cookie: the stack cannot be trusted, so the process ends at once, through the
// processor's fast-fail where Windows has it, with the status Windows reports for it.
__declspec(noreturn) void __cdecl __report_gsfailure(UINT_PTR cookie)
{
    (void)cookie;
    if (IsProcessorFeaturePresent(PF_FASTFAIL_AVAILABLE))
        __fastfail(FAST_FAIL_STACK_COOKIE_CHECK_FAILURE);
    TerminateProcess(GetCurrentProcess(), STATUS_STACK_BUFFER_OVERRUN);
    for (;;) { }
}

void __fastcall __security_check_cookie(UINT_PTR cookie)
{
    if (cookie != __security_cookie)
        __report_gsfailure(cookie);
}

// Control-flow guard: the compiler's indirect-call check, for code built with /guard:cf.
static void __fastcall guardCheckNothing(UINT_PTR target)
{
    (void)target;
}
void(__fastcall *__guard_check_icall_fptr)(UINT_PTR) = guardCheckNothing;

// Filled in by the linker.
extern PVOID __safe_se_handler_table[];
extern BYTE __safe_se_handler_count;

// Only the fields up to the handler table; the size says so.
const IMAGE_LOAD_CONFIG_DIRECTORY32 _load_config_used = {
    .Size = sizeof(IMAGE_LOAD_CONFIG_DIRECTORY32),
    .SecurityCookie = (DWORD)&__security_cookie,
    .SEHandlerTable = (DWORD)__safe_se_handler_table,
    .SEHandlerCount = (DWORD)&__safe_se_handler_count,
};

// The stack probe: touches each page below the stack pointer down to the frame's size (in
// EAX), so that the guard page grows the stack in order. EAX and the flags only.
__asm__(".text\n"
        ".globl __chkstk\n"
        ".globl __alloca_probe\n"
        "__chkstk:\n"
        "__alloca_probe:\n"
        "    pushl %ecx\n"
        "    leal 8(%esp), %ecx\n" // the caller's stack pointer
        "    cmpl $0x1000, %eax\n"
        "    jb 2f\n"
        "1:\n"
        "    subl $0x1000, %ecx\n"
        "    testl %ecx, (%ecx)\n"
        "    subl $0x1000, %eax\n"
        "    cmpl $0x1000, %eax\n"
        "    jae 1b\n"
        "2:\n"
        "    subl %eax, %ecx\n"
        "    testl %ecx, (%ecx)\n"
        "    movl %esp, %eax\n"
        "    movl %ecx, %esp\n"
        "    movl (%eax), %ecx\n" // restore ECX
        "    movl 4(%eax), %eax\n" // the return address
        "    pushl %eax\n"
        "    ret\n");
