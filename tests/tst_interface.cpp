// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// The library's interface as a client sees it: every exported member and function is taken
// by address with its exact signature and called once through that address. A missing,
// differently typed or unexported entry breaks the build (compile or link) or a check here.

#include <Marrow/QFormat.h>

#include <Basalt/StringLoader.h>

#include <QtCore/QLocale>
#include <QtCore/QScopeGuard>
#include <QtTest/QtTest>

#include <string>
#include <type_traits>

#include <Marrow/EventSignaler.h>
#include <Marrow/I18n.h>

#include <Marrow/UriConversion.h>
#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>

#include <Basalt/URI.h>

#include <QtCore/QMetaMethod>
#include <QtCore/QUrl>

#include <ExportedNames.h>
#include <support/DefaultLocale.h>
#include <support/Events.h>

#include <new>

#if defined(_WIN32)
#include <windows.h>
#elif defined(__ELF__)
#include <dlfcn.h>
#endif

using Marrow::QFormat;

// Checks formatting, number parsing, event signalling and URI conversion against literal texts and
// values. Where a name is overloaded, the pointer type or static_cast picks one overload, and the
// call then goes through that pointer. QtTest calls the private slots in order of declaration;
// each builds its own objects, so no test depends on an earlier one. Tests whose results depend on
// a locale select en_US first, and the signalling tests count deliveries with the small Receiver
// class. A failed QCOMPARE or QVERIFY returns from the function at once, so cleanup is left to
// scope guards and destructors.
class tst_Interface : public QObject
{
    Q_OBJECT

private slots:
    void formatValue();
    void formatArguments();
    void formatSeveralArguments();
    void numberParsing();
    void numberReader();
    void eventSignaler();
    void eventSignalerMetaObject();
    // QtTest pairs this slot with eventSignalerMetacast by the _data suffix: it runs first and
    // fills the table, then the test runs once for each row. Renaming one without the other breaks
    // the pairing.
    void eventSignalerMetacast_data();
    void eventSignalerMetacast();
    void eventSignalerCopy();
    void uriConversion();
};

void tst_Interface::formatValue()
{
    // Data member: static, not const, a QString.
    static_assert(std::is_same_v<decltype(QFormat::GLOBALIZED_ARGUMENT), QString>);
    // A pointer to non-const QString can only bind if the member is writable, so this line needs
    // the same type as the assertion above it and also needs the symbol at link time.
    QString *const globalized = &QFormat::GLOBALIZED_ARGUMENT;
    QCOMPARE(*globalized, QStringLiteral("%L1"));

    // Constructors and the destructor have no address; they are exercised.
    static_assert(std::is_constructible_v<QFormat, QString, bool>);
    // The second way to build a QFormat takes a numeric string id instead of the text; fromTable
    // below uses it with a string registered for the purpose.
    static_assert(std::is_constructible_v<QFormat, unsigned int, bool>);
    static_assert(std::is_default_constructible_v<QFormat>);
    static_assert(std::is_copy_constructible_v<QFormat>);
    static_assert(!std::has_virtual_destructor_v<QFormat>);
    const QFormat fromDefaults;
    const QFormat fromText(QStringLiteral("%1 files"), true);
    // Being constexpr, the id can be used inside the guard's lambda without a capture.
    constexpr unsigned int id = 0x7E57u;
    Basalt::StringLoader::Instance().SetString(id, L"from the table %1");
    // StringLoader::Instance() is shared by the whole process, so the entry has to go even when a
    // check below returns early. The guard is declared before fromTable and target and is
    // therefore destroyed after them, which keeps the string registered for as long as they exist.
    const auto removeString
        = qScopeGuard([] { Basalt::StringLoader::Instance().RemoveString(id); });
    const QFormat fromTable(id, true);
    const QFormat copy(fromText);

    // A conversion operator has no ordinary name, so it is addressed as operator plus its target
    // type. The cast also pins down that it is a const member.
    const auto toQString = static_cast<QString (QFormat::*)() const>(&QFormat::operator QString);
    const auto toWString
        = static_cast<std::wstring (QFormat::*)() const>(&QFormat::operator std::wstring);
    const auto assign = static_cast<QFormat &(QFormat::*)(const QFormat &)>(&QFormat::operator=);

    // A default-constructed QFormat holds the same "%L1" text as GLOBALIZED_ARGUMENT.
    QCOMPARE((fromDefaults.*toQString)(), QStringLiteral("%L1"));
    QCOMPARE((fromTable.*toQString)(), QStringLiteral("from the table %1"));
    QCOMPARE((copy.*toWString)(), std::wstring(L"%1 files"));
    QFormat target;
    // Comparing addresses shows that assignment returns the target itself and not a copy. The next
    // line then shows that the text was replaced.
    QCOMPARE(&(target.*assign)(fromTable), &target);
    QCOMPARE(QString(target), QStringLiteral("from the table %1"));
}

