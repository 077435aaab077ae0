// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// The signal facility under a fuzzed sequence of operations, some of them performed by a
// receiver from inside its call, checked call by call against a model of who must be called:
// during an emission, the connections that existed when it began and are still connected at
// their turn, in order; none after the signal dies.
#include <Spindle/sigslot.h>

#include <QtCore/QEvent>
#include <QtCore/QObject>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Decodes the input two bytes at a time into operations and applies each one both to real sigslot
// objects and to plain lists of ids in Harness. An emission pushes a Frame holding the connection
// ids of that moment. OnEvent is checked against the innermost Frame and may then run a stored
// operation through Harness::run, which can nest emissions or destroy the receiver being called.
// Connections that were missed show up when the Frame is popped. A mismatch prints a message and
// aborts, so the real change and the model change of an operation must stay together.
constexpr int kReceivers = 4;
constexpr int kSignals = 2;
constexpr int kMaxOperations = 256;
constexpr int kMaxDepth = 4;

using Signal = sigslot::signal2<QObject *, QEvent *>;

// The order gives input bytes their meaning: decode takes the first byte modulo KindCount, so
// KindCount must stay last, and inserting a kind changes what existing inputs do.
enum Kind : std::uint8_t {
    Connect,
    Disconnect,
    DisconnectAll,
    ReceiverDisconnectAll,
    Emit,
    CopyReceiver,
    DestroyReceiver,
    DestroySignal,
    CreateSignal,
    CreateReceiver,
    Schedule,
    KindCount
};

struct Operation
{
    Kind kind;
    int signal;
    int receiver;
    int target;
};

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_sigslot: %s\n", what);
    std::abort();
}

struct Harness;

class Receiver : public sigslot::has_slots<>
{
public:
    Receiver(Harness *harness, int id) : harness(harness), id(id) { }
    // The has_slots copy is expected to take over the connections of other, as the model does for
    // CopyReceiver. A pending operation is not copied, so the new receiver starts with nothing to
    // run.
    Receiver(const Receiver &other, int id)
        : sigslot::has_slots<>(other), harness(other.harness), id(id)
    { }

    void OnEvent(QObject *, QEvent *);

    Harness *harness;
    int id;
    bool hasPending = false;
    Operation pending{};
};

// Ids count up and are not reused, so a receiver that disconnects and connects again during an
// emission gets a connection that the running snapshot does not hold.
struct Connection
{
    int id;
    int receiver;
};

struct Frame
{
    int signal;
    std::vector<int> snapshot;
    // Index of the first snapshot entry not yet called or passed over.
    std::size_t cursor = 0;
    bool dead = false;
};

struct Harness
{
    std::array<std::unique_ptr<Signal>, kSignals> signalObjects;
    std::array<std::unique_ptr<Receiver>, kReceivers> receivers;
    // The model: each signal's connections, in order.
    std::array<std::vector<Connection>, kSignals> model;
    std::vector<Frame> frames;
    int nextReceiverId = 1;
    int nextConnectionId = 1;
    QObject object;
    QEvent event{ QEvent::User };

    bool live(int signal, int connection) const
    {
        for (const Connection &c : model[std::size_t(signal)]) {
            if (c.id == connection)
                return true;
        }
        return false;
    }

    int receiverOf(int signal, int connection) const
    {
        for (const Connection &c : model[std::size_t(signal)]) {
            if (c.id == connection)
                return c.receiver;
        }
        // Receiver ids start at 1, so 0 matches no receiver.
        return 0;
    }

    void forgetReceiver(int id)
    {
        for (auto &connections : model) {
            std::vector<Connection> kept;
            for (const Connection &c : connections) {
                if (c.receiver != id)
                    kept.push_back(c);
            }
            connections = kept;
        }
    }

    // A receiver is being called: it must be the next connection of the innermost emission
    // that is still connected.
    void called(int id)
    {
        if (frames.empty())
            fail("a receiver was called outside an emission");
        Frame &frame = frames.back();
        if (frame.dead)
            fail("a receiver was called after its signal died");
        // Entries disconnected since the snapshot are passed over: with snapshot 3, 4, 5 and
        // cursor 1, removing 4 moves the cursor to index 2, and the receiver of 5 must be the one
        // called.
        while (frame.cursor < frame.snapshot.size()
               && !live(frame.signal, frame.snapshot[frame.cursor]))
            ++frame.cursor;
        if (frame.cursor == frame.snapshot.size())
            fail("a receiver was called that is not connected");
        if (receiverOf(frame.signal, frame.snapshot[frame.cursor]) != id)
            fail("the wrong receiver was called");
        ++frame.cursor;
    }

    void emitSignal(int s)
    {
        // With kMaxDepth frames already open the emission is skipped, which bounds the recursion
        // through pending operations.
        if (!signalObjects[std::size_t(s)] || frames.size() >= std::size_t(kMaxDepth))
            return;
        Frame frame;
        frame.signal = s;
        for (const Connection &c : model[std::size_t(s)])
            frame.snapshot.push_back(c.id);
        frames.push_back(std::move(frame));
        (*signalObjects[std::size_t(s)])(&object, &event);
        // Fetched from frames again because emissions nested in the call may have reallocated the
        // vector.
        Frame done = std::move(frames.back());
        frames.pop_back();
        // Once the signal is gone, its remaining connections are owed no call, and the slot may
        // already hold a new signal with connections of its own.
        if (done.dead)
            return;
        // What lies past the cursor was not called, which is right only for connections removed
        // meanwhile.
        for (std::size_t i = done.cursor; i < done.snapshot.size(); ++i) {
            if (live(s, done.snapshot[i]))
                fail("a connected receiver was not called");
        }
    }

