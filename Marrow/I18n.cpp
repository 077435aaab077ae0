#include <Marrow/I18n.h>

#include <QtCore/QLocale>
#include <QtCore/QStringView>

#include <array>
#include <cfloat>
#include <cstdlib>
#include <limits>
#include <memory>
#include <type_traits>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace Marrow {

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

// A number read as a sign and a magnitude, by the direct base-10 reading and by the reading in
// other bases.
struct Reading
{
    bool negative = false;
    quint64 magnitude = 0;
};

// What the direct base-10 reading knows of a locale's notation: the symbols it takes, each
// one UTF-16 unit. A symbol left 0 is not taken, and a text with it goes to QLocale.
struct Notation
{
    bool asciiDigits = false; // '0' to '9'
    char16_t zero = 0; // the locale's own zero, where it is not '0'; its nine follows it
    char16_t group = 0; // only where QLocale groups by threes, the first group 1 to 3 digits
    char16_t decimal = 0;
    std::array<char16_t, 2> minus{};
    std::array<char16_t, 2> plus{};
    bool rejectTrailingZeros = false; // QLocale::RejectTrailingZeroesAfterDot
};

bool isOneOf(char16_t c, const std::array<char16_t, 2> &symbols)
{
    return c != 0 && (c == symbols[0] || c == symbols[1]);
}

int digitOf(char16_t c, const Notation &notation)
{
    if (notation.asciiDigits && c >= u'0' && c <= u'9')
        return c - u'0';
    if (notation.zero != 0 && c >= notation.zero && c <= notation.zero + 9)
        return c - notation.zero;
    return -1;
}

// The notations take digits and, of the other ASCII characters, only these as symbols.
bool isAsciiSymbol(char16_t c)
{
    return c == u',' || c == u'.' || c == u'\'' || c == u'-' || c == u'+';
}

// A symbol the direct reading may take: one UTF-16 unit, no digit, and of the ASCII
// characters only those above (which scanAscii counts on).
bool usableSymbol(char16_t c, const Notation &notation)
{
    return c != 0 && digitOf(c, notation) < 0 && (c >= 0x80 || isAsciiSymbol(c));
}

