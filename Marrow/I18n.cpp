#include <Marrow/I18n.h>

#include <QtCore/QLocale>
#include <QtCore/QStringView>

#include <limits>
#include <type_traits>

namespace Marrow {

namespace {

// long and unsigned long are read at 64 bits and keep the low-order bits of the reading.
template<typename T>
using Wide = std::conditional_t<
    std::is_same_v<T, long>, long long,
    std::conditional_t<std::is_same_v<T, unsigned long>, unsigned long long, T>>;

// A one-character locale symbol equal to the ASCII character (QChar in Qt 5, QString in 6).
[[maybe_unused]] bool isAscii(QChar symbol, char ascii)
{
    return symbol == QLatin1Char(ascii);
}

[[maybe_unused]] bool isAscii(const QString &symbol, char ascii)
{
    return symbol.size() == 1 && symbol.at(0) == QLatin1Char(ascii);
}

// An optional ASCII sign and 1 to maxDigits ASCII digits, nothing else.
struct PlainDigits
{
    char sign = 0;
    quint64 magnitude = 0;
};

bool readPlainDigits(const QString &text, int maxDigits, PlainDigits *digits)
{
    const QChar *it = text.constData();
    const QChar *const end = it + text.size();
    if (it != end && (*it == QLatin1Char('-') || *it == QLatin1Char('+')))
        digits->sign = char((it++)->unicode());
    if (it == end || end - it > maxDigits)
        return false;
    quint64 magnitude = 0;
    for (; it != end; ++it) {
        const char16_t c = it->unicode();
        if (c < u'0' || c > u'9')
            return false;
        magnitude = magnitude * 10 + (c - u'0');
    }
    digits->magnitude = magnitude;
    return true;
}

// Whether such a text means in the locale exactly what it means in C: ASCII digits are the
// locale's digits and its sign is the locale's sign. Read from the locale at every call.
bool meansWhatItSays(const QLocale &locale, const PlainDigits &digits)
{
    if (!isAscii(locale.zeroDigit(), '0'))
        return false;
    if (digits.sign == '-')
        return isAscii(locale.negativeSign(), '-');
    if (digits.sign == '+')
        return isAscii(locale.positiveSign(), '+');
    return true;
}

// The answer for the texts whose reading is certain; false sends the text to QLocale.
template<typename T> bool readIntegerDirectly(const QString &text, const QLocale &locale, T *value)
{
    PlainDigits digits;
    if (!readPlainDigits(text, std::numeric_limits<quint64>::digits10, &digits))
        return false;
    if (std::is_unsigned_v<T> && digits.sign == '-')
        return false;
    const quint64 limit = digits.sign == '-' ? quint64(std::numeric_limits<T>::max()) + 1
                                             : quint64(std::numeric_limits<T>::max());
    if (digits.magnitude > limit || !meansWhatItSays(locale, digits))
        return false;
    *value = digits.sign == '-' ? T(0 - digits.magnitude) : T(digits.magnitude);
    return true;
}

// Whole numbers of up to that many digits are exact in T.
template<typename T> bool readRealDirectly(const QString &text, const QLocale &locale, T *value)
{
    PlainDigits digits;
    if (!readPlainDigits(text, std::numeric_limits<T>::digits10, &digits)
        || !meansWhatItSays(locale, digits))
        return false;
    const T magnitude = T(digits.magnitude);
    *value = digits.sign == '-' ? -magnitude : magnitude;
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
struct Reading
{
    bool negative = false;
    quint64 magnitude = 0;
};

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
    using Read = Wide<T>;
    const QLocale locale;
    if (base == 10) {
        Read value;
        if (readIntegerDirectly(text, locale, &value)) {
            *ok = true;
            return T(value);
        }
        return T(readWithLocale<Read>(locale, text, ok));
    }
    Reading reading;
    *ok = readInBase(text, locale, base, &reading) && fitsIn<Read>(reading);
    if (!*ok)
        return T(0);
    return T(reading.negative ? Read(0 - reading.magnitude) : Read(reading.magnitude));
}

template<typename T> T readReal(const QString &text, bool *ok)
{
    bool localOk = false;
    if (!ok)
        ok = &localOk;
    const QLocale locale;
    T value;
    if (readRealDirectly(text, locale, &value)) {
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
