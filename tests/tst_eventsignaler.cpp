// EventSignaler: what reaches the receivers and the subject, the lifetimes of subject,
// signaller and receivers in every order, the meta-object, and one signaller per thread.
#include <Marrow/EventSignaler.h>

#include <support/AllocationCounter.h>
#include <support/ReceiverLog.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QMetaMethod>
#include <QtCore/QPointer>
#include <QtTest/QtTest>

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <thread>
#include <typeinfo>
#include <vector>

#if defined(__ELF__)
#include <dlfcn.h>
#endif

using Marrow::EventSignaler;
using MarrowTest::LoggingReceiver;

namespace {

constexpr QEvent::Type Watched = QEvent::User;
constexpr QEvent::Type Other = QEvent::Type(QEvent::User + 1);

// Reads the signaller's private state, which the tests compare with what its operations
// promise (explicit instantiation may name private members).
struct SubjectMember
{
    using type = QObject *EventSignaler::*;
    friend type member(SubjectMember);
};
struct EventTypeMember
{
    using type = QEvent::Type EventSignaler::*;
    friend type member(EventTypeMember);
};
struct AssignMember
{
    using type = void (EventSignaler::*)(const EventSignaler &);
    friend type member(AssignMember);
};
template<class Tag, typename Tag::type M> struct Expose
{
    friend typename Tag::type member(Tag) { return M; }
};
template struct Expose<SubjectMember, &EventSignaler::Subject>;
template struct Expose<EventTypeMember, &EventSignaler::EventType>;
template struct Expose < AssignMember, &EventSignaler::operator=>;

QObject *subjectOf(const EventSignaler &signaller)
{
    return signaller.*member(SubjectMember());
}

QEvent::Type eventTypeOf(const EventSignaler &signaller)
{
    return signaller.*member(EventTypeMember());
}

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

QStringList names(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

void send(QObject *object, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(object, &event);
}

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
        send(subject, Watched);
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
    void metaObject();
    void invokingSlotForgetsSubject();
    void qtMetacast_data();
    void qtMetacast();
    void translation();
    void copyAndAssignment();
    void signalTypeAcrossLibraries();
    void filterAllocatesNothing();
    void oneSignallerPerThread();
};

void tst_EventSignaler::otherTypesPassUntouched()
{
    Fixture f;
    f.log.clear();
    send(f.subject, Other);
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
    QCOMPARE(subjectOf(signaller), nullptr);
    QVERIFY(!signaller.parent());
    signaller.EventOccurred.connect(&receiver, &LoggingReceiver::OnEvent);
    send(&object, Watched);
    QCOMPARE(log, names("object:0"));

    object.installEventFilter(&signaller);
    log.clear();
    send(&object, Watched);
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
    send(first, Watched);
    QCOMPARE(f.receiver(0)->lastObject, first);
    send(second, Other);
    send(second, Watched);
    QCOMPARE(f.receiver(0)->lastObject, second);
    QCOMPARE(f.log, names("r1 r2 r3 first:0 second:1 r1 r2 r3 second:0"));

    // While a receiver runs for the subject, another receiver deletes one of the objects.
    f.receiver(0)->onNextCall = [second] { delete second; };
    QCOMPARE(f.sendWatched(), names("r1 r2 r3 subject:0"));
    delete first;
    QCOMPARE(f.sendWatched(), names("r1 r2 r3 subject:0"));
    QCOMPARE(subjectOf(*f.signaller), f.subject.data());
}

void tst_EventSignaler::subjectDeletedFirst()
{
    QStringList log;
    auto *subject = new LoggingObject(QStringLiteral("subject"), &log);
    auto *signaller = new EventSignaler(subject, Watched);
    LoggingReceiver receiver(QStringLiteral("r"), &log);
    signaller->EventOccurred.connect(&receiver, &LoggingReceiver::OnEvent);
    delete subject;
    QCOMPARE(subjectOf(*signaller), nullptr);

    // The receivers stay connected: an object the client installs the signaller on reaches
    // them.
    LoggingObject other(QStringLiteral("other"), &log);
    other.installEventFilter(signaller);
    log.clear();
    send(&other, Watched);
    QCOMPARE(log, names("r other:0"));

    MarrowTest::DisconnectSpy spy;
    delete signaller; // touches nothing of the dead subject (checked under the sanitizers)
    if (MarrowTest::DisconnectSpy::available())
        QCOMPARE(spy.count(&receiver), 1);
    log.clear();
    send(&other, Watched);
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
    QCOMPARE(subjectOf(*f.signaller), nullptr);
    QCOMPARE(f.receivers.size(), std::size_t(3));
}

void tst_EventSignaler::nestedSendEvent()
{
    Fixture f;
    f.receiver(0)->onNextCall = [&f] { send(f.subject, Watched); };
    QCOMPARE(f.sendWatched(), names("r1 r1 r2 r3 subject:0 r2 r3 subject:0"));

    // A nested event that makes a receiver delete the signaller ends the outer emission too.
    f.receiver(0)->onNextCall = [&f] {
        f.receiver(1)->onNextCall = [&f] { delete f.signaller; };
        send(f.subject, Watched);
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
            send(&subject, Watched);
            QCOMPARE(log, alive + names("subject:0"));
            signallers[std::size_t(index)].reset();
            alive.removeOne(QString::number(index));
        }
        log.clear();
        send(&subject, Watched);
        QCOMPARE(log, names("subject:0"));
    } while (std::next_permutation(order.begin(), order.end()));

