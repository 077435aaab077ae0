// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#include <Marrow/QFormat.h>

#include <Basalt/StringLoader.h>
#include <support/AllocationCounter.h>
#include <support/CountingRequired.h>
#include <support/DefaultLocale.h>

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QScopeGuard>
#include <QtTest/QtTest>

#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <thread>
#include <vector>

using Marrow::QFormat;

// Checks QFormat against QString::arg(), QTime::toString() and QLocale::toString(), which supply
// most of the expected texts; the others are literals. Slots ending in _data fill a table, and the
// slot of the same name runs once per row, fetches the columns and compares. Helper tables and
// functions between the slots build the calls, so that one row can stand for an overload, a set of
// values or a template. Two pieces of process-wide state run through the tests: the default
// locale, which a test sets before it formats, and QFormat::GLOBALIZED_ARGUMENT, which a test that
// assigns it puts back through a scope guard.
class tst_QFormat : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these slots by name and runs them in the order declared. A pair such as
    // fromText_data() and fromText() belongs together: renaming one alone leaves QFETCH without
    // its columns.
    void defaultTemplate();
    void fromText_data();
    void fromText();
    void sharesInsteadOfCopying();
    void selfAssignment();
    void copiesAreIndependent();
    void assignedGlobalizedArgument();
    void fromStringTable_data();
    void fromStringTable();
    void stringTableReadAtEveryConstruction();

    // The slots from here on cover arg() with one value: first numbers, characters and texts, then
    // dates and times.
    void sameAsQString_data();
    void sameAsQString();
    void eachValueReachesItsOwnOverload();
    void trailingParametersLeftOut_data();
    void trailingParametersLeftOut();
    void chainsFillMarkersInOrder();
    void withoutMarkers_data();
    void withoutMarkers();
    void wideStringAsQString_data();
    void wideStringAsQString();
    void defaultTemplateFollowsLocale();
    void invalidBaseRendersBaseTen_data();
    void invalidBaseRendersBaseTen();
    void doubleWithNumberOptions_data();
    void doubleWithNumberOptions();
    void pastQtsLimit_data();
    void pastQtsLimit();
    void time_data();
    void time();
    void dateIgnoresFormat();
    void dateFollowsLocale();
    void dateTime_data();
    void dateTime();
    void dateTimeEmptyHalvesKeepTheSpace();
    void dateTimeUsesGlobalizedArgument_data();
    void dateTimeUsesGlobalizedArgument();
    void dateTimeInItsOwnTimeSpec();
    void dateTimeNeverFills();
    void localeFormats_data();
    void localeFormats();
    void localeFormatsFollowTheDefaultLocale();
    void localeDateTimeInItsOwnZone();
    void localeFormatsOfInvalidValues();
    void badInput_data();
    void badInput();
    void sharedTextAcrossThreads();

    // From here on several values go in with one call: arg() with two to nine texts, then args()
    // with values of mixed types.
    void severalTextsAsQString_data();
    void severalTextsAsQString();
    void severalTextsKeepTheFieldWidth_data();
    void severalTextsKeepTheFieldWidth();
    void argsPerMarker_data();
    void argsPerMarker();
    void argsAsTheChain_data();
    void argsAsTheChain();
    void argsTextsAsQString_data();
    void argsTextsAsQString();
    void argsNeverReadsAValueAgain_data();
    void argsNeverReadsAValueAgain();
    void argsOnHugeInput_data();
    void argsOnHugeInput();
    void argsWritesNumbersAsArg_data();
    void argsWritesNumbersAsArg();
};

namespace {

// The two locales swap the grouping and the decimal character: 1234567.5 is 1.234.567,5 in one and
// 1,234,567.5 in the other. A "%L" text written under the wrong default locale therefore differs
// from the expected one.
const QLocale germany(QLocale::German, QLocale::Germany);
const QLocale unitedStates(QLocale::English, QLocale::UnitedStates);

// Which arg() a row of the differential table calls.
enum class Kind {
    // The values count up from 0 and index the table in kindName(), so a new one needs its name at
    // the same position there. It also needs a case in both().
    LongLong,
    ULongLong,
    Long,
    ULong,
    Int,
    UInt,
    Short,
    UShort,
    Double,
    Char,
    QChar,
    String,
    WString
};

const char *kindName(Kind kind)
{
    // Must list the names in the order of Kind, one for each value: Kind::Double is 8 and picks
    // "double", the ninth entry.
    static const char *const names[]
        = { "qlonglong", "qulonglong", "long", "ulong", "int",     "uint",   "short",
            "ushort",    "double",     "char", "QChar", "QString", "wstring" };
    return names[int(kind)];
}

// One row's parameters for whichever overload kind selects. Each overload uses part of them: base
// counts for the integers, real, format and precision for Double, text for String and WString. The
// rows fill this by position, so the order of the fields matters to each initializer in
// sameAsQString_data().
struct Arguments
{
    Kind kind;
    // Holds the value for the integer kinds and the character code for Char and QChar. both()
    // casts it to the type under test, so -1 stands for the largest value of the unsigned types
    // and 37 becomes '%'.
    qlonglong integer;
    double real;
    QString text;
    int fieldWidth;
    int base;
    char format;
    int precision;
    QChar fill;
};

// The same call on QFormat and on QString, as a pair of texts.
QPair<QString, QString> both(const QString &text, const Arguments &a)
{
    const QFormat format(text);
    const qlonglong n = a.integer;
    const int w = a.fieldWidth;
    const int b = a.base;
    const QChar &f = a.fill;
    // The casts choose the overload. n is a qlonglong, so without them the integer cases would all
    // land in the qlonglong overload and the narrower ones would go untested. QFormat and QString
    // get the same cast, so a value that is cut down is cut down alike on both sides.
    switch (a.kind) {
    case Kind::LongLong:
        return { format.arg(qlonglong(n), w, b, f), text.arg(qlonglong(n), w, b, f) };
    case Kind::ULongLong:
        return { format.arg(qulonglong(n), w, b, f), text.arg(qulonglong(n), w, b, f) };
    case Kind::Long:
        return { format.arg(long(n), w, b, f), text.arg(long(n), w, b, f) };
    case Kind::ULong:
        return { format.arg(static_cast<unsigned long>(n), w, b, f),
                 text.arg(static_cast<unsigned long>(n), w, b, f) };
    case Kind::Int:
        return { format.arg(int(n), w, b, f), text.arg(int(n), w, b, f) };
    case Kind::UInt:
        return { format.arg(uint(n), w, b, f), text.arg(uint(n), w, b, f) };
    case Kind::Short:
        return { format.arg(short(n), w, b, f), text.arg(short(n), w, b, f) };
    case Kind::UShort:
        return { format.arg(ushort(n), w, b, f), text.arg(ushort(n), w, b, f) };
    // The double overload takes format and precision where the integers take a base, so a.base
    // plays no part here.
    case Kind::Double:
        return { format.arg(a.real, w, a.format, a.precision, f),
                 text.arg(a.real, w, a.format, a.precision, f) };
    // Characters take neither a base nor a precision: the fill follows the field width directly.
    case Kind::Char:
        return { format.arg(char(n), w, f), text.arg(char(n), w, f) };
    case Kind::QChar:
        return { format.arg(QChar(ushort(n)), w, f), text.arg(QChar(ushort(n)), w, f) };
    case Kind::String:
        return { format.arg(a.text, w, f), text.arg(a.text, w, f) };
    case Kind::WString:
        // The reference is QString::arg() with the text the wide string was made from, so this
        // case checks the conversion from std::wstring together with the fill.
        return { format.arg(a.text.toStdWString(), w, f), text.arg(a.text, w, f) };
    }
    // Reached for a kind without a case above. The pair then holds two null texts, which compare
    // as equal, so a new Kind checks something only once it has its own case.
    return {};
}

} // namespace

// addColumn<Arguments>() and QFETCH need the type known to Qt's meta-type system. The macro
// specialises a Qt template, so it has to stand at global scope, outside the unnamed namespace,
// and ahead of the first use.
Q_DECLARE_METATYPE(Arguments)

void tst_QFormat::defaultTemplate()
{
    // The tests that assign this static put the same "%L1" back, so a change of the default has to
    // be made in their guards as well.
    QCOMPARE(QFormat::GLOBALIZED_ARGUMENT, QStringLiteral("%L1"));
    const QFormat format;
    // Both conversion operators have to hand out the template as it stands, with its marker
    // unfilled.
    QCOMPARE(QString(format), QStringLiteral("%L1"));
    QCOMPARE(std::wstring(format), std::wstring(L"%L1"));
}

void tst_QFormat::fromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QStringLiteral("%1 of %2 files");
    QTest::newRow("empty") << QString(QLatin1String(""));
    QTest::newRow("null") << QString();
    QTest::newRow("non-ASCII") << QStringLiteral("Größe: %L1 €");
    // Outside the basic plane, one character takes two UTF-16 units in a QString, while a wchar_t
    // may have 16 or 32 bits. The row shows that the conversion to std::wstring agrees with Qt's
    // on either kind of platform.
    QTest::newRow("non-BMP") << QString::fromUcs4(U"\U0001F600 %1");
    QTest::newRow("no markers") << QStringLiteral("no markers here");
}

void tst_QFormat::fromText()
{
    QFETCH(QString, text);
    // The second constructor argument is tried both ways, and neither value may change the text.
    for (const bool flag : { true, false }) {
        const QFormat format(text, flag);
        const QString back = format;
        QCOMPARE(back, text);
        // QCOMPARE takes a null and an empty QString as equal, so the line before would not notice
        // one turning into the other.
        QCOMPARE(back.isNull(), text.isNull());
        QCOMPARE(std::wstring(format), text.toStdWString());
    }
}

void tst_QFormat::sharesInsteadOfCopying()
{
    // repeated() builds its result on the heap, while the literal's characters lie in static
    // storage. Copying this text would take an allocation and give another data pointer, which are
    // the two things checked below.
    const QString text = QStringLiteral("%1 shared %2").repeated(4);
    // Warm up anything Qt or the runtime set up lazily before counting.
    {
        const QString warm = QFormat(text);
    }

    // Counting covers exactly the steps that should share: construction from a QString, copy
    // construction, assignment and the conversion back. No checks stand in between, since Qt Test
    // may allocate for its own purposes.
    MarrowTest::AllocationCounter allocations;
    const QFormat fromText(text);
    const QFormat copy(fromText);
    // Starts from a null text, so that building the target of the assignment needs no memory for
    // characters and the count stays that of the sharing steps.
    QFormat assigned(QString(), false);
    assigned = copy;
    const QString back = assigned;
    // Read before the first check for the same reason as above: what the comparisons below
    // allocate must not be counted.
    const long long allocated = allocations.count();

    // back has passed through fromText, copy and assigned. If one of these had made a deep copy,
    // it would no longer share its data with text.
    QVERIFY(back.isSharedWith(text));
    QCOMPARE(back.constData(), text.constData());
    QCOMPARE(QString(fromText).constData(), text.constData());
    QCOMPARE(QString(copy).constData(), text.constData());
    // Stands after the sharing checks, so those run in a build that does not count allocations
    // too; only the comparison of the count depends on it.
    MARROW_REQUIRE_COUNTING(MarrowTest::AllocationCounter::available(),
                            "allocation counting is off in this build; sharing was checked");
    QCOMPARE(allocated, 0);
}

void tst_QFormat::selfAssignment()
{
    const QString text = QStringLiteral("%1 self").repeated(2);
    QFormat format(text);
    // Goes through a second name because compilers may warn about a plain format = format. It is
    // the same object either way.
    QFormat &same = format;
    QCOMPARE(&(format = same), &format);
    QCOMPARE(QString(format), text);
    // The text has to survive with its data still shared: an assignment that released the old text
    // before taking the new one would lose it here.
    QVERIFY(QString(format).isSharedWith(text));
}

void tst_QFormat::copiesAreIndependent()
{
    QString source = QStringLiteral("%1 source");
    const QFormat format(source);
    // append() detaches source from the data it shares with format, so the change stays in source.
    source.append(QStringLiteral(" changed"));
    QCOMPARE(QString(format), QStringLiteral("%1 source"));

    QString taken = format;
    // The non-const operator[] detaches taken before the write, so '#' replaces '%' in taken
    // alone.
    taken[0] = QLatin1Char('#');
    QCOMPARE(QString(format), QStringLiteral("%1 source"));

    QFormat assigned(QStringLiteral("old"));
    const QFormat copy(assigned);
    // The assignment gives assigned another text; copy was made before and has to keep "old", even
    // though the two shared their data until now.
    assigned = format;
    QCOMPARE(QString(copy), QStringLiteral("old"));
    QCOMPARE(QString(assigned), QStringLiteral("%1 source"));
}

