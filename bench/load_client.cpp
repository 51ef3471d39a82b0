// One client of the load run (scripts/load): a foreman's day repeated through
// the windows' own code against a plant database for a given time, or the
// planner who rebuilds the month meanwhile. Each action's time and outcome
// go to a file; --report reads every client's file, prints the figures per
// action and checks that every timesheet cell equals its journal rows and
// that no scratch row is left.
//
//   load_client --database DB --seconds S --seed K --out FILE [--rebuilder] [--think-ms M]
//   load_client --database DB --report DIR
#include "app/build_stamp.h"
#include "app/journal_window.h"
#include "app/login_dialog.h"
#include "app/startup.h"
#include "build_constants.h"
#include "catalogues/nomenclature_group_list.h"
#include "catalogues/price_list.h"
#include "catalogues/worker_list.h"
#include "data/data_module.h"
#include "domain/month_rebuild.h"
#include "journal/hours_dialog.h"
#include "journal/shift_position_dialog.h"
#include "utility/utility_entry_dialog.h"
#include "utility/utility_journal_window.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/handler.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

namespace {

// Settings of one run; each field keeps its default unless parse finds its flag, and with both out
// and report empty main refuses to start.
struct Options {
    QString database = QStringLiteral("tabel_load");
    QString server = QStringLiteral("127.0.0.1");
    int seconds = 30;
    quint32 seed = 1;
    int thinkMs = 400;
    QString out;
    QString report;
    bool rebuilder = false;
};

// Reads flags from args[1] on; a flag with a value consumes the next argument and unknown
// arguments are skipped. Numbers that fail to parse become 0 through toInt/toUInt, so "--seconds
// x" gives a run with no time left.
Options parse(const QStringList& args)
{
    Options o;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // next is empty past the last argument, so a trailing "--out" leaves out empty and main
        // stops with its usage error.
        const QString next = i + 1 < args.size() ? args[i + 1] : QString();
        if (a == QLatin1String("--database"))
            o.database = next, ++i;
        else if (a == QLatin1String("--server"))
            o.server = next, ++i;
        else if (a == QLatin1String("--seconds"))
            o.seconds = next.toInt(), ++i;
        else if (a == QLatin1String("--seed"))
            o.seed = next.toUInt(), ++i;
        else if (a == QLatin1String("--think-ms"))
            o.thinkMs = next.toInt(), ++i;
        else if (a == QLatin1String("--out"))
            o.out = next, ++i;
        else if (a == QLatin1String("--report"))
            o.report = next, ++i;
        else if (a == QLatin1String("--rebuilder"))
            o.rebuilder = true;
    }
    return o;
}

// Refusals a foreman meets in ordinary work beside others: not faults.
bool isRefusal(const QString& text)
{
    // Matched as substrings of the box texts the windows show; timed counts a match as "refused",
    // never as "error".
    return text.contains(QStringLiteral("уже заведена")) ||
        text.contains(QStringLiteral("изменил другой пользователь, пока")) ||
        text.contains(QStringLiteral("удалил другой пользователь"));
}

// Answers every question with "Да" and keeps the error boxes of the action
// under way.
class Recorder : public pf::MessageService {
public:
    // A box counts as the action's error by its Error icon or its error caption; a YesNo question
    // gets Yes so every confirmation goes ahead, and anything else gets Ok.
    pf::MsgResult show(const QString& text, const QString& caption, pf::MsgIcon icon, pf::MsgButtons buttons) override
    {
        if (icon == pf::MsgIcon::Error || caption == QLatin1String("Ошибка"))
            boxes << text;
        return buttons == pf::MsgButtons::YesNo ? pf::MsgResult::Yes : pf::MsgResult::Ok;
    }
    // Cleared by timed at the start of each action, so it holds only the boxes shown since then.
    QStringList boxes;
};

