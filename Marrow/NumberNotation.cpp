// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// Each symbol of a notation is taken only once QLocale has read a few numbers with it, in every
// place where the direct reading takes it. Two QLocale objects are equal when they share locale
// data and number options, which is all that a reading depends on, and that data is constant:
// a notation learnt from a QLocale holds for every QLocale equal to it. The system locale is the
// exception (the system may change its symbols in place), so its texts are checked at the call.
#include "NumberNotation_p.h"

#include <exception>

namespace Marrow::Numbers {

namespace {

// A one-character locale symbol equal to the ASCII character (QChar in Qt 5, QString in 6).
[[maybe_unused]] bool isAscii(QChar symbol, char ascii)
{
    return symbol == QLatin1Char(ascii);
}

[[maybe_unused]] bool isAscii(const QString &symbol, char ascii)
{
    return symbol.size() == 1 && symbol.at(0) == QLatin1Char(ascii);
}

// A locale symbol that is one UTF-16 unit, else 0.
[[maybe_unused]] char16_t singleUnit(QChar symbol)
{
    return symbol.unicode();
}

[[maybe_unused]] char16_t singleUnit(const QString &symbol)
{
    return symbol.size() == 1 ? char16_t(symbol.at(0).unicode()) : char16_t(0);
}

// A symbol the direct reading may take: one UTF-16 unit, no digit, and of the ASCII characters
// only the separators and signs.
bool usableSymbol(char16_t c, const Notation &notation)
{
    return c != 0 && digitOf(c, notation) < 0
        && (c >= 0x80 || isAsciiSeparator(c) || isAsciiSign(c));
}

// Whether QLocale reads the text as the integer (toLongLong) and the real (toDouble) given.
bool qlocaleReads(const QLocale &locale, const QString &text, qlonglong integer, double real)
{
    bool integerOk = false;
    bool realOk = false;
    return locale.toLongLong(text, &integerOk) == integer && integerOk
        && locale.toDouble(text, &realOk) == real && realOk;
}

bool qlocaleReadsReal(const QLocale &locale, const QString &text, double real)
{
    bool ok = false;
    return locale.toDouble(text, &ok) == real && ok;
}

// The notation's spelling of a pattern: digits in the digit set of zero, 'g' the group
// separator, 'd' the decimal point, 's' the sign.
QString spell(const char *pattern, char16_t zero, const Notation &notation, char16_t sign = 0)
{
    QString text;
    for (const char *c = pattern; *c; ++c) {
        if (*c >= '0' && *c <= '9')
            text += QChar(char16_t(zero + (*c - '0')));
        else if (*c == 'g')
            text += QChar(notation.group);
        else if (*c == 'd')
            text += QChar(notation.decimal);
        else
            text += QChar(sign);
    }
    return text;
}

// The locale's own digits, where every one of them (and, with ASCII digits, a mix) reads.
char16_t nativeZero(const QLocale &locale, const Notation &notation)
{
    const char16_t zero = singleUnit(locale.zeroDigit());
    if (zero == u'0' || zero == 0 || zero > 0xfff6 || QChar::isSurrogate(zero)
        || QChar::isSurrogate(char32_t(zero) + 9))
        return 0;
    const bool own
        = qlocaleReads(locale, spell("9876543210", zero, notation), 9876543210LL, 9876543210.0);
    const bool mixed = !notation.asciiDigits
        || qlocaleReads(locale, QStringLiteral("1") + spell("2", zero, notation), 12, 12.0);
    return own && mixed ? zero : 0;
}

// The group separator, where QLocale reads groups of three with it (kGroupsOfThree): whole
// numbers, after a sign and before a decimal point.
bool readsGroupsOfThree(const QLocale &locale, char16_t zero, const Notation &n)
{
    struct Probe
    {
        const char *pattern;
        qlonglong value;
    };
    for (const Probe &probe :
         { Probe{ "1g234", 1234 }, Probe{ "12g345", 12345 }, Probe{ "123g456", 123456 },
           Probe{ "1g234g567", 1234567 }, Probe{ "123g456g789", 123456789 }, Probe{ "0g012", 12 },
           Probe{ "000g000g001", 1 } }) {
        if (!qlocaleReads(locale, spell(probe.pattern, zero, n), probe.value, double(probe.value)))
            return false;
    }
    for (const char16_t sign : n.minus) {
        if (sign != 0 && !qlocaleReads(locale, spell("s1g234", zero, n, sign), -1234, -1234.0))
            return false;
    }
    return n.decimal == 0 || qlocaleReadsReal(locale, spell("12g345d5", zero, n), 12345.5);
}

} // namespace

Notation notationOf(const QLocale &locale)
{
    Notation n;
    n.rejectTrailingZeros = locale.numberOptions() & QLocale::RejectTrailingZeroesAfterDot;
    n.asciiDigits = qlocaleReads(locale, QStringLiteral("9876543210"), 9876543210LL, 9876543210.0);
    n.zero = nativeZero(locale, n);
    const char16_t zero = n.asciiDigits ? u'0' : n.zero;
    if (zero == 0)
        return n;

    const char16_t decimal = singleUnit(locale.decimalPoint());
    if (usableSymbol(decimal, n)) {
        n.decimal = decimal;
        if (!qlocaleReadsReal(locale, spell("12d25", zero, n), 12.25)
            || !qlocaleReadsReal(locale, spell("0d5", zero, n), 0.5))
            n.decimal = 0;
    }
    const auto signIf = [&](char16_t sign, int value) -> char16_t {
        if (!usableSymbol(sign, n) || sign == n.decimal)
            return 0;
        if (!qlocaleReads(locale, spell("s12", zero, n, sign), value * 12, value * 12.0))
            return 0;
        if (n.decimal != 0 && !qlocaleReadsReal(locale, spell("s0d5", zero, n, sign), value * 0.5))
            return 0;
        return sign;
    };
    const char16_t minus = singleUnit(locale.negativeSign());
    const char16_t plus = singleUnit(locale.positiveSign());
    n.minus = { signIf(minus, -1), minus == u'-' ? char16_t(0) : signIf(u'-', -1) };
    n.plus = { signIf(plus, 1), plus == u'+' ? char16_t(0) : signIf(u'+', 1) };

    const char16_t group = singleUnit(locale.groupSeparator());
    if (!(locale.numberOptions() & QLocale::RejectGroupSeparator) && usableSymbol(group, n)
        && group != n.decimal && !isOneOf(group, n.minus) && !isOneOf(group, n.plus)) {
        n.group = group;
        if (readsGroupsOfThree(locale, zero, n))
            n.grouping = kGroupsOfThree;
        else
            n.group = 0;
    }
    return n;
}

bool followsSystem(const QLocale &locale)
{
    const QLocale system = QLocale::system();
    QLocale same = locale;
    same.setNumberOptions(system.numberOptions());
    return same == system;
}

// The probes build strings, and Qt throws std::bad_alloc where it cannot allocate one: the
// empty notation then takes no digit, so that QLocale reads every text, as without the probes.
LocaleNotation::LocaleNotation(const QLocale &locale) noexcept : locale(locale)
{
    try {
        system = followsSystem(locale);
        if (!system)
            notation = notationOf(locale);
        learnt = true;
    } catch (const std::exception &) {
        system = false;
        notation = Notation();
    }
    beyondAscii = scanSymbolsOf(notation);
}

bool systemAgrees(const QLocale &locale, const QString &text) noexcept
{
    try {
        if (!isAscii(locale.zeroDigit(), '0'))
            return false;
        if (text.at(0) == QLatin1Char('-'))
            return isAscii(locale.negativeSign(), '-');
        if (text.at(0) == QLatin1Char('+'))
            return isAscii(locale.positiveSign(), '+');
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace Marrow::Numbers
