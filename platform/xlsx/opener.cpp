/*
 * Chooses which Opener the program uses. By default it is a file-local DesktopOpener. setOpener
 * swaps in another, and nullptr switches back to the desktop one.
 */
#include "opener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace pf::xlsx {

namespace {

DesktopOpener desktopOpener;
Opener* current = &desktopOpener;

}   // namespace

bool DesktopOpener::available()
{
    // Asked every time: an application may be installed while the client runs.
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"),
                 QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")});
    // Waits at most 10 s. A query that hangs, or one that never started, counts as no application.
    if (!query.waitForFinished(10000)) {
        query.kill();
        query.waitForFinished(1000);
        return false;
    }
    // The default application counts as present only when the query ended normally and printed a
    // name.
    return query.exitStatus() == QProcess::NormalExit && !query.readAllStandardOutput().trimmed().isEmpty();
}

bool DesktopOpener::open(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void setOpener(Opener* opener)
{
    current = opener ? opener : &desktopOpener;
}

Opener& opener()
{
    return *current;
}

}   // namespace pf::xlsx