// Acts inside the modal windows by their object names.
class Modals {
public:
    using Handler = std::function<pf::ModalResult()>;
    // Replaces any earlier handler for the same form name; handlers stay registered after use, so
    // a later action re-arms the forms it needs.
    void on(const QString& form, Handler h) { handlers_[form] = std::move(h); }
    pf::ModalResult run(pf::Form& form)
    {
        const auto it = handlers_.find(form.objectName());
        // A modal window with no handler closes at once with Cancel.
        if (it == handlers_.end())
            return pf::ModalResult::Cancel;
        // Called through a copy, so the handler stays alive even if, while it runs, it replaces
        // its own entry through on().
        const Handler h = it->second;
        return h();
    }

private:
    std::map<QString, Handler> handlers_;
};

class Client {
public:
    // Installs the recorder as the message service and the modal driver on this object, so every
    // box and modal window the application code shows goes through it; both keep `this`, and run
    // destroys the windows before returning.
    explicit Client(const Options& o) : o_(o), random_(o.seed), out_(o.out)
    {
        out_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
        pf::setMessageService(&recorder_);
        pf::setModalDriver([this](pf::Form& f) { return modals_.run(f); });
    }

    // Starts the windows, reads the ids it will pick from, then either rebuilds the month in a
    // loop or logs in as a foreman. When the journal window Form1 is shown modally after the
    // login, its handler runs the whole foreman loop inside that click and then closes it with
    // Cancel.
    int run()
    {
        // The run works on a copy of the plant database: no older client's
        // stamp there may turn this one away at the version gate.
        setBuildStampTexts("Dec 31 2099", "23:59:59");
        if (!app::createWindows({o_.database, o_.server})) {
            // The recorder's boxes hold the error boxes shown while the windows started, joined
            // into one line.
            std::fprintf(stderr, "load_client: the client did not start: %s\n", qPrintable(recorder_.boxes.join("; ")));
            return 2;
        }
        // Needs DataModule6, which createWindows made.
        readPlant();
        if (workers_.isEmpty() || operations_.isEmpty()) {
            std::fprintf(stderr, "load_client: the database has no workers or no priced operations\n");
            return 2;
        }
        // Started after setup, so --seconds counts only the work loops.
        deadline_.start();
        if (o_.rebuilder) {
            rebuildLoop();
        } else {
            // Puts the application's today inside the five-day window readPlant chose, so the
            // windows open on days that have journal rows.
            pf::Application::setToday(day());
            modals_.on(QStringLiteral("Form1"), [this] {
                foremanLoop();
                return pf::ModalResult::Cancel;
            });
            Form23->Edit1->setText(QString::fromLatin1(build::kWordFullLong));
            Form23->Button1->click();
        }
        // Closed before the windows are destroyed, so every timed record is on disk even if
        // teardown fails.
        out_.close();
        app::destroyWindows();
        return 0;
    }

private:
    // Seconds go to milliseconds in qint64; 30 gives 30000 ms.
    bool timeLeft() const { return deadline_.elapsed() < qint64(o_.seconds) * 1000; }
    // Uniform in [0, n); 0 for n <= 0. Callers index only lists run checked as non-empty, or
    // groups_ after utilityEntry checks it.
    int pick(int n) { return n <= 0 ? 0 : int(random_.bounded(quint32(n))); }
    // lastDay_ or one of the four days before it; a lastDay_ of the 12th gives the 8th to the
    // 12th.
    QDate day() { return lastDay_.addDays(-pick(5)); }
    // Sleeps thinkMs/2 plus 0..thinkMs; 400 gives 200 to 600 ms, 400 on average.
    void think() { QThread::msleep(o_.thinkMs / 2 + pick(o_.thinkMs + 1)); }

    // Runs an action and writes its time and outcome; error boxes shown
    // during it are its errors, refusals of ordinary work are counted apart.
    void timed(const char* action, const std::function<void()>& body)
    {
        // Boxes from steps before the action, such as picking a worker, are not counted against
        // it.
        recorder_.boxes.clear();
        QElapsedTimer t;
        t.start();
        QString failure;
        try {
            body();
        } catch (const std::exception& e) {
            // An exception ends the body and its text becomes the failure, so the action is
            // written as an error instead of ending the client.
            failure = QString::fromLocal8Bit(e.what());
        }
        const double ms = t.nsecsElapsed() / 1e6;
        QString outcome = QStringLiteral("ok");
        // The first box that is not a refusal becomes the failure and ends the scan; refusals
        // before it only set "refused", which an error then overrides.
        for (const QString& box : std::as_const(recorder_.boxes)) {
            if (isRefusal(box)) {
                outcome = QStringLiteral("refused");
            } else {
                failure = box;
                break;
            }
        }
        if (!failure.isEmpty())
            outcome = QStringLiteral("error");
        // Tabs and newlines become spaces so each record stays one line of four tab-separated
        // fields, as report splits it.
        failure.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        QTextStream(&out_) << action << '\t' << QString::number(ms, 'f', 3) << '\t' << outcome << '\t' << failure
                           << '\n';
        // Flushed per action, so the file holds every finished action even if the client dies
        // later.
        out_.flush();
    }