void tst_QFormat::assignedGlobalizedArgument()
{
    const QFormat before;
    // QCOMPARE returns from the function when it fails, so a plain assignment at the end could be
    // skipped and later tests would then start from "[%1]". The guard runs on each way out.
    const auto restore = qScopeGuard([] { QFormat::GLOBALIZED_ARGUMENT = QStringLiteral("%L1"); });
    QFormat::GLOBALIZED_ARGUMENT = QStringLiteral("[%1]");
    const QFormat after;
    QCOMPARE(QString(after), QStringLiteral("[%1]"));
    // The template is read when an object is constructed, so before keeps "%L1" although the
    // static has changed since.
    QCOMPARE(QString(before), QStringLiteral("%L1"));
}

void tst_QFormat::fromStringTable_data()
{
    QTest::addColumn<unsigned int>("id");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("text");
    // The u suffix gives the ids the column's type; QTest checks that the type of a value matches
    // that of its column.
    QTest::newRow("plain") << 1u << true << QStringLiteral("Saved %1 files");
    QTest::newRow("non-BMP") << 2u << true << QString::fromUcs4(U"\U0001D11E %L1");
    QTest::newRow("stored empty") << 3u << true << QString();
    // With a 32-bit unsigned int this id has all bits set and would be -1 as an int, so it shows
    // that the id is carried through without a change of sign.
    QTest::newRow("largest id") << 0xFFFFFFFFu << true << QStringLiteral("last");
    // Not stored at all: the text is expected to be empty, just as for the id whose stored text is
    // empty.
    QTest::newRow("unknown id") << 4242u << false << QString();
}

void tst_QFormat::fromStringTable()
{
    QFETCH(unsigned int, id);
    QFETCH(bool, stored);
    QFETCH(QString, text);
    auto &table = Basalt::StringLoader::Instance();
    if (stored)
        table.SetString(id, text.toStdWString());
    // The table is a single shared instance, so an entry left behind would be visible to later
    // rows and tests. The removal also runs for the row that stored nothing.
    const auto cleanup = qScopeGuard([&] { table.RemoveString(id); });

    for (const bool flag : { true, false }) {
        const QFormat format(id, flag);
        QCOMPARE(QString(format), text);
        QCOMPARE(std::wstring(format), text.toStdWString());
    }
}

void tst_QFormat::stringTableReadAtEveryConstruction()
{
    auto &table = Basalt::StringLoader::Instance();
    const auto cleanup = qScopeGuard([&] { table.RemoveString(7); });
    table.SetString(7, L"first %1");
    // The text is looked up here, once. first keeps "first %1" when the entry is replaced by
    // "second %1" below and when it is removed altogether.
    const QFormat first(7u);
    table.SetString(7, L"second %1");
    const QFormat second(7u);
    table.RemoveString(7);
    // The id was known a moment ago; after the removal a new object has to come out empty instead
    // of with a remembered text.
    const QFormat removed(7u);
    QCOMPARE(QString(first), QStringLiteral("first %1"));
    QCOMPARE(QString(second), QStringLiteral("second %1"));
    QVERIFY(QString(removed).isEmpty());
}

void tst_QFormat::sameAsQString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Arguments>("arguments");

    // arg() fills the lowest-numbered marker wherever it occurs, in both kinds: 5 turns "%2 %1 %L1
    // %3" into "%2 5 5 %3". The three texts thus cover the plain form, the localised form and both
    // at once among markers that stay.
    const QString texts[]
        = { QStringLiteral("%1"), QStringLiteral("<%L1>"), QStringLiteral("%2 %1 %L1 %3") };
    // No field, a field that most texts overflow, one padded on the left and one padded on the
    // right.
    const int widths[] = { 0, 1, 6, -6 };
    // Qt treats '0' as a fill for numbers in its own way: -42 in a field of 6 becomes -00042, with
    // the zeros behind the sign. U+2007 lies outside Latin-1, so it would not survive a passage
    // through char.
    const QChar fills[] = { QLatin1Char(' '), QLatin1Char('0'), QChar(0x2007) };
    // Adds one row per text for the same arguments. The tag names width, fill and text on top of
    // what, so a failing row can be told from its neighbours.
    const auto row = [&](const Arguments &a, const QByteArray &what) {
        for (const QString &text : texts) {
            const QByteArray tag = what + " w" + QByteArray::number(a.fieldWidth) + " fill U+"
                + QByteArray::number(a.fill.unicode(), 16) + " in " + text.toUtf8();
            QTest::newRow(tag.constData()) << text << a;
        }
    };

    // The lowest and the highest value of each type and one in between. They are held as qlonglong
    // and cast back by both(), which is why the top of the 64-bit unsigned types is written as -1:
    // it does not fit a qlonglong.
    const struct
    {
        Kind kind;
        qlonglong values[3];
    } integers[] = {
        { Kind::LongLong, { LLONG_MIN, -1234567, LLONG_MAX } },
        { Kind::ULongLong, { 0, 1234567, -1 } }, // -1: the largest qulonglong
        { Kind::Long, { LONG_MIN, -42, LONG_MAX } },
        { Kind::ULong, { 0, 1234567, -1 } },
        { Kind::Int, { INT_MIN, -1234567, INT_MAX } },
        { Kind::UInt, { 0, 1234567, UINT_MAX } },
        { Kind::Short, { SHRT_MIN, -1, SHRT_MAX } },
        { Kind::UShort, { 0, 4242, USHRT_MAX } },
    };
    for (const auto &type : integers) {
        for (const qlonglong value : type.values) {
            // 2 and 36 are the ends of the range of bases Qt accepts; 10 is the base in which "%L"
            // groups digits.
            for (const int base : { 10, 2, 16, 36 }) {
                for (const int width : widths) {
                    for (const QChar fill : fills) {
                        const Arguments a{ type.kind, value, 0, {}, width, base, 'g', -1, fill };
                        row(a,
                            QByteArray(kindName(type.kind)) + ' ' + QByteArray::number(value)
                                + " base " + QByteArray::number(base));
                    }
                }
            }
        }
    }

    const double reals[] = { 0.0,
                             -0.0,
                             1234567.891,
                             -1.5e-7,
                             1e300,
                             5e-324,
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN() };
    for (const double value : reals) {
        for (const char format : { 'g', 'G', 'e', 'E', 'f', 'F' }) {
            for (const int precision : { -1, 0, 3, 17, -128 }) {
                for (const int width : widths) {
                    // Picks one fill per combination instead of running all three. The 128 lifts
                    // the lowest precision to 0: precision 3 and width 1 give 132 % 3 = 0, a
                    // space. The smallest sum is -6, and -6 % 3 is 0. A precision below -128, or a
                    // negative width that is no multiple of 3, could make the index negative.
                    const QChar fill = fills[(precision + 128 + width) % 3];
                    const Arguments a{ Kind::Double, 0,      value,     {},  width,
                                       10,           format, precision, fill };
                    row(a,
                        "double " + QByteArray::number(value, 'g', 17) + ' ' + format + " prec "
                            + QByteArray::number(precision));
                }
            }
        }
    }

    for (const int width : widths) {
        for (const QChar fill : fills) {
            for (const qlonglong c : { 97, 37, 48, -23 /* a, %, 0, Latin-1 e acute */ }) {
                row({ Kind::Char, c, 0, {}, width, 10, 'g', -1, fill },
                    "char " + QByteArray::number(c));
                // The mask makes this the same character as in the char row: -23 & 0xff is 233,
                // U+00E9, while both() would turn a bare -23 into U+FFE9.
                row({ Kind::QChar, c & 0xff, 0, {}, width, 10, 'g', -1, fill },
                    "QChar " + QByteArray::number(c & 0xff));
            }
            // The euro sign lies beyond Latin-1, so this row exists for QChar alone; a char cannot
            // hold it.
            row({ Kind::QChar, 0x20AC, 0, {}, width, 10, 'g', -1, fill }, "QChar euro");
            // The same texts go through both overloads. "%1 nested" puts a marker into the result,
            // which has to stay there unfilled, as it does with QString.
            for (const Kind kind : { Kind::String, Kind::WString }) {
                const QString strings[]
                    = { QString(), QStringLiteral("text"), QStringLiteral("%1 nested"),
                        QString::fromUcs4(U"non-BMP \U0001F600") };
                for (const QString &value : strings) {
                    row({ kind, 0, 0, value, width, 10, 'g', -1, fill },
                        QByteArray(kindName(kind)) + " \"" + value.toUtf8() + '"');
                }
            }
        }
    }
}

void tst_QFormat::sameAsQString()
{
    QFETCH(QString, text);
    QFETCH(Arguments, arguments);
    // Set before both() runs, because the "%L" markers take their separators from the default
    // locale at the time of the call. With Germany, 1234567 differs between "%1" and "%L1", so a
    // mix-up of the two kinds shows.
    MARROW_USE_LOCALE(germany);

    const auto [ours, qts] = both(text, arguments);
    QCOMPARE(ours, qts);
}

void tst_QFormat::eachValueReachesItsOwnOverload()
{
    const QFormat format(QStringLiteral("%1"));
    // Each value is chosen so that a neighbouring overload would print another number: read as a
    // short, 65535 would come out as -1.
    QCOMPARE(QString(format.arg(static_cast<unsigned short>(65535))), QStringLiteral("65535"));
    QCOMPARE(QString(format.arg(static_cast<short>(-1))), QStringLiteral("-1"));
    // The same idea one size up: passed on as an int, the largest unsigned int would print as -1.
    QCOMPARE(QString(format.arg(static_cast<unsigned int>(UINT_MAX))),
             QStringLiteral("4294967295"));
    // The size of long depends on the platform, so the expected text comes from QString::number()
    // instead of a literal.
    QCOMPARE(QString(format.arg(std::numeric_limits<long>::min())),
             QString::number(std::numeric_limits<long>::min()));
    QCOMPARE(QString(format.arg(std::numeric_limits<unsigned long>::max(), 0, 16)),
             QString::number(std::numeric_limits<unsigned long>::max(), 16));
    QCOMPARE(QString(format.arg(std::numeric_limits<unsigned long long>::max())),
             QStringLiteral("18446744073709551615"));
    QCOMPARE(QString(format.arg(LLONG_MIN)), QStringLiteral("-9223372036854775808"));
    // char is a character, not a number; QChar likewise.
    QCOMPARE(QString(format.arg('A')), QStringLiteral("A"));
    QCOMPARE(QString(format.arg(QChar(0x41))), QStringLiteral("A"));
    // A char is read as Latin-1: -23 is the byte 0xE9, which is U+00E9. Where char is signed,
    // taking the value as a QChar code without going through the byte would give U+FFE9.
    QCOMPARE(QString(format.arg(char(-23))), QString(QChar(0xE9)));
    QCOMPARE(QString(format.arg(1.5)), QStringLiteral("1.5"));
    // Qt's defaults: field width 0, base 10, 'g', precision -1 (6 digits), a space as fill.
    QCOMPARE(QString(format.arg(1234567.891)), QStringLiteral("1.23457e+06"));
    // The 7 is the value and the 3 the field width, so two spaces go in front. With two ints in a
    // row, swapped parameters would still compile.
    QCOMPARE(QString(QFormat(QStringLiteral("[%1]")).arg(7, 3)), QStringLiteral("[  7]"));
    QCOMPARE(QString(QFormat(QStringLiteral("[%1]")).arg(QStringLiteral("ab"), -4)),
             QStringLiteral("[ab  ]"));
}

namespace {

using Call = std::function<QFormat(const QFormat &)>;

// The rows of one integer type: the value 20 alone, with a field width, with a base.
template<typename Integer> void addIntegerDefaultRows(const char *type)
{
    // Puts the type in front of each tag; the function runs once for each of eight types, whose
    // rows would otherwise have the same names.
    const auto tag = [type](const char *call) { return QByteArray(type) + call; };
    QTest::newRow(tag(" alone").constData())
        << Call([](const QFormat &f) { return f.arg(Integer(20)); }) << QStringLiteral("[20]");
    QTest::newRow(tag(", no base").constData())
        << Call([](const QFormat &f) { return f.arg(Integer(20), 4); }) << QStringLiteral("[  20]");
    // 20 is 14 in base 16, so the text shows that the third argument arrives as the base, and the
    // two spaces show that the field of 4 is still filled with the default.
    QTest::newRow(tag(", no fill").constData())
        << Call([](const QFormat &f) { return f.arg(Integer(20), 4, 16); })
        << QStringLiteral("[  14]");
}

} // namespace

// Makes the function type usable as a column, under the same conditions as for Arguments: at
// global scope and before the first addColumn<Call>().
Q_DECLARE_METATYPE(Call)

