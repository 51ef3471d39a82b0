#pragma once

#include <QProcess>
#include <QString>

namespace kit {

// The text of a PDF file as pdftotext lays it out (poppler-utils); empty when unreadable.
inline QString pdfText(const QString& path)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!text.waitForFinished(20000) || text.exitCode() != 0)
        return {};
    return QString::fromUtf8(text.readAllStandardOutput());
}

}   // namespace kit
