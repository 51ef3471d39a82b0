#pragma once

#include <QString>

namespace pf {

// Asks where to save a file; tests replace it with a scripted one.
class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // The path chosen, or an empty text when the user cancelled. `proposed`
    // is the full path offered; `filter` names the file type ("PDF (*.pdf)").
    virtual QString saveFileName(const QString& caption, const QString& proposed, const QString& filter) = 0;
};

// nullptr restores Qt's own file dialog.
void setFileDialogService(FileDialogService* service);

QString askSaveFileName(const QString& caption, const QString& proposed, const QString& filter);

// A file name made of a free text (a report's title and period): the
// characters no file system takes in a name (/ \ : * ? " < > | and control
// characters) become "_", blanks at the ends go.
QString safeFileName(const QString& text);

// The user's documents folder, made when missing: files the user keeps are
// proposed there.
QString documentsFolder();

}   // namespace pf