void tst_Interface::formatArguments()
{
    // The locale is chosen before anything is formatted, because expected date and time texts
    // further down are built with QLocale(), which stands for the current default locale.
    MARROW_USE_LOCALE("en_US");
    const QFormat format(QStringLiteral("<%1>"), true);
    const QChar space(QLatin1Char(' '));
    const QChar zero(QLatin1Char('0'));

    // arg is heavily overloaded. static_cast to a full member pointer type selects the overload
    // with exactly that parameter list and stops the build if there is none, whereas an ordinary
    // call could quietly convert the value and land on a neighbouring overload. For integers the
    // parameters are value, field width, base and fill character.
    const auto longLong
        = static_cast<QFormat (QFormat::*)(long long, int, int, const QChar &) const>(
            &QFormat::arg);
    const auto uLongLong
        = static_cast<QFormat (QFormat::*)(unsigned long long, int, int, const QChar &) const>(
            &QFormat::arg);
    const auto long_
        = static_cast<QFormat (QFormat::*)(long, int, int, const QChar &) const>(&QFormat::arg);
    const auto uLong
        = static_cast<QFormat (QFormat::*)(unsigned long, int, int, const QChar &) const>(
            &QFormat::arg);
    const auto int_
        = static_cast<QFormat (QFormat::*)(int, int, int, const QChar &) const>(&QFormat::arg);
    const auto uInt
        = static_cast<QFormat (QFormat::*)(unsigned int, int, int, const QChar &) const>(
            &QFormat::arg);
    const auto short_
        = static_cast<QFormat (QFormat::*)(short, int, int, const QChar &) const>(&QFormat::arg);
    const auto uShort
        = static_cast<QFormat (QFormat::*)(unsigned short, int, int, const QChar &) const>(
            &QFormat::arg);
    // The floating-point form replaces the base with a format letter and a precision, so its
    // parameters are value, width, format, precision and fill.
    const auto double_
        = static_cast<QFormat (QFormat::*)(double, int, char, int, const QChar &) const>(
            &QFormat::arg);
    const auto char_
        = static_cast<QFormat (QFormat::*)(char, int, const QChar &) const>(&QFormat::arg);
    const auto qChar
        = static_cast<QFormat (QFormat::*)(QChar, int, const QChar &) const>(&QFormat::arg);
    const auto string
        = static_cast<QFormat (QFormat::*)(const QString &, int, const QChar &) const>(
            &QFormat::arg);
    const auto wString
        = static_cast<QFormat (QFormat::*)(const std::wstring &, int, const QChar &) const>(
            &QFormat::arg);
    // Dates and times have two families of overloads, told apart only by the enum type of the
    // second parameter: Qt::DateFormat here, QLocale::FormatType below.
    const auto time
        = static_cast<QFormat (QFormat::*)(const QTime &, Qt::DateFormat) const>(&QFormat::arg);
    const auto date
        = static_cast<QFormat (QFormat::*)(const QDate &, Qt::DateFormat) const>(&QFormat::arg);
    const auto dateTime
        = static_cast<QFormat (QFormat::*)(const QDateTime &, Qt::DateFormat) const>(&QFormat::arg);
    const auto localeTime
        = static_cast<QFormat (QFormat::*)(const QTime &, QLocale::FormatType) const>(
            &QFormat::arg);
    const auto localeDate
        = static_cast<QFormat (QFormat::*)(const QDate &, QLocale::FormatType) const>(
            &QFormat::arg);
    const auto localeDateTime
        = static_cast<QFormat (QFormat::*)(const QDateTime &, QLocale::FormatType) const>(
            &QFormat::arg);

    // The value does not fit in 32 bits, so a detour through a narrower type would change the
    // digits. The marker is a plain %1 without L, and the result carries no group separators
    // although en_US has them.
    QCOMPARE(QString((format.*longLong)(-5000000000LL, 0, 10, space)),
             QStringLiteral("<-5000000000>"));
    // This is the largest 64-bit unsigned value, 2^64 - 1; handled as signed it would print as -1.
    QCOMPARE(QString((format.*uLongLong)(18446744073709551615ULL, 0, 10, space)),
             QStringLiteral("<18446744073709551615>"));
    // Width 3 pads on the left: "-7" has two characters, so one space goes in front. In the next
    // check 255 is "ff" in base 16 and width 4 with fill '0' gives "00ff".
    QCOMPARE(QString((format.*long_)(-7L, 3, 10, space)), QStringLiteral("< -7>"));
    QCOMPARE(QString((format.*uLong)(255UL, 4, 16, zero)), QStringLiteral("<00ff>"));
    QCOMPARE(QString((format.*int_)(-42, 0, 10, space)), QStringLiteral("<-42>"));
    // Base 8: 42 = 5 * 8 + 2, hence "52".
    QCOMPARE(QString((format.*uInt)(42u, 0, 8, space)), QStringLiteral("<52>"));
    QCOMPARE(QString((format.*short_)(short(-3), 0, 10, space)), QStringLiteral("<-3>"));
    // 65535 has all 16 bits set and would come out as -1 if it passed through a signed short.
    QCOMPARE(QString((format.*uShort)((unsigned short)65535, 0, 10, space)),
             QStringLiteral("<65535>"));
    QCOMPARE(QString((format.*double_)(1.5, 0, 'f', 2, space)), QStringLiteral("<1.50>"));
    QCOMPARE(QString((format.*char_)('x', 0, space)), QStringLiteral("<x>"));
    QCOMPARE(QString((format.*qChar)(QChar(0x00E9), 0, space)), QStringLiteral("<\u00e9>"));
    QCOMPARE(QString((format.*string)(QStringLiteral("text"), 0, space)), QStringLiteral("<text>"));
    QCOMPARE(QString((format.*wString)(std::wstring(L"wide"), 0, space)), QStringLiteral("<wide>"));

    const QTime someTime(13, 5, 9);
    const QDate someDate(2024, 2, 29);
    const QString timeText = someTime.toString(Qt::ISODate);
    // The date text is expected in the locale's short format even though Qt::ISODate is passed
    // below; the ISO form would be 2024-02-29. Only the time follows the ISO request, as 13:05:09.
    // The combined overload joins the two with a single space.
    const QString dateText = QLocale().toString(someDate, QLocale::ShortFormat);
    QCOMPARE(QString((format.*time)(someTime, Qt::ISODate)), QStringLiteral("<%1>").arg(timeText));
    QCOMPARE(QString((format.*date)(someDate, Qt::ISODate)), QStringLiteral("<%1>").arg(dateText));
    QCOMPARE(QString((format.*dateTime)(QDateTime(someDate, someTime), Qt::ISODate)),
             QStringLiteral("<%1 %2>").arg(dateText, timeText));
    const QDateTime someDateTime(someDate, someTime, Qt::UTC);
    QCOMPARE(QString((format.*localeTime)(someTime, QLocale::LongFormat)),
             QStringLiteral("<%1>").arg(QLocale().toString(someTime, QLocale::LongFormat)));
    QCOMPARE(QString((format.*localeDate)(someDate, QLocale::LongFormat)),
             QStringLiteral("<%1>").arg(QLocale().toString(someDate, QLocale::LongFormat)));
    QCOMPARE(QString((format.*localeDateTime)(someDateTime, QLocale::ShortFormat)),
             QStringLiteral("<%1>").arg(QLocale().toString(someDateTime, QLocale::ShortFormat)));
}

