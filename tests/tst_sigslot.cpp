// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// The sigslot facility on its own: connection order, the receivers' bookkeeping, the death
// of either side, and everything a receiver may do from inside an emission.
#include <Spindle/sigslot.h>

#include <support/AllocationCounter.h>
#include <support/CountingRequired.h>
#include <support/Events.h>
#include <support/ReceiverLog.h>

#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtTest/QtTest>

#include <functional>
#include <memory>
#include <new>
#include <optional>

using MarrowTest::LoggingReceiver;
using MarrowTest::names;
using Signal = sigslot::signal2<QObject *, QEvent *>;

namespace {

// A signal and named receivers "a", "b", "c" connected in that order, all logging to one list.
struct Fixture
{
    // Builds one receiver per space-separated word. The default member initialisers have already
    // run when this body starts, so `signal` exists for add() to connect to.
    explicit Fixture(const char *names = "a b c")
    {
        for (const QString &name : QString::fromLatin1(names).split(QLatin1Char(' ')))
            add(name);
    }

    // `receivers` owns the new object and the returned pointer is borrowed: it dangles once
    // destroy() or receivers.clear() has run. Each receiver has its own heap allocation, so growth
    // of the vector does not change the address that was connected.
    LoggingReceiver *add(const QString &name)
    {
        receivers.push_back(std::make_unique<LoggingReceiver>(name, &log));
        signal->connect(receivers.back().get(), &LoggingReceiver::OnEvent);
        return receivers.back().get();
    }

    // Skips the empty slots that destroy() leaves and returns the first match. A copied receiver
    // starts with the original's name, so tests rename the copy before they look anything up or
    // compare logs. The result is null when no living receiver has the name.
    LoggingReceiver *get(const QString &name)
    {
        for (const auto &receiver : receivers) {
            if (receiver && receiver->name == name)
                return receiver.get();
        }
        return nullptr;
    }

    // Resets the slot instead of erasing it, so the other elements keep their positions and
    // `receivers` may contain null pointers afterwards. Code that walks the vector has to test
    // each pointer first. The actions also call this from inside an emission, even for the
    // receiver being called.
    void destroy(const QString &name)
    {
        for (auto &receiver : receivers) {
            if (receiver && receiver->name == name)
                receiver.reset();
        }
    }

    // One emission; returns what it logged.
    QStringList emitOnce()
    {
        // The log is shared by the receivers and may hold entries from another signal or an
        // earlier emission, so it is emptied first. Once the signal has been destroyed the result
        // is therefore an empty list, which the rows that kill the signal expect as their second
        // log.
        log.clear();
        if (signal)
            (*signal)(&object, &event);
        return log;
    }

    // Member order matters at destruction, which runs in reverse: the receivers go first and
    // disconnect from a signal that is still alive, then the signal, and the log that the
    // receivers point to goes after both.
    QObject object;
    QEvent event{ QEvent::User };
    QStringList log;
    std::unique_ptr<Signal> signal = std::make_unique<Signal>();
    std::vector<std::unique_ptr<LoggingReceiver>> receivers;
};

using Action = std::function<void(Fixture &)>;

// What an operation under allocation failure may leave behind: a copied receiver or signal.
struct Copies
{
    // An optional stays empty when the constructor run by emplace() throws. That is how
    // allocationFailure() can tell that a failed copy left no object behind.
    std::optional<LoggingReceiver> receiver;
    std::optional<Signal> signal;
};
using CopyAction = std::function<void(Fixture &, Signal &other, Copies &)>;

} // namespace

// addColumn() and QFETCH carry the values through Qt's metatype system, which has to know these
// std::function types before they can serve as columns.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(CopyAction)

class tst_Sigslot : public QObject
{
    Q_OBJECT

private slots:
    void callsInConnectionOrder();
    void passesArguments();
    void nullReceiverOrMemberConnectsNothing();
    void disconnecting_data();
    void disconnecting();
    void duringEmission_data();
    void duringEmission();
    void disconnectAllAfterADeathInTheEmission_data();
    void disconnectAllAfterADeathInTheEmission();
    void copiedReceiverGetsConnections();
    void assignedReceiverKeepsItsOwn();
    void copiedSignalHasSameReceivers();
    void dyingSignalTellsEachConnection();
    void receiverOutlivesSignal();
    void emissionAllocatesNothing_data();
    void emissionAllocatesNothing();
    void allocationFailure_data();
    void allocationFailure();
    void removedConnectionsFreedAfterEmission_data();
    void removedConnectionsFreedAfterEmission();
};

