// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// terminate() and its handler; Wine's <eh.h> declares them.
#pragma once
#include <eh.h>