void tst_QFormat::trailingParametersLeftOut_data()
{
    // Qt's defaults: field width 0, base 10, 'g', precision -1 (6 digits), a space as fill.
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("expected");
    // One instantiation per integer overload, because default arguments belong to each declaration
    // separately and one of them could differ without the others.
    addIntegerDefaultRows<qlonglong>("qlonglong");
    addIntegerDefaultRows<qulonglong>("qulonglong");
    addIntegerDefaultRows<long>("long");
    addIntegerDefaultRows<unsigned long>("unsigned long");
    addIntegerDefaultRows<int>("int");
    addIntegerDefaultRows<unsigned int>("unsigned int");
    addIntegerDefaultRows<short>("short");
    addIntegerDefaultRows<unsigned short>("unsigned short");
    QTest::newRow("double alone") << Call([](const QFormat &f) { return f.arg(1234567.891); })
                                  << QStringLiteral("[1.23457e+06]");
    QTest::newRow("double, no format")
        << Call([](const QFormat &f) { return f.arg(0.5, 5); }) << QStringLiteral("[  0.5]");
    // With 'f' the default precision means six decimals, hence 0.500000, whereas with 'g' it means
    // six significant digits.
    QTest::newRow("double, no precision")
        << Call([](const QFormat &f) { return f.arg(0.5, 0, 'f'); })
        << QStringLiteral("[0.500000]");
    QTest::newRow("double, no fill") << Call([](const QFormat &f) { return f.arg(0.5, 5, 'f', 2); })
                                     << QStringLiteral("[ 0.50]");
    QTest::newRow("char alone") << Call([](const QFormat &f) { return f.arg('A'); })
                                << QStringLiteral("[A]");
    QTest::newRow("char, no fill")
        << Call([](const QFormat &f) { return f.arg('A', 3); }) << QStringLiteral("[  A]");
    QTest::newRow("QChar alone") << Call([](const QFormat &f) { return f.arg(QChar(0x42)); })
                                 << QStringLiteral("[B]");
    // A negative width aligns to the left, so the two spaces follow the character.
    QTest::newRow("QChar, no fill")
        << Call([](const QFormat &f) { return f.arg(QChar(0x42), -3); }) << QStringLiteral("[B  ]");
    QTest::newRow("QString alone, null")
        << Call([](const QFormat &f) { return f.arg(QString()); }) << QStringLiteral("[]");
    QTest::newRow("QString alone")
        << Call([](const QFormat &f) { return f.arg(QStringLiteral("ab")); })
        << QStringLiteral("[ab]");
    QTest::newRow("QString, no fill")
        << Call([](const QFormat &f) { return f.arg(QStringLiteral("ab"), 4); })
        << QStringLiteral("[  ab]");
    QTest::newRow("wstring alone, empty")
        << Call([](const QFormat &f) { return f.arg(std::wstring()); }) << QStringLiteral("[]");
    QTest::newRow("wstring alone")
        << Call([](const QFormat &f) { return f.arg(std::wstring(L"ab")); })
        << QStringLiteral("[ab]");
    QTest::newRow("wstring, no fill")
        << Call([](const QFormat &f) { return f.arg(std::wstring(L"ab"), -4); })
        << QStringLiteral("[ab  ]");
}

void tst_QFormat::trailingParametersLeftOut()
{
    QFETCH(Call, call);
    QFETCH(QString, expected);
    // "[%1]" itself asks for no locale; the scope merely makes the surroundings the same on each
    // machine.
    MARROW_USE_LOCALE(unitedStates);
    QCOMPARE(QString(call(QFormat(QStringLiteral("[%1]")))), expected);
}

void tst_QFormat::chainsFillMarkersInOrder()
{
    MARROW_USE_LOCALE(unitedStates);
    const QString text = QStringLiteral("%2 files in %1, %L3 bytes");
    const QFormat format(text);
    // The lowest number is filled, not the leftmost marker: 12 goes to %1 although %2 comes first
    // in the text.
    const QFormat first = format.arg(12);
    const QFormat second = first.arg(QStringLiteral("/tmp"));
    // Only "%L3" asks for the locale, so the last value is grouped as 1,234,567.5 while 12 was
    // written plainly.
    const QFormat third = second.arg(1234567.5, 0, 'f', 1);
    // arg() returns a new object each time. The template and the intermediate steps keep their
    // texts and can be filled again with other values.
    QCOMPARE(QString(format), text);
    QCOMPARE(QString(first), QStringLiteral("%2 files in 12, %L3 bytes"));
    QCOMPARE(QString(second), QStringLiteral("/tmp files in 12, %L3 bytes"));
    QCOMPARE(QString(third), QStringLiteral("/tmp files in 12, 1,234,567.5 bytes"));
}

void tst_QFormat::withoutMarkers_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("no markers") << QStringLiteral("nothing to fill");
    QTest::newRow("empty") << QString(QLatin1String(""));
    QTest::newRow("null") << QString();
    QTest::newRow("lone percent") << QStringLiteral("100% %");
    // Qt does take 0 as a marker number, so this row is filled rather than left alone: 5 gives "5
    // 5".
    QTest::newRow("marker zero") << QStringLiteral("%0 %L0");
    // At most two digits belong to a marker, so this is marker 10 followed by a plain 0, and 5
    // gives "50".
    QTest::newRow("marker beyond 99") << QStringLiteral("%100");
}

void tst_QFormat::withoutMarkers()
{
    QFETCH(QString, text);
    const QFormat format(text);
    // Where the text has no marker, QString::arg() returns it unchanged and logs a warning. The
    // comparison with QString covers that case as well as the rows that do get filled.
    QCOMPARE(QString(format.arg(5)), text.arg(5));
    QCOMPARE(QString(format.arg(QStringLiteral("x"))), text.arg(QStringLiteral("x")));
    // The date arrives in the short format of the current default locale. Both sides read that
    // locale, so the test does not need to set one.
    QCOMPARE(QString(format.arg(QDate(2024, 3, 5))),
             text.arg(QLocale().toString(QDate(2024, 3, 5), QLocale::ShortFormat)));
    QCOMPARE(QString(format), text);
}

void tst_QFormat::wideStringAsQString_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("empty") << QString();
    QTest::newRow("ASCII") << QStringLiteral("plain");
    QTest::newRow("non-BMP") << QString::fromUcs4(U"\U0001D11E clef");
    QTest::newRow("markers inside") << QStringLiteral("%1%2");
}

void tst_QFormat::wideStringAsQString()
{
    QFETCH(QString, value);
    const QFormat format(QStringLiteral("<%1|%2>"));
    for (const int width : { 0, 8, -8 }) {
        // The template has a second marker and one value holds markers, yet a single call fills %1
        // alone: with a width of 8, "%1%2" gives "<....%1%2|%2>" on both sides.
        QCOMPARE(QString(format.arg(value.toStdWString(), width, QLatin1Char('.'))),
                 QString(format.arg(value, width, QLatin1Char('.'))));
    }
    QCOMPARE(QString(format.arg(std::wstring())), QStringLiteral("<|%2>"));
}

void tst_QFormat::defaultTemplateFollowsLocale()
{
    MarrowTest::DefaultLocale locale(germany);
    // When isAsked() is false the test ends here with the text of mismatch(), instead of failing
    // further down on a separator that looks like a formatting error.
    QVERIFY2(locale.isAsked(), qPrintable(locale.mismatch()));
    // Built once and used under both locales. The object holds just the template; separators are
    // looked up by each arg() call.
    const QFormat format;
    QCOMPARE(QString(format.arg(1234567)), QStringLiteral("1.234.567"));
    QCOMPARE(QString(format.arg(1234.5)), QStringLiteral("1.234,5"));
    QCOMPARE(QString(format.arg(1234567, 0, 16)), QStringLiteral("12d687")); // L ignored
    // Texts are inserted as they are, even through "%L1": digits in a string get no grouping.
    QCOMPARE(QString(format.arg(QStringLiteral("1234567"))), QStringLiteral("1234567"));

    locale.set(unitedStates);
    QVERIFY2(locale.isAsked(), qPrintable(locale.mismatch()));
    QCOMPARE(QString(format.arg(1234567)), QStringLiteral("1,234,567"));
    QCOMPARE(QString(format.arg(1234.5)), QStringLiteral("1,234.5"));
    // The locale change and the calls above must leave the template itself alone.
    QCOMPARE(QString(format), QStringLiteral("%L1"));
}

void tst_QFormat::invalidBaseRendersBaseTen_data()
{
    // The valid bases run from 2 to 36. The rows take the neighbours on both sides, zero, negative
    // values and the ends of int, all of which must print as base 10.
    QTest::addColumn<int>("base");
    QTest::newRow("1") << 1;
    QTest::newRow("0") << 0;
    QTest::newRow("37") << 37;
    QTest::newRow("-1") << -1;
    QTest::newRow("-16") << -16;
    QTest::newRow("INT_MIN") << INT_MIN;
    QTest::newRow("INT_MAX") << INT_MAX;
}

void tst_QFormat::invalidBaseRendersBaseTen()
{
    QFETCH(int, base);
    MARROW_USE_LOCALE(germany);
    const QString text = QStringLiteral("[%1|%L2]");
    const QFormat format(text);
    // The parameter is auto so that each call below keeps its type and reaches its own overload.
    // The first arg() fills "%1" right-aligned with '*', the second "%L2" left-aligned with
    // spaces: -1234567 gives "[****-1234567|-1.234.567  ]". QString is given base 10 for
    // comparison, never the invalid one.
    const auto check = [&](auto value) {
        const QString expected = text.arg(value, 12, 10, QLatin1Char('*')).arg(value, -12, 10);
        QCOMPARE(QString(format.arg(value, 12, base, QLatin1Char('*')).arg(value, -12, base)),
                 expected);
    };
    check(qlonglong(-1234567));
    check(qulonglong(1234567));
    check(long(-1234567));
    check(static_cast<unsigned long>(1234567));
    check(int(-1234567));
    check(uint(1234567));
    check(short(-12345));
    check(ushort(12345));
    QCOMPARE(QString(format), text);
}

void tst_QFormat::doubleWithNumberOptions_data()
{
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<char>("format");
    QTest::addColumn<int>("precision");

    // Number options belong to the locale and change the "%L" text: trailing zeros pad the
    // decimals up to the precision, and the others drop group separators and the leading zero of
    // the exponent.
    const struct
    {
        const char *name;
        QLocale::NumberOptions options;
    } optionSets[] = {
        { "trailing zeros", QLocale::IncludeTrailingZeroesAfterDot },
        { "trailing zeros, no group, short exponent",
          QLocale::IncludeTrailingZeroesAfterDot | QLocale::OmitGroupSeparator
              | QLocale::OmitLeadingZeroInExponent },
        { "no group, short exponent",
          QLocale::OmitGroupSeparator | QLocale::OmitLeadingZeroInExponent },
    };
    // A short decimal without an exact binary form, the largest magnitude with its 309 digits
    // before the point, the smallest positive double, a number long enough for grouping, and
    // infinity, which has no digits to pad.
    const double values[] = { 0.1, -1.7976931348623157e308, 5e-324, 1234567.5,
                              std::numeric_limits<double>::infinity() };
    const QString texts[]
        = { QStringLiteral("%1"), QStringLiteral("<%L1>"), QStringLiteral("%2 %L1 %1") };
    for (const auto &set : optionSets) {
        for (const QString &text : texts) {
            // 'x' is not a floating-point format; it is here to show that QFormat and QString
            // agree on unknown letters too.
            for (const char format : { 'g', 'G', 'e', 'E', 'f', 'F', 'x' }) {
                for (const double value : values) {
                    // 1101 is just past every double's digits, where 'g' used to be cut off.
                    for (const int precision : { 17, 1101, 70000 }) {
                        // The template goes in as an argument and not as part of the printf-style
                        // format, so its own percent signs are not interpreted. In the literal tag
                        // further down the percent is doubled for the same reason.
                        QTest::addRow("%s, %s, %c, %s, precision %d", set.name, qPrintable(text),
                                      format, QByteArray::number(value, 'g', 17).constData(),
                                      precision)
                            << int(set.options) << text << value << format << precision;
                    }
                }
            }
        }
        // A text of a million zeros is still Qt's to return.
        QTest::addRow("%s, <%%L1>, g, 0.1, precision 2^20", set.name)
            << int(set.options) << QStringLiteral("<%L1>") << 0.1 << 'g' << (1 << 20);
    }
}

void tst_QFormat::doubleWithNumberOptions()
{
    QFETCH(int, options);
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(char, format);
    QFETCH(int, precision);
    // A copy, because setNumberOptions() changes the object and germany is shared with the other
    // tests.
    QLocale locale = germany;
    // The options travel through the table as an int and become flags again here, so the column
    // needs no meta-type of its own.
    locale.setNumberOptions(QLocale::NumberOptions(options));
    MARROW_USE_LOCALE(locale);

    const QFormat marrow(text);
    QCOMPARE(QString(marrow.arg(value, 0, format, precision)),
             text.arg(value, 0, format, precision));
    // Left alignment with a visible fill: a text shorter than 9 characters gets asterisks behind
    // it, a longer one must come out unshortened.
    QCOMPARE(QString(marrow.arg(value, -9, format, precision, QLatin1Char('*'))),
             text.arg(value, -9, format, precision, QLatin1Char('*')));
    QCOMPARE(QString(marrow), text);
}

