// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// What a caller sees of the number reading's memo on Windows when a slot that holds it cannot
// be had or set, and in fibers: QLocale's answers, no exception, nothing held. Each test
// function runs in a process of its own (see CMakeLists.txt), since the slot is taken once
// per process, at the first reading.
#include <Marrow/I18n.h>

#include <QtCore/QLocale>
#include <QtTest/QtTest>

#include <support/AllocationCounter.h>
#include <support/DefaultLocale.h>
#include <support/ImportPatch.h>

#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

DWORD WINAPI noSlot(PFLS_CALLBACK_FUNCTION)
{
    SetLastError(ERROR_NO_SYSTEM_RESOURCES);
    return FLS_OUT_OF_INDEXES;
}

DWORD WINAPI noThreadSlot()
{
    SetLastError(ERROR_NO_MORE_ITEMS);
    return TLS_OUT_OF_INDEXES;
}

BOOL WINAPI cannotSet(DWORD, PVOID)
{
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

// Replaces a kernel32 function in the import tables for the scope.
class Patch
{
public:
    Patch(const char *name, const void *replacement)
        : m_original(MarrowTest::exportedFunction(L"kernel32.dll", name)),
          m_replacement(replacement),
          m_replaced(m_original ? MarrowTest::replaceImports(m_original, m_replacement) : 0)
    { }
    ~Patch()
    {
        if (m_replaced > 0)
            MarrowTest::replaceImports(m_replacement, m_original);
    }
    Patch(const Patch &) = delete;
    Patch &operator=(const Patch &) = delete;
    int replaced() const { return m_replaced; }

private:
    const void *m_original;
    const void *m_replacement;
    int m_replaced;
};

// The texts the direct reading takes in the locale, and one it leaves, each as QLocale reads it.
void readAsQLocale()
{
    const QLocale qt;
    for (const QString &text : { qt.toString(1234567), qt.toString(-42), QStringLiteral("7"),
                                 qt.toString(12.5, 'f', 1), QStringLiteral("1e3") }) {
        bool ok = false;
        bool qtOk = false;
        QCOMPARE(Marrow::I18nToInt(text, &ok), qt.toInt(text, &qtOk));
        QCOMPARE(ok, qtOk);
        QCOMPARE(Marrow::I18nToLongLong(text, &ok), qt.toLongLong(text, &qtOk));
        QCOMPARE(ok, qtOk);
        QCOMPARE(Marrow::I18nToDouble(text, &ok), qt.toDouble(text, &qtOk));
        QCOMPARE(ok, qtOk);
    }
}

// A fiber that reads as QLocale does, then switches back.
struct FiberRun
{
    void *back;
    bool failed = true;
    bool learnt = false; // the first reading allocated: the fiber's own notation
};

void WINAPI readInFiber(void *context)
{
    auto *const run = static_cast<FiberRun *>(context);
    const QString text = QStringLiteral("1.234");
    {
        const MarrowTest::AllocationCounter allocations;
        run->failed = Marrow::I18nToInt(text) != 1234;
        run->learnt = allocations.count() > 0;
    }
    readAsQLocale();
    run->failed = run->failed || QTest::currentTestFailed();
    SwitchToFiber(run->back);
}

} // namespace

class tst_NumberMemo : public QObject
{
    Q_OBJECT

private slots:
    void withoutASlot_data();
    void withoutASlot();
    void whenTheSlotCannotBeSet_data();
    void whenTheSlotCannotBeSet();
    void inFibers();
};

// The memo's two slots: the fiber-local one that owns the notation, the thread-local one that
// mirrors it. The name of the kernel32 function patched, and its replacement.
void tst_NumberMemo::withoutASlot_data()
{
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<void *>("replacement");
    QTest::newRow("fiber-local") << QByteArray("FlsAlloc") << reinterpret_cast<void *>(&noSlot);
    QTest::newRow("thread-local") << QByteArray("TlsAlloc")
                                  << reinterpret_cast<void *>(&noThreadSlot);
}

