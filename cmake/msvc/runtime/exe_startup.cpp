// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// The entry point of a console program: the C runtime's arguments and environment, the
// module's initialisers, main, and exit with its result.
#include <windows.h>

#include <corecrt_startup.h>
#include <stdlib.h>

extern "C" {
bool __marrow_runtime_initialise(void);
int __cdecl main(int argc, char **argv, char **envp);

int __cdecl mainCRTStartup(void)
{
    _set_app_type(_crt_console_app);
    _configure_narrow_argv(_crt_argv_unexpanded_arguments);
    _initialize_narrow_environment();
    if (!__marrow_runtime_initialise())
        exit(255);
    exit(main(*__p___argc(), *__p___argv(), _get_initial_narrow_environment()));
}
}
