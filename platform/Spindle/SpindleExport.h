// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

// SPINDLE_EXPORT marks what leaves the Spindle shared library: its compiled functions one by
// one (the signal classes are templates, compiled where they are used). Everything else is
// hidden, on Linux as on Windows. While the library is built (SPINDLE_BUILDING) the marker
// exports; in clients it imports.
#if defined(_WIN32)
#if defined(SPINDLE_BUILDING)
#define SPINDLE_EXPORT __declspec(dllexport)
#else
#define SPINDLE_EXPORT __declspec(dllimport)
#endif
#else
#define SPINDLE_EXPORT __attribute__((visibility("default")))
#endif
