// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QtTest/QtTest>

/// Ends the test function where allocation counting or failure injection (@p available) is
/// not in place: a skip where the build may lack it (under the sanitizers, which replace the
/// allocation functions themselves), a failure where the build requires it
/// (MARROW_REQUIRE_ALLOCATION_COUNTING), so that a broken counter cannot stop testing unseen.
#define MARROW_REQUIRE_COUNTING(available, reason)                                                 \
    do {                                                                                           \
        if (!(available)) {                                                                        \
            if (MARROW_REQUIRE_ALLOCATION_COUNTING)                                                \
                QFAIL("this build requires allocation counting, but " reason);                     \
            QSKIP(reason);                                                                         \
        }                                                                                          \
    } while (false)