void tst_Interface::formatSeveralArguments()
{
    MARROW_USE_LOCALE("en_US");
    // The markers run backwards, from %9 to %1, so the result shows that arguments are matched by
    // marker number and not by position in the text. It also leaves the unfilled markers visible
    // at the front.
    const QFormat format(QStringLiteral("%9%8%7%6%5%4%3%2%1"), true);
    const QString t[] = { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                          QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                          QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9") };
    using S = const QString &;
    // Here the number of string parameters selects the overload. The alias S only keeps these
    // signatures short.
    const auto two = static_cast<QFormat (QFormat::*)(S, S) const>(&QFormat::arg);
    const auto three = static_cast<QFormat (QFormat::*)(S, S, S) const>(&QFormat::arg);
    const auto four = static_cast<QFormat (QFormat::*)(S, S, S, S) const>(&QFormat::arg);
    const auto five = static_cast<QFormat (QFormat::*)(S, S, S, S, S) const>(&QFormat::arg);
    const auto six = static_cast<QFormat (QFormat::*)(S, S, S, S, S, S) const>(&QFormat::arg);
    const auto seven = static_cast<QFormat (QFormat::*)(S, S, S, S, S, S, S) const>(&QFormat::arg);
    const auto eight
        = static_cast<QFormat (QFormat::*)(S, S, S, S, S, S, S, S) const>(&QFormat::arg);
    const auto nine
        = static_cast<QFormat (QFormat::*)(S, S, S, S, S, S, S, S, S) const>(&QFormat::arg);
    // With two arguments only %2 and %1 are replaced and the others stay as they are. The tail
    // "%321" is therefore the untouched marker %3 followed by the inserted texts "2" and "1", not
    // a marker with a larger number.
    QCOMPARE(QString((format.*two)(t[0], t[1])), QStringLiteral("%9%8%7%6%5%4%321"));
    QCOMPARE(QString((format.*three)(t[0], t[1], t[2])), QStringLiteral("%9%8%7%6%5%4321"));
    QCOMPARE(QString((format.*four)(t[0], t[1], t[2], t[3])), QStringLiteral("%9%8%7%6%54321"));
    QCOMPARE(QString((format.*five)(t[0], t[1], t[2], t[3], t[4])),
             QStringLiteral("%9%8%7%654321"));
    QCOMPARE(QString((format.*six)(t[0], t[1], t[2], t[3], t[4], t[5])),
             QStringLiteral("%9%8%7654321"));
    QCOMPARE(QString((format.*seven)(t[0], t[1], t[2], t[3], t[4], t[5], t[6])),
             QStringLiteral("%9%87654321"));
    // The same reading applies here: "%987654321" is the remaining %9 followed by the eight
    // inserted digits.
    QCOMPARE(QString((format.*eight)(t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7])),
             QStringLiteral("%987654321"));
    QCOMPARE(QString((format.*nine)(t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8])),
             QStringLiteral("987654321"));

    // args() is a template over one exported, private entry, reached by its name here.
