// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// Loading and unloading the library: what runs at load, and what survives unload.
#include <QtCore/QDir>
#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtTest/QtTest>

#include <ExportedNames.h>

#include <thread>

#if defined(_WIN32)
#include <windows.h>

// After windows.h, which it needs.
#include <tlhelp32.h>
#else
#include <dlfcn.h>
#endif

namespace {

using TemplateFunction = void (*)(QString *);

#if defined(_WIN32)
using Module = HMODULE;

int threadCount()
{
    // Toolhelp's snapshot of the threads of every process; those of this one are counted.
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return -1;
    int count = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        count += entry.th32OwnerProcessID == GetCurrentProcessId() ? 1 : 0;
    CloseHandle(snapshot);
    return count;
}

QByteArray lastError()
{
    return QByteArray::number(quint32(GetLastError()));
}

// The module of that name if it is loaded; no reference is taken.
Module loaded(const char *name)
{
    return GetModuleHandleW(reinterpret_cast<const wchar_t *>(QString::fromLatin1(name).utf16()));
}

Module load(const char *path)
{
    return LoadLibraryW(reinterpret_cast<const wchar_t *>(QString::fromLocal8Bit(path).utf16()));
}

void *symbol(Module module, const char *name)
{
    return reinterpret_cast<void *>(GetProcAddress(module, name));
}

bool unload(Module module)
{
    return FreeLibrary(module) != 0;
}
#else
using Module = void *;

int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task"))
                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                   .size());
}

QByteArray lastError()
{
    const char *error = dlerror();
    return error ? QByteArray(error) : QByteArray();
}

// The library of that name if it is loaded; dlopen takes a reference, given back at once.
Module loaded(const char *name)
{
    void *module = dlopen(name, RTLD_NOW | RTLD_NOLOAD);
    if (module)
        dlclose(module);
    return module;
}

Module load(const char *path)
{
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

void *symbol(Module module, const char *name)
{
    return dlsym(module, name);
}

bool unload(Module module)
{
    return dlclose(module) == 0;
}
#endif

} // namespace

class tst_Module : public QObject
{
    Q_OBJECT

private slots:
    void loadAndUnload();
};

void tst_Module::loadAndUnload()
{
    QVERIFY2(!loaded(MARROW_LIBRARY_NAME), "Marrow is loaded before the test loads it");
    const int threadsBefore = threadCount();
    QVERIFY(threadsBefore > 0);

    Module client = load(MARROW_CLIENT_MODULE);
    QVERIFY2(client, lastError());
    QCOMPARE(threadCount(), threadsBefore);

    // Right after load, before any call into the library.
    const Module marrow = loaded(MARROW_LIBRARY_NAME);
    QVERIFY2(marrow, "loading the client did not load Marrow");
    const auto *globalized = static_cast<const QString *>(
        symbol(marrow, MarrowTest::ExportedNames::globalizedArgument));
    QVERIFY2(globalized, lastError());
    QCOMPARE(*globalized, QStringLiteral("%L1"));
    const auto *signallerMeta = static_cast<const QMetaObject *>(
        symbol(marrow, MarrowTest::ExportedNames::signallerMetaObject));
    QVERIFY2(signallerMeta, lastError());
    QCOMPARE(signallerMeta->superClass(), &QObject::staticMetaObject);

    const auto staticTemplate
        = reinterpret_cast<TemplateFunction>(symbol(client, "marrowClientStaticTemplate"));
    const auto defaultTemplate
        = reinterpret_cast<TemplateFunction>(symbol(client, "marrowClientDefaultTemplate"));
    QVERIFY(staticTemplate && defaultTemplate);
    QString fromStaticInit;
    staticTemplate(&fromStaticInit);
    QCOMPARE(fromStaticInit, QStringLiteral("%L1"));
    QString fromDefault;
    defaultTemplate(&fromDefault);
    fromStaticInit.clear();

    // Threads that start and end while the library is loaded (on Windows its entry point may
    // still be told of them) leave the library working.
    QString fromThread;
    std::thread([&] { defaultTemplate(&fromThread); }).join();
    QCOMPARE(fromThread, QStringLiteral("%L1"));
    fromThread.clear();
    QCOMPARE(threadCount(), threadsBefore);

    QVERIFY2(unload(client), lastError());
    QVERIFY2(!loaded(MARROW_LIBRARY_NAME), "Marrow stayed loaded after the client was unloaded");
    QCOMPARE(threadCount(), threadsBefore);

    // The text of a default-constructed QFormat outlives the library.
    QCOMPARE(fromDefault, QStringLiteral("%L1"));
}

QTEST_GUILESS_MAIN(tst_Module)
#include "tst_module.moc"
