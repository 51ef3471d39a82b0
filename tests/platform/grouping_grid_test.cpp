#include "memory_data_set.h"

#include "platform/db/db_error.h"
#include "platform/db/group_breaks.h"
#include "platform/db/mem_table.h"
#include "platform/ui/grouping_grid.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using pf::FieldType;
using Kind = pf::GroupingGrid::RowKind;

const QVariant kNullSum{QMetaType(QMetaType::Double)};   // a null as the database cursor gives it

const QVector<pf::FieldDef> kFields{
    {"fio", FieldType::Text}, {"nom", FieldType::Text}, {"summa", FieldType::Float}, {"kol", FieldType::Integer}};

// Lines of three workers, ordered by worker; one sum is null, one negative.
const QVector<pf::Row> kPieces{{QString("Иванов"), QString("Кольца"), 100.0, 2},
                               {QString("Иванов"), QString("Плиты"), kNullSum, 1},
                               {QString("Иванов"), QString("Блоки"), -30.5, 3},
                               {QString("Петров"), QString("Плиты"), 20.25, 4},
                               {QString("Сидоров"), QString("Кольца"), 7.0, 1}};

const auto kRight = Qt::AlignRight | Qt::AlignVCenter;

// The group column is hidden: its value heads each group instead.
QVector<pf::GridColumn> pieceColumns()
{
    return {{"fio", "Фамилия", 120, Qt::AlignLeft | Qt::AlignVCenter, false},
            {"nom", "Изделие", 120},
            {"summa", "Сумма", 90, kRight, true, false, {}, "#0.00"},
            {"kol", "Кол-во", 70, kRight}};
}

// A grid grouped by worker over an in-memory copy of the lines.
struct Fixture {
    explicit Fixture(const QVector<pf::Row>& rows = kPieces, const QVector<pf::FieldDef>& fields = kFields)
        : source(fields, rows)
    {
        copy.setSource(&source);
        grid.setColumns(pieceColumns());
        grid.setGroupField("fio");
        grid.setFooter("nom", "ИТОГО:", {"summa", "kol"});
        grid.setDataSource(&dataSource);
        copy.open();
        grid.resize(420, 400);
    }
    pf::GroupingModel& model() const { return *grid.gridModel(); }

    MemoryDataSet source;
    pf::MemTable copy;
    pf::DataSource dataSource{&copy};
    pf::GroupingGrid grid;
};

// Every row of the model: its kind, then its cells' texts.
std::vector<std::string> shown(const pf::GroupingModel& m)
{
    std::vector<std::string> out;
    for (int r = 0; r < m.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m.columnCount(); ++c)
            cells << m.data(m.index(r, c), Qt::DisplayRole).toString();
        const char* kind = m.rowKind(r) == Kind::Group ? "G " : m.rowKind(r) == Kind::Line ? "L " : "F ";
        out.push_back(kind + cells.join(" | ").toStdString());
    }
    return out;
}

TEST(GroupingBreaks, ConsecutiveEqualKeysFormAGroupWithItsSums)
{
    // Keys and amounts per row; a null or a text that is no number adds 0.
    const QVector<QVariant> keys{1, 1.0, QString("a"), QString("a"), 1, QVariant(), QVariant()};
    const QVector<QVariant> amounts{2.5, 3, QString("4"), kNullSum, -1.25, QString("x"), 5};
    const QVector<pf::RowGroup> groups = pf::groupRows(
        int(keys.size()), [&](int r) { return keys[r]; }, 2,
        [&](int r, int k) { return k == 0 ? amounts[r] : QVariant(1); });
    struct Expected {
        int first, last;
        QVariant key;
        double sum;
    };
    const Expected expected[] = {{0, 1, 1, 5.5}, {2, 3, QString("a"), 4}, {4, 4, 1, -1.25}, {5, 6, QVariant(), 5}};
    ASSERT_EQ(groups.size(), qsizetype(std::size(expected)));
    for (int g = 0; g < groups.size(); ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(groups[g].first, expected[g].first);
        EXPECT_EQ(groups[g].last, expected[g].last);
        EXPECT_EQ(groups[g].key, expected[g].key);
        EXPECT_DOUBLE_EQ(groups[g].sums[0], expected[g].sum);
        EXPECT_DOUBLE_EQ(groups[g].sums[1], expected[g].last - expected[g].first + 1);
    }
    EXPECT_TRUE(pf::groupRows(0, [](int) { return QVariant(1); }).isEmpty());
}

