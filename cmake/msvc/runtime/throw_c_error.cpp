// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// std::_Throw_C_error, which the C++ library's inline code calls when a thread, mutex or
// condition function of the runtime DLL reports an error; Wine's msvcp140.dll leaves it
// unimplemented, so it is linked statically, over the DLL's _Throw_Cpp_error.
#include <cstdlib>
#include <xthreads.h>

namespace std {
[[noreturn]] void __cdecl _Throw_C_error(int code)
{
    switch (code) {
    case _Thrd_nomem:
    case _Thrd_timedout:
        _Throw_Cpp_error(_RESOURCE_UNAVAILABLE_TRY_AGAIN);
    case _Thrd_busy:
        _Throw_Cpp_error(_DEVICE_OR_RESOURCE_BUSY);
    case _Thrd_error:
        _Throw_Cpp_error(_INVALID_ARGUMENT);
    default:
        abort();
    }
}
} // namespace std