namespace {

// The first precision at which QString::arg(double) aborts, throws or writes garbage instead
// of returning, as measured for each Qt major.
constexpr int intMax = std::numeric_limits<int>::max();
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
// The rows of pastQtsLimit_data() pass these to QFormat as precisions. QString::arg() itself is
// not called with them; where a text is expected, it is asked for a precision of 5000 instead.
constexpr int limitE = intMax - 1;
constexpr int limitG = intMax;
constexpr int limitF = intMax - 5; // whole part below 10^5
constexpr int limitFSixDigits = intMax - 6; // 10^5 to 2^19
constexpr int limitFLarge = intMax - 308; // above 2^19, below 10^308
// For 'f' the limit falls as the whole part gets longer, here from intMax - 5 below 10^5 to intMax
// - 309. A row therefore has to take the constant that matches the size of its value.
constexpr int limitFHuge = intMax - 309; // from 10^308: the double 1e308 lies just above it
constexpr int limitInf = intMax;
constexpr int limitNanF = intMax;
#else
// The same set of names for Qt 5 with other distances from intMax, so the rows further down need
// no version checks.
constexpr int limitE = intMax - 1;
constexpr int limitG = intMax - 1;
constexpr int limitF = intMax - 6;
constexpr int limitFSixDigits = intMax - 6;
constexpr int limitFLarge = intMax - 309;
constexpr int limitFHuge = intMax - 309;
constexpr int limitInf = intMax - 1;
constexpr int limitNanF = intMax - 6;
#endif
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
constexpr int limitInfF = intMax;
#else
// For infinity, 'f' has a limit of its own: with Qt 5 it lies 308 below limitInf, with Qt 6 the
// two are equal.
constexpr int limitInfF = intMax - 309;
#endif

} // namespace

void tst_QFormat::pastQtsLimit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<char>("format");
    QTest::addColumn<int>("precision");
    QTest::addColumn<bool>("trailingZeros");
    // True where std::bad_alloc is expected, false where the call has to return a text.
    // trailingZeros decides whether the locale gets the option that makes 'g' grow with the
    // precision.
    QTest::addColumn<bool>("throws");
    QTest::addColumn<int>("fieldWidth");

    const QString plain = QStringLiteral("[%1]");
    const QString localised = QStringLiteral("[%L1]");
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 'e' and 'f' always grow with the precision: 2^31 digits cannot be held.
    QTest::newRow("e at its limit") << plain << 1.5 << 'e' << limitE << false << true << 6;
    QTest::newRow("E at INT_MAX") << localised << -0.1 << 'E' << intMax << false << true << 6;
    QTest::newRow("f at its limit") << plain << 1.5 << 'f' << limitF << false << true << 6;
    QTest::newRow("F, 0, at its limit") << localised << 0.0 << 'F' << limitF << false << true << 6;
    QTest::newRow("x, read as f, at its limit")
        << plain << -0.1 << 'x' << limitF << false << true << 6;
    QTest::newRow("NUL, read as f, at INT_MAX")
        << plain << 1.5 << '\0' << intMax << false << true << 6;
    QTest::newRow("f, 10^5, at its limit")
        << localised << 100000.0 << 'f' << limitFSixDigits << false << true << 6;
    // 2^19 still uses the six-digit limit, while the next row with 2^19 + 1 has moved to
    // limitFLarge although it has six digits as well. The pair pins the step between the two
    // constants.
    QTest::newRow("f, 2^19, at its limit")
        << plain << 524288.0 << 'f' << limitFSixDigits << false << true << 6;
    QTest::newRow("f, 2^19 + 1, at its limit")
        << plain << 524289.0 << 'f' << limitFLarge << false << true << 6;
    QTest::newRow("f, 1e308, at its limit")
        << localised << 1e308 << 'f' << limitFLarge << false << true << 6;
    // The edges of the whole part's digit count: the double 1e308 has 309 digits before the
    // point, the one below it 308; 1e5 is exact.
    QTest::newRow("f, 1e308, at the limit of 309 digits")
        << plain << 1e308 << 'f' << limitFHuge << false << true << 6;
    QTest::newRow("F, -1e308, at the limit of 309 digits")
        << localised << -1e308 << 'F' << limitFHuge << false << true << 6;
    // nextafter() towards 0 gives the neighbouring double, whose whole part has one digit less. It
    // belongs to the lower range, so the higher limit applies.
    QTest::newRow("f, the double below 1e308, at its limit")
        << plain << std::nextafter(1e308, 0.0) << 'f' << limitFLarge << false << true << 6;
    QTest::newRow("f, the double below 1e5, at its limit")
        << plain << std::nextafter(1e5, 0.0) << 'f' << limitF << false << true << 6;
    QTest::newRow("f, largest double, at its limit")
        << plain << -1.7976931348623157e308 << 'f' << limitFHuge << false << true << 6;
    // 'g' stops growing past the digits of a double, unless the locale pads with zeros.
    QTest::newRow("g at its limit") << localised << 0.1 << 'g' << limitG << false << false << 6;
    QTest::newRow("G at INT_MAX") << plain << 5e-324 << 'G' << intMax << false << false << 6;
    QTest::newRow("g, trailing zeros, at its limit")
        << localised << 0.1 << 'g' << limitG << true << true << 6;
    QTest::newRow("G, trailing zeros, at INT_MAX")
        << localised << 1e300 << 'G' << intMax << true << true << 6;
    // Plain "%1" ignores the locale's number options, so the zeros are not added and the call
    // returns. The next row has a "%L1" as well, and that one marker is enough to make the call
    // throw.
    QTest::newRow("g, trailing zeros, %1 only")
        << plain << 0.1 << 'g' << limitG << true << false << 6;
    QTest::newRow("g, trailing zeros, %1 and %L1")
        << QStringLiteral("%1 %L1") << 0.1 << 'g' << limitG << true << true << 6;
    // Padding with zeros to the left-aligned field hides the zeros 1101 adds to 1100.
    QTest::newRow("G, trailing zeros, in a field of zeros")
        << localised << 1.23e260 << 'G' << intMax << true << true << -2000;
    QTest::newRow("g in a field of zeros")
        << localised << 1.23e260 << 'g' << intMax << false << false << -2000;
    // inf and nan take no digits at all.
    QTest::newRow("e, inf, at its limit")
        << localised << inf << 'e' << limitInf << true << false << 6;
    QTest::newRow("g, -inf, at its limit")
        << plain << -inf << 'g' << limitInf << true << false << 6;
    QTest::newRow("f, inf, at its limit")
        << plain << inf << 'f' << limitInfF << false << false << 6;
    QTest::newRow("f, nan, at its limit")
        << localised << nan << 'f' << limitNanF << true << false << 6;
    QTest::newRow("E, nan, at INT_MAX") << plain << nan << 'E' << intMax << false << false << 6;
    // Without a marker there is nothing to format.
    QTest::newRow("no marker, f at INT_MAX")
        << QStringLiteral("none") << 1.5 << 'f' << intMax << false << false << 6;
}

void tst_QFormat::pastQtsLimit()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(char, format);
    QFETCH(int, precision);
    QFETCH(bool, trailingZeros);
    QFETCH(bool, throws);
    QFETCH(int, fieldWidth);
    QLocale locale = germany;
    // The option applies to the default locale set below, and so reaches "%L" markers alone.
    if (trailingZeros)
        locale.setNumberOptions(QLocale::IncludeTrailingZeroesAfterDot);
    MARROW_USE_LOCALE(locale);
    const QFormat marrow(text);

    if (!throws) {
        // Qt's own text for a precision it can handle: no longer changes past 1100.
        QCOMPARE(QString(marrow.arg(value, fieldWidth, format, precision, QLatin1Char('0'))),
                 text.arg(value, fieldWidth, format, 5000, QLatin1Char('0')));
    } else {
        try {
            // With these precisions the call is expected to throw, so reaching the QFAIL below
            // means failure. The size is reported instead of the text, which could be far too long
            // to print.
            const QString result
                = marrow.arg(value, fieldWidth, format, precision, QLatin1Char('0'));
            QFAIL(qPrintable(
                QStringLiteral("no exception, a text of %1 characters").arg(result.size())));
        } catch (const std::bad_alloc &) {
            // as for any other text too long to allocate
        }
    }
    // Holds on both paths: a call that ended in an exception must leave the template as it was
    // too.
    QCOMPARE(QString(marrow), text);
}

void tst_QFormat::time_data()
{
    QTest::addColumn<int>("dateFormat");
    // The formats are stored as int and cast back in the test. dateTime_data() reuses the table,
    // so a row added here is run for date-times as well.
    QTest::newRow("TextDate") << int(Qt::TextDate);
    QTest::newRow("ISODate") << int(Qt::ISODate);
    QTest::newRow("ISODateWithMs") << int(Qt::ISODateWithMs);
    QTest::newRow("RFC2822Date") << int(Qt::RFC2822Date);
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // These enumerators no longer exist in Qt 6, hence the version check, and Qt 5 marks them as
    // deprecated, hence the silenced warning around them.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QTest::newRow("LocaleDate") << int(Qt::LocaleDate);
    QTest::newRow("SystemLocaleShortDate") << int(Qt::SystemLocaleShortDate);
    QTest::newRow("DefaultLocaleShortDate") << int(Qt::DefaultLocaleShortDate);
    QTest::newRow("DefaultLocaleLongDate") << int(Qt::DefaultLocaleLongDate);
    QT_WARNING_POP
#endif
}

void tst_QFormat::time()
{
    QFETCH(int, dateFormat);
    const auto format = Qt::DateFormat(dateFormat);
    MARROW_USE_LOCALE(germany);
    // One-digit parts with milliseconds, the last millisecond of the day, and midnight, so that
    // leading zeros and zero parts are covered.
    const QTime times[] = { QTime(9, 5, 7, 42), QTime(23, 59, 59, 999), QTime(0, 0) };
    const QFormat text(QStringLiteral("at %1."));
    for (const QTime &time : times) {
        QCOMPARE(QString(text.arg(time, format)),
                 QStringLiteral("at %1.").arg(time.toString(format)));
    }
    // Formats differ only where QTime::toString differs.
    QCOMPARE(QString(text.arg(QTime(9, 5, 7, 42), format))
                 == QString(text.arg(QTime(9, 5, 7, 42), Qt::ISODateWithMs)),
             QTime(9, 5, 7, 42).toString(format) == QTime(9, 5, 7, 42).toString(Qt::ISODateWithMs));
    QCOMPARE(QString(text), QStringLiteral("at %1."));
}

void tst_QFormat::dateIgnoresFormat()
{
    MARROW_USE_LOCALE(germany);
    const QDate date(2024, 3, 5);
    const QString expected = QLocale(germany).toString(date, QLocale::ShortFormat);
    // Pins Qt's own short date before it serves as the expected text, so a change in the locale
    // data shows up here and not as an error of QFormat.
    QCOMPARE(expected, QStringLiteral("05.03.24"));
    const QFormat format(QStringLiteral("on %1"));
    // 15 is not the value of an enumerator. A date ignores the format, so even this one has to
    // give the short date.
    for (const Qt::DateFormat dateFormat :
         { Qt::TextDate, Qt::ISODate, Qt::ISODateWithMs, Qt::RFC2822Date, Qt::DateFormat(15) }) {
        QCOMPARE(QString(format.arg(date, dateFormat)), QStringLiteral("on ") + expected);
    }
}

void tst_QFormat::dateFollowsLocale()
{
    MarrowTest::DefaultLocale locale(unitedStates);
    QVERIFY2(locale.isAsked(), qPrintable(locale.mismatch()));
    const QDate date(2024, 3, 5);
    const QFormat format(QStringLiteral("%1"));
    QCOMPARE(QString(format.arg(date)), QStringLiteral("3/5/24"));
    locale.set(germany);
    QVERIFY2(locale.isAsked(), qPrintable(locale.mismatch()));
    // The same object and the same date as before; just the default locale has changed, so the
    // format must be looked up at the time of the call.
    QCOMPARE(QString(format.arg(date)), QStringLiteral("05.03.24"));
}

void tst_QFormat::dateTime_data()
{
    // The time half follows Qt::DateFormat just as a bare time does, so the same formats are worth
    // running.
    time_data();
}

void tst_QFormat::dateTime()
{
    QFETCH(int, dateFormat);
    const auto format = Qt::DateFormat(dateFormat);
    MARROW_USE_LOCALE(germany);
    // A fixed UTC value, so that the time zone of the machine cannot move the hour or the date.
    const QDateTime value(QDate(2024, 3, 5), QTime(21, 7, 9, 5), Qt::UTC);
    const QFormat text(QStringLiteral("(%1)"));
    const QString result = text.arg(value, format);
    // The date half is the locale's short date for each format; the time half is whatever
    // QTime::toString() makes of it.
    QCOMPARE(result, QStringLiteral("(05.03.24 %1)").arg(value.time().toString(format)));
    // Only the time half changes with the format.
    const QString iso = text.arg(value, Qt::ISODate);
    // Ten characters are the bracket, the eight of "05.03.24" and the space, so the comparison
    // ends right where the time begins.
    QCOMPARE(result.left(10), iso.left(10));
    QCOMPARE(QString(text), QStringLiteral("(%1)"));
}

