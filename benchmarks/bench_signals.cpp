// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// The signal facility against Qt's signals, Boost.Signals2 and a plain loop of virtual calls;
// EventSignaler against no filter and against a filter that forwards to a Qt signal.
#include <Marrow/EventSignaler.h>

#include <Spindle/sigslot.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QObject>

#include <benchmark/benchmark.h>
#include <boost/signals2.hpp>

#include <memory>
#include <vector>

namespace {

// The type that the filters look for. Sent events use this or the next type; both lie in Qt's
// range for user events, where QObject::event only calls the empty customEvent, so little of the
// object's own handling is added to the time.
constexpr QEvent::Type Watched = QEvent::User;
constexpr QEvent::Type Other = QEvent::Type(QEvent::User + 1);

// Some event functions need an application object.
void ensureApplication()
{
    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // are static and not locals that would end with the call.
    static int argc = 1;
    static char name[] = "marrow_bench";
    static char *argv[] = { name, nullptr };
    // The static initialiser runs once, so repeated calls are harmless. An application object that
    // exists already is used as it is, and the pointer then stays null.
    static QCoreApplication *app
        = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    Q_UNUSED(app);
}

// The has_slots base is what lets a sigslot signal connect to the object. The counter gives each
// call a visible effect.
struct SpindleReceiver : sigslot::has_slots<>
{
    void OnEvent(QObject *, QEvent *) { ++calls; }
    long calls = 0;
};

// The virtual destructor is needed because Emit_VirtualLoop destroys its receivers through
// pointers to this base.
struct VirtualReceiverBase
{
    virtual ~VirtualReceiverBase() = default;
    virtual void onEvent(QObject *, QEvent *) = 0;
};

// Serves the plain loop and also the Boost benchmarks, whose slots call onEvent on it.
struct VirtualReceiver : VirtualReceiverBase
{
    void onEvent(QObject *, QEvent *) override { ++calls; }
    long calls = 0;
};

// A second implementation, so that the compiler cannot guess the target of the calls: the
// loop makes one real virtual call per receiver.
struct OtherVirtualReceiver : VirtualReceiverBase
{
    // Counts down where VirtualReceiver counts up, so the two bodies differ and cannot be merged
    // into one.
    void onEvent(QObject *, QEvent *) override { --calls; }
    long calls = 0;
};

// The argument is the number of connected receivers; 0 gives the cost of an emission that reaches
// nobody. The receivers are declared before the signal and so outlive it.
void Emit_Spindle(benchmark::State &state)
{
    // Made at full size at once: connect is given the address of each element, so the vector must
    // not grow or move afterwards.
    std::vector<SpindleReceiver> receivers(static_cast<std::size_t>(state.range(0)));
    sigslot::signal2<QObject *, QEvent *> signal;
    for (SpindleReceiver &receiver : receivers)
        signal.connect(&receiver, &SpindleReceiver::OnEvent);
    QObject object;
    QEvent event(Watched);
    for (auto _ : state) {
        signal(&object, &event);
        // Makes the compiler treat memory as read and written here, so the counters must really be
        // stored on each pass and the increments cannot be folded together.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Emit_Spindle)->Name("Emit:Spindle")->Arg(0)->Arg(1)->Arg(10)->Arg(100);

// The floor for the emission benchmarks: no connection list, just one virtual call per receiver.
// The two kinds alternate, so 10 receivers are five of each, while a single one is a
// VirtualReceiver.
void Emit_VirtualLoop(benchmark::State &state)
{
    std::vector<std::unique_ptr<VirtualReceiverBase>> receivers;
    for (int i = 0; i < state.range(0); ++i) {
        if (i % 2)
            receivers.push_back(std::make_unique<OtherVirtualReceiver>());
        else
            receivers.push_back(std::make_unique<VirtualReceiver>());
    }
    QObject object;
    QEvent event(Watched);
    for (auto _ : state) {
        // Lets the array's address escape, so the compiler must assume that the pointers in it may
        // have changed since the last pass and load them again.
        benchmark::DoNotOptimize(receivers.data());
        for (const auto &receiver : receivers)
            receiver->onEvent(&object, &event);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Emit_VirtualLoop)->Name("Emit:VirtualLoop")->Arg(0)->Arg(1)->Arg(10)->Arg(100);

// Shared by the two Boost variants, which differ only in the signal type. Each slot is a lambda
// holding a reference to its element, so the vector must keep its size once connected and must
// outlive the signal, as the order of declaration ensures.
template<class Signal> void emitBoost(benchmark::State &state)
{
    std::vector<VirtualReceiver> receivers(static_cast<std::size_t>(state.range(0)));
    Signal signal;
    for (VirtualReceiver &receiver : receivers)
        signal.connect([&receiver](QObject *o, QEvent *e) { receiver.onEvent(o, e); });
    QObject object;
    QEvent event(Watched);
    for (auto _ : state) {
        signal(&object, &event);
        benchmark::ClobberMemory();
    }
}

void Emit_Boost(benchmark::State &state)
{
    emitBoost<boost::signals2::signal<void(QObject *, QEvent *)>>(state);
}
BENCHMARK(Emit_Boost)->Name("Emit:Boost")->Arg(0)->Arg(1)->Arg(10)->Arg(100);

// The dummy mutex makes locking do nothing, so the difference from Emit_Boost is what locking
// costs without contention. Such a signal may only be used from one thread at a time.
void Emit_BoostDummyMutex(benchmark::State &state)
{
    using Signal = boost::signals2::signal_type<
        void(QObject *, QEvent *),
        boost::signals2::keywords::mutex_type<boost::signals2::dummy_mutex>>::type;
    emitBoost<Signal>(state);
}
BENCHMARK(Emit_BoostDummyMutex)->Name("Emit:BoostDummyMutex")->Arg(0)->Arg(1)->Arg(10)->Arg(100);

} // namespace

// The Q_OBJECT classes of this source file get their meta-object code, signal bodies included,
// from the .moc included at its end.
class QtSender : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void occurred(QObject *object, QEvent *event);
};

class QtReceiver : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void onEvent(QObject *, QEvent *) { ++calls; }

public:
    long calls = 0;
};

// A filter that hands matching events to a Qt signal.
class QtForwardingFilter : public QObject
{
    Q_OBJECT
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Events of another type cost one comparison and emit nothing. The result is false in
        // either case, so the event goes on to the watched object.
        if (event->type() == Watched)
            Q_EMIT occurred(watched, event);
        return false;
    }
Q_SIGNALS:
    void occurred(QObject *object, QEvent *event);
};

