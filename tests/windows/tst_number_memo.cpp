// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// What a caller sees of the number reading's memo on Windows when the fiber-local slot that
// owns it cannot be had or set: QLocale's answers, no exception, nothing held. Each test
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

} // namespace

class tst_NumberMemo : public QObject
{
    Q_OBJECT

private slots:
    void withoutASlot();
    void whenTheSlotCannotBeSet();
};

// No fiber-local slot for the process (a process has few): numbers are read by QLocale, on
// every thread, and nothing is thrown.
void tst_NumberMemo::withoutASlot()
{
    const Patch patch("FlsAlloc", reinterpret_cast<const void *>(&noSlot));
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

// The thread's slot refuses a new value: the notation just learnt is freed, not lost, and the
// numbers are read by QLocale.
void tst_NumberMemo::whenTheSlotCannotBeSet()
{
    MarrowTest::DefaultLocale locale(QStringLiteral("de_DE"));
    QCOMPARE(Marrow::I18nToInt(QStringLiteral("1.234")), 1234); // the slot taken and set
    // What Qt itself keeps of a locale once it has read in it is made before counting.
    const QLocale french(QStringLiteral("fr_FR"));
    locale.set(french);
    readAsQLocale();
    locale.set(QLocale(QStringLiteral("de_DE")));
    QCOMPARE(Marrow::I18nToInt(QStringLiteral("1.234")), 1234);

    const Patch patch("FlsSetValue", reinterpret_cast<const void *>(&cannotSet));
    QVERIFY(patch.replaced() > 0);
    locale.set(french);
    const MarrowTest::AllocationCounter allocations;
    for (int i = 0; i < 10; ++i) {
        readAsQLocale();
        if (QTest::currentTestFailed())
            return;
    }
    if (!MarrowTest::AllocationCounter::available())
        QFAIL("allocation counting is not in place");
    QCOMPARE(allocations.held(), 0);
}

QTEST_GUILESS_MAIN(tst_NumberMemo)
#include "tst_number_memo.moc"
