// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// What the compiler runtime DLL leaves to each module: the virtual table of type_info (every
// type descriptor the compiler emits points to it) and the list of undecorated names the
// module's type_info::name() made, freed at exit.
#include <vcruntime_typeinfo.h>

extern "C" {
struct __type_info_node
{
    void *_Header;
    __type_info_node *_Next;
};
__type_info_node __type_info_root_node = { nullptr, nullptr };

_VCRTIMP void __cdecl __std_type_info_destroy_list(__type_info_node *root);
}

type_info::~type_info() noexcept { }

// The virtual table, which the compiler makes only beside a constructor, and type_info has
// none: one slot, the deleting destructor. Type descriptors are never deleted, so it only
// returns (thiscall: the object in ECX, the flags popped).
__asm__(".section .rdata,\"dr\"\n"
        ".p2align 2\n"
        ".long 0\n" // no complete object locator
        ".globl \"??_7type_info@@6B@\"\n"
        "\"??_7type_info@@6B@\":\n"
        ".long _marrow_type_info_deleting_destructor\n"
        ".text\n"
        "_marrow_type_info_deleting_destructor:\n"
        "    movl %ecx, %eax\n"
        "    retl $4\n");

namespace {
struct NameListRelease
{
    ~NameListRelease() { __std_type_info_destroy_list(&__type_info_root_node); }
} nameListRelease;
} // namespace
