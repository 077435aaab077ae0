// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// The binary interface that an MSVC-built client sees, checked against values written out by
// hand from the MSVC ABI's rules for 32-bit x86, in place of a build with Microsoft's compiler:
// the sizes and alignments of the exported types and of the library types in the interface,
// the offsets a client's inline code reads, and the decorated names of exported entries.
#include <Marrow/EventSignaler.h>
#include <Marrow/I18n.h>
#include <Marrow/QFormat.h>
#include <Marrow/UriConversion.h>

#include <QtCore/QString>
#include <QtTest/QtTest>

#include <ExportedNames.h>

#include <cstddef>
#include <cstring>
#include <string>

#include <windows.h>

namespace {

// Where a member lies in an object, as the client's code addresses it.
template<typename Object, typename Member>
std::ptrdiff_t offsetIn(const Object &object, const Member &member)
{
    return reinterpret_cast<const char *>(&member) - reinterpret_cast<const char *>(&object);
}

template<typename Value> Value readAt(const void *object, std::size_t offset)
{
    Value value;
    std::memcpy(&value, static_cast<const char *>(object) + offset, sizeof(value));
    return value;
}

// One exported entry: its declaration, the name the MSVC ABI decorates it with (written out by
// hand), and the DLL that exports it.
struct ExportedEntry
{
    const char *declaration;
    const char *decorated;
    const wchar_t *dll;
};

const wchar_t marrow[] = L"Marrow.31.dll";
const wchar_t spindle[] = L"" MARROW_SPINDLE_LIBRARY_NAME;

// Y: a free function, A: __cdecl; Q/A/U: a public, private or public virtual member, E:
// __thiscall, B: const; H int, _K unsigned __int64, N double, M float, _N bool, J long;
// A/B before a type: a reference (to const), PA a pointer; ?A: a class returned by value; V a
// class, U a struct, W4 an enum; digits name the scopes met before; X: no value or arguments.
const ExportedEntry exportedEntries[] = {
    { "int Marrow::I18nToInt(const QString &, bool *, int)",
      "?I18nToInt@Marrow@@YAHABVQString@@PA_NH@Z", marrow },
    { "unsigned long long Marrow::I18nToULongLong(const QString &, bool *, int)",
      "?I18nToULongLong@Marrow@@YA_KABVQString@@PA_NH@Z", marrow },
    { "double Marrow::I18nToDouble(const QString &, bool *)",
      "?I18nToDouble@Marrow@@YANABVQString@@PA_N@Z", marrow },
    { "bool Marrow::I18nToValue(const QString &, long &, int)",
      "?I18nToValue@Marrow@@YA_NABVQString@@AAJH@Z", marrow },
    { "bool Marrow::I18nToValue(const QString &, float &)",
      "?I18nToValue@Marrow@@YA_NABVQString@@AAM@Z", marrow },
    { "QUrl Marrow::UriToQUrl(const Basalt::URI &)",
      "?UriToQUrl@Marrow@@YA?AVQUrl@@ABVURI@Basalt@@@Z", marrow },
    { "Basalt::URI Marrow::QUrlToUri(const QUrl &)",
      "?QUrlToUri@Marrow@@YA?AVURI@Basalt@@ABVQUrl@@@Z", marrow },
    { "Marrow::QFormat::QFormat(QString, bool)", "??0QFormat@Marrow@@QAE@VQString@@_N@Z", marrow },
    { "Marrow::QFormat Marrow::QFormat::arg(const QTime &, Qt::DateFormat) const",
      "?arg@QFormat@Marrow@@QBE?AV12@ABVQTime@@W4DateFormat@Qt@@@Z", marrow },
    { "Marrow::QFormat Marrow::QFormat::arg(const QString &, const QString &) const",
      "?arg@QFormat@Marrow@@QBE?AV12@ABVQString@@0@Z", marrow },
    { "Marrow::QFormat Marrow::QFormat::arg(const QString &, const QString &, const QString &) "
      "const",
      "?arg@QFormat@Marrow@@QBE?AV12@ABVQString@@00@Z", marrow },
    { "Marrow::QFormat Marrow::QFormat::arg(const QString &, const QString &, const QString &, "
      "const QString &) const",
      "?arg@QFormat@Marrow@@QBE?AV12@ABVQString@@000@Z", marrow },
    { "Marrow::QFormat Marrow::QFormat::arg(const QString &, const QString &, const QString &, "
      "const QString &, const QString &) const",
      "?arg@QFormat@Marrow@@QBE?AV12@ABVQString@@0000@Z", marrow },
    { "Marrow::QFormat Marrow::QFormat::arg(const QString &, const QString &, const QString &, "
      "const QString &, const QString &, const QString &) const",
      "?arg@QFormat@Marrow@@QBE?AV12@ABVQString@@00000@Z", marrow },
    { "Marrow::QFormat Marrow::QFormat::arg(const QString &, const QString &, const QString &, "
      "const QString &, const QString &, const QString &, const QString &) const",
      "?arg@QFormat@Marrow@@QBE?AV12@ABVQString@@000000@Z", marrow },
    { "Marrow::QFormat Marrow::QFormat::arg(const QString &, const QString &, const QString &, "
      "const QString &, const QString &, const QString &, const QString &, const QString &) const",
      "?arg@QFormat@Marrow@@QBE?AV12@ABVQString@@0000000@Z", marrow },
    { "Marrow::QFormat Marrow::QFormat::arg(const QString &, const QString &, const QString &, "
      "const QString &, const QString &, const QString &, const QString &, const QString &, const "
      "QString &) const",
      "?arg@QFormat@Marrow@@QBE?AV12@ABVQString@@00000000@Z", marrow },
    { "Marrow::QFormat Marrow::QFormat::fill(const Marrow::QFormat::Argument *, int) const, "
      "private",
      MarrowTest::ExportedNames::formatFill, marrow },
    { "virtual Marrow::EventSignaler::~EventSignaler()", "??1EventSignaler@Marrow@@UAE@XZ",
      marrow },
    { "virtual bool Marrow::EventSignaler::eventFilter(QObject *, QEvent *)",
      "?eventFilter@EventSignaler@Marrow@@UAE_NPAVQObject@@PAVQEvent@@@Z", marrow },
    { "QString Marrow::QFormat::GLOBALIZED_ARGUMENT", MarrowTest::ExportedNames::globalizedArgument,
      marrow },
    { "const QMetaObject Marrow::EventSignaler::staticMetaObject",
      MarrowTest::ExportedNames::signallerMetaObject, marrow },
    { "Marrow::EventSignaler::EventSignaler(const EventSignaler &), private",
      MarrowTest::ExportedNames::signallerCopy, marrow },
    { "void Marrow::EventSignaler::operator=(const EventSignaler &), private",
      MarrowTest::ExportedNames::signallerAssign, marrow },
    { "void sigslot::has_slots<sigslot::single_threaded>::signal_disconnect(...)",
      MarrowTest::ExportedNames::signalDisconnect, spindle },
};

} // namespace

