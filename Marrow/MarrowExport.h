// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

// MARROW_EXPORT marks what leaves the Marrow shared library: classes at class level, free
// functions one by one. Everything else is hidden, on Linux as on Windows. While the library
// is built (MARROW_BUILDING) the marker exports; in clients it imports, which Windows needs
// for data (QFormat::GLOBALIZED_ARGUMENT, the meta-object) to be the DLL's own object.
#if defined(_WIN32)
#if defined(MARROW_BUILDING)
#define MARROW_EXPORT __declspec(dllexport)
#else
#define MARROW_EXPORT __declspec(dllimport)
#endif
#else
#define MARROW_EXPORT __attribute__((visibility("default")))
#endif

// The library is always compiled with Qt's debug checks (assertions, SIGNAL/SLOT locations).
#if defined(MARROW_BUILDING) && (defined(QT_NO_DEBUG) || !defined(QT_FORCE_ASSERTS))
#error "Marrow's sources must be built with Qt's debug checks on (see marrow_keep_qt_debug_checks)"
#endif
