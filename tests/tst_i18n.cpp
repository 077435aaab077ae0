// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#include <Marrow/I18n.h>

#include <QtCore/QLocale>
#include <QtTest/QtTest>

#include <support/AllocationCounter.h>
#include <support/CountingRequired.h>
#include <support/DefaultLocale.h>

#include <array>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

using namespace Marrow;

namespace {

// Turns a value into the text form used in the table's value column, so one string column serves
// integers and reals alike. Nine significant digits are enough to tell any two floats apart and
// seventeen any two doubles, so different finite results give different texts: 0.1 becomes
// 0.100000001 as float and 0.10000000000000001 as double.
template<typename T> QString render(T value)
{
    // Zero compares equal to negative zero, so only the sign bit shows the difference. For integer
    // types the conversion to double gives a positive zero and the branch is not taken.
    if (value == T(0) && std::signbit(double(value)))
        return QStringLiteral("-0");
    if constexpr (std::is_same_v<T, float>)
        return QString::number(double(value), 'g', 9);
    else if constexpr (std::is_same_v<T, double>)
        return QString::number(value, 'g', 17);
    else
        return QString::number(value);
}

// The number and verdict of one reading, with everything that must agree with it checked.
struct Outcome
{
    bool ok = false;
    QString value;
};

// The pointer's return type fixes T, so the right I18nToValue overload and the right width follow
// from the function passed in. The number is read three times through the function and once
// through I18nToValue, and the four must agree.
template<typename T>
Outcome readInteger(T (*function)(const QString &, bool *, int), const QString &text, int base)
{
    // Starts as true, so a failing reading shows as failed only if the function really writes
    // false.
    bool ok = true;
    const T value = function(text, &ok, base);
    // QCOMPARE leaves the enclosing function with a bare return, which a function returning
    // Outcome can't have. Inside this lambda it ends only the lambda, so the caller still gets an
    // Outcome after a failure and has to ask QTest whether the test has failed.
    [&] {
        QCOMPARE(function(text, nullptr, base), value);
        // The 7 must be overwritten even when the reading fails: for a rejected text the expected
        // value is 0, not what the variable held before.
        T assigned = T(7);
        QCOMPARE(I18nToValue(text, assigned, base), ok);
        QCOMPARE(assigned, value);
        // The first call began with ok at true, this one begins at false. Together they show that
        // the verdict is written on success as well as on failure.
        bool falseBefore = false;
        QCOMPARE(function(text, &falseBefore, base), value);
        QCOMPARE(falseBefore, ok);
    }();
    return { ok, render(value) };
}

// The counterpart of readInteger for the types without a base. Results are compared by their
// bytes, since QCOMPARE allows doubles and floats a small tolerance and would also take 0.0 and
// -0.0 for the same.
template<typename T> Outcome readReal(T (*function)(const QString &, bool *), const QString &text)
{
    bool ok = true;
    const T value = function(text, &ok);
    [&] {
        const T again = function(text, nullptr);
        QCOMPARE(std::memcmp(&again, &value, sizeof value), 0);
        T assigned = T(7);
        QCOMPARE(I18nToValue(text, assigned), ok);
        QCOMPARE(std::memcmp(&assigned, &value, sizeof value), 0);
    }();
    return { ok, render(value) };
}

// Maps a type name of the table to the free function that reads it. The base is dropped for float
// and double, whose functions have no such parameter.
Outcome read(const QByteArray &type, const QString &text, int base)
{
    if (type == "short")
        return readInteger(I18nToShort, text, base);
    if (type == "ushort")
        return readInteger(I18nToUShort, text, base);
    if (type == "int")
        return readInteger(I18nToInt, text, base);
    if (type == "uint")
        return readInteger(I18nToUInt, text, base);
    // Prefixes are matched because the table also has the names long32 and long64, which all go to
    // the same function. "longlong" begins with "long" too and must be kept out here, or it would
    // be read with the width of long.
    if (type.startsWith("long") && !type.startsWith("longlong"))
        return readInteger(I18nToLong, text, base);
    if (type.startsWith("ulong") && !type.startsWith("ulonglong"))
        return readInteger(I18nToULong, text, base);
    if (type == "longlong")
        return readInteger(I18nToLongLong, text, base);
    if (type == "ulonglong")
        return readInteger(I18nToULongLong, text, base);
    if (type == "float")
        return readReal(I18nToFloat, text);
    if (type == "double")
        return readReal(I18nToDouble, text);
    // A misspelt type name in a row ends the program here instead of passing as an empty Outcome.
    // The return after it only completes the function.
    qFatal("unknown type %s", type.constData());
    return {};
}

// The same reading by a NumberReader, each member with and without ok and base.
Outcome readWith(const NumberReader &reader, const QByteArray &type, const QString &text, int base)
{
    // Takes a pointer to a member, so one lambda serves the eight integer readings. Where the
    // calls with and without ok disagree, it returns the flipped verdict and a text that is no
    // number. One of the two comparisons in reading() must then fail, whatever the row expects.
    const auto integer = [&](auto member) {
        bool ok = true;
        const auto value = (reader.*member)(text, &ok, base);
        if ((reader.*member)(text, nullptr, base) != value)
            return Outcome{ !ok, QStringLiteral("differs without ok") };
        return Outcome{ ok, render(value) };
    };
    // Works as the integer lambda does, but without a base and with a comparison by bytes, which
    // keeps -0.0 apart from 0.0.
    const auto real = [&](auto member) {
        bool ok = true;
        const auto value = (reader.*member)(text, &ok);
        const auto again = (reader.*member)(text, nullptr);
        if (std::memcmp(&again, &value, sizeof value) != 0)
            return Outcome{ !ok, QStringLiteral("differs without ok") };
        return Outcome{ ok, render(value) };
    };
    if (type == "short")
        return integer(&NumberReader::toShort);
    if (type == "ushort")
        return integer(&NumberReader::toUShort);
    if (type == "int")
        return integer(&NumberReader::toInt);
    if (type == "uint")
        return integer(&NumberReader::toUInt);
    if (type.startsWith("long") && !type.startsWith("longlong"))
        return integer(&NumberReader::toLong);
    if (type.startsWith("ulong") && !type.startsWith("ulonglong"))
        return integer(&NumberReader::toULong);
    if (type == "longlong")
        return integer(&NumberReader::toLongLong);
    if (type == "ulonglong")
        return integer(&NumberReader::toULongLong);
    if (type == "float")
        return real(&NumberReader::toFloat);
    // What is left is taken for double without a check. That holds because reading() passes the
    // same type to read() first, which stops the program on an unknown name.
    return real(&NumberReader::toDouble);
}

// Every type and a text that QLocale reads the same in every locale and on every Qt: the
// texts of the differential check.
QStringList differentialTexts()
{
    // A null and an empty string both stand at the head of the list, so the two kinds of nothing
    // are read separately. The list mixes numbers with near misses, as whether a text is valid
    // depends on the locale and only QLocale's answer counts.
    QStringList texts
        = { QString(), QStringLiteral(""), QStringLiteral("0"), QStringLiteral("-0"),
            QStringLiteral("+0"), QStringLiteral("7"), QStringLiteral("-7"), QStringLiteral("+7"),
            QStringLiteral("007"), QStringLiteral("-007"), QStringLiteral("1234567"),
            QStringLiteral("-1234567"), QStringLiteral("+1234567"), QStringLiteral(" 12"),
            QStringLiteral("12 "), QStringLiteral("1,234"), QStringLiteral("1.234"),
            QStringLiteral("1 234"), QStringLiteral("1\u00a0234"), QStringLiteral("1\u202f234"),
            QStringLiteral("12,5"), QStringLiteral("12.5"), QStringLiteral("1e3"),
            QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("--1"), QStringLiteral("+-1"),
            QStringLiteral("1-"), QStringLiteral("0x1f"),
            QStringLiteral("\u2212"
                           "5"),
            QStringLiteral("\u0663\u0664"), QStringLiteral("\u0967\u0968"),
            QStringLiteral("12\u200b"), QStringLiteral("1234567890123456789012"),
            QString::fromUcs4(U"\U0001D7CF"), QString::fromUcs4(U"\U00011137\U00011138"),
            QStringLiteral("1") + QChar(0xd800),
            // Grouped and decimal texts in the common notations.
            QStringLiteral("1,234,567"), QStringLiteral("1.234.567"), QStringLiteral("12,34,567"),
            QStringLiteral("1,234.5"), QStringLiteral("1.234,5"), QStringLiteral("-12.75"),
            QStringLiteral("-12,75"), QStringLiteral("12.50"), QStringLiteral("-0.0"),
            QStringLiteral("0.000001"), QStringLiteral("123456789012345.6"),
            QStringLiteral("0.1234567890123456"), QStringLiteral("9007199254740993"),
            QStringLiteral("1.5e3"), QStringLiteral("\u0661\u066c\u0662\u0663\u0664\u066b\u0665"),
            // Just past the Arabic-Indic nine and just before its zero.
            QStringLiteral("\u0661\u066a"), QStringLiteral("\u065f\u0661") };
    // The range limits of every width, one beyond and one short of each.
    const auto addAround = [&texts](const QString &digits) {
        // One magnitude gives three texts: 32768 is added as 32768, -32768 and +32768. The
        // negative form of a signed maximum plus one is that type's minimum, so the lower limits
        // are covered as well.
        texts << digits << QLatin1Char('-') + digits << QLatin1Char('+') + digits;
    };
    // Besides the integer types' maxima, the list has 16777215 and 9007199254740991, which are
    // 2^24 - 1 and 2^53 - 1. Past them, float and double no longer hold every integer, so rounding
    // comes into play.
    for (const quint64 limit :
         { quint64(32767), quint64(65535), quint64(2147483647), quint64(4294967295u),
           quint64(9007199254740991), quint64(16777215), quint64(999999999999999), quint64(9999999),
           quint64(std::numeric_limits<qint64>::max()), std::numeric_limits<quint64>::max() }) {
        addAround(QString::number(limit - 1));
        addAround(QString::number(limit));
        // For the largest quint64 the sum wraps round to 0, which is harmless as unsigned
        // arithmetic. The value really beyond that limit is therefore added below as text.
        addAround(QString::number(limit + 1));
    }
    // This is 2^64, one more than quint64 holds, so it can't come from QString::number in the loop
    // above.
    addAround(QStringLiteral("18446744073709551616"));
    addAround(QStringLiteral("99999999999999999999"));
    addAround(QStringLiteral("1000000000000000000"));
    // Longer than the digits of any 64-bit number, yet its value is 1: the length of a text alone
    // must not decide that it overflows.
    addAround(QStringLiteral("0000000000000000000000001"));
    return texts;
}

// Texts in the locale's own notation as QLocale writes them, grouped and not, and the same
// texts broken the ways a hand breaks them: what the direct reading takes or leaves alone.
QStringList notationTexts(const QLocale &locale)
{
    // The options are reset because the locale passed in may carry its own, such as one that omits
    // group separators. The texts must contain separators whatever options the later reading uses.
    QLocale grouping = locale;
    grouping.setNumberOptions(QLocale::DefaultNumberOptions);
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    QStringList texts;
    // Has one text written twice, with and without group separators. Where a number is too short
    // to be grouped the two come out the same, and the duplicates go at the end.
    const auto both = [&](const auto &write) { texts << write(grouping) << write(plain); };
    // 32768 and 2147483648 are the magnitudes of the smallest short and int, so their negative
    // forms just fit while the positive ones are one too large. 65536 and 4294967296 are one past
    // the unsigned maxima of 16 and 32 bits.
    for (const qint64 magnitude :
         { Q_INT64_C(0), Q_INT64_C(7), Q_INT64_C(1234), Q_INT64_C(12345), Q_INT64_C(123456),
           Q_INT64_C(1234567), Q_INT64_C(32768), Q_INT64_C(65536), Q_INT64_C(2147483648),
           Q_INT64_C(4294967296), Q_INT64_C(999999999999999), Q_INT64_C(9007199254740993),
           std::numeric_limits<qint64>::max() }) {
        both([&](const QLocale &l) { return l.toString(magnitude); });
        both([&](const QLocale &l) { return l.toString(-magnitude); });
    }
    // The smallest qint64 needs its own line, as its magnitude is no qint64 and negating a listed
    // value can't produce it.
    both([](const QLocale &l) { return l.toString(std::numeric_limits<qint64>::min()); });
    both([](const QLocale &l) { return l.toString(std::numeric_limits<quint64>::max()); });
    for (const double magnitude :
         { 0.5, 12.75, 1234.5, 1234567.25, 0.1, 0.000123, 987654321.123456, 4503599627370497.5 }) {
        // Few decimals make small values round away: 0.000123 with one or two decimals is written
        // as a zero, and its negative form brings a signed zero or a plain one, as QLocale
        // chooses.
        for (const int precision : { 1, 2, 6 }) {
            both([&](const QLocale &l) { return l.toString(magnitude, 'f', precision); });
            both([&](const QLocale &l) { return l.toString(-magnitude, 'f', precision); });
        }
    }
    both([](const QLocale &l) { return l.toString(-0.0, 'f', 1); });
    // These bring exponents into the texts: 'e' writes one for each value, and 'g' with 17 digits
    // does for 1e22, whose exponent is larger than the precision.
    for (const double value : { 1234.5, 0.000123, 1e22 }) {
        both([&](const QLocale &l) { return l.toString(value, 'g', 17); });
        both([&](const QLocale &l) { return l.toString(value, 'e', 3); });
    }

    // Broken: a group separator dropped, moved one place, doubled, leading, trailing, after the
    // decimal point, replaced by the decimal point or by another locale's separator.
    const QString group = QString(grouping.groupSeparator());
    // The explicit conversion to QString works whether QLocale returns a QChar, as in Qt 5, or a
    // QString, as in Qt 6. The code below takes the separator's length from the string for the
    // same reason.
    const QString decimal = QString(grouping.decimalPoint());
    const QStringList others
        = { QStringLiteral(","),      QStringLiteral("."),      QStringLiteral(" "),
            QStringLiteral("'"),      QStringLiteral("\u00a0"), QStringLiteral("\u202f"),
            QStringLiteral("\u2019"), QStringLiteral("\u066c") };
    for (const QString &text :
         { grouping.toString(1234567), grouping.toString(-1234.5, 'f', 2),
           grouping.toString(Q_INT64_C(123456789012)), grouping.toString(12345.125, 'f', 3) }) {
        // Without a separator there is nothing to drop or move, and searching for an empty string
        // would match at position 0. The separator is the same for all four texts, so the whole
        // loop ends.
        if (group.isEmpty())
            break;
        const qsizetype size = group.size();
        // The first and the last separator are broken in turn. In a text with just one they are
        // the same position, and the repeated texts are removed later.
        for (const qsizetype at : { text.indexOf(group), text.lastIndexOf(group) }) {
            // The search gives -1 where the locale writes this number without a separator, as some
            // do for four digits. A position of 0 would leave no digit in front to move.
            if (at < 1)
                continue;
            const QString before = text.left(at);
            const QString after = text.mid(at + size);
            // For 1,234,567 in en_US and its first separator this gives 1234,567 (dropped), then
            // ,1234,567 and 12,34,567 (moved left and right), 1,,234,567 (doubled) and 1.234,567
            // (a decimal point in its place).
            texts << before + after << before.chopped(1) + group + before.right(1) + after
                  << before + after.left(1) + group + after.mid(1) << before + group + group + after
                  << before + decimal + after;
        }
        texts << group + text << text + group << text + group + QStringLiteral("1");
        // Swaps all separators of the text at once. The replacement works in place, hence the
        // copy, and the locale's own separator is skipped because it would give the text back
        // unchanged.
        for (const QString &other : others) {
            if (other != group)
                texts << QString(text).replace(group, other);
        }
        const qsizetype point = text.indexOf(decimal);
        // The two integer texts have no decimal point and are passed over. For 12,345.125 in en_US
        // the three additions are 12,345.,125 then 12,345.1,25 and 12,345,.125.
        if (point > 0) {
            texts << text.left(point + 1) + group + text.mid(point + 1)
                  << text.left(point + 2) + group + text.mid(point + 2)
                  << text.left(point) + group + text.mid(point);
        }
    }
    texts.removeDuplicates();
    return texts;
}

// Stricter than ==, since 0.0 and -0.0 count as different. Both arguments must have the same type,
// so a reading that returned another type than QLocale's would not compile.
template<typename T> bool sameBits(T a, T b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The free functions as a reader of the default locale at each call.
struct DefaultReader
{
    // The member names and parameters match those of QLocale and NumberReader, so
    // compareWithQLocale can call any of the three by the same name. The base is left out because
    // QLocale's readings have none.
    short toShort(const QString &text, bool *ok) const { return I18nToShort(text, ok); }
    ushort toUShort(const QString &text, bool *ok) const { return I18nToUShort(text, ok); }
    int toInt(const QString &text, bool *ok) const { return I18nToInt(text, ok); }
    uint toUInt(const QString &text, bool *ok) const { return I18nToUInt(text, ok); }
    long toLong(const QString &text, bool *ok) const { return I18nToLong(text, ok); }
    ulong toULong(const QString &text, bool *ok) const { return I18nToULong(text, ok); }
    qlonglong toLongLong(const QString &text, bool *ok) const { return I18nToLongLong(text, ok); }
    qulonglong toULongLong(const QString &text, bool *ok) const
    {
        return I18nToULongLong(text, ok);
    }
    float toFloat(const QString &text, bool *ok) const { return I18nToFloat(text, ok); }
    double toDouble(const QString &text, bool *ok) const { return I18nToDouble(text, ok); }
};

// Every reading of the text by Marrow (the free functions under the default locale, or a
// NumberReader), against QLocale's by qt; report gets the name of each type that differs.
template<typename Reader, typename Report>
void compareWithQLocale(const Reader &marrow, const QLocale &qt, const QString &text, Report report)
{
    // Both flags are shared by the ten comparisons below and are not reset in between, so each
    // reading has to write its own verdict.
    bool ok = false;
    bool qtOk = false;
// A macro is used because the same member name has to be called on two objects of different types.
// It relies on the names marrow, qt, text, report, ok and qtOk around it. The verdict is compared
// as well as the value, since a failed reading and a real zero can give the same number.
#define MARROW_COMPARE(type, function)                                                             \
    do {                                                                                           \
        const auto marrowOurs = marrow.function(text, &ok);                                        \
        const auto marrowTheirs = qt.function(text, &qtOk);                                        \
        if (!sameBits(marrowOurs, marrowTheirs) || ok != qtOk)                                     \
            report(type);                                                                          \
    } while (false)
    MARROW_COMPARE("short", toShort);
    MARROW_COMPARE("ushort", toUShort);
    MARROW_COMPARE("int", toInt);
    MARROW_COMPARE("uint", toUInt);
    MARROW_COMPARE("long", toLong);
    MARROW_COMPARE("ulong", toULong);
    MARROW_COMPARE("longlong", toLongLong);
    MARROW_COMPARE("ulonglong", toULongLong);
    MARROW_COMPARE("float", toFloat);
    MARROW_COMPARE("double", toDouble);
#undef MARROW_COMPARE
}

// The types whose reading of the text under the default locale differs from QLocale's, for a
// failure message; empty when every type reads as QLocale does.
QString typesReadOtherwise(const QString &text)
{
    QStringList differing;
    // The default-constructed QLocale takes the default locale and its number options at this
    // moment, the same ones the free functions are to follow. The caller therefore has to install
    // the locale under test first.
    compareWithQLocale(DefaultReader(), QLocale(), text,
                       [&differing](const char *type) { differing << QString::fromLatin1(type); });
    return differing.join(QLatin1Char(' '));
}

// A text with everything outside printable ASCII as \uXXXX, for a failure message.
QString escaped(const QString &text)
{
    QString result;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            result += c;
        else
            result += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return result;
}

} // namespace

// QTest runs the private slots as tests, and a slot ending in _data fills the table for the slot
// of the same name, which then runs once for each row. The tests fall into two kinds: fixed
// expectations, as in reading(), and comparisons with the answer QLocale gives at run time. Many
// change the default locale, which is shared by the whole process, so they rely on running one
// after another.
class tst_I18n : public QObject
{
    Q_OBJECT

private slots:
    void reading_data();
    void reading();
    void defaultsReadBaseTen();
    void followsTheDefaultLocale();
    void seesADefaultSetOnAnotherThread();
    void sameAsQLocaleInEveryLocale();
    void controlCharactersAndLoneSignsAsQLocale_data();
    void controlCharactersAndLoneSignsAsQLocale();
    void neverReadsBeforeTheText_data();
    void neverReadsBeforeTheText();
    void doublesComputedInDoublePrecision();
    void directReadingAllocatesNothing_data();
    void directReadingAllocatesNothing();
    void wideStringCopiesText_data();
    void wideStringCopiesText();
    void manyThreadsAtOnce();
    void readerKeepsItsLocale();
    void readerSharedByThreads();
};

void tst_I18n::reading_data()
{
    // The order of these columns is the order in which row streams its values below. Type and
    // expected value are text, so that one table can hold rows for all ten types.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<int>("base");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("value");

    // Builds the tag from locale, type, base and text, so that a failing row can be told from its
    // name. The text is filled in last: a percent sign in it can't then be taken for a placeholder
    // of a later argument.
    const auto row = [](const char *locale, const char *type, int base, const QString &text,
                        bool ok, const char *value) {
        const QString tag = QStringLiteral("%1 %2 base %3 \"%4\"")
                                .arg(QLatin1String(locale), QLatin1String(type))
                                .arg(base)
                                .arg(text);
        QTest::newRow(tag.toUtf8().constData()) << QString::fromLatin1(locale) << QByteArray(type)
                                                << base << text << ok << QString::fromLatin1(value);
    };
    const auto s = [](const char *utf8) { return QString::fromUtf8(utf8); };

    // Plain, grouped and rejected texts in three locales with distinct separators.
    for (const char *type : { "short", "ushort", "int", "uint", "long", "ulong", "longlong",
                              "ulonglong", "float", "double" }) {
        // 1234 is small enough for all ten types, including short, so the same rows can run for
        // each of them.
        row("en_US", type, 10, s("1234"), true, "1234");
        row("en_US", type, 10, s("1,234"), true, "1234");
        row("de_DE", type, 10, s("1.234"), true, "1234");
        row("fr_FR", type, 10, s("1\u202f234"), true, "1234");
        row("en_US", type, 10, s(" 12 "), true, "12");
        row("en_US", type, 10, s("+12"), true, "12");
        // In base 10 a leading zero means nothing. The same text would be eight if the reading
        // guessed the base from it.
        row("en_US", type, 10, s("010"), true, "10");
        row("en_US", type, 10, s(""), false, "0");
        row("en_US", type, 10, s("12abc"), false, "0");
        row("de_DE", type, 10, s("-"), false, "0");
        // Bad Unicode: an unpaired surrogate, a non-BMP digit, a zero-width space.
        row("en_US", type, 10, s("1") + QChar(0xd800), false, "0");
        row("en_US", type, 10, QChar(0xdc00) + s("1"), false, "0");
        // The mathematical bold digit one is a decimal digit in Unicode, but not one of this
        // locale's digits or an ASCII one, so it is refused.
        row("en_US", type, 10, QString::fromUcs4(U"\U0001D7CF"), false, "0");
        row("en_US", type, 10, s("1\u200b2"), false, "0");
    }
    for (const char *type : { "short", "int", "long", "longlong", "float", "double" }) {
        row("en_US", type, 10, s("-12"), true, "-12");
        row("de_DE", type, 10, s("-1.234"), true, "-1234");
    }
    for (const char *type : { "ushort", "uint", "ulong", "ulonglong" }) {
        // A minus sign makes an unsigned reading fail instead of wrapping round: as ushort, -12
        // would otherwise come out as 65524.
        row("en_US", type, 10, s("-12"), false, "0");
        // The comma is the decimal point in de_DE, so this text is a fraction there and no integer
        // type takes it. The loop leaves out float and double, which read it as 1.234.
        row("de_DE", type, 10, s("1,234"), false, "0");
    }
    // Groups of three in the locale's notation, and texts that only look like them.
    for (const char *type : { "int", "uint", "long", "longlong", "ulonglong", "float", "double" }) {
        // short and ushort are missing from this loop because 1234567 is out of their range, which
        // would hide whether the grouping was understood.
        row("en_US", type, 10, s("1,234,567"), true, "1234567");
        row("de_DE", type, 10, s("1.234.567"), true, "1234567");
        row("fr_FR", type, 10, s("1\u202f234\u202f567"), true, "1234567");
        row("ar_EG", type, 10, s("\u0661\u066c\u0662\u0663\u0664\u066c\u0665\u0666\u0667"), true,
            "1234567");
        // Zeros may fill the groups: the digits 0 and 001 together make 1.
        row("en_US", type, 10, s("0,001"), true, "1");
        row("en_US", type, 10, s("1234,567"), false, "0");
        row("en_US", type, 10, s("1,23,456"), false, "0");
        row("en_US", type, 10, s("12,3456"), false, "0");
        row("en_US", type, 10, s("1,,234"), false, "0");
        row("en_US", type, 10, s(",123"), false, "0");
        row("en_US", type, 10, s("123,"), false, "0");
        row("de_DE", type, 10, s("1,234.567"), false, "0");
        // An ordinary space is taken as a group separator beside the locale's own narrow no-break
        // space, even when both occur in one text.
        row("fr_FR", type, 10, s("1\u202f234 567"), true, "1234567");
        // In hi_IN the last group has three digits and those before it two, so 1,234,567 is
        // wrongly grouped there and 12,34,567 is right.
        row("hi_IN", type, 10, s("1,234,567"), false, "0");
        row("hi_IN", type, 10, s("12,34,567"), true, "1234567");
    }
    // Decimals: the division is exact where the number is, negative zero kept.
    row("en_US", "double", 10, s("-12.75"), true, "-12.75");
    row("de_DE", "double", 10, s("3,5"), true, "3.5");
    row("de_DE", "float", 10, s("3,5"), true, "3.5");
    row("fr_FR", "double", 10, s("1\u202f234,5"), true, "1234.5");
    row("en_US", "double", 10, s("0.1"), true, "0.10000000000000001");
    row("en_US", "float", 10, s("0.1"), true, "0.100000001");
    row("en_US", "double", 10, s("-0.0"), true, "-0");
    row("en_US", "float", 10, s("-0.0"), true, "-0");
    row("en_US", "double", 10, s("1,234.5,6"), false, "0");
    // A second decimal point after groups: no number, not the digits around both points.
    for (const char *type : { "float", "double" }) {
        row("en_US", type, 10, s("1,234.567.8"), false, "0");
        row("de_DE", type, 10, s("1.234,567,8"), false, "0");
        row("de_DE", type, 10, s("-1.234,567,8"), false, "0");
        row("en_US", type, 10, s("12.5.6"), false, "0");
    }
    row("en_US", "double", 10, s("1.2,345"), false, "0");
    // The nearest double to 123456789012345.6 is a little off it, and seventeen digits show that
    // as .59. The expectation is thus the correctly rounded value, not an error in reading.
    row("en_US", "double", 10, s("123456789012345.6"), true, "123456789012345.59");
    row("en_US", "double", 10, s("0.0000000000000000000001"), true, "1e-22");
    // 9007199254740993 is 2^53 + 1, which lies halfway between two doubles. It rounds to the one
    // with the even significand, 9007199254740992, and still counts as read.
    row("en_US", "double", 10, s("9007199254740993"), true, "9007199254740992");
    row("ar_EG", "double", 10, s("\u0661\u0662\u066b\u0667\u0665"), true, "12.75");
    row("sv_SE", "double", 10, s("\u221212,75"), true, "-12.75");
    // The same text three times in de_DE, where the comma is the decimal point: no integer, and
    // 1.234 as a real number. The float row shows the nearest float with nine digits.
    row("de_DE", "int", 10, s("1,234"), false, "0");
    row("de_DE", "float", 10, s("1,234"), true, "1.23399997");
    row("de_DE", "double", 10, s("1,234"), true, "1.234");

    // Range limits of each width.
    row("en_US", "short", 10, s("32767"), true, "32767");
    row("en_US", "short", 10, s("-32768"), true, "-32768");
    // Out of range gives false and 0. It is neither clamped to 32767 nor wrapped to -32768.
    row("en_US", "short", 10, s("32768"), false, "0");
    row("en_US", "short", 10, s("-32769"), false, "0");
    row("en_US", "ushort", 10, s("65535"), true, "65535");
    row("en_US", "ushort", 10, s("65536"), false, "0");
    row("en_US", "int", 10, s("2147483647"), true, "2147483647");
    row("en_US", "int", 10, s("-2147483648"), true, "-2147483648");
    row("en_US", "int", 10, s("2147483648"), false, "0");
    row("en_US", "int", 10, s("-2147483649"), false, "0");
    row("de_DE", "int", 10, s("2.147.483.647"), true, "2147483647");
    row("en_US", "uint", 10, s("4294967295"), true, "4294967295");
    row("en_US", "uint", 10, s("4294967296"), false, "0");
    row("en_US", "longlong", 10, s("9223372036854775807"), true, "9223372036854775807");
    // The magnitude here is one more than the largest positive value, so the range can only be
    // judged together with the sign. One further, in the row for ...809, the reading fails.
    row("en_US", "longlong", 10, s("-9223372036854775808"), true, "-9223372036854775808");
    row("en_US", "longlong", 10, s("9223372036854775808"), false, "0");
    row("en_US", "longlong", 10, s("-9223372036854775809"), false, "0");
    row("en_US", "ulonglong", 10, s("9223372036854775808"), true, "9223372036854775808");
    row("en_US", "ulonglong", 10, s("18446744073709551615"), true, "18446744073709551615");
    row("de_DE", "ulonglong", 10, s("18.446.744.073.709.551.615"), true, "18446744073709551615");
    row("en_US", "ulonglong", 10, s("18446744073709551616"), false, "0");
    // Out of range: QLocale's own failure value (an infinity here), passed on as it comes.
    row("en_US", "float", 10, s("1e39"), false, "inf");
    row("en_US", "double", 10, s("-1e309"), false, "-inf");
    row("de_DE", "double", 10, s("1.234,5"), true, "1234.5");
    row("fr_FR", "double", 10, s("-1\u202f234,5"), true, "-1234.5");
    row("en_US", "float", 10, s("0.5"), true, "0.5");

    // long and unsigned long: a value beyond the type fails, in every base, as with
    // QLocale::toLong ("long32" rows run where long is 32 bits wide, "long64" rows where it is
    // 64 bits wide).
    row("en_US", "long32", 10, s("2147483647"), true, "2147483647");
    row("en_US", "long32", 10, s("-2147483648"), true, "-2147483648");
    row("en_US", "long32", 10, s("2147483648"), false, "0");
    row("en_US", "long32", 10, s("-2147483649"), false, "0");
    row("en_US", "long32", 10, s("9999999999"), false, "0");
    // 4294967301 is 2^32 + 5. Cut to 32 bits it would look like a valid 5, so this row fails if
    // the range is not checked before narrowing. The hexadecimal 100000005 below is the same
    // number.
    row("en_US", "long32", 10, s("4294967301"), false, "0");
    row("de_DE", "long32", 10, s("2.147.483.647"), true, "2147483647");
    row("de_DE", "long32", 10, s("-2.147.483.648"), true, "-2147483648");
    row("de_DE", "long32", 10, s("2.147.483.648"), false, "0");
    row("de_DE", "long32", 10, s("-2.147.483.649"), false, "0");
    row("de_DE", "long32", 10, s("4.294.967.301"), false, "0");
    row("en_US", "long32", 16, s("7fffffff"), true, "2147483647");
    row("en_US", "long32", 16, s("-80000000"), true, "-2147483648");
    row("en_US", "long32", 16, s("80000000"), false, "0");
    row("en_US", "long32", 16, s("100000005"), false, "0");
    row("en_US", "long32", 0, s("0x80000000"), false, "0");
    row("en_US", "long32", 8, s("20000000000"), false, "0");
    row("en_US", "ulong32", 10, s("4294967295"), true, "4294967295");
    row("en_US", "ulong32", 10, s("4294967296"), false, "0");
    row("en_US", "ulong32", 10, s("4294967297"), false, "0");
    row("de_DE", "ulong32", 10, s("4.294.967.295"), true, "4294967295");
    row("de_DE", "ulong32", 10, s("4.294.967.296"), false, "0");
    row("en_US", "ulong32", 16, s("ffffffff"), true, "4294967295");
    row("en_US", "ulong32", 16, s("100000000"), false, "0");
    row("en_US", "ulong32", 2, s("100000000000000000000000000000000"), false, "0");
    // The texts that are too large for a 32-bit long succeed here, which shows that the limit
    // follows the type's width and is not fixed at 32 bits.
    row("en_US", "long64", 10, s("2147483648"), true, "2147483648");
    row("en_US", "long64", 10, s("-2147483649"), true, "-2147483649");
    row("de_DE", "long64", 10, s("2.147.483.648"), true, "2147483648");
    row("en_US", "long64", 16, s("80000000"), true, "2147483648");
    row("en_US", "ulong64", 10, s("4294967296"), true, "4294967296");
    row("en_US", "ulong64", 16, s("100000000"), true, "4294967296");
    // 2^63 and, in the next row, 2^64 are beyond long and unsigned long at either width, so these
    // rows use the plain names and run everywhere.
    row("en_US", "long", 10, s("9223372036854775808"), false, "0");
    row("en_US", "ulong", 10, s("18446744073709551616"), false, "0");

    // Other bases.
    row("en_US", "int", 16, s("ff"), true, "255");
    row("en_US", "int", 16, s("FF"), true, "255");
    row("en_US", "int", 16, s("0xfF"), true, "255");
    row("en_US", "int", 16, s("0XFF"), true, "255");
    row("en_US", "int", 16, s("-0x10"), true, "-16");
    row("en_US", "int", 16, s(" +7fffffff "), true, "2147483647");
    // Hexadecimal digits are a magnitude, not a bit pattern: 80000000 is 2147483648 and too large
    // for int, whereas with a minus sign in the next row it is exactly the smallest int.
    row("en_US", "int", 16, s("80000000"), false, "0");
    row("en_US", "int", 16, s("-80000000"), true, "-2147483648");
    row("en_US", "uint", 16, s("ffffffff"), true, "4294967295");
    row("en_US", "uint", 16, s("-1"), false, "0");
    row("en_US", "ulonglong", 16, s("ffffffffffffffff"), true, "18446744073709551615");
    row("en_US", "ulonglong", 16, s("10000000000000000"), false, "0");
    row("en_US", "longlong", 16, s("-8000000000000000"), true, "-9223372036854775808");
    // A prefix with no digit after it is not a zero but a failure.
    row("en_US", "short", 16, s("0x"), false, "0");
    row("en_US", "short", 16, s("fg"), false, "0");
    row("en_US", "int", 8, s("017"), true, "15");
    row("en_US", "int", 8, s("8"), false, "0");
    row("en_US", "int", 2, s("-1011"), true, "-11");
    row("en_US", "int", 2, s("102"), false, "0");
    row("en_US", "ushort", 2, s("1111111111111111"), true, "65535");
    row("en_US", "ushort", 2, s("10000000000000000"), false, "0");
    // Base 36 is the largest accepted, and its letters count in either case: z is 35, so zZ is 35
    // * 36 + 35 = 1295.
    row("en_US", "int", 36, s("zZ"), true, "1295");
    // Base 0 takes the base from the text: 0x means 16, a leading 0 means 8 and anything else 10.
    // So 017 is fifteen, 17 is seventeen, and 019 fails because 9 is no octal digit. A lone 0 is
    // still zero.
    row("en_US", "int", 0, s("0x1A"), true, "26");
    row("en_US", "int", 0, s("017"), true, "15");
    row("en_US", "int", 0, s("019"), false, "0");
    row("en_US", "int", 0, s("17"), true, "17");
    row("en_US", "int", 0, s("0"), true, "0");
    row("en_US", "int", 0, s("-0x1a"), true, "-26");
    // Bases outside 2 to 36, other than 0, fail even though the digits would be readable, and a
    // negative base fails as well.
    row("en_US", "int", 1, s("0"), false, "0");
    row("en_US", "int", 37, s("1"), false, "0");
    row("en_US", "int", -16, s("1"), false, "0");
    row("en_US", "longlong", 37, s("1"), false, "0");
    // White space before a sign or the first digit, and after the last, in other bases.
    for (const char *type : { "short", "int", "long", "longlong" }) {
        row("en_US", type, 16, s(" -10"), true, "-16");
        row("en_US", type, 16, s("\t-10 "), true, "-16");
        row("en_US", type, 16, s("  12"), true, "18");
        row("en_US", type, 16, s("12  "), true, "18");
        row("en_US", type, 8, s(" +17"), true, "15");
        row("sv_SE", type, 16, s(" \u221210"), true, "-16");
        // White space is skipped before the sign but not between the sign and the first digit.
        row("en_US", type, 16, s(" - 10"), false, "0");
    }
    for (const char *type : { "ushort", "uint", "ulong", "ulonglong" }) {
        row("en_US", type, 16, s("  12"), true, "18");
        row("en_US", type, 16, s(" -10"), false, "0");
    }
    // In other bases a separator only has to stand between two digits, and the size of the groups
    // does not matter: 1,0 is hexadecimal 10, which is 16. Doubled, leading and trailing
    // separators still fail, as the next rows show.
    row("en_US", "int", 16, s("1,0"), true, "16");
    row("en_US", "int", 16, s("1,,0"), false, "0");
    row("en_US", "int", 16, s(",10"), false, "0");
    row("en_US", "int", 16, s("10,"), false, "0");
    row("de_DE", "int", 16, s("1.0"), true, "16");
    row("de_DE", "int", 16, s("1,0"), false, "0");
    row("fr_FR", "int", 8, s("1\u202f000"), true, "512");
    row("en_US", "int", 16, s("1") + QChar(0xd800), false, "0");
    row("en_US", "int", 16, s("1\u200b0"), false, "0");
    row("en_US", "int", 16, QString::fromUcs4(U"\U0001D7CF"), false, "0");
    row("en_US", "int", 16, s(""), false, "0");
    row("en_US", "int", 16, s("-"), false, "0");
    // The character just past the locale's nine and just before its zero is no digit.
    row("ar_EG", "int", 16, s("\u0661\u066a"), false, "0");
    row("ar_EG", "int", 16, s("\u0661\u065f"), false, "0");
    row("ar_EG", "int", 16, s("\u0669"), true, "9");
    row("ar_EG", "int", 16, s("\u0660"), true, "0");
    row("ar_EG", "ulonglong", 16, s("\u065f"), false, "0");
    row("ar_EG", "ulonglong", 16, s("\u066a"), false, "0");
    row("ar_EG", "int", 0, s("\u066a"), false, "0");
    // ASCII signs where the locale's own are not ASCII (U+2212 in sv_SE, with a mark in
    // ar_EG on Qt 6), in every form of the other bases.
    row("sv_SE", "int", 16, s("-10"), true, "-16");
    row("sv_SE", "int", 16, s("-0x10"), true, "-16");
    row("sv_SE", "int", 0, s("-0x10"), true, "-16");
    // The sign comes before the base is worked out, so base 0 finds the octal prefix behind it and
    // reads -8, while -10 two cases on stays decimal.
    row("sv_SE", "int", 0, s("-010"), true, "-8");
    row("sv_SE", "int", 0, s("-10"), true, "-10");
    row("sv_SE", "int", 16, s("\u221210"), true, "-16");
    row("sv_SE", "uint", 16, s("-1"), false, "0");
    row("ar_EG", "int", 16, s("+10"), true, "16");
    row("ar_EG", "int", 16, s("-0x10"), true, "-16");
    row("ar_EG", "int", 0, s("+0x10"), true, "16");
    row("ar_EG", "int", 0, s("-010"), true, "-8");
    // Localized digits: Arabic-Indic in ar_EG, ASCII digits there too.
    row("ar_EG", "int", 16, s("\u0661\u0660"), true, "16");
    row("ar_EG", "int", 8, s("\u0661\u0667"), true, "15");
    // An ASCII digit and an Arabic-Indic one may stand side by side in a single number in these
    // bases.
    row("ar_EG", "int", 16, s("1\u0660"), true, "16");
    // The locale's own minus sign (with a letter mark on Qt 6) and group separator.
    row("ar_EG", "int", 16,
        QString(QLocale(QStringLiteral("ar_EG")).negativeSign()) + s("\u0661\u066c\u0660"), true,
        "-16");
    row("ar_EG", "int", 10, s("\u0661\u066c\u0662\u0663\u0664"), true, "1234");
    // The prefix is recognised when its zero is a localized digit, and localized digits mix with
    // the letters of base 16: this is 0x1f, or 31.
    row("ar_EG", "int", 0, s("\u0660x\u0661f"), true, "31");
    row("hi_IN", "int", 16, s("1,0"), true, "16");
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Chakma digits lie beyond the BMP: each is a surrogate pair.
    row("ccp_BD", "int", 10, QString::fromUcs4(U"\U00011137\U00011138"), true, "12");
    row("ccp_BD", "int", 16, QString::fromUcs4(U"-\U00011137\U00011136"), true, "-16");
    // The text ends in the first half of a surrogate pair alone, which is no digit although the
    // Chakma digits begin with that same unit.
    row("ccp_BD", "int", 16, QString::fromUcs4(U"\U00011137") + QChar(0xd804), false, "0");
#endif
}

void tst_I18n::reading()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, type);
    QFETCH(int, base);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, value);

    // The suffix picks the platform for a row. It is tested before anything is read, because
    // read() sends long32 and long64 to the same function and the expected values hold for one
    // width only.
    if (type.endsWith("32") && sizeof(long) != 4)
        QSKIP("long is 64 bits wide here: the 32-bit bounds run in the 32-bit x86 and Windows "
              "builds");
    if (type.endsWith("64") && sizeof(long) != 8)
        QSKIP("long is 32 bits wide here: this row runs where long is 64 bits wide");
    MARROW_USE_LOCALE(locale);

    const Outcome outcome = read(type, text, base);
    // A failed check inside read() ends only its inner lambda, so the failure has to be looked up
    // here to stop the row before further comparisons.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(outcome.ok, ok);
    QCOMPARE(outcome.value, value);

    // A reader of the locale, made while the default is another, reads alike.
    const NumberReader reader{ QLocale(locale) };
    // With the C locale installed as the default, a reader that consulted the default at the time
    // of reading would get the grouped and localized texts of this row wrong.
    const MarrowTest::DefaultLocale other(QLocale::c());
    const Outcome byReader = readWith(reader, type, text, base);
    QCOMPARE(byReader.ok, ok);
    QCOMPARE(byReader.value, value);
}

