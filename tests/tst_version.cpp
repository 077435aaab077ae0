// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#include <Marrow/MarrowVersion.h>

#include <QtTest/QtTest>

// Usable where a client needs it: in the preprocessor.
#if MARROW_VERSION < MARROW_VERSION_CHECK(3, 0, 0)
#error "MARROW_VERSION must compare in #if"
#endif

// Holds the version macros to the version the build hands in, then checks that encoded versions
// sort in release order. QtTest runs check() once for each row of check_data(), while
// matchesTheProjectVersion() runs once without a table.
class tst_Version : public QObject
{
    Q_OBJECT

private slots:
    void matchesTheProjectVersion();
    void check_data();
    void check();
};

void tst_Version::matchesTheProjectVersion()
{
    // The build's project version, given by CMake.
    QCOMPARE(QStringLiteral(MARROW_VERSION_STRING), QStringLiteral(MARROW_EXPECTED_VERSION));
    const QStringList parts = QStringLiteral(MARROW_EXPECTED_VERSION).split(QLatin1Char('.'));
    // Stops the test before at(2) could read past the list; a fourth component is allowed and
    // ignored.
    QVERIFY(parts.size() >= 3);
    QCOMPARE(MARROW_VERSION_MAJOR, parts.at(0).toInt());
    QCOMPARE(MARROW_VERSION_MINOR, parts.at(1).toInt());
    QCOMPARE(MARROW_VERSION_PATCH, parts.at(2).toInt());
    QCOMPARE(MARROW_VERSION,
             MARROW_VERSION_CHECK(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt()));
}

void tst_Version::check_data()
{
    QTest::addColumn<int>("older");
    QTest::addColumn<int>("newer");
    QTest::newRow("patch") << MARROW_VERSION_CHECK(3, 1, 0) << MARROW_VERSION_CHECK(3, 1, 1);
    // Each field must have room for 255. If a minor step weighed only 100, 3.1.255 would encode as
    // 30355 and sort above 3.2.0 at 30200.
    QTest::newRow("last patch below the next minor")
        << MARROW_VERSION_CHECK(3, 1, 255) << MARROW_VERSION_CHECK(3, 2, 0);
    QTest::newRow("last minor below the next major")
        << MARROW_VERSION_CHECK(3, 255, 255) << MARROW_VERSION_CHECK(4, 0, 0);
    QTest::newRow("first version")
        << MARROW_VERSION_CHECK(0, 0, 0) << MARROW_VERSION_CHECK(0, 0, 1);
}

void tst_Version::check()
{
    QFETCH(int, older);
    QFETCH(int, newer);
    // Strict, so two versions that encode to the same number fail too.
    QVERIFY(older < newer);
}

QTEST_APPLESS_MAIN(tst_Version)
#include "tst_version.moc"
