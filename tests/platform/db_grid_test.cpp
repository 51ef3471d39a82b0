#include "kit/painted_grid.h"
#include "memory_data_set.h"

#include "platform/ui/db_grid.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QImage>
#include <gtest/gtest.h>

namespace {

MemoryDataSet marks()
{
    return MemoryDataSet(
        {{"fio", pf::FieldType::Text}, {"ok", pf::FieldType::Text}},
        {{QString("Иванов"), QString("no")}, {QString("Петров"), QString("ok")}, {QString("Сидоров"), QString("no")}});
}

TEST(DbGrid, SelectionFollowsTheCursorBothWays)
{
    MemoryDataSet ds = marks();
    pf::DataSource source(&ds);
    pf::DbGrid grid;
    grid.setColumns({{"fio", "Фамилия"}, {"ok", "OK", 40, Qt::AlignCenter}});
    grid.setDataSource(&source);
    ds.open();
    EXPECT_EQ(grid.gridModel()->rowCount(), 3);
    EXPECT_EQ(grid.currentIndex().row(), 0);
    ds.setRecNo(3);
    EXPECT_EQ(grid.currentIndex().row(), 2);
    grid.setCurrentIndex(grid.gridModel()->index(1, 0));
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(ds.fieldByName("fio").asString(), "Петров");
    ds.close();
    EXPECT_EQ(grid.gridModel()->rowCount(), 0);
}

TEST(DbGrid, CellHookDecidesFontAndColourPerRow)
{
    MemoryDataSet ds = marks();
    pf::DataSource source(&ds);
    pf::DbGrid grid;
    grid.setColumns({{"fio", "Фамилия"}, {"ok", "OK"}});
    grid.setDrawCellHook([](const pf::GridColumn& c, const pf::GridRow& row, pf::CellStyle& s) {
        if (c.field == "ok" && row.fieldByName("ok").asString() == "ok") {
            s.font.setBold(true);
            s.foreground = Qt::darkGreen;
        }
    });
    grid.setDataSource(&source);
    ds.open();
    ds.setRecNo(1);   // the cursor's row does not matter: each cell reads its own row
    auto* m = grid.gridModel();
    EXPECT_EQ(m->data(m->index(1, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::darkGreen));
    EXPECT_TRUE(m->data(m->index(1, 1), Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(m->data(m->index(0, 1), Qt::ForegroundRole).isValid());
    EXPECT_FALSE(m->data(m->index(1, 0), Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "OK");
    EXPECT_EQ(m->data(m->index(2, 0), Qt::AccessibleTextRole).toString(), "Сидоров");
}

const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);

using Painted = kit::PaintedGrid;

TEST(DbGrid, SelectedRowShowsTheCellsOwnColours)
{
    MemoryDataSet ds = marks();
    pf::DataSource source(&ds);
    pf::DbGrid grid;
    grid.setColumns({{"fio", "Фамилия", 120}, {"ok", "OK", 60, Qt::AlignCenter}});
    grid.setDrawCellHook([](const pf::GridColumn& c, const pf::GridRow& row, pf::CellStyle& s) {
        if (c.field == "ok") {
            s.font.setBold(true);
            s.foreground = row.fieldByName("ok").asString() == "ok" ? kGreen : kRed;
        } else if (row.fieldByName("fio").asString() == "Петров") {
            s.background = kYellow;
        }
    });
    grid.setDataSource(&source);
    ds.open();
    grid.resize(300, 150);
    grid.show();

    // Each row's OK mark, painted while another row is selected and while its own is.
    const QColor marks[] = {kRed, kGreen, kRed};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        ds.setRecNo((row + 1) % 3 + 1);
        const int plain = Painted(grid).near(row, 1, marks[row]);
        ASSERT_GT(plain, 10);
        ds.setRecNo(row + 1);
        const Painted selected(grid);
        EXPECT_GE(selected.near(row, 1, marks[row]), plain / 2);
        // The selection still shows, in the cells without a background of their own.
        EXPECT_NE(selected.corner(row, 1), Painted(grid).corner((row + 1) % 3, 1));
    }
    // A cell's own background stays on the selected row.
    ds.setRecNo(2);
    const Painted selected(grid);
    const QRect cell = selected.cell(1, 0);
    EXPECT_GT(selected.near(1, 0, kYellow), cell.width() * cell.height() / 2);
}

// Journal-like rows and columns, one of them hidden between shown ones.
MemoryDataSet positions()
{
    using pf::FieldType;
    return MemoryDataSet(
        {{"fio", FieldType::Text},
         {"summa", FieldType::Float},
         {"prize", FieldType::Float},
         {"ok", FieldType::Text},
         {"vvod", FieldType::DateTime}},
        {{QString("Иванов И.И."), 100.0, 5.0, QString("ok"), pf::storedDateTime(QDate(2024, 6, 3), QTime(7, 5, 9))},
         {QString("Петрова А.С."), 12.5, 0.0, QString("no"), pf::storedDateTime(QDate(2024, 6, 3), QTime(0, 0))}});
}

const QColor kMagenta(255, 0, 255);

QVector<pf::GridColumn> positionColumns()
{
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    return {{"fio", "Фамилия И.О.", 170},
            {"summa", "Итого (р.)", 90, right},
            {"prize", "Премия (%)", 80, right, false, false, kMagenta},
            {"ok", "OK", 45, Qt::AlignCenter},
            {"vvod", "Заведен", 150, Qt::AlignCenter}};
}

// What a screen reader is told of a grid: its column titles (as header
// children and as column descriptions), then each row's cells with their
// column headers. No reader runs on the offscreen platform, so the view sends
// no model changes to its accessible table: each reading starts from a new
// one, as a reader's does after a model reset.
std::vector<std::string> heard(pf::DbGrid& grid)
{
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(&grid)));
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid);
    QAccessibleTableInterface* t = table->tableInterface();
    QStringList titles, described;
    for (int i = 0; i < table->childCount(); ++i)
        if (table->child(i)->role() == QAccessible::ColumnHeader)
            titles << table->child(i)->text(QAccessible::Name);
    for (int c = 0; c < t->columnCount(); ++c)
        described << t->columnDescription(c);
    std::vector<std::string> out{titles.join(" | ").toStdString(), described.join(" | ").toStdString()};
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < t->columnCount(); ++c) {
            QAccessibleInterface* cell = t->cellAt(r, c);
            QStringList headers;
            for (QAccessibleInterface* h : cell->tableCellInterface()->columnHeaderCells())
                headers << h->text(QAccessible::Name);
            cells << headers.join("") + ": " + cell->text(QAccessible::Name);
        }
        out.push_back(cells.join(" | ").toStdString());
    }
    return out;
}