// Every overload left without its base (and ok) reads in base 10: "010" is ten there, and
// eight, sixteen or two in the other bases it could fall back to.
void tst_I18n::defaultsReadBaseTen()
{
    MARROW_USE_LOCALE("en_US");
    const QString text = QStringLiteral("010");
    QCOMPARE(I18nToShort(text), short(10));
    QCOMPARE(I18nToUShort(text), ushort(10));
    QCOMPARE(I18nToInt(text), 10);
    QCOMPARE(I18nToUInt(text), 10u);
    QCOMPARE(I18nToLong(text), 10L);
    QCOMPARE(I18nToULong(text), 10UL);
    QCOMPARE(I18nToLongLong(text), 10LL);
    QCOMPARE(I18nToULongLong(text), 10ULL);
    QCOMPARE(I18nToFloat(QStringLiteral("0.5")), 0.5f);
    QCOMPARE(I18nToDouble(QStringLiteral("0.5")), 0.5);
    bool ok = false;
    QCOMPARE(I18nToInt(text, &ok), 10);
    QVERIFY(ok);

    // The variables' types choose the overloads of I18nToValue, and they begin at 0 so that a 10
    // afterwards must have come from the call.
    short s = 0;
    unsigned short us = 0;
    int i = 0;
    unsigned int ui = 0;
    long l = 0;
    unsigned long ul = 0;
    long long ll = 0;
    unsigned long long ull = 0;
    QVERIFY(I18nToValue(text, s) && s == 10);
    QVERIFY(I18nToValue(text, us) && us == 10);
    QVERIFY(I18nToValue(text, i) && i == 10);
    QVERIFY(I18nToValue(text, ui) && ui == 10);
    QVERIFY(I18nToValue(text, l) && l == 10);
    QVERIFY(I18nToValue(text, ul) && ul == 10);
    QVERIFY(I18nToValue(text, ll) && ll == 10);
    QVERIFY(I18nToValue(text, ull) && ull == 10);
}

