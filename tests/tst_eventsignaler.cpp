// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// EventSignaler: what reaches the receivers and the subject, the lifetimes of subject,
// signaller and receivers in every order, translation, and one signaller per thread. The
// meta-object and the exported entries are checked in tst_interface.
#include <Marrow/EventSignaler.h>

#include <support/AllocationCounter.h>
#include <support/CountingRequired.h>
#include <support/Events.h>
#include <support/ReceiverLog.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtTest/QtTest>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <typeinfo>
#include <vector>

using Marrow::EventSignaler;
using MarrowTest::LoggingReceiver;
using MarrowTest::names;
using MarrowTest::sendEvent;

namespace {

constexpr QEvent::Type Watched = QEvent::User;
constexpr QEvent::Type Other = QEvent::Type(QEvent::User + 1);
// A translation call that leaves the count out.
constexpr int LeftOut = -2;

// An object that logs the events it handles as "name:type".
class LoggingObject : public QObject
{
public:
    LoggingObject(QString name, QStringList *log) : name(std::move(name)), log(log) { }

    bool event(QEvent *event) override
    {
        if (event->type() >= QEvent::User)
            log->append(name + QLatin1Char(':') + QString::number(event->type() - QEvent::User));
        return QObject::event(event);
    }

    QString name;
    QStringList *log;
};

// A subject, a signaller on it for Watched, and receivers "r1", "r2", "r3" in that order.
struct Fixture
{
    Fixture() : subject(new LoggingObject(QStringLiteral("subject"), &log))
    {
        signaller = new EventSignaler(subject, Watched);
        for (const char *name : { "r1", "r2", "r3" }) {
            receivers.push_back(std::make_unique<LoggingReceiver>(QString::fromLatin1(name), &log));
            signaller->EventOccurred.connect(receivers.back().get(), &LoggingReceiver::OnEvent);
        }
    }
    ~Fixture()
    {
        delete signaller;
        delete subject;
    }

    LoggingReceiver *receiver(int index) { return receivers[std::size_t(index)].get(); }

    QStringList sendWatched()
    {
        log.clear();
        sendEvent(subject, Watched);
        return log;
    }

    QStringList log;
    QPointer<LoggingObject> subject;
    QPointer<EventSignaler> signaller;
    std::vector<std::unique_ptr<LoggingReceiver>> receivers;
};

using Action = std::function<void(Fixture &)>;

} // namespace

Q_DECLARE_METATYPE(Action)

class tst_EventSignaler : public QObject
{
    Q_OBJECT

private slots:
    void otherTypesPassUntouched();
    void matchingEventReachesReceiversThenSubject();
    void noReceivers();
    void nullArgumentsAreIgnored();
    void nullSubject();
    void installedOnExtraObjects();
    void subjectDeletedFirst();
    void signallerDeletedFirst();
    void duringEmission_data();
    void duringEmission();
    void receiverSchedulesSubjectDeletion();
    void nestedSendEvent();
    void manySignallersOnOneSubject();
    void invokingSlotForgetsSubject();
    void translation_data();
    void translation();
    void signalTypeAcrossLibraries();
    void filterAllocatesNothing();
    void oneSignallerPerThread();
};

void tst_EventSignaler::otherTypesPassUntouched()
{
    Fixture f;
    f.log.clear();
    sendEvent(f.subject, Other);
    QCOMPARE(f.log, names("subject:1"));
    QVERIFY(!f.signaller->eventFilter(f.subject, nullptr));
}

void tst_EventSignaler::matchingEventReachesReceiversThenSubject()
{
    Fixture f;
    QCOMPARE(f.sendWatched(), names("r1 r2 r3 subject:0"));
    QCOMPARE(f.receiver(1)->lastObject, f.subject.data());
    QVERIFY(f.receiver(1)->lastEvent);
    // The filter never consumes, also when called directly.
    QEvent event(Watched);
    f.log.clear();
    QCOMPARE(f.signaller->eventFilter(f.subject, &event), false);
    QCOMPARE(f.log, names("r1 r2 r3"));
    QCOMPARE(f.receiver(2)->lastEvent, &event);
}

void tst_EventSignaler::noReceivers()
{
    Fixture f;
    f.receivers.clear();
    QCOMPARE(f.sendWatched(), names("subject:0"));
}

void tst_EventSignaler::nullArgumentsAreIgnored()
{
    Fixture f;
    QEvent event(Watched);
    f.log.clear();
    QCOMPARE(f.signaller->eventFilter(nullptr, &event), false);
    QCOMPARE(f.signaller->eventFilter(f.subject, nullptr), false);
    QCOMPARE(f.signaller->eventFilter(nullptr, nullptr), false);
    QVERIFY(f.log.isEmpty());
}