// No slot for the process (a process has few fiber-local ones): numbers are read by QLocale,
// on every thread, and nothing is thrown.
void tst_NumberMemo::withoutASlot()
{
    QFETCH(QByteArray, function);
    QFETCH(void *, replacement);
    const Patch patch(function.constData(), replacement);
    QVERIFY(patch.replaced() > 0);
    MARROW_USE_LOCALE("de_DE");
    readAsQLocale();
    if (QTest::currentTestFailed())
        return;
    std::atomic<int> wrong{ 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&wrong, t] {
            for (int i = 0; i < 100; ++i) {
                bool ok = false;
                if (Marrow::I18nToInt(QLocale().toString(t * 1000 + i), &ok) != t * 1000 + i || !ok)
                    ++wrong;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(wrong.load(), 0);
}

void tst_NumberMemo::whenTheSlotCannotBeSet_data()
{
    QTest::addColumn<QByteArray>("function");
    QTest::newRow("fiber-local") << QByteArray("FlsSetValue");
    QTest::newRow("thread-local") << QByteArray("TlsSetValue");
}

// A slot of the thread refuses a new value: the notation just learnt is freed, not lost, the
// one held stays held, and the numbers are read by QLocale.
void tst_NumberMemo::whenTheSlotCannotBeSet()
{
    QFETCH(QByteArray, function);
    MarrowTest::DefaultLocale locale(QStringLiteral("de_DE"));
    QCOMPARE(Marrow::I18nToInt(QStringLiteral("1.234")), 1234); // the slot taken and set
    // What Qt itself keeps of a locale once it has read in it is made before counting.
    const QLocale french(QStringLiteral("fr_FR"));
    locale.set(french);
    readAsQLocale();
    locale.set(QLocale(QStringLiteral("de_DE")));
    QCOMPARE(Marrow::I18nToInt(QStringLiteral("1.234")), 1234);

    if (!MarrowTest::AllocationCounter::available())
        QFAIL("allocation counting is not in place");
    {
        const Patch patch(function.constData(), reinterpret_cast<const void *>(&cannotSet));
        QVERIFY(patch.replaced() > 0);
        locale.set(french);
        const MarrowTest::AllocationCounter allocations;
        for (int i = 0; i < 10; ++i) {
            readAsQLocale();
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(allocations.held(), 0);
    }
    // The German notation is still the thread's, in both slots: read again without learning.
    locale.set(QLocale(QStringLiteral("de_DE")));
    const MarrowTest::AllocationCounter allocations;
    QCOMPARE(Marrow::I18nToInt(QStringLiteral("1.234")), 1234);
    QCOMPARE(allocations.count(), 0);
}

// Numbers read in fibers of a thread that read before it became one: a fiber reads through a
// notation of its own (another fiber's may be freed under it), freed with the fiber, and every
// answer is QLocale's, before, in and after the fibers.
void tst_NumberMemo::inFibers()
{
    if (!MarrowTest::AllocationCounter::available())
        QFAIL("allocation counting is not in place");
    MarrowTest::DefaultLocale locale(QStringLiteral("de_DE"));
    readAsQLocale(); // the thread's notation, learnt before the fibers
    QVERIFY(!QTest::currentTestFailed());

    void *const thread = ConvertThreadToFiber(nullptr);
    QVERIFY(thread);
    const MarrowTest::AllocationCounter allocations;
    FiberRun run{ thread };
    void *const fiber = CreateFiber(0, &readInFiber, &run);
    QVERIFY(fiber);
    SwitchToFiber(fiber);
    QVERIFY(!run.failed);
    // Not the thread's notation, which the fiber that the thread became owns.
    QVERIFY(run.learnt);
    readAsQLocale(); // the first fiber's, still held
    DeleteFiber(fiber);
    QCOMPARE(allocations.held(), 0);
    QVERIFY(ConvertFiberToThread());
    readAsQLocale();
}

QTEST_GUILESS_MAIN(tst_NumberMemo)
#include "tst_number_memo.moc"