void tst_I18n::followsTheDefaultLocale()
{
    const QString text = QStringLiteral("1.234");
    MarrowTest::DefaultLocale guard(QStringLiteral("de_DE"));
    QVERIFY2(guard.isAsked(), qPrintable(guard.mismatch()));
    // Switches the default and tells whether the switch took hold, so that a failed switch is
    // reported as such and not as a wrong reading.
    const auto use = [&guard](const QLocale &locale) {
        guard.set(locale);
        return guard.isAsked();
    };
    bool ok = false;
    QCOMPARE(I18nToInt(text, &ok), 1234);
    QVERIFY(ok);
    QCOMPARE(I18nToDouble(text, &ok), 1234.0);
    QVERIFY(ok);
    QVERIFY(use(QLocale(QStringLiteral("en_US"))));
    // The text is the one that was 1234 in de_DE a moment ago. In en_US its point is the decimal
    // point, so the integer reading fails and the double becomes 1.234.
    QCOMPARE(I18nToInt(text, &ok), 0);
    QVERIFY(!ok);
    QCOMPARE(I18nToDouble(text, &ok), 1.234);
    QVERIFY(ok);
    // Plain digits follow the new locale's digits too.
    QVERIFY(use(QLocale(QStringLiteral("ar_EG"))));
    QCOMPARE(I18nToInt(QStringLiteral("\u0661\u0662"), &ok), 12);
    QVERIFY(ok);
    QVERIFY(use(QLocale(QStringLiteral("en_US"))));
    QCOMPARE(I18nToInt(QStringLiteral("\u0661\u0662"), &ok), 0);
    QVERIFY(!ok);
    // The same locale with other number options reads otherwise, and back again.
    QLocale strict(QStringLiteral("de_DE"));
    strict.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::RejectTrailingZeroesAfterDot);
    // The second round goes from the strict options back to the ordinary ones, so the change is
    // seen in both directions.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(use(QLocale(QStringLiteral("de_DE"))));
        QCOMPARE(I18nToInt(text, &ok), 1234);
        QVERIFY(ok);
        QCOMPARE(I18nToDouble(QStringLiteral("1,50"), &ok), 1.5);
        QVERIFY(ok);
        QVERIFY(use(strict));
        QCOMPARE(I18nToInt(text, &ok), 0);
        QVERIFY(!ok);
        QCOMPARE(I18nToDouble(QStringLiteral("1,50"), &ok), 0.0);
        QVERIFY(!ok);
    }
}