// The text exactly as [sign] digits [decimal point digits], the integer digits either plain or
// in groups of three after a first group of one to three; nothing else, no white space. At most
// maxDigits digits in all; with a decimal point, at least one after it, counted in *decimals
// (maxDigits 0 or no decimal point in the notation: no decimal point). False leaves the text
// to QLocale.
bool readNotation(const QString &text, const Notation &notation, int maxDigits, bool decimal,
                  Reading *reading, int *decimals)
{
    const QChar *it = text.constData();
    const QChar *const end = it + text.size();
    reading->negative = false;
    if (it == end)
        return false;
    if (isOneOf(it->unicode(), notation.minus)) {
        reading->negative = true;
        ++it;
    } else if (isOneOf(it->unicode(), notation.plus)) {
        ++it;
    }
    if (end - it > 2 * maxDigits)
        return false; // more digits than that, whatever the separators
    quint64 magnitude = 0;
    int digits = 0;
    int inGroup = 0; // digits since the start or the last group separator
    bool grouped = false;
    int digit = 0;
    for (; it != end; ++it) {
        const char16_t c = it->unicode();
        digit = digitOf(c, notation);
        if (digit >= 0) {
            magnitude = magnitude * 10 + quint64(digit);
            ++digits;
            ++inGroup;
            continue;
        }
        if (c == 0 || c != notation.group)
            break;
        if (inGroup == 0 || inGroup > 3 || (grouped && inGroup != 3))
            return false;
        grouped = true;
        inGroup = 0;
    }
    if (inGroup == 0 || (grouped && inGroup != 3))
        return false;
    *decimals = 0;
    if (it != end && decimal && notation.decimal != 0 && it->unicode() == notation.decimal) {
        for (++it; it != end; ++it) {
            digit = digitOf(it->unicode(), notation);
            if (digit < 0)
                return false;
            magnitude = magnitude * 10 + quint64(digit);
            ++digits;
            ++*decimals;
        }
        if (*decimals == 0 || (notation.rejectTrailingZeros && digit == 0))
            return false;
    }
    reading->magnitude = magnitude;
    return it == end && digits <= maxDigits;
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

// The notation of a locale, each symbol taken only once QLocale has read it in the part of a
// number where the direct reading takes it, as the direct reading would.
Notation notationOf(const QLocale &locale)
{
    Notation n;
    n.rejectTrailingZeros = locale.numberOptions() & QLocale::RejectTrailingZeroesAfterDot;
    n.asciiDigits = qlocaleReads(locale, QStringLiteral("9876543210"), 9876543210LL, 9876543210.0);
    const char16_t zero = singleUnit(locale.zeroDigit());
    if (zero != u'0' && zero != 0 && zero <= 0xfff6 && !QChar::isSurrogate(char32_t(zero) + 9)
        && !QChar::isSurrogate(zero)) {
        // Every digit of the locale, and mixed with ASCII digits where those count too.
        const bool own
            = qlocaleReads(locale, spell("9876543210", zero, n), 9876543210LL, 9876543210.0);
        const bool mixed = !n.asciiDigits
            || qlocaleReads(locale, QStringLiteral("1") + spell("2", zero, n), 12, 12.0);
        if (own && mixed)
            n.zero = zero;
    }
    const char16_t probeZero = n.asciiDigits ? u'0' : n.zero;
    if (probeZero == 0)
        return n;

    const char16_t decimal = singleUnit(locale.decimalPoint());
    if (usableSymbol(decimal, n)) {
        n.decimal = decimal;
        if (!qlocaleReadsReal(locale, spell("12d25", probeZero, n), 12.25)
            || !qlocaleReadsReal(locale, spell("0d5", probeZero, n), 0.5))
            n.decimal = 0;
    }
    const auto signIf = [&](char16_t sign, int value) -> char16_t {
        if (!usableSymbol(sign, n) || sign == n.decimal)
            return 0;
        if (!qlocaleReads(locale, spell("s12", probeZero, n, sign), value * 12, value * 12.0))
            return 0;
        if (n.decimal != 0
            && !qlocaleReadsReal(locale, spell("s0d5", probeZero, n, sign), value * 0.5))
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
        struct Probe
        {
            const char *pattern;
            qlonglong value;
        };
        for (const Probe &probe :
             { Probe{ "1g234", 1234 }, Probe{ "12g345", 12345 }, Probe{ "123g456", 123456 },
               Probe{ "1g234g567", 1234567 }, Probe{ "123g456g789", 123456789 },
               Probe{ "0g012", 12 }, Probe{ "000g000g001", 1 } }) {
            if (!qlocaleReads(locale, spell(probe.pattern, probeZero, n), probe.value,
                              double(probe.value)))
                n.group = 0;
        }
        for (const char16_t sign : n.minus) {
            if (sign != 0
                && !qlocaleReads(locale, spell("s1g234", probeZero, n, sign), -1234, -1234.0))
                n.group = 0;
        }
        if (n.decimal != 0 && !qlocaleReadsReal(locale, spell("12g345d5", probeZero, n), 12345.5))
            n.group = 0;
    }
    return n;
}

// Whether the locale's numbers come from the system locale, whose symbols the system may
// change under an equal QLocale.
bool followsSystem(const QLocale &locale)
{
    const QLocale system = QLocale::system();
    QLocale same = locale;
    same.setNumberOptions(system.numberOptions());
    return same == system;
}

struct Memo
{
    QLocale locale;
    bool system = false;
    Notation notation;
};

// The thread's memo, or null. A plain pointer, so that reading it costs no initialisation
// check; the memo itself is owned by a thread-local owner made with it.
thread_local Memo *tMemo = nullptr;

#if defined(_WIN32)
// MinGW runs the destructors of thread-local objects after it has released the thread's
// thread-local storage, so a thread-local owner would free freed memory when the thread
// ends. The memo is owned through a fiber-local slot instead, whose callback Windows runs when
// the thread ends. The slot is taken at the first use and given back when the library is
// unloaded, which frees the memos still held.
void WINAPI forgetMemo(void *memo)
{
    delete static_cast<Memo *>(memo);
}

DWORD memoSlot()
{
    static const DWORD slot = [] {
        const DWORD taken = FlsAlloc(&forgetMemo);
        std::atexit([] { FlsFree(memoSlot()); });
        return taken;
    }();
    return slot;
}

void own(std::unique_ptr<Memo> memo)
{
    const DWORD slot = memoSlot();
    if (slot == FLS_OUT_OF_INDEXES)
        throw std::bad_alloc();
    delete static_cast<Memo *>(FlsGetValue(slot));
    FlsSetValue(slot, memo.get());
    tMemo = memo.release();
}
#else
struct MemoOwner
{
    std::unique_ptr<Memo> memo;
    ~MemoOwner() { tMemo = nullptr; }
};

void own(std::unique_ptr<Memo> memo)
{
    thread_local MemoOwner owner;
    owner.memo = std::move(memo);
    tMemo = owner.memo.get();
}
#endif

// The thread's memo, made anew for the locale.
const Memo &remember(const QLocale &locale)
{
    const bool system = followsSystem(locale);
    own(std::make_unique<Memo>(Memo{ locale, system, system ? Notation() : notationOf(locale) }));
    return *tMemo;
}

// For the system locale, only an ASCII sign and ASCII digits, checked against its symbols as
// they are at the call.
const Notation kPlainAscii = { true, 0, 0, 0, { u'-', 0 }, { u'+', 0 }, false };

bool systemAgrees(const QLocale &locale, const QString &text)
{
    if (!isAscii(locale.zeroDigit(), '0'))
        return false;
    if (text.at(0) == QLatin1Char('-'))
        return isAscii(locale.negativeSign(), '-');
    if (text.at(0) == QLatin1Char('+'))
        return isAscii(locale.positiveSign(), '+');
    return true;
}

// A text of ASCII characters as the direct reading sees it before it knows the locale: an
// optional sign, then digits with separators between them, where a second or later separator
// follows three digits after one like the first (only group separators stand before another
// separator, and the first group has one to three digits).
struct AsciiText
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
    Left, // the text goes to QLocale
    Ascii, // an AsciiText, read with the notation by readAscii
    Other, // a character beyond ASCII, which only readNotation tells
};