    void readPlant()
    {
        pf::Query q;
        q.setConnection(DataModule6->ADO_DB);
        // Collects the first column of every row as ids; value takes a zero-based row, hence
        // recNo() - 1.
        const auto ids = [&q](const QString& sql) {
            QVector<qint64> out;
            q.close();
            q.setSql(sql);
            q.open();
            for (q.first(); !q.eof(); q.next())
                out << q.value(q.recNo() - 1, 0).toLongLong();
            q.close();
            return out;
        };
        // A crowd of foremen works on a few workers, so their edits cross.
        workers_ = ids(QStringLiteral("select id from accounts_dep.person order by id limit 40"));
        // Only operations outside the same reserved range onOrdinaryRow skips and with a positive
        // price, so a new position can be priced.
        operations_ = ids(QStringLiteral(
            "select o.id from accounts_dep.oper o where o.id not between 7777 and 7782 and exists (select 1 "
            "from accounts_dep.norm n where n.o_id = o.id and n.price > 0) order by o.id "
            "limit 60"));
        groups_ = ids(QStringLiteral("select id from cmn_classifier.item where id_level = 2 and b_excluded = 0 "
                                     "order by id limit 10"));
        // coalesce gives today's date when the journal has no shift rows yet.
        q.setSql(QStringLiteral("select coalesce(max(data), current_date) from accounts_dep.smena where smena > 0"));
        q.open();
        lastDay_ = q.value(0, 0).toDate();
        q.close();
        // Five days, all in one month, so that the rebuilds meet the saves.
        if (lastDay_.day() < 5)
            lastDay_ = QDate(lastDay_.year(), lastDay_.month(), 5);
    }

    // Arms the worker picker Form5 before clicking the opener, because the click runs the modal
    // window at once through Modals::run. With hours, Form132 is armed too before the picker's
    // Button2 is pressed, so the hours dialog that may follow gets them.
    void chooseWorker(QPushButton* opener, qint64 id, const char* hours = nullptr)
    {
        modals_.on(QStringLiteral("Form5"), [this, id, hours] {
            DataModule6->Workers->locate(QStringLiteral("id"), id);
            if (hours)
                modals_.on(QStringLiteral("Form132"), [hours] {
                    Form132->Edit1->setText(QString::fromLatin1(hours));
                    Form132->Button1->click();
                    return pf::ModalResult::None;
                });
            Form5->Button2->click();
            return pf::ModalResult::None;
        });
        opener->click();
    }

    // Sets the journal's date and calls its change handler itself, then checks one of the four
    // shift buttons at random.
    void selectDateAndShift()
    {
        Form1->DateT->setDate(day());
        Form1->DateTChange();
        QRadioButton* shifts[] = {Form1->RadioButton1, Form1->RadioButton2, Form1->RadioButton3, Form1->RadioButton4};
        shifts[pick(4)]->setChecked(true);
    }

    // Moves the journal to one of its ordinary positions; false when none.
    bool onOrdinaryRow()
    {
        pf::Query* q = Form1->CurQuery;
        if (!q || !q->active() || q->isEmpty())
            return false;
        for (int tries = 0; tries < 5; ++tries) {
            // Record numbers start at 1, so 1 + pick(count) ranges over 1..count.
            q->setRecNo(1 + pick(q->recordCount()));
            const qint64 op = q->fieldByName(QStringLiteral("o_id")).asLargeInt();
            if (op < 7777 || op > 7782)   // the reserved kinds are helpers' pay and utility work
                return true;
        }
        // After five reserved rows in a row the action is skipped, not forced.
        return false;
    }

