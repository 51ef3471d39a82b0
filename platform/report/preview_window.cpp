/*
 * Builds the modal preview window for pages that are already laid out, with a tool bar for
 * printing, saving to PDF, zooming and paging. The window owns one high-resolution printer. The
 * preview widget paints on that printer, and the print dialog configures the same printer. Every
 * repaint asks drawPages to draw the stored layout and pages again, so nothing is re-prepared
 * while the window is open. Saving to PDF draws the same pages a second time, through writePdf,
 * into a file the user chooses.
 */
#include "preview_window.h"

#include "../ui/application.h"
#include "../ui/file_dialogs.h"
#include "../ui/handler.h"
#include "../ui/messages.h"
#include "../ui/widgets.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace pf::report {

namespace {

// The screen the preview opens on: that of the window the user works in.
QScreen* workScreen(QWidget* parent)
{
    // The window the user is working in wins over the parent, and the primary screen is the last
    // resort when neither is known or visible.
    if (QWidget* active = QApplication::activeWindow())
        return active->screen();
    if (parent && parent->window()->isVisible())
        return parent->window()->screen();
    return QGuiApplication::primaryScreen();
}

}   // namespace

// The layout and the pages are kept by reference, so the caller must keep both alive until the
// window is destroyed.
PreviewWindow::PreviewWindow(const Layout& layout, const QVector<Page>& pages, const QString& caption,
                             const QString& documentName, QWidget* parent)
    : Form(parent), layout_(layout), pages_(pages), documentName_(documentName),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setCaption(caption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // A full-page printer together with the zero margins from pageLayoutOf measures positions from
    // the paper's corner, which is where the prepared items are placed in millimetres.
    printer_->setFullPage(true);
    printer_->setPageLayout(pageLayoutOf(layout));
    printer_->setDocName(documentName);

    auto* box = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("tools"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each command gets an object name as well as a caption, so it can be found by name.
    const auto command = [tools](const char* name, const QString& caption) {
        QAction* a = tools->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    printAction = command("printAction", QStringLiteral("Печать"));
    pdfAction = command("pdfAction", QStringLiteral("Сохранить в PDF"));
    tools->addSeparator();
    zoomOut = command("zoomOut", QStringLiteral("Мельче"));
    zoomIn = command("zoomIn", QStringLiteral("Крупнее"));
    fitWidth = command("fitWidth", QStringLiteral("По ширине"));
    wholePage = command("wholePage", QStringLiteral("Страница целиком"));
    tools->addSeparator();
    previousPage = command("previousPage", QStringLiteral("Пред. стр."));
    pageLabel = new QLabel(this);
    pageLabel->setObjectName(QStringLiteral("pageLabel"));
    tools->addWidget(pageLabel);
    nextPage = command("nextPage", QStringLiteral("След. стр."));
    top->addWidget(tools, 1);
    closeButton = ui::button(this, "closeButton", QStringLiteral("Закрыть"));
    top->addWidget(closeButton);
    box->addLayout(top);

    // The preview draws into printer_, which it does not own; the destructor depends on this.
    view = new QPrintPreviewWidget(printer_.get(), this);
    view->setObjectName(QStringLiteral("view"));
    view->setAccessibleName(caption);
    view->setViewMode(QPrintPreviewWidget::SinglePageView);
    view->fitToWidth();
    box->addWidget(view, 1);
    savedLabel = new QLabel(this);
    savedLabel->setObjectName(QStringLiteral("savedLabel"));
    box->addWidget(savedLabel);

    setCancelButton(closeButton);
    setButtonResult(closeButton, ModalResult::Cancel);

    // Each repaint, whether from zooming, resizing or printing, redraws the stored pages through
    // this slot.
    connect(view, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { drawPages(*printer, layout_, pages_); });
    // The page label is refreshed after each repaint, which also happens after a page change.
    connect(view, &QPrintPreviewWidget::previewChanged, this, [this] { showPageNumber(); });
    on(printAction, &QAction::triggered, this, [this] { printClick(); });
    on(pdfAction, &QAction::triggered, this, [this] { savePdfClick(); });
    on(zoomIn, &QAction::triggered, this, [this] { view->zoomIn(); });
    on(zoomOut, &QAction::triggered, this, [this] { view->zoomOut(); });
    on(fitWidth, &QAction::triggered, this, [this] { view->fitToWidth(); });
    on(wholePage, &QAction::triggered, this, [this] { view->fitInView(); });
    on(previousPage, &QAction::triggered, this, [this] { view->setCurrentPage(view->currentPage() - 1); });
    on(nextPage, &QAction::triggered, this, [this] { view->setCurrentPage(view->currentPage() + 1); });

    // Most of the screen, centred: a page is read at its width, not at a third of its size.
    const QRect screen = workScreen(parent)->availableGeometry();
    // The window takes 90% of the available area, centred: on a 1920×1040 area it is 1728×936.
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, screen.size() * 0.9, screen));
    // Nothing is painted until this first update.
    view->updatePreview();
}

PreviewWindow::~PreviewWindow()
{
    // Members are destroyed before the base class deletes its child widgets, so without this line
    // the preview would outlive printer_ while still referring to it.
    delete view;   // it paints on the printer, which goes with the window
}

QString PreviewWindow::proposedPdf() const
{
    return QDir(documentsFolder()).filePath(safeFileName(documentName_) + QStringLiteral(".pdf"));
}

void PreviewWindow::showPageNumber()
{
    // Reads like "Стр. 2 из 5", using the preview's current page and its page count.
    pageLabel->setText(QStringLiteral("Стр. %1 из %2").arg(view->currentPage()).arg(view->pageCount()));
}

void PreviewWindow::printClick()
{
    // The dialog edits printer_ itself, so the chosen printer and its options apply to
    // view->print(), which paints again through paintRequested.
    QPrintDialog dialog(printer_.get(), this);
    dialog.setWindowTitle(QStringLiteral("Печать"));
    if (dialog.exec() == QDialog::Accepted)
        view->print();
}

void PreviewWindow::savePdfClick()
{
    QString path = askSaveFileName(QStringLiteral("Сохранить в PDF"), proposedPdf(), QStringLiteral("PDF (*.pdf)"));
    // An empty name means the user cancelled the dialog.
    if (path.isEmpty())
        return;
    // "report" becomes "report.pdf", while "Report.PDF" is kept as it is.
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".pdf");
    bool written = false;
    {
        // The hourglass cursor ends with this block, before any error message appears.
        const HourglassCursor hourglass;
        written = writePdf(layout_, pages_, path, documentName_);
    }
    if (!written) {
        showError(QStringLiteral("Не удалось записать файл ") + QDir::toNativeSeparators(path));
        return;
    }
    // The label shows the most recently written file.
    savedLabel->setText(QStringLiteral("Сохранено: ") + QDir::toNativeSeparators(path));
}

}   // namespace pf::report
