/*
 * Drives the summary reports window (Form18), opened from the journal window's N10 action, over a
 * month of journal rows that each test inserts, and checks the reports' page text, spreadsheet
 * export, PDF saving and payments chart. SetUp swaps the report preview for a driver that stores
 * the prepared pages in `shown`, so `page()` reads the first page of whichever report ran last.
 * `inReports` must wrap every button click: Form18 is modal and only exists inside the handler
 * registered before N10 is triggered. Tests that redirect the export folder or the xlsx opener
 * reset both after the window closes.
 */
#include "kit/journal_fixture.h"
#include "kit/kit.h"
#include "kit/painted_chart.h"
#include "kit/pdf_text.h"

#include "app/journal_window.h"
#include "platform/report/preview_window.h"
#include "platform/report/report.h"
#include "platform/xlsx/opener.h"
#include "platform/xlsx_file.h"
#include "reports/product_detail_report.h"
#include "reports/product_summary_report.h"
#include "domain/spreadsheet_export.h"
#include "reports/summary_reports_window.h"
#include "reports/worker_detail_report.h"
#include "reports/worker_summary_report.h"

#include <QAction>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// The summary reports window over a month of journal: previews are kept
// as their prepared pages instead of being shown.
class SummaryReportsTest : public kit::ClientTest {
protected:
    // The base setup must run first, because it provides `db`, which the fixture and the inserts
    // below need.
    void SetUp() override
    {
        kit::ClientTest::SetUp();
        plant = std::make_unique<JournalFixture>(*db);
        // Each report run replaces `shown` with its pages, so a test reads only the report of its
        // latest click.
        pf::report::setPreviewDriver([this](const pf::report::Layout&, const QVector<pf::report::Page>& pages,
                                            const QString&) { shown = pages; });
        // A second product in the fixture's group with massa 0.5, which the export test uses to
        // turn pieces into its fourth column.
        slabs = db->scalar(QString("insert into cmn_gds_and_srv.gds_and_srv(s_caption, id_class_item, massa) values "
                                   "('ПБ-1', %1, 0.5) returning id")
                               .arg(plant->group))
                    .toInt();
        // naimen 1 makes this operation's rows "Заготовки", the blanks kind: the chart test
        // filters by `o.naimen = kind - 1`, so RadioGroup index 2 selects them and index 1 the
        // naimen 0 rows.
        slabWork =
            db->scalar(QString("insert into accounts_dep.oper(vid, naimen, i_id) values (%1, 1, %2) returning id")
                           .arg(plant->kind)
                           .arg(slabs))
                .toInt();
    }
    void TearDown() override
    {
        // Clears the driver, so no later report writes into the `shown` of a destroyed fixture.
        pf::report::setPreviewDriver({});
        kit::ClientTest::TearDown();
    }
    // A journal row of Ivanov's, or of another worker's.
    void position(int product, int operation, double price, int quantity, int color, const char* date = "2021-03-10",
                  int worker = 0)
    {
        // Each row has no defects (brak 0), shift 1 and 8 hours, so its money is price × quantity,
        // and the detail reports sum 8 hours per row.
        db->exec(QString("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, "
                         "time) values (%1, %2, %3, %4, %5, 0, '%6', 1, %7, 8)")
                     .arg(worker ? worker : plant->ivanov)
                     .arg(product)
                     .arg(operation)
                     .arg(price)
                     .arg(quantity)
                     .arg(date)
                     .arg(color));
    }
    // Runs the body in the window on the period of March 2021.
    void inReports(std::function<void()> body, int kind = 0)
    {
        // A journal dated 20 April makes Form18 propose the previous month, with an exclusive end:
        // 01.03.2021 to 01.04.2021.
        inJournal(QDate(2021, 4, 20), [&] {
            // The handler has to be registered before the trigger that opens the modal; returning
            // Cancel closes Form18 once the body has run.
            modals.on("Form18", [&](pf::Form&) {
                EXPECT_EQ(Form18->DTPicker1->date(), QDate(2021, 3, 1));
                EXPECT_EQ(Form18->DTPicker2->date(), QDate(2021, 4, 1));
                Form18->RadioGroup1->setItemIndex(kind);
                body();
                return pf::ModalResult::Cancel;
            });
            // The RadioGroup index is set before the body runs, so every report in the body uses
            // the `kind` filter unless the body changes it.
            Form1->N10->trigger();
        });
    }
    // Empty until a report has been previewed.
    QString page() const { return shown.isEmpty() ? QString() : shown.front().text(); }

