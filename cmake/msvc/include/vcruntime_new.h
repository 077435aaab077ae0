// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// The global allocation functions and std::nothrow, as Microsoft's C++ library declares them
// (the static part of the runtime defines them, over the C runtime's malloc).
#pragma once
#include <vcruntime.h>

#ifdef __cplusplus
#pragma push_macro("new")
#undef new
extern "C++" {

#pragma pack(push, _CRT_PACKING)

namespace std {
// A type of its own, with no implicit conversion to or from size_t, so that overload resolution
// can tell operator delete(void *, std::align_val_t) from the sized operator delete(void *,
// size_t).
enum class align_val_t : size_t {};
struct nothrow_t
{
    // Explicit, so that a bare {} argument does not convert to nothrow_t and pick a non-throwing
    // overload by accident.
    explicit nothrow_t() = default;
};
// The extern matters to the definition too: a const object at namespace scope would otherwise be
// local to its object file.
extern nothrow_t const nothrow;
} // namespace std

[[nodiscard]] __declspec(allocator) void *__cdecl operator new(size_t _Size);
// Being noexcept, this form reports failure with a null pointer, and a new-expression tests for
// null before it runs the constructor.
[[nodiscard]] __declspec(allocator) void *__cdecl operator new(size_t _Size,
                                                               std::nothrow_t const &) noexcept;
[[nodiscard]] __declspec(allocator) void *__cdecl operator new[](size_t _Size);
[[nodiscard]] __declspec(allocator) void *__cdecl operator new[](size_t _Size,
                                                                 std::nothrow_t const &) noexcept;
void __cdecl operator delete(void *_Block) noexcept;
// A delete-expression does not choose this form; the compiler calls it when a constructor throws
// inside new (std::nothrow).
void __cdecl operator delete(void *_Block, std::nothrow_t const &) noexcept;
void __cdecl operator delete[](void *_Block) noexcept;
void __cdecl operator delete[](void *_Block, std::nothrow_t const &) noexcept;
void __cdecl operator delete(void *_Block, size_t _Size) noexcept;
void __cdecl operator delete[](void *_Block, size_t _Size) noexcept;

// The compiler chooses the align_val_t forms for types aligned more strictly than plain operator
// new guarantees. Their blocks must go back through an align_val_t delete, because the two
// families use different C runtime allocators.
[[nodiscard]] __declspec(allocator) void *__cdecl operator new(size_t _Size, std::align_val_t _Al);
[[nodiscard]] __declspec(allocator) void *__cdecl operator new(size_t _Size, std::align_val_t _Al,
                                                               std::nothrow_t const &) noexcept;
[[nodiscard]] __declspec(allocator) void *__cdecl operator new[](size_t _Size,
                                                                 std::align_val_t _Al);
[[nodiscard]] __declspec(allocator) void *__cdecl operator new[](size_t _Size, std::align_val_t _Al,
                                                                 std::nothrow_t const &) noexcept;
void __cdecl operator delete(void *_Block, std::align_val_t _Al) noexcept;
void __cdecl operator delete(void *_Block, std::align_val_t _Al, std::nothrow_t const &) noexcept;
void __cdecl operator delete[](void *_Block, std::align_val_t _Al) noexcept;
void __cdecl operator delete[](void *_Block, std::align_val_t _Al, std::nothrow_t const &) noexcept;
void __cdecl operator delete(void *_Block, size_t _Size, std::align_val_t _Al) noexcept;
void __cdecl operator delete[](void *_Block, size_t _Size, std::align_val_t _Al) noexcept;

#ifndef __PLACEMENT_NEW_INLINE
#define __PLACEMENT_NEW_INLINE
// Allocates nothing: the caller supplies storage that is large enough and suitably aligned. The
// guard macro lets another header that defines the same pair be included as well.
[[nodiscard]] inline void *__cdecl operator new(size_t, void *_Where) noexcept
{
    return _Where;
}
// Called if the constructor throws during placement new; the storage stays the caller's, so there
// is nothing to free.
inline void __cdecl operator delete(void *, void *) noexcept { }
#endif
#ifndef __PLACEMENT_VEC_NEW_INLINE
#define __PLACEMENT_VEC_NEW_INLINE
[[nodiscard]] inline void *__cdecl operator new[](size_t, void *_Where) noexcept
{
    return _Where;
}
inline void __cdecl operator delete[](void *, void *) noexcept { }
#endif

#pragma pack(pop)

} // extern "C++"
#pragma pop_macro("new")
#endif
