#pragma once

// SPINDLE_EXPORT marks what leaves the Spindle shared library; everything else is hidden.
#if defined(_WIN32)
#if defined(SPINDLE_BUILDING)
#define SPINDLE_EXPORT __declspec(dllexport)
#else
#define SPINDLE_EXPORT __declspec(dllimport)
#endif
#else
#define SPINDLE_EXPORT __attribute__((visibility("default")))
#endif
