// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// What Visual C++'s static runtime adds to every EXE and DLL for start-up and shut-down: the
// module's initialisers and its exit list. The C runtime DLL (ucrtbase) does the work; the
// entry points (exe_startup.cpp, dll_startup.cpp) call this at the right time.
#include <windows.h>

#include <corecrt_startup.h>
#include <stdlib.h>

// The compiler puts a pointer to each C++ initialiser of the module in .CRT$XCU and each C
// initialiser in .CRT$XIU; the linker sorts the sections by name, so these bracket them.
#pragma section(".CRT$XIA", long, read)
#pragma section(".CRT$XIZ", long, read)
#pragma section(".CRT$XCA", long, read)
#pragma section(".CRT$XCZ", long, read)
#pragma comment(linker, "/merge:.CRT=.rdata")

extern "C" {
__declspec(allocate(".CRT$XIA")) _PIFV __xi_a[] = { nullptr };
__declspec(allocate(".CRT$XIZ")) _PIFV __xi_z[] = { nullptr };
__declspec(allocate(".CRT$XCA")) _PVFV __xc_a[] = { nullptr };
__declspec(allocate(".CRT$XCZ")) _PVFV __xc_z[] = { nullptr };

// Marks a module that uses floating point, for the linker.
int _fltused = 0x9875;

void __cdecl __security_init_cookie(void);
void __cdecl __marrow_runtime_tls_init(void);

// A DLL keeps its own exit list, run when it is unloaded; an EXE uses the process's.
bool __marrow_runtime_is_dll = false;
_onexit_table_t __marrow_runtime_exit_table;

int __cdecl atexit(_PVFV function)
{
    if (__marrow_runtime_is_dll)
        return _register_onexit_function(&__marrow_runtime_exit_table,
                                         reinterpret_cast<_onexit_t>(function));
    return _crt_atexit(function);
}

_onexit_t __cdecl _onexit(_onexit_t function)
{
    if (__marrow_runtime_is_dll)
        return _register_onexit_function(&__marrow_runtime_exit_table, function) == 0 ? function
                                                                                      : nullptr;
    return _crt_atexit(reinterpret_cast<_PVFV>(function)) == 0 ? function : nullptr;
}

bool __marrow_runtime_initialise(void)
{
    __security_init_cookie();
    if (_initterm_e(__xi_a, __xi_z) != 0)
        return false;
    _initterm(__xc_a, __xc_z);
    __marrow_runtime_tls_init();
    return true;
}
}