TEST(GroupingBreaks, AnOuterBreakBreaksTheLevelsInsideIt)
{
    // Worker, then product: the product changes with the worker, or stays as he changes.
    const QStringList rows[] = {{"Иванов", "Кольца"}, {"Иванов", "Плиты"}, {"Петров", "Блоки"},
                                {"Петров", "Блоки"},  {"Петров", "Плиты"}, {"Сидоров", "Плиты"}};
    pf::GroupBreaks breaks(2);
    std::vector<int> levels;
    for (const QStringList& row : rows)
        levels.push_back(breaks.next([&](int level) { return row[level]; }));
    EXPECT_EQ(levels, (std::vector<int>{0, 1, 0, 2, 1, 0}));
    EXPECT_EQ(breaks.key(0).toString(), "Сидоров");
    EXPECT_EQ(breaks.key(1).toString(), "Плиты");
}

TEST(GroupingGrid, GroupsShowTheirLinesAndFooterSumsInOrder)
{
    Fixture f;
    EXPECT_EQ(f.grid.groupCount(), 3);
    EXPECT_EQ(shown(f.model()),
              (std::vector<std::string>{
                  "G Иванов |  | ",
                  "L Кольца | 100.00 | 2",
                  "L Плиты |  | 1",
                  "L Блоки | -30.50 | 3",
                  "F ИТОГО: | 69.50 | 6.00",
                  "G Петров |  | ",
                  "L Плиты | 20.25 | 4",
                  "F ИТОГО: | 20.25 | 4.00",
                  "G Сидоров |  | ",
                  "L Кольца | 7.00 | 1",
                  "F ИТОГО: | 7.00 | 1.00",
              }));
    const double sums[][2] = {{69.5, 6}, {20.25, 4}, {7, 1}};
    for (int g = 0; g < 3; ++g) {
        EXPECT_DOUBLE_EQ(f.grid.footerSum(g, "summa"), sums[g][0]);
        EXPECT_DOUBLE_EQ(f.grid.footerSum(g, "KOL"), sums[g][1]);
    }
    EXPECT_EQ(f.grid.footerSum(0, "nom"), 0);   // not summed

    // Only lines are records, and only they can be selected.
    auto& m = f.model();
    EXPECT_EQ(m.recordOf(3), 2);
    EXPECT_EQ(m.recordOf(4), -1);
    EXPECT_EQ(m.rowOfRecord(3), 6);
    EXPECT_FALSE(m.flags(m.index(0, 0)) & Qt::ItemIsSelectable);
    EXPECT_FALSE(m.flags(m.index(4, 1)) & Qt::ItemIsSelectable);
    EXPECT_TRUE(m.flags(m.index(1, 1)) & Qt::ItemIsSelectable);
    // The group's value spans its row.
    EXPECT_EQ(f.grid.columnSpan(5, 0), 3);
    EXPECT_EQ(f.grid.columnSpan(6, 0), 1);
}

