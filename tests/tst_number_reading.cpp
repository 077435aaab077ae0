// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// White-box tests of the number reading's private parts (Marrow/*_p.h), linked from their
// static library: the two readers of one grammar agree, and the direct reading takes the texts
// it is there for.
#include <DirectReading_p.h>
#include <NumberNotation_p.h>
#include <ThreadNotation_p.h>

#include <QtCore/QLocale>
#include <QtCore/QRandomGenerator>
#include <QtTest/QtTest>

#include <array>
#include <cstring>

using namespace Marrow::Numbers;

namespace {

QLocale withOptions(const char *name, QLocale::NumberOptions options)
{
    QLocale locale(QString::fromLatin1(name));
    locale.setNumberOptions(options);
    return locale;
}

// Every text of up to length characters over the alphabet, the empty one included.
QStringList everyText(const QString &alphabet, int length)
{
    QStringList texts = { QString() };
    QStringList last = texts;
    for (int n = 1; n <= length; ++n) {
        QStringList longer;
        for (const QString &text : last) {
            for (const QChar c : alphabet)
                longer << text + c;
        }
        texts << longer;
        last = longer;
    }
    return texts;
}

QString describe(const Notation &n)
{
    return QStringLiteral(
               "digits %1/%2 group %3 (%4, %5) decimal %6 minus %7 %8 plus %9 %10 rtz %11")
        .arg(int(n.asciiDigits))
        .arg(int(n.zero), 0, 16)
        .arg(int(n.group), 0, 16)
        .arg(n.grouping.lastDigits)
        .arg(n.grouping.otherDigits)
        .arg(int(n.decimal), 0, 16)
        .arg(int(n.minus[0]), 0, 16)
        .arg(int(n.minus[1]), 0, 16)
        .arg(int(n.plus[0]), 0, 16)
        .arg(int(n.plus[1]), 0, 16)
        .arg(int(n.rejectTrailingZeros));
}

template<typename T> bool sameBits(T a, T b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

class tst_NumberReading : public QObject
{
    Q_OBJECT

private slots:
    void readersAgree_data();
    void readersAgree();
    void groupScanAgrees_data();
    void groupScanAgrees();
    void directReadingTakes_data();
    void directReadingTakes();
    void magnitudesConvertExactly_data();
    void magnitudesConvertExactly();
    void threadKeepsTheNotation();
};

// The ASCII letters of the texts: digits, separators and signs.
const QString kLetters = QStringLiteral("0159,.'-+");

void tst_NumberReading::readersAgree_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("system");
    QTest::addColumn<QString>("ascii"); // the ASCII letters of the texts
    QTest::addColumn<bool>("beyondAscii"); // whether the scan takes symbols beyond ASCII too
    const QLocale::NumberOptions none;
    QTest::newRow("en_US") << withOptions("en_US", none) << false << kLetters << false;
    QTest::newRow("de_DE") << withOptions("de_DE", none) << false << kLetters << false;
    QTest::newRow("de_CH") << withOptions("de_CH", none) << false << kLetters << true;
    QTest::newRow("fr_FR") << withOptions("fr_FR", none) << false << kLetters << true;
    QTest::newRow("en_US RejectTrailingZeroesAfterDot")
        << withOptions("en_US", QLocale::RejectTrailingZeroesAfterDot) << false << kLetters
        << false;
    QTest::newRow("de_DE RejectGroupSeparator")
        << withOptions("de_DE", QLocale::RejectGroupSeparator) << false << kLetters << false;
    QTest::newRow("system locale's notation") << QLocale::c() << true << kLetters << false;
    // Their own digits and separators beside ASCII ones, fewer ASCII letters.
    QTest::newRow("ar_EG") << withOptions("ar_EG", none) << false << QStringLiteral("05,.-")
                           << true;
}

// readAscii, on what the scan gathered, and readNotation, on the text, take the same texts with
// the same reading: every text of up to six characters over digits, separators and signs, in
// several notations, with the digit limits of integers and reals and two that six characters
// reach. The scan is given the notation's symbols beyond ASCII, as a reader's is, and the texts
// hold them too. The scan leaves only texts that readNotation does not take either.
void tst_NumberReading::readersAgree()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, system);
    QFETCH(QString, ascii);
    QFETCH(bool, beyondAscii);
    const Notation notation = system ? kPlainAscii : notationOf(locale);
    const ScanSymbols beyond = scanSymbolsOf(notation);
    QCOMPARE(beyond.any, beyondAscii);
    QString alphabet = ascii;
    for (const char16_t separator : beyond.separators) {
        if (separator != 0)
            alphabet += QChar(separator);
    }
    if (beyond.zero != 0)
        alphabet += QString(QChar(beyond.zero)) + QChar(char16_t(beyond.zero + 9));
    QVERIFY2(notation.asciiDigits, qPrintable(describe(notation)));
    if (!system)
        QVERIFY2(notation.decimal != 0, qPrintable(describe(notation)));
    const QStringList texts = everyText(alphabet, 6);
    int compared = 0;
    for (const Limits limits :
         { kIntegerLimits, Limits{ kRealDigits, true }, Limits{ 3, true }, Limits{ 4, false } }) {
        for (const QString &text : texts) {
            NumberTokens scanned{};
            const Scan scan = scanAscii(text, limits.maxDigits, &scanned, beyond);
            Reading byNotation;
            const bool notationTakes = readNotation(text, notation, limits, &byNotation);
            Reading byAscii;
            const bool asciiTakes
                = scan == Scan::Ascii && readAscii(scanned, notation, limits, &byAscii);
            const bool agree = scan != Scan::Other && asciiTakes == notationTakes
                && (!asciiTakes
                    || (byAscii.negative == byNotation.negative
                        && byAscii.magnitude == byNotation.magnitude
                        && byAscii.decimals == byNotation.decimals));
            if (!agree) {
                QFAIL(qPrintable(QStringLiteral("\"%1\", %2 digits, decimal %3: scan %4, ascii %5, "
                                                "notation %6 in %7")
                                     .arg(text)
                                     .arg(limits.maxDigits)
                                     .arg(int(limits.decimal))
                                     .arg(int(scan))
                                     .arg(int(asciiTakes))
                                     .arg(int(notationTakes))
                                     .arg(describe(notation))));
            }
            compared += asciiTakes;
        }
    }
    QVERIFY(compared > 1000);
}