void tst_Sigslot::callsInConnectionOrder()
{
    Fixture f;
    // A second connection of the same receiver is not merged with the first: "a" gets one more
    // call, at the back of the list. The second emission shows that emitting leaves the list as it
    // was.
    f.signal->connect(f.get(QStringLiteral("a")), &LoggingReceiver::OnEvent);
    QCOMPARE(f.emitOnce(), names("a b c a"));
    QCOMPARE(f.emitOnce(), names("a b c a"));
}

void tst_Sigslot::passesArguments()
{
    Fixture f;
    f.emitOnce();
    QCOMPARE(f.get(QStringLiteral("b"))->lastObject, &f.object);
    QCOMPARE(f.get(QStringLiteral("b"))->lastEvent, &f.event);
}

void tst_Sigslot::nullReceiverOrMemberConnectsNothing()
{
    Fixture f;
    // The casts give the null arguments a definite pointer type. The two connects cover a null
    // receiver with a valid member and a valid receiver with a null member. Neither may add an
    // entry, and disconnect(nullptr) may not remove one.
    f.signal->connect(static_cast<LoggingReceiver *>(nullptr), &LoggingReceiver::OnEvent);
    f.signal->connect(f.get(QStringLiteral("a")),
                      static_cast<void (LoggingReceiver::*)(QObject *, QEvent *)>(nullptr));
    f.signal->disconnect(nullptr);
    QCOMPARE(f.emitOnce(), names("a b c"));
}

void tst_Sigslot::disconnecting_data()
{
    // Each action runs on a fresh "a b c" outside any emission, and `expected` is what the next
    // emission logs. The rows reach the same result from both sides: through the signal, through
    // the receiver, and through a receiver's death.
    QTest::addColumn<Action>("action");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("signal.disconnect(b)")
        << Action([](Fixture &f) { f.signal->disconnect(f.get(QStringLiteral("b"))); })
        << names("a c");
    // The second call finds no connection left for "b" and has to do nothing.
    QTest::newRow("signal.disconnect(b) twice") << Action([](Fixture &f) {
        f.signal->disconnect(f.get(QStringLiteral("b")));
        f.signal->disconnect(f.get(QStringLiteral("b")));
    }) << names("a c");
    QTest::newRow("signal.disconnect_all()")
        << Action([](Fixture &f) { f.signal->disconnect_all(); }) << QStringList();
    QTest::newRow("b.disconnect_all()")
        << Action([](Fixture &f) { f.get(QStringLiteral("b"))->disconnect_all(); }) << names("a c");
    QTest::newRow("b destroyed") << Action([](Fixture &f) { f.destroy(QStringLiteral("b")); })
                                 << names("a c");
    // The list is "a b c b" before the disconnection. One disconnect() removes both entries of
    // "b", leaving "a c".
    QTest::newRow("b connected twice, then disconnected") << Action([](Fixture &f) {
        f.signal->connect(f.get(QStringLiteral("b")), &LoggingReceiver::OnEvent);
        f.signal->disconnect(f.get(QStringLiteral("b")));
    }) << names("a c");
    QTest::newRow("all destroyed")
        << Action([](Fixture &f) { f.receivers.clear(); }) << QStringList();
}

void tst_Sigslot::disconnecting()
{
    QFETCH(Action, action);
    QFETCH(QStringList, expected);
    Fixture f;
    action(f);
    QCOMPARE(f.emitOnce(), expected);
    // empty() has to agree with what the emission shows: true just in the rows where no receiver
    // is left to call.
    QCOMPARE(f.signal->empty(), expected.isEmpty());
    // Reconnecting after a disconnection works as a first connection.
    f.add(QStringLiteral("d"));
    // The new receiver goes to the back: "a c" becomes "a c d", and an emptied signal calls "d"
    // alone.
    expected.append(QStringLiteral("d"));
    QCOMPARE(f.emitOnce(), expected);
}

