#pragma once

// Windows has no interposition of a DLL's functions: a test that must see the calls of one
// (the C runtime's allocation, a function exported by Spindle) replaces the entry for it in
// the import table of every loaded module instead.
#if defined(_WIN32)

namespace MarrowTest {

/// Makes every import table entry of the loaded modules that points at @p original point at
/// @p replacement; returns how many entries changed. Modules loaded later keep the original.
int replaceImports(const void *original, const void *replacement);

/// A function of a type not known here; cast it to its real type before calling it.
using AnyFunction = void (*)();

/// The function @p name exported by the loaded DLL @p module, or null.
AnyFunction exportedFunction(const wchar_t *module, const char *name);

} // namespace MarrowTest

#endif