void tst_NumberReading::groupScanAgrees_data()
{
    QTest::addColumn<QString>("locale"); // whose symbols beyond ASCII the scans take, or none
    QTest::newRow("ASCII") << QString();
    QTest::newRow("fr_FR") << QStringLiteral("fr_FR");
    QTest::newRow("ar_EG") << QStringLiteral("ar_EG");
}

// The vector scan of grouped integers (scanGroups) reads what the scalar scan reads, and takes
// every text of groups it is there for. The texts: every pattern of digits and separators of 7
// to 16 characters, and many of each pattern of groups that the vector scan takes, behind no
// sign, a sign or another letter. They are filled at random with a seed: digits ASCII or the
// locale's own, separators mostly one symbol, and now and then a character next to the digits'
// ranges or another separator in their place, or a stray in every separator's place.
void tst_NumberReading::groupScanAgrees()
{
    QFETCH(QString, locale);
#if defined(__i386__) || defined(__x86_64__) || defined(_M_IX86) || defined(_M_X64)
    QVERIFY(kGroupScan); // SSE2 on every x86 build
#else
    if (!kGroupScan)
        QSKIP("no vector scan on this target");
#endif
    const ScanSymbols beyond
        = locale.isEmpty() ? ScanSymbols{} : scanSymbolsOf(notationOf(QLocale(locale)));
    QVERIFY(locale.isEmpty() || beyond.any);
    QString digits = QStringLiteral("0123456789");
    QString separators = QStringLiteral(",.'");
    if (beyond.zero != 0) {
        for (int d = 0; d < 10; ++d)
            digits += QChar(char16_t(beyond.zero + d));
    }
    for (const char16_t separator : beyond.separators) {
        if (separator != 0)
            separators += QChar(separator);
    }
    // Next to a digit's range, a separator's place, the top of UTF-16 and of its signed half.
    QString strays = QStringLiteral("/:- x") + QChar(char16_t(0xffff)) + QChar(char16_t(0x8030));
    if (beyond.zero != 0)
        strays += QString(QChar(char16_t(beyond.zero - 1))) + QChar(char16_t(beyond.zero + 10));
    const QString separatorsOrStrays = separators + strays;
    QRandomGenerator random(1234);
    const auto pick
        = [&random](const QString &from) { return from[int(random.bounded(from.size()))]; };
    // A text of the pattern (bit i set: character i a digit) behind the sign, and whether the
    // vector scan took it; a disagreement fails.
    const auto check = [&](unsigned pattern, int length, QChar sign, int maxDigits) {
        std::array<QChar, 17> characters;
        int size = 0;
        if (sign != QChar())
            characters[std::size_t(size++)] = sign;
        // One text in eight has a stray in every separator's place.
        const QChar separator = pick(random.bounded(8) == 0 ? strays : separators);
        for (int i = 0; i < length; ++i) {
            const bool stray = random.bounded(64) == 0;
            if (pattern & (1u << i))
                characters[std::size_t(size++)] = stray ? pick(strays) : pick(digits);
            else
                characters[std::size_t(size++)] = stray ? pick(separatorsOrStrays) : separator;
        }
        const QString text(characters.data(), size);
        NumberTokens scalar{};
        const Scan scan = scanAsciiIn<quint64>(text, maxDigits, &scalar, beyond);
        ScannedGroups groups{};
        const bool vectorTakes = scanGroups(text, maxDigits, beyond, &groups);
        // Below its digits, the vector scan takes nothing.
        const bool groupsOfThree = scan == Scan::Ascii && scalar.first == scalar.last
            && scalar.separators >= 2 && scalar.lastRun == 3 && maxDigits >= kGroupScanDigits;
        const bool agree = vectorTakes == groupsOfThree
            && (!vectorTakes
                || (groups.sign == scalar.sign && groups.separator == scalar.first
                    && groups.separators == scalar.separators && groups.firstRun == scalar.firstRun
                    && groups.magnitude == scalar.magnitude));
        if (!agree) {
            QTest::qFail(qPrintable(QStringLiteral("\"%1\", %2 digits: scalar %3, %4 separators, "
                                                   "first run %5, %6; vector %7, %8, %9, %10")
                                        .arg(text)
                                        .arg(maxDigits)
                                        .arg(int(scan))
                                        .arg(scalar.separators)
                                        .arg(scalar.firstRun)
                                        .arg(scalar.magnitude)
                                        .arg(int(vectorTakes))
                                        .arg(groups.separators)
                                        .arg(groups.firstRun)
                                        .arg(groups.magnitude)),
                         __FILE__, __LINE__);
        }
        return agree && vectorTakes;
    };
    const std::array<QChar, 3> signs{ QChar(), QChar(u'-'), QChar(u'x') };
    for (int length = 7; length <= 16; ++length) {
        for (unsigned pattern = 0; pattern < (1u << length); ++pattern) {
            for (const QChar sign : signs) {
                check(pattern, length, sign, kIntegerDigits);
                if (QTest::currentTestFailed())
                    return;
            }
        }
    }
    int taken = 0;
    for (int length = kGroupScanShortest; length <= kGroupScanLongest; ++length) {
        unsigned groups = 0; // a digit wherever a separator is not, every fourth from the end
        for (int i = 0; i < length; ++i)
            groups |= unsigned((length - i) % 4 != 0) << i;
        for (const QChar sign : { QChar(), QChar(u'-'), QChar(u'+') }) {
            for (const int maxDigits : { kIntegerDigits, kRealDigits, kGroupScanDigits - 1 }) {
                for (int fill = 0; fill < 1000; ++fill) {
                    taken += check(groups, length, sign, maxDigits);
                    if (QTest::currentTestFailed())
                        return;
                }
            }
        }
    }
    QVERIFY2(taken > 10000, qPrintable(QString::number(taken)));
}

