// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

// BASALT_EXPORT marks what leaves the Basalt shared library: classes at class level, free
// functions one by one. Everything else is hidden, on Linux as on Windows. While the library
// is built (BASALT_BUILDING) the marker exports; in clients it imports.
#if defined(_WIN32)
#if defined(BASALT_BUILDING)
#define BASALT_EXPORT __declspec(dllexport)
#else
#define BASALT_EXPORT __declspec(dllimport)
#endif
#else
#define BASALT_EXPORT __attribute__((visibility("default")))
#endif
