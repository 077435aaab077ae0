// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

#include <Spindle/SpindleExport.h>

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

/// Signals and receivers without a meta-object compiler.
///
/// A receiver derives from has_slots<single_threaded> and connects one of its members to a
/// signal2; calling the signal calls every connected member, in connection order.
///
/// @snippet sigslot.cpp signals
///
/// Threads: single_threaded takes no lock. A signal and its receivers belong to one thread.
///
/// Lifetimes: a connection lasts until it is disconnected or either side dies. A dying
/// receiver disconnects itself from every signal, so a signal never calls a dead receiver;
/// note that this happens in has_slots' destructor, after the receiver's own members are
/// gone, so a receiver whose destruction can make its signals fire calls disconnect_all()
/// first. A dying signal tells each receiver once per connection (signal_disconnect) and
/// never reaches it again. A copied receiver gets the connections of the original; an
/// assigned one keeps its own.
///
/// During an emission a receiver may do anything to the signal and its receivers: disconnect
/// itself or others, destroy itself or others, connect new receivers, copy receivers, emit
/// the signal again, or destroy the signal. A receiver disconnected or destroyed before its
/// turn is not called; one connected during the emission is first called by the next one.
/// If the signal dies, the emission ends after the call that destroyed it. Emission neither
/// allocates nor copies the connection list.
namespace sigslot {

/// The threading policy of signals that are used on one thread only: no locking.
class single_threaded
{
public:
    virtual ~single_threaded() = default;
    /// Takes the policy's lock; single_threaded has none. Virtual because signals and
    /// receivers cross library boundaries and these slots belong to the product's fixed binary
    /// layout; lock_block calls them qualified, so they cost nothing.
    virtual void lock() { }
    /// Releases the policy's lock; single_threaded has none.
    virtual void unlock() { }
};

template<class mt_policy = single_threaded> class has_slots;

/// @cond internal
/// Holds a policy's lock for a scope. The call is qualified: with single_threaded it costs
/// nothing.
template<class mt_policy> class lock_block
{
public:
    /// Takes the lock of @p policy until the end of the scope.
    explicit lock_block(mt_policy *policy) : m_policy(policy) { m_policy->mt_policy::lock(); }
    ~lock_block() { m_policy->mt_policy::unlock(); }
    lock_block(const lock_block &) = delete;
    lock_block &operator=(const lock_block &) = delete;

private:
    mt_policy *m_policy;
};

/// The face of a signal that its receivers see.
template<class mt_policy = single_threaded> class _signal_base : public mt_policy
{
public:
    /// Drops every connection of @p receiver without calling it back.
    virtual void slot_disconnect(has_slots<mt_policy> *receiver) = 0;
    /// Gives @p to a copy of every connection of @p from, at the back of the list.
    virtual void slot_duplicate(const has_slots<mt_policy> *from, has_slots<mt_policy> *to) = 0;
};

/// @endcond
/// Base of receivers: keeps track of the signals the receiver is connected to.
template<class mt_policy> class has_slots : public mt_policy
{
public:
    /// The face of a signal that its receivers see.
    using sender_type = _signal_base<mt_policy>;

    has_slots() = default;

    /// The copy is connected wherever @p other is, after the existing connections.
    has_slots(const has_slots &other) : mt_policy()
    {
        try {
            for (sender_type *sender : other.m_senders)
                sender->slot_duplicate(&other, this);
        } catch (...) {
            disconnect_all_locked();
            throw;
        }
    }

    /// Keeps this receiver's own connections.
    has_slots &operator=(const has_slots &) { return *this; }

    ~has_slots() override { disconnect_all(); }

    /// Called by a signal that has connected this receiver.
    void signal_connect(sender_type *sender)
    {
        lock_block<mt_policy> lock(this);
        if (std::find(m_senders.begin(), m_senders.end(), sender) == m_senders.end())
            m_senders.push_back(sender);
    }

    /// Called by a signal that drops its connections to this receiver or dies: the
    /// receiver forgets it.
    void signal_disconnect(sender_type *sender);

    /// Cuts every connection of this receiver.
    void disconnect_all()
    {
        lock_block<mt_policy> lock(this);
        disconnect_all_locked();
    }

private:
    void forget(sender_type *sender)
    {
        lock_block<mt_policy> lock(this);
        const auto found = std::find(m_senders.begin(), m_senders.end(), sender);
        if (found != m_senders.end())
            m_senders.erase(found);
    }

    void disconnect_all_locked()
    {
        std::vector<sender_type *> senders;
        senders.swap(m_senders);
        for (sender_type *sender : senders)
            sender->slot_disconnect(this);
    }

    std::vector<sender_type *> m_senders;
};

template<class mt_policy> void has_slots<mt_policy>::signal_disconnect(sender_type *sender)
{
    forget(sender);
}

/// Forgets @p sender, as for every policy. The same body as the template's, but compiled once
/// and exported by the Spindle library: it is the one function of Spindle that the product's
/// libraries import by name, so it stays out of line.
template<>
SPINDLE_EXPORT void
has_slots<single_threaded>::signal_disconnect(_signal_base<single_threaded> *sender);

/// @cond internal
template<class A1, class A2, class mt_policy> class _signal_base2;

/// One connection: a receiver and one of its members.
template<class A1, class A2, class mt_policy> class _connection_base2
{
public:
    // The receiver's member, seen as a member of its has_slots base: the object it is
    // called on is always of the receiver's own class, so the call is one indirect call.
    using member_type = void (has_slots<mt_policy>::*)(A1, A2);

    _connection_base2(has_slots<mt_policy> *receiver, member_type method)
        : m_receiver(receiver), m_member(method)
    { }
    virtual ~_connection_base2() = default;
    _connection_base2(const _connection_base2 &) = delete;
    _connection_base2 &operator=(const _connection_base2 &) = delete;

    virtual has_slots<mt_policy> *getdest() const { return m_receiver; }
    // Kept for the fixed virtual layout of a connection; emission calls invoke() instead,
    // which saves one indirect call per receiver.
    virtual void call(A1 a1, A2 a2) { invoke(a1, a2); }
    /// A copy bound to the same receiver.
    virtual _connection_base2 *clone() const = 0;
    /// A copy bound to @p receiver.
    virtual _connection_base2 *duplicate(has_slots<mt_policy> *receiver) const = 0;

protected:
    member_type member() const { return m_member; }

private:
    friend class _signal_base2<A1, A2, mt_policy>;

    void invoke(A1 a1, A2 a2) { (m_receiver->*m_member)(a1, a2); }

    has_slots<mt_policy> *m_receiver;
    member_type m_member;
    _connection_base2 *m_prev = nullptr;
    _connection_base2 *m_next = nullptr;
    // Disconnected during an emission; unlinked when the outermost emission ends.
    bool m_removed = false;
};

template<class Dest, class A1, class A2, class mt_policy>
class _connection2 final : public _connection_base2<A1, A2, mt_policy>
{
public:
    using base_type = _connection_base2<A1, A2, mt_policy>;

