// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#include "snippets.h"

#include <Spindle/sigslot.h>

#include <QtCore/QEvent>
#include <QtCore/QObject>

namespace {

struct Listener : sigslot::has_slots<>
{
    void OnEvent(QObject *, QEvent *) { ++calls; }
    int calls = 0;
};

} // namespace

bool Snippets::signalClasses()
{
    QObject object;
    QEvent event(QEvent::User);
    //! [signals]
    sigslot::signal2<QObject *, QEvent *> occurred;
    Listener listener;
    occurred.connect(&listener, &Listener::OnEvent);
    occurred(&object, &event); // calls listener.OnEvent(&object, &event)
    occurred.disconnect(&listener);
    occurred(&object, &event); // calls no one
    //! [signals]
    return check("signals", QString::number(listener.calls), QStringLiteral("1"));
}