    // Arms the position dialog Form11 and opens it from the journal; the handler picks a worker
    // and an operation, fills random quantities, times only the save, and on half the saves goes
    // on to pay a helper 4 hours.
    void newPosition()
    {
        modals_.on(QStringLiteral("Form11"), [this] {
            chooseWorker(Form11->Button3, workers_[pick(workers_.size())]);
            const qint64 op = operations_[pick(operations_.size())];
            modals_.on(QStringLiteral("Form4"), [op] {
                DataModule6->Oper->locate(QStringLiteral("id"), op);
                Form4->Button2->click();
                return pf::ModalResult::None;
            });
            Form11->Button4->click();
            if (Form11->Edit1->text().isEmpty() || Form11->Edit2->text().isEmpty()) {
                Form11->Button2->click();   // the picker did not offer them: nothing to save
                return pf::ModalResult::Cancel;
            }
            // Quantity 1..20, and 1..8 for the field Edit6Exit is then called on.
            Form11->Edit3->setText(QString::number(1 + pick(20)));
            Form11->Edit6->setText(QString::number(1 + pick(8)));
            if (Form11->Edit5->isEnabled())   // a painting operation names its colour
                Form11->Edit5->setText(QString::number(1 + pick(9)));
            Form11->Edit6Exit();
            timed("save", [] { Form11->Button1->click(); });
            // A disabled save button is taken as a finished save; otherwise, or on the other half,
            // the dialog closes with Cancel.
            if (!Form11->Button1->isEnabled() && pick(2) == 0) {   // saved: pay a helper of it
                Form11->CheckBox1->setChecked(true);
                chooseWorker(Form11->Button5, workers_[pick(workers_.size())], "4");
                timed("helpers", [] { Form11->Button6->click(); });
                return pf::ModalResult::Ok;
            }
            Form11->Button2->click();
            return pf::ModalResult::Cancel;
        });
        Form1->Button1->click();
    }

    // Edits a random ordinary row of the journal through Form11; only the save click is timed.
    void changePosition()
    {
        if (!onOrdinaryRow())
            return;
        modals_.on(QStringLiteral("Form11"), [this] {
            Form11->Edit3->setText(QString::number(1 + pick(20)));
            Form11->Edit4->setText(QStringLiteral("0"));   // no more defects than the new quantity
            Form11->Edit6->setText(QString::number(1 + pick(8)));
            // One change in three also moves the position to another worker.
            if (pick(3) == 0)
                chooseWorker(Form11->Button3, workers_[pick(workers_.size())]);
            timed("change", [] { Form11->Button1->click(); });
            Form11->Button2->click();
            return pf::ModalResult::Cancel;
        });
        Form1->Button2->click();
    }

    // The recorder answers Yes to any question the delete asks.
    void deletePosition()
    {
        if (onOrdinaryRow())
            timed("delete", [] { Form1->Button3->click(); });
    }

    // Arms two levels deep before the click: the journal's Button5 opens Form25, whose Button5
    // opens the entry dialog Form24, which picks a worker, a group when there are any, and saves a
    // utility row.
    void utilityEntry()
    {
        modals_.on(QStringLiteral("Form25"), [this] {
            modals_.on(QStringLiteral("Form24"), [this] {
                chooseWorker(Form24->Button3, workers_[pick(workers_.size())]);
                if (!groups_.isEmpty()) {
                    const qint64 group = groups_[pick(groups_.size())];
                    modals_.on(QStringLiteral("Form26"), [group] {
                        Form26->item->locate(QStringLiteral("id"), group);
                        Form26->Button3->click();
                        return pf::ModalResult::None;
                    });
                    Form24->Button4->click();
                }
                // Always the first kind of the reserved range.
                Form24->chooseKind(7777);
                Form24->Edit6->setText(QString::number(1 + pick(8)));
                timed("utility", [] { Form24->Button1->click(); });
                return pf::ModalResult::Cancel;
            });
            Form25->Button5->click();
            return pf::ModalResult::Cancel;
        });
        Form1->Button5->click();
    }

