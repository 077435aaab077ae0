// Number parsing against QLocale's own reading, per locale, and against std::from_chars on the
// same text where it is ASCII.
#include <Marrow/I18n.h>

#include <QtCore/QLocale>

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>

namespace {

struct Case
{
    const char *name; // with the locale: "Grouped_de_DE"
    const char *locale;
    const char16_t *text;
    bool ascii; // std::from_chars reads the same text: it gives the practical limit
};

// Texts that every reading takes, whole numbers: plain and grouped in the locale's notation
// (taken directly), then texts left to QLocale (rejected, Indian groups).
constexpr std::array<Case, 7> kWholeCases{ {
    { "Plain_en_US", "en_US", u"1234567", true },
    { "Grouped_en_US", "en_US", u"1,234,567", false },
    { "Grouped_de_DE", "de_DE", u"1.234.567", false },
    { "Grouped_fr_FR", "fr_FR", u"1\u202f234\u202f567", false },
    { "Grouped_ar_EG", "ar_EG", u"\u0661\u066c\u0662\u0663\u0664\u066c\u0665\u0666\u0667", false },
    { "Rejected_en_US", "en_US", u"12x34567", true },
    { "Indian_hi_IN", "hi_IN", u"12,34,567", false },
} };

// Decimal numbers, read as double: taken directly, then left to QLocale (an exponent, more
// digits than a double holds exactly).
constexpr std::array<Case, 7> kDecimalCases{ {
    { "Decimal_en_US", "en_US", u"-12.75", true },
    { "Decimal_de_DE", "de_DE", u"3,5", false },
    { "GroupedDecimal_de_DE", "de_DE", u"1.234,5", false },
    { "GroupedDecimal_fr_FR", "fr_FR", u"1\u202f234,5", false },
    { "Decimal_ar_EG", "ar_EG", u"\u0661\u0662\u066b\u0667\u0665", false },
    { "Exponent_en_US", "en_US", u"1.5e3", true },
    { "LongDecimal_en_US", "en_US", u"3.14159265358979323", true },
} };

template<typename T> T readMarrow(const QString &text, bool *ok)
{
    if constexpr (std::is_same_v<T, int>)
        return Marrow::I18nToInt(text, ok);
    else if constexpr (std::is_same_v<T, long long>)
        return Marrow::I18nToLongLong(text, ok);
    else
        return Marrow::I18nToDouble(text, ok);
}

template<typename T> T readQLocale(const QString &text, bool *ok)
{
    if constexpr (std::is_same_v<T, int>)
        return QLocale().toInt(text, ok);
    else if constexpr (std::is_same_v<T, long long>)
        return QLocale().toLongLong(text, ok);
    else
        return QLocale().toDouble(text, ok);
}

// The practical limit: the UTF-16 text narrowed to bytes, then read by the standard library.
template<typename T> T readFromChars(const QString &text, bool *ok)
{
    std::array<char, 64> bytes;
    const qsizetype size = std::min<qsizetype>(text.size(), bytes.size());
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(text.at(i).unicode());
    T value{};
    const auto result = std::from_chars(bytes.data(), bytes.data() + size, value);
    *ok = result.ec == std::errc() && result.ptr == bytes.data() + size;
    return value;
}

template<typename T, T (*read)(const QString &, bool *)>
void parse(benchmark::State &state, const Case &c)
{
    QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
    const QString text = QString::fromUtf16(c.text);
    for (auto _ : state) {
        bool ok = false;
        benchmark::DoNotOptimize(read(text, &ok));
        benchmark::DoNotOptimize(ok);
    }
    QLocale::setDefault(QLocale::c());
}

template<typename T> void registerCase(const char *function, const Case &c)
{
    const std::string pair = std::string(function) + c.name;
    benchmark::RegisterBenchmark((pair + ":Marrow").c_str(), parse<T, readMarrow<T>>, c);
    benchmark::RegisterBenchmark((pair + ":QLocale").c_str(), parse<T, readQLocale<T>>, c);
    if (c.ascii)
        benchmark::RegisterBenchmark((pair + ":FromChars").c_str(), parse<T, readFromChars<T>>, c);
}

const bool kRegistered = [] {
    for (const Case &c : kWholeCases) {
        registerCase<int>("ToInt", c);
        registerCase<long long>("ToLongLong", c);
        registerCase<double>("ToDouble", c);
    }
    for (const Case &c : kDecimalCases)
        registerCase<double>("ToDouble", c);
    return true;
}();

} // namespace
