/* SPDX-FileCopyrightText: 2026 The Marrow developers
   SPDX-License-Identifier: MIT */

// The module's thread-local storage: the TLS directory the loader reads, and the dynamic
// initialisation and destruction of thread_local variables, per thread.
#include <windows.h>

#include <corecrt_startup.h>
#include <stdlib.h>

#pragma section(".tls", long, read, write)
#pragma section(".tls$ZZZ", long, read, write)
#pragma section(".CRT$XLA", long, read)
#pragma section(".CRT$XLC", long, read)
#pragma section(".CRT$XLD", long, read)
#pragma section(".CRT$XLZ", long, read)
#pragma section(".CRT$XDA", long, read)
#pragma section(".CRT$XDZ", long, read)

// The compiler's thread-local data lies in .tls$, between these two.
__declspec(allocate(".tls")) char _tls_start = 0;
__declspec(allocate(".tls$ZZZ")) char _tls_end = 0;
ULONG _tls_index = 0;
// The offset of the thread's TLS array in its environment block, which the compiler reads
// through this symbol.
__asm__(".globl __tls_array\n.set __tls_array, 44\n");

// The thread_local initialisers of the module (.CRT$XDU), run for each thread.
__declspec(allocate(".CRT$XDA")) _PVFV __xd_a = NULL;
__declspec(allocate(".CRT$XDZ")) _PVFV __xd_z = NULL;

// The destructors of a thread's thread_local variables, in the order of construction, on a
// list of the thread's own (a fixed part, then the heap).
struct DestructorBlock
{
    struct DestructorBlock *next;
    int count;
    _PVFV destructors[30];
};
static __declspec(thread) struct DestructorBlock *destructorList = NULL;
static __declspec(thread) struct DestructorBlock firstBlock;

void __cdecl __tlregdtor(_PVFV destructor)
{
    struct DestructorBlock *block = destructorList;
    if (!block) {
        block = &firstBlock;
        destructorList = block;
    } else if (block->count == 30) {
        struct DestructorBlock *next = calloc(1, sizeof(struct DestructorBlock));
        if (!next)
            return;
        next->next = block;
        destructorList = next;
        block = next;
    }
    block->destructors[block->count++] = destructor;
}

static void runThreadDestructors(void)
{
    struct DestructorBlock *block;
    while ((block = destructorList) != NULL) {
        while (block->count > 0)
            block->destructors[--block->count]();
        destructorList = block->next;
        if (block != &firstBlock)
            free(block);
    }
}

// Whether this thread's thread_local variables are initialised. The compiler checks it
// before a use of one from another translation unit and asks for the initialisation then.
__declspec(thread) char __tls_guard = 0;

// The TLS callback the compiler names: the initialisers of a new thread.
void NTAPI __dyn_tls_init(PVOID module, DWORD reason, PVOID reserved)
{
    (void)module;
    (void)reserved;
    if (reason != DLL_THREAD_ATTACH || __tls_guard)
        return;
    __tls_guard = 1;
    for (_PVFV *initialiser = &__xd_a + 1; initialiser != &__xd_z; ++initialiser) {
        if (*initialiser)
            (*initialiser)();
    }
}

void __cdecl __dyn_tls_on_demand_init(void)
{
    __dyn_tls_init(NULL, DLL_THREAD_ATTACH, NULL);
}

static void NTAPI dynamicTlsDestroy(PVOID module, DWORD reason, PVOID reserved)
{
    (void)module;
    (void)reserved;
    if (reason == DLL_THREAD_DETACH || reason == DLL_PROCESS_DETACH)
        runThreadDestructors();
}

// The first thread's initialisers run after the module's static initialisers (startup.cpp).
void __cdecl __marrow_runtime_tls_init(void)
{
    __dyn_tls_init(NULL, DLL_THREAD_ATTACH, NULL);
}

__declspec(allocate(".CRT$XLA")) PIMAGE_TLS_CALLBACK __xl_a = NULL;
__declspec(allocate(".CRT$XLC")) PIMAGE_TLS_CALLBACK __xl_c = __dyn_tls_init;
__declspec(allocate(".CRT$XLD")) PIMAGE_TLS_CALLBACK __xl_d = dynamicTlsDestroy;
__declspec(allocate(".CRT$XLZ")) PIMAGE_TLS_CALLBACK __xl_z = NULL;

const IMAGE_TLS_DIRECTORY32 _tls_used
    = { (DWORD)&_tls_start, (DWORD)&_tls_end, (DWORD)&_tls_index, (DWORD)(&__xl_a + 1), 0, 0 };
