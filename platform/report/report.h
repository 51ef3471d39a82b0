#pragma once

#include "expression.h"

#include <QRectF>
#include <QVector>

class QPageLayout;
class QPagedPaintDevice;
class QPainter;
class QWidget;

namespace pf {
class DataSet;
}

// A small banded report engine: a report-wide group (title and summary),
// nested groups with break expressions, detail, page footer; pages are
// prepared as positioned texts first, then drawn to a preview, printer or PDF.
namespace pf::report {

// The records a report runs through, by index.
class Cursor {
public:
    virtual ~Cursor() = default;
    virtual int count() const = 0;
    virtual QVariant value(int record, const QString& field) const = 0;
};

// A data set's visible rows (its filter applies); "Query.field" names a field too.
class DataSetCursor : public Cursor {
public:
    explicit DataSetCursor(const DataSet& dataSet) : dataSet_(dataSet) { }
    int count() const override;
    QVariant value(int record, const QString& field) const override;

private:
    const DataSet& dataSet_;
};

// One text of a band. Positions and widths are in millimetres from the left
// margin; line counts down inside the band. A label prints its text, an
// expression item its value through the mask; "PAGENUMBER" is the page number.
struct Item {
    enum Kind { Label, Value };
    Kind kind = Label;
    QString text;
    double x = 0;
    double width = 0;   // 0: to the right margin
    int line = 0;
    Qt::Alignment align = Qt::AlignLeft;
    bool bold = false;
    QString mask;
    QString name;   // set by the window at run time (a title)
};

struct Band {
    QVector<Item> items;
    bool boxed = false;   // a frame round the band
    double gap = 0;       // extra height, millimetres (a child band's spacing)
    int lines() const;
};

struct Group {
    QString expression;
    Band header;
    Band footer;
};

struct Layout {
    bool landscape = false;
    double margin = 10;      // millimetres on every side
    double lineHeight = 5;   // millimetres
    double fontPoints = 8;
    Band title;              // report-wide header, once at the top
    Band child;              // below the title
    QVector<Group> groups;   // outermost first
    Band detail;
    Band summary;   // report-wide footer, after the last record
    Band pageFooter;

    // The item of that name, to set its text at run time; nullptr when absent.
    Item* item(const QString& name);
    QSizeF pageSize() const;   // millimetres
};

struct Placed {
    QRectF rect;   // millimetres from the page's corner
    QString text;
    Qt::Alignment align = Qt::AlignLeft;
    bool bold = false;
    bool frame = false;   // a rectangle, no text
};

struct Page {
    QVector<Placed> items;
    QString text() const;   // every text of the page, one line per item, for tests
};

// Runs through the records and lays the bands out on pages.
QVector<Page> prepare(const Layout& layout, const Cursor& records);

// Draws prepared pages: to a PDF file, a printer, or into the print preview
// from which the user prints or saves them.
void drawPage(QPainter& painter, const Layout& layout, const Page& page, double dotsPerMm);
bool drawPages(QPagedPaintDevice& device, const Layout& layout, const QVector<Page>& pages);   // false: not opened
QPageLayout pageLayoutOf(const Layout& layout);   // A4 in the layout's orientation, no printer margins
// false when the file cannot be written; `title` goes into the file's properties.
bool writePdf(const Layout& layout, const QVector<Page>& pages, const QString& path, const QString& title = {});
// The preview window (PreviewWindow), shown modally under `caption`;
// `documentName`, the report's title and period, names the PDF it proposes.
void preview(const Layout& layout, const QVector<Page>& pages, const QString& caption, const QString& documentName,
             QWidget* parent = nullptr);

// Replaces the print preview (tests look at the pages instead); empty restores it.
using PreviewDriver = std::function<void(const Layout&, const QVector<Page>&, const QString& caption)>;
void setPreviewDriver(PreviewDriver driver);

}   // namespace pf::report
