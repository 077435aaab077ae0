// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// Failures with MinGW: the C++ runtime DLL (libstdc++) has the one operator new of every
// module, replaced in their import tables by one that fails on request.
#include <support/AllocationCounter_p.h>
#include <support/AllocationCounter_windows_p.h>
#include <support/ImportPatch.h>

#include <new>
#include <string>

namespace MarrowTest::Allocation {

namespace {

// The C++ runtime's operator new, found where the program's import of it is bound. The mangled
// names carry std::size_t: "j" (unsigned int) on 32-bit Windows, "y" (unsigned long long)
// on 64-bit.
const std::string sizeCode = sizeof(std::size_t) == 8 ? "y" : "j";
const Import cxxNew = programImport(("_Znw" + sizeCode).c_str());
const void *cxx(const std::string &name)
{
    return exportedFunction(cxxNew.module, name.c_str());
}

using New = void *(__cdecl *)(std::size_t);
using AlignedNew = void *(__cdecl *)(std::size_t, std::align_val_t);
const auto realNew = function<New>(cxxNew.address);
const auto realNewArray = function<New>(cxx("_Zna" + sizeCode));
const auto realAlignedNew = function<AlignedNew>(cxx("_Znw" + sizeCode + "St11align_val_t"));
const auto realAlignedNewArray = function<AlignedNew>(cxx("_Zna" + sizeCode + "St11align_val_t"));

// The runtime's operator new allocates with malloc (the aligned one with _aligned_malloc),
// which is counted already.
void *__cdecl failingNew(std::size_t size)
{
    if (failNow())
        throw std::bad_alloc();
    return realNew(size);
}

void *__cdecl failingNewArray(std::size_t size)
{
    if (failNow())
        throw std::bad_alloc();
    return realNewArray(size);
}

void *__cdecl failingAlignedNew(std::size_t size, std::align_val_t alignment)
{
    if (failNow())
        throw std::bad_alloc();
    return realAlignedNew(size, alignment);
}

void *__cdecl failingAlignedNewArray(std::size_t size, std::align_val_t alignment)
{
    if (failNow())
        throw std::bad_alloc();
    return realAlignedNewArray(size, alignment);
}

} // namespace

bool installFailingNew()
{
    if (!realNew || !realNewArray || !realAlignedNew || !realAlignedNewArray)
        return false;
    // operator new is imported by this program itself; the others where a module uses them
    // (the aligned new perhaps nowhere).
    replace(realNewArray, &failingNewArray);
    replace(realAlignedNew, &failingAlignedNew);
    replace(realAlignedNewArray, &failingAlignedNewArray);
    return replace(realNew, &failingNew);
}

} // namespace MarrowTest::Allocation
