/*
 * Builds a workbook in memory through ExcelLink, then saves it under a new name in the export
 * folder and opens it on SetVisible(true). The free functions forward to one static link.
 * exportTable and exportGroups drive that link through ExportRun in a fixed order: OpenWorkbook,
 * then the caller's writing callbacks, then SetVisible(true). Writes before OpenWorkbook, or after
 * SetVisible(true) has ended the workbook, fail with a message.
 */
#include "spreadsheet_export.h"

#include "platform/ui/messages.h"
#include "platform/xlsx/opener.h"
#include "platform/xlsx/workbook.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <charconv>
#include <cmath>

namespace {

QString& folderSetting()
{
    // A function-local static, made on first use and shared by every caller; empty means the
    // default folder.
    static QString folder;
    return folder;
}

ExcelLink& moduleLink()
{
    static ExcelLink link;
    return link;
}

QString positionText(int sheet, int column, int row)
{
    return QStringLiteral("Ошибка при записи: лист %1, столбец %2, строка %3").arg(sheet).arg(column).arg(row);
}

void writeError(int sheet, int column, int row)
{
    pf::messageBox(positionText(sheet, column, row), QStringLiteral("Ошибка Microsoft Excel"), pf::MsgIcon::Error);
}

// Creates an empty file of a name no earlier export has, so that two
// exports in the same second, or two clients, never share a file.
QString reserveFile(const QString& folder)
{
    // The name comes from the current time to the second; clashes within that second are settled
    // by the loop below.
    const QString stem = QDir(folder).filePath(
        QStringLiteral("Экспорт ") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh-mm-ss")));
    // Tries "stem.xlsx", then "stem (2).xlsx" and so on up to (9999). NewOnly fails on an existing
    // file, so a successful open itself reserves the name. The empty file is closed when QFile
    // goes out of scope and is later overwritten by the save.
    for (int n = 1; n < 10000; ++n) {
        const QString path = n == 1 ? stem + QStringLiteral(".xlsx") : QStringLiteral("%1 (%2).xlsx").arg(stem).arg(n);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        // Open failed although no file is there, so the failure is not a name clash, and further
        // names would fail the same way.
        if (!file.exists())
            return {};   // the folder refuses new files
    }
    return {};
}

// One export's run on the module-wide link: the workbook, its visibility and
// the running caption "Excel (n из N)" of the export button.
class ExportRun {
public:
    // caption_ is a reference, so a run must not outlive the export description it came from; both
    // callers keep it local.
    ExportRun(const spreadsheet::Caption& caption, const QString& total, bool hidden)
        : caption_(caption), total_(total), hidden_(hidden)
    {
    }
    // A new workbook, hidden in the full form, and the caption at 0; false when none can be started.
    bool start()
    {
        // An empty name asks for a new workbook; on -1 the message has already been shown.
        if (OpenWorkbook(QString()) == -1)
            return false;
        if (hidden_)
            SetVisible(false);
        show(0);
        return true;
    }
    // After a record: how far the export has come; the full form lets the window repaint.
    void advance(int done)
    {
        show(done);
        if (hidden_)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // This saves and opens the file; any failure is reported inside, and the export still counts
    // as done.
    void finish() { SetVisible(true); }

private:
    void show(int done)
    {
        if (caption_)
            caption_(QStringLiteral("Excel (") + QString::number(done) + QStringLiteral(" из ") + total_ +
                     QLatin1Char(')'));
    }

    const spreadsheet::Caption& caption_;
    QString total_;
    bool hidden_;
};

}   // namespace

namespace spreadsheet {

bool exportTable(const TableExport& table)
{
    ExportRun run(table.caption, QString::number(table.records), table.hiddenWhileFilled);
    if (!run.start())
        return false;
    if (table.head)
        table.head();
    for (int record = 0; record < table.records; ++record) {
        // With the default firstRow 2, record 0 goes to row 2, just below a one-row head.
        table.line(record, table.firstRow + record);
        run.advance(record + 1);
    }
    run.finish();
    return true;
}

bool exportGroups(const GroupedExport& table)
{
    constexpr int kFirstRow = 3;
    // The total is not told: the caption runs "Excel (n из ...)".
    ExportRun run(table.caption, QStringLiteral("..."), true);
    if (!run.start())
        return false;
    WriteCell(1, 1, 1, table.title, true, true, true);
    table.header();
    int row = kFirstRow;
    // Group -1 writes an empty text, which WriteCell skips, but row still advances, so an empty
    // heading row is left.
    const auto heading = [&](int group) {
        WriteCell(1, 1, row++, group < 0 ? QString() : table.heading(group).trimmed(), true, true, true);
    };
    if (table.groups.isEmpty())
        heading(-1);
    for (int g = 0; g < table.groups.size(); ++g) {
        // Each group's subtotal goes right after its last record and before the next heading.
        if (g > 0)
            table.subtotal(g - 1, row++);
        heading(g);
        for (int record = table.groups[g].first; record <= table.groups[g].last; ++record) {
            table.line(record, row++);
            // Progress counts sheet rows from row 3. Example: two groups of two records put
            // headings in rows 3 and 7 and the first subtotal in row 6, so the records report 2,
            // 3, 6 and 7.
            run.advance(row - kFirstRow);
        }
    }
    // Only the last group's subtotal is left to write. With no groups this is subtotal(-1, 4)
    // below the empty heading in row 3, and the grand total goes to row 5.
    table.subtotal(int(table.groups.size()) - 1, row);
    table.grandTotal(row + 1);
    run.finish();
    return true;
}

QString exportFolder()
{
    if (!folderSetting().isEmpty())
        return folderSetting();
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Табель");
}

void setExportFolder(const QString& folder)
{
    folderSetting() = folder;
}

bool parseNumber(const QString& text, double* value)
{
    // Digits, signs, a point and an exponent only: no locale, no "inf".
    const QStringView t = QStringView(text).trimmed();
    char buffer[64];
    // Every accepted character is ASCII, so each takes one byte; texts of 64 characters or more
    // are refused.
    if (t.isEmpty() || t.size() >= qsizetype(sizeof buffer))
        return false;
    qsizetype n = 0;
    for (QChar c : t) {
        const char16_t u = c.unicode();
        // This filter turns away "inf", "nan", commas and inner spaces before from_chars sees
        // them.
        if (!((u >= '0' && u <= '9') || u == '.' || u == '-' || u == '+' || u == 'e' || u == 'E'))
            return false;
        buffer[n++] = char(u);
    }
    // from_chars takes no leading plus; a spreadsheet does.
    const char* begin = buffer[0] == '+' && n > 1 && buffer[1] != '-' && buffer[1] != '+' ? buffer + 1 : buffer;
    double v = 0;
    const auto [end, error] = std::from_chars(begin, buffer + n, v);
    // The whole text must be used: "1.2.3" parses "1.2", then fails on ".3". An out-of-range text
    // such as "1e999" ends with an error.
    if (error != std::errc() || end != buffer + n || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

}   // namespace spreadsheet

ExcelLink::ExcelLink() = default;
ExcelLink::~ExcelLink() = default;

int ExcelLink::OpenWorkbook(const QString& fileName)
{
    // The earlier workbook is dropped even when opening then fails, so a failure leaves no
    // workbook.
    book_.reset();
    if (!pf::xlsx::opener().available()) {
        pf::messageBox(QStringLiteral("Невозможно открыть Microsoft Excel."), QStringLiteral("Ошибка"),
                       pf::MsgIcon::Error);
        return -1;
    }
    if (!fileName.isEmpty()) {
        pf::messageBox(QStringLiteral("Ошибка открытия файла Microsoft Excel."), QStringLiteral("Ошибка"),
                       pf::MsgIcon::Error);
        return -1;
    }
    book_ = std::make_unique<pf::xlsx::Workbook>();
    book_->addSheet(QStringLiteral("Лист1"));
    return 1;
}

int ExcelLink::SetVisible(bool visible)
{
    if (!visible || !book_)
        return 1;
    // Moving the workbook out ends it for the link whatever happens next. After a failed save its
    // content is gone, and writes fail until the next OpenWorkbook.
    const std::unique_ptr<pf::xlsx::Workbook> book = std::move(book_);
    const QString folder = spreadsheet::exportFolder();
    const QString path = QDir().mkpath(folder) ? reserveFile(folder) : QString();
    if (path.isEmpty()) {
        pf::showError(QStringLiteral("Невозможно создать файл Microsoft Excel в папке %1").arg(folder));
        return 1;
    }
    QString reason;
    if (!book->save(path, &reason)) {
        // The empty or partly written reserved file is removed, so the folder keeps no broken
        // export.
        QFile::remove(path);
        pf::showError(QStringLiteral("Ошибка записи файла Microsoft Excel %1: %2").arg(path, reason));
        return 1;
    }
    // A saved file stays in the folder even when no application opens it.
    if (!pf::xlsx::opener().open(path))
        pf::showError(QStringLiteral("Невозможно открыть Microsoft Excel."));
    return 1;
}

// Shows the message of a position that cannot be written.
bool ExcelLink::writable(int sheet, int column, int row)
{
    if (!book_) {
        writeError(sheet, column, row);
        return false;
    }
    // A workbook from OpenWorkbook has one sheet, so only sheet 1 passes here.
    if (sheet < 1 || sheet > book_->sheetCount()) {
        pf::messageBox(positionText(sheet, column, row), QStringLiteral("Ошибочный номер листа Microsoft Excel"),
                       pf::MsgIcon::Error);
        return false;
    }
    if (column < 1 || column > pf::xlsx::Workbook::maxColumns || row < 1 || row > pf::xlsx::Workbook::maxRows) {
        writeError(sheet, column, row);
        return false;
    }
    return true;
}

// The value as a spreadsheet takes typed input: a cell of the text format
// keeps the text, any other turns a number's text into the number.
bool ExcelLink::writeValue(int sheet, int column, int row, const QString& text)
{
    const int s = sheet - 1, r = row - 1, c = column - 1;
    double number = 0;
    // Format is checked before parsing: a text-format cell keeps "007" as text, any other cell
    // stores 7.
    if (!book_->style(s, r, c).textFormat && spreadsheet::parseNumber(text, &number))
        return book_->setNumber(s, r, c, number);
    return book_->setText(s, r, c, text);
}

int ExcelLink::WriteCell(int sheet, int column, int row, const QString& text, bool asText, bool autofit, bool bold)
{
    // An empty text leaves the cell's value, format and bold as they were, and returns 1 even
    // without a workbook.
    if (text.isEmpty())
        return 1;
    if (!writable(sheet, column, row))
        return -1;
    const int s = sheet - 1, r = row - 1, c = column - 1;
    // The text format is set before writeValue so that it already applies to this value. && stops
    // at the first failing step, and the column is fitted last so the width covers the new value.
    const bool written = (!asText || book_->setTextFormat(s, r, c, true)) && writeValue(sheet, column, row, text) &&
        book_->setBold(s, r, c, bold) && (!autofit || book_->fitColumn(s, c));
    if (!written) {
        writeError(sheet, column, row);
        return -1;
    }
    return 1;
}

int ExcelLink::WriteCellValue(int sheet, int column, int row, const QString& text)
{
    if (text.isEmpty())
        return 1;
    if (!writable(sheet, column, row))
        return -1;
    if (!writeValue(sheet, column, row, text)) {
        writeError(sheet, column, row);
        return -1;
    }
    return 1;
}

// These four forward to the single link from moduleLink, so workbook state carries from one call
// to the next.
int OpenWorkbook(const QString& fileName)
{
    return moduleLink().OpenWorkbook(fileName);
}

int SetVisible(bool visible)
{
    return moduleLink().SetVisible(visible);
}

int WriteCell(int sheet, int column, int row, const QString& text, bool asText, bool autofit, bool bold)
{
    return moduleLink().WriteCell(sheet, column, row, text, asText, autofit, bold);
}

int WriteCellValue(int sheet, int column, int row, const QString& text)
{
    return moduleLink().WriteCellValue(sheet, column, row, text);
}
