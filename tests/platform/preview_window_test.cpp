/*
 * Tests the report print preview from the user's side. The fixture builds a two-row in-memory data
 * set, a layout with title, detail and summary bands, and pages prepared from them. inPreview then
 * opens the preview through pf::report::preview and runs a test body inside its modal loop, using
 * a handler registered for the form named "ReportPreview". Answers to file dialogs and expected
 * message boxes are queued on the kit's files and messages before the preview opens, and are
 * consumed in that order. A parameterized suite checks which characters pf::safeFileName replaces.
 */
#include "kit/core.h"
#include "kit/pdf_text.h"
#include "memory_data_set.h"

#include "platform/report/preview_window.h"
#include "platform/ui/file_dialogs.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

using pf::report::Item;

// The print preview as the user meets it: opened by pf::report::preview,
// acted on inside its modal loop.
class PreviewWindowTest : public kit::UiTest {
protected:
    void SetUp() override
    {
        kit::UiTest::SetUp();
        using pf::FieldType;
        rows = std::make_unique<MemoryDataSet>(
            QVector<pf::FieldDef>{{"fio", FieldType::Text}, {"summa", FieldType::Float}},
            QVector<pf::Row>{{QString("Иванов И.И."), 1234.5}, {QString("Петрова А.С."), 20.25}});
        rows->open();
        layout.title.items = {{Item::Label, "Сводный отчет по работникам", 0, 0, 0, Qt::AlignLeft, true}};
        layout.detail.items = {{Item::Value, "fio"}, {Item::Value, "summa", 60, 30, 0, Qt::AlignRight, false, "#0.00"}};
        layout.summary.items = {{Item::Label, "Итого:"},
                                {Item::Value, "sum(summa)", 60, 30, 0, Qt::AlignRight, true, "#0.00"}};
        // Pages are prepared once per test, so every test previews the same content. The summary's
        // sum(summa) is 1234.5 + 20.25 = 1254.75, the figure the PDF test looks for.
        pages = pf::report::prepare(layout, pf::report::DataSetCursor(*rows));
    }
    // Opens the preview and runs the body inside it.
    void inPreview(const QString& documentName, std::function<void(pf::report::PreviewWindow&)> body)
    {
        bool ran = false;
        // The handler returns Cancel after the body so the preview's modal loop ends. The
        // static_cast holds only while the form registered as "ReportPreview" is a PreviewWindow.
        modals.on("ReportPreview", [&](pf::Form& form) {
            ran = true;
            body(static_cast<pf::report::PreviewWindow&>(form));
            return pf::ModalResult::Cancel;
        });
        pf::report::preview(layout, pages, "Сводный отчет", documentName);
        // Fails if the preview never entered its modal loop, because the body would then not have
        // run.
        EXPECT_TRUE(ran);
    }

    std::unique_ptr<MemoryDataSet> rows;
    pf::report::Layout layout;
    QVector<pf::report::Page> pages;
    // Receives every file the tests write; QTemporaryDir removes it with the fixture.
    QTemporaryDir dir;
};

TEST_F(PreviewWindowTest, OpensOnMostOfTheScreenWithThePageFittedToItsWidth)
{
    inPreview("Сводный отчет 01.12.2026-31.12.2026", [&](pf::report::PreviewWindow& preview) {
        const QRect screen = preview.screen()->availableGeometry();
        EXPECT_EQ(preview.caption(), "Сводный отчет");
        // The window is expected at 90% of the screen's available size in each direction, with two
        // pixels allowed for rounding.
        EXPECT_NEAR(preview.width(), screen.width() * 0.9, 2);
        EXPECT_NEAR(preview.height(), screen.height() * 0.9, 2);
        EXPECT_TRUE(screen.contains(preview.geometry()));
        EXPECT_EQ(preview.view->zoomMode(), QPrintPreviewWidget::FitToWidth);
        EXPECT_EQ(preview.view->pageCount(), 1);
        EXPECT_EQ(preview.printAction->text(), "Печать");
        EXPECT_EQ(preview.pdfAction->text(), "Сохранить в PDF");
        EXPECT_EQ(preview.pageLabel->text(), "Стр. 1 из 1");
        preview.wholePage->trigger();
        EXPECT_EQ(preview.view->zoomMode(), QPrintPreviewWidget::FitInView);
        preview.fitWidth->trigger();
        EXPECT_EQ(preview.view->zoomMode(), QPrintPreviewWidget::FitToWidth);
    });
}

TEST_F(PreviewWindowTest, SavesThePagesAsPdfUnderTheNameTheUserChose)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The answer has no extension; the saved label and the PDF check below expect ".pdf" to be
    // appended.
    files.answer(dir.filePath("отчет"));   // typed without its extension
    inPreview("Сводный отчет по работникам 01.12.2026-31.12.2026", [&](pf::report::PreviewWindow& preview) {
        // The proposed path is the user's documents folder, the document name and ".pdf".
        EXPECT_EQ(preview.proposedPdf(), documents + "/Сводный отчет по работникам 01.12.2026-31.12.2026.pdf");
        preview.pdfAction->trigger();
        EXPECT_EQ(preview.savedLabel->text(), "Сохранено: " + dir.filePath("отчет.pdf"));
    });
    ASSERT_EQ(files.asked().size(), 1u);
    EXPECT_EQ(files.asked()[0].caption, "Сохранить в PDF");
    EXPECT_EQ(files.asked()[0].proposed, documents + "/Сводный отчет по работникам 01.12.2026-31.12.2026.pdf");
    EXPECT_EQ(files.asked()[0].filter, "PDF (*.pdf)");
    EXPECT_TRUE(QFileInfo(documents).isDir());
    const QString text = kit::pdfText(dir.filePath("отчет.pdf"));
    EXPECT_TRUE(text.contains("Сводный отчет по работникам")) << text.toStdString();
    EXPECT_TRUE(text.contains("Иванов И.И.")) << text.toStdString();
    EXPECT_TRUE(text.contains("1254.75")) << text.toStdString();
}

TEST_F(PreviewWindowTest, ACancelledDialogWritesNothingAndAnUnwritablePlaceIsTold)
{
    // Two answers for two triggers. The first is empty, a cancelled dialog, and must write
    // nothing. The second points into a folder that does not exist and must raise the error box
    // expected below.
    files.answer({});
    files.answer(dir.filePath("нет такой папки/отчет.pdf"));
    messages.expect("Не удалось записать файл " + dir.filePath("нет такой папки/отчет.pdf"), "Ошибка",
                    pf::MsgIcon::Error);
    inPreview("Отчет", [&](pf::report::PreviewWindow& preview) {
        preview.pdfAction->trigger();
        preview.pdfAction->trigger();
        EXPECT_EQ(preview.savedLabel->text(), "");
    });
    // Neither attempt may leave a file, partial or otherwise.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

struct FileNameCase {
    const char* text;
    const char* name;
};

class SafeFileNames : public ::testing::TestWithParam<FileNameCase> { };

TEST_P(SafeFileNames, ReplaceWhatNoFileSystemTakes)
{
    EXPECT_EQ(pf::safeFileName(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Names, SafeFileNames,
                         ::testing::Values(FileNameCase{"Отчет по рабочим 01.03.2021-31.03.2021",
                                                        "Отчет по рабочим 01.03.2021-31.03.2021"},
                                           FileNameCase{"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
                                           FileNameCase{"  Табель\t ", "Табель_"}, FileNameCase{"", "_"}));

}   // namespace