void tst_Sigslot::duringEmission_data()
{
    // What receiver "a" or "b" does in its call of the first emission, and what the first and
    // the second emission then log.
    QTest::addColumn<QString>("receivers");
    QTest::addColumn<QString>("actor");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");

    const auto all = QStringLiteral("a b c");
    const auto sole = QStringLiteral("a");
    const auto a = QStringLiteral("a");
    const auto b = QStringLiteral("b");
    // A receiver logs its name before it runs its action, so "a" still appears in the first log.
    // Its removal takes effect for the rest of this emission and for later ones, without
    // disturbing the calls to "b" and "c".
    QTest::newRow("a disconnects itself")
        << all << a << Action([](Fixture &f) { f.signal->disconnect(f.get(QStringLiteral("a"))); })
        << names("a b c") << names("b c");
    QTest::newRow("b disconnects itself")
        << all << b << Action([](Fixture &f) { f.get(QStringLiteral("b"))->disconnect_all(); })
        << names("a b c") << names("a c");
    // "b" is removed before its turn, so the running emission has to skip it: "a c" already in the
    // first log.
    QTest::newRow("a disconnects b")
        << all << a << Action([](Fixture &f) { f.signal->disconnect(f.get(QStringLiteral("b"))); })
        << names("a c") << names("a c");
    // The removed entry lies behind the current position. "a" was already called, so the first log
    // is complete and just the second lacks it.
    QTest::newRow("b disconnects a")
        << all << b << Action([](Fixture &f) { f.signal->disconnect(f.get(QStringLiteral("a"))); })
        << names("a b c") << names("b c");
    QTest::newRow("a disconnects b and c") << all << a << Action([](Fixture &f) {
        f.get(QStringLiteral("b"))->disconnect_all();
        f.signal->disconnect(f.get(QStringLiteral("c")));
    }) << names("a") << names("a");
    QTest::newRow("a disconnects everything")
        << all << a << Action([](Fixture &f) { f.signal->disconnect_all(); }) << names("a")
        << QStringList();
    QTest::newRow("a destroys itself")
        << all << a << Action([](Fixture &f) { f.destroy(QStringLiteral("a")); }) << names("a b c")
        << names("b c");
    QTest::newRow("a destroys b") << all << a
                                  << Action([](Fixture &f) { f.destroy(QStringLiteral("b")); })
                                  << names("a c") << names("a c");
    // The acting receiver is destroyed within its own call along with those still to come. The
    // emission has to end after "a" without touching any of them.
    QTest::newRow("a destroys every receiver")
        << all << a << Action([](Fixture &f) { f.receivers.clear(); }) << names("a")
        << QStringList();
    // A connection made during an emission is not called by that emission. "d" first appears in
    // the second log, at the back.
    QTest::newRow("a connects d") << all << a
                                  << Action([](Fixture &f) { f.add(QStringLiteral("d")); })
                                  << names("a b c") << names("a b c d");
    // The old connection of "b" is gone before its turn and the new one counts as made during the
    // emission, so the first log is "a c". The new one also sits at the back, which gives "a c b"
    // rather than the old order.
    QTest::newRow("a disconnects b, connects it again") << all << a << Action([](Fixture &f) {
        f.signal->disconnect(f.get(QStringLiteral("b")));
        f.signal->connect(f.get(QStringLiteral("b")), &LoggingReceiver::OnEvent);
    }) << names("a c") << names("a c b");
    // Copying a receiver adds connections for the copy, and these follow the rule for new
    // connections: not called in the running emission, called from the next one on.
    QTest::newRow("a copies b") << all << a << Action([](Fixture &f) {
        f.receivers.push_back(std::make_unique<LoggingReceiver>(*f.get(QStringLiteral("b"))));
        f.receivers.back()->name = QStringLiteral("b2");
    }) << names("a b c") << names("a b c b2");
    // The inner emission walks the whole list inside the outer call of "a", then the outer one
    // goes on with "b" and "c": "a", then "a b c", then "b c". The action runs for one call, so
    // the inner call of "a" does not emit again.
    QTest::newRow("a emits again")
        << all << a << Action([](Fixture &f) { (*f.signal)(&f.object, &f.event); })
        << names("a a b c b c") << names("a b c");
    // The outer "a" logs, then the inner emission logs "a b c", with "b" removing itself in its
    // call. Back in the outer emission "b" is skipped and "c" is called: "a a b c c". A removal
    // made in a nested emission has to be seen by the outer one too.
    QTest::newRow("a emits again, b disconnects itself inside")
        << all << a << Action([](Fixture &f) {
               f.get(QStringLiteral("b"))->onNextCall
                   = [&f] { f.signal->disconnect(f.get(QStringLiteral("b"))); };
               (*f.signal)(&f.object, &f.event);
           })
        << names("a a b c c") << names("a c");
    // "c" dies in the inner call of "b", before either emission has reached it. The inner emission
    // ends after "a b" and the outer one adds its own "b", giving "a a b b".
    QTest::newRow("a emits again, b destroys c inside") << all << a << Action([](Fixture &f) {
        f.get(QStringLiteral("b"))->onNextCall = [&f] { f.destroy(QStringLiteral("c")); };
        (*f.signal)(&f.object, &f.event);
    }) << names("a a b b") << names("a b");
    // The signal is deleted while its own call operator is still on the stack. The emission has to
    // notice this after the receiver returns, and stop without reading the dead object.
    QTest::newRow("a destroys the signal")
        << all << a << Action([](Fixture &f) { f.signal.reset(); }) << names("a") << QStringList();
    QTest::newRow("b destroys the signal")
        << all << b << Action([](Fixture &f) { f.signal.reset(); }) << names("a b")
        << QStringList();
    // Two emissions of the same signal are in progress when it dies, and both have to stop. If
    // only the inner one did, the outer would go on to "b" and "c" after "a a b".
    QTest::newRow("a emits again, b destroys the signal inside")
        << all << a << Action([](Fixture &f) {
               f.get(QStringLiteral("b"))->onNextCall = [&f] { f.signal.reset(); };
               (*f.signal)(&f.object, &f.event);
           })
        << names("a a b") << QStringList();

    // With a single receiver the acting connection is both the first and the last, so these rows
    // empty or extend the list exactly at its end.
    QTest::newRow("alone: disconnects itself")
        << sole << a << Action([](Fixture &f) { f.signal->disconnect(f.get(QStringLiteral("a"))); })
        << names("a") << QStringList();
    QTest::newRow("alone: destroys itself")
        << sole << a << Action([](Fixture &f) { f.destroy(QStringLiteral("a")); }) << names("a")
        << QStringList();
    QTest::newRow("alone: destroys the signal")
        << sole << a << Action([](Fixture &f) { f.signal.reset(); }) << names("a") << QStringList();
    // "d" becomes the successor of the entry being called, yet the running emission must still end
    // at "a".
    QTest::newRow("alone: connects d")
        << sole << a << Action([](Fixture &f) { f.add(QStringLiteral("d")); }) << names("a")
        << names("a d");
    QTest::newRow("alone: copies itself") << sole << a << Action([](Fixture &f) {
        f.receivers.push_back(std::make_unique<LoggingReceiver>(*f.get(QStringLiteral("a"))));
        f.receivers.back()->name = QStringLiteral("a2");
    }) << names("a") << names("a a2");
    QTest::newRow("alone: emits again")
        << sole << a << Action([](Fixture &f) { (*f.signal)(&f.object, &f.event); }) << names("a a")
        << names("a");
    // "a" sets a new action on itself while its current one is running. The inner call uses up the
    // new action, so the log is "a a" and nothing remains connected.
    QTest::newRow("alone: emits again, disconnects itself inside")
        << sole << a << Action([](Fixture &f) {
               f.get(QStringLiteral("a"))->onNextCall
                   = [&f] { f.signal->disconnect(f.get(QStringLiteral("a"))); };
               (*f.signal)(&f.object, &f.event);
           })
        << names("a a") << QStringList();
    QTest::newRow("alone: emits again, destroys the signal inside")
        << sole << a << Action([](Fixture &f) {
               f.get(QStringLiteral("a"))->onNextCall = [&f] { f.signal.reset(); };
               (*f.signal)(&f.object, &f.event);
           })
        << names("a a") << QStringList();
}

