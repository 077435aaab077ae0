// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// Uses Marrow and reports which Qt and which Marrow library it runs with.
#include <Marrow/EventSignaler.h>
#include <Marrow/I18n.h>
#include <Marrow/MarrowVersion.h>
#include <Marrow/QFormat.h>
#include <Marrow/UriConversion.h>

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <cstdio>

#if defined(__linux__)
#include <dlfcn.h>
#elif defined(_WIN32)
#include <windows.h>
#endif

// The CMake client asks for C++14; the package must have raised it.
static_assert(__cplusplus >= 201703L, "Marrow's headers need C++17");
static_assert(MARROW_VERSION >= MARROW_VERSION_CHECK(3, 1, 0), "the installed version header");

int main()
{
    const QString text = Marrow::QFormat(QStringLiteral("%1 files"));
    const QString defaultText = Marrow::QFormat();
    if (text != QStringLiteral("%1 files") || defaultText != QStringLiteral("%L1")) {
        std::fprintf(stderr, "client: unexpected templates\n");
        return 1;
    }
    // The Qt the client was compiled with is the one it runs with.
    if (QString::fromLatin1(qVersion()).section(QLatin1Char('.'), 0, 0).toInt()
        != QT_VERSION_MAJOR) {
        std::fprintf(stderr, "client: compiled with Qt %d, runs with Qt %s\n", QT_VERSION_MAJOR,
                     qVersion());
        return 1;
    }
    const char *library = "";
#if defined(_WIN32)
    // Marrow's DLL, by the address of its exported data.
    HMODULE module = nullptr;
    char path[MAX_PATH] = {};
    if (!GetModuleHandleExA(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCSTR>(&Marrow::QFormat::GLOBALIZED_ARGUMENT), &module)
        || GetModuleFileNameA(module, path, MAX_PATH) == 0) {
        std::fprintf(stderr, "client: cannot find Marrow's DLL\n");
        return 1;
    }
    library = path;
    if (!QString::fromLocal8Bit(library).endsWith(QStringLiteral("\\Marrow.31.dll"))) {
        std::fprintf(stderr, "client: loaded %s, expected Marrow.31.dll\n", library);
        return 1;
    }
#elif defined(__linux__)
    // Marrow's library is the one built against that Qt.
    Dl_info info{};
    if (dladdr(&Marrow::QFormat::GLOBALIZED_ARGUMENT, &info) == 0 || !info.dli_fname) {
        std::fprintf(stderr, "client: cannot find Marrow's library\n");
        return 1;
    }
    library = info.dli_fname;
    const QString expected = QStringLiteral("libMarrow-qt%1.so").arg(QT_VERSION_MAJOR);
    if (!QString::fromLocal8Bit(library).contains(expected)) {
        std::fprintf(stderr, "client: loaded %s, expected %s\n", library, qPrintable(expected));
        return 1;
    }
#endif
    std::printf("client: Qt %s, %s\n", qVersion(), library);
    return 0;
}
