// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

// The notation of a locale as the direct reading of numbers takes it, learnt from QLocale.

#include <QtCore/QLocale>
#include <QtCore/QString>

#include <array>

namespace Marrow::Numbers {

// The digits of the groups of an integer, counted from its end: the last group holds
// lastDigits digits, each one before it otherDigits, and the first of all 1 to otherDigits.
struct Grouping
{
    int lastDigits = 0;
    int otherDigits = 0;

    // Whether a run of digits may stand before a group separator (the first one or a later one).
    constexpr bool takesBefore(int run, bool first) const
    {
        return first ? run >= 1 && run <= otherDigits : run == otherDigits;
    }
    // Whether a run of digits may end the integer, after a group separator or with none.
    constexpr bool takesLast(int run, bool grouped) const
    {
        return grouped ? run == lastDigits : run >= 1;
    }
};

// The one grouping a notation takes; others (Indian groups of two) are left to QLocale.
inline constexpr Grouping kGroupsOfThree{ 3, 3 };

// The ASCII characters other than digits that may separate digits in a notation, and those that
// may be its signs. A notation takes no other ASCII symbols, which the locale-free scan of a
// text counts on.
constexpr bool isAsciiSeparator(char16_t c)
{
    return c == u',' || c == u'.' || c == u'\'';
}

constexpr bool isAsciiSign(char16_t c)
{
    return c == u'-' || c == u'+';
}

// What the direct reading knows of a locale's notation: the symbols it takes, each one UTF-16
// unit. A symbol left 0 is not taken, and a text with it goes to QLocale.
struct Notation
{
    bool asciiDigits = false; // '0' to '9'
    char16_t zero = 0; // the locale's own zero, where it is not '0'; its nine follows it
    char16_t group = 0;
    Grouping grouping{}; // of the group separator
    char16_t decimal = 0;
    std::array<char16_t, 2> minus{};
    std::array<char16_t, 2> plus{};
    bool rejectTrailingZeros = false; // QLocale::RejectTrailingZeroesAfterDot
};

constexpr bool isOneOf(char16_t c, const std::array<char16_t, 2> &symbols)
{
    return c != 0 && (c == symbols[0] || c == symbols[1]);
}

// The symbols beyond ASCII that a scan of a notation's texts takes, so that such a text is read
// in the scan's one pass too: the group separator and decimal point as separators, the own
// digits beside the ASCII ones (only where those are taken, so that a mix reads, and only where
// no ASCII character is one of them, so that each character has one value). None for a scan
// without the locale.
struct ScanSymbols
{
    std::array<char16_t, 2> separators{};
    char16_t zero = 0;
    bool any = false; // one of them is given: tested alone before the scan of an ASCII text

    // Whether the scan takes c as a separator: an ASCII one, or one of those given.
    constexpr bool separates(char16_t c) const
    {
        return c < 0x80 ? isAsciiSeparator(c) : isOneOf(c, separators);
    }
};

constexpr ScanSymbols scanSymbolsOf(const Notation &notation)
{
    if (!notation.asciiDigits)
        return {};
    const auto beyondAscii = [](char16_t c) { return c >= 0x80 ? c : char16_t(0); };
    ScanSymbols symbols{ { beyondAscii(notation.group), beyondAscii(notation.decimal) },
                         beyondAscii(notation.zero) };
    symbols.any = symbols.separators[0] != 0 || symbols.separators[1] != 0 || symbols.zero != 0;
    return symbols;
}

// The value of a digit of the notation, else -1.
constexpr int digitOf(char16_t c, const Notation &notation)
{
    if (notation.asciiDigits && c >= u'0' && c <= u'9')
        return c - u'0';
    if (notation.zero != 0 && c >= notation.zero && c <= notation.zero + 9)
        return c - notation.zero;
    return -1;
}

// The notation of a locale: each symbol taken only once QLocale has read it in the part of a
// number where the direct reading takes it, as the direct reading would.
Notation notationOf(const QLocale &locale);

// Whether the locale's numbers come from the system locale, whose symbols the system may
// change under an equal QLocale.
bool followsSystem(const QLocale &locale);

// For the system locale: only an ASCII sign and ASCII digits, each checked against the locale's
// symbols as they are at the call (systemAgrees).
constexpr Notation plainAscii()
{
    Notation notation;
    notation.asciiDigits = true;
    notation.minus = { u'-', 0 };
    notation.plus = { u'+', 0 };
    return notation;
}

inline constexpr Notation kPlainAscii = plainAscii();

// Whether the system locale writes a non-empty text's ASCII sign and digits as they stand;
// false where QLocale's symbols cannot be had.
bool systemAgrees(const QLocale &locale, const QString &text) noexcept;

// A locale and the notation the direct reading takes in it, learnt once.
struct LocaleNotation
{
    // Where the notation cannot be learnt (the probes' strings cannot be allocated), it is
    // none: learnt is false, and every text goes to QLocale.
    explicit LocaleNotation(const QLocale &locale) noexcept;

    // The notation to read a non-empty text of the locale with, or null to leave it to QLocale.
    const Notation *notationFor(const QString &text) const
    {
        if (!system)
            return &notation;
        return systemAgrees(locale, text) ? &kPlainAscii : nullptr;
    }

    QLocale locale;
    bool system = false; // the system locale: kPlainAscii, checked at each call
    bool learnt = false;
    Notation notation;
    ScanSymbols beyondAscii; // of the notation
};

} // namespace Marrow::Numbers