void tst_Sigslot::duringEmission()
{
    QFETCH(QString, receivers);
    QFETCH(QString, actor);
    QFETCH(Action, action);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    Fixture f(receivers.toLatin1().constData());
    // The action is armed for one call. It therefore acts in the first emission, and the second
    // shows the state it left behind.
    f.get(actor)->onNextCall = [&f, action] { action(f); };
    QCOMPARE(f.emitOnce(), first);
    QCOMPARE(f.emitOnce(), second);
    // The receivers left can still leave, and the signal still die, cleanly.
    if (!f.receivers.empty() && f.receivers.front())
        f.receivers.front()->disconnect_all();
    // Here the signal dies before the receivers, the reverse of the order in which Fixture would
    // destroy them. In the rows that already destroyed the signal this does nothing.
    f.signal.reset();
    f.receivers.clear();
}

void tst_Sigslot::disconnectAllAfterADeathInTheEmission_data()
{
    // During one emission of "a b c": the receiver "killer" destroys "victim", then
    // "disconnector" (in the same call, or in its own call later) cuts every connection.
    // The dead receiver's connection is still in the list, only marked: disconnect_all()
    // must tell the living receivers and not touch the dead one.
    QTest::addColumn<QString>("killer");
    QTest::addColumn<QString>("victim");
    QTest::addColumn<QString>("disconnector");
    QTest::addColumn<QStringList>("first");
    const auto row = [](const char *killer, const char *victim, const char *disconnector,
                        const char *first) {
        // Builds tags such as "a destroys b, then disconnects all" when one receiver does both,
        // and "a destroys c, b disconnects all" when the work is split.
        const QByteArray tag = QByteArray(killer) + " destroys " + victim + ", "
            + (qstrcmp(killer, disconnector) == 0 ? QByteArray("then") : QByteArray(disconnector))
            + " disconnects all";
        QTest::newRow(tag.constData()) << QString::fromLatin1(killer) << QString::fromLatin1(victim)
                                       << QString::fromLatin1(disconnector) << names(first);
    };
    // "a" does both in its own call, so nothing after it runs and the log is just "a".
    row("a", "b", "a", "a");
    row("a", "c", "a", "a");
    row("b", "a", "b", "a b");
    row("c", "b", "c", "a b c");
    // "c" dies in the call of "a" and everything is cut in the call of "b", so the log ends at
    // "b". In the next row the victim "a" has already had its call, so all three names appear.
    row("a", "c", "b", "a b");
    row("b", "a", "c", "a b c");
}

