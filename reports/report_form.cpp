/*
 * Provides the helpers that build report items and bands as plain data. It also provides the
 * ReportForm base, which owns one query taken from DataModule6, keeps a layout, turns the query's
 * rows into pages and shows their preview. Subclasses set the SQL and the layout in their
 * constructors. openPreview names the document from the caption and the period, then prepares the
 * pages and previews them.
 */
#include "report_form.h"

#include "data/data_module.h"

pf::report::Item label(const QString& text, double x, double width, int line, bool bold, Qt::Alignment align)
{
    pf::report::Item i;
    i.kind = pf::report::Item::Label;
    i.text = text;
    i.x = x;
    i.width = width;
    i.line = line;
    i.bold = bold;
    i.align = align;
    return i;
}

pf::report::Item value(const QString& expression, double x, double width, const QString& mask, int line, bool bold,
                       Qt::Alignment align)
{
    // Built through label so that position, line, weight and alignment are set the same way; only
    // the kind changes and the mask is added.
    pf::report::Item i = label(expression, x, width, line, bold, align);
    i.kind = pf::report::Item::Value;
    i.mask = mask;
    return i;
}

pf::report::Band band(QVector<pf::report::Item> items, bool boxed)
{
    pf::report::Band b;
    b.items = std::move(items);
    b.boxed = boxed;
    return b;
}

pf::report::Band titleBand(QVector<pf::report::Item> more)
{
    QVector<pf::report::Item> items{label(QString(), 0, 0, 0, true)};
    // The name lets setLabel find the title and fill in its text later.
    items[0].name = QStringLiteral("QRLabel1");
    items += more;
    return band(items);
}

pf::report::Band gapBand()
{
    pf::report::Band b;
    b.gap = 2;
    return b;
}

pf::report::Band pageNumberFooter()
{
    pf::report::Band b;
    // The value uses value's default right alignment at x 0.
    b.items = {value(QStringLiteral("PAGENUMBER"), 0)};
    return b;
}

ReportForm::ReportForm(const char* objectName, const QString& caption, const char* queryName, QWidget* parent)
    : pf::Form(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    setCaption(caption);
    query_ = DataModule6->newQuery(this, queryName);
}

void ReportForm::setLabel(const QString& name, const QString& text)
{
    // A name that matches no item is ignored.
    if (pf::report::Item* item = layout.item(name))
        item->text = text;
}

const QVector<pf::report::Page>& ReportForm::prepare()
{
    // Each call replaces the kept pages with a fresh pass over the query in its current state.
    pages_ = pf::report::prepare(layout, pf::report::DataSetCursor(*query_));
    return pages_;
}

void ReportForm::openPreview(const QDate& first, const QDate& last)
{
    const QString format = QStringLiteral("dd.MM.yyyy");
    // Both dates print as dd.MM.yyyy, first then last, after the caption and a space.
    documentName_ = caption() + QLatin1Char(' ') + first.toString(format) + QLatin1Char('-') + last.toString(format);
    prepare();
    previewReport();
}

void ReportForm::previewReport()
{
    pf::report::preview(layout, pages_, caption(), documentName_, this);
}