// A thread that has read under one default reads under the new one once another thread has
// installed it, and the other way round.
void tst_I18n::seesADefaultSetOnAnotherThread()
{
    MarrowTest::DefaultLocale guard(QStringLiteral("de_DE"));
    QVERIFY2(guard.isAsked(), qPrintable(guard.mismatch()));
    const QString text = QStringLiteral("1.234");
    QCOMPARE(I18nToInt(text), 1234);
    // Joining at once makes sure the new default is installed before this thread goes on, so the
    // reading below may not give the old 1234 any more.
    std::thread([&guard] { guard.set(QLocale(QStringLiteral("en_US"))); }).join();
    QVERIFY2(guard.isAsked(), qPrintable(guard.mismatch()));
    bool ok = true;
    QCOMPARE(I18nToInt(text, &ok), 0);
    QVERIFY(!ok);

    // Keeps the two threads in turn: the worker reads and sets 1, this thread installs de_DE and
    // sets 2, and the worker reads again. Without the waiting, the second reading could run before
    // the change.
    std::atomic<int> step{ 0 };
    int before = 0;
    int after = 0;
    std::thread worker([&] {
        before = I18nToInt(QStringLiteral("1,234"));
        step = 1;
        while (step.load() != 2)
            std::this_thread::yield();
        after = I18nToInt(QStringLiteral("1,234"));
    });
    while (step.load() != 1)
        std::this_thread::yield();
    // The worker's text is 1,234, which is 1234 in en_US. Under de_DE the comma is a decimal
    // point, so the integer reading gives 0.
    guard.set(QLocale(QStringLiteral("de_DE")));
    step = 2;
    worker.join();
    // The results are plain ints written by the worker, and may be read here only because it has
    // been joined.
    QCOMPARE(before, 1234);
    QCOMPARE(after, 0);
}

