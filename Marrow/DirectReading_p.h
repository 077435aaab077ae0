// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

// The direct reading of a base-10 number text in a notation: its grammar, and the arithmetic
// that makes its answer QLocale's.

#include "GroupScan_p.h"
#include "NumberNotation_p.h"

#include <QtCore/QString>

#include <array>
#include <cfloat>
#include <cstddef>
#include <limits>
#include <type_traits>

namespace Marrow::Numbers {

// A number read as a sign, a magnitude and how many of its digits follow a decimal point.
struct Reading
{
    bool negative = false;
    quint64 magnitude = 0;
    int decimals = 0;
};

// The limits of exact arithmetic. Up to 19 digits accumulate in 64 bits without overflow. Up to
// 15 digits are exact in a double, and so is 10^n up to n = 22: the quotient of one division is
// then the correctly rounded value, QLocale's, and a float is that double rounded once more, as
// QLocale rounds it. Where the floating-point unit computes in a wider format (x87) the division
// would be rounded twice: there no decimal point.
inline constexpr int kIntegerDigits = std::numeric_limits<quint64>::digits10;
inline constexpr int kRealDigits = 15;
inline constexpr std::array<double, kRealDigits + 1> kPowersOfTen
    = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15 };
inline constexpr bool kExactDivision = FLT_EVAL_METHOD == 0;
// A 32-bit target adds 64-bit numbers in several steps, and a text of nine characters at most
// has digits that always fit 32 bits.
inline constexpr bool k32BitTarget = sizeof(void *) < sizeof(quint64);
inline constexpr int kSmallDigits = std::numeric_limits<quint32>::digits10;

// Whether a reading of the text keeps its magnitude in 32 bits: on a 32-bit target, for a text
// whose characters could all be digits that 32 bits hold.
inline bool readsInSmallMagnitude(const QString &text)
{
    return k32BitTarget && text.size() <= kSmallDigits;
}

// What one reading takes: at most maxDigits digits in all, and a decimal point or none.
struct Limits
{
    int maxDigits = 0;
    bool decimal = false;
};

inline constexpr Limits kIntegerLimits{ kIntegerDigits, false };
inline constexpr Limits kRealLimits{ kRealDigits, kExactDivision };

// The reading as a T, where it fits.
template<typename T> bool integerOf(const Reading &reading, T *value)
{
    const quint64 max = quint64(std::numeric_limits<T>::max());
    const bool fits = reading.negative ? std::is_signed_v<T> && reading.magnitude <= max + 1
                                       : reading.magnitude <= max;
    if (fits)
        *value = reading.negative ? T(0 - reading.magnitude) : T(reading.magnitude);
    return fits;
}

// The reading of at most kRealDigits digits as a float or double (negative zero included).
template<typename T> T realOf(const Reading &reading)
{
#ifdef MARROW_SSE2
    if constexpr (k32BitTarget) {
        // A 32-bit x86 target would convert the 64-bit magnitude in the x87 unit, and keep the
        // value there between the steps, each a trip through memory. Here the magnitude's halves
        // go straight into an SSE register as the low bits of the double 2^52 + magnitude,
        // exact below 2^52, and 2^52 is subtracted; the value, a vector type, leaves the SSE
        // registers only at the end.
        static_assert(1e15 < 4503599627370496.0 && kRealDigits <= 15);
        const __m128i low = _mm_cvtsi32_si128(int(quint32(reading.magnitude)));
        const __m128i high = _mm_cvtsi32_si128(int(quint32(reading.magnitude >> 32) | 0x43300000));
        const __m128d biased = _mm_castsi128_pd(_mm_unpacklo_epi32(low, high));
        __m128d real = _mm_sub_sd(biased, _mm_set_sd(4503599627370496.0));
        if (reading.decimals > 0)
            real = _mm_div_sd(real, _mm_load_sd(&kPowersOfTen[std::size_t(reading.decimals)]));
        const __m128i sign = _mm_slli_epi64(_mm_cvtsi32_si128(int(reading.negative)), 63);
        return T(_mm_cvtsd_f64(_mm_xor_pd(real, _mm_castsi128_pd(sign))));
    }
#endif
    double real = double(reading.magnitude);
    if (reading.decimals > 0)
        real /= kPowersOfTen[std::size_t(reading.decimals)];
    return T(reading.negative ? -real : real);
}

// The tokens of a text of ASCII characters (and of a notation's ScanSymbols, where the scan is
// given them) as the direct reading sees it before it knows the locale, or without its full
// notation: an optional sign, then digits with separators between them, where every separator but
// the last is like the first, and follows a group of kGroupsOfThree after the first.
struct NumberTokens
{
    char16_t sign; // '-' or '+', else 0
    char16_t first; // the first separator and the last
    char16_t last;
    int separators;
    int firstRun; // digits before the first separator
    int lastRun; // digits after the last separator, or all of them
    quint64 magnitude; // all the digits, those after a decimal point too
};

