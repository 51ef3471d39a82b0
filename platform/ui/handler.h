#pragma once

#include <QObject>
#include <exception>
#include <utility>

namespace pf {

// Shows an error that ended a handler in the standard error box. A lost
// connection is shown once per command (see HandlerRun), and the lost
// connections are opened again at once after the box.
void reportHandlerError(const std::exception& error);

// Handlers run inside one another: a button's handler shows a modal window,
// whose activation, buttons and closing run handlers of their own. The
// outermost handler running at its window's modal level is a command of the
// user's; whatever else the command sets off belongs to it.
class HandlerRun {
public:
    HandlerRun();
    ~HandlerRun();
    HandlerRun(const HandlerRun&) = delete;
    HandlerRun& operator=(const HandlerRun&) = delete;
};

// A window's own reaction (its activation, its closing): part of the command
// that caused it, never a command of its own.
class WindowReaction {
public:
    WindowReaction();
    ~WindowReaction();
    WindowReaction(const WindowReaction&) = delete;
    WindowReaction& operator=(const WindowReaction&) = delete;
};

// The handlers of a modal window are commands of their own: the handler that
// showed it waits below them.
class ModalLevel {
public:
    ModalLevel();
    ~ModalLevel();
    ModalLevel(const ModalLevel&) = delete;
    ModalLevel& operator=(const ModalLevel&) = delete;

private:
    int saved_;
};

// Runs a handler; a database error ends it and is shown in the error box.
template <class Fn> void guarded(Fn&& fn)
{
    HandlerRun run;
    try {
        std::forward<Fn>(fn)();
    } catch (const std::exception& error) {
        reportHandlerError(error);
    }
}

// Connects a signal to a handler run through guarded().
template <class Sender, class Signal, class Fn>
QMetaObject::Connection on(Sender* sender, Signal signal, QObject* context, Fn fn)
{
    return QObject::connect(sender, signal, context, [fn]() { guarded(fn); });
}

}   // namespace pf
