// The memory and string searches the compiler's runtime provides; Wine's <string.h> declares
// them all.
#pragma once
#include <string.h>
#include <vcruntime.h>