    _connection2(Dest *receiver, void (Dest::*method)(A1, A2))
        : base_type(receiver, static_cast<typename base_type::member_type>(method))
    { }

    base_type *clone() const override { return new _connection2(*this, this->getdest()); }
    base_type *duplicate(has_slots<mt_policy> *receiver) const override
    {
        return new _connection2(*this, receiver);
    }

private:
    // A receiver being copied is not yet of its own class: it is kept as its base.
    _connection2(const _connection2 &other, has_slots<mt_policy> *receiver)
        : base_type(receiver, other.member())
    { }
};

/// The connection list of a two-argument signal and the receivers' operations on it.
template<class A1, class A2, class mt_policy> class _signal_base2 : public _signal_base<mt_policy>
{
public:
    /// The base of every receiver.
    using receiver_type = has_slots<mt_policy>;
    /// One connection: a receiver and one of its members.
    using connection_type = _connection_base2<A1, A2, mt_policy>;

    _signal_base2() = default;

    /// The copy is connected to the same receivers, in the same order.
    _signal_base2(const _signal_base2 &other) : _signal_base<mt_policy>()
    {
        lock_block<mt_policy> lock(this);
        try {
            for (connection_type *c = other.m_head; c; c = c->m_next) {
                if (!c->m_removed)
                    append(std::unique_ptr<connection_type>(c->clone()));
            }
        } catch (...) {
            destroy_list();
            throw;
        }
    }
    _signal_base2 &operator=(const _signal_base2 &) = delete;

    /// Tells every receiver, once per connection.
    ~_signal_base2() override
    {
        lock_block<mt_policy> lock(this);
        for (emission *e = m_emission; e; e = e->outer)
            e->destroyed = true;
        destroy_list();
    }

    /// True when no receiver is connected.
    bool empty() const
    {
        for (const connection_type *c = m_head; c; c = c->m_next) {
            if (!c->m_removed)
                return false;
        }
        return true;
    }

    /// Cuts every connection of @p receiver to this signal.
    void disconnect(receiver_type *receiver)
    {
        if (!receiver)
            return;
        lock_block<mt_policy> lock(this);
        if (remove(receiver))
            receiver->signal_disconnect(this);
    }

    /// Cuts every connection of this signal.
    void disconnect_all()
    {
        lock_block<mt_policy> lock(this);
        for (connection_type *c = m_head, *next; c; c = next) {
            next = c->m_next;
            if (c->m_removed)
                continue;
            receiver_type *receiver = c->m_receiver;
            release(c);
            receiver->signal_disconnect(this);
        }
    }

    /// Drops every connection of @p receiver without calling it back.
    void slot_disconnect(receiver_type *receiver) override
    {
        lock_block<mt_policy> lock(this);
        remove(receiver);
    }

    /// Gives @p to a copy of every connection of @p from, at the back of the list.
    void slot_duplicate(const receiver_type *from, receiver_type *to) override
    {
        lock_block<mt_policy> lock(this);
        // The copies go to the back: stop at the last connection that was there before.
        connection_type *const last = m_tail;
        for (connection_type *c = m_head; c; c = c->m_next) {
            if (!c->m_removed && c->m_receiver == from)
                append(std::unique_ptr<connection_type>(c->duplicate(to)));
            if (c == last)
                break;
        }
    }

protected:
    /// Links @p c at the back and registers this signal with its receiver.
    void append(std::unique_ptr<connection_type> c)
    {
        c->m_receiver->signal_connect(this);
        connection_type *raw = c.release();
        raw->m_prev = m_tail;
        if (m_tail)
            m_tail->m_next = raw;
        else
            m_head = raw;
        m_tail = raw;
    }

    /// Calls every connection that is in the list now, in order. Connections removed during
    /// the walk are only marked; the outermost emission unlinks them when it ends.
    void call_all(A1 a1, A2 a2)
    {
        if constexpr (std::is_same<mt_policy, single_threaded>::value) {
            // A sole connection needs no bookkeeping: nothing of the signal or the record is
            // touched after the call, whatever the receiver does in it.
            connection_type *const c = m_head;
            if (c && c == m_tail) {
                if (!c->m_removed)
                    c->invoke(a1, a2);
                return;
            }
        }
        this->mt_policy::lock();
        connection_type *c = m_head;
        if (!c) {
            this->mt_policy::unlock();
            return;
        }
        emission scope(this);
        connection_type *const last = m_tail;
        for (;;) {
            connection_type *const next = c->m_next;
            if (!c->m_removed)
                c->invoke(a1, a2);
            if (scope.destroyed || c == last)
                return;
            c = next;
        }
    }

private:
    // One emission in progress, holding the signal's lock: restores the signal's state when
    // it ends, however it ends, and touches nothing of a signal that died during it. The
    // emissions in progress form a chain, innermost first.
    struct emission
    {
        explicit emission(_signal_base2 *emitting) : signal(emitting), outer(emitting->m_emission)
        {
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
            // The signal never keeps this address past the emission: the destructor below
            // takes it back, or the signal died first. GCC sees only that a local's address
            // is stored in an object that outlives it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
            emitting->m_emission = this;
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif
        }
        ~emission()
        {
            if (destroyed)
                return;
            signal->m_emission = outer;
            if (!outer && signal->m_marked)
                signal->sweep();
            signal->mt_policy::unlock();
        }
        emission(const emission &) = delete;
        emission &operator=(const emission &) = delete;

        _signal_base2 *signal;
        emission *outer;
        bool destroyed = false;
    };

    bool remove(receiver_type *receiver)
    {
        bool found = false;
        for (connection_type *c = m_head, *next; c; c = next) {
            next = c->m_next;
            if (!c->m_removed && c->m_receiver == receiver) {
                release(c);
                found = true;
            }
        }
        return found;
    }

    // Frees @p c, or only marks it while an emission may still hold it.
    void release(connection_type *c)
    {
        if (m_emission) {
            c->m_removed = true;
            m_marked = true;
            return;
        }
        unlink(c);
        delete c;
    }

    void unlink(connection_type *c)
    {
        (c->m_prev ? c->m_prev->m_next : m_head) = c->m_next;
        (c->m_next ? c->m_next->m_prev : m_tail) = c->m_prev;
    }

    void sweep()
    {
        m_marked = false;
        for (connection_type *c = m_head, *next; c; c = next) {
            next = c->m_next;
            if (c->m_removed) {
                unlink(c);
                delete c;
            }
        }
    }

    void destroy_list()
    {
        connection_type *c = m_head;
        m_head = m_tail = nullptr;
        while (c) {
            connection_type *const next = c->m_next;
            if (!c->m_removed)
                c->m_receiver->signal_disconnect(this);
            delete c;
            c = next;
        }
    }

    connection_type *m_head = nullptr;
    connection_type *m_tail = nullptr;
    // The innermost emission in progress, which the destructor tells that the signal died.
    emission *m_emission = nullptr;
    // Some connections are only marked as removed.
    bool m_marked = false;
};

/// @endcond
/// A signal with two arguments.
///
/// Besides connect() and the call, a signal offers from its base: empty() (true when no
/// receiver is connected), disconnect(receiver) (cuts every connection of that receiver) and
/// disconnect_all(). A copy of a signal is connected to the same receivers; signals are not
/// assignable.
///
/// @snippet sigslot.cpp signals
template<class A1, class A2, class mt_policy = single_threaded>
class signal2 : public _signal_base2<A1, A2, mt_policy>
{
public:
    /// Connects @p member of @p receiver, after the existing connections. Connecting the
    /// same pair twice calls it twice. A null receiver or member connects nothing.
    template<class Dest> void connect(Dest *receiver, void (Dest::*member)(A1, A2))
    {
        static_assert(std::is_base_of<has_slots<mt_policy>, Dest>::value,
                      "a receiver derives from sigslot::has_slots");
        if (!receiver || !member)
            return;
        lock_block<mt_policy> lock(this);
        this->append(std::make_unique<_connection2<Dest, A1, A2, mt_policy>>(receiver, member));
    }

    /// Calls every connected member with (a1, a2), in connection order.
    void operator()(A1 a1, A2 a2) { this->call_all(a1, a2); }
};

} // namespace sigslot