// What a locale's numbers look like: the locales that give the same are read alike.
QString notationProfile(const QLocale &locale)
{
    // Grouping is turned on for the sample numbers, so that the size of the groups shows even in a
    // locale whose own options omit them.
    QLocale grouping = locale;
    grouping.setNumberOptions(QLocale::DefaultNumberOptions);
    // The long number shows the group sizes, 1234 shows whether four digits are grouped at all,
    // and the fraction shows how the parts join. The locale's own options are part of the key, so
    // two locales that write alike but reject different texts stay apart.
    return QStringList{ QString(locale.zeroDigit()),
                        QString(locale.groupSeparator()),
                        QString(locale.decimalPoint()),
                        QString(locale.negativeSign()),
                        QString(locale.positiveSign()),
                        QString(locale.exponential()),
                        grouping.toString(Q_INT64_C(-1234567890123)),
                        grouping.toString(1234),
                        grouping.toString(-12345.5, 'f', 1),
                        QString::number(int(locale.numberOptions())) }
        .join(QLatin1Char('|'));
}

// The direct answers must be QLocale's, bit for bit, in every locale: fixed texts and each
// locale's own texts, under the default number options, and under each option that changes
// reading for the first locale of each notation (the others write their numbers alike). The
// free functions read with the locale as the default; a NumberReader is given the locale while
// the default is another, and the reader of the locale's own options still reads as it did
// once readers of the other options were made.
void tst_I18n::sameAsQLocaleInEveryLocale()
{
    const QStringList texts = differentialTexts();
    QList<QLocale> locales
        = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyCountry);
    // Guards against an empty or very short list, with which the loops below would pass having
    // compared next to nothing.
    QVERIFY(locales.size() > 100);
    locales << QLocale::system();
    int mismatches = 0;
    const QLocale::NumberOptions strict = QLocale::RejectGroupSeparator
        | QLocale::RejectLeadingZeroInExponent | QLocale::RejectTrailingZeroesAfterDot;
    const QList<QLocale::NumberOptions> everyOption
        = { QLocale::NumberOptions(QLocale::RejectGroupSeparator),
            QLocale::NumberOptions(QLocale::RejectLeadingZeroInExponent),
            QLocale::NumberOptions(QLocale::RejectTrailingZeroesAfterDot), strict };
    QSet<QString> profiles;
    MarrowTest::DefaultLocale guard(QLocale::c());
    const auto compareAll
        = [&](const auto &marrow, const QLocale &qt, const QStringList &own, const char *who) {
              // Goes over pointers so that the two lists are not copied for each call.
              for (const QStringList *list : { &texts, &own }) {
                  for (const QString &text : *list) {
                      compareWithQLocale(marrow, qt, text, [&](const char *type) {
                          // Every mismatch is counted but only the first twenty are printed, which
                          // keeps the log readable when one error shows in many locales. The
                          // verdict falls once, after all locales.
                          if (++mismatches <= 20)
                              qWarning("%s: %s (options %d) \"%s\" as %s differs from QLocale", who,
                                       qPrintable(qt.name()), int(qt.numberOptions()),
                                       qPrintable(escaped(text)), type);
                      });
                  }
              }
          };
    for (const QLocale &each : locales) {
        const QStringList own = notationTexts(each);
        // The locale's own options come first in the list. The four sets with rejecting options
        // are added only when its notation has not occurred before, which keeps the run short.
        QList<QLocale::NumberOptions> optionSets = { each.numberOptions() };
        const QString profile = notationProfile(each);
        if (!profiles.contains(profile)) {
            profiles.insert(profile);
            optionSets << everyOption;
        }
        // Made before the readers for the other options and used again after them. If readers
        // shared something remembered by locale alone, the comparison at the end of this round
        // would show it.
        const NumberReader first(each);
        for (const QLocale::NumberOptions options : optionSets) {
            QLocale locale = each;
            locale.setNumberOptions(options);
            // The reader is tried before guard.set installs this locale, so the default in force
            // is still the previous one and can't help it to the right answer.
            compareAll(NumberReader(locale), locale, own, "reader");
            guard.set(locale);
            QVERIFY2(guard.isAsked(), qPrintable(guard.mismatch()));
            // QLocale() is created after the switch and so carries the new default together with
            // its options, which the free functions must match.
            compareAll(DefaultReader(), QLocale(), own, "default");
        }
        if (optionSets.size() > 1)
            compareAll(first, each, own, "first reader");
    }
    QCOMPARE(mismatches, 0);
}

