#include "db_error.h"

namespace pf {

DbError::DbError(QString message, QString sqlState)
    : std::runtime_error(message.toStdString()), message_(std::move(message)), sqlState_(std::move(sqlState))
{
}

namespace {

// The driver's texts for a session that is gone, in case one comes through
// without its SQLSTATE or as a general error (HY000).
bool saysSessionGone(const QString& message)
{
    static const char* const texts[] = {
        "connection lost",                             // "... unable due to the connection lost"
        "connection has been lost",                    // psqlODBC, after the server went away
        "connection dead",                             // psqlODBC, "Could not send Query(connection dead)"
        "server closed the connection unexpectedly",   // libpq
        "no connection to the server",                 // libpq
        "could not send data to server",               // libpq
        "could not receive data from server",          // libpq
    };
    for (const char* text : texts)
        if (message.contains(QLatin1String(text), Qt::CaseInsensitive))
            return true;
    return false;
}

}   // namespace

DbError::Kind DbError::kind() const
{
    const QString& state = sqlState_;
    // Class 08, or the session ended by the server shutting down or not yet taking sessions; or
    // the driver's text of a lost session without its state.
    if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") || state == QLatin1String("57P02") ||
        state == QLatin1String("57P03") ||
        ((state.isEmpty() || state == QLatin1String("HY000")) && saysSessionGone(message_)))
        return Kind::ConnectionLost;
    if (state == QLatin1String("40P01") || state == QLatin1String("40001"))
        return Kind::Conflict;
    if (state == QLatin1String("55P03"))
        return Kind::Busy;
    if (state == QLatin1String("22001") || state == QLatin1String("22003"))
        return Kind::TooLong;
    if (state.startsWith(QLatin1String("23")) || state == QLatin1String("P0001") || state == QLatin1String("42501"))
        return Kind::Refused;
    return Kind::Other;
}

QString DbError::explanation() const
{
    switch (kind()) {
    case Kind::ConnectionLost:
        return QStringLiteral("Связь с сервером базы данных потеряна. Соединение восстанавливается; повторите "
                              "команду.");
    case Kind::Conflict:
        return QStringLiteral("Эти данные одновременно изменял другой пользователь. Ничего не записано; повторите "
                              "команду.");
    case Kind::Busy:
        return QStringLiteral("Позиция или месяц сейчас заняты другим пользователем (например, идёт перестроение "
                              "табеля). Ничего не записано; повторите попытку позже.");
    case Kind::Refused: return QStringLiteral("Сервер отказался выполнить команду. Ничего не записано.");
    case Kind::TooLong:
        return sqlState_ == QLatin1String("22003")
            ? QStringLiteral("Число больше, чем допускает поле базы данных. Ничего не записано.")
            : QStringLiteral("Текст длиннее, чем допускает поле базы данных. Ничего не записано.");
    case Kind::Other: break;
    }
    return {};
}

QString DbError::userText() const
{
    const QString first = explanation();
    return first.isEmpty() ? message_ : first + QStringLiteral("\n\n") + message_;
}

}   // namespace pf
