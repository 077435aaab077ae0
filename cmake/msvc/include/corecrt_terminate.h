// terminate() and its handler; Wine's <eh.h> declares them.
#pragma once
#include <eh.h>
