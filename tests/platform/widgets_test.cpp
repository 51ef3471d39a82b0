/*
 * Tests pf::ui::digitsOnly, which filters what a QLineEdit accepts, and the fault texts for whole
 * and decimal numbers. Each case feeds the same text three ways, by key presses, by a clipboard
 * paste and by insert. Keys are filtered one at a time; a pasted or inserted text loses its spaces
 * and newlines and is then taken or refused whole. The fixture comes from kit::UiTest, whose
 * messages recorder checks what refuseFirst shows.
 */
#include "kit/core.h"

#include "platform/ui/widgets.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class NumberBoxTest : public kit::UiTest { };

enum class Way { Typed, Pasted, Inserted };

// Brings the text into the box the way a user does.
void enter(QLineEdit& box, Way way, const QString& text)
{
    switch (way) {
    case Way::Typed:
        for (QChar c : text) {
            // Key code 0 with the character as the event text, so each character arrives as its
            // own typed key.
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&box, &key);
        }
        break;
    case Way::Pasted:
        // Paste goes through the real system clipboard, overwriting whatever it held.
        QApplication::clipboard()->setText(text);
        box.paste();
        break;
    case Way::Inserted: box.insert(text); break;   // what a drop or an input method hands the box
    }
}

TEST_F(NumberBoxTest, KeepsDigitsOnlyWhateverWayTheTextArrives)
{
    // Keys are taken one by one; a pasted or dropped text is taken whole or not at all.
    struct Case {
        bool decimals;
        QString before;
        QString arriving;
        QString typed;
        QString pasted;
    };
    // With decimals, a comma becomes a point ("3,5" gives "3.5") and a second point is dropped.
    // Typing drops only the refused characters, so "1e5" types as "15" but pastes as nothing, and
    // "-1" after "5" types as "51" but pastes to leave "5".
    const Case cases[] = {
        {false, "", "8", "8", "8"},
        {false, "1", "2", "12", "12"},
        {false, "", "-3", "3", ""},   // a minus would make hours and defects negative
        {false, "5", "-1", "51", "5"},
        {false, "", "abc", "", ""},
        {false, "", "1.5", "15", ""},
        {false, "", "١٢", "", ""},                 // digits of another script are no number the server reads
        {false, "", " 1 000\n", "1000", "1000"},   // a cell copied from a spreadsheet
        {true, "", "3,5", "3.5", "3.5"},
        {true, "1.5", ".", "1.5", "1.5"},
        {true, "", "-2.5", "2.5", ""},
        {true, "", "1e5", "15", ""},
    };
    for (const Way way : {Way::Typed, Way::Pasted, Way::Inserted})
        for (const Case& c : cases) {
            // A fresh box for every case and way, so no text carries over between them.
            QLineEdit box;
            pf::ui::digitsOnly(&box, c.decimals);
            box.setText(c.before);
            enter(box, way, c.arriving);
            EXPECT_EQ(box.text().toStdString(), (way == Way::Typed ? c.typed : c.pasted).toStdString())
                << "way " << int(way) << ", " << c.arriving.toStdString();
        }
}

TEST_F(NumberBoxTest, ReadOnlyBoxTakesNoKeys)
{
    QLineEdit box;
    pf::ui::digitsOnly(&box);
    // A read-only box with the filter installed still takes no typed keys and stays empty.
    box.setReadOnly(true);
    enter(box, Way::Typed, "7");
    EXPECT_EQ(box.text(), "");
}

TEST_F(NumberBoxTest, FaultsNameTheBoxAndWhatIsWrong)
{
    struct Case {
        bool whole;
        QString text;
        QString fault;
    };
    // wholeNumberFault trims spaces, so " 08 " passes. It refuses "-0" and "+5" as not numbers,
    // and calls a comma fraction not whole. Even twenty-digit texts are judged by sign, as above
    // 32767 or below 0. decimalFault takes a comma or a point but refuses an exponent, nan, a
    // second point and a trailing point.
    const Case cases[] = {
        {true, "8", ""},
        {true, " 08 ", ""},
        {true, "0", ""},
        {true, "32767", ""},
        {true, "abc", "Поле \"Брак\": \"abc\" не число."},
        {true, "-1", "Поле \"Брак\": \"-1\" меньше 0."},
        {true, "-0", "Поле \"Брак\": \"-0\" не число."},
        {true, "-99999999999999999999", "Поле \"Брак\": \"-99999999999999999999\" меньше 0."},
        {true, "2,5", "Поле \"Брак\": \"2,5\" не целое число."},
        {true, "32768", "Поле \"Брак\": \"32768\" больше 32767."},
        {true, "99999999999999999999", "Поле \"Брак\": \"99999999999999999999\" больше 32767."},
        {true, "+5", "Поле \"Брак\": \"+5\" не число."},
        {false, "2.5", ""},
        {false, "2,5", ""},
        {false, "12", ""},
        {false, "-0.5", "Поле \"Брак\": \"-0.5\" меньше 0."},
        {false, "1.2.3", "Поле \"Брак\": \"1.2.3\" не число."},
        {false, "2.", "Поле \"Брак\": \"2.\" не число."},
        {false, "1e5", "Поле \"Брак\": \"1e5\" не число."},
        {false, "nan", "Поле \"Брак\": \"nan\" не число."},
    };
    for (const Case& c : cases)
        EXPECT_EQ((c.whole ? pf::ui::wholeNumberFault("Брак", c.text, 32767) : pf::ui::decimalFault("Брак", c.text))
                      .toStdString(),
                  c.fault.toStdString())
            << c.text.toStdString();
}

TEST_F(NumberBoxTest, TheFirstFaultIsShownAlone)
{
    // refuseFirst returns false when every text is empty. Otherwise it shows only the first
    // non-empty text as an error, titled Ошибка, and returns true.
    EXPECT_FALSE(pf::ui::refuseFirst({QString(), QString()}));
    messages.expect("второе", "Ошибка", pf::MsgIcon::Error);
    EXPECT_TRUE(pf::ui::refuseFirst({QString(), "второе", "третье"}));
    EXPECT_EQ(messages.shown().size(), 1u);
}

}   // namespace