    std::unique_ptr<JournalFixture> plant;
    // Ids of the blanks product and its operation, filled in by SetUp.
    int slabs = 0, slabWork = 0;
    QVector<pf::report::Page> shown;
};

TEST_F(SummaryReportsTest, JanuaryProposesDecemberOfTheYearBefore)
{
    // Mid-January proposes the whole of December of the previous year, ending on 1 January.
    inJournal(QDate(2024, 1, 15), [&] {
        modals.on("Form18", [&](pf::Form&) {
            EXPECT_EQ(Form18->DTPicker1->date(), QDate(2023, 12, 1));
            EXPECT_EQ(Form18->DTPicker2->date(), QDate(2024, 1, 1));
            return pf::ModalResult::Cancel;
        });
        Form1->N10->trigger();
    });
}

TEST_F(SummaryReportsTest, WorkerReportGroupsProductsAndItsTotalsFollowTheKindFilter)
{
    position(plant->product, plant->operation, 10, 10, 0);   // 100, finished goods
    position(slabs, slabWork, 20, 2, 0);                     // 40, blanks
    // 1 April is the period's exclusive end, so these 500 must not appear in any total.
    position(slabs, slabWork, 5, 100, 0, "2021-04-01");      // after the period
    // Utility work 7782 on 11 March, 2 × 15 = 30, booked to Ivanov.
    db->exec(QString("insert into accounts_dep.fatigue(id_p, id_o, id_nom, d_date, i_mnth, i_year, cnt, price) values "
                     "(%1, 7782, %2, '2021-03-11', 3, 2021, 2, 15)")
                 .arg(plant->ivanov)
                 .arg(plant->group));
    inReports([&] {
        Form18->Button4->click();
        EXPECT_TRUE(page().startsWith("   Отчет по рабочим за период с 01.03.2021 по 01.04.2021\nИванов И.И."))
            << page().toStdString();
        // Two product groups, 100 and 40, inside the worker's 140; the utility work of 7782 counts.
        EXPECT_TRUE(page().contains("Кирпич")) << page().toStdString();
        EXPECT_TRUE(page().contains("Хоз.р.:\n30")) << page().toStdString();
        // Worker's 140 = 100 + 40, and 116.67 is 140 / 1.2.
        EXPECT_TRUE(page().contains("\n140.00\n116.67\n")) << page().toStdString();
        // Grand total adds the 30 of utility work: 170 = 140 + 30, and 141.67 = 170 / 1.2.
        EXPECT_TRUE(page().contains("Итого:\n170.00\n141.67")) << page().toStdString();
        // After the preview, Form16's report query is expected to be closed.
        EXPECT_FALSE(Form16->t_Report->active());

        // Changed inside the open window; the next click must use the new filter without reopening
        // Form18.
        Form18->RadioGroup1->setItemIndex(2);   // blanks only
        Form18->Button4->click();
        EXPECT_TRUE(page().contains("Заготовки")) << page().toStdString();
        EXPECT_FALSE(page().contains("Готовая продукция"));
        // Blanks only: 40, while the plant-wide utility work stays 30.
        EXPECT_TRUE(page().contains("Итого:\n70.00\n58.33")) << page().toStdString();
    });
}

TEST_F(SummaryReportsTest, ProductReportPrintsTheColourText)
{
    // Colours 1, 3 and 0 give the three shapes of the colour text checked below.
    position(plant->product, plant->operation, 10, 3, 1);
    position(slabs, slabWork, 10, 4, 3);
    position(slabs, slabWork, 10, 5, 0, "2021-03-12");
    inReports([&] {
        Form18->Button2->click();
        EXPECT_TRUE(page().contains(" (грунт)")) << page().toStdString();
        EXPECT_TRUE(page().contains(" (RAL: 3)"));
        // A colour of 0 prints a lone space on its line instead of a parenthesised colour.
        EXPECT_TRUE(page().contains("\n \n"));   // no colour: a single space
        EXPECT_TRUE(page().startsWith("   Отчет по продукции за период с 01.03.2021 по 01.04.2021"));
        // Button1 is the detailed worker report, run in the same window over the same rows.
        Form18->Button1->click();
        EXPECT_TRUE(page().contains("Цена ср. сд. за 1 ч.:")) << page().toStdString();
    });
}