void tst_NumberReading::directReadingTakes_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("text");
    const auto row = [](const char *locale, const char *type, const QString &text) {
        QTest::newRow(QStringLiteral("%1 %2 \"%3\"")
                          .arg(QLatin1String(locale), QLatin1String(type), text)
                          .toUtf8()
                          .constData())
            << QString::fromLatin1(locale) << QByteArray(type) << text;
    };
    for (const char *type : { "int", "longlong", "double" }) {
        row("en_US", type, QStringLiteral("1234567"));
        row("en_US", type, QStringLiteral("-1,234,567"));
        row("de_DE", type, QStringLiteral("1234567"));
        row("de_DE", type, QStringLiteral("1.234.567"));
        row("fr_FR", type, QStringLiteral("-1234567"));
        row("fr_FR", type, QStringLiteral("1\u202f234\u202f567"));
        row("ar_EG", type, QStringLiteral("\u0661\u0662\u0663"));
        row("ar_EG", type,
            QStringLiteral("\u0661\u066c\u0662\u0663\u0664\u066c\u0665\u0666\u0667"));
    }
    row("en_US", "decimal", QStringLiteral("-12.75"));
    row("en_US", "decimal", QStringLiteral("1,234.5"));
    row("de_DE", "decimal", QStringLiteral("3,5"));
    row("de_DE", "decimal", QStringLiteral("-1.234,5"));
    row("fr_FR", "decimal", QStringLiteral("1\u202f234,5"));
    row("ar_EG", "decimal", QStringLiteral("\u0661\u0662\u066b\u0667\u0665"));
}

