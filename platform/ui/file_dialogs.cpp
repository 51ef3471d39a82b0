/*
 * Sends every save-file prompt through one replaceable service, falling back to a Qt dialog built
 * here when none or nullptr is set, and adds helpers that turn free text into a file name and find
 * the documents folder.
 */
#include "file_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace pf {

namespace {

// Qt's own dialog, not the desktop's: it speaks Russian with the rest of the
// client, through the translations the application installs.
class StandardFileDialogs : public FileDialogService {
public:
    QString saveFileName(const QString& caption, const QString& proposed, const QString& filter) override
    {
        // The dialog is parented on the innermost open modal window, or else on the active window,
        // so it opens above whatever the user is working in.
        QWidget* parent =
            QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
        return QFileDialog::getSaveFileName(parent, caption, proposed, filter, nullptr,
                                            QFileDialog::DontUseNativeDialog);
    }
};

StandardFileDialogs standardFileDialogs;
FileDialogService* current = &standardFileDialogs;

}   // namespace

void setFileDialogService(FileDialogService* service)
{
    current = service ? service : &standardFileDialogs;
}

QString askSaveFileName(const QString& caption, const QString& proposed, const QString& filter)
{
    return current->saveFileName(caption, proposed, filter);
}

QString safeFileName(const QString& text)
{
    QString name;
    name.reserve(text.size());
    for (const QChar c : text)
        name += c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c) ? QChar(QLatin1Char('_')) : c;
    name = name.trimmed();
    // A text made only of blanks trims to nothing and becomes "_", so the result is never empty.
    return name.isEmpty() ? QStringLiteral("_") : name;
}

QString documentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(folder);
    return folder;
}

}   // namespace pf