TEST_F(SummaryReportsTest, ExportWritesTheOperationTextWithItsColour)
{
    position(plant->product, plant->operation, 10, 3, 1);
    position(slabs, slabWork, 10, 4, 5);
    QTemporaryDir dir;
    spreadsheet::setExportFolder(dir.path());
    // The opener keeps the written file's path instead of opening it, so the workbook can be read
    // back after the window closes.
    xlsxfile::KeepingOpener opener;
    pf::xlsx::setOpener(&opener);
    inReports([&] {
        Form18->Button6->click();
        // The button caption counts the rows written against the rows found, here 2 of 2.
        EXPECT_EQ(Form18->Button6->text(), "Excel (2 из 2)");
    });
    pf::xlsx::setOpener(nullptr);
    spreadsheet::setExportFolder({});
    // Only one workbook for one click.
    ASSERT_EQ(opener.opened.size(), 1u);
    const xlsxfile::File file = xlsxfile::read(opener.opened.front());
    ASSERT_TRUE(file.valid);
    const xlsxfile::Sheet& sheet = file.sheets.front();
    auto text = [&](int row, int column) { return sheet.text(row, column); };
    EXPECT_EQ(text(1, 1), "Наименование");
    EXPECT_EQ(text(2, 2), "Формовка (грунт)");
    // In the export, colour 5 is written as "цвет: 5", unlike the report's "RAL: 3" for colour 3.
    EXPECT_EQ(text(3, 2), "Формовка (цвет: 5)");
    EXPECT_EQ(text(3, 3), "Заготовки");
    // Column 4 is quantity × massa: 4 pieces × 0.5 = 2.
    EXPECT_EQ(text(3, 4), "2");   // 4 × 0.5 boxes
    EXPECT_EQ(text(3, 5), "4");
}

// Two workers of one name are two worker groups, each with its own totals.
TEST_F(SummaryReportsTest, WorkerReportsKeepTwoWorkersOfOneNameApart)
{
    // Each call inserts a new person with the same name, so the two ids differ while the names are
    // equal.
    const auto worker = [&] {
        return db->scalar("insert into accounts_dep.person(fio) values ('Смирнов С.С.') returning id").toInt();
    };
    const int smirnov = worker(), namesake = worker();
    position(plant->product, plant->operation, 10, 10, 0, "2021-03-10", smirnov);   // 100
    position(plant->product, plant->operation, 10, 4, 0, "2021-03-10", namesake);   // 40
    db->exec(QString("insert into accounts_dep.fatigue(id_p, id_o, id_nom, d_date, i_mnth, i_year, cnt, price) values "
                     "(%1, 7782, %2, '2021-03-11', 3, 2021, 2, 15)")
                 .arg(namesake)
                 .arg(plant->group));
    inReports([&] {
        Form18->Button4->click();
        EXPECT_EQ(page().count("Смирнов С.С."), 2) << page().toStdString();
        // Each worker's footer: his money, and with his utility work.
        EXPECT_TRUE(page().contains("\n100.00\n83.33\n100.000\n83.333\n")) << page().toStdString();
        // Namesake's footer: 40 of piecework, then 40 + 30 utility = 70, and 58.333 = 70 / 1.2.
        EXPECT_TRUE(page().contains("\n40.00\n33.33\n70.000\n58.333\n")) << page().toStdString();

        Form18->Button1->click();
        EXPECT_EQ(page().count("Смирнов С.С."), 2) << page().toStdString();
        // Each worker's piecework line shows one row's 8 hours.
        EXPECT_TRUE(page().contains("Сдел.\n8\n100.00\n83.33\n")) << page().toStdString();
        EXPECT_TRUE(page().contains("Сдел.\n8\n40.00\n33.33\n")) << page().toStdString();
    });
}