void tst_EventSignaler::nullSubject()
{
    QStringList log;
    LoggingObject object(QStringLiteral("object"), &log);
    LoggingReceiver receiver(QStringLiteral("r"), &log);
    EventSignaler signaller(nullptr, Watched);
    QVERIFY(!signaller.parent());
    signaller.EventOccurred.connect(&receiver, &LoggingReceiver::OnEvent);
    sendEvent(&object, Watched);
    QCOMPARE(log, names("object:0"));

    object.installEventFilter(&signaller);
    log.clear();
    sendEvent(&object, Watched);
    QCOMPARE(log, names("r object:0"));
    QCOMPARE(receiver.lastObject, &object);
}

void tst_EventSignaler::installedOnExtraObjects()
{
    Fixture f;
    auto *first = new LoggingObject(QStringLiteral("first"), &f.log);
    auto *second = new LoggingObject(QStringLiteral("second"), &f.log);
    first->installEventFilter(f.signaller);
    second->installEventFilter(f.signaller);
    f.log.clear();
    sendEvent(first, Watched);
    QCOMPARE(f.receiver(0)->lastObject, first);
    sendEvent(second, Other);
    sendEvent(second, Watched);
    QCOMPARE(f.receiver(0)->lastObject, second);
    QCOMPARE(f.log, names("r1 r2 r3 first:0 second:1 r1 r2 r3 second:0"));

    // While a receiver runs for the subject, another receiver deletes one of the objects.
    f.receiver(0)->onNextCall = [second] { delete second; };
    QCOMPARE(f.sendWatched(), names("r1 r2 r3 subject:0"));
    delete first;
    QCOMPARE(f.sendWatched(), names("r1 r2 r3 subject:0"));
}

void tst_EventSignaler::subjectDeletedFirst()
{
    QStringList log;
    auto *subject = new LoggingObject(QStringLiteral("subject"), &log);
    auto *signaller = new EventSignaler(subject, Watched);
    LoggingReceiver receiver(QStringLiteral("r"), &log);
    signaller->EventOccurred.connect(&receiver, &LoggingReceiver::OnEvent);
    delete subject;

    // The receivers stay connected: an object the client installs the signaller on reaches
    // them.
    LoggingObject other(QStringLiteral("other"), &log);
    other.installEventFilter(signaller);
    log.clear();
    sendEvent(&other, Watched);
    QCOMPARE(log, names("r other:0"));

    MarrowTest::DisconnectSpy spy;
    delete signaller; // touches nothing of the dead subject (checked under the sanitizers)
    if (MarrowTest::DisconnectSpy::available())
        QCOMPARE(spy.count(&receiver), 1);
    log.clear();
    sendEvent(&other, Watched);
    QCOMPARE(log, names("other:0"));
}

void tst_EventSignaler::signallerDeletedFirst()
{
    Fixture f;
    f.signaller->EventOccurred.connect(f.receiver(1), &LoggingReceiver::OnEvent);
    QCOMPARE(f.sendWatched(), names("r1 r2 r3 r2 subject:0"));
    {
        MarrowTest::DisconnectSpy spy;
        delete f.signaller;
        if (MarrowTest::DisconnectSpy::available()) {
            QCOMPARE(spy.count(f.receiver(0)), 1);
            QCOMPARE(spy.count(f.receiver(1)), 2);
            QCOMPARE(spy.count(f.receiver(2)), 1);
        }
    }
    QCOMPARE(f.sendWatched(), names("subject:0"));
    // The receivers forgot the signal: their own cleanup does not reach it.
    f.receivers.clear();
}

void tst_EventSignaler::duringEmission_data()
{
    // What "r1" does in its call for the first event, and what the first and a second event
    // then log.
    QTest::addColumn<Action>("action");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");

    QTest::newRow("removes its own connection")
        << Action([](Fixture &f) { f.signaller->EventOccurred.disconnect(f.receiver(0)); })
        << names("r1 r2 r3 subject:0") << names("r2 r3 subject:0");
    QTest::newRow("removes another connection")
        << Action([](Fixture &f) { f.signaller->EventOccurred.disconnect(f.receiver(1)); })
        << names("r1 r3 subject:0") << names("r1 r3 subject:0");
    QTest::newRow("removes all connections")
        << Action([](Fixture &f) { f.signaller->EventOccurred.disconnect_all(); })
        << names("r1 subject:0") << names("subject:0");
    QTest::newRow("deletes another receiver")
        << Action([](Fixture &f) { f.receivers[1].reset(); }) << names("r1 r3 subject:0")
        << names("r1 r3 subject:0");
    QTest::newRow("connects a new receiver and removes one") << Action([](Fixture &f) {
        f.receivers.push_back(std::make_unique<LoggingReceiver>(QStringLiteral("r4"), &f.log));
        f.signaller->EventOccurred.connect(f.receivers.back().get(), &LoggingReceiver::OnEvent);
        f.signaller->EventOccurred.disconnect(f.receiver(2));
    }) << names("r1 r2 subject:0") << names("r1 r2 r4 subject:0");
    QTest::newRow("deletes the signaller") << Action([](Fixture &f) { delete f.signaller; })
                                           << names("r1 subject:0") << names("subject:0");
}