#if defined(_WIN32)
    const HMODULE library = GetModuleHandleW(L"" MARROW_LIBRARY_NAME);
    // The empty wide literal in front turns the narrow library name into a wide string by literal
    // concatenation. GetModuleHandleW loads nothing; it returns null unless the module is already
    // in the process.
    QVERIFY(library);
    QVERIFY(GetProcAddress(library, MarrowTest::ExportedNames::formatFill));
#elif defined(__ELF__)
    // RTLD_DEFAULT searches the dynamic symbols of the program and its loaded libraries, so a
    // symbol that is hidden in the library is not found and the check fails.
    QVERIFY(dlsym(RTLD_DEFAULT, MarrowTest::ExportedNames::formatFill));
#endif
    // Nine different argument types go through one call. Since the markers run backwards, the last
    // argument, short 9, appears first, and the text ends with 'c' for %3, "2.5" for %2 and "1"
    // for %1.
    QCOMPARE(QString(format.args(1, 2.5, 'c', QStringLiteral("4"), std::wstring(L"5"), QChar(u'6'),
                                 7L, 8u, short(9))),
             QStringLiteral("987654c2.51"));
}

void tst_Interface::numberParsing()
{
    // The separators in "-1,234" and "1,234.25" below are read by en_US rules, comma for groups
    // and point for decimals, so the locale must be set before the first parse.
    MARROW_USE_LOCALE("en_US");
    const QString twelve = QStringLiteral("12");
    bool ok = false;
    // The parse call is an argument of check, so it has already written ok when the body runs.
    // Clearing ok at the end forces the next parse to set it to true itself. A failing macro in
    // here leaves only the lambda, not the test function; QtTest still records the failure.
    const auto check = [&ok](auto value, auto expected) {
        QVERIFY(ok);
        QCOMPARE(value, expected);
        ok = false;
    };

    // The flag and the base have to be spelled out in each call below, since default arguments are
    // not available through a function pointer.
    short (*const toShort)(const QString &, bool *, int) = &Marrow::I18nToShort;
    unsigned short (*const toUShort)(const QString &, bool *, int) = &Marrow::I18nToUShort;
    int (*const toInt)(const QString &, bool *, int) = &Marrow::I18nToInt;
    unsigned int (*const toUInt)(const QString &, bool *, int) = &Marrow::I18nToUInt;
    long (*const toLong)(const QString &, bool *, int) = &Marrow::I18nToLong;
    unsigned long (*const toULong)(const QString &, bool *, int) = &Marrow::I18nToULong;
    long long (*const toLongLong)(const QString &, bool *, int) = &Marrow::I18nToLongLong;
    unsigned long long (*const toULongLong)(const QString &, bool *, int)
        = &Marrow::I18nToULongLong;
    float (*const toFloat)(const QString &, bool *) = &Marrow::I18nToFloat;
    double (*const toDouble)(const QString &, bool *) = &Marrow::I18nToDouble;

    check(toShort(twelve, &ok, 10), short(12));
    // The same text "12" gives different numbers in different bases: 1 * 16 + 2 = 18 here and 1 *
    // 8 + 2 = 10 in the base 8 check below, which shows that the base is really passed on.
    check(toUShort(twelve, &ok, 16), (unsigned short)18);
    check(toInt(QStringLiteral("-1,234"), &ok, 10), -1234);
    check(toUInt(twelve, &ok, 8), 10u);
    check(toLong(twelve, &ok, 10), 12L);
    check(toULong(twelve, &ok, 10), 12UL);
    check(toLongLong(QStringLiteral("-5000000000"), &ok, 10), -5000000000LL);
    check(toULongLong(QStringLiteral("18446744073709551615"), &ok, 10), 18446744073709551615ULL);
    check(toFloat(QStringLiteral("1.5"), &ok), 1.5f);
    check(toDouble(QStringLiteral("1,234.25"), &ok), 1234.25);
    // ok is already false after the last check, and a word that is not a number must leave it so.
    toInt(QStringLiteral("twelve"), &ok, 10);
    QVERIFY(!ok);

    // I18nToValue is one overloaded name; the declared pointer type on the left decides which
    // overload's address is taken. Success is the return value and the number arrives through the
    // reference. The float, double and std::wstring forms take no base.
    bool (*const valueShort)(const QString &, short &, int) = &Marrow::I18nToValue;
    bool (*const valueUShort)(const QString &, unsigned short &, int) = &Marrow::I18nToValue;
    bool (*const valueInt)(const QString &, int &, int) = &Marrow::I18nToValue;
    bool (*const valueUInt)(const QString &, unsigned int &, int) = &Marrow::I18nToValue;
    bool (*const valueLong)(const QString &, long &, int) = &Marrow::I18nToValue;
    bool (*const valueULong)(const QString &, unsigned long &, int) = &Marrow::I18nToValue;
    bool (*const valueLongLong)(const QString &, long long &, int) = &Marrow::I18nToValue;
    bool (*const valueULongLong)(const QString &, unsigned long long &, int) = &Marrow::I18nToValue;
    bool (*const valueFloat)(const QString &, float &) = &Marrow::I18nToValue;
    bool (*const valueDouble)(const QString &, double &) = &Marrow::I18nToValue;
    bool (*const valueWString)(const QString &, std::wstring &) = &Marrow::I18nToValue;

    // Starting from zero or empty, the variables match the expected values below only if the calls
    // really write to them.
    short s = 0;
    unsigned short us = 0;
    int i = 0;
    unsigned int ui = 0;
    long l = 0;
    unsigned long ul = 0;
    long long ll = 0;
    unsigned long long ull = 0;
    float f = 0;
    double d = 0;
    std::wstring w;
    QVERIFY(valueShort(twelve, s, 10));
    QCOMPARE(s, short(12));
    QVERIFY(valueUShort(twelve, us, 16));
    QCOMPARE(us, (unsigned short)18);
    QVERIFY(valueInt(twelve, i, 10));
    QCOMPARE(i, 12);
    QVERIFY(valueUInt(twelve, ui, 10));
    QCOMPARE(ui, 12u);
    QVERIFY(valueLong(twelve, l, 10));
    QCOMPARE(l, 12L);
    QVERIFY(valueULong(twelve, ul, 10));
    QCOMPARE(ul, 12UL);
    QVERIFY(valueLongLong(twelve, ll, 10));
    QCOMPARE(ll, 12LL);
    QVERIFY(valueULongLong(twelve, ull, 10));
    QCOMPARE(ull, 12ULL);
    QVERIFY(valueFloat(QStringLiteral("0.25"), f));
    QCOMPARE(f, 0.25f);
    QVERIFY(valueDouble(QStringLiteral("0.5"), d));
    QCOMPARE(d, 0.5);
    // The std::wstring form copies the text as it is: nothing is parsed and the spaces at both
    // ends stay.
    QVERIFY(valueWString(QStringLiteral(" any text "), w));
    QCOMPARE(w, std::wstring(L" any text "));
    // i still holds 12 from the earlier call. Only the false return is checked here, not what a
    // failed parse leaves in the variable.
    QVERIFY(!valueInt(QStringLiteral("twelve"), i, 10));
}