void tst_Sigslot::disconnectAllAfterADeathInTheEmission()
{
    QFETCH(QString, killer);
    QFETCH(QString, victim);
    QFETCH(QString, disconnector);
    QFETCH(QStringList, first);
    Fixture f;
    // Taken while the victim is alive and used afterwards as a lookup key, without being
    // dereferenced.
    const void *const dead = f.get(victim);
    f.get(disconnector)->onNextCall = [&f] { f.signal->disconnect_all(); };
    // Assigned after the disconnector's action on purpose: when both are the same receiver this
    // replaces the plain disconnect_all(), so it has to do both steps itself, the destruction
    // first.
    f.get(killer)->onNextCall = [&f, victim, disconnector, killer] {
        f.destroy(victim);
        if (disconnector == killer)
            f.signal->disconnect_all();
    };
    // Lives outside the block so that the counts can be examined after the spy is gone.
    std::map<const void *, int> told;
    {
        // The block confines the spy to the one emission, so calls caused by later checks and by
        // the teardown are not counted.
        MarrowTest::DisconnectSpy spy;
        QCOMPARE(f.emitOnce(), first);
        for (const auto &[receiver, calls] : spy.calls)
            told[receiver] = calls;
    }
    // Read under the sanitizers and valgrind too: a call on the dead receiver would be a
    // use of freed memory.
    QCOMPARE(told.count(dead), std::size_t(0));
    if (MarrowTest::DisconnectSpy::available()) {
        // Every fixture receiver had one connection, so each survivor is told once, whether or not
        // its turn had come. The victim's slot is null and is passed over.
        for (const auto &receiver : f.receivers) {
            if (receiver)
                QCOMPARE(told[receiver.get()], 1);
        }
    }
    QVERIFY(f.signal->empty());
    QCOMPARE(f.emitOnce(), QStringList());
}

void tst_Sigslot::copiedReceiverGetsConnections()
{
    Fixture f;
    f.signal->connect(f.get(QStringLiteral("a")), &LoggingReceiver::OnEvent);
    Signal other;
    // "a" now has two connections to f.signal and one to `other`. The copy has to gain the same
    // number in each signal: two and one.
    other.connect(f.get(QStringLiteral("a")), &LoggingReceiver::OnEvent);

    // The copy is kept outside f.receivers, so destroying "a" through the fixture leaves it alone.
    // It shares the log pointer and starts with the name "a", hence the renaming.
    auto copy = std::make_unique<LoggingReceiver>(*f.get(QStringLiteral("a")));
    copy->name = QStringLiteral("a2");
    // One copied connection per connection of the original, at the back of the list.
    QCOMPARE(f.emitOnce(), names("a b c a a2 a2"));
    f.log.clear();
    other(&f.object, &f.event);
    QCOMPARE(f.log, names("a a2"));

    // The copy's connections are its own.
    f.destroy(QStringLiteral("a"));
    QCOMPARE(f.emitOnce(), names("b c a2 a2"));
    // The copy's death removes its entries from both signals. As "a" is already gone, `other` has
    // no one left to call.
    copy.reset();
    QCOMPARE(f.emitOnce(), names("b c"));
    f.log.clear();
    other(&f.object, &f.event);
    QVERIFY(f.log.isEmpty());
}

void tst_Sigslot::assignedReceiverKeepsItsOwn()
{
    Fixture f;
    LoggingReceiver loner(QStringLiteral("x"), &f.log);
    // Assignment takes over the name, which the next check confirms, but no connections: if it
    // did, "x" would show up in the emission below.
    loner = *f.get(QStringLiteral("a"));
    QCOMPARE(loner.name, QStringLiteral("a"));
    loner.name = QStringLiteral("x");
    QCOMPARE(f.emitOnce(), names("a b c"));
    LoggingReceiver *b = f.get(QStringLiteral("b"));
    *b = loner;
    // This time the target is connected and the source is not. "b" has to keep its connection and
    // its place in the list, and gets its name back because the log is written by name.
    b->name = QStringLiteral("b");
    QCOMPARE(f.emitOnce(), names("a b c"));
}

