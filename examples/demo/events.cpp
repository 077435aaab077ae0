// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#include "demos.h"

#include <Marrow/EventSignaler.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QObject>

namespace {

// A receiver prints what it is handed: the object and the event's type.
class Printer : public sigslot::has_slots<>
{
public:
    Printer(QTextStream &out, const char *name) : m_out(out), m_name(name) { }

    // Connected below to the signal, whose two arguments arrive here unchanged; the event is only
    // read, so the document still gets it intact.
    void OnEvent(QObject *object, QEvent *event)
    {
        m_out << "  " << m_name << " sees event " << int(event->type()) << " for "
              << object->objectName() << '\n';
    }

private:
    QTextStream &m_out;
    // Only the pointer is kept, so the text must outlive the printer, as string literals do.
    const char *m_name;
};

// The subject says which events reach it, to show that none is consumed.
class Document : public QObject
{
public:
    explicit Document(QTextStream &out) : m_out(out) { setObjectName(QStringLiteral("document")); }

    bool event(QEvent *event) override
    {
        // Qt's own event types lie below User and stay out of the output.
        if (event->type() >= QEvent::User)
            m_out << "  document handles event " << int(event->type()) << '\n';
        return QObject::event(event);
    }

private:
    QTextStream &m_out;
};

void send(QObject *object, QEvent::Type type)
{
    // sendEvent() delivers before it returns and takes no ownership, so an event on the stack is
    // enough.
    QEvent event(type);
    QCoreApplication::sendEvent(object, &event);
}

} // namespace

void demoEvents(QTextStream &out)
{
    const auto saved = QEvent::Type(QEvent::User + 1);
    const auto edited = QEvent::Type(QEvent::User + 2);

    // Destruction runs in reverse: the receivers go first and disconnect themselves, then the
    // signaller, and last the document it watches.
    Document document(out);
    Marrow::EventSignaler signaller(&document, saved);
    Printer status(out, "status bar");
    Printer backup(out, "backup");
    signaller.EventOccurred.connect(&status, &Printer::OnEvent);
    signaller.EventOccurred.connect(&backup, &Printer::OnEvent);

    out << "a watched event (" << int(saved) << "):\n";
    send(&document, saved);
    out << "another event (" << int(edited) << "):\n";
    // The signaller watches only User + 1, so this event prints just the document's line.
    send(&document, edited);
    out << "after the backup receiver leaves:\n";
    // From here on only the status bar and the document report the event.
    backup.disconnect_all();
    send(&document, saved);
}