class tst_AbiMsvc : public QObject
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void qstringMembers();
    void wstringMembers_data();
    void wstringMembers();
    void signallerMembers();
    void exportedNames_data();
    void exportedNames();
    void importedAddresses();
};

void tst_AbiMsvc::layout_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("expectedSize");
    QTest::addColumn<int>("expectedAlignment");
    // QString: Qt 6's holds its data header, the characters and the length (qsizetype is int
    // here), Qt 5's a pointer to its data header alone.
    const int qstringSize = QT_VERSION_MAJOR >= 6 ? 12 : 4;
    QTest::newRow("QString") << int(sizeof(QString)) << int(alignof(QString)) << qstringSize << 4;
    // Sixteen bytes of text in place or a pointer, the length and the capacity.
    QTest::newRow("std::wstring") << int(sizeof(std::wstring)) << int(alignof(std::wstring)) << 24
                                  << 4;
    QTest::newRow("std::string") << int(sizeof(std::string)) << int(alignof(std::string)) << 24
                                 << 4;
    // long is 32 bits wide on Windows, long double is double.
    QTest::newRow("long") << int(sizeof(long)) << int(alignof(long)) << 4 << 4;
    QTest::newRow("long double") << int(sizeof(long double)) << int(alignof(long double)) << 8 << 8;
    QTest::newRow("wchar_t") << int(sizeof(wchar_t)) << int(alignof(wchar_t)) << 2 << 2;
    // One QString.
    QTest::newRow("Marrow::QFormat")
        << int(sizeof(Marrow::QFormat)) << int(alignof(Marrow::QFormat)) << qstringSize << 4;
    // Virtual table, head, tail, emission, the mark and three bytes of padding.
    using Signal = decltype(Marrow::EventSignaler::EventOccurred);
    QTest::newRow("EventOccurred's signal2")
        << int(sizeof(Signal)) << int(alignof(Signal)) << 20 << 4;
    // QObject (virtual table, d_ptr), the signal, the event type, the subject.
    QTest::newRow("Marrow::EventSignaler")
        << int(sizeof(Marrow::EventSignaler)) << int(alignof(Marrow::EventSignaler)) << 36 << 4;
}

