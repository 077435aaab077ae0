#include <Marrow/I18n.h>

#include <QtCore/QLocale>
#include <QtCore/QScopeGuard>
#include <QtTest/QtTest>

#include <atomic>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

using namespace Marrow;

namespace {

// Installs the locale as the default and checks that Qt did not fall back to another one.
bool useLocale(const QString &name)
{
    QLocale::setDefault(QLocale(name));
    return QLocale().name() == name;
}

template<typename T> QString render(T value)
{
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

template<typename T>
Outcome readInteger(T (*function)(const QString &, bool *, int), const QString &text, int base)
{
    bool ok = true;
    const T value = function(text, &ok, base);
    [&] {
        QCOMPARE(function(text, nullptr, base), value);
        T assigned = T(7);
        QCOMPARE(I18nToValue(text, assigned, base), ok);
        QCOMPARE(assigned, value);
        bool falseBefore = false;
        QCOMPARE(function(text, &falseBefore, base), value);
        QCOMPARE(falseBefore, ok);
    }();
    return { ok, render(value) };
}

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
    qFatal("unknown type %s", type.constData());
    return {};
}

// Every type and a text that QLocale reads the same in every locale and on every Qt: the
// texts of the differential check.
QStringList differentialTexts()
{
    QStringList texts = { QString(),
                          QStringLiteral(""),
                          QStringLiteral("0"),
                          QStringLiteral("-0"),
                          QStringLiteral("+0"),
                          QStringLiteral("7"),
                          QStringLiteral("-7"),
                          QStringLiteral("+7"),
                          QStringLiteral("007"),
                          QStringLiteral("-007"),
                          QStringLiteral("1234567"),
                          QStringLiteral("-1234567"),
                          QStringLiteral("+1234567"),
                          QStringLiteral(" 12"),
                          QStringLiteral("12 "),
                          QStringLiteral("1,234"),
                          QStringLiteral("1.234"),
                          QStringLiteral("1 234"),
                          QStringLiteral("1\u00a0234"),
                          QStringLiteral("1\u202f234"),
                          QStringLiteral("12,5"),
                          QStringLiteral("12.5"),
                          QStringLiteral("1e3"),
                          QStringLiteral("-"),
                          QStringLiteral("+"),
                          QStringLiteral("--1"),
                          QStringLiteral("+-1"),
                          QStringLiteral("1-"),
                          QStringLiteral("0x1f"),
                          QStringLiteral("\u2212"
                                         "5"),
                          QStringLiteral("\u0663\u0664"),
                          QStringLiteral("\u0967\u0968"),
                          QStringLiteral("12\u200b"),
                          QStringLiteral("1234567890123456789012"),
                          QString::fromUcs4(U"\U0001D7CF"),
                          QString::fromUcs4(U"\U00011137\U00011138"),
                          QStringLiteral("1") + QChar(0xd800) };
    // The range limits of every width, one beyond and one short of each.
    const auto addAround = [&texts](const QString &digits) {
        texts << digits << QLatin1Char('-') + digits << QLatin1Char('+') + digits;
    };
    for (const quint64 limit :
         { quint64(32767), quint64(65535), quint64(2147483647), quint64(4294967295u),
           quint64(9007199254740991), quint64(16777215), quint64(999999999999999), quint64(9999999),
           quint64(std::numeric_limits<qint64>::max()), std::numeric_limits<quint64>::max() }) {
        addAround(QString::number(limit - 1));
        addAround(QString::number(limit));
        addAround(QString::number(limit + 1));
    }
    addAround(QStringLiteral("18446744073709551616"));
    addAround(QStringLiteral("99999999999999999999"));
    addAround(QStringLiteral("1000000000000000000"));
    addAround(QStringLiteral("0000000000000000000000001"));
    return texts;
}

template<typename T> bool sameBits(T a, T b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

class tst_I18n : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void reading_data();
    void reading();
    void followsTheDefaultLocale();
    void sameAsQLocaleInEveryLocale();
    void wideStringCopiesText_data();
    void wideStringCopiesText();
    void manyThreadsAtOnce();
};

void tst_I18n::init()
{
    QLocale::setDefault(QLocale::c());
}

void tst_I18n::cleanup()
{
    QLocale::setDefault(QLocale::c());
}

void tst_I18n::reading_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<int>("base");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("value");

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
        row("en_US", type, 10, s("1234"), true, "1234");
        row("en_US", type, 10, s("1,234"), true, "1234");
        row("de_DE", type, 10, s("1.234"), true, "1234");
        row("fr_FR", type, 10, s("1\u202f234"), true, "1234");
        row("en_US", type, 10, s(" 12 "), true, "12");
        row("en_US", type, 10, s("+12"), true, "12");
        row("en_US", type, 10, s("010"), true, "10");
        row("en_US", type, 10, s(""), false, "0");
        row("en_US", type, 10, s("12abc"), false, "0");
        row("de_DE", type, 10, s("-"), false, "0");
        // Bad Unicode: an unpaired surrogate, a non-BMP digit, a zero-width space.
        row("en_US", type, 10, s("1") + QChar(0xd800), false, "0");
        row("en_US", type, 10, QChar(0xdc00) + s("1"), false, "0");
        row("en_US", type, 10, QString::fromUcs4(U"\U0001D7CF"), false, "0");
        row("en_US", type, 10, s("1\u200b2"), false, "0");
    }
    for (const char *type : { "short", "int", "long", "longlong", "float", "double" }) {
        row("en_US", type, 10, s("-12"), true, "-12");
        row("de_DE", type, 10, s("-1.234"), true, "-1234");
    }
    for (const char *type : { "ushort", "uint", "ulong", "ulonglong" }) {
        row("en_US", type, 10, s("-12"), false, "0");
        row("de_DE", type, 10, s("1,234"), false, "0");
    }
    row("de_DE", "int", 10, s("1,234"), false, "0");
    row("de_DE", "float", 10, s("1,234"), true, "1.23399997");
    row("de_DE", "double", 10, s("1,234"), true, "1.234");

    // Range limits of each width.
    row("en_US", "short", 10, s("32767"), true, "32767");
    row("en_US", "short", 10, s("-32768"), true, "-32768");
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

    // long and unsigned long: 64-bit reading, low-order bits kept ("long32" rows run where
    // long is 32 bits wide, "long64" rows where it is 64 bits wide).
    row("en_US", "long32", 10, s("2147483648"), true, "-2147483648");
    row("en_US", "long32", 10, s("4294967301"), true, "5");
    row("en_US", "long32", 10, s("-2147483649"), true, "2147483647");
    row("de_DE", "long32", 10, s("4.294.967.301"), true, "5");
    row("en_US", "long32", 16, s("100000005"), true, "5");
    row("en_US", "ulong32", 10, s("4294967296"), true, "0");
    row("en_US", "ulong32", 10, s("4294967297"), true, "1");
    row("en_US", "long64", 10, s("2147483648"), true, "2147483648");
    row("en_US", "ulong64", 10, s("4294967296"), true, "4294967296");
    row("en_US", "long", 10, s("9223372036854775808"), false, "0");
    row("en_US", "ulong", 10, s("18446744073709551616"), false, "0");

    // Other bases.
    row("en_US", "int", 16, s("ff"), true, "255");
    row("en_US", "int", 16, s("FF"), true, "255");
    row("en_US", "int", 16, s("0xfF"), true, "255");
    row("en_US", "int", 16, s("0XFF"), true, "255");
    row("en_US", "int", 16, s("-0x10"), true, "-16");
    row("en_US", "int", 16, s(" +7fffffff "), true, "2147483647");
    row("en_US", "int", 16, s("80000000"), false, "0");
    row("en_US", "int", 16, s("-80000000"), true, "-2147483648");
    row("en_US", "uint", 16, s("ffffffff"), true, "4294967295");
    row("en_US", "uint", 16, s("-1"), false, "0");
    row("en_US", "ulonglong", 16, s("ffffffffffffffff"), true, "18446744073709551615");
    row("en_US", "ulonglong", 16, s("10000000000000000"), false, "0");
    row("en_US", "longlong", 16, s("-8000000000000000"), true, "-9223372036854775808");
    row("en_US", "short", 16, s("0x"), false, "0");
    row("en_US", "short", 16, s("fg"), false, "0");
    row("en_US", "int", 8, s("017"), true, "15");
    row("en_US", "int", 8, s("8"), false, "0");
    row("en_US", "int", 2, s("-1011"), true, "-11");
    row("en_US", "int", 2, s("102"), false, "0");
    row("en_US", "ushort", 2, s("1111111111111111"), true, "65535");
    row("en_US", "ushort", 2, s("10000000000000000"), false, "0");
    row("en_US", "int", 36, s("zZ"), true, "1295");
    row("en_US", "int", 0, s("0x1A"), true, "26");
    row("en_US", "int", 0, s("017"), true, "15");
    row("en_US", "int", 0, s("019"), false, "0");
    row("en_US", "int", 0, s("17"), true, "17");
    row("en_US", "int", 0, s("0"), true, "0");
    row("en_US", "int", 0, s("-0x1a"), true, "-26");
    row("en_US", "int", 1, s("0"), false, "0");
    row("en_US", "int", 37, s("1"), false, "0");
    row("en_US", "int", -16, s("1"), false, "0");
    row("en_US", "longlong", 37, s("1"), false, "0");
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
    // Localized digits: Arabic-Indic in ar_EG, ASCII digits there too.
    row("ar_EG", "int", 16, s("\u0661\u0660"), true, "16");
    row("ar_EG", "int", 8, s("\u0661\u0667"), true, "15");
    row("ar_EG", "int", 16, s("1\u0660"), true, "16");
    // The locale's own minus sign (with a letter mark on Qt 6) and group separator.
    row("ar_EG", "int", 16,
        QString(QLocale(QStringLiteral("ar_EG")).negativeSign()) + s("\u0661\u066c\u0660"), true,
        "-16");
    row("ar_EG", "int", 10, s("\u0661\u066c\u0662\u0663\u0664"), true, "1234");
    row("ar_EG", "int", 0, s("\u0660x\u0661f"), true, "31");
    row("hi_IN", "int", 16, s("1,0"), true, "16");
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Chakma digits lie beyond the BMP: each is a surrogate pair.
    row("ccp_BD", "int", 10, QString::fromUcs4(U"\U00011137\U00011138"), true, "12");
    row("ccp_BD", "int", 16, QString::fromUcs4(U"-\U00011137\U00011136"), true, "-16");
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

    if (type.endsWith("32") && sizeof(long) != 4)
        QSKIP("long is 64 bits wide here: the 32-bit wrap-around runs in the 32-bit x86 build");
    if (type.endsWith("64") && sizeof(long) != 8)
        QSKIP("long is 32 bits wide here: this row runs where long is 64 bits wide");
    QVERIFY2(useLocale(locale), qPrintable(QLocale().name()));

    const Outcome outcome = read(type, text, base);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(outcome.ok, ok);
    QCOMPARE(outcome.value, value);
}