void tst_Sigslot::copiedSignalHasSameReceivers()
{
    Fixture f;
    // A removed connection must not reappear in the copy, so the signal is copied after "b" has
    // left.
    f.signal->disconnect(f.get(QStringLiteral("b")));
    auto copy = std::make_unique<Signal>(*f.signal);
    f.log.clear();
    (*copy)(&f.object, &f.event);
    QCOMPARE(f.log, names("a c"));

    // Both copies are registered with the receivers: a receiver's death cuts both.
    f.destroy(QStringLiteral("a"));
    f.log.clear();
    (*copy)(&f.object, &f.event);
    QCOMPARE(f.log, names("c"));
    QCOMPARE(f.emitOnce(), names("c"));
    // The death of one copy must withdraw just its own registration with "c". The original still
    // calls "c" afterwards.
    copy.reset();
    QCOMPARE(f.emitOnce(), names("c"));
}

void tst_Sigslot::dyingSignalTellsEachConnection()
{
    if (!MarrowTest::DisconnectSpy::available())
        QSKIP("signal_disconnect cannot be observed on this platform");
    Fixture f;
    // Makes "c" connected twice and leaves "b" with no connection, so the counts show whether
    // notification is per connection: 1 for "a", 0 for "b" and 2 for "c".
    f.signal->connect(f.get(QStringLiteral("c")), &LoggingReceiver::OnEvent);
    f.signal->disconnect(f.get(QStringLiteral("b")));
    // Created after the disconnection of "b", so that nothing from the preparation enters the
    // counts.
    MarrowTest::DisconnectSpy spy;
    f.signal.reset();
    QCOMPARE(spy.count(f.get(QStringLiteral("a"))), 1);
    QCOMPARE(spy.count(f.get(QStringLiteral("b"))), 0);
    QCOMPARE(spy.count(f.get(QStringLiteral("c"))), 2);
}

void tst_Sigslot::receiverOutlivesSignal()
{
    // The receivers forget a dead signal: their later operations never reach it.
    Fixture f;
    Signal second;
    second.connect(f.get(QStringLiteral("a")), &LoggingReceiver::OnEvent);
    f.signal.reset();
    // Copying a receiver adds the copy to the signals the original is registered with. With
    // f.signal dead that must mean `second` alone; a stale registration would lead into freed
    // memory.
    auto copy = std::make_unique<LoggingReceiver>(*f.get(QStringLiteral("a")));
    copy->name = QStringLiteral("a2");
    f.log.clear();
    second(&f.object, &f.event);
    QCOMPARE(f.log, names("a a2"));
    f.get(QStringLiteral("a"))->disconnect_all();
    // The copy is held separately and survives this, which is why "a2" is the one name left in the
    // last log.
    f.receivers.clear();
    f.log.clear();
    second(&f.object, &f.event);
    QCOMPARE(f.log, names("a2"));
}

void tst_Sigslot::emissionAllocatesNothing_data()
{
    QTest::addColumn<int>("receivers");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("hundred") << 100;
}

void tst_Sigslot::emissionAllocatesNothing()
{
    MARROW_REQUIRE_COUNTING(MarrowTest::AllocationCounter::available(),
                            "allocation counting is off in this build");
    QFETCH(int, receivers);

    using Counter = MarrowTest::CountingReceiver;
    // Created at full size before connecting, because the signal refers to the elements by address
    // and a reallocation would move them.
    std::vector<Counter> counters(static_cast<std::size_t>(receivers));
    Signal signal;
    for (Counter &counter : counters)
        signal.connect(&counter, &Counter::OnEvent);
    QObject object;
    QEvent event(QEvent::User);

    // Starts after the connections are made, since connecting does allocate. The range up to the
    // check then holds nothing but the two emissions.
    const MarrowTest::AllocationCounter allocations;
    signal(&object, &event);
    signal(&object, &event);
    QCOMPARE(allocations.count(), 0LL);
    for (const Counter &counter : counters)
        QCOMPARE(counter.calls, 2);
}