namespace {

// Stands in for a client's listener. sigslot delivers only to classes derived from has_slots,
// whose destructor disconnects from the signals it is connected to, so a Receiver may go out of
// scope before the signal does.
class Receiver : public sigslot::has_slots<sigslot::single_threaded>
{
public:
    void onEvent(QObject *watched, QEvent *event)
    {
        // Only the object pointer and the event's type are kept, because the event itself need not
        // outlive its delivery.
        lastWatched = watched;
        lastType = event->type();
        ++calls;
    }

    QObject *lastWatched = nullptr;
    QEvent::Type lastType = QEvent::None;
    // Counts deliveries, so a test can tell "not called" from "called again with the same event".
    int calls = 0;
};

} // namespace

void tst_Interface::numberReader()
{
    using Marrow::NumberReader;
    MARROW_USE_LOCALE("en_US");
    const NumberReader byDefault;
    // An explicit locale makes this reader independent of the default one. German swaps the two
    // separators: point for groups, comma for decimals.
    const NumberReader german{ QLocale(QStringLiteral("de_DE")) };
    // The copy starts out German and is then overwritten with the default reader. The last check
    // of this test reads "1,234.25" with it, which works only with en_US separators, so it proves
    // that assignment carries the locale over.
    NumberReader copy = german;
    copy = byDefault;
    short (NumberReader::*const toShort)(const QString &, bool *, int) const
        = &NumberReader::toShort;
    unsigned short (NumberReader::*const toUShort)(const QString &, bool *, int) const
        = &NumberReader::toUShort;
    int (NumberReader::*const toInt)(const QString &, bool *, int) const = &NumberReader::toInt;
    unsigned int (NumberReader::*const toUInt)(const QString &, bool *, int) const
        = &NumberReader::toUInt;
    long (NumberReader::*const toLong)(const QString &, bool *, int) const = &NumberReader::toLong;
    unsigned long (NumberReader::*const toULong)(const QString &, bool *, int) const
        = &NumberReader::toULong;
    long long (NumberReader::*const toLongLong)(const QString &, bool *, int) const
        = &NumberReader::toLongLong;
    unsigned long long (NumberReader::*const toULongLong)(const QString &, bool *, int) const
        = &NumberReader::toULongLong;
    float (NumberReader::*const toFloat)(const QString &, bool *) const = &NumberReader::toFloat;
    double (NumberReader::*const toDouble)(const QString &, bool *) const = &NumberReader::toDouble;

    bool ok = false;
    // Works like the lambda in numberParsing: the flag is cleared after each success, so no result
    // can lean on the one before.
    const auto check = [&ok](auto value, auto expected) {
        QVERIFY(ok);
        QCOMPARE(value, expected);
        ok = false;
    };
    const QString twelve = QStringLiteral("12");
    check((german.*toShort)(twelve, &ok, 10), short(12));
    check((german.*toUShort)(twelve, &ok, 16), (unsigned short)18);
    // With German rules the point separates groups, so this is -1234; in en_US the same text would
    // be a decimal fraction and no integer.
    check((german.*toInt)(QStringLiteral("-1.234"), &ok, 10), -1234);
    check((german.*toUInt)(twelve, &ok, 8), 10u);
    check((german.*toLong)(twelve, &ok, 10), 12L);
    check((german.*toULong)(twelve, &ok, 10), 12UL);
    check((german.*toLongLong)(QStringLiteral("-5.000.000.000"), &ok, 10), -5000000000LL);
    check((german.*toULongLong)(QStringLiteral("18446744073709551615"), &ok, 10),
          18446744073709551615ULL);
    check((german.*toFloat)(QStringLiteral("1,5"), &ok), 1.5f);
    check((german.*toDouble)(QStringLiteral("1.234,25"), &ok), 1234.25);
    check((copy.*toDouble)(QStringLiteral("1,234.25"), &ok), 1234.25);
}

