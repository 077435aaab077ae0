// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#include "client.h"

#include <Marrow/EventSignaler.h>
#include <Marrow/QFormat.h>

#include <QtCore/QCoreApplication>

namespace {

class Receiver : public sigslot::has_slots<>
{
public:
    Receiver(const QString &name, QStringList *log, const BoundaryClient::Thrown *thrown)
        : m_name(name), m_log(log), m_thrown(thrown)
    { }
    void OnEvent(QObject *, QEvent *)
    {
        m_log->append(m_name);
        if (m_thrown)
            BoundaryClient::throwAs(*m_thrown, m_name);
    }

private:
    QString m_name;
    QStringList *m_log;
    const BoundaryClient::Thrown *m_thrown;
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
    return connectThrowingReceiver(signaller, name, log, nullptr);
}

void *connectThrowingReceiver(Marrow::EventSignaler *signaller, const QString &name,
                              QStringList *log, const Thrown *thrown)
{
    auto *receiver = new Receiver(name, log, thrown);
    signaller->EventOccurred.connect(receiver, &Receiver::OnEvent);
    return receiver;
}

QString sendEventCaught(QObject *subject, QEvent *event)
{
    return caughtFrom([&] { QCoreApplication::sendEvent(subject, event); });
}

QString filterEventCaught(Marrow::EventSignaler *signaller, QObject *subject, QEvent *event)
{
    return caughtFrom([&] { signaller->eventFilter(subject, event); });
}

QString argPastQtsLimitCaught(const Marrow::QFormat &format)
{
    return caughtFrom([&] { argPastQtsLimit(format); });
}

void destroyReceiver(void *receiver)
{
    delete static_cast<Receiver *>(receiver);
}

} // namespace BoundaryClient