// Two nomenclature groups of one name are two groups of the product reports
// and two lines of the export.
TEST_F(SummaryReportsTest, ProductReportsKeepTwoGroupsOfOneNameApart)
{
    // A second classifier item with the fixture group's name, so the reports cannot tell the two
    // apart by caption alone.
    const int namesake =
        db->scalar("insert into cmn_classifier.item(s_caption, b_excluded) values ('Кирпич', 0) returning id").toInt();
    const int product = db->scalar(QString("insert into cmn_gds_and_srv.gds_and_srv(s_caption, id_class_item, massa) "
                                           "values ('КС-14', %1, 2.5) returning id")
                                       .arg(namesake))
                            .toInt();
    // naimen 0 puts this operation with the finished goods, the same kind as the fixture's own
    // operation.
    const int work =
        db->scalar(QString("insert into accounts_dep.oper(vid, naimen, i_id) values (%1, 0, %2) returning id")
                       .arg(plant->kind)
                       .arg(product))
            .toInt();
    position(plant->product, plant->operation, 10, 3, 0);   // КС-12 of the first "Кирпич"
    position(product, work, 10, 5, 0);                      // КС-14 of the second
    QTemporaryDir dir;
    spreadsheet::setExportFolder(dir.path());
    xlsxfile::KeepingOpener opener;
    pf::xlsx::setOpener(&opener);
    inReports([&] {
        Form18->Button2->click();
        // The product summary prints each same-named group as its own block.
        EXPECT_EQ(page().count("Кирпич"), 2) << page().toStdString();

        Form18->Button3->click();
        EXPECT_EQ(page().count("Кирпич"), 2) << page().toStdString();
        EXPECT_TRUE(page().contains("КС-12")) << page().toStdString();
        EXPECT_TRUE(page().contains("КС-14"));

        Form18->Button6->click();
        EXPECT_EQ(Form18->Button6->text(), "Excel (2 из 2)");
    });
    pf::xlsx::setOpener(nullptr);
    spreadsheet::setExportFolder({});
    ASSERT_EQ(opener.opened.size(), 1u);
    const xlsxfile::Sheet sheet = xlsxfile::read(opener.opened.front()).sheets.front();
    // Rows 2 and 3 keep the groups apart, with quantities 3 and 5 in column 5.
    EXPECT_EQ(sheet.text(2, 1), "Кирпич");
    EXPECT_EQ(sheet.text(2, 5), "3");
    EXPECT_EQ(sheet.text(3, 1), "Кирпич");
    EXPECT_EQ(sheet.text(3, 5), "5");
}

// Each report saved as PDF from its preview, under its title and period in
// the documents folder; the file holds the printed title and the report's money.
TEST_F(SummaryReportsTest, EachReportIsSavedAsPdfFromItsPreview)
{
    position(plant->product, plant->operation, 10, 10, 0);   // 100, 10 pieces
    position(slabs, slabWork, 20, 2, 0);                     // 40, 2 pieces
    // `button` is a member pointer, so one loop can click each report's button on the live Form18.
    struct Case {
        QPushButton* TForm18::*button;
        const char* name;
        const char* title;
        const char* figures;   // a line of the printed totals
    };
    // The figures are regexes: " +" lets the PDF text put any run of spaces between columns, and
    // "\\n" ends the line so no figure can match a longer number.
    const Case cases[] = {
        {&TForm18::Button2, "Отчет по продукции", "Отчет по продукции за период с 01.03.2021 по 01.04.2021",
         "Итого: +26 +12\\n"},
        {&TForm18::Button4, "Отчет по рабочим", "Отчет по рабочим за период с 01.03.2021 по 01.04.2021",
         "Итого: +140.00 +116.67\\n"},
        {&TForm18::Button1, "Детальный отчет по рабочим",
         "Детальный отчет по рабочим за период с 01.03.2021 по 01.04.2021", "Сдел\\. +16 +140.00 +116.67\\n"},
        {&TForm18::Button3, "Детальный отчет по продукции",
         "Детальный отчет по продукции за период с 01.03.2021 по 01.04.2021", "Итого: +0 +26 +12 +140.00\\n"},
    };
    // With no driver, each report opens its real preview window as the "ReportPreview" modal,
    // whose PDF action is exercised here.
    pf::report::setPreviewDriver({});
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QTemporaryDir dir;
    inReports([&] {
        for (const Case& c : cases) {
            const QString saved = dir.filePath(QString(c.name) + ".pdf");
            // Queues the file dialog's answer, so the PDF goes to the temporary directory whatever
            // name is proposed.
            files.answer(saved);
            bool shown = false;
            modals.on("ReportPreview", [&](pf::Form& form) {
                shown = true;
                auto& preview = static_cast<pf::report::PreviewWindow&>(form);
                EXPECT_EQ(preview.caption(), c.name);
                // Triggered from inside the modal, so the save happens before Cancel closes the
                // preview.
                preview.pdfAction->trigger();
                return pf::ModalResult::Cancel;
            });
            (Form18->*c.button)->click();
            EXPECT_TRUE(shown) << c.name;
            ASSERT_FALSE(files.asked().empty());
            // The proposed name shows the period's last day, 31.03.2021, not the exclusive
            // 01.04.2021 of the date pickers.
            EXPECT_EQ(files.asked().back().proposed, documents + "/" + c.name + " 01.03.2021-31.03.2021.pdf");
            const QString text = kit::pdfText(saved);
            EXPECT_TRUE(text.contains(c.title)) << c.name << "\n" << text.toStdString();
            EXPECT_TRUE(text.contains(QRegularExpression(c.figures))) << c.name << "\n" << text.toStdString();
        }
    });
    // One save dialog per report: four cases, four prompts.
    EXPECT_EQ(files.asked().size(), 4u);
}