enum class Scan {
    ToQLocale, // the text goes to QLocale
    Ascii, // NumberTokens, read with the notation by readAscii
    Other, // a character beyond ASCII (and the symbols given), which only readNotation tells
};

// After a group separator: the groups of three digits from one zero that follow, each ended by
// the same separator or the last by the end of the text, a group at a time (one test of its
// digits, not a loop per digit). Three digits ended by anything else are read too, and the scan
// goes on from the character after them, as if it had read them one at a time.
template<typename Magnitude>
Q_ALWAYS_INLINE void readGroupsOfThree(const QChar *&it, const QChar *end, char16_t separator,
                                       char16_t zero, Magnitude *magnitude, int *separators,
                                       const QChar **runStart)
{
    static_assert(kGroupsOfThree.otherDigits == 3 && kGroupsOfThree.lastDigits == 3);
    const auto digitAt = [&it, zero](int i) { return unsigned(it[i].unicode()) - zero; };
    while (end - it >= 3) {
        const unsigned d0 = digitAt(0), d1 = digitAt(1), d2 = digitAt(2);
        if (!((d0 < 10u) & (d1 < 10u) & (d2 < 10u)))
            return;
        *magnitude = *magnitude * 1000 + (d0 * 100 + d1 * 10 + d2);
        it += 3;
        if (it == end || it->unicode() != separator)
            return;
        ++*separators;
        *runStart = ++it;
    }
}

// One pass over the text, without the locale, so that a text left to QLocale costs about what
// QLocale does. ToQLocale for an empty text, an ASCII character that no notation takes (a sign only
// first), more than maxDigits digits, or separators that fit no grouping of kGroupsOfThree followed
// by an optional decimal point. The symbols beyond ASCII given count as separators and digits.
template<typename Magnitude>
Q_ALWAYS_INLINE Scan scanAsciiIn(const QString &text, int maxDigits, NumberTokens *ascii,
                                 const ScanSymbols &beyond)
{
    // Every group after the first has one size, whichever separator ends it.
    static_assert(kGroupsOfThree.lastDigits == kGroupsOfThree.otherDigits);
    const QChar *it = text.constData();
    const QChar *const end = it + text.size();
    if (it == end)
        return Scan::ToQLocale;
    char16_t sign = it->unicode();
    if (isAsciiSign(sign))
        ++it;
    else
        sign = 0;
    if (end - it > 2 * maxDigits)
        return Scan::ToQLocale; // more digits than that, whatever the separators
    const QChar *const start = it;
    const QChar *runStart = it; // the digits since the last separator
    Magnitude magnitude = 0;
    int separators = 0;
    char16_t first = 0;
    char16_t last = 0;
    qsizetype firstRun = 0;
    for (;;) {
        unsigned digit = 0;
        while (
            it != end
            && ((digit = unsigned(it->unicode()) - u'0') < 10u
                || (beyond.zero != 0 && (digit = unsigned(it->unicode()) - beyond.zero) < 10u))) {
            magnitude = magnitude * 10 + digit;
            ++it;
        }
        if (it == end)
            break;
        const char16_t c = it->unicode();
        const bool separator = beyond.separates(c);
        if (c >= 0x80 && !separator)
            return Scan::Other;
        const qsizetype run = it - runStart;
        if (!separator || run == 0)
            return Scan::ToQLocale;
        if (separators == 0) {
            first = c;
            firstRun = run;
        } else if (last != first || !kGroupsOfThree.takesBefore(int(firstRun), true)
                   || !kGroupsOfThree.takesBefore(int(run), false)) {
            return Scan::ToQLocale;
        }
        last = c;
        ++separators;
        runStart = ++it;
        if (c == first && kGroupsOfThree.takesBefore(int(firstRun), true)) {
            const char16_t zero = beyond.zero != 0 && it != end && it->unicode() >= beyond.zero
                ? beyond.zero
                : u'0';
            readGroupsOfThree(it, end, c, zero, &magnitude, &separators, &runStart);
        }
    }
    const qsizetype lastRun = end - runStart;
    if (lastRun == 0 || (end - start) - separators > maxDigits)
        return Scan::ToQLocale;
    *ascii = { sign, first, last, separators, int(firstRun), int(lastRun), magnitude };
    return Scan::Ascii;
}