    // Removed and installed again: the filter order follows.
    QStringList log;
    LoggingObject subject(QStringLiteral("subject"), &log);
    LoggingReceiver a(QStringLiteral("a"), &log), b(QStringLiteral("b"), &log);
    EventSignaler first(&subject, Watched), second(&subject, Watched);
    first.EventOccurred.connect(&a, &LoggingReceiver::OnEvent);
    second.EventOccurred.connect(&b, &LoggingReceiver::OnEvent);
    send(&subject, Watched);
    subject.installEventFilter(&first);
    send(&subject, Watched);
    QCOMPARE(log, names("b a subject:0 a b subject:0"));
}

void tst_EventSignaler::metaObject()
{
    const QMetaObject &meta = EventSignaler::staticMetaObject;
    QCOMPARE(meta.className(), "Marrow::EventSignaler");
    QCOMPARE(meta.superClass(), &QObject::staticMetaObject);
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
    QCOMPARE(meta.constructorCount(), 0);

    EventSignaler signaller(nullptr, Watched);
    QCOMPARE(signaller.metaObject(), &meta);
}

void tst_EventSignaler::invokingSlotForgetsSubject()
{
    QStringList log;
    auto subject = std::make_unique<LoggingObject>(QStringLiteral("subject"), &log);
    EventSignaler signaller(subject.get(), Watched);
    QCOMPARE(subjectOf(signaller), subject.get());
    QVERIFY(QMetaObject::invokeMethod(&signaller, "SubjectDestroyed", Qt::DirectConnection));
    QCOMPARE(subjectOf(signaller), nullptr);
    QCOMPARE(eventTypeOf(signaller), Watched);

    // Through qt_metacall: id 0 of the class's own methods; other ids pass through.
    EventSignaler again(subject.get(), Watched);
    const int own = EventSignaler::staticMetaObject.methodOffset();
    QCOMPARE(again.qt_metacall(QMetaObject::InvokeMetaMethod, own + 1, nullptr), 0);
    QCOMPARE(subjectOf(again), subject.get());
    QCOMPARE(again.qt_metacall(QMetaObject::InvokeMetaMethod, own, nullptr), -1);
    QCOMPARE(subjectOf(again), nullptr);
}

void tst_EventSignaler::qtMetacast_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<bool>("yieldsObject");
    QTest::newRow("own class") << QByteArray("Marrow::EventSignaler") << false << true;
    QTest::newRow("QObject") << QByteArray("QObject") << false << true;
    QTest::newRow("no namespace") << QByteArray("EventSignaler") << false << false;
    QTest::newRow("other case") << QByteArray("marrow::eventsignaler") << false << false;
    QTest::newRow("other class") << QByteArray("QTimer") << false << false;
    QTest::newRow("null") << QByteArray() << true << false;
}

void tst_EventSignaler::qtMetacast()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, isNull);
    QFETCH(bool, yieldsObject);
    EventSignaler signaller(nullptr, Watched);
    void *result = signaller.qt_metacast(isNull ? nullptr : name.constData());
    QCOMPARE(result, yieldsObject ? static_cast<void *>(&signaller) : nullptr);
}

void tst_EventSignaler::translation()
{
    // No translator is installed: every form gives the source text back.
    const char *source = "Gr\xc3\xbc\xc3\x9f"
                         "e";
    const QString expected = QString::fromUtf8(source);
    QCOMPARE(EventSignaler::tr(source, nullptr), expected);
    QCOMPARE(EventSignaler::tr(source, "context", 2), expected);
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QCOMPARE(EventSignaler::trUtf8(source, nullptr), expected);
    QCOMPARE(EventSignaler::trUtf8(source, "context", 2), expected);
    QT_WARNING_POP
}

void tst_EventSignaler::copyAndAssignment()
{
#if defined(__ELF__)
    QStringList log;
    LoggingObject subject(QStringLiteral("subject"), &log);
    LoggingReceiver receiver(QStringLiteral("r"), &log);
    EventSignaler source(&subject, Watched);
    source.EventOccurred.connect(&receiver, &LoggingReceiver::OnEvent);

    // The copy constructor is private; the test calls the exported one directly.
    using CopyConstructor = void (*)(void *, const EventSignaler &);
    const auto construct = reinterpret_cast<CopyConstructor>(
        dlsym(RTLD_DEFAULT, "_ZN6Marrow13EventSignalerC1ERKS0_"));
    QVERIFY2(construct, dlerror());
    alignas(EventSignaler) unsigned char storage[sizeof(EventSignaler)];
    construct(storage, source);
    auto *copy = std::launder(reinterpret_cast<EventSignaler *>(storage));
    QCOMPARE(subjectOf(*copy), nullptr);
    QCOMPARE(eventTypeOf(*copy), QEvent::None);
    QVERIFY(copy->EventOccurred.empty());
    QVERIFY(!copy->parent());
    send(&subject, Watched);
    QCOMPARE(log, names("r subject:0"));

    // Assignment changes neither side.
    (source.*member(AssignMember()))(*copy);
    (copy->*member(AssignMember()))(source);
    QCOMPARE(subjectOf(source), &subject);
    QCOMPARE(eventTypeOf(source), Watched);
    QCOMPARE(subjectOf(*copy), nullptr);
    QVERIFY(copy->EventOccurred.empty());
    log.clear();
    send(&subject, Watched);
    QCOMPARE(log, names("r subject:0"));
    copy->~EventSignaler();
#else
    QSKIP("needs the dynamic linker's symbol lookup");
#endif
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
    if (!MarrowTest::AllocationCounter::available())
        QSKIP("allocation counting is off in this build");
    struct Counter : sigslot::has_slots<>
    {
        void OnEvent(QObject *, QEvent *) { ++calls; }
        int calls = 0;
    };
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
                send(subject.get(), Watched);
                send(subject.get(), Other);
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
