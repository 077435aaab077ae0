// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#include "client.h"

#include <QtCore/QCoreApplication>

namespace {

// The client DLL's own class of receivers.
class Receiver : public BoundaryClient::LoggingReceiver
{
public:
    using LoggingReceiver::LoggingReceiver;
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
    LoggingReceiver *receiver = new Receiver(name, log, thrown);
    signaller->EventOccurred.connect(receiver, &LoggingReceiver::OnEvent);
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
    // The cast needs the exact pointer connectReceiver() returned. Deleting runs has_slots'
    // destructor, which disconnects the receiver from the signal; null does nothing.
    delete static_cast<Receiver *>(receiver);
}

} // namespace BoundaryClient
