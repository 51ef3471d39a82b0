/*
 * Grabs the grid once on construction, so every later query reads that one image; cell and title
 * map model positions into the grab's coordinates, clipped to it, and near counts pixels within a
 * colour tolerance.
 */
#pragma once

#include "platform/ui/db_grid.h"

#include <QHeaderView>
#include <QImage>

namespace kit {

// A grid as painted, with a count of a cell's pixels near a colour.
struct PaintedGrid {
    explicit PaintedGrid(pf::DbGrid& grid) : grid(grid), image(grid.grab().toImage()) { }

    QRect cell(int row, int column) const
    {
        // visualRect is in viewport coordinates; adding the viewport's offset gives the grid's. An
        // invalid index yields an empty rect, for which near counts 0.
        return grid.visualRect(grid.model()->index(row, column)).translated(grid.viewport()->pos()) & image.rect();
    }
    // The title of a model column.
    QRect title(int column) const
    {
        const QHeaderView* header = grid.horizontalHeader();
        return QRect(header->sectionViewportPosition(column) + grid.viewport()->pos().x(), header->pos().y(),
                     header->sectionSize(column), header->height()) &
            image.rect();
    }
    int near(int row, int column, const QColor& colour) const { return near(cell(row, column), colour); }
    int near(const QRect& r, const QColor& colour) const
    {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor p = image.pixelColor(x, y);
                // A pixel counts when its channel differences sum to at most 60: (220,110,60)
                // against (200,100,50) gives 40, which counts.
                n += std::abs(p.red() - colour.red()) + std::abs(p.green() - colour.green()) +
                        std::abs(p.blue() - colour.blue()) <=
                    60;
            }
        return n;
    }
    QColor corner(int row, int column) const { return image.pixelColor(cell(row, column).topLeft() + QPoint(3, 3)); }

    pf::DbGrid& grid;
    QImage image;
};

}   // namespace kit
