// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// The new handler of Visual C++'s runtime, beside the allocation functions.
#pragma once
#include <vcruntime_new.h>

#ifdef __cplusplus
extern "C++" {
typedef int(__cdecl *_PNH)(size_t);
_PNH __cdecl _query_new_handler(void) noexcept;
_PNH __cdecl _set_new_handler(_PNH _NewHandler) noexcept;
}
#endif
