// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// Across the DLL boundary: Marrow's exported data is one object for the program, a client
// DLL and Marrow itself, a receiver of a client DLL's class serves a signal of the program,
// and exceptions are caught by their type in another module than the one that threw them.
// Runs as shared libraries elsewhere too.
#include "boundary/client.h"

#include <Marrow/EventSignaler.h>
#include <Marrow/QFormat.h>

#include <support/DefaultLocale.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QEvent>
#include <QtTest/QtTest>

#include <ExportedNames.h>

#include <memory>

#if defined(_WIN32)
#include <windows.h>
#endif

using BoundaryClient::LoggingReceiver;
using BoundaryClient::Thrown;
using Marrow::EventSignaler;
using Marrow::QFormat;

class tst_DllBoundary : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void oneObject();
    void assigned_data();
    void assigned();
    void receiverInClientDll();
    void receiverThrows_data();
    void receiverThrows();
    void badAllocFromQFormat_data();
    void badAllocFromQFormat();
};

void tst_DllBoundary::cleanup()
{
    QFormat::GLOBALIZED_ARGUMENT = QStringLiteral("%L1");
}

void tst_DllBoundary::oneObject()
{
    QCOMPARE(BoundaryClient::globalizedArgument(), &QFormat::GLOBALIZED_ARGUMENT);
#if defined(_WIN32)
    // The imported data is the DLL's own object, not a copy in the program.
    const HMODULE marrow = GetModuleHandleW(L"" MARROW_LIBRARY_NAME);
    QVERIFY(marrow);
    QCOMPARE(reinterpret_cast<void *>(
                 GetProcAddress(marrow, MarrowTest::ExportedNames::globalizedArgument)),
             static_cast<void *>(&QFormat::GLOBALIZED_ARGUMENT));
    QCOMPARE(reinterpret_cast<const void *>(
                 GetProcAddress(marrow, MarrowTest::ExportedNames::signallerMetaObject)),
             static_cast<const void *>(&EventSignaler::staticMetaObject));
#endif
    QCOMPARE(*BoundaryClient::globalizedArgument(), QStringLiteral("%L1"));
}

void tst_DllBoundary::assigned_data()
{
    QTest::addColumn<bool>("fromClientDll");
    QTest::newRow("by the program") << false;
    QTest::newRow("by a client DLL") << true;
}

void tst_DllBoundary::assigned()
{
    QFETCH(bool, fromClientDll);
    MARROW_USE_LOCALE("en_US");
    const QString text = QStringLiteral("[%1]");
    if (fromClientDll)
        BoundaryClient::setGlobalizedArgument(text);
    else
        QFormat::GLOBALIZED_ARGUMENT = text;

    QCOMPARE(QFormat::GLOBALIZED_ARGUMENT, text);
    QCOMPARE(*BoundaryClient::globalizedArgument(), text);
    QCOMPARE(QString(QFormat()), text);
    QCOMPARE(BoundaryClient::defaultTemplate(), text);
    // Marrow's own use of the default template: a date and time fill it one after the other.
    const QDateTime value(QDate(2024, 2, 29), QTime(13, 5, 9));
    QCOMPARE(QString(QFormat(QStringLiteral("%1")).arg(value, Qt::TextDate)),
             QStringLiteral("[%1] [%2]")
                 .arg(QLocale().toString(value.date(), QLocale::ShortFormat),
                      value.time().toString(Qt::TextDate)));
}

void tst_DllBoundary::receiverInClientDll()
{
    const auto watched = static_cast<QEvent::Type>(QEvent::User + 7);
    QObject subject;
    QStringList log;
    {
        EventSignaler signaller(&subject, watched);
        void *first = BoundaryClient::connectReceiver(&signaller, QStringLiteral("first"), &log);
        void *second = BoundaryClient::connectReceiver(&signaller, QStringLiteral("second"), &log);
        QEvent event(watched);
        QCoreApplication::sendEvent(&subject, &event);
        QCOMPARE(log, QStringList({ QStringLiteral("first"), QStringLiteral("second") }));

        // A receiver that dies inside its DLL leaves the program's signal.
        BoundaryClient::destroyReceiver(first);
        log.clear();
        QCoreApplication::sendEvent(&subject, &event);
        QCOMPARE(log, QStringList({ QStringLiteral("second") }));
        BoundaryClient::destroyReceiver(second);
        QVERIFY(signaller.EventOccurred.empty());
        log.clear();
        QCoreApplication::sendEvent(&subject, &event);
        QVERIFY(log.isEmpty());
    }
    // And a signal that dies first leaves the DLL's receiver.
    EventSignaler *signaller = new EventSignaler(&subject, watched);
    void *receiver = BoundaryClient::connectReceiver(signaller, QStringLiteral("late"), &log);
    delete signaller;
    BoundaryClient::destroyReceiver(receiver);
    QVERIFY(log.isEmpty());
}

