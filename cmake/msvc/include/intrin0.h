// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// The intrinsics Microsoft's C++ library uses without including <intrin.h> itself: clang
// declares them all in its own <intrin.h>.
#pragma once
#include <intrin.h>