// The direct reading (scan, notation, reader and value) takes each of these texts, with
// QLocale's answer, so that a direct reading that took nothing fails here and not only in a
// benchmark. Decimal texts are taken where the division is exact (not under x87).
void tst_NumberReading::directReadingTakes()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, type);
    QFETCH(QString, text);
    const QLocale qt(locale);
    const LocaleNotation known(qt);
    const bool real = type == "double" || type == "decimal";
    NumberTokens ascii{};
    const Scan scan = scanAscii(text, real ? kRealDigits : kIntegerDigits, &ascii);
    QVERIFY(scan != Scan::ToQLocale);
    bool ok = false;
    if (type == "int") {
        int value = 0;
        QVERIFY(readDirectly(text, scan, ascii, &known, &value));
        QCOMPARE(value, qt.toInt(text, &ok));
    } else if (type == "longlong") {
        long long value = 0;
        QVERIFY(readDirectly(text, scan, ascii, &known, &value));
        QCOMPARE(value, qt.toLongLong(text, &ok));
    } else {
        double value = 0;
        const bool taken = readDirectly(text, scan, ascii, &known, &value);
        if (type == "decimal" && !kExactDivision) {
            QVERIFY(!taken);
            return;
        }
        QVERIFY(taken);
        QVERIFY(sameBits(value, qt.toDouble(text, &ok)));
    }
    QVERIFY(ok);
}

void tst_NumberReading::magnitudesConvertExactly_data()
{
    QTest::addColumn<quint64>("magnitude");
    // Each half of a 64-bit magnitude at its bounds, up to the most that kRealDigits digits hold.
    for (const quint64 magnitude :
         { 0ULL, 1ULL, 0x7fffffffULL, 0x80000000ULL, 0xffffffffULL, 0x100000000ULL, 0x100000001ULL,
           0xfffffffffULL, 123456789012345ULL, 999999999999999ULL }) {
        QTest::addRow("%llu", static_cast<unsigned long long>(magnitude)) << magnitude;
    }
}

// A real reading becomes the magnitude over 10^decimals, rounded once, with its sign (negative
// zero too), whichever way the target converts the magnitude (on 32-bit x86 not through the x87
// unit).
void tst_NumberReading::magnitudesConvertExactly()
{
    QFETCH(quint64, magnitude);
    QVERIFY(quint64(double(magnitude)) == magnitude); // the reference, exact below 2^53
    for (const int decimals : { 0, 1, 7, kRealDigits }) {
        for (const bool negative : { false, true }) {
            const Reading reading{ negative, magnitude, decimals };
            const double quotient = double(magnitude) / kPowersOfTen[std::size_t(decimals)];
            const double expected = negative ? -quotient : quotient;
            const double real = realOf<double>(reading);
            QVERIFY2(sameBits(real, expected),
                     qPrintable(QStringLiteral("%1 decimals, %2: %3 against %4")
                                    .arg(decimals)
                                    .arg(negative ? "negative" : "positive")
                                    .arg(real, 0, 'g', 17)
                                    .arg(expected, 0, 'g', 17)));
            QVERIFY(sameBits(realOf<float>(reading), float(expected)));
        }
    }
}

// The thread keeps the notation of one default locale and learns another's anew.
void tst_NumberReading::threadKeepsTheNotation()
{
    const QLocale german(QStringLiteral("de_DE"));
    const LocaleNotation *first = ThreadNotation::of(german);
    QVERIFY(first);
    QCOMPARE(first->locale, german);
    QCOMPARE(first->notation.group, u'.');
    QCOMPARE(ThreadNotation::of(QLocale(QStringLiteral("de_DE"))), first);
    QLocale strict = german;
    strict.setNumberOptions(QLocale::RejectGroupSeparator);
    const LocaleNotation *other = ThreadNotation::of(strict);
    QVERIFY(other);
    QCOMPARE(other->locale, strict);
    QCOMPARE(other->notation.group, u'\0');
    QCOMPARE(other->notation.decimal, u',');
}

QTEST_GUILESS_MAIN(tst_NumberReading)
#include "tst_number_reading.moc"