void tst_DllBoundary::receiverThrows_data()
{
    QTest::addColumn<bool>("thrownInClientDll");
    QTest::addColumn<bool>("throughQt");
    QTest::addColumn<int>("thrown");
    QTest::addColumn<QString>("caught");

    const struct
    {
        Thrown thrown;
        const char *name;
        QString caught;
    } kinds[] = {
        { Thrown::ReceiverError, "ReceiverError",
          QStringLiteral("ReceiverError: thrown by thrower") },
        { Thrown::RuntimeError, "std::runtime_error",
          QStringLiteral("std::runtime_error: thrown by thrower") },
        { Thrown::BadAlloc, "std::bad_alloc", QStringLiteral("std::bad_alloc") },
        { Thrown::Int, "int", QStringLiteral("int 7") },
    };
    for (const auto &kind : kinds) {
        for (const bool thrownInClientDll : { true, false }) {
            for (const bool throughQt : { true, false }) {
                QTest::addRow("%s, from %s, %s", kind.name,
                              thrownInClientDll ? "a client DLL's receiver into the program"
                                                : "the program's receiver into a client DLL",
                              throughQt ? "through Qt's sendEvent" : "through the event filter")
                    << thrownInClientDll << throughQt << int(kind.thrown) << kind.caught;
            }
        }
    }
}

void tst_DllBoundary::receiverThrows()
{
    QFETCH(bool, thrownInClientDll);
    QFETCH(bool, throughQt);
    QFETCH(int, thrown);
    QFETCH(QString, caught);
    const auto watched = static_cast<QEvent::Type>(QEvent::User + 8);
    QObject subject;
    QStringList log;
    EventSignaler signaller(&subject, watched);
    auto throwing = static_cast<Thrown>(thrown);

    void *first = BoundaryClient::connectReceiver(&signaller, QStringLiteral("first"), &log);
    void *clientThrower = nullptr;
    std::unique_ptr<LoggingReceiver> programThrower;
    if (thrownInClientDll) {
        clientThrower = BoundaryClient::connectThrowingReceiver(
            &signaller, QStringLiteral("thrower"), &log, &throwing);
    } else {
        programThrower.reset(new LoggingReceiver(QStringLiteral("thrower"), &log, &throwing));
        signaller.EventOccurred.connect(programThrower.get(), &LoggingReceiver::OnEvent);
    }
    void *last = BoundaryClient::connectReceiver(&signaller, QStringLiteral("last"), &log);

    // Delivered and caught on the other side of the boundary from the throwing receiver.
    QEvent event(watched);
    const auto deliver = [&] {
        if (!thrownInClientDll) {
            return throughQt ? BoundaryClient::sendEventCaught(&subject, &event)
                             : BoundaryClient::filterEventCaught(&signaller, &subject, &event);
        }
        return BoundaryClient::caughtFrom([&] {
            if (throughQt)
                QCoreApplication::sendEvent(&subject, &event);
            else
                signaller.eventFilter(&subject, &event);
        });
    };
    const QStringList untilTheThrow = { QStringLiteral("first"), QStringLiteral("thrower") };
    QCOMPARE(deliver(), caught);
    QCOMPARE(log, untilTheThrow);
    // Again: the emission that the exception ended left the signal as it was.
    log.clear();
    QCOMPARE(deliver(), caught);
    QCOMPARE(log, untilTheThrow);

    // Afterwards the signal, its receivers and Qt's delivery work as before.
    throwing = Thrown::Nothing;
    log.clear();
    QCOMPARE(deliver(), QStringLiteral("nothing"));
    QCOMPARE(log,
             QStringList(
                 { QStringLiteral("first"), QStringLiteral("thrower"), QStringLiteral("last") }));
    if (clientThrower)
        BoundaryClient::destroyReceiver(clientThrower);
    programThrower.reset();
    log.clear();
    QCOMPARE(deliver(), QStringLiteral("nothing"));
    QCOMPARE(log, QStringList({ QStringLiteral("first"), QStringLiteral("last") }));
    BoundaryClient::destroyReceiver(first);
    BoundaryClient::destroyReceiver(last);
    QVERIFY(signaller.EventOccurred.empty());
}

void tst_DllBoundary::badAllocFromQFormat_data()
{
    QTest::addColumn<bool>("inClientDll");
    QTest::newRow("caught by the program") << false;
    QTest::newRow("caught by a client DLL") << true;
}

void tst_DllBoundary::badAllocFromQFormat()
{
    QFETCH(bool, inClientDll);
    MARROW_USE_LOCALE("en_US");
    const QFormat format(QStringLiteral("[%1]"));
    const auto fill = [&] {
        return inClientDll
            ? BoundaryClient::argPastQtsLimitCaught(format)
            : BoundaryClient::caughtFrom([&] { BoundaryClient::argPastQtsLimit(format); });
    };
    // Thrown in Marrow's DLL, caught as the standard library's own type in the other module.
    QCOMPARE(fill(), QStringLiteral("std::bad_alloc"));
    QCOMPARE(fill(), QStringLiteral("std::bad_alloc"));

    // The format is unchanged and fills as before.
    QCOMPARE(QString(format), QStringLiteral("[%1]"));
    QCOMPARE(QString(format.arg(1.5, 6, 'e', 2, QLatin1Char('0'))), QStringLiteral("[1.50e+00]"));
}

QTEST_GUILESS_MAIN(tst_DllBoundary)
#include "tst_dll_boundary.moc"
