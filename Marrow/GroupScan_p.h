// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

// The scan of a grouped integer text with SSE2: an optional sign, then two or three separators
// that are one symbol, each after a full group of three digits from the end. The texts it takes
// it reads as the scalar scan does, all their characters tested at once; it leaves every other
// text to that scan.

#include "NumberNotation_p.h"

#include <QtCore/QString>

#include <array>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define MARROW_SSE2 1
#endif

namespace Marrow::Numbers {

// What the scan found in a text of groups: every separator is `separator`, the first group has
// firstRun digits and each of the `separators` after it three.
struct ScannedGroups
{
    char16_t sign; // '-' or '+', else 0
    char16_t separator;
    int separators;
    int firstRun;
    quint64 magnitude;
};

// The texts of groups that one load of 8 characters from the start and one of the last 8 cover:
// 9 to 15 characters after the sign, 2 or 3 separators, at most 12 digits.
inline constexpr int kGroupScanShortest = 9;
inline constexpr int kGroupScanLongest = 15;
inline constexpr int kGroupScanDigits = 12;

#ifdef MARROW_SSE2

inline constexpr bool kGroupScan = true;

namespace GroupScan {

static_assert(kGroupsOfThree.lastDigits == 3 && kGroupsOfThree.otherDigits == 3);

// For a text of n characters after the sign, the lanes of the two loads (bit i: the first 8
// characters, bit 8 + i: the last 8) that hold digits: all but every fourth from the end.
constexpr std::array<quint16, kGroupScanLongest + 1> digitLanes()
{
    std::array<quint16, kGroupScanLongest + 1> lanes{};
    for (int n = kGroupScanShortest; n <= kGroupScanLongest; ++n) {
        unsigned bits = 0;
        for (int i = 0; i < 8; ++i) {
            if ((n - i) % 4 != 0)
                bits |= 1u << i; // character i, n - i from the end
            if ((8 - i) % 4 != 0)
                bits |= 1u << (8 + i); // character n - 8 + i, 8 - i from the end
        }
        lanes[std::size_t(n)] = quint16(bits);
    }
    return lanes;
}

inline constexpr std::array<quint16, kGroupScanLongest + 1> kDigitLanes = digitLanes();

// The values of 8 characters that are digits, ASCII or from zero on (where zero is not 0),
// and the lanes that hold one, as 0xffff.
Q_ALWAYS_INLINE __m128i valuesOf(__m128i characters, char16_t zero, __m128i *isDigit)
{
    const __m128i nine = _mm_set1_epi16(9);
    const __m128i ascii = _mm_sub_epi16(characters, _mm_set1_epi16(u'0'));
    // A lane is a digit where its value saturates to 0 when 9 is taken from it.
    if (zero == 0) {
        *isDigit = _mm_cmpeq_epi16(_mm_subs_epu16(ascii, nine), _mm_setzero_si128());
        return ascii;
    }
    // Broadcast from 32 bits: _mm_set1_epi16 may store the 16-bit zero and load it as 32 bits,
    // which stalls the load until the store retires.
    const __m128i zeros = _mm_shuffle_epi32(
        _mm_shufflelo_epi16(_mm_cvtsi32_si128(int(zero)), _MM_SHUFFLE(0, 0, 0, 0)),
        _MM_SHUFFLE(0, 0, 0, 0));
    const __m128i own = _mm_sub_epi16(characters, zeros);
    // The own zero is beyond ASCII (ScanSymbols), so at most one of a lane's two values is
    // below 10: the lesser is the digit's value where the lane holds one, and above 9 where it
    // holds none. SSE2 has no unsigned 16-bit minimum; a - (a -sat b) is one.
    const __m128i value = _mm_sub_epi16(ascii, _mm_subs_epu16(ascii, own));
    *isDigit = _mm_cmpeq_epi16(_mm_subs_epu16(value, nine), _mm_setzero_si128());
    return value;
}

// Weights of 8 digit values for groupOf: the first group of 1, 2 or 3 digits, and the group of
// three after a separator at the start.
alignas(16) inline constexpr qint16 kGroupWeights[4][8] = { { 1, 0, 0, 0, 0, 0, 0, 0 },
                                                            { 10, 1, 0, 0, 0, 0, 0, 0 },
                                                            { 100, 10, 1, 0, 0, 0, 0, 0 },
                                                            { 0, 100, 10, 1, 0, 0, 0, 0 } };
inline constexpr int kGroupAfterSeparator = 3;

// The group that the weights pick from the first four of 8 digit values.
Q_ALWAYS_INLINE quint32 groupOf(__m128i values, const qint16 (&weights)[8])
{
    // Each pair of lanes weighted and added into 32 bits; the group is in the first two.
    const __m128i pairs
        = _mm_madd_epi16(values, _mm_load_si128(reinterpret_cast<const __m128i *>(weights)));
    return quint32(_mm_cvtsi128_si32(pairs)) + quint32(_mm_cvtsi128_si32(_mm_srli_si128(pairs, 4)));
}

// The two groups in 8 characters laid out as separator, three digits, separator, three digits:
// the first times 1000 plus the second.
Q_ALWAYS_INLINE quint32 twoGroupsOf(__m128i values)
{
    // The pairs of lanes weighted and added: 100 a, 10 b + c, 100 d, 10 e + f.
    const __m128i weights = _mm_setr_epi16(0, 100, 10, 1, 0, 100, 10, 1);
    const __m128i pairs = _mm_madd_epi16(values, weights);
    const __m128i groups = _mm_add_epi32(pairs, _mm_shuffle_epi32(pairs, _MM_SHUFFLE(2, 3, 0, 1)));
    return quint32(_mm_cvtsi128_si32(groups)) * 1000u
        + quint32(_mm_cvtsi128_si32(_mm_srli_si128(groups, 8)));
}

Q_ALWAYS_INLINE __m128i load(const QChar *at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
}

} // namespace GroupScan

// The text as groups, where it is one of those described above and every group separator is an
// ASCII separator or one of the symbols given; false leaves it to the scalar scan.
Q_ALWAYS_INLINE bool scanGroups(const QString &text, int maxDigits, const ScanSymbols &beyond,
                                ScannedGroups *groups)
{
    using namespace GroupScan;
    if (text.size() < kGroupScanShortest || text.size() > kGroupScanLongest + 1
        || maxDigits < kGroupScanDigits)
        return false;
    const QChar *it = text.constData();
    const QChar *const end = it + text.size();
    // The last separator first: it leaves most other texts at once.
    const char16_t separator = end[-4].unicode();
    if (!beyond.separates(separator))
        return false;
    char16_t sign = it->unicode();
    if (isAsciiSign(sign))
        ++it;
    else
        sign = 0;
    const auto length = unsigned(end - it);
    const auto firstRun = int(length % 4);
    const auto separators = int(length / 4);
    // No text of 16 characters after a sign is made of groups: firstRun is 0.
    if (length < kGroupScanShortest || firstRun == 0)
        return false;
    if (end[-8].unicode() != separator || (separators == 3 && end[-12].unicode() != separator))
        return false;
    __m128i firstIsDigit;
    __m128i lastIsDigit;
    const __m128i first = valuesOf(load(it), beyond.zero, &firstIsDigit);
    const __m128i last = valuesOf(load(end - 8), beyond.zero, &lastIsDigit);
    const int digitLanes = _mm_movemask_epi8(_mm_packs_epi16(firstIsDigit, lastIsDigit));
    if (digitLanes != kDigitLanes[std::size_t(length)])
        return false;
    const quint32 high = groupOf(first, kGroupWeights[firstRun - 1]);
    quint64 magnitude;
    if (separators == 3) {
        // The group before the last two, 11 to 9 characters before the end.
        __m128i middleIsDigit;
        const __m128i middle = valuesOf(load(end - 12), beyond.zero, &middleIsDigit);
        magnitude = quint64(high * 1000u + groupOf(middle, kGroupWeights[kGroupAfterSeparator]))
                * 1000000u
            + twoGroupsOf(last);
    } else {
        // Nine digits at most, added in 32 bits, fewer steps on a 32-bit target.
        magnitude = high * 1000000u + twoGroupsOf(last);
    }
    *groups = { sign, separator, separators, firstRun, magnitude };
    return true;
}

#else

inline constexpr bool kGroupScan = false;

inline bool scanGroups(const QString &, int, const ScanSymbols &, ScannedGroups *)
{
    return false;
}

#endif

} // namespace Marrow::Numbers