// "График": twelve months up to the period's, stacked by piecework, the
// utility-work journal and the helpers' pay; each bar is its month's sum in
// the journals, the product-kind filter applied to the shift journal as the
// reports apply it.
TEST_F(SummaryReportsTest, ChartStacksTheMonthsMoneyAndFollowsTheKindFilter)
{
    position(plant->product, plant->operation, 10, 10, 0, "2021-03-10");              // 100, finished goods
    position(slabs, slabWork, 20, 2, 0, "2021-03-11");                                // 40, blanks
    // Operations 7779, 7780 and 7781 count as helpers' pay, not piecework: March gets 35 + 12.5 =
    // 47.5.
    position(7781, 7781, 35, 1, 7781, "2021-03-12");                                  // a brigade helper's pay
    position(plant->product, 7779, 12.5, 1, 0, "2021-03-12");                         // an auxiliary worker's pay
    position(plant->product, plant->operation, 10, 5, 0, "2021-01-31");               // 50
    position(7780, 7780, 20, 1, 7780, "2021-01-05");                                  // a painting operator's pay
    // April 2020 starts the twelve months, so this 60 is bar 0; the row of 31 March 2020 falls one
    // month before it.
    position(slabs, slabWork, 20, 3, 0, "2020-04-01");                                // 60, the first month shown
    position(slabs, slabWork, 20, 7, 0, "2020-03-31");                                // a month before
    position(plant->product, plant->operation, 10, 9, 0, "2021-04-01");               // after the period
    // Utility journal entries: March gets 2 × 15 + 1 × 50 = 80, January 3 × 10 = 30, and 1 April
    // 2021 is outside.
    plant->addEntry(plant->ivanov, 7777, plant->group, QDate(2021, 3, 11), 2, 15);    // 30
    plant->addEntry(plant->ivanov, 7778, plant->group, QDate(2021, 3, 12), 1, 50);    // 50
    plant->addEntry(plant->petrova, 7782, plant->group, QDate(2021, 1, 20), 3, 10);   // 30
    plant->addEntry(plant->petrova, 7777, plant->group, QDate(2021, 4, 1), 3, 10);    // after the period

    // The journals' sums of a month: piecework or the helpers' pay of a
    // product kind (-1 all), the utility-work journal.
    const auto journal = [&](const QDate& month, bool helpers, int naimen) {
        // Expected values come from the database independently of the chart code: money net of
        // defects, a half-open month, and the kind filter through the row's operation.
        return db
            ->scalar(QString("select coalesce(sum((s.kol_vo-s.brak)*s.cena), 0) from accounts_dep.smena s join "
                             "accounts_dep.oper o on o.id=s.o_id where s.data>='%1' and s.data<'%2' and s.o_id %3 in "
                             "(7779, 7780, 7781) %4")
                         .arg(month.toString(Qt::ISODate), month.addMonths(1).toString(Qt::ISODate),
                              helpers ? "" : "not", naimen < 0 ? QString() : QString("and o.naimen=%1").arg(naimen)))
            .toDouble();
    };
    // Utility work is summed without a kind filter, which is why March stays 80 in every case.
    const auto utility = [&](const QDate& month) {
        return db
            ->scalar(QString("select coalesce(sum(cnt*price), 0) from accounts_dep.fatigue where d_date>='%1' and "
                             "d_date<'%2'")
                         .arg(month.toString(Qt::ISODate), month.addMonths(1).toString(Qt::ISODate)))
            .toDouble();
    };
    struct Case {
        int kind;
        const char* text;
        double march[3];   // piecework, utility work, helpers' pay
    };
    // The helpers' March is 47.5 under finished goods and 0 under blanks, so the kind filter
    // applies to their rows as well.
    const Case cases[] = {
        {0, "Все", {140, 80, 47.5}}, {1, "Готовая продукция", {100, 80, 47.5}}, {2, "Заготовки", {40, 80, 0}}};
    const QColor colours[] = {TForm18::kPieceworkColour, TForm18::kUtilityColour, TForm18::kHelpersColour};
    inReports([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            Form18->RadioGroup1->setItemIndex(c.kind);
            bool shown = false;
            // The chart as shown, checked inside its window.
            const auto check = [&](pf::Form& form) {
                // Kept as a void lambda so its ASSERTs can return early; the modal handler itself
                // must return a ModalResult.
                shown = true;
                const kit::PaintedChart chart(static_cast<pf::ChartWindow&>(form));
                // The caption names the months shown and the radio text of the filter.
                EXPECT_EQ(form.caption(), QString("Выплаты по месяцам, 04.2020-03.2021 (%1)").arg(c.text));
                EXPECT_EQ(chart.bars()->type(), QAbstractSeries::SeriesTypeStackedBar);
                EXPECT_EQ(chart.categories(),
                          QStringList({"апр 2020", "май", "июн", "июл", "авг", "сен", "окт", "ноя", "дек", "янв 2021",
                                       "фев", "мар"}));
                ASSERT_EQ(chart.bars()->count(), 3);
                EXPECT_EQ(chart.set(0)->label(), "Сдельная работа");
                EXPECT_EQ(chart.set(1)->label(), "Хоз. работы и ср. сдельная");
                EXPECT_EQ(chart.set(2)->label(), "Подсобные рабочие и операторы покраски");
                // Maps radio index to naimen: 0 → -1 (all), 1 → 0, 2 → 1.
                const int naimen = c.kind - 1;
                double totals[3] = {0, 0, 0};
                for (int m = 0; m < 12; ++m) {
                    const QDate month = QDate(2020, 4, 1).addMonths(m);
                    const double expected[3] = {journal(month, false, naimen), utility(month),
                                                journal(month, true, naimen)};
                    for (int k = 0; k < 3; ++k) {
                        ASSERT_EQ(chart.set(k)->count(), 12);
                        // Tolerance of 0.005 absorbs the rounding of sums such as 12.5 + 35.
                        EXPECT_NEAR(chart.set(k)->at(m), expected[k], 0.005) << k << " " << m;
                        totals[k] += expected[k];
                    }
                }
                for (int k = 0; k < 3; ++k) {
                    // Bar 11 is March 2021, checked against the hand-written figures as well as
                    // against the queries.
                    EXPECT_NEAR(chart.set(k)->at(11), c.march[k], 0.005) << k;
                    // A series with money is painted in its colour; one without is not.
                    if (totals[k] > 0)
                        EXPECT_GT(chart.near(colours[k]), 100) << k;
                    else
                        EXPECT_EQ(chart.near(colours[k]), 0) << k;
                }
                // April 2020's 60 is blanks, so it disappears only under the finished-goods
                // filter.
                EXPECT_NEAR(chart.set(0)->at(0), c.kind == 1 ? 0 : 60, 0.005);
            };
            // Registered anew on each pass, so every case's chart is checked by its own `check`.
            modals.on("ChartWindow", [&](pf::Form& form) {
                check(form);
                return pf::ModalResult::Cancel;
            });
            Form18->Button7->click();
            EXPECT_TRUE(shown);
        }
    });
}

}   // namespace