void tst_Interface::eventSignaler()
{
    using Marrow::EventSignaler;
    // EventSignaler can be deleted through a QObject pointer and is built from the watched object
    // and the one event type it reports.
    static_assert(std::is_base_of_v<QObject, EventSignaler>);
    static_assert(std::has_virtual_destructor_v<EventSignaler>);
    static_assert(std::is_constructible_v<EventSignaler, QObject *, QEvent::Type>);
    // The copy constructor and assignment are private.
    static_assert(!std::is_copy_constructible_v<EventSignaler>);
    static_assert(!std::is_copy_assignable_v<EventSignaler>);

    const QMetaObject *const staticMeta = &EventSignaler::staticMetaObject;

    // eventFilter, metaObject, qt_metacast and qt_metacall are virtual in QObject. Calling them
    // through a member pointer still dispatches on the object's real type.
    const auto eventFilter
        = static_cast<bool (EventSignaler::*)(QObject *, QEvent *)>(&EventSignaler::eventFilter);
    const auto metaObject
        = static_cast<const QMetaObject *(EventSignaler::*)() const>(&EventSignaler::metaObject);
    const auto metacast
        = static_cast<void *(EventSignaler::*)(const char *)>(&EventSignaler::qt_metacast);
    const auto metacall = static_cast<int (EventSignaler::*)(QMetaObject::Call, int, void **)>(
        &EventSignaler::qt_metacall);
    // Qt 5 and 6 declare each translation function once, with the count defaulted, so the
    // two-argument forms are calls of the three-argument one (a separate two-argument
    // overload would make every two-argument call ambiguous).
    QString (*const tr3)(const char *, const char *, int) = &EventSignaler::tr;
    // Qt 5's own trUtf8 is deprecated; it is part of the interface all the same.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QString (*const trUtf83)(const char *, const char *, int) = &EventSignaler::trUtf8;
    // The bytes c3 a9 are the UTF-8 encoding of U+00E9. The call sits between the warning macros
    // because using the deprecated function warns just as taking its address does.
    const QString trUtf8Two = EventSignaler::trUtf8("caf\xc3\xa9", nullptr);
    QT_WARNING_POP

    QObject subject;
    Receiver receiver;
    auto *const signaler = new EventSignaler(&subject, QEvent::User);
    // Declared after subject and receiver, the guard runs before their destructors, so the
    // signaler is deleted while both still exist, also when a check returns early.
    const auto deleteSignaler = qScopeGuard([signaler] { delete signaler; });
    signaler->EventOccurred.connect(&receiver, &Receiver::onEvent);

    QEvent event(QEvent::User);
    // The filter is first called directly. False means the event is reported but not consumed, so
    // the watched object still gets it.
    QCOMPARE((signaler->*eventFilter)(&subject, &event), false);
    QCOMPARE(receiver.calls, 1);
    QCOMPARE(receiver.lastWatched, &subject);
    QCOMPARE(receiver.lastType, QEvent::User);
    // Now the event takes the normal route through Qt. The test never installs the filter itself,
    // so the count reaching 2 shows that the constructor did. sendEvent does not take ownership,
    // which is why an event on the stack will do.
    QCoreApplication::sendEvent(&subject, &event);
    QCOMPARE(receiver.calls, 2);

    QCOMPARE((signaler->*metaObject)(), staticMeta);
    QCOMPARE((signaler->*metacast)("Marrow::EventSignaler"), static_cast<void *>(signaler));
    // An index past the class's methods comes back reduced by their count.
    const int past = staticMeta->methodCount() + 5;
    // The result is 5. Each level of qt_metacall subtracts its own number of methods and handles
    // only what then falls within its range, so nothing is invoked here and the null argument
    // array is not read.
    QCOMPARE((signaler->*metacall)(QMetaObject::InvokeMetaMethod, past, nullptr),
             past - staticMeta->methodCount());

    QCOMPARE(EventSignaler::tr("untranslated", nullptr), QStringLiteral("untranslated"));
    // With no translation found, the source text comes back, but %n is still replaced by the
    // count, here 3.
    QCOMPARE(tr3("%n files", nullptr, 3), QStringLiteral("3 files"));
    QCOMPARE(trUtf8Two, QStringLiteral("caf\u00e9"));
    QCOMPARE(trUtf83("%n caf\xc3\xa9s", nullptr, 2), QStringLiteral("2 caf\u00e9s"));
}

