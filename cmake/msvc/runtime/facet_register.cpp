// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// What the C++ library's import library adds to each module that uses locales: the
// registration of the library's own facets, freed at the module's exit.
#include <stdlib.h>

#include <xfacet>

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
