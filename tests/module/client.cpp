// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// A client module of Marrow, loaded by tst_module with dlopen or LoadLibraryW. Its own static
// initialisation default-constructs a QFormat, which must already see "%L1".
#include <Marrow/QFormat.h>

namespace {
const Marrow::QFormat staticDefault;
}

#if defined(_WIN32)
#define CLIENT_EXPORT extern "C" __declspec(dllexport)
#else
#define CLIENT_EXPORT extern "C" __attribute__((visibility("default")))
#endif

CLIENT_EXPORT void marrowClientStaticTemplate(QString *out)
{
    *out = staticDefault;
}

CLIENT_EXPORT void marrowClientDefaultTemplate(QString *out)
{
    *out = Marrow::QFormat();
}