// Grouped by an id and headed by a name: two groups of one name stay two,
// each headed by the name and with its own sums.
TEST(GroupingGrid, GroupsOfOneCaptionStayApartByTheirKey)
{
    const QVector<pf::FieldDef> fields{{"id", FieldType::Integer},
                                       {"fio", FieldType::Text},
                                       {"nom", FieldType::Text},
                                       {"summa", FieldType::Float},
                                       {"kol", FieldType::Integer}};
    Fixture f({{7, QString("Иванов"), QString("Кольца"), 100.0, 2},
               {9, QString("Иванов"), QString("Плиты"), 20.25, 4},
               {9, QString("Иванов"), QString("Блоки"), 1.0, 1}},
              fields);
    f.grid.setGroupField("id", "fio");
    EXPECT_EQ(f.grid.groupCount(), 2);
    EXPECT_EQ(shown(f.model()),
              (std::vector<std::string>{
                  "G Иванов |  | ",
                  "L Кольца | 100.00 | 2",
                  "F ИТОГО: | 100.00 | 2.00",
                  "G Иванов |  | ",
                  "L Плиты | 20.25 | 4",
                  "L Блоки | 1.00 | 1",
                  "F ИТОГО: | 21.25 | 5.00",
              }));
    EXPECT_EQ(f.grid.columnOf("id"), -1);   // the key need not be a column
}

// The groups are a view over the data set's model: each line maps to its
// record's row there and back, group and footer rows to none, and the
// mapping follows the rows a re-read lets through.
TEST(GroupingGrid, LinesMapToTheirRecordsInTheDataSetsModelAndBack)
{
    Fixture f;
    const pf::GroupingModel& m = f.model();
    const QAbstractItemModel* records = m.sourceModel();
    ASSERT_EQ(records, m.lineModel());
    const auto recordsOfRows = [&] {
        std::vector<int> out;
        for (int r = 0; r < m.rowCount(); ++r) {
            const QModelIndex at = m.mapToSource(m.index(r, 1));
            out.push_back(at.isValid() ? at.row() : -1);
            EXPECT_EQ(f.grid.recordOfRow(r), out.back());
        }
        return out;
    };
    const auto rowsOfRecords = [&] {
        std::vector<int> out;
        for (int r = 0; r < records->rowCount(); ++r) {
            const QModelIndex at = m.mapFromSource(records->index(r, 2));
            EXPECT_EQ(at.column(), 2);
            out.push_back(at.row());
            EXPECT_EQ(f.grid.rowOfRecord(r), out.back());
        }
        return out;
    };
    EXPECT_EQ(recordsOfRows(), (std::vector<int>{-1, 0, 1, 2, -1, -1, 3, -1, -1, 4, -1}));
    EXPECT_EQ(rowsOfRecords(), (std::vector<int>{1, 2, 3, 6, 9}));
    // A line shows what its record's cell shows, roles and all.
    for (const int role : {int(Qt::DisplayRole), int(Qt::TextAlignmentRole), int(Qt::FontRole)})
        EXPECT_EQ(m.index(6, 1).data(role), records->index(3, 1).data(role)) << role;

    f.copy.setFilter("fio<>'Петров'");
    f.copy.setFiltered(true);
    EXPECT_EQ(recordsOfRows(), (std::vector<int>{-1, 0, 1, 2, -1, -1, 3, -1}));
    EXPECT_EQ(rowsOfRecords(), (std::vector<int>{1, 2, 3, 6}));
    EXPECT_EQ(m.index(6, 0).data().toString(), "Кольца");   // Сидоров's line
}

TEST(GroupingGrid, OneGroupNoRowsAndReReadRows)
{
    Fixture f({{QString("Петров"), QString("Плиты"), 1.5}, {QString("Петров"), QString("Блоки"), 2.0}},
              {{"fio", FieldType::Text}, {"nom", FieldType::Text}, {"summa", FieldType::Float}});
    EXPECT_EQ(f.grid.groupCount(), 1);
    // The missing "kol" field sums to nothing.
    EXPECT_EQ(shown(f.model()),
              (std::vector<std::string>{"G Петров |  | ", "L Плиты | 1.50 | ", "L Блоки | 2.00 | ",
                                        "F ИТОГО: | 3.50 | 0.00"}));

    // A filter that lets nothing through leaves no groups, and no footers.
    f.copy.setFilter("fio='Сидоров'");
    f.copy.setFiltered(true);
    EXPECT_EQ(f.grid.groupCount(), 0);
    EXPECT_EQ(f.model().rowCount(), 0);
    EXPECT_EQ(f.grid.footerSum(0, "summa"), 0);
    EXPECT_FALSE(f.grid.selectionModel()->hasSelection());

    f.copy.setFiltered(false);
    EXPECT_EQ(f.model().rowCount(), 4);
    f.copy.close();
    EXPECT_EQ(f.model().rowCount(), 0);
    EXPECT_EQ(f.grid.groupCount(), 0);
}

