#pragma once

#include "kit/journal_fixture.h"
#include "kit/kit.h"

#include "app/journal_window.h"
#include "build_constants.h"
#include "platform/sql/sql_text.h"
#include "platform/ui/application.h"

#include <QApplication>
#include <QKeyEvent>

// The client logged in with full access on a fixed day, with the small plant
// of the journal tests in its database.
class CatalogueTest : public kit::ClientTest {
protected:
    void SetUp() override
    {
        kit::ClientTest::SetUp();
        plant = std::make_unique<JournalFixture>(*db);
    }
    void inClient(std::function<void()> body, const QDate& today = QDate(2024, 6, 3)) { inJournal(today, body); }
    // A key pressed in a control, as the keyboard sends it.
    static void press(QWidget* target, int key, const QString& text = {})
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &down);
    }
    // The texts a grid shows in one column, top to bottom.
    static QStringList columnTexts(pf::DbGrid* grid, int column)
    {
        QStringList out;
        for (int r = 0; r < grid->gridModel()->rowCount(); ++r)
            out << grid->gridModel()->index(r, column).data().toString();
        return out;
    }

    // The column titles a user sees, left to right.
    static QStringList visibleTitles(pf::DbGrid* grid)
    {
        QStringList out;
        for (int c = 0; c < grid->gridModel()->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                out << grid->gridModel()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        return out;
    }

    std::unique_ptr<JournalFixture> plant;
};