void tst_I18n::controlCharactersAndLoneSignsAsQLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("text");
    // Locales with a group separator beyond ASCII (fr_FR, sv_SE), their own digits (ar_EG,
    // as_IN), their own minus sign (sv_SE, eu_ES), and none of these (en_US); es_ES, pl_PL,
    // hi_IN and as_IN have no separator the direct reading takes.
    const char *const locales[]
        = { "en_US", "fr_FR", "sv_SE", "eu_ES", "ar_EG", "as_IN", "hi_IN", "es_ES", "pl_PL" };
    // NUL, two other control characters and the tab, which is white space: the last may be skipped
    // at the ends of a text where the others are not.
    const QChar controls[] = { QChar(0x0000), QChar(0x0001), QChar(0x0004), QChar(0x0009) };
    for (const char *name : locales) {
        for (const int options :
             { int(QLocale::DefaultNumberOptions), int(QLocale::RejectGroupSeparator) }) {
            QLocale locale(QString::fromLatin1(name));
            locale.setNumberOptions(QLocale::NumberOptions(options));
            const QString minus = locale.negativeSign();
            const QString plus = locale.positiveSign();
            const QString group = locale.groupSeparator();
            const QString decimal = locale.decimalPoint();
            // The locale's own digits, and ASCII ones.
            const auto own = [&locale](qint64 value) {
                // Group separators are left out so that own() gives digits only, and the
                // separators below stand exactly where the rows put them.
                QLocale plain = locale;
                plain.setNumberOptions(QLocale::OmitGroupSeparator);
                return plain.toString(value);
            };
            QStringList texts
                = { minus,           plus,    minus + minus, minus + own(5), minus + group,
                    minus + decimal, decimal, group };
            for (const QChar control : controls) {
                // A QString made from the character has length 1 even for NUL, so the text goes on
                // after it instead of ending there.
                const QString c(control);
                // Puts the control character alone, in front, between digits, at the end, and next
                // to the sign, the separator and the decimal point. With U+0001 in en_US, for
                // instance, there is a 1, a comma, the control character and 234.
                texts << c << c + own(220) << own(8) + c + own(864) << own(12) + c << minus + c
                      << minus + c + own(5) << c + minus + own(5) << own(1) + group + own(23) + c
                      << own(1) + group + c + own(234) << own(1) + decimal + c + own(5)
                      << own(1) + decimal + own(5) + c << own(1) + c + decimal + own(5)
                      << QStringLiteral("8") + c + QStringLiteral("864")
                      << c + QStringLiteral("220")
                      // with a character beyond ASCII elsewhere in the text
                      << QStringLiteral("1\u202f23") + c << QStringLiteral("\u22121") + c + "2"
                      << QStringLiteral("\u0661") + c + QStringLiteral("\u0662");
            }
            // In a locale with ASCII digits, own(220) is the same as the literal 220, so some
            // texts occur twice. Removing them also avoids rows with the same tag.
            texts.removeDuplicates();
            for (const QString &text : texts) {
                // The text is escaped because the tag goes to QTest as a C string, which a NUL
                // would cut short.
                const QString tag
                    = QStringLiteral("%1 %2 \"%3\"")
                          .arg(QLatin1String(name))
                          .arg(options ? QStringLiteral("strict") : QStringLiteral("default"))
                          .arg(escaped(text));
                QTest::newRow(tag.toUtf8().constData())
                    << QString::fromLatin1(name) << options << text;
            }
        }
    }
    // A notation with its own digits and no group separator, a control character inside.
    QTest::newRow("as_IN \\u09ed\\u0001\\u09ea\\u09ec\\u09eb")
        << QStringLiteral("as_IN") << int(QLocale::DefaultNumberOptions)
        << QStringLiteral("\u09ed\u0001\u09ea\u09ec\u09eb");
}