// One pass over the text, without the locale, so that a text left to QLocale costs about what
// QLocale does: on Qt 5 that is some 60 ns for a short text, so the pass is inlined into each
// reading ahead of everything else, and what follows it is out of line. Left for an empty text,
// an ASCII character that is no digit and no separator (a sign only first), more than maxDigits
// digits, or separators that fit no grouping by threes followed by an optional decimal point.
Q_ALWAYS_INLINE Scan scanAscii(const QString &text, int maxDigits, AsciiText *ascii)
{
    const QChar *it = text.constData();
    const QChar *const end = it + text.size();
    if (it == end)
        return Scan::Left;
    char16_t sign = it->unicode();
    if (sign == u'-' || sign == u'+')
        ++it;
    else
        sign = 0;
    if (end - it > 2 * maxDigits)
        return Scan::Left; // more digits than that, whatever the separators
    const QChar *const start = it;
    const QChar *runStart = it; // the digits since the last separator
    quint64 magnitude = 0;
    int separators = 0;
    char16_t first = 0;
    char16_t last = 0;
    qsizetype firstRun = 0;
    for (;;) {
        unsigned digit = 0;
        while (it != end && (digit = unsigned(it->unicode()) - u'0') < 10u) {
            magnitude = magnitude * 10 + digit;
            ++it;
        }
        if (it == end)
            break;
        const char16_t c = it->unicode();
        if (c >= 0x80)
            return Scan::Other;
        const qsizetype run = it - runStart;
        if ((c != u',' && c != u'.' && c != u'\'') || run == 0)
            return Scan::Left;
        if (separators == 0) {
            first = c;
            firstRun = run;
        } else if (last != first || run != 3 || firstRun > 3) {
            return Scan::Left;
        }
        last = c;
        ++separators;
        runStart = ++it;
    }
    const qsizetype lastRun = end - runStart;
    if (lastRun == 0 || (end - start) - separators > maxDigits)
        return Scan::Left;
    *ascii = { sign, first, last, separators, int(firstRun), int(lastRun), magnitude };
    return Scan::Ascii;
}

