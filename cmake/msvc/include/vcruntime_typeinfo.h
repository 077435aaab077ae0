// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// type_info with Visual C++'s layout: the undecorated name, filled in on first use, and the
// decorated name; compared, hashed and named by the C++ runtime DLL.
#pragma once
#include <vcruntime.h>
#include <vcruntime_exception.h>

#ifdef __cplusplus
#pragma pack(push, _CRT_PACKING)

extern "C" {
struct __type_info_node;
// The node type stays incomplete here, so a module can only pass this object's address on, as
// name() does.
extern __type_info_node __type_info_root_node;

struct __std_type_info_data
{
    char const *_UndecoratedName;
    // Declared with one element, but the characters run on past the end of the struct. sizeof
    // therefore doesn't cover the name, and a member-wise copy would cut it off, hence the deleted
    // copies.
    char const _DecoratedName[1];
    __std_type_info_data() = delete;
    __std_type_info_data(__std_type_info_data const &) = delete;
    __std_type_info_data &operator=(__std_type_info_data const &) = delete;
};

// Three-way result: zero for the same type, and a negative value puts _Lhs first, which before()
// relies on.
_VCRTIMP int __cdecl __std_type_info_compare(__std_type_info_data const *_Lhs,
                                             __std_type_info_data const *_Rhs);
_VCRTIMP size_t __cdecl __std_type_info_hash(__std_type_info_data const *_Data);
// _Data isn't const because the call may store the undecorated name in it.
_VCRTIMP char const *__cdecl __std_type_info_name(__std_type_info_data *_Data,
                                                  __type_info_node *_RootNode);
}

extern "C++" {

class type_info
{
public:
    type_info(type_info const &) = delete;
    type_info &operator=(type_info const &) = delete;

    size_t hash_code() const noexcept { return __std_type_info_hash(&_Data); }
    bool operator==(type_info const &_Other) const noexcept
    {
        return __std_type_info_compare(&_Data, &_Other._Data) == 0;
    }
    bool operator!=(type_info const &_Other) const noexcept
    {
        return __std_type_info_compare(&_Data, &_Other._Data) != 0;
    }
    bool before(type_info const &_Other) const noexcept
    {
        return __std_type_info_compare(&_Data, &_Other._Data) < 0;
    }
    char const *name() const noexcept
    {
        return __std_type_info_name(&_Data, &__type_info_root_node);
    }
    // Points into this object and needs no runtime call, unlike name().
    char const *raw_name() const noexcept { return _Data._DecoratedName; }

    virtual ~type_info() noexcept;

private:
    // Mutable so that the const name() can pass it to a function that writes the cached name.
    mutable __std_type_info_data _Data;
};

namespace std {
using ::type_info;

class bad_cast : public exception
{
public:
    bad_cast() noexcept : exception("bad cast", 1) { }
    // Keeps the pointer without copying the text, so _Message must outlive the exception.
    static bad_cast __construct_from_string_literal(char const *const _Message) noexcept
    {
        return bad_cast(_Message, 1);
    }

private:
    // The int is an unused tag that selects the non-copying constructor of exception.
    bad_cast(char const *const _Message, int) noexcept : exception(_Message, 1) { }
};

class bad_typeid : public exception
{
public:
    bad_typeid() noexcept : exception("bad typeid", 1) { }
    static bad_typeid __construct_from_string_literal(char const *const _Message) noexcept
    {
        return bad_typeid(_Message, 1);
    }

private:
    // Lets the derived class reach the private message constructor below.
    friend class __non_rtti_object;
    bad_typeid(char const *const _Message, int) noexcept : exception(_Message, 1) { }
};

class __non_rtti_object : public bad_typeid
{
public:
    // Hides the base's function of the same name, which would return a plain bad_typeid.
    static __non_rtti_object __construct_from_string_literal(char const *const _Message) noexcept
    {
        return __non_rtti_object(_Message, 1);
    }

private:
    __non_rtti_object(char const *const _Message, int) noexcept : bad_typeid(_Message, 1) { }
};
} // namespace std
} // extern "C++"

#pragma pack(pop)
#endif
