// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// Across the DLL boundary: Marrow's exported data is one object for the program, a client
// DLL and Marrow itself, and a receiver of a client DLL's class serves a signal of the
// program. Runs as shared libraries elsewhere too.
#include "boundary/client.h"

#include <Marrow/EventSignaler.h>
#include <Marrow/QFormat.h>

#include <support/DefaultLocale.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QEvent>
#include <QtTest/QtTest>

#include <ExportedNames.h>

#if defined(_WIN32)
#include <windows.h>
#endif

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

QTEST_GUILESS_MAIN(tst_DllBoundary)
#include "tst_dll_boundary.moc"
