// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// The C runtime's internal helpers that the filesystem part of Microsoft's C++ library uses:
// a buffer from the C runtime's heap, freed with it.
#pragma once
#include <stdlib.h>

#ifdef __cplusplus
template<typename T> class __crt_unique_heap_ptr
{
public:
    __crt_unique_heap_ptr() noexcept = default;
    explicit __crt_unique_heap_ptr(T *pointer) noexcept : _Pointer(pointer) { }
    __crt_unique_heap_ptr(const __crt_unique_heap_ptr &) = delete;
    __crt_unique_heap_ptr &operator=(const __crt_unique_heap_ptr &) = delete;
    ~__crt_unique_heap_ptr() { free(_Pointer); }

    __crt_unique_heap_ptr &operator=(T *pointer) noexcept
    {
        free(_Pointer);
        _Pointer = pointer;
        return *this;
    }
    explicit operator bool() const noexcept { return _Pointer != nullptr; }
    T *get() const noexcept { return _Pointer; }
    T *detach() noexcept
    {
        T *const pointer = _Pointer;
        _Pointer = nullptr;
        return pointer;
    }

private:
    T *_Pointer = nullptr;
};

#define _malloc_crt_t(type, count) static_cast<type *>(malloc(sizeof(type) * (count)))
#endif