void tst_Interface::eventSignalerMetaObject()
{
    // What moc generates for the class: its name, one private slot, nothing else of its own.
    using Marrow::EventSignaler;
    const QMetaObject &meta = EventSignaler::staticMetaObject;
    QCOMPARE(meta.className(), "Marrow::EventSignaler");
    QCOMPARE(meta.superClass(), &QObject::staticMetaObject);
    // methodCount includes inherited methods and methodOffset is the number of inherited ones, so
    // the difference is what the class adds. The property, enumerator and class info checks below
    // use the same idea: count equal to offset means none of its own.
    QCOMPARE(meta.methodCount() - meta.methodOffset(), 1);
    const QMetaMethod slot = meta.method(meta.methodOffset());
    QCOMPARE(slot.methodSignature(), QByteArray("SubjectDestroyed()"));
    QCOMPARE(slot.methodType(), QMetaMethod::Slot);
    QCOMPARE(slot.access(), QMetaMethod::Private);
    QCOMPARE(slot.parameterCount(), 0);
    QCOMPARE(slot.typeName(), "void");
    QCOMPARE(slot.tag(), "");
    QCOMPARE(meta.propertyCount(), meta.propertyOffset());
    QCOMPARE(meta.enumeratorCount(), meta.enumeratorOffset());
    QCOMPARE(meta.classInfoCount(), meta.classInfoOffset());
    // Counts only constructors marked Q_INVOKABLE, not ordinary C++ ones.
    QCOMPARE(meta.constructorCount(), 0);

    // qt_metacall: the class's own method 0 is the slot, and an index comes back reduced by the
    // class's one method.
    QObject subject;
    EventSignaler signaller(&subject, QEvent::User);
    QCOMPARE(signaller.metaObject(), &meta);
    const int own = meta.methodOffset();
    // QObject's part first takes off own, leaving 1; the class then takes off its single method,
    // leaving 0. A result of zero or more means that the index was not handled.
    QCOMPARE(signaller.qt_metacall(QMetaObject::InvokeMetaMethod, own + 1, nullptr), 0);
    // Here 0 is left after QObject's part, so the slot SubjectDestroyed really runs, and taking
    // off one more gives -1, the sign of a handled call. The slot has no parameters and returns
    // void, so a null argument array is enough.
    QCOMPARE(signaller.qt_metacall(QMetaObject::InvokeMetaMethod, own, nullptr), -1);
}

void tst_Interface::eventSignalerMetacast_data()
{
    QTest::addColumn<QByteArray>("name");
    // A separate flag is needed because constData() of a null QByteArray points to an empty string
    // and is not a null pointer, so the name column alone cannot express a null name.
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<bool>("yieldsObject");
    QTest::newRow("own class") << QByteArray("Marrow::EventSignaler") << false << true;
    QTest::newRow("QObject") << QByteArray("QObject") << false << true;
    // The cast compares whole names exactly, so a missing namespace or different letter case
    // yields null.
    QTest::newRow("no namespace") << QByteArray("EventSignaler") << false << false;
    QTest::newRow("other case") << QByteArray("marrow::eventsignaler") << false << false;
    QTest::newRow("other class") << QByteArray("QTimer") << false << false;
    QTest::newRow("null") << QByteArray() << true << false;
}

void tst_Interface::eventSignalerMetacast()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, isNull);
    QFETCH(bool, yieldsObject);
    // No subject is needed for casting, and a null one is accepted by the constructor.
    Marrow::EventSignaler signaller(nullptr, QEvent::User);
    void *const result = signaller.qt_metacast(isNull ? nullptr : name.constData());
    // QObject's cast gives the same address: QObject is the only base.
    QCOMPARE(result, yieldsObject ? static_cast<void *>(&signaller) : nullptr);
}