// readNotation for a text scanned as ASCII: the same texts taken, with the same reading.
bool readAscii(const AsciiText &ascii, const Notation &notation, bool decimal, Reading *reading,
               int *decimals)
{
    if (!notation.asciiDigits)
        return false;
    reading->negative = isOneOf(ascii.sign, notation.minus);
    if (ascii.sign != 0 && !reading->negative && !isOneOf(ascii.sign, notation.plus))
        return false;
    *decimals = 0;
    if (ascii.separators > 0) {
        const bool grouped = ascii.first == notation.group;
        if (grouped && ascii.firstRun > 3)
            return false;
        if (!grouped || ascii.last != ascii.first) {
            // A decimal point last, after plain digits or groups.
            if (!decimal || ascii.last != notation.decimal || (!grouped && ascii.separators > 1))
                return false;
            *decimals = ascii.lastRun;
            if (notation.rejectTrailingZeros && ascii.magnitude % 10 == 0)
                return false;
        } else if (ascii.lastRun != 3) {
            return false;
        }
    }
    reading->magnitude = ascii.magnitude;
    return true;
}

// The text read with the notation, as scanned (not Left).
bool readScanned(const QString &text, Scan scan, const AsciiText &ascii, const Notation &notation,
                 int maxDigits, bool decimal, Reading *reading, int *decimals)
{
    return scan == Scan::Ascii
        ? readAscii(ascii, notation, decimal, reading, decimals)
        : readNotation(text, notation, maxDigits, decimal, reading, decimals);
}

// Reads the text directly with the notation of the default locale (see the header); false
// leaves it to QLocale. The thread's memo is replaced when the default locale is another.
template<typename Read> bool readInNotation(const QString &text, const QLocale &locale, Read read)
{
    const auto readWith = [&](const Memo &memo) {
        return read(memo.system ? kPlainAscii : memo.notation, memo.system)
            && (!memo.system || systemAgrees(locale, text));
    };
    const Memo *memo = tMemo;
    return readWith(memo && memo->locale == locale ? *memo : remember(locale));
}

constexpr int kIntegerDigits = std::numeric_limits<quint64>::digits10;

// The answer for the texts whose reading is certain, as scanned (not Left); false sends the
// text to QLocale. Out of line, so that the readings keep the cost of the texts left to QLocale
// low.
template<typename T>
Q_NEVER_INLINE bool readIntegerDirectly(const QString &text, Scan scan, const AsciiText &ascii,
                                        const QLocale &locale, T *value)
{
    Reading reading;
    int decimals = 0;
    const bool taken = readInNotation(text, locale, [&](const Notation &notation, bool) {
        if (!readScanned(text, scan, ascii, notation, kIntegerDigits, false, &reading, &decimals))
            return false;
        if (std::is_unsigned_v<T> && reading.negative)
            return false;
        const quint64 limit = reading.negative ? quint64(std::numeric_limits<T>::max()) + 1
                                               : quint64(std::numeric_limits<T>::max());
        return reading.magnitude <= limit;
    });
    if (!taken)
        return false;
    *value = reading.negative ? T(0 - reading.magnitude) : T(reading.magnitude);
    return true;
}