TEST(DbGrid, HiddenColumnsAreNeitherShownNorHeard)
{
    MemoryDataSet ds = positions();
    pf::DataSource source(&ds);
    pf::DbGrid grid;
    grid.setColumns(positionColumns());
    grid.setDataSource(&source);
    ds.open();
    grid.resize(600, 150);
    grid.show();
    EXPECT_EQ(heard(grid),
              (std::vector<std::string>{
                  "Фамилия И.О. | Итого (р.) | OK | Заведен",
                  "Фамилия И.О. | Итого (р.) | OK | Заведен",
                  "Фамилия И.О.: Иванов И.И. | Итого (р.): 100 | OK: ok | Заведен: 03.06.2024 7:05:09",
                  "Фамилия И.О.: Петрова А.С. | Итого (р.): 12.5 | OK: no | Заведен: 03.06.2024",
              }));
    // The hidden column's magenta text is nowhere on the painted grid.
    const Painted hidden(grid);
    EXPECT_EQ(hidden.near(hidden.image.rect(), kMagenta), 0);

    // A window shows and hides columns at run time; the grid keeps all of them.
    EXPECT_TRUE(grid.setColumnVisible("PRIZE", true));
    EXPECT_TRUE(grid.setColumnVisible("ok", false));
    EXPECT_FALSE(grid.setColumnVisible("no_such_field", true));
    EXPECT_EQ(grid.columns().size(), 5);
    EXPECT_EQ(heard(grid),
              (std::vector<std::string>{
                  "Фамилия И.О. | Итого (р.) | Премия (%) | Заведен",
                  "Фамилия И.О. | Итого (р.) | Премия (%) | Заведен",
                  "Фамилия И.О.: Иванов И.И. | Итого (р.): 100 | Премия (%): 5 | Заведен: 03.06.2024 7:05:09",
                  "Фамилия И.О.: Петрова А.С. | Итого (р.): 12.5 | Премия (%): 0 | Заведен: 03.06.2024",
              }));
    const int prize = grid.columnOf("prize");
    EXPECT_EQ(prize, 2);
    EXPECT_EQ(grid.columnWidth(prize), 80);
    EXPECT_GT(Painted(grid).near(0, prize, kMagenta), 10);
    EXPECT_TRUE(grid.selectionModel()->isRowSelected(0, {}));   // the whole row, new column included
}

}   // namespace
