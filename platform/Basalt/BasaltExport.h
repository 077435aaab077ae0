#pragma once

#if defined(_WIN32)
#if defined(BASALT_BUILDING)
#define BASALT_EXPORT __declspec(dllexport)
#else
#define BASALT_EXPORT __declspec(dllimport)
#endif
#else
#define BASALT_EXPORT __attribute__((visibility("default")))
#endif