// Control characters among the digits and signs, NUL first, and a sign alone: every type
// reads as QLocale reads in the same locale.
void tst_I18n::controlCharactersAndLoneSignsAsQLocale()
{
    QFETCH(QString, locale);
    QFETCH(int, options);
    QFETCH(QString, text);
    // QLocale falls back to another locale for a name it doesn't know. The row would then pass
    // without having tested the locale it names.
    QCOMPARE(QLocale(locale).name(), locale);
    QLocale asked(locale);
    asked.setNumberOptions(QLocale::NumberOptions(options));
    MARROW_USE_LOCALE(asked);
    // Reads under the default, which is why the locale with its options had to be installed just
    // before.
    const QString differing = typesReadOtherwise(text);
    QVERIFY2(differing.isEmpty(), qPrintable(differing));
}

void tst_I18n::neverReadsBeforeTheText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    const QLocale egypt(QStringLiteral("ar_EG"));
    const QString point = egypt.decimalPoint();
    const auto row
        = [](const char *tag, const QLocale &locale, const QString &before, const QString &text,
             double value) { QTest::newRow(tag) << locale.name() << before << text << value; };
    // The buffer holds the decimal point and then twelve. A reading that looked one character too
    // far back would find a fraction, 0.12, instead of 12.
    row("ar_EG twelve after the decimal point", egypt, point, egypt.toString(12), 12.0);
    row("ar_EG 1.5 after the decimal point", egypt, point, egypt.toString(1.5, 'f', 1), 1.5);
    row("ar_EG 1,234 after the decimal point", egypt, point, egypt.toString(1234), 1234.0);
    row("ar_EG ASCII 12 after the decimal point", egypt, point, QStringLiteral("12"), 12.0);
    // Here the character before is the digit 1, which would turn 12 into 112 if it were taken in.
    row("ar_EG twelve after a digit", egypt, egypt.toString(1), egypt.toString(12), 12.0);
    const QLocale us(QStringLiteral("en_US"));
    row("en_US 12 after the decimal point", us, QStringLiteral("."), QStringLiteral("12"), 12.0);
}

// The text's buffer holds a character just before its first one, as QString::remove(0, 1)
// leaves it on Qt 6: the reading is the text's alone.
void tst_I18n::neverReadsBeforeTheText()
{
    QFETCH(QString, locale);
    QFETCH(QString, before);
    QFETCH(QString, text);
    QFETCH(double, value);
    MARROW_USE_LOCALE(locale);
    // Joining the two parts gives one buffer with the unwanted character directly in front of the
    // text. Its start is noted before the removal, for the check below.
    QString shifted = before + text;
    const QChar *const start = shifted.constData();
    shifted.remove(0, before.size());
    QCOMPARE(shifted, text);
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // The characters removed are still in the buffer, just before the text.
    QCOMPARE(shifted.constData(), start + before.size());
#else
    Q_UNUSED(start);
#endif
    bool ok = false;
    QCOMPARE(I18nToDouble(shifted, &ok), value);
    QVERIFY(ok);
    const QString differing = typesReadOtherwise(shifted);
    QVERIFY2(differing.isEmpty(), qPrintable(differing));
}

// The library and its tests are built alike: with doubles computed in double precision (on
// 32-bit x86 through SSE2, not the x87), which the direct reading of decimal texts needs.
void tst_I18n::doublesComputedInDoublePrecision()
{
    // The value 0 means that operations are carried out in the precision of their own type. With
    // excess precision a quotient would be rounded twice, and its last bit could differ from
    // QLocale's.
    QCOMPARE(FLT_EVAL_METHOD, 0);
}

void tst_I18n::directReadingAllocatesNothing_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("integer");
    QTest::addColumn<QString>("real");
    QTest::newRow("en_US") << QStringLiteral("en_US") << QStringLiteral("-1,234,567")
                           << QStringLiteral("-1,234.75");
    QTest::newRow("de_DE") << QStringLiteral("de_DE") << QStringLiteral("1.234.567")
                           << QStringLiteral("3,5");
    QTest::newRow("fr_FR") << QStringLiteral("fr_FR") << QStringLiteral("1\u202f234\u202f567")
                           << QStringLiteral("1\u202f234,5");
    QTest::newRow("sv_SE") << QStringLiteral("sv_SE") << QStringLiteral("\u22121\u00a0234")
                           << QStringLiteral("\u221212,75");
    QTest::newRow("ar_EG") << QStringLiteral(
        "ar_EG") << QStringLiteral("\u0661\u066c\u0662\u0663\u0664\u066c\u0665\u0666\u0667")
                           << QStringLiteral("\u0661\u0662\u066b\u0667\u0665");
    // Texts without separators, and a whole number in the place of the real one, so that the
    // reading of doubles also meets a text with no decimal point.
    QTest::newRow("plain") << QStringLiteral("en_US") << QStringLiteral("1234567")
                           << QStringLiteral("-12");
}