    // Rolls 0..99 each round: 30% reread, 30% new position, 15% change, 10% delete, 10% utility
    // entry, 5% timesheet.
    void foremanLoop()
    {
        while (timeLeft()) {
            selectDateAndShift();
            const int roll = pick(100);
            if (roll < 30)
                timed("reread", [] { Form1->Button8->click(); });
            else if (roll < 60)
                newPosition();
            else if (roll < 75)
                changePosition();
            else if (roll < 85)
                deletePosition();
            else if (roll < 95)
                utilityEntry();
            else
                timed("timesheet", [this] {
                    // Form19 closes at once with Cancel, so the timing covers building and opening
                    // the timesheet.
                    modals_.on(QStringLiteral("Form19"), [] { return pf::ModalResult::Cancel; });
                    Form1->N13->trigger();
                });
            think();
        }
    }

    // Rebuilds shift rows and then utility rows of lastDay_'s month, the month foremen save into,
    // every 1 to 2 seconds until the deadline.
    void rebuildLoop()
    {
        while (timeLeft()) {
            timed("rebuild", [this] {
                pf::guarded([this] {
                    rebuild::shiftRows(*DataModule6, lastDay_.month(), lastDay_.year());
                    rebuild::utilityRows(*DataModule6, lastDay_.month(), lastDay_.year());
                });
            });
            QThread::msleep(1000 + pick(1000));
        }
    }

    Options o_;
    // Seeded from --seed, so clients with different seeds make different choices.
    QRandomGenerator random_;
    QFile out_;
    Recorder recorder_;
    Modals modals_;
    QElapsedTimer deadline_;
    QVector<qint64> workers_, operations_, groups_;
    QDate lastDay_;
};

// --- the report -------------------------------------------------------------

double percentile(QVector<double> v, double p)
{
    // Nearest-rank percentile; an empty list gives 0.
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    // Index ceil(p * n) - 1, clamped into range: for 10 values p 0.95 gives index 9, the largest,
    // and p 0.5 gives index 4, the lower of the two middle values.
    const int at = std::clamp(int(std::ceil(p * v.size())) - 1, 0, int(v.size()) - 1);
    return v[at];
}

// Cells that differ from the sum of their journal rows, over every month the
// journals touch in the last two months of data, both families.
qint64 wrongCells(pf::Connection& c)
{
    QStringList days;
    // Thirty-one (n, dN) pairs, so the lateral values turn the day columns d1..d31 into one row
    // per day with its number.
    for (int d = 1; d <= 31; ++d)
        days << QStringLiteral("(%1, d%1)").arg(d);
    const QString cells = QStringLiteral("cross join lateral (values ") + days.join(QStringLiteral(", ")) +
        QStringLiteral(") v(n, cell)");
    // bounds starts at the first day of the month before the latest journal month. j sums journal
    // time per worker, shift and day, and helper counts per worker, kind, night, item and day; c
    // sums timesheet cells by the same key, with kind, night and item zero on shift rows. The full
    // join counts keys whose sums differ, a missing side being 0, or whose cell appears more than
    // once.
    const QString sql =
        QStringLiteral(
            "with bounds as (select date_trunc('month', max(data))::date - interval '1 month' as since from "
            "accounts_dep.smena),\n"
            "j as (select w_id, smena, 0 as i_type, 0 as i_night, 0 as id_nom, extract(month from data)::int m, "
            "extract(year from data)::int y, extract(day from data)::int n, sum(\"time\")::int t from accounts_dep.smena, "
            "bounds where data >= since and smena > 0 group by 1, 2, 6, 7, 8\n"
            " union all select id_p::int, 0, id_o::int, i_night, id_nom, extract(month from d_date)::int, "
            "extract(year from d_date)::int, extract(day from d_date)::int, sum(cnt)::int from accounts_dep.fatigue, "
            "bounds where d_date >= since group by 1, 3, 4, 5, 6, 7, 8),\n"
            "c as (select w_id, smena, case when smena > 0 then 0 else i_type end as i_type, case when smena > 0 then 0 "
            "else i_night end as i_night, case when smena > 0 then 0 else id_nom end as id_nom, month m, year y, n, "
            "sum(cell)::int t, count(*) k from accounts_dep.h_tabel ") +
        cells +
        QStringLiteral(", bounds where make_date(year, month, 1) >= since and cell is not null "
                       "group by 1, 2, 3, 4, 5, 6, 7, 8)\n"
                       "select count(*) from j full join c using (w_id, smena, i_type, i_night, id_nom, m, y, n) "
                       "where coalesce(j.t, 0) <> coalesce(c.t, 0) or coalesce(c.k, 1) > 1");
    pf::Query q;
    q.setConnection(&c);
    q.setSql(sql);
    q.open();
    return q.value(0, 0).toLongLong();
}