void tst_I18n::followsTheDefaultLocale()
{
    const QString text = QStringLiteral("1.234");
    QVERIFY(useLocale(QStringLiteral("de_DE")));
    bool ok = false;
    QCOMPARE(I18nToInt(text, &ok), 1234);
    QVERIFY(ok);
    QCOMPARE(I18nToDouble(text, &ok), 1234.0);
    QVERIFY(ok);
    QVERIFY(useLocale(QStringLiteral("en_US")));
    QCOMPARE(I18nToInt(text, &ok), 0);
    QVERIFY(!ok);
    QCOMPARE(I18nToDouble(text, &ok), 1.234);
    QVERIFY(ok);
    // Plain digits follow the new locale's digits too.
    QVERIFY(useLocale(QStringLiteral("ar_EG")));
    QCOMPARE(I18nToInt(QStringLiteral("\u0661\u0662"), &ok), 12);
    QVERIFY(ok);
    QVERIFY(useLocale(QStringLiteral("en_US")));
    QCOMPARE(I18nToInt(QStringLiteral("\u0661\u0662"), &ok), 0);
    QVERIFY(!ok);
}

// The direct answers for plain digits must be QLocale's, bit for bit, in every locale.
void tst_I18n::sameAsQLocaleInEveryLocale()
{
    const QStringList texts = differentialTexts();
    const QList<QLocale> locales
        = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyCountry);
    QVERIFY(locales.size() > 100);
    int mismatches = 0;
    // Number options that make QLocale stricter must not change the answer either.
    const QLocale::NumberOptions strict = QLocale::RejectGroupSeparator
        | QLocale::RejectLeadingZeroInExponent | QLocale::RejectTrailingZeroesAfterDot;
    for (const QLocale &each : locales) {
        for (const QLocale::NumberOptions options : { QLocale::NumberOptions(), strict }) {
            QLocale locale = each;
            locale.setNumberOptions(options);
            QLocale::setDefault(locale);
            const QLocale qt;
            for (const QString &text : texts) {
                const auto report = [&](const char *type, bool same) {
                    if (!same && ++mismatches <= 20)
                        qWarning("%s \"%s\" as %s differs from QLocale", qPrintable(locale.name()),
                                 qPrintable(text), type);
                };
                bool ok = false;
                bool qtOk = false;
#define MARROW_COMPARE(type, ours, theirs) report(type, sameBits(ours, theirs) && ok == qtOk)
                MARROW_COMPARE("short", I18nToShort(text, &ok), qt.toShort(text, &qtOk));
                MARROW_COMPARE("ushort", I18nToUShort(text, &ok), qt.toUShort(text, &qtOk));
                MARROW_COMPARE("int", I18nToInt(text, &ok), qt.toInt(text, &qtOk));
                MARROW_COMPARE("uint", I18nToUInt(text, &ok), qt.toUInt(text, &qtOk));
                MARROW_COMPARE("long", I18nToLong(text, &ok), long(qt.toLongLong(text, &qtOk)));
                MARROW_COMPARE("ulong", I18nToULong(text, &ok),
                               static_cast<unsigned long>(qt.toULongLong(text, &qtOk)));
                MARROW_COMPARE("longlong", I18nToLongLong(text, &ok), qt.toLongLong(text, &qtOk));
                MARROW_COMPARE("ulonglong", I18nToULongLong(text, &ok),
                               static_cast<unsigned long long>(qt.toULongLong(text, &qtOk)));
                MARROW_COMPARE("float", I18nToFloat(text, &ok), qt.toFloat(text, &qtOk));
                MARROW_COMPARE("double", I18nToDouble(text, &ok), qt.toDouble(text, &qtOk));
#undef MARROW_COMPARE
            }
        }
    }
    QCOMPARE(mismatches, 0);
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
    QVERIFY(useLocale(QStringLiteral("de_DE")));
    std::wstring value = L"previous";
    QVERIFY(I18nToValue(text, value));
    QCOMPARE(value, text.toStdWString());
    QCOMPARE(QString::fromStdWString(value).size(), text.size());
}

void tst_I18n::manyThreadsAtOnce()
{
    QVERIFY(useLocale(QStringLiteral("de_DE")));
    std::atomic<int> wrong{ 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&wrong, t] {
            for (int i = 0; i < 500; ++i) {
                const int n = t * 1000 + i;
                bool ok = false;
                long long value = 0;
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

QTEST_GUILESS_MAIN(tst_I18n)
#include "tst_i18n.moc"
