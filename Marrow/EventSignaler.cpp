// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#include <Marrow/EventSignaler.h>

namespace Marrow {

EventSignaler::EventSignaler(QObject *subject, QEvent::Type type)
    : QObject(nullptr), EventOccurred(), EventType(type), Subject(subject)
{
    if (Subject) {
        Subject->installEventFilter(this);
        // String-based with the type spelled out, as the product's fixed interface has it
        // (with Qt's debug checks on, the signatures carry this file and line): AutoConnection
        // runs the slot inside the subject's destructor, so Subject is null before anything
        // can see the dead object.
        QObject::connect(Subject, SIGNAL(destroyed()), this, SLOT(SubjectDestroyed()),
                         Qt::AutoConnection);
    }
}

EventSignaler::EventSignaler(const EventSignaler &)
    : QObject(nullptr), EventOccurred(), EventType(QEvent::None), Subject(nullptr)
{ }

EventSignaler::~EventSignaler()
{
    if (Subject)
        Subject->removeEventFilter(this);
}

void EventSignaler::operator=(const EventSignaler &) { }

// Every event of the subject passes here: one of another type costs two null checks and one
// comparison.
bool EventSignaler::eventFilter(QObject *watched, QEvent *event)
{
    if (!event)
        return false;
    if (!watched)
        return false;
    if (event->type() != EventType)
        return false;
    // A receiver may delete this signaller: nothing of it is touched after the emission.
    EventOccurred(watched, event);
    return false;
}

void EventSignaler::SubjectDestroyed()
{
    Subject = nullptr;
}

} // namespace Marrow

#include "moc_EventSignaler.cpp"