void tst_QFormat::dateTimeEmptyHalvesKeepTheSpace()
{
    MARROW_USE_LOCALE(germany);
    const QFormat format(QStringLiteral("[%1]"));
    // A date-time with an invalid time keeps its date: the time text is empty.
    const QDateTime noTime(QDate(2024, 3, 5), QTime(25, 0), Qt::UTC);
    QCOMPARE(QString(format.arg(noTime)),
             QStringLiteral("[%1 %2]").arg(QLocale().toString(noTime.date(), QLocale::ShortFormat),
                                           noTime.time().toString()));
    // A null date-time has neither half.
    QCOMPARE(QString(format.arg(QDateTime())), QStringLiteral("[ ]"));
    // A bare invalid time or date has no second half and no separator, so the brackets close up,
    // unlike the null date-time above with its single space.
    QCOMPARE(QString(format.arg(QTime(25, 0))), QStringLiteral("[]"));
    QCOMPARE(QString(format.arg(QDate())), QStringLiteral("[]"));
}

void tst_QFormat::dateTimeUsesGlobalizedArgument_data()
{
    // A format < 0 is Qt::ISODate; others are a QLocale::FormatType.
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    // -1 lies below the values of QLocale::FormatType, so it can mark the row that uses the
    // Qt::DateFormat overload.
    QTest::newRow("Qt::ISODate") << -1 << QStringLiteral("05.03.24") << QStringLiteral("21:07:09");
    QTest::newRow("QLocale::ShortFormat")
        << int(QLocale::ShortFormat) << QStringLiteral("05.03.24") << QStringLiteral("21:07");
    QTest::newRow("QLocale::LongFormat")
        << int(QLocale::LongFormat) << QStringLiteral("Dienstag, 5. M\u00e4rz 2024")
        << QStringLiteral("21:07:09 UTC");
}

void tst_QFormat::dateTimeUsesGlobalizedArgument()
{
    QFETCH(int, format);
    QFETCH(QString, date);
    QFETCH(QString, time);
    MARROW_USE_LOCALE(germany);
    const auto restore = qScopeGuard([] { QFormat::GLOBALIZED_ARGUMENT = QStringLiteral("%L1"); });
    const QDateTime value(QDate(2024, 3, 5), QTime(21, 7, 9), Qt::UTC);
    const QFormat text(QStringLiteral("%1|%2"));
    // For the row with -1 this value has no meaning, and it is not used there: each place that
    // picks an overload tests format < 0 first.
    const auto type = QLocale::FormatType(format);
    // Formats anew on each call, so it picks up whatever GLOBALIZED_ARGUMENT holds at that moment.
    // text stays the same throughout.
    const auto dateTimeOf = [&] {
        return QString(format < 0 ? text.arg(value, Qt::ISODate) : text.arg(value, type));
    };

    // The static is the template for each half of a date-time: the date and the time are filled
    // into a copy of their own and joined by a space, which gives "<05.03.24> <21:07:09>" for
    // Qt::ISODate.
    QFormat::GLOBALIZED_ARGUMENT = QStringLiteral("<%1>");
    QCOMPARE(dateTimeOf(),
             QLatin1Char('<') + date + QStringLiteral("> <") + time + QStringLiteral(">|%2"));
    // A second marker in it stays for the caller's next arg().
    QFormat::GLOBALIZED_ARGUMENT = QStringLiteral("%1-%2");
    QCOMPARE(dateTimeOf(), date + QStringLiteral("-%2 ") + time + QStringLiteral("-%2|%2"));
    // Without a marker neither half has a place for its text, so both come out as "none" and the
    // date and time are gone.
    QFormat::GLOBALIZED_ARGUMENT = QStringLiteral("none");
    QCOMPARE(dateTimeOf(), QStringLiteral("none none|%2"));
    // The date and time overloads themselves do not read it.
    QCOMPARE(
        QString(format < 0 ? text.arg(value.date(), Qt::ISODate) : text.arg(value.date(), type)),
        date + QStringLiteral("|%2"));
    // A bare time's long format names the machine's own zone (as the system spells it), not
    // the value's, so it is held to QLocale's text.
    const QString bareTime
        = format < 0 ? value.time().toString(Qt::ISODate) : QLocale().toString(value.time(), type);
    // Run while the static still holds "none": a bare time that went through it would come out as
    // "none|%2".
    QCOMPARE(
        QString(format < 0 ? text.arg(value.time(), Qt::ISODate) : text.arg(value.time(), type)),
        bareTime + QStringLiteral("|%2"));
}

void tst_QFormat::dateTimeInItsOwnTimeSpec()
{
    MARROW_USE_LOCALE(germany);
    const QFormat format(QStringLiteral("%1"));
    // 00:30 on 6 March at UTC+2 is still 5 March in UTC; the text keeps the value's own view.
    const QDateTime offset(QDate(2024, 3, 6), QTime(0, 30), Qt::OffsetFromUTC, 7200);
    QCOMPARE(QString(format.arg(offset, Qt::ISODate)), QStringLiteral("06.03.24 00:30:00"));
    // Local time means a different instant on each machine, yet the text has to be the same: the
    // value's own date and time are written without conversion.
    const QDateTime local(QDate(2024, 3, 6), QTime(0, 30), Qt::LocalTime);
    QCOMPARE(QString(format.arg(local, Qt::ISODate)), QStringLiteral("06.03.24 00:30:00"));
}

void tst_QFormat::dateTimeNeverFills()
{
    MARROW_USE_LOCALE(germany);
    const QDateTime value(QDate(2024, 3, 5), QTime(21, 7, 9), Qt::UTC);
    // The marker's field width is the format's only padding, and arg() never sets one.
    const QString expected = QStringLiteral("05.03.24 21:07:09");
    QCOMPARE(QString(QFormat(QStringLiteral("%1")).arg(value, Qt::ISODate)), expected);
    // One call fills both occurrences of the marker, and no padding appears between the two
    // copies.
    QCOMPARE(QString(QFormat(QStringLiteral("%1%1")).arg(value, Qt::ISODate)), expected + expected);
}

void tst_QFormat::localeFormats_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("formatType");
    struct Type
    {
        const char *name;
        QLocale::FormatType type;
    };
    static const Type types[] = { { "long", QLocale::LongFormat },
                                  { "short", QLocale::ShortFormat },
                                  { "narrow", QLocale::NarrowFormat } };
    // Four locales times three formats, twelve rows. They differ in the order of the date parts,
    // the 12- or 24-hour clock, the digits and the script.
    for (const char *locale : { "en_US", "de_DE", "ar_EG", "ja_JP" }) {
        for (const Type &type : types) {
            const QByteArray tag = QByteArray(locale) + ' ' + type.name;
            QTest::newRow(tag.constData()) << QString::fromLatin1(locale) << int(type.type);
        }
    }
}

void tst_QFormat::localeFormats()
{
    QFETCH(QString, locale);
    QFETCH(int, formatType);
    const auto type = QLocale::FormatType(formatType);
    MARROW_USE_LOCALE(locale);
    // Made from the same name as the default locale set above, so the expected texts come from
    // QLocale directly and those of QFormat from the default.
    const QLocale qt(locale);
    const QFormat text(QStringLiteral("at %1."));
    // An evening time for the 12-hour clock, the last millisecond of a year, and midnight on a
    // leap day.
    const QDateTime values[] = {
        QDateTime(QDate(2027, 1, 7), QTime(21, 5, 9), Qt::UTC),
        QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC),
        QDateTime(QDate(2024, 2, 29), QTime(0, 0), Qt::UTC),
    };
    for (const QDateTime &value : values) {
        QCOMPARE(QString(text.arg(value.time(), type)),
                 QStringLiteral("at %1.").arg(qt.toString(value.time(), type)));
        QCOMPARE(QString(text.arg(value.date(), type)),
                 QStringLiteral("at %1.").arg(qt.toString(value.date(), type)));
        // The date-time overload joins a date text and a time text; comparing it with QLocale's
        // text for the whole value shows that the order and the space agree in each of these
        // locales.
        QCOMPARE(QString(text.arg(value, type)),
                 QStringLiteral("at %1.").arg(qt.toString(value, type)));
    }
    QCOMPARE(QString(text), QStringLiteral("at %1."));
}

void tst_QFormat::localeFormatsFollowTheDefaultLocale()
{
    MarrowTest::DefaultLocale locale(unitedStates);
    QVERIFY2(locale.isAsked(), qPrintable(locale.mismatch()));
    const QDateTime value(QDate(2027, 1, 7), QTime(21, 5, 9), Qt::UTC);
    const QFormat format(QStringLiteral("Saved at %1"));
    QCOMPARE(QString(format.arg(value, QLocale::ShortFormat)),
             QStringLiteral("Saved at 1/7/27 9:05 PM"));
    // An overload on QLocale::FormatType next to one on Qt::DateFormat: the enumerator's type
    // alone decides whether the locale's time format or QTime::toString() is used.
    QCOMPARE(QString(format.arg(value.time(), QLocale::ShortFormat)),
             QStringLiteral("Saved at 9:05 PM"));
    QCOMPARE(QString(format.arg(value.date(), QLocale::LongFormat)),
             QStringLiteral("Saved at Thursday, January 7, 2027"));
    // The Qt::DateFormat overloads keep their texts beside them.
    QCOMPARE(QString(format.arg(value, Qt::ISODate)), QStringLiteral("Saved at 1/7/27 21:05:09"));
    // Without a second argument a time is written as Qt::TextDate, so the overload with
    // QLocale::FormatType must not make this call ambiguous or take it over.
    QCOMPARE(QString(format.arg(value.time())),
             value.time().toString(Qt::TextDate).prepend(QStringLiteral("Saved at ")));
    locale.set(germany);
    QVERIFY2(locale.isAsked(), qPrintable(locale.mismatch()));
    QCOMPARE(QString(format.arg(value, QLocale::ShortFormat)),
             QStringLiteral("Saved at 07.01.27 21:05"));
    locale.set(QLocale(QStringLiteral("ar_EG")));
    QVERIFY2(locale.isAsked(), qPrintable(locale.mismatch()));
    // Both halves in the locale's own digits (U+0660 to U+0669).
    const QString arabic = format.arg(value, QLocale::ShortFormat);
    QCOMPARE(arabic,
             QStringLiteral("Saved at \u0667\u200F/\u0661\u200F/\u0662\u0660\u0662\u0667 "
                            "\u0669:\u0660\u0665 \u0645"));
}

void tst_QFormat::localeDateTimeInItsOwnZone()
{
    MARROW_USE_LOCALE(unitedStates);
    const QFormat format(QStringLiteral("%1"));
    // 00:30 on 6 March at UTC+2 is still 5 March in UTC; the text keeps the value's own view,
    // and the long format's zone is the value's, not the local one a bare QTime would give.
    const QDateTime offset(QDate(2024, 3, 6), QTime(0, 30), Qt::OffsetFromUTC, 7200);
    // A conversion to UTC would move the value to the evening of 5 March, so date and time both
    // show whether the value's own view was kept.
    QCOMPARE(QString(format.arg(offset, QLocale::ShortFormat)), QStringLiteral("3/6/24 12:30 AM"));
    QCOMPARE(QString(format.arg(offset, QLocale::LongFormat)),
             QStringLiteral("Wednesday, March 6, 2024 12:30:00 AM UTC+02:00"));
    // The literal above pins the text; this line adds that it is the very text QLocale gives for
    // the undivided date-time.
    QCOMPARE(QString(format.arg(offset, QLocale::LongFormat)),
             QLocale().toString(offset, QLocale::LongFormat));
}

void tst_QFormat::localeFormatsOfInvalidValues()
{
    MARROW_USE_LOCALE(germany);
    const QFormat format(QStringLiteral("[%1]"));
    // An invalid time or date has an empty text in the locale's formats too, so just the brackets
    // remain.
    QCOMPARE(QString(format.arg(QTime(25, 0), QLocale::ShortFormat)), QStringLiteral("[]"));
    QCOMPARE(QString(format.arg(QDate(), QLocale::LongFormat)), QStringLiteral("[]"));
    // Neither half of a null date-time has a text; the space stays, as with Qt::DateFormat.
    QCOMPARE(QString(format.arg(QDateTime(), QLocale::ShortFormat)), QStringLiteral("[ ]"));
}

