// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

// Windows has no interposition of a DLL's functions: a test that must see the calls of one
// (the C runtime's allocation, a function exported by Spindle) replaces the entry for it in
// the import table of every loaded module instead.
#if defined(_WIN32)

namespace MarrowTest {

/// Makes every import table entry of the loaded modules that points at @p original point at
/// @p replacement; returns how many entries changed. Modules loaded later keep the original.
int replaceImports(const void *original, const void *replacement);

/// The address of the function @p name exported by the loaded DLL @p module, or null.
const void *exportedFunction(const wchar_t *module, const char *name);

/// The program's import of a function by name: the address bound to it and the DLL that
/// defines it, which need not be the DLL the import names (UCRT's api-ms-win-crt-* DLLs
/// forward to ucrtbase.dll).
struct Import
{
    const void *address = nullptr;
    const void *module = nullptr; // the HMODULE
};

/// The import of @p name by the program's own executable; empty when it imports none.
Import programImport(const char *name);

/// The address of the function @p name exported by the loaded DLL @p module (an HMODULE), or
/// null.
const void *exportedFunction(const void *module, const char *name);

} // namespace MarrowTest

#endif
