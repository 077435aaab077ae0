// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// The test support's allocation counter: every allocation function is counted once, and what
// it allocated is given back by its own release.
#include <support/AllocationCounter.h>
#include <support/CountingRequired.h>

#include <QtTest/QtTest>

#include <cstdlib>
#include <functional>
#include <new>

// Runs allocation calls under the support library's counter and failure injector and checks what
// they report. Each `_data()` slot fills a table whose rows hold the calls as std::function
// values, and the slot of the same name runs once per row. The tests share one shape: fetch the
// row, skip or fail where the facility is missing, open a short measured stretch, copy the results
// into locals, and check only after that. The order matters, because an allocation by a check or
// by the row's own setup inside the stretch would be counted, or would take the injected failure.
class tst_AllocationCounter : public QObject
{
    Q_OBJECT

private slots:
    void eachFunction_data();
    void eachFunction();
    void failure_data();
    void failure();
    void everyAllocationFails_data();
    void everyAllocationFails();
};

namespace {

// Called through a volatile pointer, so that the compiler cannot drop a pair it sees.
template<typename Function> Function *opaque(Function *function)
{
    Function *volatile kept = function;
    return kept;
}

// A type the compiler must allocate with the aligned forms, and that alignment.
struct alignas(4 * __STDCPP_DEFAULT_NEW_ALIGNMENT__) OverAligned
{
    // Eight bytes of content, but sizeof is rounded up to the alignment: with a default new
    // alignment of 16, the alignment and the size are both 64.
    char bytes[8];
};
// Taken from the type, so that the direct operator calls below use the same alignment as the
// new-expressions on OverAligned.
constexpr std::align_val_t overAligned{ alignof(OverAligned) };

} // namespace

using Allocate = std::function<void *()>;
using Release = std::function<void(void *)>;
// Lets QTest keep the functions in table columns and QFETCH read them back. The macro specializes
// a Qt template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Allocate)
Q_DECLARE_METATYPE(Release)

void tst_AllocationCounter::eachFunction_data()
{
    QTest::addColumn<Allocate>("allocate");
    QTest::addColumn<Release>("release");
    const Release free = [](void *p) { opaque (&std::free)(p); };
    QTest::newRow("malloc, free") << Allocate([] { return opaque(&std::malloc)(24); }) << free;
    QTest::newRow("calloc, free") << Allocate([] { return opaque(&std::calloc)(3, 8); }) << free;
    // realloc of a null pointer acts as malloc, so it has to count as a new allocation.
    QTest::newRow("realloc of null, free")
        << Allocate([] { return opaque(&std::realloc)(nullptr, 24); }) << free;
    // The release casts back to the allocated type, since deleting through a void pointer is
    // undefined.
    QTest::newRow("new, delete") << Allocate([] { return static_cast<void *>(new int(1)); })
                                 << Release([](void *p) { delete static_cast<int *>(p); });
    QTest::newRow("new[], delete[]") << Allocate([] { return static_cast<void *>(new int[3]); })
                                     << Release([](void *p) { delete[] static_cast<int *>(p); });
    QTest::newRow("nothrow new, delete")
        << Allocate([] { return static_cast<void *>(new (std::nothrow) int(1)); })
        << Release([](void *p) { delete static_cast<int *>(p); });
    // The alignment exceeds the default, so both expressions pick the overloads that take
    // std::align_val_t, with no alignment written here.
    QTest::newRow("aligned new, delete")
        << Allocate([] { return static_cast<void *>(new OverAligned()); })
        << Release([](void *p) { delete static_cast<OverAligned *>(p); });
    QTest::newRow("aligned new[], delete[]")
        << Allocate([] { return static_cast<void *>(new OverAligned[3]); })
        << Release([](void *p) { delete[] static_cast<OverAligned *>(p); });
    QTest::newRow("aligned nothrow new, delete")
        << Allocate([] { return static_cast<void *>(new (std::nothrow) OverAligned()); })
        << Release([](void *p) { delete static_cast<OverAligned *>(p); });
    // Called directly, the operators give raw memory and know no type: the release must pass the
    // same alignment again.
    QTest::newRow("operator new(size, alignment), delete(pointer, alignment)")
        << Allocate([] { return ::operator new(24, overAligned); })
        << Release([](void *p) { ::operator delete(p, overAligned); });
    QTest::newRow("operator new[](size, alignment), delete[](pointer, alignment)")
        << Allocate([] { return ::operator new[](24, overAligned); })
        << Release([](void *p) { ::operator delete[](p, overAligned); });
}

