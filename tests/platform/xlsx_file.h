#pragma once

// Reads a saved .xlsx back through `unzip -p`: sheet names, cells in file
// order, column widths and the bold / number format of each cell's style.

#include "platform/xlsx/opener.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <map>
#include <utility>
#include <vector>

namespace xlsxfile {

struct Cell {
    int row = 0;      // from 1
    int column = 0;   // from 1
    bool number = false;
    QString value;   // the text, or the number as the file writes it
    int style = 0;   // index into the workbook's cell formats
};

struct Format {
    bool bold = false;
    QString numFormat;   // "@" for text, empty for General
};

struct Sheet {
    QString name;
    std::vector<Cell> cells;        // in file order
    std::map<int, double> widths;   // column from 1: width of a set column

    const Cell* find(int row, int column) const
    {
        for (const Cell& c : cells)
            if (c.row == row && c.column == column)
                return &c;
        return nullptr;
    }
    // The value of a cell; empty when the cell is not in the file.
    QString text(int row, int column) const
    {
        const Cell* c = find(row, column);
        return c ? c->value : QString();
    }
};

struct File {
    bool valid = false;   // the zip held a workbook part
    std::vector<Sheet> sheets;
    std::vector<Format> formats;

    Format format(const Cell& cell) const { return cell.style < int(formats.size()) ? formats[cell.style] : Format{}; }
};

// One part of the zip; empty when missing.
inline QByteArray part(const QString& path, const QString& name)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, name});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

// "BC12" -> row 12, column 55.
inline std::pair<int, int> cellPosition(QStringView ref)
{
    int column = 0, i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i)
        column = column * 26 + (ref[i].unicode() - 'A' + 1);
    return {ref.mid(i).toInt(), column};
}

// The text of a string item: plain <t>, or the runs of a rich text.
inline QString readText(QXmlStreamReader& xml)
{
    const QString endName = xml.name().toString();
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"t")
            text += xml.readElementText();
        else if (xml.isEndElement() && xml.name() == endName)
            break;
    }
    return text;
}

inline File read(const QString& path)
{
    File file;
    const QByteArray workbook = part(path, QStringLiteral("xl/workbook.xml"));
    if (workbook.isEmpty())
        return file;
    file.valid = true;
    for (QXmlStreamReader xml(workbook); !xml.atEnd();)
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet")
            file.sheets.push_back(Sheet{xml.attributes().value(QLatin1String("name")).toString(), {}, {}});

    QStringList shared;
    for (QXmlStreamReader xml(part(path, QStringLiteral("xl/sharedStrings.xml"))); !xml.atEnd();)
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
            shared << readText(xml);

    for (size_t n = 0; n < file.sheets.size(); ++n) {
        Sheet& sheet = file.sheets[n];
        QXmlStreamReader xml(part(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(n + 1)));
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto a = xml.attributes();
            if (xml.name() == u"col") {
                for (int c = a.value(QLatin1String("min")).toInt(); c <= a.value(QLatin1String("max")).toInt(); ++c)
                    sheet.widths[c] = a.value(QLatin1String("width")).toDouble();
            } else if (xml.name() == u"c") {
                Cell cell;
                std::tie(cell.row, cell.column) = cellPosition(a.value(QLatin1String("r")));
                cell.style = a.value(QLatin1String("s")).toInt();
                const QString type = a.value(QLatin1String("t")).toString();
                cell.number = type.isEmpty() || type == u"n";
                while (!xml.atEnd()) {
                    xml.readNext();
                    if (xml.isStartElement() && xml.name() == u"v") {
                        const QString v = xml.readElementText();
                        cell.value = type == u"s" ? shared.value(v.toInt()) : v;
                    } else if (xml.isStartElement() && xml.name() == u"is") {
                        cell.value = readText(xml);
                    } else if (xml.isEndElement() && xml.name() == u"c") {
                        break;
                    }
                }
                // A formatted blank cell has neither a value nor a type.
                if (cell.value.isEmpty() && type.isEmpty())
                    cell.number = false;
                sheet.cells.push_back(cell);
            }
        }
    }

    std::map<int, QString> numFormats = {{0, QString()}, {49, QStringLiteral("@")}};
    std::vector<bool> boldFonts;
    bool inCellFormats = false;
    std::vector<std::pair<int, int>> xfs;   // numFmtId, fontId
    for (QXmlStreamReader xml(part(path, QStringLiteral("xl/styles.xml"))); !xml.atEnd();) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto a = xml.attributes();
            if (xml.name() == u"numFmt")
                numFormats[a.value(QLatin1String("numFmtId")).toInt()] =
                    a.value(QLatin1String("formatCode")).toString();
            else if (xml.name() == u"font")
                boldFonts.push_back(false);
            else if (xml.name() == u"b" && !boldFonts.empty())
                boldFonts.back() = a.value(QLatin1String("val")) != u"0";
            else if (xml.name() == u"cellXfs")
                inCellFormats = true;
            else if (xml.name() == u"xf" && inCellFormats)
                xfs.emplace_back(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("fontId")).toInt());
        } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
            inCellFormats = false;
        }
    }
    for (const auto& [numFmt, font] : xfs)
        file.formats.push_back(
            {font < int(boldFonts.size()) && boldFonts[font], numFormats.count(numFmt) ? numFormats[numFmt] : "?"});
    return file;
}

// A desktop that keeps the exported files instead of opening them; with
// `registered` off it has no spreadsheet application.
class KeepingOpener : public pf::xlsx::Opener {
public:
    bool registered = true;
    std::vector<QString> opened;
    bool available() override { return registered; }
    bool open(const QString& path) override
    {
        opened.push_back(path);
        return true;
    }
};

}   // namespace xlsxfile
