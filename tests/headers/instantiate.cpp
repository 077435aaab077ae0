// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// A client of the installed headers that instantiates what a client's own code compiles of
// them: the signal templates' connection, emission, copies and disconnection, through a
// signal of its own and through EventSignaler. ./dev headers compiles it with -I, at strict
// warnings as errors; it is compiled, never run.
#include <Marrow/EventSignaler.h>
#include <Marrow/I18n.h>
#include <Marrow/QFormat.h>
#include <Marrow/UriConversion.h>

#include <Spindle/sigslot.h>

#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtCore/QString>

namespace {

class Receiver : public sigslot::has_slots<>
{
public:
    void onEvent(QObject *watched, QEvent *event)
    {
        if (watched && event)
            ++calls;
    }
    void onOther(QObject *, QEvent *) { ++calls; }

    int calls = 0;
};

using Signal = sigslot::signal2<QObject *, QEvent *>;

} // namespace

int instantiateSignals(QObject *object, QEvent *event)
{
    Receiver receiver;
    Signal occurred;
    occurred.connect(&receiver, &Receiver::onEvent);
    occurred.connect(&receiver, &Receiver::onOther);
    occurred(object, event);
    {
        const Receiver copy(receiver);
        Signal copied(occurred);
        copied(object, event);
        copied.disconnect_all();
    }
    occurred.disconnect(&receiver);
    const bool empty = occurred.empty();
    receiver.disconnect_all();

    Marrow::EventSignaler signaler(object, QEvent::User);
    signaler.EventOccurred.connect(&receiver, &Receiver::onEvent);
    signaler.EventOccurred(object, event);
    signaler.EventOccurred.disconnect(&receiver);
    return receiver.calls + (empty ? 1 : 0);
}

QString instantiateValues(const QString &text)
{
    long long value = 0;
    Marrow::I18nToValue(text, value);
    return Marrow::QFormat(QStringLiteral("%1 %2")).arg(value).arg(text) + Marrow::QFormat();
}
