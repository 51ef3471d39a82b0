#pragma once

#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/ui/form.h"

#include <QDate>

// Number masks of the layouts.
inline const QString kTwoDecimals = QStringLiteral("#0.00");
inline const QString kThreeDecimals = QStringLiteral("#0.000");

// Items of the layouts: a label, or a value printed through an optional mask.
pf::report::Item label(const QString& text, double x, double width = 0, int line = 0, bool bold = false,
                       Qt::Alignment align = Qt::AlignLeft);
pf::report::Item value(const QString& expression, double x, double width = 0, const QString& mask = {}, int line = 0,
                       bool bold = false, Qt::Alignment align = Qt::AlignRight);
pf::report::Band band(QVector<pf::report::Item> items, bool boxed = false);
// The report-wide header: the title "QRLabel1" the window sets, bold, and more items.
pf::report::Band titleBand(QVector<pf::report::Item> more = {});
// The small gap below the title.
pf::report::Band gapBand();
// The page footer with the page number at the right.
pf::report::Band pageNumberFooter();

// What the printed report layouts share: their own query, a band layout
// described as data, and preparing the pages and showing their preview.
class ReportForm : public pf::Form {
    Q_OBJECT
public:
    ReportForm(const char* objectName, const QString& caption, const char* queryName, QWidget* parent);

    pf::Query* query() const { return query_; }
    pf::report::Layout layout;

    // Sets the text of a named label (the title "QRLabel1").
    void setLabel(const QString& name, const QString& text);
    // Prepares the pages from the query as its opener left it and shows their
    // print preview; modal, as every window. The report's caption and its
    // period, first to last day, name the PDF the preview proposes.
    void openPreview(const QDate& first, const QDate& last);
    // Runs through the query (its filter applies) and keeps the pages.
    const QVector<pf::report::Page>& prepare();
    void previewReport();
    // "Отчет по рабочим 01.03.2021-31.03.2021".
    QString documentName() const { return documentName_; }
    const QVector<pf::report::Page>& pages() const { return pages_; }

private:
    pf::Query* query_;
    QVector<pf::report::Page> pages_;
    QString documentName_;
};
