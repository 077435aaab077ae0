// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// The names of old that the patched <io.h> declares as functions of the runtime, as
// Microsoft's oldnames.lib gives them: each import pointer of the old name holds the function
// of the new one. Wine's other headers define their old names inline.
#include <io.h>

void *_imp__open = (void *)&_open;
void *_imp__sopen = (void *)&_sopen;