void tst_Sigslot::allocationFailure_data()
{
    // Before the operation, f.signal is connected to "a b c a" and `other` to "a c". Each
    // operation runs with its n-th allocation failing, for n = 1, 2, ... until it succeeds;
    // `signal` and `other` are what the two signals then call (the copied receiver or signal
    // is called "copy" in the log).
    QTest::addColumn<CopyAction>("operation");
    QTest::addColumn<QStringList>("signal");
    QTest::addColumn<QStringList>("other");
    QTest::addColumn<QStringList>("copiedSignal");

    // "a" appears twice in `signal` and once in `other`, so a complete copy adds two entries to
    // one list and one to the other. A failure between these additions has to undo the ones
    // already made.
    QTest::newRow("copy a receiver with connections to two signals")
        << CopyAction([](Fixture &f, Signal &, Copies &copies) {
               copies.receiver.emplace(*f.get(QStringLiteral("a")));
           })
        << names("a b c a copy copy") << names("a c copy") << QStringList();
    QTest::newRow("copy a receiver with one connection to each")
        << CopyAction([](Fixture &f, Signal &, Copies &copies) {
               copies.receiver.emplace(*f.get(QStringLiteral("c")));
           })
        << names("a b c a copy") << names("a c copy") << QStringList();
    QTest::newRow("copy a signal") << CopyAction(
        [](Fixture &f, Signal &, Copies &copies) { copies.signal.emplace(*f.signal); })
                                   << names("a b c a") << names("a c") << names("a b c a");
    // The copy is made in the call of "b", so the exception has to pass through the running
    // emission, which must still leave the signal usable. The emission's own log is discarded
    // before the results are compared.
    QTest::newRow("copy a receiver during an emission")
        << CopyAction([](Fixture &f, Signal &, Copies &copies) {
               f.get(QStringLiteral("b"))->onNextCall
                   = [&f, &copies] { copies.receiver.emplace(*f.get(QStringLiteral("a"))); };
               (*f.signal)(&f.object, &f.event);
           })
        << names("a b c a copy copy") << names("a c copy") << QStringList();
    QTest::newRow("copy a signal during its emission")
        << CopyAction([](Fixture &f, Signal &, Copies &copies) {
               f.get(QStringLiteral("b"))->onNextCall
                   = [&f, &copies] { copies.signal.emplace(*f.signal); };
               (*f.signal)(&f.object, &f.event);
           })
        << names("a b c a") << names("a c") << names("a b c a");
    // "b" has no connection to `other` yet, so both sides need a new entry: the signal its
    // connection, the receiver its registration. Neither may remain alone after a failure.
    QTest::newRow("connect a receiver to a second signal")
        << CopyAction([](Fixture &f, Signal &other, Copies &) {
               other.connect(f.get(QStringLiteral("b")), &LoggingReceiver::OnEvent);
           })
        << names("a b c a") << names("a c b") << QStringList();
}

void tst_Sigslot::allocationFailure()
{
    MARROW_REQUIRE_COUNTING(MarrowTest::AllocationFailure::available(),
                            "allocation failures cannot be injected: the sanitizers (and valgrind, "
                            "unless told --soname-synonyms=somalloc=nouserintercepts) replace "
                            "operator new themselves");
    QFETCH(CopyAction, operation);
    QFETCH(QStringList, signal);
    QFETCH(QStringList, other);
    QFETCH(QStringList, copiedSignal);

    int failures = 0;
    // If an operation makes three allocations, n = 1, 2 and 3 each fail a different one and n = 4
    // succeeds and ends the loop with three failures. The bound turns an operation that keeps
    // failing into a test failure instead of an endless loop.
    for (int n = 1;; ++n) {
        QVERIFY2(n < 100, "the operation never succeeded");
        // The objects are rebuilt for each n, so that a failed attempt cannot affect the next one.
        Fixture f;
        f.signal->connect(f.get(QStringLiteral("a")), &LoggingReceiver::OnEvent);
        Signal second;
        second.connect(f.get(QStringLiteral("a")), &LoggingReceiver::OnEvent);
        second.connect(f.get(QStringLiteral("c")), &LoggingReceiver::OnEvent);
        // Both signals write to the same log, so it is emptied before `second` is emitted. The
        // list is returned by value and stays unchanged by later emissions.
        const auto emitSecond = [&] {
            f.log.clear();
            second(&f.object, &f.event);
            return f.log;
        };
        Copies copies;

        // Started once both signals are set up, so whatever it still holds after a failed attempt
        // was left behind by the operation.
        const MarrowTest::AllocationCounter held;
        bool threw = false;
        bool failed = false;
        {
            // Limited to the operation itself: the checks below allocate as well and must not be
            // the ones to fail. The outcome is read before the object goes out of scope.
            const MarrowTest::AllocationFailure failure(n);
            try {
                operation(f, second, copies);
            } catch (const std::bad_alloc &) {
                threw = true;
            }
            failed = failure.happened();
        }
        // The failure reaches the caller, and nothing throws without one.
        QCOMPARE(threw, failed);
        if (threw) {
            ++failures;
            // Nothing half-done is left: no record, no copy, no registration.
            QVERIFY(!copies.receiver);
            QVERIFY(!copies.signal);
            // Assigning a new list gives up the old storage, so that the log does not count as
            // memory left by the operation. The emissions below fill the log again, so the held
            // memory is compared before them.
            f.log = QStringList(); // what an emission in the operation logged
            QCOMPARE(held.held(), 0LL);
            QCOMPARE(f.emitOnce(), names("a b c a"));
            QCOMPARE(emitSecond(), names("a c"));
            // Both sides still come apart cleanly (the sanitizer builds run the same code).
            f.destroy(QStringLiteral("a"));
            QCOMPARE(f.emitOnce(), names("b c"));
            QCOMPARE(emitSecond(), names("c"));
            f.signal.reset();
            f.receivers.clear();
            QCOMPARE(emitSecond(), QStringList());
            continue;
        }

        // The copy still has the original's name, and without this its calls could not be told
        // apart in the log.
        if (copies.receiver)
            copies.receiver->name = QStringLiteral("copy");
        QCOMPARE(f.emitOnce(), signal);
        QCOMPARE(emitSecond(), other);
        if (copies.signal) {
            f.log.clear();
            (*copies.signal)(&f.object, &f.event);
            QCOMPARE(f.log, copiedSignal);
        }
        // The originals and the copies come apart cleanly.
        f.destroy(QStringLiteral("a"));
        // After "a", the copied receiver goes while both original signals live, and the copied
        // signal goes after its original. At the end no receiver exists, so `second` has to be
        // empty.
        copies.receiver.reset();
        f.signal.reset();
        copies.signal.reset();
        f.receivers.clear();
        QCOMPARE(emitSecond(), QStringList());
        break;
    }
    // Each allocation of the operation failed once.
    QVERIFY(failures > 0);
}