    void destroyReceiver(int slot)
    {
        auto &receiver = receivers[std::size_t(slot)];
        if (!receiver)
            return;
        // The model is updated first because the id is read from the receiver that reset frees.
        forgetReceiver(receiver->id);
        receiver.reset();
    }

    void run(const Operation &op)
    {
        Signal *signal = signalObjects[std::size_t(op.signal)].get();
        Receiver *receiver = receivers[std::size_t(op.receiver)].get();
        auto &connections = model[std::size_t(op.signal)];
        switch (op.kind) {
        case Connect:
            if (signal && receiver) {
                signal->connect(receiver, &Receiver::OnEvent);
                connections.push_back({ nextConnectionId++, receiver->id });
            }
            break;
        case Disconnect:
            if (signal && receiver) {
                signal->disconnect(receiver);
                std::vector<Connection> kept;
                // One disconnect is expected to drop all connections of this receiver to the
                // signal, however often it was connected.
                for (const Connection &c : connections) {
                    if (c.receiver != receiver->id)
                        kept.push_back(c);
                }
                connections = kept;
            }
            break;
        case DisconnectAll:
            if (signal) {
                signal->disconnect_all();
                connections.clear();
            }
            break;
        case ReceiverDisconnectAll:
            if (receiver) {
                receiver->disconnect_all();
                forgetReceiver(receiver->id);
            }
            break;
        case Emit:
            emitSignal(op.signal);
            break;
        case CopyReceiver:
            if (receiver) {
                const int id = nextReceiverId++;
                auto copy = std::make_unique<Receiver>(*receiver, id);
                for (auto &list : model) {
                    // Iterates over a copy because push_back can reallocate list. The new
                    // connections go to the end in the original's order: receivers 1, 2, 1 with 1
                    // copied as 5 become 1, 2, 1, 5, 5.
                    const std::vector<Connection> before = list;
                    for (const Connection &c : before) {
                        if (c.receiver == receiver->id)
                            list.push_back({ nextConnectionId++, id });
                    }
                }
                // Comes after the copy is made, since target may be the very slot that is being
                // copied.
                destroyReceiver(op.target);
                receivers[std::size_t(op.target)] = std::move(copy);
            }
            break;
        case DestroyReceiver:
            destroyReceiver(op.receiver);
            break;
        case DestroySignal:
            if (signal) {
                // Nested emissions of one signal each have a frame, so all of them are marked, not
                // just the innermost.
                for (Frame &frame : frames) {
                    if (frame.signal == op.signal)
                        frame.dead = true;
                }
                signalObjects[std::size_t(op.signal)].reset();
                connections.clear();
            }
            break;
        case CreateSignal:
            if (!signal)
                signalObjects[std::size_t(op.signal)] = std::make_unique<Signal>();
            break;
        case CreateReceiver:
            destroyReceiver(op.receiver);
            receivers[std::size_t(op.receiver)]
                = std::make_unique<Receiver>(this, nextReceiverId++);
            break;
        case Schedule:
            // Handled by the reader: the next operation goes to the receiver.
        case KindCount:
            break;
        }
    }
};

void Receiver::OnEvent(QObject *, QEvent *)
{
    // Checked before the pending operation runs, as that can change the model and the frames.
    harness->called(id);
    if (!hasPending)
        return;
    // The operation may destroy this receiver: nothing of it is used afterwards.
    const Operation op = pending;
    // Cleared before the run, since a nested emission can call this receiver again and would
    // repeat the operation.
    hasPending = false;
    Harness *const h = harness;
    h->run(op);
}

Operation decode(const std::uint8_t *data)
{
    Operation op;
    // For example, bytes 27 and 0x31 give kind 27 % 11 = 5, CopyReceiver, from receiver 3 to
    // target 27 / 11 = 2, with signal 1.
    op.kind = Kind(data[0] % KindCount);
    op.signal = (data[1] & 0x0f) % kSignals;
    op.receiver = (data[1] >> 4) % kReceivers;
    op.target = (data[0] / KindCount) % kReceivers;
    return op;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    auto harness = std::make_unique<Harness>();
    for (int s = 0; s < kSignals; ++s)
        harness->signalObjects[std::size_t(s)] = std::make_unique<Signal>();
    for (int r = 0; r < kReceivers; ++r)
        harness->receivers[std::size_t(r)]
            = std::make_unique<Receiver>(harness.get(), harness->nextReceiverId++);

    int operations = 0;
    for (std::size_t i = 0; data && i + 1 < size && operations < kMaxOperations; i += 2) {
        ++operations;
        const Operation op = decode(data + i);
        // Needs both bytes of the next operation; a Schedule without them goes to run, which
        // ignores it. A later Schedule for the same receiver replaces an operation still pending.
        if (op.kind == Schedule && i + 3 < size) {
            // The operation that follows is run by this receiver in its next call.
            i += 2;
            if (Receiver *receiver = harness->receivers[std::size_t(op.receiver)].get()) {
                receiver->pending = decode(data + i);
                receiver->hasPending = true;
            }
            continue;
        }
        harness->run(op);
    }
    // Half of the runs end with the signalObjects dying first, half with the receivers.
    if (size % 2) {
        // Harness members die in reverse order of declaration, receivers before signalObjects, so
        // it takes this reset to let the signals go first.
        for (auto &signal : harness->signalObjects)
            signal.reset();
    } else {
        for (auto &receiver : harness->receivers)
            receiver.reset();
    }
    return 0;
}
