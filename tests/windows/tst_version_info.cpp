// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// Reads the version resource of the loaded Marrow DLL back through Windows' own version
// functions and holds every entry against the values the DLL must carry.
#include <Marrow/QFormat.h>

#include <QtCore/QString>
#include <QtTest/QtTest>

#include "VersionTable.h"

#include <windows.h>

#include <vector>

namespace {

const wchar_t *wide(const QString &text)
{
    return reinterpret_cast<const wchar_t *>(text.utf16());
}

} // namespace

class tst_VersionInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fixedPart_data();
    void fixedPart();
    void strings_data();
    void strings();
    void translation();

private:
    // The value under a VerQueryValueW path, or null.
    const void *value(const QString &path, UINT *size = nullptr) const;

    QString m_path;
    std::vector<char> m_data;
};

void tst_VersionInfo::initTestCase()
{
    // The DLL this program runs with, found by the address of its exported data.
    HMODULE module = nullptr;
    QVERIFY(GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&Marrow::QFormat::GLOBALIZED_ARGUMENT), &module));
    wchar_t path[MAX_PATH] = {};
    QVERIFY(GetModuleFileNameW(module, path, MAX_PATH) > 0);
    m_path = QString::fromWCharArray(path);
    QVERIFY2(m_path.endsWith(QLatin1String("\\" MARROW_LIBRARY_NAME)), qPrintable(m_path));

    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(wide(m_path), &handle);
    QVERIFY2(size > 0, qPrintable(QStringLiteral("no version resource in %1").arg(m_path)));
    m_data.resize(size);
    QVERIFY(GetFileVersionInfoW(wide(m_path), 0, size, m_data.data()));
}

const void *tst_VersionInfo::value(const QString &path, UINT *size) const
{
    void *found = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(m_data.data(), wide(path), &found, &length))
        return nullptr;
    if (size)
        *size = length;
    return found;
}

void tst_VersionInfo::fixedPart_data()
{
    MarrowTest::addFixedVersionRows();
}

void tst_VersionInfo::fixedPart()
{
    QFETCH(int, index);
    QFETCH(quint32, expected);
    UINT size = 0;
    const auto *fixed = static_cast<const VS_FIXEDFILEINFO *>(value(QStringLiteral("\\"), &size));
    QVERIFY(fixed);
    QCOMPARE(size, UINT(sizeof(VS_FIXEDFILEINFO)));
    const auto *words = reinterpret_cast<const DWORD *>(fixed);
    QCOMPARE(quint32(words[index]), expected);
}

void tst_VersionInfo::strings_data()
{
    MarrowTest::addVersionStringRows();
}

void tst_VersionInfo::strings()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    // The one string table: US English, Unicode.
    UINT length = 0;
    const auto *text = static_cast<const wchar_t *>(
        value(QStringLiteral("\\StringFileInfo\\040904b0\\") + key, &length));
    QVERIFY2(text, qPrintable(key));
    // The length counts the terminating zero, where there is one.
    QString found = QString::fromWCharArray(text, int(length));
    if (found.endsWith(QChar(0)))
        found.chop(1);
    QCOMPARE(found, expected);
}

void tst_VersionInfo::translation()
{
    UINT size = 0;
    const auto *pairs
        = static_cast<const WORD *>(value(QStringLiteral("\\VarFileInfo\\Translation"), &size));
    QVERIFY(pairs);
    QCOMPARE(size, 4u);
    QCOMPARE(pairs[0], WORD(0x0409));
    QCOMPARE(pairs[1], WORD(0x04B0));
    // No other table: another language's entry is not there.
    QVERIFY(!value(QStringLiteral("\\StringFileInfo\\040704b0\\FileVersion")));
}

QTEST_APPLESS_MAIN(tst_VersionInfo)
#include "tst_version_info.moc"
