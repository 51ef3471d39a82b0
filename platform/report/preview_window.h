#pragma once

#include "report.h"

#include "../ui/form.h"

#include <memory>

class QAction;
class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;

namespace pf::report {

// The print preview of prepared pages: most of the screen it opens on, the
// page fitted to the window's width. "Печать" prints through the print
// dialog; "Сохранить в PDF" writes the pages to a file the user names,
// proposed in the documents folder under the document's name.
class PreviewWindow : public Form {
    Q_OBJECT
public:
    PreviewWindow(const Layout& layout, const QVector<Page>& pages, const QString& caption, const QString& documentName,
                  QWidget* parent = nullptr);
    ~PreviewWindow() override;

    QPrintPreviewWidget* view;
    // The tool bar's commands; what does not fit goes behind its arrow.
    QAction* printAction;       // "Печать"
    QAction* pdfAction;         // "Сохранить в PDF"
    QAction* zoomOut;           // "Мельче"
    QAction* zoomIn;            // "Крупнее"
    QAction* fitWidth;          // "По ширине"
    QAction* wholePage;         // "Страница целиком"
    QAction* previousPage;      // "Пред. стр."
    QAction* nextPage;          // "След. стр."
    QLabel* pageLabel;          // "Стр. 1 из N"
    QPushButton* closeButton;   // "Закрыть"
    QLabel* savedLabel;         // below the page: where the last PDF went

    // The file "Сохранить в PDF" proposes: the document's name in the documents folder.
    QString proposedPdf() const;

    void printClick();
    void savePdfClick();

private:
    void showPageNumber();

    const Layout& layout_;
    const QVector<Page>& pages_;
    QString documentName_;
    std::unique_ptr<QPrinter> printer_;
};

}   // namespace pf::report