void tst_Interface::eventSignalerCopy()
{
    using MarrowTest::sendEvent;
    // The copy constructor and assignment are private but exported: reached here by their
    // exported names, as a binary client would, and observed through the public interface.
    // Both platforms mangle them alike (MinGW follows the Itanium C++ ABI).
#if defined(_WIN32) || defined(__ELF__)
    using Marrow::EventSignaler;
#if defined(_WIN32) && defined(__i386__)
    // Member functions take their object in ECX on 32-bit Windows. GCC applies thiscall to
    // a plain function pointer too, with a warning that it is meant for members.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
#define MARROW_MEMBER_CALL __attribute__((thiscall))
#else
#define MARROW_MEMBER_CALL
#endif
    using CopyConstructor = void(MARROW_MEMBER_CALL *)(void *, const EventSignaler &);
    using Assignment = void(MARROW_MEMBER_CALL *)(EventSignaler *, const EventSignaler &);
#undef MARROW_MEMBER_CALL
#if defined(_WIN32) && defined(__i386__)
#pragma GCC diagnostic pop
#endif
#if defined(_WIN32)
    const HMODULE library = GetModuleHandleW(L"" MARROW_LIBRARY_NAME);
    QVERIFY(library);
    const auto find = [library](const char *name) {
        // Casting to void pointer gives find the same result type as dlsym on the other branch, so
        // the code after the #endif serves both.
        return reinterpret_cast<void *>(GetProcAddress(library, name));
    };
#else
    const auto find = [](const char *name) { return dlsym(RTLD_DEFAULT, name); };
#endif
    // A constructor cannot be called through a C++ member pointer, so it is treated as a plain
    // function whose first argument is the memory to construct in. The null check must come before
    // the call.
    const auto construct
        = reinterpret_cast<CopyConstructor>(find(MarrowTest::ExportedNames::signallerCopy));
    QVERIFY(construct);
    const auto assign
        = reinterpret_cast<Assignment>(find(MarrowTest::ExportedNames::signallerAssign));
    QVERIFY(assign);

    QObject subject;
    Receiver receiver;
    EventSignaler source(&subject, QEvent::User);
    source.EventOccurred.connect(&receiver, &Receiver::onEvent);

    // Raw stack memory with the size and alignment of an EventSignaler; no object exists in it
    // until construct has run.
    alignas(EventSignaler) unsigned char storage[sizeof(EventSignaler)];
    construct(storage, source);
    // The array itself is only bytes. std::launder yields a pointer that may be used for the
    // object now living at that address.
    auto *const copy = std::launder(reinterpret_cast<EventSignaler *>(storage));
    // Only the destructor is called and nothing is freed, because the memory belongs to the stack
    // array.
    const auto destroyCopy = qScopeGuard([copy] { copy->~EventSignaler(); });
    // No receivers, no parent, and not installed on the source's subject.
    QVERIFY(copy->EventOccurred.empty());
    QVERIFY(!copy->parent());
    Receiver copyReceiver;
    copy->EventOccurred.connect(&copyReceiver, &Receiver::onEvent);
    // Both types are sent because the copy reacts to None and the source to User. The source
    // reports the first event and ignores the second; had the copy been installed on subject, the
    // second would have reached copyReceiver.
    sendEvent(&subject, QEvent::User);
    sendEvent(&subject, QEvent::None);
    QCOMPARE(receiver.calls, 1);
    QCOMPARE(copyReceiver.calls, 0);
    // Its event type is 0: installed on an object, it passes on events of type None only.
    QObject other;
    other.installEventFilter(copy);
    sendEvent(&other, QEvent::User);
    QCOMPARE(copyReceiver.calls, 0);
    sendEvent(&other, QEvent::None);
    QCOMPARE(copyReceiver.calls, 1);
    QCOMPARE(copyReceiver.lastWatched, &other);

    // Assignment changes neither side.
    assign(&source, *copy);
    // After assigning in both directions the same four events are sent. The source's count goes
    // from 1 to 2 for the User event on subject, and the copy's from 1 to 2 for the None event on
    // other, so each keeps its own receivers and its own watched object.
    assign(copy, source);
    sendEvent(&subject, QEvent::User);
    sendEvent(&subject, QEvent::None);
    sendEvent(&other, QEvent::User);
    sendEvent(&other, QEvent::None);
    QCOMPARE(receiver.calls, 2);
    QCOMPARE(copyReceiver.calls, 2);
    QCOMPARE(copyReceiver.lastType, QEvent::None);
#else
    // The test is reported as skipped rather than passed on such platforms.
    QSKIP("the private copy constructor and assignment are looked up by name in the dynamic "
          "symbols (ELF) or the export table (Windows), neither of which this platform has");
#endif
}

void tst_Interface::uriConversion()
{
    QUrl (*const toQUrl)(const Basalt::URI &) = &Marrow::UriToQUrl;
    Basalt::URI (*const toUri)(const QUrl &) = &Marrow::QUrlToUri;

    // The address has an encoded space, a query and a fragment. The text must keep "%20" as it is,
    // neither decoded to a space nor encoded again to "%2520", and the way back must give an equal
    // QUrl.
    const QUrl url(QStringLiteral("http://example.com/a%20b?q=1#top"));
    const Basalt::URI uri = toUri(url);
    QCOMPARE(uri.toString(), std::string("http://example.com/a%20b?q=1#top"));
    QCOMPARE(toQUrl(uri), url);
}

// Creates a QCoreApplication, which sendEvent relies on, without needing a display. The moc output
// is included afterwards because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(tst_Interface)
#include "tst_interface.moc"