void tst_EventSignaler::duringEmission()
{
    QFETCH(Action, action);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    Fixture f;
    f.receiver(0)->onNextCall = [&f, action] { action(f); };
    QCOMPARE(f.sendWatched(), first);
    QCOMPARE(f.sendWatched(), second);
}

void tst_EventSignaler::receiverSchedulesSubjectDeletion()
{
    Fixture f;
    f.receiver(0)->onNextCall = [&f] { f.subject->deleteLater(); };
    QCOMPARE(f.sendWatched(), names("r1 r2 r3 subject:0"));
    QVERIFY(f.subject);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!f.subject);
    QCOMPARE(f.receivers.size(), std::size_t(3));
    // The fixture deletes the signaller now, with no call on the dead subject (checked under
    // the sanitizers).
}

void tst_EventSignaler::nestedSendEvent()
{
    Fixture f;
    f.receiver(0)->onNextCall = [&f] { sendEvent(f.subject, Watched); };
    QCOMPARE(f.sendWatched(), names("r1 r1 r2 r3 subject:0 r2 r3 subject:0"));

    // A nested event that makes a receiver delete the signaller ends the outer emission too.
    f.receiver(0)->onNextCall = [&f] {
        f.receiver(1)->onNextCall = [&f] { delete f.signaller; };
        sendEvent(f.subject, Watched);
    };
    QCOMPARE(f.sendWatched(), names("r1 r1 r2 subject:0 subject:0"));
    QVERIFY(!f.signaller);
}

void tst_EventSignaler::manySignallersOnOneSubject()
{
    // Three signallers on one subject, each with its own receiver, deleted in every order.
    // Qt calls the filter installed last first.
    std::vector<int> order{ 0, 1, 2 };
    do {
        QStringList log;
        LoggingObject subject(QStringLiteral("subject"), &log);
        std::vector<std::unique_ptr<LoggingReceiver>> receivers;
        std::vector<std::unique_ptr<EventSignaler>> signallers;
        for (int i = 0; i < 3; ++i) {
            receivers.push_back(std::make_unique<LoggingReceiver>(QString::number(i), &log));
            signallers.push_back(std::make_unique<EventSignaler>(&subject, Watched));
            signallers.back()->EventOccurred.connect(receivers.back().get(),
                                                     &LoggingReceiver::OnEvent);
        }
        QStringList alive{ QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("0") };
        for (const int index : order) {
            log.clear();
            sendEvent(&subject, Watched);
            QCOMPARE(log, alive + names("subject:0"));
            signallers[std::size_t(index)].reset();
            alive.removeOne(QString::number(index));
        }
        log.clear();
        sendEvent(&subject, Watched);
        QCOMPARE(log, names("subject:0"));
    } while (std::next_permutation(order.begin(), order.end()));

    // Removed and installed again: the filter order follows.
    QStringList log;
    LoggingObject subject(QStringLiteral("subject"), &log);
    LoggingReceiver a(QStringLiteral("a"), &log), b(QStringLiteral("b"), &log);
    EventSignaler first(&subject, Watched), second(&subject, Watched);
    first.EventOccurred.connect(&a, &LoggingReceiver::OnEvent);
    second.EventOccurred.connect(&b, &LoggingReceiver::OnEvent);
    sendEvent(&subject, Watched);
    subject.installEventFilter(&first);
    sendEvent(&subject, Watched);
    QCOMPARE(log, names("b a subject:0 a b subject:0"));
}

void tst_EventSignaler::invokingSlotForgetsSubject()
{
    // The slot, invoked as Qt would from the subject's destroyed(), makes the signaller forget
    // its subject and nothing else: it keeps passing events on, and its destruction no longer
    // touches the subject, which may then be gone (checked under the sanitizers).
    Fixture f;
    QVERIFY(QMetaObject::invokeMethod(f.signaller, "SubjectDestroyed", Qt::DirectConnection));
    QCOMPARE(f.sendWatched(), names("r1 r2 r3 subject:0"));
    QVERIFY(QObject::disconnect(f.subject, nullptr, f.signaller, nullptr));
    delete f.subject;
    delete f.signaller;
    QVERIFY(!f.signaller);
}

