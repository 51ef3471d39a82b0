#pragma once

#include <QString>
#include <stdexcept>

namespace pf {

// The one error the data layer raises: the driver's SQLSTATE and message.
class DbError : public std::runtime_error {
public:
    DbError(QString message, QString sqlState = {});

    const QString& message() const { return message_; }
    const QString& sqlState() const { return sqlState_; }

    // What kind of fault the SQLSTATE names, for the short explanation a user
    // reads before the server's own text.
    enum class Kind {
        Other,
        ConnectionLost,   // class 08 or 57P01-57P03: the session is gone
        Conflict,         // deadlock or serialization failure: worth running again
        Busy,             // a lock not granted within the wait bound
        Refused,          // the server refused the statement (a rule, a trigger, a constraint)
        TooLong,          // a text longer, or a number larger, than its column takes
    };
    Kind kind() const;
    // The explanation in Russian; empty for an error a user is not expected to meet.
    QString explanation() const;
    // The explanation first, the server's text below it.
    QString userText() const;

private:
    QString message_;
    QString sqlState_;
};

}   // namespace pf