void tst_Sigslot::removedConnectionsFreedAfterEmission_data()
{
    // In every emission receiver "b" replaces a third receiver by a new one, the old one
    // disconnected or destroyed before its turn, in the emission itself or in one nested
    // inside "a"'s call. What the emissions log, once the first has settled the containers.
    QTest::addColumn<bool>("nested");
    QTest::addColumn<bool>("destroy");
    QTest::addColumn<QStringList>("log");
    // "c" is connected but never logged: "b" runs before it and removes the old one, and the
    // replacement is new to the running emission.
    QTest::newRow("disconnected") << false << false << names("a b");
    QTest::newRow("destroyed") << false << true << names("a b");
    // The outer "a" logs, the inner emission logs "a b" and replaces "c" in the call of "b", then
    // the outer one logs its own "b". The new "c" was connected while the outer emission was
    // running, so that one does not call it either: "a a b b".
    QTest::newRow("disconnected in a nested emission") << true << false << names("a a b b");
    QTest::newRow("destroyed in a nested emission") << true << true << names("a a b b");
}

void tst_Sigslot::removedConnectionsFreedAfterEmission()
{
    MARROW_REQUIRE_COUNTING(MarrowTest::AllocationCounter::available(),
                            "allocation counting is off in this build");
    QFETCH(bool, nested);
    QFETCH(bool, destroy);
    QFETCH(QStringList, log);

    Fixture f("a b");
    LoggingReceiver *const a = f.get(QStringLiteral("a"));
    LoggingReceiver *const b = f.get(QStringLiteral("b"));
    // Held outside f.receivers so that each round can replace it without leaving an empty slot in
    // the vector.
    std::unique_ptr<LoggingReceiver> comer;
    // With `destroy` set, the old receiver is still connected when the assignment deletes it, so
    // its destructor has to cut the connection. Otherwise it is disconnected first and dies with
    // none. The new object is built before the old one is deleted.
    const std::function<void()> replaceComer = [&] {
        if (comer && !destroy)
            f.signal->disconnect(comer.get());
        comer = std::make_unique<LoggingReceiver>(QStringLiteral("c"), &f.log);
        f.signal->connect(comer.get(), &LoggingReceiver::OnEvent);
    };
    const std::function<void()> emitAgain = [&] { (*f.signal)(&f.object, &f.event); };
    // Connects the first "c", so that the first round already has one to remove. There is no old
    // one yet, and the disconnection is skipped.
    replaceComer();
    // The actions last for one call, so each round arms them again. In a nested round "b" replaces
    // "c" in the inner emission and merely logs in the outer one.
    const auto round = [&] {
        b->onNextCall = replaceComer;
        if (nested)
            a->onNextCall = emitAgain;
        return f.emitOnce();
    };

    QCOMPARE(round(), log);
    // A connection removed during an emission is freed when the outermost emission ends, not
    // kept until the signal dies: the signal does not grow.
    const MarrowTest::AllocationCounter held;
    // Each round removes one connection and adds one, so a single "c" is connected before and
    // after the loop and the balance has to be zero. Keeping removed connections would leave a
    // hundred behind.
    for (int i = 0; i < 100; ++i)
        round();
    QCOMPARE(held.held(), 0LL);
    QCOMPARE(round(), log);
}

// Runs the tests with a QCoreApplication, as nothing here needs a display.
QTEST_GUILESS_MAIN(tst_Sigslot)
#include "tst_sigslot.moc"