namespace {

struct BadInput
{
    const char *name;
    // Both sides are stored as functions, not as texts, so they run inside the test, under the
    // locale it has set, and each can be applied to any template.
    std::function<QString(const QFormat &)> ours;
    // Mostly the same call on QString. It differs where a bad value has a defined meaning: base 0
    // is compared with base 10, and precision INT_MAX with 'g' is compared with 2000, as the text
    // of 0.1 no longer changes by then.
    std::function<QString(const QString &)> expected;
};

const std::vector<BadInput> &badInputs()
{
    // The lambdas capture these two by value, since the static list outlives the first call and
    // its locals.
    const QChar nul(0);
    const QChar lowSurrogate(0xDC00);
    static const std::vector<BadInput> inputs = {
        { "base 0", [](const QFormat &f) { return QString(f.arg(42, 4, 0)); },
          [](const QString &t) { return t.arg(42, 4, 10); } },
        { "base 1 unsigned", [](const QFormat &f) { return QString(f.arg(42u, 0, 1)); },
          [](const QString &t) { return t.arg(42u, 0, 10); } },
        { "base -8 qulonglong",
          [](const QFormat &f) { return QString(f.arg(qulonglong(42), 0, -8)); },
          [](const QString &t) { return t.arg(qulonglong(42), 0, 10); } },
        { "format NUL", [](const QFormat &f) { return QString(f.arg(1.5, 0, '\0', 2)); },
          [](const QString &t) { return t.arg(1.5, 0, '\0', 2); } },
        { "format x", [](const QFormat &f) { return QString(f.arg(1.5, 0, 'x', 2)); },
          [](const QString &t) { return t.arg(1.5, 0, 'x', 2); } },
        { "format 0xff", [](const QFormat &f) { return QString(f.arg(1.5, 0, char(-1), 2)); },
          [](const QString &t) { return t.arg(1.5, 0, char(-1), 2); } },
        { "precision INT_MIN",
          [](const QFormat &f) { return QString(f.arg(1.5, 0, 'f', INT_MIN)); },
          [](const QString &t) { return t.arg(1.5, 0, 'f', INT_MIN); } },
        { "precision -129", [](const QFormat &f) { return QString(f.arg(0.1, 0, 'e', -129)); },
          [](const QString &t) { return t.arg(0.1, 0, 'e', -129); } },
        { "precision INT_MAX g",
          [](const QFormat &f) { return QString(f.arg(0.1, 0, 'g', INT_MAX)); },
          [](const QString &t) { return t.arg(0.1, 0, 'g', 2000); } },
        { "precision 100000 f",
          [](const QFormat &f) { return QString(f.arg(0.1, 0, 'f', 100000)); },
          [](const QString &t) { return t.arg(0.1, 0, 'f', 100000); } },
        { "field width 100000",
          [](const QFormat &f) { return QString(f.arg(7, 100000, 10, QLatin1Char('0'))); },
          [](const QString &t) { return t.arg(7, 100000, 10, QLatin1Char('0')); } },
        { "field width -100000",
          [](const QFormat &f) { return QString(f.arg(QStringLiteral("s"), -100000)); },
          [](const QString &t) { return t.arg(QStringLiteral("s"), -100000); } },
        { "field width -100000 double",
          [](const QFormat &f) { return QString(f.arg(-2.5, -100000, 'f', 1, QLatin1Char('0'))); },
          [](const QString &t) { return t.arg(-2.5, -100000, 'f', 1, QLatin1Char('0')); } },
        { "null QString", [](const QFormat &f) { return QString(f.arg(QString(), 3)); },
          [](const QString &t) { return t.arg(QString(), 3); } },
        { "empty wstring", [](const QFormat &f) { return QString(f.arg(std::wstring(), 3)); },
          [](const QString &t) { return t.arg(QString(), 3); } },
        { "NUL QChar and fill", [nul](const QFormat &f) { return QString(f.arg(nul, 3, nul)); },
          [nul](const QString &t) { return t.arg(nul, 3, nul); } },
        { "NUL char", [](const QFormat &f) { return QString(f.arg('\0', 2)); },
          [](const QString &t) { return t.arg('\0', 2); } },
        { "unpaired surrogate",
          [lowSurrogate](const QFormat &f) {
              // Half of a surrogate pair, used as value and as fill. A conversion through another
              // encoding could replace it; it has to come out unit for unit as with QString.
              return QString(f.arg(lowSurrogate, 2, lowSurrogate));
          },
          [lowSurrogate](const QString &t) { return t.arg(lowSurrogate, 2, lowSurrogate); } },
        { "null QTime", [](const QFormat &f) { return QString(f.arg(QTime(), Qt::ISODate)); },
          [](const QString &t) { return t.arg(QString(), 0, QLatin1Char(' ')); } },
        { "null QDate", [](const QFormat &f) { return QString(f.arg(QDate(), Qt::RFC2822Date)); },
          [](const QString &t) {
              // Asks QLocale for the text of the null date instead of assuming one, so the row
              // checks agreement with Qt.
              return t.arg(QLocale().toString(QDate(), QLocale::ShortFormat));
          } },
        { "null QDateTime", [](const QFormat &f) { return QString(f.arg(QDateTime())); },
          [](const QString &t) { return t.arg(QStringLiteral(" ")); } },
        { "date format 15",
          [](const QFormat &f) {
              return QString(f.arg(QDateTime(QDate(2024, 1, 2), QTime(3, 4)), Qt::DateFormat(15)));
          },
          [](const QString &t) {
              // Rebuilds a date-time from its parts: the short date, a space, and the time in the
              // odd format, which is left to QTime::toString() to interpret.
              return t.arg(QLocale().toString(QDate(2024, 1, 2), QLocale::ShortFormat)
                           + QLatin1Char(' ') + QTime(3, 4).toString(Qt::DateFormat(15)));
          } },
        { "date format 5",
          [](const QFormat &f) { return QString(f.arg(QTime(3, 4), Qt::DateFormat(5))); },
          [](const QString &t) { return t.arg(QTime(3, 4).toString(Qt::DateFormat(5))); } },
    };
    return inputs;
}

} // namespace

void tst_QFormat::badInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("input");
    QString manyMarkers;
    // i % 101 runs from 0 to 100, so numbers with one, two and three digits occur, each followed
    // by "%L1". The 2000 rounds make one call replace many markers in a long text.
    for (int i = 0; i < 2000; ++i)
        manyMarkers += QStringLiteral("%") + QString::number(i % 101) + QStringLiteral("%L1");
    const struct
    {
        const char *name;
        QString text;
    } texts[] = {
        { "plain", QStringLiteral("[%1]") },
        { "localised", QStringLiteral("%2 %L1") },
        { "no markers", QStringLiteral("nothing") },
        { "empty", QString() },
        { "full of markers", manyMarkers },
        { "broken markers", QStringLiteral("%%L%0%L%100%L99%") },
    };
    for (const auto &text : texts) {
        for (size_t i = 0; i < badInputs().size(); ++i) {
            // The row carries an index because the functions are no column type. badInputs()
            // returns the same static list in both slots, so the index means the same entry there.
            QTest::addRow("%s, %s", badInputs()[i].name, text.name) << text.text << int(i);
        }
    }
}

void tst_QFormat::badInput()
{
    QFETCH(QString, text);
    QFETCH(int, input);
    MARROW_USE_LOCALE(germany);
    const BadInput &bad = badInputs()[size_t(input)];
    const QFormat format(text);
    // Both sides are evaluated here, after the locale has been set. A bad value must neither crash
    // nor throw, and has to give the text expected for it.
    QCOMPARE(bad.ours(format), bad.expected(text));
    QCOMPARE(QString(format), text);
}

void tst_QFormat::sharedTextAcrossThreads()
{
    // Set before the first thread starts and kept until the last one has been joined, because the
    // default locale belongs to the whole process and each "%L" marker reads it.
    MARROW_USE_LOCALE(germany);
    const QString shared = QStringLiteral("%1 of %L2 at %3");
    const QFormat byDefault;
    const QFormat templated(shared);
    const QString expectedDefault = QStringLiteral("1.234.567");
    const QString expectedTemplated = QStringLiteral("7 of 8.000 at ");
    // The threads count failures instead of using QCOMPARE, which on failure would merely return
    // from the lambda and let the test go on. The count is compared once they have ended.
    std::atomic<int> failures{ 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // The lambda refers to locals of this function, so the threads must not outlive it. No
        // check that could return early stands between the first start and the last join.
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                // Each round copies, assigns and destroys objects that share their text with the
                // other threads: eight threads with 500 rounds touch the same reference counts
                // 4000 times over.
                const QFormat copyOfDefault = byDefault;
                const QFormat fromGlobal(QFormat::GLOBALIZED_ARGUMENT);
                QFormat assigned(shared);
                assigned = templated;
                // Default construction reads the static template, here from several threads at
                // once. Nothing may assign GLOBALIZED_ARGUMENT while they run.
                const QFormat fresh;
                // For the template, 7 goes to %1, 8000 to %L2 as 8.000, and the null time leaves
                // %3 empty, which gives "7 of 8.000 at " with its final space.
                if (QString(copyOfDefault.arg(1234567)) != expectedDefault
                    || QString(fresh.arg(1234567)) != expectedDefault
                    || QString(fromGlobal) != QStringLiteral("%L1")
                    || QString(assigned.arg(7).arg(8000).arg(QTime())) != expectedTemplated
                    || std::wstring(templated) != shared.toStdWString())
                    ++failures;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(failures.load(), 0);
    QCOMPARE(QString(templated), shared);
}

namespace {

// The warnings logged while a call runs.
class WarningLog
{
public:
    // The handler is process-wide: the constructor swaps it in and keeps the one it replaces, and
    // the destructor puts that one back. Messages left from an earlier log are dropped at the
    // start.
    WarningLog() : m_previous(qInstallMessageHandler(&WarningLog::record)) { log().clear(); }
    ~WarningLog() { qInstallMessageHandler(m_previous); }
    // A copy would restore the handler a second time when it is destroyed, so copying is ruled
    // out.
    WarningLog(const WarningLog &) = delete;
    WarningLog &operator=(const WarningLog &) = delete;

    // Hands over what was collected so far and leaves the list empty, so a later take() returns
    // just the newer messages.
    QStringList take() { return std::exchange(log(), QStringList()); }

private:
    // Qt's handler is a plain function pointer and cannot carry an object, so the list is static
    // and shared by all instances. It has no lock, so the calls being logged belong on one thread.
    static QStringList &log()
    {
        static QStringList messages;
        return messages;
    }
    // Collects warnings and drops messages of other types. Nothing is passed on to the previous
    // handler, so while a log exists its messages do not reach Qt Test.
    static void record(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtWarningMsg)
            log().append(message);
    }
    QtMessageHandler m_previous;
};

// Nine texts for the several-text overloads: some hold markers, one is empty, one is long.
const QStringList &nineTexts()
{
    // The order matters, as a call with n texts takes the first n. "50%1off.txt" stands first so
    // that even the shortest call inserts a marker, which must not be filled by the texts that
    // follow.
    static const QStringList texts = {
        QStringLiteral("50%1off.txt"),  QStringLiteral("D:"),
        QStringLiteral("%L2"),          QString(),
        QStringLiteral("%%3"),          QStringLiteral("x%"),
        QStringLiteral("\u00e9\u4e2d"), QString(300, QLatin1Char('w')),
        QStringLiteral("%9%8"),
    };
    return texts;
}

// QFormat's and QString's several-text arg() with the first count of the nine texts.
QPair<QString, QString> bothWithTexts(const QString &text, int count)
{
    const QFormat format(text);
    const QStringList &t = nineTexts();
    // In each case the braces evaluate QFormat's call before QString's, as the language guarantees
    // for a braced list. severalTextsAsQString() relies on that order when it splits the logged
    // warnings into halves.
    switch (count) {
    case 2:
        return { format.arg(t[0], t[1]), text.arg(t[0], t[1]) };
    case 3:
        return { format.arg(t[0], t[1], t[2]), text.arg(t[0], t[1], t[2]) };
    case 4:
        return { format.arg(t[0], t[1], t[2], t[3]), text.arg(t[0], t[1], t[2], t[3]) };
    case 5:
        return { format.arg(t[0], t[1], t[2], t[3], t[4]), text.arg(t[0], t[1], t[2], t[3], t[4]) };
    case 6:
        return { format.arg(t[0], t[1], t[2], t[3], t[4], t[5]),
                 text.arg(t[0], t[1], t[2], t[3], t[4], t[5]) };
    case 7:
        return { format.arg(t[0], t[1], t[2], t[3], t[4], t[5], t[6]),
                 text.arg(t[0], t[1], t[2], t[3], t[4], t[5], t[6]) };
    case 8:
        return { format.arg(t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7]),
                 text.arg(t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7]) };
    case 9:
        return { format.arg(t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8]),
                 text.arg(t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8]) };
    }
    // Reached for a count outside 2 to 9, for which there is no overload to call here; the two
    // null texts would compare as equal.
    return {};
}

