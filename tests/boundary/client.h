// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

// A client DLL of Marrow (a shared library elsewhere), linked by tst_dll_boundary: it reads
// and writes Marrow's exported data, holds a receiver of its own class and catches what
// Marrow and Qt throw.
#include <Marrow/EventSignaler.h>
#include <Marrow/QFormat.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#if defined(_WIN32)
#if defined(MARROW_BOUNDARY_CLIENT_BUILDING)
#define MARROW_BOUNDARY_CLIENT_EXPORT __declspec(dllexport)
#else
#define MARROW_BOUNDARY_CLIENT_EXPORT __declspec(dllimport)
#endif
#else
#define MARROW_BOUNDARY_CLIENT_EXPORT __attribute__((visibility("default")))
#endif

namespace BoundaryClient {

/// QFormat::GLOBALIZED_ARGUMENT as the client DLL sees it.
MARROW_BOUNDARY_CLIENT_EXPORT QString *globalizedArgument();
/// Assigns the text to QFormat::GLOBALIZED_ARGUMENT from inside the client DLL.
MARROW_BOUNDARY_CLIENT_EXPORT void setGlobalizedArgument(const QString &text);
/// The template of a QFormat default-constructed in the client DLL.
MARROW_BOUNDARY_CLIENT_EXPORT QString defaultTemplate();

/// A receiver of the client DLL's own class, connected to the signaller's EventOccurred; it
/// appends its name to the log at every call.
MARROW_BOUNDARY_CLIENT_EXPORT void *connectReceiver(Marrow::EventSignaler *signaller,
                                                    const QString &name, QStringList *log);
MARROW_BOUNDARY_CLIENT_EXPORT void destroyReceiver(void *receiver);

/// An exception class of the test's own. It is defined in this header only: each module has
/// its own copy of its type information, and catching it by type in another module than the
/// one that threw it takes the runtime's matching of the copies.
class ReceiverError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// What a throwing receiver throws after it has logged its call.
enum class Thrown { Nothing, ReceiverError, RuntimeError, BadAlloc, Int };

/// Throws what @p thrown says, naming @p name in the message.
inline void throwAs(Thrown thrown, const QString &name)
{
    const std::string message = "thrown by " + name.toStdString();
    switch (thrown) {
    case Thrown::Nothing:
        return;
    case Thrown::ReceiverError:
        throw ReceiverError(message);
    case Thrown::RuntimeError:
        throw std::runtime_error(message);
    case Thrown::BadAlloc:
        throw std::bad_alloc();
    case Thrown::Int:
        throw 7;
    }
}

/// A receiver that appends its name to the log at every call, then throws what @p thrown says
/// (nothing if it is null). Defined in this header only: each module that makes one has its
/// own.
class LoggingReceiver : public sigslot::has_slots<>
{
public:
    LoggingReceiver(const QString &name, QStringList *log, const Thrown *thrown)
        : m_name(name), m_log(log), m_thrown(thrown)
    { }
    void OnEvent(QObject *, QEvent *)
    {
        m_log->append(m_name);
        if (m_thrown)
            throwAs(*m_thrown, m_name);
    }

private:
    QString m_name;
    QStringList *m_log;
    const Thrown *m_thrown;
};

/// Runs @p call and names what it threw, as the module that compiles this catches it: by the
/// thrown object's own type first, then as the standard library's base of exceptions.
template<class Call> QString caughtFrom(Call &&call)
{
    try {
        std::forward<Call>(call)();
    } catch (const ReceiverError &error) {
        return QStringLiteral("ReceiverError: ") + QString::fromStdString(error.what());
    } catch (const std::bad_alloc &) {
        return QStringLiteral("std::bad_alloc");
    } catch (const std::runtime_error &error) {
        return QStringLiteral("std::runtime_error: ") + QString::fromStdString(error.what());
    } catch (const std::exception &) {
        return QStringLiteral("another std::exception");
    } catch (int value) {
        return QStringLiteral("int %1").arg(value);
    } catch (...) {
        return QStringLiteral("something else");
    }
    return QStringLiteral("nothing");
}

/// Fills the lowest marker of @p format with a precision past what Qt can hold (two thousand
/// million digits after the point, more than a QString holds): QFormat throws std::bad_alloc,
/// as for any other text too long to allocate.
inline void argPastQtsLimit(const Marrow::QFormat &format)
{
    const QString text
        = format.arg(1.5, 6, 'e', std::numeric_limits<int>::max() - 1, QLatin1Char('0'));
    Q_UNUSED(text)
}

/// As connectReceiver, and the receiver throws what @p thrown says at each call, after it has
/// logged it.
MARROW_BOUNDARY_CLIENT_EXPORT void *connectThrowingReceiver(Marrow::EventSignaler *signaller,
                                                            const QString &name, QStringList *log,
                                                            const Thrown *thrown);
/// Sends @p event to @p subject through Qt from inside the client DLL, and names what came
/// out of it (caughtFrom).
MARROW_BOUNDARY_CLIENT_EXPORT QString sendEventCaught(QObject *subject, QEvent *event);
/// Calls the signaller's event filter from inside the client DLL, and names what came out of
/// it (caughtFrom).
MARROW_BOUNDARY_CLIENT_EXPORT QString filterEventCaught(Marrow::EventSignaler *signaller,
                                                        QObject *subject, QEvent *event);
/// Fills @p format's lowest marker with a precision past what Qt can hold from inside the
/// client DLL, and names what came out of it (caughtFrom).
MARROW_BOUNDARY_CLIENT_EXPORT QString argPastQtsLimitCaught(const Marrow::QFormat &format);

} // namespace BoundaryClient