// Presses a key on the grid, as the keyboard does.
void press(QWidget& w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&w, &down);
}

// Clicks the middle of a row's first cell.
void click(pf::GroupingGrid& grid, int row)
{
    const QPoint at = grid.visualRect(grid.model()->index(row, 0)).center();
    for (const QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &e);
    }
}

TEST(GroupingGrid, SelectionAndCursorFollowEachOtherOverLinesOnly)
{
    Fixture f;
    f.grid.show();
    // Rows: 0 G, 1-3 Иванов, 4 F, 5 G, 6 Петров, 7 F, 8 G, 9 Сидоров, 10 F.
    const auto selected = [&f] {
        const QModelIndexList rows = f.grid.selectionModel()->selectedRows();
        return rows.size() == 1 ? rows[0].row() : -1;
    };
    EXPECT_EQ(f.copy.recNo(), 1);
    EXPECT_EQ(selected(), 1);
    f.copy.setRecNo(4);
    EXPECT_EQ(selected(), 6);
    EXPECT_EQ(f.grid.currentIndex().row(), 6);

    // The keyboard steps over group and footer rows; each step moves the cursor.
    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        int row;
        int recNo;
    };
    const Step steps[] = {{Qt::Key_Down, {}, 9, 5},
                          {Qt::Key_Down, {}, 9, 5},
                          {Qt::Key_Up, {}, 6, 4},
                          {Qt::Key_Up, {}, 3, 3},
                          {Qt::Key_Home, Qt::ControlModifier, 1, 1},
                          {Qt::Key_Up, {}, 1, 1},
                          {Qt::Key_End, Qt::ControlModifier, 9, 5}};
    for (const Step& s : steps) {
        SCOPED_TRACE(QKeySequence(s.key | s.modifiers.toInt()).toString().toStdString());
        press(f.grid, s.key, s.modifiers);
        EXPECT_EQ(selected(), s.row);
        EXPECT_EQ(f.copy.recNo(), s.recNo);
    }

    // A click on a group row goes to its first line, on a footer to its last.
    click(f.grid, 5);
    EXPECT_EQ(selected(), 6);
    EXPECT_EQ(f.copy.recNo(), 4);
    click(f.grid, 4);
    EXPECT_EQ(selected(), 3);
    EXPECT_EQ(f.copy.recNo(), 3);
    click(f.grid, 9);
    EXPECT_EQ(f.copy.recNo(), 5);
    EXPECT_EQ(f.copy.fieldByName("fio").asString(), "Сидоров");

    // A group row made current by a caller neither moves the cursor nor is selected.
    f.grid.setCurrentIndex(f.model().index(0, 0));
    EXPECT_EQ(f.copy.recNo(), 5);
    EXPECT_EQ(selected(), -1);

    // The cursor's record stays selected across a re-read.
    f.copy.setRecNo(2);
    f.copy.refresh();
    EXPECT_EQ(selected(), 2);
}

