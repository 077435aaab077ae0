// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

#include <Spindle/sigslot.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <map>

class QEvent;
class QObject;

namespace MarrowTest {

/// A receiver that only counts its calls.
struct CountingReceiver : sigslot::has_slots<>
{
    void OnEvent(QObject *, QEvent *) { ++calls; }
    int calls = 0;
};

/// A sigslot receiver that appends its name to a shared log on every call, and may run an
/// action on its next call (once), to change the connections from inside an emission.
class LoggingReceiver : public sigslot::has_slots<>
{
public:
    LoggingReceiver(QString name, QStringList *log) : name(std::move(name)), log(log) { }

    void OnEvent(QObject *object, QEvent *event);

    QString name;
    QStringList *log;
    QObject *lastObject = nullptr;
    QEvent *lastEvent = nullptr;
    std::function<void()> onNextCall;
};

/// Counts the calls of has_slots<single_threaded>::signal_disconnect per receiver, from the
/// test program and from the libraries it links (the program's definition takes the place
/// of Spindle's and forwards to it). available() is false where that cannot be done.
class DisconnectSpy
{
public:
    DisconnectSpy();
    ~DisconnectSpy();
    DisconnectSpy(const DisconnectSpy &) = delete;
    DisconnectSpy &operator=(const DisconnectSpy &) = delete;

    static bool available();
    int count(const sigslot::has_slots<> *receiver) const;
    std::map<const sigslot::has_slots<> *, int> calls;
};

} // namespace MarrowTest