// Templates for the several-value fills: repeated, missing and out-of-order markers, %L,
// %0, %99, three digits, a lone %, %%1, %L%1, empty.
const struct
{
    const char *name;
    const char16_t *text;
    // Repeats and the "%L" form count once: "%2=%L2, %1=%L1, %L3" has 3. With fewer markers than
    // texts a warning is due, so a new row needs this number right.
    int markers; // distinct numbers, as QString's several-text fill reads them
} markerTemplates[] = {
    { "in order", u"Copy %1 to %2, then %3", 3 },
    { "out of order", u"%3 before %1 before %2", 3 },
    { "repeated", u"%1%1 %2 %1 %3%3", 3 },
    { "localised", u"%L1 %L2 %L3", 3 },
    { "both kinds", u"%2=%L2, %1=%L1, %L3", 3 },
    { "gaps", u"%7, %L5, %9", 3 },
    { "zero and 99", u"%99 %0 %50", 3 },
    { "three digits", u"%123 %1", 2 },
    { "adjacent", u"%1%2%3%4", 4 },
    { "one missing", u"%1 and %2", 2 },
    { "only one", u"just %5", 1 },
    { "none", u"no markers", 0 },
    { "lone percent", u"100% of %1%", 1 },
    { "escaped", u"%%1 %L%2 %L %3", 3 },
    { "past the values", u"%1 %2 %3 %4 %5", 5 },
    { "empty", u"", 0 },
    { "many digits", u"%0000012 %1", 2 },
};

} // namespace

void tst_QFormat::severalTextsAsQString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("markers");
    for (const auto &row : markerTemplates) {
        // The full range of the overloads with several texts, from two to nine, for each template.
        for (int count : { 2, 3, 4, 5, 6, 7, 8, 9 }) {
            QTest::addRow("%s, %d", row.name, count)
                << QString::fromUtf16(row.text) << count << row.markers;
        }
    }
    // Markers the texts hold, up to the ninth.
    for (int count : { 2, 3, 5, 9 }) {
        QTest::addRow("nine markers, %d", count)
            << QStringLiteral("%9|%8|%7|%6|%5|%4|%3|%2|%1|%L1") << count << 9;
        // Nine distinct numbers, 1 to 4 and 10 to 14. The first text brings a "%1" of its own into
        // the result, which a second pass over the filled text would take for a marker.
        QTest::addRow("a marker in the first text, %d", count)
            << QStringLiteral("%2 %1 %3 %L4 %10 %11 %12 %13 %14") << count << 9;
    }
}

void tst_QFormat::severalTextsAsQString()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(int, markers);
    // Installed before the calls, so that their warnings land in the list and can be compared like
    // the texts.
    WarningLog log;
    const auto results = bothWithTexts(text, count);
    QStringList warnings = log.take();
    // The same warnings, from QFormat's call first, then QString's.
    QCOMPARE(warnings.size() % 2, 0);
    // Both calls should warn equally often, so the first half belongs to QFormat and the second to
    // QString. An odd number would mean that one of them warned more.
    const QStringList ours = warnings.mid(0, warnings.size() / 2);
    const QStringList qts = warnings.mid(warnings.size() / 2);
    QCOMPARE(results.first, results.second);
    QCOMPARE(ours, qts);
    // Checks that a warning comes exactly when texts are left over: "just %5" has one marker, so
    // two texts bring one and leave the second unused.
    QCOMPARE(!ours.isEmpty(), markers < count); // Qt's warning for texts left over
}

void tst_QFormat::severalTextsKeepTheFieldWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("qts");
    const QString v = QStringLiteral("ab");
    const QString t = QStringLiteral("[%1|%2]");
    // An int after the text is the field width and not a second value: "ab" in a field of 5 gives
    // three spaces in front and leaves %2 open. The overloads with several texts must not take
    // such calls over.
    QTest::newRow("width") << QString(QFormat(t).arg(v, 5)) << QStringLiteral("[   ab|%2]")
                           << t.arg(v, 5);
    QTest::newRow("negative width")
        << QString(QFormat(t).arg(v, -4)) << QStringLiteral("[ab  |%2]") << t.arg(v, -4);
    QTest::newRow("width and fill") << QString(QFormat(t).arg(v, 4, QLatin1Char('*')))
                                    << QStringLiteral("[**ab|%2]") << t.arg(v, 4, QLatin1Char('*'));
    // The counterpart: "5" as a string is a second value and fills %2, without any padding.
    QTest::newRow("two texts") << QString(QFormat(t).arg(v, QStringLiteral("5")))
                               << QStringLiteral("[ab|5]") << t.arg(v, QStringLiteral("5"));
}

void tst_QFormat::severalTextsKeepTheFieldWidth()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(QString, qts);
    QCOMPARE(text, expected);
    // Checks the expected text against QString as well, so the literals in the table stay tied to
    // what Qt does.
    QCOMPARE(qts, expected);
}

namespace {

// One set of values for args(): the call itself, the chain of one-value arg() calls, and
// each value as arg() writes it into "%1" and "%L1".
struct ValueSet
{
    const char *name;
    std::function<QFormat(const QFormat &)> args;
    std::function<QFormat(const QFormat &)> chain;
    // Entry i is the (i + 1)-th value as written by "%1"; locale holds the same values as written
    // by "%L1". expand() puts them into a pattern.
    QStringList plain;
    QStringList locale;
};

template<typename... Values> ValueSet valueSet(const char *name, const Values &...values)
{
    ValueSet set;
    set.name = name;
    // The capture by value copies the arguments, string literals included, so the closures remain
    // valid after valueSet() has returned. They format when called, under the locale of that
    // moment.
    set.args = [=](const QFormat &format) { return format.args(values...); };
    set.chain = [=](const QFormat &format) {
        // Starts from a copy of the template; the comma fold then applies the values from left to
        // right, each to the result of the one before.
        QFormat result = format;
        ((result = result.arg(values)), ...);
        return result;
    };
    // The texts are made under the locale of the test, when asked for.
    set.plain = QStringList{ QString(QFormat(QStringLiteral("%1")).arg(values))... };
    // Unlike the two closures, these texts are fixed here. A set must therefore be built and used
    // under the same default locale, which is why the tests build it anew after setting theirs.
    set.locale = QStringList{ QString(QFormat(QStringLiteral("%L1")).arg(values))... };
    return set;
}

// The value sets, each made under the current default locale.
std::vector<ValueSet> valueSets()
{
    // Each set has exactly three values, the number the patterns in perMarker are written for. The
    // sets cover the overloads and also types that reach one by promotion, such as a float, a bool
    // or an unsigned char.
    const QDate date(2027, 1, 7);
    const QTime time(21, 5, 9);
    return {
        valueSet("integers", 1234567, -9876543210LL, static_cast<unsigned short>(65535)),
        valueSet("wide integers", std::numeric_limits<qulonglong>::max(), -7L,
                 std::numeric_limits<unsigned long>::max()),
        valueSet("narrow integers", short(-32768), 4000000000u, std::numeric_limits<int>::min()),
        valueSet("doubles", 1234567.125, -0.000012345, 1e300),
        valueSet("odd doubles", std::numeric_limits<double>::infinity(), qQNaN(), -0.0),
        valueSet("promoted", 0.1f, true, static_cast<unsigned char>(200)),
        valueSet("characters", 'x', static_cast<char>(0xE9), QChar(0x4E2D)),
        valueSet("texts", QStringLiteral("plain"), std::wstring(L"wide \u00e9"), QString()),
        valueSet("literals", "literal", L"wide literal", QLatin1String("latin-1")),
        valueSet("mixed", QStringLiteral("report.txt"), 1234567, 99.5),
        valueSet("dates and times", date, time, QDateTime(date, time, Qt::UTC)),
    };
}

// The locales the values are written in: grouping, other digits, Qt 5's Indian grouping of
// QLocale::toString() (not arg()'s), and the number options of the default.
std::vector<std::pair<const char *, QLocale>> argsLocales()
{
    // Works on a copy, as the options would otherwise change the shared constant.
    QLocale plainGermany = germany;
    plainGermany.setNumberOptions(QLocale::OmitGroupSeparator
                                  | QLocale::IncludeTrailingZeroesAfterDot);
    return {
        { "de_DE", germany },
        { "ar_EG", QLocale(QLocale::Arabic, QLocale::Egypt) },
        { "hi_IN", QLocale(QLocale::Hindi, QLocale::India) },
        { "de_DE with options", plainGermany },
    };
}

// What the per-marker rule gives for a template and three values: {pN} and {lN} stand for
// the N-th value in a "%N" and in a "%LN" marker.
QString expand(QString pattern, const ValueSet &set)
{
    // Replaces the placeholders one after another: for i = 0 these are {p1} and {l1}. An inserted
    // value is searched again in the next round, so no value may contain such a placeholder; those
    // in valueSets() do not.
    for (int i = 0; i < set.plain.size(); ++i) {
        pattern.replace(QStringLiteral("{p%1}").arg(i + 1), set.plain[i]);
        pattern.replace(QStringLiteral("{l%1}").arg(i + 1), set.locale[i]);
    }
    return pattern;
}

const struct
{
    const char *name;
    const char16_t *text;
    // The distinct marker numbers are ranked and the N-th smallest takes the N-th value. In "%7,
    // %L5, %9" the order is 5, 7, 9, so %L5 gets the first value, %7 the second and %9 the third.
    // Markers ranked beyond the third value stay as they are.
    const char16_t *filled; // by three values
    // How many of the three values find no marker, which is the number named in the warning: "just
    // %L5" has one marker and leaves 2 over.
    int missing;
} perMarker[] = {
    { "in order", u"Copy %1 to %2, then %3", u"Copy {p1} to {p2}, then {p3}", 0 },
    { "out of order", u"%3 before %1 before %2", u"{p3} before {p1} before {p2}", 0 },
    { "repeated", u"%1%1 %2 %1 %3%3", u"{p1}{p1} {p2} {p1} {p3}{p3}", 0 },
    { "localised", u"%L1 %L2 %L3", u"{l1} {l2} {l3}", 0 },
    { "both kinds", u"%2=%L2, %1=%L1, %L3", u"{p2}={l2}, {p1}={l1}, {l3}", 0 },
    { "gaps", u"%7, %L5, %9", u"{p2}, {l1}, {p3}", 0 },
    { "zero and 99", u"%99 %0 %50", u"{p3} {p1} {p2}", 0 },
    { "three digits", u"%123 %1 %2", u"{p3}3 {p1} {p2}", 0 },
    { "adjacent", u"%1%2%3%4", u"{p1}{p2}{p3}%4", 0 },
    { "one missing", u"%1 and %2", u"{p1} and {p2}", 1 },
    { "only one", u"just %L5", u"just {l1}", 2 },
    { "none", u"no markers", u"no markers", 3 },
    { "lone percent", u"100% of %1%2%3%", u"100% of {p1}{p2}{p3}%", 0 },
    { "escaped", u"%%1 %L%2 %L %3", u"%{p1} %L{p2} %L {p3}", 0 },
    { "past the values", u"%1 %2 %3 %4 %5", u"{p1} {p2} {p3} %4 %5", 0 },
    { "empty", u"", u"", 3 },
    { "other digits", u"%\u0662 %1 %L\u0663", u"{p2} {p1} {l3}", 0 },
};

} // namespace

void tst_QFormat::argsPerMarker_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("set");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("missing");
    const auto locales = argsLocales();
    for (const auto &locale : locales) {
        // Temporary scope for building the sets, whose texts depend on the default locale. Just
        // their number and names are used here; the test builds its own.
        const MarrowTest::DefaultLocale scope(locale.second);
        const auto sets = valueSets();
        for (int set = 0; set < int(sets.size()); ++set) {
            for (const auto &row : perMarker) {
                // Stores the locale's name and the index of the set, since a ValueSet holds
                // functions and is no column type. Both lists are rebuilt in the test in the same
                // order, so the index fits. Four locales, eleven sets and seventeen templates make
                // 748 rows.
                QTest::addRow("%s, %s, %s", locale.first, sets[size_t(set)].name, row.name)
                    << QString::fromLatin1(locale.first) << set << QString::fromUtf16(row.text)
                    << QString::fromUtf16(row.filled) << row.missing;
            }
        }
    }
}

void tst_QFormat::argsPerMarker()
{
    QFETCH(QString, locale);
    QFETCH(int, set);
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(int, missing);
    for (const auto &named : argsLocales()) {
        if (locale != QLatin1String(named.first))
            continue;
        MARROW_USE_LOCALE(named.second);
        // Built after the locale has been set, so that the texts for the pattern and the call to
        // args() use the same separators and digits.
        const ValueSet values = valueSets()[size_t(set)];
        if (missing > 0) {
            // Has to come before the call. Qt Test fails a test whose announced message does not
            // arrive, so this checks the warning and its wording. The count is filled in before
            // the template, whose own markers would otherwise take the value of the next arg().
            QTest::ignoreMessage(
                QtWarningMsg,
                qPrintable(QStringLiteral("QString::arg: %1 argument(s) missing in %2")
                               .arg(missing)
                               .arg(text)));
        }
        const QFormat format(text);
        QCOMPARE(QString(values.args(format)), expand(pattern, values));
        QCOMPARE(QString(format), text);
    }
}