void tst_EventSignaler::translation_data()
{
    // No translator is installed: the text comes back as it is, "%n" filled in only when a
    // count is given.
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("count"); // LeftOut: the call leaves the count out
    QTest::addColumn<QString>("expected");
    const QString umlauts = QStringLiteral("Gr\u00fc\u00dfe");
    QTest::newRow("UTF-8") << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                         "e")
                           << LeftOut << umlauts;
    QTest::newRow("UTF-8, count 2") << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                                  "e")
                                    << 2 << umlauts;
    QTest::newRow("%n, count left out")
        << QByteArray("%n files") << LeftOut << QStringLiteral("%n files");
    QTest::newRow("%n, count -1") << QByteArray("%n files") << -1 << QStringLiteral("%n files");
    QTest::newRow("%n, count 0") << QByteArray("%n files") << 0 << QStringLiteral("0 files");
    QTest::newRow("%n, count 3") << QByteArray("%n files") << 3 << QStringLiteral("3 files");
}

void tst_EventSignaler::translation()
{
    QFETCH(QByteArray, source);
    QFETCH(int, count);
    QFETCH(QString, expected);
    const char *const text = source.constData();
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    if (count == LeftOut) {
        QCOMPARE(EventSignaler::tr(text), expected);
        QCOMPARE(EventSignaler::tr(text, nullptr), expected);
        QCOMPARE(EventSignaler::trUtf8(text), expected);
        QCOMPARE(EventSignaler::trUtf8(text, nullptr), expected);
    } else {
        QCOMPARE(EventSignaler::tr(text, "context", count), expected);
        QCOMPARE(EventSignaler::trUtf8(text, "context", count), expected);
    }
    QT_WARNING_POP
}

void tst_EventSignaler::signalTypeAcrossLibraries()
{
    // The signal is built inside the library; its type is the same one the client sees.
    using Signal = sigslot::signal2<QObject *, QEvent *, sigslot::single_threaded>;
    auto signaller = std::make_unique<EventSignaler>(nullptr, Watched);
    sigslot::_signal_base<sigslot::single_threaded> *base = &signaller->EventOccurred;
    QVERIFY(dynamic_cast<Signal *>(base) == &signaller->EventOccurred);
    QVERIFY(typeid(*base) == typeid(Signal));

    // A receiver's cleanup reaches the library's signal through its virtual operations.
    QStringList log;
    auto receiver = std::make_unique<LoggingReceiver>(QStringLiteral("r"), &log);
    signaller->EventOccurred.connect(receiver.get(), &LoggingReceiver::OnEvent);
    auto copy = std::make_unique<LoggingReceiver>(*receiver);
    copy->name = QStringLiteral("copy");
    QObject object;
    QEvent event(Watched);
    signaller->eventFilter(&object, &event);
    QCOMPARE(log, names("r copy"));
    receiver.reset();
    log.clear();
    signaller->eventFilter(&object, &event);
    QCOMPARE(log, names("copy"));
}

void tst_EventSignaler::filterAllocatesNothing()
{
    MARROW_REQUIRE_COUNTING(MarrowTest::AllocationCounter::available(),
                            "allocation counting is off in this build");
    using Counter = MarrowTest::CountingReceiver;
    QObject subject;
    EventSignaler signaller(&subject, Watched);
    std::vector<Counter> counters(10);
    for (Counter &counter : counters)
        signaller.EventOccurred.connect(&counter, &Counter::OnEvent);
    QEvent other(Other);
    QEvent watched(Watched);

    const MarrowTest::AllocationCounter allocations;
    QVERIFY(!signaller.eventFilter(&subject, &other));
    QVERIFY(!signaller.eventFilter(&subject, &watched));
    QCOMPARE(allocations.count(), 0LL);
    QCOMPARE(counters.back().calls, 1);
}

void tst_EventSignaler::oneSignallerPerThread()
{
    constexpr int threadCount = 8;
    constexpr int events = 200;
    std::atomic<int> failures{ 0 };
    // Standard threads: Qt adopts them, and ThreadSanitizer sees their joins.
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&failures, t] {
            QStringList log;
            auto subject = std::make_unique<LoggingObject>(QStringLiteral("subject"), &log);
            auto signaller = std::make_unique<EventSignaler>(subject.get(), Watched);
            LoggingReceiver receiver(QStringLiteral("r"), &log);
            signaller->EventOccurred.connect(&receiver, &LoggingReceiver::OnEvent);
            for (int i = 0; i < events; ++i) {
                sendEvent(subject.get(), Watched);
                sendEvent(subject.get(), Other);
            }
            if (log.size() != 3 * events || log.count(QStringLiteral("r")) != events)
                ++failures;
            // Half of the threads let the subject die first.
            if (t % 2)
                subject.reset();
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(failures.load(), 0);
}

QTEST_GUILESS_MAIN(tst_EventSignaler)
#include "tst_eventsignaler.moc"