// Up to 15 digits are exact in a double, and so is 10^n up to n = 22: the quotient of one
// division is then the correctly rounded value, QLocale's. A float is that double rounded once
// more, as QLocale rounds it. Where the floating-point unit computes in a wider format (x87),
// the division would be rounded twice: there only whole numbers.
constexpr int kRealDigits = 15;
constexpr std::array<double, kRealDigits + 1> kPowersOfTen
    = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15 };
constexpr bool kExactDivision = FLT_EVAL_METHOD == 0;

template<typename T>
Q_NEVER_INLINE bool readRealDirectly(const QString &text, Scan scan, const AsciiText &ascii,
                                     const QLocale &locale, T *value)
{
    Reading reading;
    int decimals = 0;
    const bool taken = readInNotation(text, locale, [&](const Notation &notation, bool system) {
        return readScanned(text, scan, ascii, notation, kRealDigits, kExactDivision && !system,
                           &reading, &decimals);
    });
    if (!taken)
        return false;
    double real = double(reading.magnitude);
    if (decimals > 0)
        real /= kPowersOfTen[std::size_t(decimals)];
    *value = T(reading.negative ? -real : real);
    return true;
}

template<typename T> T readWithLocale(const QLocale &locale, const QString &text, bool *ok)
{
    if constexpr (std::is_same_v<T, short>)
        return locale.toShort(text, ok);
    else if constexpr (std::is_same_v<T, unsigned short>)
        return locale.toUShort(text, ok);
    else if constexpr (std::is_same_v<T, int>)
        return locale.toInt(text, ok);
    else if constexpr (std::is_same_v<T, unsigned int>)
        return locale.toUInt(text, ok);
    else if constexpr (std::is_same_v<T, long>)
        return locale.toLong(text, ok);
    else if constexpr (std::is_same_v<T, unsigned long>)
        return locale.toULong(text, ok);
    else if constexpr (std::is_same_v<T, long long>)
        return locale.toLongLong(text, ok);
    else if constexpr (std::is_same_v<T, unsigned long long>)
        return locale.toULongLong(text, ok);
    else if constexpr (std::is_same_v<T, float>)
        return locale.toFloat(text, ok);
    else
        return locale.toDouble(text, ok);
}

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
    return !symbol.isEmpty() && text.mid(i).startsWith(symbol);
}

// The text read in base 0 or 2 to 36 as a sign and a 64-bit magnitude (see the header).
bool readInBase(const QString &text, const QLocale &locale, int base, Reading *reading)
{
    if (base != 0 && (base < 2 || base > 36))
        return false;
    qsizetype i = 0;
    qsizetype end = text.size();
    while (i < end && text.at(i).isSpace())
        ++i;
    while (end > i && text.at(end - 1).isSpace())
        --end;
    const QStringView trimmed = QStringView(text).mid(i, end - i);

    const QString zero = locale.zeroDigit();
    qsizetype zeroAt = 0;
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
        return 36;
    };

    i = 0;
    const QString minus = locale.negativeSign();
    const QString plus = locale.positiveSign();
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
        if (afterDigit && startsWithAt(trimmed, i, group)) {
            i += group.size();
            afterDigit = false; // a digit must follow
            continue;
        }
        const int digit = digitValue(codePointAt(trimmed, i));
        if (digit >= base)
            return false;
        if (magnitude > (std::numeric_limits<quint64>::max() - quint64(digit)) / quint64(base))
            return false;
        magnitude = magnitude * quint64(base) + quint64(digit);
        afterDigit = true;
    }
    reading->magnitude = magnitude;
    return afterDigit;
}

template<typename T> bool fitsIn(const Reading &reading)
{
    const quint64 max = quint64(std::numeric_limits<T>::max());
    if (!reading.negative)
        return reading.magnitude <= max;
    return std::is_signed_v<T> && reading.magnitude <= max + 1;
}

