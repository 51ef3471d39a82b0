/*
 * Lays the bands of a report out into pages of positioned texts and draws those pages onto a
 * painter, a printer, a PDF file or the preview. prepare walks the cursor's records, prints title
 * and child first, then group footers and headers around each detail, then the summary. Writer
 * places each band below the previous one and opens a new page when a band would run into the page
 * footer. Each band keeps its own compiled expressions, so each band's SUMs are separate. Drawing
 * only scales the millimetre rectangles to device dots; all other decisions are already made.
 */
#include "report.h"

#include "preview_window.h"

#include "../db/data_set.h"
#include "../db/group_breaks.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <memory>

namespace pf::report {

int DataSetCursor::count() const
{
    // A data set that is not active counts as having no records.
    return dataSet_.active() ? dataSet_.recordCount() : 0;
}

QVariant DataSetCursor::value(int record, const QString& field) const
{
    int column = dataSet_.fieldIndex(field);
    // "t_Report.fio" falls back to "fio" when no column carries the full name; an unknown field
    // gives an invalid QVariant.
    if (column < 0 && field.contains(QLatin1Char('.')))
        column = dataSet_.fieldIndex(field.section(QLatin1Char('.'), -1));
    return column < 0 ? QVariant() : dataSet_.value(record, column);
}

int Band::lines() const
{
    int most = -1;
    for (const Item& i : items)
        most = std::max(most, i.line);
    return most + 1;
}

Item* Layout::item(const QString& name)
{
    // The fixed bands are searched before the group bands, and the first item with the name is
    // returned.
    for (Band* band : {&title, &child, &detail, &summary, &pageFooter})
        for (Item& i : band->items)
            if (i.name == name)
                return &i;
    for (Group& g : groups)
        for (Band* band : {&g.header, &g.footer})
            for (Item& i : band->items)
                if (i.name == name)
                    return &i;
    return nullptr;
}

QSizeF Layout::pageSize() const
{
    // A4 in millimetres, turned on its side for landscape.
    return landscape ? QSizeF(297, 210) : QSizeF(210, 297);
}

QString Page::text() const
{
    QStringList lines;
    // Frames carry no text and are left out.
    for (const Placed& p : items)
        if (!p.frame)
            lines << p.text;
    return lines.join(QLatin1Char('\n'));
}

namespace {

// A band with its expressions compiled; its sums are its own.
struct Compiled {
    const Band* band = nullptr;
    std::vector<std::unique_ptr<Expression>> values;   // per item; null for labels

    explicit Compiled(const Band& b) : band(&b)
    {
        // One slot exists for each item, so slot k matches item k; labels and PAGENUMBER get no
        // expression. A malformed expression throws here, before any page is made.
        for (const Item& i : b.items)
            values.push_back(i.kind == Item::Value && i.text != QLatin1String("PAGENUMBER")
                                 ? std::make_unique<Expression>(i.text)
                                 : nullptr);
    }
    void accumulate(const FieldValue& f)
    {
        for (auto& e : values)
            if (e && e->hasAggregate())
                e->accumulate(f);
    }
    void reset()
    {
        for (auto& e : values)
            if (e)
                e->reset();
    }
};

class Writer {
public:
    // The page footer is compiled once and reused on each page.
    Writer(const Layout& layout) : layout_(layout), pageFooter_(layout.pageFooter)
    {
        const QSizeF size = layout.pageSize();
        width_ = size.width() - 2 * layout.margin;
        // The footer's height is reserved at the page's foot. Portrait with a 10 mm margin and a
        // one-line footer of 5 mm gives 297 − 10 − 5 = 282.
        bottom_ = size.height() - layout.margin - height(layout.pageFooter);
        newPage();
    }

    double height(const Band& band) const { return band.lines() * layout_.lineHeight + band.gap; }

    void print(Compiled& band, const FieldValue& fields)
    {
        const double h = height(*band.band);
        // A band with no items and no gap takes no space and prints nothing.
        if (h <= 0)
            return;
        // The band moves to a new page only when the page already holds something, so a band
        // taller than the page still goes on an empty page instead of breaking forever. The 0.001
        // mm absorbs rounding error.
        if (y_ + h > bottom_ + 0.001 && !pageEmpty_) {
            finishPage();
            newPage();
        }
        place(band, fields, y_);
        y_ += h;
        pageEmpty_ = false;
    }

    QVector<Page> finish()
    {
        finishPage();
        return pages_;
    }

private:
    void place(Compiled& band, const FieldValue& fields, double top)
    {
        const Band& b = *band.band;
        const double left = layout_.margin;
        if (b.boxed)
            pages_.last().items.append({QRectF(left, top, width_, height(b)), QString(), Qt::AlignLeft, false, true});
        for (size_t k = 0; k < b.items.size(); ++k) {
            const Item& item = b.items[int(k)];
            QString text;
            if (item.kind == Item::Label)
                text = item.text;
            else if (item.text == QLatin1String("PAGENUMBER"))
                text = QString::number(pages_.size());
            else
                text = printed(band.values[k]->evaluate(fields), item.mask);
            // A width of 0 stretches the item to the right margin: at x = 20 on a 190 mm wide area
            // it is 170 mm wide.
            const double w = item.width > 0 ? item.width : width_ - item.x;
            pages_.last().items.append(
                {QRectF(left + item.x, top + item.line * layout_.lineHeight, w, layout_.lineHeight), text, item.align,
                 item.bold, false});
        }
    }
    void newPage()
    {
        pages_.append(Page());
        y_ = layout_.margin;
        pageEmpty_ = true;
    }
    void finishPage()
    {
        // The page footer gets no record, so any field in it evaluates to an invalid QVariant;
        // labels and the page number still print.
        place(
            pageFooter_, [](const QString&) { return QVariant(); }, bottom_);
    }