void tst_QFormat::argsAsTheChain_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<QString>("text");
    // Each template has at least three distinct numbers, so three values are used up and no
    // warning is due. The values of the sets hold no markers either, so the chain and the single
    // pass have to agree.
    const char16_t *const templates[] = {
        u"Copy %1 to %2, then %3",
        u"%3 before %L1 before %2",
        u"%1%1 %L2 %1 %3%3",
        u"%7, %L5, %9",
        u"%99 %0 %50",
        u"%1 %2 %3 %4 %5",
        u"%1%2%3%4",
    };
    const MarrowTest::DefaultLocale scope(germany);
    const auto sets = valueSets();
    for (int set = 0; set < int(sets.size()); ++set) {
        for (const char16_t *text : templates) {
            const QString t = QString::fromUtf16(text);
            QTest::addRow("%s, %s", sets[size_t(set)].name, qPrintable(t)) << set << t;
        }
    }
}

void tst_QFormat::argsAsTheChain()
{
    QFETCH(int, set);
    QFETCH(QString, text);
    MARROW_USE_LOCALE(germany);
    const ValueSet values = valueSets()[size_t(set)];
    const QFormat format(text);
    QCOMPARE(QString(values.args(format)), QString(values.chain(format)));

    // One value, nine values.
    const QTime time(8, 30);
    // With a single value args() must do just what arg() does, which includes filling the lowest
    // marker and leaving the rest.
    QCOMPARE(QString(format.args(1234.5)), QString(format.arg(1234.5)));
    QCOMPARE(QString(format.args(time)), QString(format.arg(time)));
    // No template here has more than five distinct numbers, so nine values leave some over and a
    // warning is certain. The expression matches any wording that contains the word.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("missing")));
    QCOMPARE(QString(format.args(1, 22.5, 'c', QStringLiteral("s"), 55555, 6L, short(7), 8u, time)),
             QString(format.arg(1)
                         .arg(22.5)
                         .arg('c')
                         .arg(QStringLiteral("s"))
                         .arg(55555)
                         .arg(6L)
                         .arg(short(7))
                         .arg(8u)
                         .arg(time)));
}

void tst_QFormat::argsTextsAsQString_data()
{
    QTest::addColumn<QString>("text");
    for (const auto &row : markerTemplates) {
        // Qt's several-text fill reads three digits and ASCII digits only; the rest is alike.
        if (QByteArray(row.name) != "three digits" && QByteArray(row.name) != "many digits")
            QTest::newRow(row.name) << QString::fromUtf16(row.text);
    }
}

void tst_QFormat::argsTextsAsQString()
{
    QFETCH(QString, text);
    const QStringList &t = nineTexts();
    const QFormat format(text);
    // The nine texts often outnumber the markers, and the warnings of both sides are collected to
    // be compared too.
    WarningLog log;
    QCOMPARE(QString(format.args(t[0], t[1], t[2])), text.arg(t[0], t[1], t[2]));
    QCOMPARE(QString(format.args(t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8])),
             text.arg(t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8]));
    const QStringList warnings = log.take();
    QCOMPARE(warnings.size() % 2, 0);
    // Each QCOMPARE above makes one call to either side, so its warnings stand next to each other,
    // and comparing neighbours works whichever side was evaluated first.
    for (int i = 0; i < warnings.size(); i += 2)
        QCOMPARE(warnings[i], warnings[i + 1]);
}

void tst_QFormat::argsNeverReadsAValueAgain_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("chained");
    const QFormat copy(QStringLiteral("Copy %1 to %2"));
    const QString file = QStringLiteral("50%1off.txt");
    // args() reads the template once and never looks at inserted text. The chain reads its own
    // result again: after the first step it is "Copy 50%1off.txt to %2", so "D:" goes into the
    // file name and gives "Copy 50D:off.txt to %2".
    QTest::newRow("a file name") << QString(copy.args(file, QStringLiteral("D:")))
                                 << QStringLiteral("Copy 50%1off.txt to D:")
                                 << QString(copy.arg(file).arg(QStringLiteral("D:")));
    // The chain turns the template into "Copy %2 to %2", and 7 then fills both, giving "Copy 7 to
    // 7".
    QTest::newRow("the next marker")
        << QString(copy.args(QStringLiteral("%2"), 7)) << QStringLiteral("Copy %2 to 7")
        << QString(copy.arg(QStringLiteral("%2")).arg(7));
    QTest::newRow("a localised marker")
        << QString(QFormat(QStringLiteral("%1 %L2")).args(QStringLiteral("%L2"), 3))
        << QStringLiteral("%L2 3")
        << QString(QFormat(QStringLiteral("%1 %L2")).arg(QStringLiteral("%L2")).arg(3));
    // Here the chain puts 'x' into the %1 of the inserted text, with "Copy x%2 to %2" as the
    // result.
    QTest::newRow("a wide text") << QString(copy.args(std::wstring(L"%1%2"), 'x'))
                                 << QStringLiteral("Copy %1%2 to x")
                                 << QString(copy.arg(std::wstring(L"%1%2")).arg('x'));
}

void tst_QFormat::argsNeverReadsAValueAgain()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(QString, chained);
    QCOMPARE(text, expected);
    // Keeps the rows meaningful: if the chain gave the same text, the row would not tell the two
    // ways of filling apart.
    QVERIFY(chained != expected); // what the chain does instead
}

void tst_QFormat::argsOnHugeInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expectedSize");
    QTest::addColumn<QString>("expectedEnd");
    constexpr int million = 1000000;
    QString markers;
    // Half the markers have two characters and half have three, 2.5 million in all, so the text
    // grows without moving.
    markers.reserve(3 * million);
    for (int i = 0; i < million; ++i)
        markers += (i % 2) ? QStringLiteral("%1") : QStringLiteral("%L2");
    // Half a million "%L2" give three characters each and half a million "%1" give one, which is 4
    // per pair and 2000000 in all. The last round is odd, so the text ends with the "123" of one
    // marker and the "v" of the next.
    QTest::newRow("a million markers")
        << markers << QStringLiteral("v") << million / 2 * 4 << QStringLiteral("123v");
    const QString percents(million, QLatin1Char('%'));
    // The last percent sign forms "%1" with the digit behind it. That leaves 999999 signs, one
    // character for "v" and three for "123", or 1000003 in all.
    QTest::newRow("a million percents") << percents + QStringLiteral("1%2") << QStringLiteral("v")
                                        << million + 3 << QStringLiteral("%v123");
    // The value goes in twice, with 4 characters of the template and the 3 of "123": 2000007. It
    // consists of percent signs, which must not be read as the start of markers.
    QTest::newRow("a value of a million")
        << QStringLiteral("<%1|%2|%1>") << percents << 2 * million + 7 << QStringLiteral("%%>");
}

void tst_QFormat::argsOnHugeInput()
{
    QFETCH(QString, text);
    QFETCH(QString, value);
    QFETCH(int, expectedSize);
    QFETCH(QString, expectedEnd);
    MARROW_USE_LOCALE(germany);
    // Work that grew faster than the input would not end within the test's time.
    const QString filled = QFormat(text).args(value, 123);
    QCOMPARE(filled.size(), expectedSize);
    QVERIFY(filled.endsWith(expectedEnd));
    // The overload with two texts has to give the same result. 123 has no group separator, so
    // "%L2" writes the number just as the string "123" is inserted.
    const QString texts = QFormat(text).arg(value, QStringLiteral("123"));
    QCOMPARE(texts, filled);
}

namespace {

// Numbers of every kind the one-value arg() writes differently: every exponent, ties at the
// sixth digit, where "%g" turns to an exponent, zeros, infinities, NaNs; integer extremes.
std::vector<double> doublesToWrite(const QByteArray &kind)
{
    std::mt19937_64 random(20270103); // the engine's output is the same everywhere
    std::vector<double> values;
    if (kind == "bit patterns") {
        for (int i = 0; i < 20000; ++i) {
            // Random bits taken as a double reach the whole range of exponents, including
            // denormals, and NaNs with various payloads. memcpy moves them without breaking the
            // aliasing rules.
            const quint64 bits = random();
            double value;
            std::memcpy(&value, &bits, sizeof(value));
            values.push_back(value);
        }
    } else if (kind == "short decimals") {
        for (int i = 0; i < 20000; ++i) {
            const double digits = double(random() % 100000000);
            // From -20 to 19. Together with up to eight digits this gives numbers on both sides of
            // the points where 'g' changes to an exponent.
            const int exponent = int(random() % 40) - 20;
            values.push_back(digits * std::pow(10.0, exponent) / (random() % 2 ? 1 : -8));
        }
    } else if (kind == "ties and turns") {
        for (double value :
             { 123456.5, 1234565.0, 2.5, 0.5, 999999.5, 9999995.0, 100000.0, 999999.0, 1e6, 1e-4,
               1e-5, 0.000099999949, 0.00001234565, 0.0, 5e-324, 2.2250738585072014e-308,
               1.7976931348623157e308, 4503599627370496.5, 1e15 + 0.5 }) {
            // Each value with both signs, since rounding and the choice of form must not depend on
            // the sign. For 0.0 this adds the negative zero. At six digits 1234565.0 lies halfway
            // between two results, and 999999.5 rounds up into the exponent form.
            values.push_back(value);
            values.push_back(-value);
        }
        values.push_back(std::numeric_limits<double>::infinity());
        values.push_back(-std::numeric_limits<double>::infinity());
        values.push_back(std::numeric_limits<double>::quiet_NaN());
        values.push_back(-std::numeric_limits<double>::quiet_NaN());
        // Dividing by 2 is exact and often leaves a half as the last digit, which puts many values
        // right on a rounding tie.
        for (int i = 0; i < 20000; ++i) // halves of integers up to 2^24, and their tenfolds
            values.push_back(double(random() % (1 << 24)) / 2 * std::pow(10.0, int(random() % 9)));
    }
    return values;
}

} // namespace

void tst_QFormat::argsWritesNumbersAsArg_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QByteArray>("kind");
    QLocale plainGermany = germany;
    plainGermany.setNumberOptions(QLocale::OmitGroupSeparator);
    const std::pair<const char *, QLocale> locales[] = {
        { "C", QLocale::c() },
        { "de_DE", germany },
        { "hi_IN", QLocale(QLocale::Hindi, QLocale::India) },
        { "ar_EG", QLocale(QLocale::Arabic, QLocale::Egypt) },
        { "de_DE without groups", plainGermany },
    };
    for (const auto &locale : locales) {
        // "integers" is no kind that doublesToWrite() knows, for which it would return an empty
        // list; the test handles it in a branch of its own.
        for (const char *kind : { "bit patterns", "short decimals", "ties and turns", "integers" })
            QTest::addRow("%s, %s", locale.first, kind) << locale.second << QByteArray(kind);
    }
}

void tst_QFormat::argsWritesNumbersAsArg()
{
    QFETCH(QLocale, locale);
    QFETCH(QByteArray, kind);
    MARROW_USE_LOCALE(locale);
    // The one-value arg() fills both kinds of marker with one value.
    const QFormat format(QStringLiteral("%1|%L1"));
    if (kind != "integers") {
        for (double value : doublesToWrite(kind)) {
            const QString expected = format.arg(value);
            // A plain comparison first, as a QCOMPARE for each of 20000 values would do more work
            // than needed. On a mismatch it is repeated with QCOMPARE, which prints both texts and
            // ends the test.
            if (QString(format.args(value)) != expected)
                QCOMPARE(QString(format.args(value)), expected); // shows the first one
        }
        return;
    }
    std::mt19937_64 random(31);
    for (int i = 0; i < 20000; ++i) {
        // Shifting by 0 to 63 bits gives numbers of all lengths. Without it nearly all would have
        // 19 or 20 digits, and short ones would hardly occur.
        const quint64 bits = random() >> (random() % 64);
        const auto check = [&format](auto value) {
            const QString expected = format.arg(value);
            return QString(format.args(value)) == expected;
        };
        QVERIFY(check(bits));
        QVERIFY(check(qint64(bits)));
        // The remainder lies between -1999999999 and 1999999999, so it fits a 32-bit int without
        // being cut.
        QVERIFY(check(int(qint64(bits) % 2000000000)));
        // bits % 65536 runs from 0 to 65535, and subtracting 32768 gives exactly the range of a
        // 16-bit short.
        QVERIFY(check(short(int(bits % 65536) - 32768)));
    }
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    constexpr quint64 highest = std::numeric_limits<quint64>::max();
    // The random values are unlikely to hit the extremes, so they are named. The lowest qint64 has
    // no positive counterpart in its type, which matters to code that writes the sign first and
    // the magnitude after it.
    QCOMPARE(QString(format.args(lowest)), QString(format.arg(lowest)));
    QCOMPARE(QString(format.args(highest)), QString(format.arg(highest)));
    QCOMPARE(QString(format.args(0)), QString(format.arg(0)));
}

// Creates a QCoreApplication without any GUI, which is enough as nothing here draws. The class
// with Q_OBJECT is defined in this source file, so the generated moc code is included below it.
QTEST_GUILESS_MAIN(tst_QFormat)
#include "tst_qformat.moc"
