// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#include "client.h"

#include <Marrow/EventSignaler.h>
#include <Marrow/QFormat.h>

namespace {

// Runs a client library's side of the boundary test: reads and writes Marrow's static from here,
// and creates receivers that leave as an untyped pointer and come back to be deleted here.
class Receiver : public sigslot::has_slots<>
{
public:
    Receiver(const QString &name, QStringList *log) : m_name(name), m_log(log) { }
    void OnEvent(QObject *, QEvent *) { m_log->append(m_name); }

private:
    QString m_name;
    QStringList *m_log;
};

} // namespace

namespace BoundaryClient {

QString *globalizedArgument()
{
    return &Marrow::QFormat::GLOBALIZED_ARGUMENT;
}

void setGlobalizedArgument(const QString &text)
{
    Marrow::QFormat::GLOBALIZED_ARGUMENT = text;
}

QString defaultTemplate()
{
    return Marrow::QFormat();
}

void *connectReceiver(Marrow::EventSignaler *signaller, const QString &name, QStringList *log)
{
    auto *receiver = new Receiver(name, log);
    signaller->EventOccurred.connect(receiver, &Receiver::OnEvent);
    return receiver;
}

void destroyReceiver(void *receiver)
{
    // The cast needs the exact pointer connectReceiver() returned. Deleting runs has_slots'
    // destructor, which disconnects the receiver from the signal; null does nothing.
    delete static_cast<Receiver *>(receiver);
}

} // namespace BoundaryClient
