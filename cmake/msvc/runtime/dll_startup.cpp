// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// The entry point of a DLL: the module's initialisers before its DllMain at load, its exit
// list after DllMain at unload.
#include <windows.h>

#include <corecrt_startup.h>

extern "C" {
extern bool __marrow_runtime_is_dll;
extern _onexit_table_t __marrow_runtime_exit_table;
bool __marrow_runtime_initialise(void);
BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved);

BOOL WINAPI _DllMainCRTStartup(HINSTANCE module, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH) {
        __marrow_runtime_is_dll = true;
        if (_initialize_onexit_table(&__marrow_runtime_exit_table) != 0
            || !__marrow_runtime_initialise())
            return FALSE;
        if (!DllMain(module, reason, reserved)) {
            _execute_onexit_table(&__marrow_runtime_exit_table);
            return FALSE;
        }
        return TRUE;
    }
    const BOOL result = DllMain(module, reason, reserved);
    if (reason == DLL_PROCESS_DETACH)
        _execute_onexit_table(&__marrow_runtime_exit_table);
    return result;
}
}