// Reads every client's file, prints count, median, p95, errors and refusals per action and each
// error text with its count, then checks the database; returns 1 when there was any error, scratch
// row or wrong cell, 0 otherwise. Refusals never fail the run.
int report(const Options& o)
{
    struct Figures {
        QVector<double> ms;
        int errors = 0, refused = 0;
    };
    std::map<QString, Figures> byAction;
    std::map<QString, int> errorTexts;   // "action: text" and how often
    qint64 actions = 0, errors = 0;
    const QDir dir(o.report);
    // Only files named *.tsv are read, so each client's --out must end in .tsv; a file that will
    // not open is skipped.
    for (const QString& name : dir.entryList({QStringLiteral("*.tsv")}, QDir::Files)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QStringList p = in.readLine().split(QLatin1Char('\t'));
            // Lines with fewer than three fields are skipped; a missing fourth field gives an
            // empty error text.
            if (p.size() < 3)
                continue;
            Figures& fig = byAction[p[0]];
            fig.ms << p[1].toDouble();
            ++actions;
            if (p[2] == QLatin1String("error")) {
                ++fig.errors;
                ++errors;
                ++errorTexts[p[0] + QStringLiteral(": ") + p.value(3)];
            } else if (p[2] == QLatin1String("refused")) {
                ++fig.refused;
            }
        }
    }
    std::printf("%-10s %8s %10s %10s %8s %8s\n", "action", "count", "median ms", "p95 ms", "errors", "refused");
    // std::map keeps the actions in name order, so the table is the same for the same files.
    for (const auto& [action, fig] : byAction)
        std::printf("%-10s %8d %10.1f %10.1f %8d %8d\n", qPrintable(action), int(fig.ms.size()),
                    percentile(fig.ms, 0.5), percentile(fig.ms, 0.95), fig.errors, fig.refused);
    for (const auto& [text, count] : errorTexts)
        std::printf("error x%d: %s\n", count, qPrintable(text));

    pf::Connection c;
    // Opens its own connection with the data module's session settings, since no windows are made
    // in report mode.
    c.setSessionSettings(TDataModule6::sessionSettings());
    c.setConnectionString(app::connectionString(o.database, o.server));
    c.open();
    const qint64 wrong = wrongCells(c);
    pf::Query q;
    q.setConnection(&c);
    q.setSql(QStringLiteral("select (select count(*) from accounts_dep.person_temp) + (select count(*) from "
                            "accounts_dep.painting_temp)"));
    q.open();
    const qint64 scratch = q.value(0, 0).toLongLong();
    q.close();
    if (scratch > 0)
        std::printf("scratch rows left: %lld\n", scratch);
    // Scratch rows are added to the error count.
    std::printf("%lld actions, %lld errors, %lld wrong cells\n", actions, errors + scratch, wrong);
    return errors + scratch + wrong == 0 ? 0 : 1;
}

}   // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    pf::Application::ensureUtf8Text();   // after Qt, which sets the locale from the environment
    // Closing the client's windows one after another must not end the application.
    application.setQuitOnLastWindowClosed(false);
    const Options o = parse(QApplication::arguments());
    // A DbError from either path ends the run with 2; any other exception is not caught here.
    try {
        if (!o.report.isEmpty())
            return report(o);
        if (o.out.isEmpty()) {
            std::fprintf(stderr, "load_client: --out FILE or --report DIR is needed\n");
            return 2;
        }
        Client client(o);
        return client.run();
    } catch (const pf::DbError& e) {
        std::fprintf(stderr, "load_client: %s\n", qPrintable(e.message()));
        return 2;
    }
}
