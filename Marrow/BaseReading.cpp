// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// The locale's digits, signs and group separator are asked of QLocale at each call.
#include "BaseReading_p.h"

#include <QtCore/QStringView>

#include <limits>

namespace Marrow::Numbers {

namespace {

// One code point of the text at i (an unpaired surrogate stands for itself), advancing i.
char32_t codePointAt(QStringView text, qsizetype &i)
{
    const QChar c = text.at(i++);
    if (c.isHighSurrogate() && i < text.size() && text.at(i).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(i++));
    return c.unicode();
}

bool startsWithAt(QStringView text, qsizetype i, const QString &symbol)
{
    // An empty symbol would match at every position, and an empty minus sign would then make every
    // number negative.
    return !symbol.isEmpty() && text.mid(i).startsWith(symbol);
}

} // namespace

bool readInBase(const QString &text, const QLocale &locale, int base, Reading *reading)
{
    if (base != 0 && (base < 2 || base > 36))
        return false;
    qsizetype i = 0;
    qsizetype end = text.size();
    // A text of white space alone leaves an empty view, which ends as false because no digit is
    // read.
    while (i < end && text.at(i).isSpace())
        ++i;
    while (end > i && text.at(end - 1).isSpace())
        --end;
    const QStringView trimmed = QStringView(text).mid(i, end - i);

    const QString zero = locale.zeroDigit();
    qsizetype zeroAt = 0;
    // The locale's digits are ten consecutive code points from its zero: with U+0660 as zero,
    // U+0663 is 3. Code points are compared because a zero may take two QChars.
    const char32_t localZero = zero.isEmpty() ? U'0' : codePointAt(zero, zeroAt);
    const auto digitValue = [&](char32_t c) -> int {
        if (c >= U'0' && c <= U'9')
            return int(c - U'0');
        if (c >= localZero && c < localZero + 10)
            return int(c - localZero);
        if (c >= U'a' && c <= U'z')
            return int(c - U'a') + 10;
        if (c >= U'A' && c <= U'Z')
            return int(c - U'A') + 10;
        // One more than the highest digit of base 36, so every base refuses it.
        return 36;
    };

    i = 0;
    const QString minus = locale.negativeSign();
    const QString plus = locale.positiveSign();
    // The sign is written only where one is found, so the caller passes a fresh Reading.
    if (startsWithAt(trimmed, i, minus)) {
        reading->negative = true;
        i += minus.size();
    } else if (startsWithAt(trimmed, i, plus)) {
        i += plus.size();
    } else if (i < trimmed.size()
               && (trimmed.at(i) == QLatin1Char('-') || trimmed.at(i) == QLatin1Char('+'))) {
        reading->negative = trimmed.at(i) == QLatin1Char('-');
        ++i;
    }

    // "0x" (after the sign) in base 16 and base 0; a leading zero means octal in base 0.
    qsizetype afterZero = i;
    const bool leadingZero = i < trimmed.size() && digitValue(codePointAt(trimmed, afterZero)) == 0;
    const bool hexPrefix = leadingZero && afterZero < trimmed.size()
        && (trimmed.at(afterZero) == QLatin1Char('x') || trimmed.at(afterZero) == QLatin1Char('X'));
    // "0x1F" gives base 16, "017" base 8 and "42" base 10. A lone "0" counts as octal, with the
    // same value.
    if (base == 0)
        base = hexPrefix ? 16 : leadingZero ? 8 : 10;
    if (base == 16 && hexPrefix)
        i = afterZero + 1;

    const QString group = (locale.numberOptions() & QLocale::RejectGroupSeparator)
        ? QString()
        : QString(locale.groupSeparator());
    quint64 magnitude = 0;
    bool afterDigit = false;
    while (i < trimmed.size()) {
        // Group sizes are not checked: with a comma as separator, "1,2" reads as the digits 12,
        // while ",1", "1,,2" and "1," are refused.
        if (afterDigit && startsWithAt(trimmed, i, group)) {
            i += group.size();
            afterDigit = false; // a digit must follow
            continue;
        }
        const int digit = digitValue(codePointAt(trimmed, i));
        if (digit >= base)
            return false;
        // Tests before multiplying, as the product could wrap. In base 10, after
        // 1844674407370955161 a digit 5 still fits (the 64-bit maximum), and a digit 6 does not.
        if (magnitude > (std::numeric_limits<quint64>::max() - quint64(digit)) / quint64(base))
            return false;
        magnitude = magnitude * quint64(base) + quint64(digit);
        afterDigit = true;
    }
    reading->magnitude = magnitude;
    return afterDigit;
}

} // namespace Marrow::Numbers