// What a screen reader is told: the titles, then each row's non-empty cells
// with their column titles, a group or footer row saying what it is. Each
// reading starts from a new accessible table, as a reader's does after a reset.
std::vector<std::string> heard(QTableView& grid)
{
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(&grid)));
    QAccessibleTableInterface* t = QAccessible::queryAccessibleInterface(&grid)->tableInterface();
    QStringList titles;
    for (int c = 0; c < t->columnCount(); ++c)
        titles << t->columnDescription(c);
    std::vector<std::string> out{titles.join(" | ").toStdString()};
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList cells;
        QString what;
        for (int c = 0; c < t->columnCount(); ++c) {
            QAccessibleInterface* cell = t->cellAt(r, c);
            what = cell->text(QAccessible::Description);
            if (cell->text(QAccessible::Name).isEmpty())
                continue;
            QStringList headers;
            for (QAccessibleInterface* h : cell->tableCellInterface()->columnHeaderCells())
                headers << h->text(QAccessible::Name);
            cells << headers.join("") + ": " + cell->text(QAccessible::Name);
        }
        out.push_back(((what.isEmpty() ? QString() : "[" + what + "] ") + cells.join(" | ")).toStdString());
    }
    return out;
}

TEST(GroupingGrid, HiddenGroupColumnStaysOutAndGroupAndFooterRowsAreHeard)
{
    Fixture f({{QString("Петров"), QString("Плиты"), 20.25, 4}, {QString("Петров"), QString("Блоки"), 1.0, 1}});
    f.grid.show();
    EXPECT_EQ(f.grid.columnOf("fio"), -1);
    EXPECT_EQ(f.grid.columnOf("summa"), 1);
    EXPECT_EQ(f.grid.columns().size(), 4);
    EXPECT_EQ(heard(f.grid),
              (std::vector<std::string>{
                  "Изделие | Сумма | Кол-во",
                  "[Группа] Изделие: Петров",
                  "Изделие: Плиты | Сумма: 20.25 | Кол-во: 4",
                  "Изделие: Блоки | Сумма: 1.00 | Кол-во: 1",
                  "[Итог группы] Изделие: ИТОГО: | Сумма: 21.25 | Кол-во: 5.00",
              }));
}

// Pixels darker than mid-grey in a part of an image.
int darkPixels(const QImage& image, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

// A text drawn in black on white in a font, counted as darkPixels does.
int darkPixelsOf(const QString& text, const QFont& font)
{
    QImage image(300, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(image.rect(), Qt::AlignCenter, text);
    p.end();
    return darkPixels(image, image.rect());
}

// The grid as painted, cell by cell.
struct Painted {
    explicit Painted(QTableView& grid) : grid(grid), image(grid.grab().toImage()) { }
    QRect cell(int row, int column) const
    {
        return grid.visualRect(grid.model()->index(row, column)).translated(grid.viewport()->pos()) & image.rect();
    }
    int dark(int row, int column) const { return darkPixels(image, cell(row, column)); }
    QColor corner(int row, int column) const { return image.pixelColor(cell(row, column).topLeft() + QPoint(3, 3)); }

    QTableView& grid;
    QImage image;
};

TEST(GroupingGrid, GroupAndFooterRowsArePaintedBold)
{
    Fixture f;
    f.grid.show();
    f.copy.setRecNo(1);   // the selection stays off the rows compared
    auto& m = f.model();
    const auto bold = [&m](int row, int column) {
        return m.data(m.index(row, column), Qt::FontRole).value<QFont>().bold();
    };
    EXPECT_TRUE(bold(5, 0));                  // group
    EXPECT_TRUE(bold(7, 0) && bold(7, 1));    // footer
    EXPECT_FALSE(bold(6, 0) || bold(6, 1));   // line

    // Петров's single line and his footer show the same sum; the footer's is heavier.
    const Painted painted(f.grid);
    ASSERT_EQ(m.data(m.index(6, 1), Qt::DisplayRole), m.data(m.index(7, 1), Qt::DisplayRole));
    const int line = painted.dark(6, 1), footer = painted.dark(7, 1);
    ASSERT_GT(line, 10);
    EXPECT_GT(footer, line * 11 / 10);

    // The footer's text is painted, and in bold.
    QFont regular = f.grid.font();
    QFont heavy = regular;
    heavy.setBold(true);
    const int text = painted.dark(7, 0);
    const int asBold = darkPixelsOf("ИТОГО:", heavy), asRegular = darkPixelsOf("ИТОГО:", regular);
    ASSERT_GT(asBold, asRegular);
    EXPECT_LT(std::abs(text - asBold), std::abs(text - asRegular)) << text << " " << asBold << " " << asRegular;
    // As is the group's value, across the row.
    EXPECT_GT(painted.dark(5, 0), darkPixelsOf("Петров", regular));

    // Without a footer text, its cell is blank.
    f.grid.setFooter("nom", QString(), {"summa", "kol"});
    EXPECT_EQ(Painted(f.grid).dark(7, 0), 0);
}

TEST(GroupingGrid, ColumnColoursReachLinesFootersAndTitles)
{
    const QColor kYellow(255, 255, 0), kBlue(0, 0, 200), kRed(220, 0, 0);
    Fixture f;
    QVector<pf::GridColumn> columns = pieceColumns();
    columns[2].background = kYellow;   // summa
    columns[3].color = kBlue;          // kol
    columns[3].titleColor = kRed;
    f.grid.setColumns(columns);
    f.grid.show();
    f.copy.setRecNo(1);
    const Painted painted(f.grid);
    for (const int row : {2, 4}) {   // a line and a footer
        SCOPED_TRACE(row);
        EXPECT_EQ(painted.corner(row, 1).rgb(), kYellow.rgb());
        EXPECT_NE(painted.corner(row, 0).rgb(), kYellow.rgb());
    }
    const auto near = [&painted](const QRect& r, const QColor& c) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor p = painted.image.pixelColor(x, y);
                n +=
                    std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) <= 60;
            }
        return n;
    };
    EXPECT_GT(near(painted.cell(4, 2), kBlue), 10);   // the footer's count in the column's colour
    EXPECT_EQ(near(painted.cell(4, 0), kBlue), 0);
    QHeaderView* header = f.grid.horizontalHeader();
    const auto title = [&](int column) {
        return QRect(header->sectionViewportPosition(column) + header->pos().x(), header->pos().y(),
                     header->sectionSize(column), header->height());
    };
    EXPECT_GT(near(title(2), kRed), 10);
    EXPECT_EQ(near(title(1), kRed), 0);
}

