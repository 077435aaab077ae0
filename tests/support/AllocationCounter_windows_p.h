// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

// Between the Windows counting (AllocationCounter_windows.cpp, the C runtime's functions) and
// the file of the compiler's ABI, which CMake chooses: the ABI decides where operator new
// lives, and so how it is made to fail.

#include <support/ImportPatch.h>

namespace MarrowTest::Allocation {

/// A function's address, held as data: MSVC casts only a pointer without const to it.
template<typename Function> Function function(const void *address)
{
    return reinterpret_cast<Function>(const_cast<void *>(address));
}

/// Puts @p replacement in place of @p original in the import tables of the loaded modules;
/// whether any entry changed.
template<typename Function> bool replace(Function original, Function replacement)
{
    return original
        && replaceImports(reinterpret_cast<const void *>(original),
                          reinterpret_cast<const void *>(replacement))
        > 0;
}

/// Makes the throwing operator new (and new[], and their aligned forms) fail on request
/// (failNow()): the C++ runtime DLL's in the import tables with MinGW, this program's own in
/// the MSVC ABI, where every module links its own. Whether it is in place.
bool installFailingNew();

} // namespace MarrowTest::Allocation
