// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// The DLL's entry point. The C runtime's start-up code calls it after its own work at process
// attach (which runs the library's static initialisations) and before its own work at detach
// (which runs the exit list); it does nothing else.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        // No notices of thread start and end are wanted. A DLL with a static thread-local
        // storage table (every MinGW-built one) is refused; the notices then keep coming
        // and are answered like every other one, so the result changes nothing.
        DisableThreadLibraryCalls(module);
    }
    return TRUE;
}
