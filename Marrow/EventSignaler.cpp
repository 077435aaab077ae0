#include <Marrow/EventSignaler.h>

namespace Marrow {

EventSignaler::EventSignaler(QObject *subject, QEvent::Type type)
    : QObject(nullptr), EventOccurred(), EventType(type), Subject(subject)
{
    if (Subject) {
        Subject->installEventFilter(this);
        // The string form with the connection type spelled out is the call the product's
        // binary interface fixes (SubjectDestroyed stays a slot in the meta-object, and Qt's
        // debug checks carry this file and line in the signatures); AutoConnection runs the
        // slot inside the subject's destructor, so Subject is null before anyone can see the
        // dead object.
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
