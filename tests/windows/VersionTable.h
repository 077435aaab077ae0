// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

// The version resource the Marrow DLL must carry, as QtTest rows: the compiled resource and
// the DLL's resource as Windows reads it are held against the same table. The name and the
// version come from the project (marrow_test_names).

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtTest/QtTest>

namespace MarrowTest {

/// Columns "index" (of the DWORD in VS_FIXEDFILEINFO) and "expected", a row each.
inline void addFixedVersionRows()
{
    const auto words = [](unsigned high, unsigned low) {
        return QByteArray::number(high) + '.' + QByteArray::number(low);
    };
    const quint32 majorMinor = (quint32(MARROW_VERSION_MAJOR) << 16) | MARROW_VERSION_MINOR;
    const quint32 patchTweak = (quint32(MARROW_VERSION_PATCH) << 16) | MARROW_VERSION_TWEAK;
    const QByteArray high = words(MARROW_VERSION_MAJOR, MARROW_VERSION_MINOR);
    const QByteArray low = words(MARROW_VERSION_PATCH, MARROW_VERSION_TWEAK);
    QTest::addColumn<int>("index");
    QTest::addColumn<quint32>("expected");
    QTest::newRow("signature") << 0 << 0xFEEF04BDu;
    QTest::newRow("structure version") << 1 << 0x00010000u;
    QTest::newRow(("file version " + high).constData()) << 2 << majorMinor;
    QTest::newRow(("file version " + low).constData()) << 3 << patchTweak;
    QTest::newRow(("product version " + high).constData()) << 4 << majorMinor;
    QTest::newRow(("product version " + low).constData()) << 5 << patchTweak;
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
    const auto row = [](const char *key, const QString &expected) {
        QTest::newRow(key) << QString::fromLatin1(key) << expected;
    };
    // major,minor,patch,tweak
    const QString version = QStringLiteral("%1,%2,%3,%4")
                                .arg(MARROW_VERSION_MAJOR)
                                .arg(MARROW_VERSION_MINOR)
                                .arg(MARROW_VERSION_PATCH)
                                .arg(MARROW_VERSION_TWEAK);
    row("Comments", QString());
    row("FileDescription", QStringLiteral("Marrow Dynamic Link Library"));
    row("FileVersion", version);
    row("InternalName", QStringLiteral("Marrow"));
    row("LegalTrademarks", QString());
    row("OriginalFilename", QStringLiteral(MARROW_DLL_NAME));
    row("PrivateBuild", QString());
    row("ProductName", QStringLiteral("Marrow Dynamic Link Library"));
    row("ProductVersion", version);
    row("SpecialBuild", QString());
}

} // namespace MarrowTest