// The count must stay at 1 after the release while the held number goes from 1 to 0. An operator
// new whose inner malloc was counted as well would show 2.
void tst_AllocationCounter::eachFunction()
{
    // Fetched before the counter exists, since copying a std::function may allocate.
    QFETCH(Allocate, allocate);
    QFETCH(Release, release);
    MARROW_REQUIRE_COUNTING(MarrowTest::AllocationCounter::available(),
                            "allocation counting is off in this build");
    // Read before any check, since checks may allocate (Qt 5's do).
    const MarrowTest::AllocationCounter counter;
    void *pointer = allocate();
    const long long allocated = counter.count();
    const long long held = counter.held();
    release(pointer);
    const long long allocatedInAll = counter.count();
    const long long heldAfterRelease = counter.held();
    // A failed check returns from the function at once; by now the memory has been released, so
    // none is leaked.
    QVERIFY(pointer);
    QCOMPARE(allocated, 1);
    QCOMPARE(held, 1);
    QCOMPARE(allocatedInAll, 1);
    QCOMPARE(heldAfterRelease, 0);
}

// Only throwing forms are listed, because the test recognizes the failure by std::bad_alloc.
void tst_AllocationCounter::failure_data()
{
    QTest::addColumn<Allocate>("allocate");
    QTest::newRow("new") << Allocate([] { return ::operator new(24); });
    QTest::newRow("new[]") << Allocate([] { return ::operator new[](24); });
    QTest::newRow("aligned new") << Allocate([] { return ::operator new(24, overAligned); });
    QTest::newRow("aligned new[]") << Allocate([] { return ::operator new[](24, overAligned); });
}

void tst_AllocationCounter::failure()
{
    QFETCH(Allocate, allocate);
    MARROW_REQUIRE_COUNTING(MarrowTest::AllocationFailure::available(),
                            "allocation failures cannot be injected in this build");
    bool thrown = false;
    bool happened = false;
    {
        // Ended before the checks, which allocate.
        const MarrowTest::AllocationFailure failure(1);
        try {
            // Given back at once, should the call not fail.
            ::operator delete(allocate());
        } catch (const std::bad_alloc &) {
            thrown = true;
        }
        // Read while the injector still exists. It tells an injected failure from a bad_alloc that
        // memory shortage caused.
        happened = failure.happened();
    }
    QVERIFY(thrown);
    QVERIFY(happened);
}

// Each allocation function, when every kind fails: null from the C functions and the nothrow
// operator new, std::bad_alloc from the throwing one; the next allocation succeeds again.
void tst_AllocationCounter::everyAllocationFails_data()
{
    QTest::addColumn<Allocate>("allocate");
    QTest::addColumn<bool>("throws");
    QTest::newRow("malloc") << Allocate([] { return opaque(&std::malloc)(24); }) << false;
    QTest::newRow("calloc") << Allocate([] { return opaque(&std::calloc)(3, 8); }) << false;
    QTest::newRow("realloc of null")
        << Allocate([] { return opaque(&std::realloc)(nullptr, 24); }) << false;
    QTest::newRow("new") << Allocate([] { return ::operator new(24); }) << true;
    QTest::newRow("nothrow new") << Allocate([] { return ::operator new(24, std::nothrow); })
                                 << false;
    QTest::newRow("aligned new") << Allocate([] { return ::operator new(24, overAligned); })
                                 << true;
    QTest::newRow("aligned nothrow new")
        << Allocate([] { return ::operator new(24, overAligned, std::nothrow); }) << false;
}

// Unlike failure(), this asks for Failing::Every, whose availability is queried separately, and
// also checks that the injection is spent after one failure.
void tst_AllocationCounter::everyAllocationFails()
{
    QFETCH(Allocate, allocate);
    QFETCH(bool, throws);
    using MarrowTest::Failing;
    MARROW_REQUIRE_COUNTING(MarrowTest::AllocationFailure::available(Failing::Every),
                            "allocation failures cannot be injected in this build");
    bool thrown = false;
    bool happened = false;
    // Stays null when allocate() throws, as the assignment is then never reached, so one null
    // check below serves throwing and nothrow rows alike.
    void *first = nullptr;
    void *second = nullptr;
    {
        // Ended before the checks, which allocate.
        const MarrowTest::AllocationFailure failure(1, Failing::Every);
        try {
            first = allocate();
        } catch (const std::bad_alloc &) {
            thrown = true;
        }
        // Read before the second allocation, so that it speaks for the row's call alone.
        happened = failure.happened();
        // Made while the injector is still active: success shows that only the first call was
        // failed.
        second = opaque(&std::malloc)(8);
    }
    // Released ahead of the checks, which may return early; free accepts null if this allocation
    // failed too.
    std::free(second);
    QCOMPARE(first, nullptr);
    QCOMPARE(thrown, throws);
    QVERIFY(happened);
    QVERIFY(second);
}

QTEST_GUILESS_MAIN(tst_AllocationCounter)

#include "tst_allocation_counter.moc"
