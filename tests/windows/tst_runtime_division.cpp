// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// The compiler's 64-bit division helpers, which 32-bit x86 code in the MSVC ABI calls for
// every division of 64-bit integers and which each module links statically from the
// runtime library: quotient and remainder, unsigned and signed, across the cases of their
// algorithm (a one-word divisor with the dividend's high word below or above it, a two-word
// divisor whose estimated quotient is right or corrected, the extremes of both types).
#include <QtTest/QtTest>

#include <limits>

class tst_RuntimeDivision : public QObject
{
    Q_OBJECT

private slots:
    void divide_data();
    void divide();
};

void tst_RuntimeDivision::divide_data()
{
    QTest::addColumn<quint64>("dividend");
    QTest::addColumn<quint64>("divisor");
    QTest::addColumn<quint64>("quotient");
    QTest::addColumn<quint64>("remainder");
    // The same bits read as signed: truncated towards zero, the remainder of the dividend's sign.
    QTest::addColumn<qint64>("signedQuotient");
    QTest::addColumn<qint64>("signedRemainder");

    QTest::newRow("zero by one") << Q_UINT64_C(0x0000000000000000) << Q_UINT64_C(0x0000000000000001)
                                 << Q_UINT64_C(0x0000000000000000) << Q_UINT64_C(0x0000000000000000)
                                 << Q_INT64_C(0) << Q_INT64_C(0);
    QTest::newRow("one by the largest")
        << Q_UINT64_C(0x0000000000000001) << Q_UINT64_C(0xffffffffffffffff)
        << Q_UINT64_C(0x0000000000000000) << Q_UINT64_C(0x0000000000000001) << Q_INT64_C(-1)
        << Q_INT64_C(0);
    QTest::newRow("largest by one")
        << Q_UINT64_C(0xffffffffffffffff) << Q_UINT64_C(0x0000000000000001)
        << Q_UINT64_C(0xffffffffffffffff) << Q_UINT64_C(0x0000000000000000) << Q_INT64_C(-1)
        << Q_INT64_C(0);
    QTest::newRow("largest by itself")
        << Q_UINT64_C(0xffffffffffffffff) << Q_UINT64_C(0xffffffffffffffff)
        << Q_UINT64_C(0x0000000000000001) << Q_UINT64_C(0x0000000000000000) << Q_INT64_C(1)
        << Q_INT64_C(0);
    QTest::newRow("high word below a one-word divisor")
        << Q_UINT64_C(0x00000000fffffffe) << Q_UINT64_C(0x00000000ffffffff)
        << Q_UINT64_C(0x0000000000000000) << Q_UINT64_C(0x00000000fffffffe) << Q_INT64_C(0)
        << Q_INT64_C(4294967294);
    QTest::newRow("high word above a one-word divisor")
        << Q_UINT64_C(0x123456789abcdef0) << Q_UINT64_C(0x0000000000000007)
        << Q_UINT64_C(0x0299c335ccf668fd) << Q_UINT64_C(0x0000000000000005)
        << Q_INT64_C(187395495351970045) << Q_INT64_C(5);
    QTest::newRow("ten to the 19th by ten")
        << Q_UINT64_C(0x8ac7230489e80000) << Q_UINT64_C(0x000000000000000a)
        << Q_UINT64_C(0x0de0b6b3a7640000) << Q_UINT64_C(0x0000000000000000)
        << Q_INT64_C(-844674407370955161) << Q_INT64_C(-6);
    QTest::newRow("minus seven by two")
        << Q_UINT64_C(0xfffffffffffffff9) << Q_UINT64_C(0x0000000000000002)
        << Q_UINT64_C(0x7ffffffffffffffc) << Q_UINT64_C(0x0000000000000001) << Q_INT64_C(-3)
        << Q_INT64_C(-1);
    QTest::newRow("seven by minus two")
        << Q_UINT64_C(0x0000000000000007) << Q_UINT64_C(0xfffffffffffffffe)
        << Q_UINT64_C(0x0000000000000000) << Q_UINT64_C(0x0000000000000007) << Q_INT64_C(-3)
        << Q_INT64_C(1);
    QTest::newRow("the least by one")
        << Q_UINT64_C(0x8000000000000000) << Q_UINT64_C(0x0000000000000001)
        << Q_UINT64_C(0x8000000000000000) << Q_UINT64_C(0x0000000000000000)
        << std::numeric_limits<qint64>::min() << Q_INT64_C(0);
    QTest::newRow("two-word divisor above the dividend")
        << Q_UINT64_C(0x28ce6f2410645d51) << Q_UINT64_C(0x4d1fe09f0af438d2)
        << Q_UINT64_C(0x0000000000000000) << Q_UINT64_C(0x28ce6f2410645d51) << Q_INT64_C(0)
        << Q_INT64_C(2940409807404031313);
    QTest::newRow("two-word divisor, quotient one")
        << Q_UINT64_C(0x8000000000000000) << Q_UINT64_C(0x7fffffffffffffff)
        << Q_UINT64_C(0x0000000000000001) << Q_UINT64_C(0x0000000000000001) << Q_INT64_C(-1)
        << Q_INT64_C(-1);
    QTest::newRow("two-word divisor, estimate corrected")
        << Q_UINT64_C(0x97b750923ceb3ffd) << Q_UINT64_C(0x5eb561a421636369)
        << Q_UINT64_C(0x0000000000000001) << Q_UINT64_C(0x3901eeee1b87dc94) << Q_INT64_C(-1)
        << Q_INT64_C(-689980696314338458);
    QTest::newRow("two-word divisor, smallest")
        << Q_UINT64_C(0xfffffffffffffff0) << Q_UINT64_C(0x0000000100000000)
        << Q_UINT64_C(0x00000000ffffffff) << Q_UINT64_C(0x00000000fffffff0) << Q_INT64_C(0)
        << Q_INT64_C(-16);
    QTest::newRow("two-word divisor, remainder a word")
        << Q_UINT64_C(0x0000001200000005) << Q_UINT64_C(0x0000000300000001)
        << Q_UINT64_C(0x0000000000000005) << Q_UINT64_C(0x0000000300000000) << Q_INT64_C(5)
        << Q_INT64_C(12884901888);
    QTest::newRow("high bit of the divisor set")
        << Q_UINT64_C(0xfedcba9876543210) << Q_UINT64_C(0x8000000000000001)
        << Q_UINT64_C(0x0000000000000001) << Q_UINT64_C(0x7edcba987654320f) << Q_INT64_C(0)
        << Q_INT64_C(-81985529216486896);
    QTest::newRow("primes") << Q_UINT64_C(0xffffffffffffffc5) << Q_UINT64_C(0x00000000fffffffb)
                            << Q_UINT64_C(0x0000000100000004) << Q_UINT64_C(0x00000000ffffffd9)
                            << Q_INT64_C(0) << Q_INT64_C(-59);
}

void tst_RuntimeDivision::divide()
{
    QFETCH(quint64, dividend);
    QFETCH(quint64, divisor);
    QFETCH(quint64, quotient);
    QFETCH(quint64, remainder);
    QFETCH(qint64, signedQuotient);
    QFETCH(qint64, signedRemainder);

    QCOMPARE(dividend / divisor, quotient);
    QCOMPARE(dividend % divisor, remainder);
    const auto signedDividend = static_cast<qint64>(dividend);
    const auto signedDivisor = static_cast<qint64>(divisor);
    QCOMPARE(signedDividend / signedDivisor, signedQuotient);
    QCOMPARE(signedDividend % signedDivisor, signedRemainder);
}

QTEST_APPLESS_MAIN(tst_RuntimeDivision)
#include "tst_runtime_division.moc"