// Once a thread has read under a default locale, the texts the direct reading takes cost no
// allocation, and their answers are still QLocale's; nor do they with a reader.
void tst_I18n::directReadingAllocatesNothing()
{
    QFETCH(QString, locale);
    QFETCH(QString, integer);
    QFETCH(QString, real);
    MARROW_USE_LOCALE(locale);
    const QLocale qt;
    bool ok = false;
    // The expected answers are worked out before the counter exists, as QLocale's own readings may
    // allocate.
    const int expectedInt = qt.toInt(integer, &ok);
    QVERIFY(ok);
    const qlonglong expectedLongLong = qt.toLongLong(integer);
    const double expectedDouble = qt.toDouble(real, &ok);
    QVERIFY(ok);
    const float expectedFloat = qt.toFloat(real);
    // The first call of the thread under this locale learns its notation.
    QCOMPARE(I18nToInt(integer), expectedInt);

    // Made ahead of the counter too, so that only its readings are measured and not its
    // construction.
    const NumberReader reader(qt);

    // The verdicts go into an array on the stack and the values into plain variables. Nothing is
    // compared until the count has been taken, because QTest's checks could allocate and spoil it.
    std::array<bool, 7> oks{};
    const MarrowTest::AllocationCounter allocations;
    const int readInt = I18nToInt(integer, &oks[0]);
    long long readLongLong = 0;
    oks[1] = I18nToValue(integer, readLongLong);
    const double readDouble = I18nToDouble(real, &oks[2]);
    const float readFloat = I18nToFloat(real, &oks[3]);
    const double wholeDouble = I18nToDouble(integer, &oks[4]);
    const int byReader = reader.toInt(integer, &oks[5]);
    const double realByReader = reader.toDouble(real, &oks[6]);
    const long long allocated = allocations.count();

    QCOMPARE(readInt, expectedInt);
    QCOMPARE(readLongLong, expectedLongLong);
    QVERIFY(sameBits(readDouble, expectedDouble));
    QVERIFY(sameBits(readFloat, expectedFloat));
    QCOMPARE(wholeDouble, double(expectedLongLong));
    QCOMPARE(byReader, expectedInt);
    QVERIFY(sameBits(realByReader, expectedDouble));
    QCOMPARE(oks, (std::array<bool, 7>{ true, true, true, true, true, true, true }));
    // Stands after the checks of the answers, so that these count even in a build that can't count
    // allocations.
    MARROW_REQUIRE_COUNTING(MarrowTest::AllocationCounter::available(),
                            "allocation counting is off in this build; the answers were checked");
    QCOMPARE(allocated, 0);
}

void tst_I18n::wideStringCopiesText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("spaces, letters, separators") << QStringLiteral(" 1.234,5 abc ");
    QTest::newRow("narrow no-break space") << QStringLiteral("1\u202f234");
    QTest::newRow("non-BMP") << QString::fromUcs4(U"\U0001D7CF\U0001F600");
    QTest::newRow("unpaired surrogate") << (QStringLiteral("a") + QChar(0xd800));
}

void tst_I18n::wideStringCopiesText()
{
    QFETCH(QString, text);
    // The text is to be copied, not read as a number. Under de_DE the row with 1.234,5 would show
    // it if the separators or the spaces were touched.
    MARROW_USE_LOCALE("de_DE");
    // Starts with other content, so the empty row shows that the old text is replaced and not
    // merely left alone.
    std::wstring value = L"previous";
    QVERIFY(I18nToValue(text, value));
    QCOMPARE(value, text.toStdWString());
    // A wide character may hold 16 or 32 bits, so the length is compared after the way back to
    // UTF-16. The unpaired surrogate must still count as one unit.
    QCOMPARE(QString::fromStdWString(value).size(), text.size());
}

void tst_I18n::manyThreadsAtOnce()
{
    MARROW_USE_LOCALE("de_DE");
    // The threads only count what went wrong, and the one check runs on the main thread after they
    // have ended.
    std::atomic<int> wrong{ 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&wrong, t] {
            for (int i = 0; i < 500; ++i) {
                // Gives each thread its own numbers, from 0 up to 7499 over the eight, so a result
                // that slipped from one thread to another would be noticed.
                const int n = t * 1000 + i;
                bool ok = false;
                long long value = 0;
                // Mixes grouped integers, a fixed negative text, base 16 and a double in each
                // round, so that different kinds of reading overlap in time. ok is tested right
                // after the call that wrote it, before the next call reuses it.
                if (I18nToInt(QLocale().toString(n), &ok) != n || !ok
                    || !I18nToValue(QStringLiteral("-1.234"), value) || value != -1234
                    || I18nToUInt(QString::number(n, 16), &ok, 16) != unsigned(n) || !ok
                    || I18nToDouble(QStringLiteral("1,5")) != 1.5)
                    ++wrong;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(wrong.load(), 0);
}

// A reader made without a locale reads with the default locale of its construction, through
// copies too, and its members left without base (and ok) read base 10.
void tst_I18n::readerKeepsItsLocale()
{
    MarrowTest::DefaultLocale guard(QStringLiteral("de_DE"));
    QVERIFY(guard.isAsked());
    // Takes its locale from the default in force on this line, so it has to be made before the
    // switch to en_US.
    const NumberReader german;
    guard.set(QLocale(QStringLiteral("en_US")));
    const QString text = QStringLiteral("010");
    QCOMPARE(german.toShort(text), short(10));
    QCOMPARE(german.toUShort(text), ushort(10));
    QCOMPARE(german.toInt(text), 10);
    QCOMPARE(german.toUInt(text), 10u);
    QCOMPARE(german.toLong(text), 10L);
    QCOMPARE(german.toULong(text), 10UL);
    QCOMPARE(german.toLongLong(text), 10LL);
    QCOMPARE(german.toULongLong(text), 10ULL);
    QCOMPARE(german.toFloat(QStringLiteral("0,5")), 0.5f);
    QCOMPARE(german.toDouble(QStringLiteral("0,5")), 0.5);
    bool ok = false;
    QCOMPARE(german.toInt(QStringLiteral("1.234"), &ok), 1234);
    QVERIFY(ok);
    // In German the point separates groups, and one digit after it is no group, so the text fails.
    // The free function three lines on reads 1.5, which shows that the default really has changed.
    QCOMPARE(german.toDouble(QStringLiteral("1.5"), &ok), 0.0);
    QVERIFY(!ok);
    QCOMPARE(I18nToDouble(QStringLiteral("1.5"), &ok), 1.5);
    QVERIFY(ok);

    NumberReader copy = german;
    QCOMPARE(copy.toInt(QStringLiteral("-1.234.567"), &ok), -1234567);
    QVERIFY(ok);
    // Assigning a French reader to the copy must leave the original alone, and the reading with
    // german below confirms that it still reads German.
    copy = NumberReader(QLocale(QStringLiteral("fr_FR")));
    QCOMPARE(copy.toDouble(QStringLiteral("1\u202f234,5"), &ok), 1234.5);
    QVERIFY(ok);
    QCOMPARE(german.toDouble(QStringLiteral("1.234,5"), &ok), 1234.5);
    QVERIFY(ok);
}

// One reader, and copies of it, read on many threads at once while the default locale is
// another.
void tst_I18n::readerSharedByThreads()
{
    const NumberReader reader(QLocale(QStringLiteral("de_DE")));
    MARROW_USE_LOCALE("en_US");
    // Writes the numbers in the reader's notation. The default is en_US here, so a
    // default-constructed QLocale would group them with commas.
    const QLocale german(QStringLiteral("de_DE"));
    std::atomic<int> wrong{ 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // Made on the main thread and captured by value, as this variable ends with the loop's
        // round while the thread runs on. The shared reader is captured by reference and outlives
        // the threads, which are joined below.
        const NumberReader copy = reader;
        threads.emplace_back([&, copy, t] {
            for (int i = 0; i < 500; ++i) {
                const int n = t * 100000 + i * 37;
                bool ok = false;
                // Odd rounds use the one reader that all threads share, even rounds the thread's
                // own copy.
                const NumberReader &use = i % 2 ? reader : copy;
                if (use.toInt(german.toString(n), &ok) != n || !ok
                    || use.toDouble(german.toString(n + 0.5, 'f', 1)) != n + 0.5
                    || use.toUInt(QString::number(n, 16), &ok, 16) != unsigned(n) || !ok)
                    ++wrong;
            }
        });
    }
    // Must come before the count is read and before the vector goes, as destroying a thread that
    // has not been joined ends the program.
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(wrong.load(), 0);
}

// Runs the tests with a QCoreApplication and no GUI. The class with Q_OBJECT is defined in this
// source file and not in a header, so moc's output has to be included after it.
QTEST_GUILESS_MAIN(tst_I18n)
#include "tst_i18n.moc"
