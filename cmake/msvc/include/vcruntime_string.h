// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// The memory and string searches the compiler's runtime provides; Wine's <string.h> declares
// them all.
#pragma once
#include <string.h>
#include <vcruntime.h>