TEST(GroupingMemTable, CopiesTheSourceAndKeepsTheCopyWhenTheSourceCloses)
{
    MemoryDataSet source(kFields, kPieces);
    pf::MemTable copy;
    EXPECT_THROW(copy.open(), pf::DbError);   // no source yet

    copy.setSource(&source);
    copy.open();   // opens the source too
    ASSERT_TRUE(source.active());
    ASSERT_EQ(copy.fieldCount(), source.fieldCount());
    for (int c = 0; c < copy.fieldCount(); ++c) {
        EXPECT_EQ(copy.fieldDef(c).name, source.fieldDef(c).name);
        EXPECT_EQ(copy.fieldDef(c).type, source.fieldDef(c).type);
    }
    ASSERT_EQ(copy.recordCount(), 5);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < copy.fieldCount(); ++c)
            EXPECT_EQ(copy.value(r, c), source.value(r, c)) << r << ":" << c;
    EXPECT_TRUE(copy.fieldAt(1, "summa").isNull());

    // Each keeps a cursor of its own, and the copy outlives the source's rows.
    copy.setRecNo(4);
    EXPECT_EQ(source.recNo(), 1);
    source.close();
    EXPECT_EQ(copy.recordCount(), 5);
    EXPECT_EQ(copy.fieldByName("fio").asString(), "Петров");
    EXPECT_DOUBLE_EQ(copy.fieldByName("summa").asFloat(), 20.25);

    // Opening again copies what the source shows now; closing drops the copy.
    source.setFilter("fio='Иванов'");
    source.setFiltered(true);
    copy.open();
    EXPECT_EQ(copy.recordCount(), 3);
    copy.close();
    EXPECT_EQ(copy.recordCount(), 0);
    EXPECT_EQ(copy.value(0, 0), QVariant());
}

}   // namespace
