#include "handler.h"

#include "../db/connection.h"
#include "../db/db_error.h"
#include "messages.h"

namespace pf {

namespace {
int depth = 0;            // handlers running at the current modal level
bool lostShown = false;   // the current command has shown the lost connection
}   // namespace

HandlerRun::HandlerRun()
{
    if (depth++ == 0)
        lostShown = false;   // a new command
}

HandlerRun::~HandlerRun()
{
    --depth;
}

WindowReaction::WindowReaction()
{
    ++depth;
}

WindowReaction::~WindowReaction()
{
    --depth;
}

ModalLevel::ModalLevel() : saved_(depth)
{
    depth = 0;
}

ModalLevel::~ModalLevel()
{
    depth = saved_;
}

void reportHandlerError(const std::exception& error)
{
    const auto* db = dynamic_cast<const DbError*>(&error);
    if (db && db->kind() == DbError::Kind::ConnectionLost) {
        // The command's closing and re-reading meet the same loss: one box.
        if (lostShown)
            return;
        lostShown = true;
        showError(db->userText());
        Connection::restoreLost();
        return;
    }
    if (db)
        showError(db->userText());
    else
        showError(QString::fromLocal8Bit(error.what()));
}

}   // namespace pf