    const Layout& layout_;
    Compiled pageFooter_;
    QVector<Page> pages_;
    double width_ = 0, bottom_ = 0, y_ = 0;
    bool pageEmpty_ = true;
};

}   // namespace

QVector<Page> prepare(const Layout& layout, const Cursor& records)
{
    Compiled title(layout.title), child(layout.child), detail(layout.detail), summary(layout.summary);
    std::vector<std::unique_ptr<Compiled>> headers, footers;
    std::vector<std::unique_ptr<Expression>> breaks;
    for (const Group& g : layout.groups) {
        headers.push_back(std::make_unique<Compiled>(g.header));
        footers.push_back(std::make_unique<Compiled>(g.footer));
        // Each group level has its own header, footer and break expression, all at the same index.
        breaks.push_back(std::make_unique<Expression>(g.expression));
    }
    const auto at = [&records](int record) {
        return FieldValue([&records, record](const QString& f) { return records.value(record, f); });
    };
    const int n = records.count();
    const int levels = int(layout.groups.size());
    Writer out(layout);
    // Title and child are evaluated against record 0.
    out.print(title, at(0));
    out.print(child, at(0));
    GroupBreaks groupBreaks(levels);
    for (int r = 0; r < n; ++r) {
        const FieldValue fields = at(r);
        // The outermost group whose value changed; all inside it break too.
        const int changed = groupBreaks.next([&](int g) { return breaks[size_t(g)]->evaluate(fields); });
        // The first record has no previous group to close, so no footer is printed for it.
        if (r > 0) {
            for (int g = levels - 1; g >= changed; --g) {
                // Footers close from the innermost level out to the changed one. With groups
                // region and city, a change of city only prints the city footer and city header.
                out.print(*footers[size_t(g)], at(r - 1));   // bare fields: the group's last record
                // The reset comes before accumulating, so the record that opens a group counts
                // only towards the new group.
                footers[size_t(g)]->reset();
            }
        }
        for (int g = changed; g < levels; ++g)
            out.print(*headers[size_t(g)], fields);
        // The sums are taken before the detail is printed, for every group level and for the
        // summary.
        for (auto& f : footers)
            f->accumulate(fields);
        summary.accumulate(fields);
        out.print(detail, fields);
    }
    // At the end, all group footers close, innermost first, against the last record.
    if (n > 0)
        for (int g = levels - 1; g >= 0; --g)
            out.print(*footers[size_t(g)], at(n - 1));
    out.print(summary, at(n > 0 ? n - 1 : 0));
    return out.finish();
}

void drawPage(QPainter& painter, const Layout& layout, const Page& page, double dotsPerMm)
{
    QFont font = painter.font();
    font.setPointSizeF(layout.fontPoints);
    for (const Placed& p : page.items) {
        const QRectF r(p.rect.x() * dotsPerMm, p.rect.y() * dotsPerMm, p.rect.width() * dotsPerMm,
                       p.rect.height() * dotsPerMm);
        if (p.frame) {
            painter.drawRect(r);
            continue;
        }
        font.setBold(p.bold);
        painter.setFont(font);
        // Text is centred vertically in its line and never wraps.
        painter.drawText(r, int(p.align | Qt::AlignVCenter) | Qt::TextSingleLine, p.text);
    }
}

QPageLayout pageLayoutOf(const Layout& layout)
{
    return QPageLayout(QPageSize(QPageSize::A4), layout.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool drawPages(QPagedPaintDevice& device, const Layout& layout, const QVector<Page>& pages)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Millimetres are turned into device dots: at 300 dpi that is about 11.81 dots per mm.
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    for (int i = 0; i < pages.size(); ++i) {
        // A new page is started between pages, never before the first one.
        if (i > 0)
            device.newPage();
        drawPage(painter, layout, pages[i], dotsPerMm);
    }
    return painter.end();
}

bool writePdf(const Layout& layout, const QVector<Page>& pages, const QString& path, const QString& title)
{
    QPdfWriter writer(path);
    // At 300 dpi, drawPages scales each millimetre to about 11.81 PDF device units.
    writer.setResolution(300);
    writer.setPageLayout(pageLayoutOf(layout));
    writer.setTitle(title);
    return drawPages(writer, layout, pages);
}

namespace {
PreviewDriver previewDriver;
}

void setPreviewDriver(PreviewDriver driver)
{
    previewDriver = std::move(driver);
}

void preview(const Layout& layout, const QVector<Page>& pages, const QString& caption, const QString& documentName,
             QWidget* parent)
{
    // A driver set by setPreviewDriver gets the pages instead of a window; it receives no document
    // name.
    if (previewDriver) {
        previewDriver(layout, pages, caption);
        return;
    }
    PreviewWindow window(layout, pages, caption, documentName, parent);
    window.showModal();
}

}   // namespace pf::report
