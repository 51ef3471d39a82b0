/*
 * Tests of the login dialog (Form23) and of the version gate that runs when it activates. Each
 * role word is logged in on a freshly started client, and the names of the controls it leaves
 * disabled on the journal and on the reports window (Form18) are compared in the fixed order the
 * helpers collect them. Other tests cover refused words, cancel, the dialog's settings, and how
 * the stored ver row compares with the client's stamp of day 20240601 and time 25509. Loops that
 * start the client more than once destroy the windows and reset the terminated flag between cases.
 */
#include "kit/kit.h"

#include "app/journal_window.h"
#include "app/login_dialog.h"
#include "app/startup.h"
#include "build_constants.h"
#include "data/data_module.h"
#include "platform/ui/application.h"
#include "reports/summary_reports_window.h"

namespace {

// The role words from the build constants, as QStrings for comparison.
const QString kFull = QLatin1String(build::kWordFullLong);
const QString kFullShort = QLatin1String(build::kWordFullShort);
const QString kPlanner = QLatin1String(build::kWordPlanner);
const QString kMaster = QLatin1String(build::kWordMaster);
const QString kWarehouse = QLatin1String(build::kWordWarehouse);

// Names of the controls a role leaves disabled, on the journal and the reports window.
QStringList disabledJournalControls()
{
    QStringList names;
    for (QWidget* w : {static_cast<QWidget*>(Form1->Button1), static_cast<QWidget*>(Form1->Button2),
                       static_cast<QWidget*>(Form1->Button3), static_cast<QWidget*>(Form1->Button4),
                       static_cast<QWidget*>(Form1->Button5), static_cast<QWidget*>(Form1->Button6),
                       static_cast<QWidget*>(Form1->Button7), static_cast<QWidget*>(Form1->Button8),
                       static_cast<QWidget*>(Form1->RadioButton1), static_cast<QWidget*>(Form1->RadioButton2),
                       static_cast<QWidget*>(Form1->RadioButton3), static_cast<QWidget*>(Form1->RadioButton4),
                       static_cast<QWidget*>(Form1->CBox1), static_cast<QWidget*>(Form1->DBGrid2),
                       static_cast<QWidget*>(Form1->DateT)})
        if (!w->isEnabled())
            names << w->objectName();
    // A menu's enabled state is read from its menuAction.
    for (QMenu* m : {Form1->N2, Form1->N11, Form1->N7})
        if (!m->menuAction()->isEnabled())
            names << m->objectName();
    return names;
}

QStringList disabledReportControls()
{
    QStringList names;
    for (QWidget* w : {static_cast<QWidget*>(Form18->Button1), static_cast<QWidget*>(Form18->Button2),
                       static_cast<QWidget*>(Form18->Button3), static_cast<QWidget*>(Form18->Button4),
                       static_cast<QWidget*>(Form18->Button5), static_cast<QWidget*>(Form18->Button6),
                       static_cast<QWidget*>(Form18->Button7), static_cast<QWidget*>(Form18->RadioGroup1)})
        if (!w->isEnabled())
            names << w->objectName();
    return names;
}

// One role: the word typed, the journal and report controls it disables, and the RadioGroup1 index
// it sets.
struct RoleCase {
    QString word;
    QStringList journal;
    QStringList reports;
    int productKind;
};

class LoginTest : public kit::ClientTest { };

TEST_F(LoginTest, EachRoleDisablesItsControls)
{
    const RoleCase cases[] = {
        {kFull, {}, {}, 0},
        {"  " + kFullShort + " ", {}, {}, 0},
        {kPlanner,
         {"Button1", "Button2", "Button3", "Button8", "RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4",
          "CBox1", "DBGrid2", "DateT", "N2", "N11"},
         {},
         0},
        {kMaster, {"Button2", "Button3", "N2", "N11"}, {"Button1", "Button2", "Button4", "Button6", "Button7"}, 0},
        {kWarehouse,
         {"Button1", "Button2", "Button3", "N2", "N11"},
         {"Button1", "Button2", "Button4", "Button6", "Button7", "RadioGroup1"},
         1},
    };
    // Each case starts the client fresh and ends with the windows destroyed and the terminated
    // flag cleared, so the cases do not leak into each other.
    for (const RoleCase& c : cases) {
        SCOPED_TRACE(c.word.toStdString());
        startClient();
        bool shown = false;
        login(c.word, [&] {
            shown = true;
            EXPECT_FALSE(Form23->isVisible());
            EXPECT_EQ(Form1->LoginWord, c.word.trimmed());
            EXPECT_EQ(Form1->CurSmena, 1);
            EXPECT_EQ(disabledJournalControls(), c.journal);
            EXPECT_EQ(disabledReportControls(), c.reports);
            EXPECT_EQ(Form18->RadioGroup1->itemIndex(), c.productKind);
            for (pf::Query* q : DataModule6->shiftQueries())
                EXPECT_EQ(q->paramByName("ok").value().toString(), "ta");
        });
        EXPECT_TRUE(shown);
        // Closing the journal closes the login dialog, which ends the client.
        EXPECT_TRUE(pf::Application::terminated());
        EXPECT_FALSE(Form23->isVisible());
        app::destroyWindows();
        pf::Application::resetTerminated();
    }
}

TEST_F(LoginTest, WrongWordsAreRefusedAndMayBeRetried)
{
    startClient();
    // Each word is refused: empty, blank, the planner word in upper case (the match is case
    // sensitive), the master word with an extra letter, and digits. After each, the dialog stays
    // open, the trimmed word is still kept in LoginWord, and N11 stays disabled.
    for (const QString& wrong : {QString(), QString("   "), kPlanner.toUpper(), kMaster + "x", QString("0000")}) {
        messages.expect("Введены неверные данные.", "Ошибка", pf::MsgIcon::Error);
        Form23->Edit1->setText(wrong);
        Form23->Button1->click();
        EXPECT_TRUE(Form23->isVisible());
        EXPECT_FALSE(pf::Application::terminated());
        EXPECT_EQ(Form1->LoginWord, wrong.trimmed());
        EXPECT_FALSE(Form1->N11->menuAction()->isEnabled());
    }
    bool shown = false;
    // After the refusals, a right word still logs in.
    login(kFull, [&] {
        shown = true;
        EXPECT_TRUE(Form1->N11->menuAction()->isEnabled());
    });
    EXPECT_TRUE(shown);
}

// Cancel ends the client without opening any modal window.
TEST_F(LoginTest, CancelEndsTheClient)
{
    startClient();
    Form23->Button2->click();
    EXPECT_TRUE(pf::Application::terminated());
    EXPECT_TRUE(modals.opened().empty());
}

TEST_F(LoginTest, PasswordIsMaskedAndEnterLogsIn)
{
    startClient();
    EXPECT_EQ(Form23->Edit1->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(Form23->Button1->isDefault());
    EXPECT_EQ(Form23->cancelButton(), Form23->Button2);
    // The five-second timer stays idle until the version gate refuses.
    EXPECT_EQ(Form23->Timer1->interval(), 5000);
    EXPECT_FALSE(Form23->Timer1->isActive());
}

// The version gate, run when the login dialog activates; the client is stamped 1 June 2024 07:05:09.
class VersionGateTest : public kit::ClientTest {
protected:
    // The stored row as "d.t", for example "20240601.25509".
    QString stored() { return db->scalar("select d || '.' || t from accounts_dep.ver").toString(); }
};

TEST_F(VersionGateTest, NewerClientRecordsItsStamp)
{
    // 07:05:09 is 7·3600 + 5·60 + 9 = 25509 seconds. The stored row counts as older when its day
    // is earlier, or when the day is the same and the time is not later. That is why 20240531 with
    // 86000 is older: the day is compared first.
    const struct {
        const char* row;
        const char* after;
    } cases[] = {
        {"0, 0", "20240601.25509"},              // the template's first row
        {"20240601, 25509", "20240601.25509"},   // same stamp: nothing to write
        {"20240601, 25000", "20240601.25509"},   // same day, earlier time
        {"20240531, 86000", "20240601.25509"},   // earlier day, later time of day
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        db->exec(QString("update accounts_dep.ver set (d, t) = (%1)").arg(c.row));
        startClient();
        EXPECT_FALSE(pf::Application::terminated());
        EXPECT_EQ(stored(), c.after);
        EXPECT_EQ(Form23->caption(), "Авторизация (build: 20240601.25509)");
        EXPECT_EQ(Form1->BuildDate, 20240601);
        EXPECT_EQ(Form1->BuildTime, 25509);
        EXPECT_EQ(DataModule6->Delim, ".");
        app::destroyWindows();
    }
}

TEST_F(VersionGateTest, OlderClientIsRefusedAndWritesNothing)
{
    // A later day, or the same day one second later (25510), refuses the client. createWindows
    // returns false, the client is terminated, the timer starts and the row is left as it was. The
    // row text with the space removed and the comma turned into a dot is the stored form.
    for (const char* row : {"20240602, 100", "20240601, 25510"}) {
        SCOPED_TRACE(row);
        db->exec(QString("update accounts_dep.ver set (d, t) = (%1)").arg(row));
        messages.expect("Версия программы не соответсвует БД! Запустите программу через 5 мин.", "Ошибка",
                        pf::MsgIcon::Error);
        EXPECT_FALSE(app::createWindows({db->name(), "127.0.0.1"}));
        EXPECT_TRUE(pf::Application::terminated());
        EXPECT_TRUE(Form23->Timer1->isActive());   // ends the client even if the message stays open
        EXPECT_EQ(stored(), QString(row).remove(' ').replace(',', '.'));
        app::destroyWindows();
        pf::Application::resetTerminated();
    }
}

// The timer's handler alone ends the client.
TEST_F(VersionGateTest, TimerEndsTheClient)
{
    startClient();
    Form23->Timer1Timer();
    EXPECT_TRUE(pf::Application::terminated());
}

// With an empty ver table the client writes its own single row. In this case Delim stays empty,
// and FixDelim still turns "1,5" into "1.5".
TEST_F(VersionGateTest, EmptyVersionTableGetsTheClientsRow)
{
    db->exec("delete from accounts_dep.ver");
    startClient();
    EXPECT_FALSE(pf::Application::terminated());
    EXPECT_EQ(stored(), "20240601.25509");
    EXPECT_EQ(db->count("accounts_dep.ver"), 1);
    EXPECT_EQ(DataModule6->Delim, "");
    EXPECT_EQ(DataModule6->FixDelim("1,5"), "1.5");
}

}   // namespace