// The least an event filter can do: Qt's own cost of calling one, the floor of any filter.
class BareFilter : public QObject
{
    Q_OBJECT
public:
    bool eventFilter(QObject *, QEvent *) override { return false; }
};

namespace {

// The receivers are held by pointer because a QObject can be neither copied nor moved, which a
// growing vector would require.
void Emit_QtSignal(benchmark::State &state)
{
    QtSender sender;
    std::vector<std::unique_ptr<QtReceiver>> receivers;
    for (int i = 0; i < state.range(0); ++i) {
        receivers.push_back(std::make_unique<QtReceiver>());
        // A direct connection runs the slot within the emission, as the other contenders do, and
        // spares Qt the choice between a direct and a queued call each time.
        QObject::connect(&sender, &QtSender::occurred, receivers.back().get(), &QtReceiver::onEvent,
                         Qt::DirectConnection);
    }
    QObject object;
    QEvent event(Watched);
    for (auto _ : state) {
        Q_EMIT sender.occurred(&object, &event);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Emit_QtSignal)->Name("Emit:QtSignal")->Arg(0)->Arg(1)->Arg(10)->Arg(100);

// Each pass undoes its own connection, so the signal is empty again at the start of the next one
// and the list does not grow with the number of iterations.
void ConnectDisconnect_Spindle(benchmark::State &state)
{
    sigslot::signal2<QObject *, QEvent *> signal;
    SpindleReceiver receiver;
    for (auto _ : state) {
        signal.connect(&receiver, &SpindleReceiver::OnEvent);
        signal.disconnect(&receiver);
    }
}
BENCHMARK(ConnectDisconnect_Spindle)->Name("ConnectDisconnect:Spindle");

void ConnectDisconnect_Qt(benchmark::State &state)
{
    QtSender sender;
    QtReceiver receiver;
    for (auto _ : state) {
        // The handle names this one connection, so disconnecting needs no search by signal and
        // slot.
        const QMetaObject::Connection connection = QObject::connect(
            &sender, &QtSender::occurred, &receiver, &QtReceiver::onEvent, Qt::DirectConnection);
        QObject::disconnect(connection);
    }
}
BENCHMARK(ConnectDisconnect_Qt)->Name("ConnectDisconnect:Qt");

// The common loop of the filter benchmarks. sendEvent delivers before it returns and does not take
// ownership, so one event on the stack serves all passes. Callers run ensureApplication first and
// install their filter before coming here.
void sendEvents(benchmark::State &state, QObject *subject, QEvent::Type type)
{
    QEvent event(type);
    for (auto _ : state) {
        QCoreApplication::sendEvent(subject, &event);
        benchmark::ClobberMemory();
    }
}

// The signaller is set up for Watched but the events sent are of type Other, so this times the
// path of an event that does not match, with a receiver connected.
void FilterOtherType_Marrow(benchmark::State &state)
{
    ensureApplication();
    QObject subject;
    Marrow::EventSignaler signaller(&subject, Watched);
    SpindleReceiver receiver;
    signaller.EventOccurred.connect(&receiver, &SpindleReceiver::OnEvent);
    sendEvents(state, &subject, Other);
}
BENCHMARK(FilterOtherType_Marrow)->Name("FilterOtherType:Marrow");

// The baseline: what sendEvent costs by itself. Taking it from the other FilterOtherType times
// leaves the price of the filter.
void FilterOtherType_NoFilter(benchmark::State &state)
{
    ensureApplication();
    QObject subject;
    sendEvents(state, &subject, Other);
}
BENCHMARK(FilterOtherType_NoFilter)->Name("FilterOtherType:NoFilter");

// The filter is declared after the subject and so is destroyed first; Qt drops a destroyed filter
// from the object it watched.
void FilterOtherType_BareFilter(benchmark::State &state)
{
    ensureApplication();
    QObject subject;
    BareFilter filter;
    subject.installEventFilter(&filter);
    sendEvents(state, &subject, Other);
}
BENCHMARK(FilterOtherType_BareFilter)->Name("FilterOtherType:BareFilter");

// Here the type sent is the one the signaller was given, and the argument sets how many receivers
// are connected to EventOccurred.
void FilterMatching_Marrow(benchmark::State &state)
{
    ensureApplication();
    QObject subject;
    Marrow::EventSignaler signaller(&subject, Watched);
    std::vector<SpindleReceiver> receivers(static_cast<std::size_t>(state.range(0)));
    for (SpindleReceiver &receiver : receivers)
        signaller.EventOccurred.connect(&receiver, &SpindleReceiver::OnEvent);
    sendEvents(state, &subject, Watched);
}
BENCHMARK(FilterMatching_Marrow)->Name("FilterMatching:Marrow")->Arg(1)->Arg(10);

// The same work built from Qt's own parts: with an argument of 10, each event sent makes one call
// of the filter, one emission and ten calls of onEvent.
void FilterMatching_QtSignalFilter(benchmark::State &state)
{
    ensureApplication();
    QObject subject;
    QtForwardingFilter filter;
    subject.installEventFilter(&filter);
    std::vector<std::unique_ptr<QtReceiver>> receivers;
    for (int i = 0; i < state.range(0); ++i) {
        receivers.push_back(std::make_unique<QtReceiver>());
        QObject::connect(&filter, &QtForwardingFilter::occurred, receivers.back().get(),
                         &QtReceiver::onEvent, Qt::DirectConnection);
    }
    sendEvents(state, &subject, Watched);
}
BENCHMARK(FilterMatching_QtSignalFilter)->Name("FilterMatching:QtSignalFilter")->Arg(1)->Arg(10);

} // namespace

#include "bench_signals.moc"
