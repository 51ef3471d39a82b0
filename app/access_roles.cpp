/*
 * Maps a typed access word to a Role and then narrows the journal and summary-reports windows to
 * it. roleOfWord tests the words in a fixed order, so a word equal to two constants takes the
 * earlier role. applyRole only disables widgets; for Warehouse it also pins one radio group, and
 * it never enables anything again.
 */
#include "access_roles.h"

#include "app/journal_window.h"
#include "build_constants.h"
#include "reports/summary_reports_window.h"

// Either of two build constants grants full access; the login dialog uses this test alone to
// enable the "Табель" menu.
bool isFullAccessWord(const QString& word)
{
    return word == QLatin1String(build::kWordFullLong) || word == QLatin1String(build::kWordFullShort);
}

QString masterWord()
{
    return QString::fromLatin1(build::kWordMaster);
}

Role roleOfWord(const QString& typed)
{
    // Trimming lets a word typed with stray spaces still match.
    const QString word = typed.trimmed();
    if (word == QLatin1String(build::kWordPlanner))
        return Role::Planner;
    if (word == QLatin1String(build::kWordMaster))
        return Role::Master;
    if (word == QLatin1String(build::kWordWarehouse))
        return Role::Warehouse;
    if (isFullAccessWord(word))
        return Role::Full;
    return Role::Refused;
}

void applyRole(Role role, TForm1& journal, TForm18& reports)
{
    auto disable = [](std::initializer_list<QWidget*> widgets) {
        for (QWidget* w : widgets)
            w->setEnabled(false);
    };
    // Each restricted role loses both top menus; disabling the menu action greys the whole
    // submenu.
    auto disableMenus = [&journal] {
        journal.N2->menuAction()->setEnabled(false);
        journal.N11->menuAction()->setEnabled(false);
    };
    switch (role) {
    case Role::Planner:
        disable({journal.Button1, journal.Button2, journal.Button3, journal.RadioButton1, journal.RadioButton2,
                 journal.RadioButton3, journal.RadioButton4, journal.CBox1, journal.Button8, journal.DBGrid2,
                 journal.DateT});
        disableMenus();
        break;
    case Role::Master:
        disable({journal.Button2, journal.Button3, reports.Button1, reports.Button2, reports.Button4, reports.Button6,
                 reports.Button7});
        disableMenus();
        break;
    case Role::Warehouse:
        disable({journal.Button1, journal.Button2, journal.Button3, reports.Button1, reports.Button2, reports.Button4,
                 reports.Button6, reports.Button7});
        disableMenus();
        // Item 1 is selected before the group is disabled, so this role cannot switch away from
        // it.
        reports.RadioGroup1->setItemIndex(1);
        reports.RadioGroup1->setEnabled(false);
        break;
    case Role::Full:
    // Refused never reaches here from the login dialog, which returns before applyRole.
    case Role::Refused: break;
    }
}