void tst_AbiMsvc::layout()
{
    QFETCH(int, size);
    QFETCH(int, alignment);
    QFETCH(int, expectedSize);
    QFETCH(int, expectedAlignment);
    QCOMPARE(size, expectedSize);
    QCOMPARE(alignment, expectedAlignment);
}

// Qt's inline code reads a QString's members directly: in Qt 6 the characters at 4 and the
// length at 8; in Qt 5 its data header at 0, which holds the length at 4 and, at 12, how far
// after the header the characters lie.
void tst_AbiMsvc::qstringMembers()
{
    const QString text = QStringLiteral("twelve chars");
#if QT_VERSION_MAJOR >= 6
    QCOMPARE(readAt<const void *>(&text, 4), static_cast<const void *>(text.constData()));
    QCOMPARE(readAt<int>(&text, 8), text.size());
#else
    const auto *header = readAt<const char *>(&text, 0);
    QCOMPARE(readAt<int>(header, 4), text.size());
    QCOMPARE(static_cast<const void *>(header + readAt<std::ptrdiff_t>(header, 12)),
             static_cast<const void *>(text.constData()));
#endif
}

void tst_AbiMsvc::wstringMembers_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("empty") << 0 << true;
    // The last length kept in place: 7 characters and the terminator in 16 bytes.
    QTest::newRow("7 characters") << 7 << true;
    QTest::newRow("8 characters") << 8 << false;
}

// The STL's inline code reads a std::wstring: the text in place (or a pointer to it) at 0,
// the length at 16, the capacity at 20.
void tst_AbiMsvc::wstringMembers()
{
    QFETCH(int, length);
    QFETCH(bool, inPlace);
    const std::wstring text(std::size_t(length), L'x');
    QCOMPARE(readAt<std::size_t>(&text, 16), text.size());
    QCOMPARE(readAt<std::size_t>(&text, 20), text.capacity());
    if (inPlace) {
        QCOMPARE(text.capacity(), std::size_t(7));
        QCOMPARE(static_cast<const void *>(text.data()), static_cast<const void *>(&text));
    } else {
        QCOMPARE(readAt<const void *>(&text, 0), static_cast<const void *>(text.data()));
    }
}

// The public signal lies after QObject's virtual table and private pointer.
void tst_AbiMsvc::signallerMembers()
{
    const Marrow::EventSignaler signaller(nullptr, QEvent::User);
    QCOMPARE(offsetIn(signaller, signaller.EventOccurred), std::ptrdiff_t(8));
}

void tst_AbiMsvc::exportedNames_data()
{
    QTest::addColumn<QString>("decorated");
    QTest::addColumn<QString>("dll");
    for (const ExportedEntry &entry : exportedEntries)
        QTest::newRow(entry.declaration)
            << QString::fromLatin1(entry.decorated) << QString::fromWCharArray(entry.dll);
}

// The DLL exports the entry under the name written out by hand.
void tst_AbiMsvc::exportedNames()
{
    QFETCH(QString, decorated);
    QFETCH(QString, dll);
    const HMODULE module = GetModuleHandleW(reinterpret_cast<const wchar_t *>(dll.utf16()));
    QVERIFY2(module, qPrintable(dll + QStringLiteral(" is not loaded")));
    QVERIFY2(GetProcAddress(module, decorated.toLatin1().constData()),
             qPrintable(dll + QStringLiteral(" exports no ") + decorated));
}

// The compiler's own imports of some of those entries reach the same addresses.
void tst_AbiMsvc::importedAddresses()
{
    const HMODULE module = GetModuleHandleW(marrow);
    QVERIFY(module);
    const auto exported = [module](const char *name) {
        return reinterpret_cast<const void *>(GetProcAddress(module, name));
    };
    QCOMPARE(exported("?I18nToInt@Marrow@@YAHABVQString@@PA_NH@Z"),
             reinterpret_cast<const void *>(
                 static_cast<int (*)(const QString &, bool *, int)>(&Marrow::I18nToInt)));
    QCOMPARE(exported("?I18nToValue@Marrow@@YA_NABVQString@@AAM@Z"),
             reinterpret_cast<const void *>(
                 static_cast<bool (*)(const QString &, float &)>(&Marrow::I18nToValue)));
    QCOMPARE(exported(MarrowTest::ExportedNames::globalizedArgument),
             static_cast<const void *>(&Marrow::QFormat::GLOBALIZED_ARGUMENT));
    QCOMPARE(exported(MarrowTest::ExportedNames::signallerMetaObject),
             static_cast<const void *>(&Marrow::EventSignaler::staticMetaObject));
}

QTEST_GUILESS_MAIN(tst_AbiMsvc)
#include "tst_abi_msvc.moc"
