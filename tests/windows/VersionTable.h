#pragma once

// The version resource Marrow.31.dll must carry, as QtTest rows: the compiled resource and
// the DLL's resource as Windows reads it are held against the same table.

#include <QtCore/QString>
#include <QtTest/QtTest>

namespace MarrowTest {

/// Columns "index" (of the DWORD in VS_FIXEDFILEINFO) and "expected", a row each.
inline void addFixedVersionRows()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<quint32>("expected");
    QTest::newRow("signature") << 0 << 0xFEEF04BDu;
    QTest::newRow("structure version") << 1 << 0x00010000u;
    QTest::newRow("file version 3.1") << 2 << ((3u << 16) | 1u);
    QTest::newRow("file version 0.11157") << 3 << ((0u << 16) | 11157u);
    QTest::newRow("product version 3.1") << 4 << ((3u << 16) | 1u);
    QTest::newRow("product version 0.11157") << 5 << ((0u << 16) | 11157u);
    QTest::newRow("flags mask") << 6 << 0x3Fu;
    QTest::newRow("no flags") << 7 << 0u;
    QTest::newRow("32-bit Windows") << 8 << 0x00000004u; // VOS__WINDOWS32
    QTest::newRow("dynamic-link library") << 9 << 0x00000002u; // VFT_DLL
    QTest::newRow("no subtype") << 10 << 0u; // VFT2_UNKNOWN
    QTest::newRow("no date, high part") << 11 << 0u;
    QTest::newRow("no date, low part") << 12 << 0u;
}

/// Columns "key" and "expected": every entry of the US English, Unicode string table.
inline void addVersionStringRows()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *key, const char *expected) {
        QTest::newRow(key) << QString::fromLatin1(key) << QString::fromLatin1(expected);
    };
    row("Comments", "");
    row("FileDescription", "Marrow Dynamic Link Library");
    row("FileVersion", "3,1,0,11157");
    row("InternalName", "Marrow");
    row("LegalTrademarks", "");
    row("OriginalFilename", "Marrow.31.dll");
    row("PrivateBuild", "");
    row("ProductName", "Marrow Dynamic Link Library");
    row("ProductVersion", "3,1,0,11157");
    row("SpecialBuild", "");
}

} // namespace MarrowTest