// A grouped integer read all at once where the target has the vector scan (scanGroups), as an
// NumberTokens; false for every other text.
Q_ALWAYS_INLINE bool scanGrouped(const QString &text, int maxDigits, NumberTokens *ascii,
                                 const ScanSymbols &beyond)
{
    ScannedGroups groups;
    if (!scanGroups(text, maxDigits, beyond, &groups))
        return false;
    *ascii = { groups.sign,     groups.separator,          groups.separator, groups.separators,
               groups.firstRun, kGroupsOfThree.lastDigits, groups.magnitude };
    return true;
}

// The scalar scan, in 32 bits where the text has no more characters than 32 bits always hold
// digits and the target adds 64 bits in several steps. There the texts too short for scanGroups
// take a copy of the 32-bit scan of their own: a reader's plain integers measured faster so
// than with one copy for all short texts.
Q_ALWAYS_INLINE Scan scanScalar(const QString &text, int maxDigits, NumberTokens *ascii,
                                const ScanSymbols &beyond = {})
{
    if constexpr (k32BitTarget) {
        if (text.size() < kGroupScanShortest)
            return scanAsciiIn<quint32>(text, maxDigits, ascii, beyond);
    }
    if (readsInSmallMagnitude(text))
        return scanAsciiIn<quint32>(text, maxDigits, ascii, beyond);
    return scanAsciiIn<quint64>(text, maxDigits, ascii, beyond);
}

// The whole scan: a grouped integer all at once where the target has the vector scan
// (scanGroups), else the scalar scan. The readings take its two steps apart, so that each has
// a path of its own (readNumber in I18n.cpp).
Q_ALWAYS_INLINE Scan scanAscii(const QString &text, int maxDigits, NumberTokens *ascii,
                               const ScanSymbols &beyond = {})
{
    if (scanGrouped(text, maxDigits, ascii, beyond))
        return Scan::Ascii;
    return scanScalar(text, maxDigits, ascii, beyond);
}

// The text exactly as [sign] digits [decimal point digits], the integer digits either plain or
// grouped by the notation's grouping; nothing else, no white space. A decimal point only where
// limits allow it and the notation has one, with at least one digit after it. False leaves the
// text to QLocale.
bool readNotation(const QString &text, const Notation &notation, Limits limits, Reading *reading);

// readNotation for a text scanned as ASCII: the same texts taken, with the same reading. The two
// readers spell one grammar, so that an ASCII text is read in the one pass of the scan; the
// white-box tests hold them to each other on every short text.
Q_ALWAYS_INLINE bool readAscii(const NumberTokens &ascii, const Notation &notation, Limits limits,
                               Reading *reading)
{
    if (!notation.asciiDigits)
        return false;
    reading->negative = isOneOf(ascii.sign, notation.minus);
    if (ascii.sign != 0 && !reading->negative && !isOneOf(ascii.sign, notation.plus))
        return false;
    reading->decimals = 0;
    if (ascii.separators > 0) {
        const bool grouped = ascii.first == notation.group;
        if (grouped && !notation.grouping.takesBefore(ascii.firstRun, true))
            return false;
        if (!grouped || ascii.last != ascii.first) {
            // A decimal point last, after plain digits or groups (whose sizes the scan checked).
            if (!limits.decimal || ascii.last != notation.decimal
                || (!grouped && ascii.separators > 1))
                return false;
            reading->decimals = ascii.lastRun;
            if (notation.rejectTrailingZeros && ascii.magnitude % 10 == 0)
                return false;
        } else if (!notation.grouping.takesLast(ascii.lastRun, true)) {
            return false;
        }
    }
    reading->magnitude = ascii.magnitude;
    return true;
}

// The text read with the notation, as scanned (not ToQLocale).
Q_ALWAYS_INLINE bool readScanned(const QString &text, Scan scan, const NumberTokens &ascii,
                                 const Notation &notation, Limits limits, Reading *reading)
{
    return scan == Scan::Ascii ? readAscii(ascii, notation, limits, reading)
                               : readNotation(text, notation, limits, reading);
}

// The answer for a scanned text (not ToQLocale) where the locale's notation takes it and the result
// is certain; false leaves the text to QLocale.
template<typename T>
Q_ALWAYS_INLINE bool readDirectly(const QString &text, Scan scan, const NumberTokens &ascii,
                                  const LocaleNotation *known, T *value)
{
    const Notation *notation = known ? known->notationFor(text) : nullptr;
    if (!notation)
        return false;
    Reading reading;
    if constexpr (std::is_floating_point_v<T>) {
        if (!readScanned(text, scan, ascii, *notation, kRealLimits, &reading))
            return false;
        *value = realOf<T>(reading);
        return true;
    } else {
        return readScanned(text, scan, ascii, *notation, kIntegerLimits, &reading)
            && integerOf(reading, value);
    }
}

} // namespace Marrow::Numbers
