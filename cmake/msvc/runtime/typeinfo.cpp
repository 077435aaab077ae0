// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// What the C++ runtime DLL leaves to each module: the virtual table of type_info (every type
// descriptor the compiler emits points to it), the list of undecorated names the module's
// type_info::name() made, and the registration of the library's locale facets, freed at exit.
#include <stdlib.h>

#include <vcruntime_typeinfo.h>
#include <xfacet>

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

namespace std {
namespace {
struct FacetNode
{
    FacetNode *next;
    _Facet_base *facet;
};
FacetNode *facets = nullptr;

struct FacetRelease
{
    ~FacetRelease()
    {
        while (FacetNode *node = facets) {
            facets = node->next;
            delete node->facet->_Decref();
            free(node);
        }
    }
} facetRelease;
} // namespace

// The library's own facets, made on first use and kept until the module's exit.
void __cdecl _Facet_Register(_Facet_base *facet)
{
    auto *node = static_cast<FacetNode *>(malloc(sizeof(FacetNode)));
    if (!node)
        abort();
    *node = { facets, facet };
    facets = node;
}
} // namespace std
