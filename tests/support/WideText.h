// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace MarrowTest {

/// The wide text of the code points as this platform's wchar_t holds it: UTF-32, or UTF-16
/// with surrogate pairs where wchar_t has 16 bits (Windows).
inline std::wstring wideOf(const std::u32string &codePoints)
{
    std::wstring wide;
    for (const char32_t c : codePoints) {
        if (sizeof(wchar_t) == 2 && c > 0xFFFF) {
            wide += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
            wide += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            wide += static_cast<wchar_t>(c);
        }
    }
    return wide;
}

} // namespace MarrowTest