template<typename T> T readInteger(const QString &text, bool *ok, int base)
{
    bool localOk = false;
    if (!ok)
        ok = &localOk;
    if (base == 10) {
        AsciiText ascii{};
        const Scan scan = scanAscii(text, kIntegerDigits, &ascii);
        const QLocale locale;
        T value;
        if (scan != Scan::Left && readIntegerDirectly(text, scan, ascii, locale, &value)) {
            *ok = true;
            return value;
        }
        return readWithLocale<T>(locale, text, ok);
    }
    const QLocale locale;
    Reading reading;
    *ok = readInBase(text, locale, base, &reading) && fitsIn<T>(reading);
    if (!*ok)
        return T(0);
    return reading.negative ? T(0 - reading.magnitude) : T(reading.magnitude);
}

template<typename T> T readReal(const QString &text, bool *ok)
{
    bool localOk = false;
    if (!ok)
        ok = &localOk;
    AsciiText ascii{};
    const Scan scan = scanAscii(text, kRealDigits, &ascii);
    const QLocale locale;
    T value;
    if (scan != Scan::Left && readRealDirectly(text, scan, ascii, locale, &value)) {
        *ok = true;
        return value;
    }
    return readWithLocale<T>(locale, text, ok);
}

template<typename T> bool readIntegerInto(const QString &text, T &value, int base)
{
    bool ok = false;
    value = readInteger<T>(text, &ok, base);
    return ok;
}

template<typename T> bool readRealInto(const QString &text, T &value)
{
    bool ok = false;
    value = readReal<T>(text, &ok);
    return ok;
}

} // namespace

short I18nToShort(const QString &text, bool *ok, int base)
{
    return readInteger<short>(text, ok, base);
}

unsigned short I18nToUShort(const QString &text, bool *ok, int base)
{
    return readInteger<unsigned short>(text, ok, base);
}

int I18nToInt(const QString &text, bool *ok, int base)
{
    return readInteger<int>(text, ok, base);
}

unsigned int I18nToUInt(const QString &text, bool *ok, int base)
{
    return readInteger<unsigned int>(text, ok, base);
}

long I18nToLong(const QString &text, bool *ok, int base)
{
    return readInteger<long>(text, ok, base);
}

unsigned long I18nToULong(const QString &text, bool *ok, int base)
{
    return readInteger<unsigned long>(text, ok, base);
}

long long I18nToLongLong(const QString &text, bool *ok, int base)
{
    return readInteger<long long>(text, ok, base);
}

unsigned long long I18nToULongLong(const QString &text, bool *ok, int base)
{
    return readInteger<unsigned long long>(text, ok, base);
}

float I18nToFloat(const QString &text, bool *ok)
{
    return readReal<float>(text, ok);
}

double I18nToDouble(const QString &text, bool *ok)
{
    return readReal<double>(text, ok);
}

bool I18nToValue(const QString &text, short &value, int base)
{
    return readIntegerInto(text, value, base);
}

bool I18nToValue(const QString &text, unsigned short &value, int base)
{
    return readIntegerInto(text, value, base);
}

bool I18nToValue(const QString &text, int &value, int base)
{
    return readIntegerInto(text, value, base);
}

bool I18nToValue(const QString &text, unsigned int &value, int base)
{
    return readIntegerInto(text, value, base);
}

bool I18nToValue(const QString &text, long &value, int base)
{
    return readIntegerInto(text, value, base);
}

bool I18nToValue(const QString &text, unsigned long &value, int base)
{
    return readIntegerInto(text, value, base);
}

bool I18nToValue(const QString &text, long long &value, int base)
{
    return readIntegerInto(text, value, base);
}

bool I18nToValue(const QString &text, unsigned long long &value, int base)
{
    return readIntegerInto(text, value, base);
}

bool I18nToValue(const QString &text, float &value)
{
    return readRealInto(text, value);
}

bool I18nToValue(const QString &text, double &value)
{
    return readRealInto(text, value);
}

bool I18nToValue(const QString &text, std::wstring &value)
{
    std::wstring copy = text.toStdWString();
    value = std::move(copy);
    return true;
}

} // namespace Marrow
