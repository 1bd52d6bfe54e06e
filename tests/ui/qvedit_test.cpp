/*
 * Drives the edit controls TqvEdit, TqvHole and TqvDatum directly: a test sets text or a typed
 * value, clicks an embedded button or sends a key, then compares the text, the choice list, the
 * geometry or what was handed to a hook. Most edits are never shown, which is why visibility is
 * often checked through isHidden(). The URL opener, the clock, the file chooser and SprachFlag are
 * shared by the whole process. Oeffner and Uhr replace the first two for the length of a scope,
 * while tests that change the chooser or SprachFlag put them back by hand.
 */
#include "base/Dateidialoge.h"
#include "base/Sprache.h"
#include "base/oDates.h"
#include "platform/shell.h"
#include "support/modal_runner.h"
#include "ui/qvBitBtn.h"
#include "ui/qvDatum.h"
#include "ui/qvEdit.h"

#include <QCalendarWidget>
#include <QFile>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace qvedit_test {

namespace {

// Catches what the desktop would be asked to open.
struct Oeffner
{
    // The installed lambda captures this, so the object must stay where it is and outlive the
    // clicks it listens to.
    Oeffner()
    {
        // Returning true reports the address as opened, while nothing reaches the real desktop.
        qdplatform::shell::setUrlOpener([this](const QUrl &u) {
            geoeffnet << u.toString();
            return true;
        });
    }
    // An empty function takes the lambda out again; otherwise a later opening would write into a
    // destroyed list.
    ~Oeffner() { qdplatform::shell::setUrlOpener({}); }
    QStringList geoeffnet;
};

// A fixed "now" for the date toolkit.
struct Uhr
{
    // The time is captured by value, so the clock stands still and a test cannot change its result
    // by running over midnight.
    explicit Uhr(const QDateTime &jetzt)
    {
        oDates().setClock([jetzt] { return jetzt; });
    }
    // The clock is shared, so it must be cleared before the next test asks for today.
    ~Uhr() { oDates().setClock({}); }
};

// sendEvent delivers before it returns, so the events can live on the stack and the effect can be
// checked on the next line. The widget needs no focus.
void taste(QWidget *w, int key, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QKeyEvent druck(QEvent::KeyPress, key, mod);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, key, mod);
    QApplication::sendEvent(w, &los);
}

// Builds the expected text with the same picture the date edit uses, so the step tests compare
// dates and not one fixed notation.
QString datum(int d, int m, int y)
{
    return oDates().DMYtoDateString(TqvDatum::DatumsBild, d, m, y);
}

} // namespace

TEST(TqvEdit, TypedValuesAreWrittenWithTheirPictureMask)
{
    struct Fall
    {
        qveditdatatype typ;
        QString maske;
        double wert;
        QString text;
        QString maskeDanach;
    };
    // An empty mask comes back as the default of the type, and a given one is normalised: "999.9"
    // becomes "###.#". That mask leaves one decimal, so 12.25 is shown as 12,3. The default for
    // dtInteger has eight places, yet the nine digits of 123456789 are written in full and the
    // mask stays as it was.
    const Fall faelle[] = {
        {dtInteger, QString(), 42, QStringLiteral("42"), QStringLiteral("########")},
        {dtInteger, QString(), 123456789, QStringLiteral("123456789"), QStringLiteral("########")},
        {dtInteger, QString(), -17, QStringLiteral("-17"), QStringLiteral("########")},
        {dtByte, QString(), 7, QStringLiteral("7"), QStringLiteral("###")},
        {dtDouble, QString(), 1234.5, QStringLiteral("1234,50"), QStringLiteral("########.##")},
        {dtDouble, QString(), -5, QStringLiteral("-5,00"), QStringLiteral("########.##")},
        {dtSingle, QStringLiteral("999.9"), 12.25, QStringLiteral("12,3"), QStringLiteral("###.#")},
        {dtExtended, QString(), 0.5, QStringLiteral("0,50"), QStringLiteral("########.##")},
    };
    for (const Fall &f : faelle) {
        TqvEdit e;
        // The type is set before the mask, so that an empty mask is filled with the default of
        // this type.
        e.setDataType(f.typ);
        e.setPictureMask(f.maske);
        // The casts pick the SetValue overload that belongs to the type; without them each row
        // would go through the one for double.
        switch (f.typ) {
        case dtInteger:
            e.SetValue(int32_t(f.wert));
            break;
        case dtByte:
            e.SetValue(uint8_t(f.wert));
            break;
        case dtSingle:
            e.SetValue(float(f.wert));
            break;
        case dtExtended:
            e.SetValue(static_cast<long double>(f.wert));
            break;
        default:
            e.SetValue(f.wert);
            break;
        }
        EXPECT_EQ(e.text(), f.text) << f.wert;
        EXPECT_EQ(e.PictureMask(), f.maskeDanach) << f.wert;
        // What is shown reads back as the shown number.
        EXPECT_DOUBLE_EQ(double(TqvEdit::LeseDezimal(e.text())),
                         QLocale::c().toDouble(QString(f.text).replace(u',', u'.')))
            << f.wert;
    }
}

// A text edit given a number shows it as the UI language writes it and reads either point back.
TEST(TqvEdit, TextTypeNumbersShowTheDecimalCommaAndReadBothPoints)
{
    // The language flag is global and other tests expect the decimal comma, so the value found
    // here is put back after the loop.
    const uint8_t sprache = SprachFlag;
    struct Fall
    {
        uint8_t sprache;
        double wert;
        // Flag 1 writes 32.28 as "32,28" and flag 0 as "32.28". No mask pads a text edit, so 140
        // stays "140" and gets no decimals.
        const char *text;
    } faelle[] = {{1, 32.28, "32,28"}, {1, -0.5, "-0,5"}, {1, 140, "140"}, {0, 32.28, "32.28"}};
    for (const Fall &f : faelle) {
        SprachFlag = f.sprache;
        TqvEdit e;
        ASSERT_EQ(e.DataType(), dtString);
        e.SetValue(f.wert);
        EXPECT_EQ(e.text(), QLatin1String(f.text)) << f.wert;
        double d = 0;
        e.GetValueX(d);
        EXPECT_DOUBLE_EQ(d, f.wert) << f.text;
    }
    SprachFlag = sprache;
    // Reading does not depend on the notation in use: with one and the same language, comma and
    // point give the same number, for double and for float.
    for (const char *eingabe : {"21,03", "21.03"}) {
        TqvEdit e;
        e.setText(QLatin1String(eingabe));
        double d = 0;
        e.GetValueX(d);
        EXPECT_DOUBLE_EQ(d, 21.03) << eingabe;
        float s = 0;
        e.GetValueX(s);
        EXPECT_FLOAT_EQ(s, 21.03f) << eingabe;
    }
}

// A dtChar edit ignores numbers, so the old "x" survives SetValue(5). A character replaces the
// text, and a null character empties it.
TEST(TqvEdit, CharTypeWritesNothing)
{
    TqvEdit e;
    e.setText(QStringLiteral("x"));
    e.setDataType(dtChar);
    e.SetValue(int32_t(5));
    EXPECT_EQ(e.text(), QStringLiteral("x"));
    e.SetValue(QChar(u'Q'));
    EXPECT_EQ(e.text(), QStringLiteral("Q"));
    e.SetValue(QChar());
    EXPECT_EQ(e.text(), QString());
}

TEST(TqvEdit, SameDoubleTwiceKeepsTheUsersWriting)
{
    TqvEdit d;
    d.setDataType(dtDouble);
    d.SetValue(1.5);
    EXPECT_EQ(d.text(), QStringLiteral("1,50"));
    d.setText(QStringLiteral("1,50"));
    // Text and number already agree here, so this only shows that a repeated value does no harm;
    // the dtExtended part below is the stricter check.
    d.SetValue(1.5);
    EXPECT_EQ(d.text(), QStringLiteral("1,50"));
    d.SetValue(2.0);
    EXPECT_EQ(d.text(), QStringLiteral("2,00"));

    TqvEdit x;
    x.setDataType(dtExtended);
    x.SetValue(static_cast<long double>(1.5));
    // The first test shows dtExtended writing two decimals, so a second write would turn this into
    // "1,50". That "1,5" survives shows that an unchanged value leaves the text alone.
    x.setText(QStringLiteral("1,5"));
    x.SetValue(static_cast<long double>(1.5));
    EXPECT_EQ(x.text(), QStringLiteral("1,5"));
}

// A text is read as a whole or not at all: "1a" gives 0, not 1, and a second comma or point also
// gives 0. Blanks around the number and a trailing comma are accepted, so " 3,5 " gives 3.5 and
// "7," gives 7.
TEST(TqvEdit, DecimalTextsAreRead)
{
    struct Fall
    {
        QString text;
        double wert;
    };
    const Fall faelle[] = {
        {QStringLiteral("1,05"), 1.05},
        {QStringLiteral("-1,5"), -1.5},
        {QStringLiteral("-0,5"), -0.5},
        {QStringLiteral("7,"), 7},
        {QStringLiteral("1a"), 0},
        {QStringLiteral("1,2,3"), 0},
        {QStringLiteral("12.25"), 12.25},
        {QStringLiteral(" 3,5 "), 3.5},
        {QString(), 0},
        {QStringLiteral("********"), 0},
        {QStringLiteral("1.2.3"), 0},
    };
    for (const Fall &f : faelle) {
        TqvEdit e;
        e.setDataType(dtDouble);
        e.setText(f.text);
        // Starts at a value no row expects, so a call that left the variable untouched would be
        // noticed. The return value is 0 for unreadable texts too and therefore does not tell them
        // from a real zero.
        double d = -99;
        EXPECT_EQ(e.GetValueX(d), 0);
        EXPECT_DOUBLE_EQ(d, f.wert) << f.text.toStdString();
    }
}

TEST(TqvEdit, WholeNumbersAreRead)
{
    struct Fall
    {
        qveditdatatype typ;
        QString text;
        int32_t wert;
    };
    // Trailing letters give 0 instead of the leading digits. 99999999999 does not fit into 32 bits
    // and also gives 0, neither a wrapped nor a clipped number.
    const Fall faelle[] = {
        {dtInteger, QStringLiteral("42"), 42},         {dtInteger, QStringLiteral("-7"), -7},
        {dtInteger, QStringLiteral("4x"), 0},          {dtInteger, QStringLiteral("********"), 0},
        {dtLongint, QStringLiteral("99999999999"), 0},
    };
    for (const Fall &f : faelle) {
        TqvEdit e;
        e.setDataType(f.typ);
        e.setText(f.text);
        // Minus one is expected by no row, so the zeros below must have been written by the call.
        int32_t v = -1;
        e.GetValueX(v);
        EXPECT_EQ(v, f.wert) << f.text.toStdString();
    }
    TqvEdit b;
    b.setDataType(dtByte);
    // 200 lies above 127, so it would come back negative if the byte were treated as signed on the
    // way.
    b.SetValue(uint8_t(200));
    uint8_t by = 0;
    b.GetValueX(by);
    EXPECT_EQ(by, 200);
}

// With MitNull the edit shows each 0 as Ø, and GetValue turns it back, so callers get the plain
// digits. Code that takes text() directly sees the Ø.
TEST(TqvEdit, SlashedZerosShowAndReadBack)
{
    TqvEdit e;
    e.MitNull = true;
    e.SetValue(QStringLiteral("DL0ABC 100"));
    EXPECT_EQ(e.text(), QStringLiteral("DLØABC 1ØØ"));
    QString s;
    e.GetValue(s);
    EXPECT_EQ(s, QStringLiteral("DL0ABC 100"));
    // The length limits the converted text: the first four characters of "DL0ABC 100" are "DL0A".
    e.GetValue(s, 4);
    EXPECT_EQ(s, QStringLiteral("DL0A"));
}

TEST(TqvEdit, CharReadingSkipsBlanksAndNuls)
{
    TqvEdit e;
    // The NUL is added as a QChar, because a NUL inside a plain string literal would be easy to
    // lose as a terminator.
    e.setText(QString(QChar(0)) + QStringLiteral("  ab  "));
    QChar c;
    e.GetValue(c);
    EXPECT_EQ(c, QChar(u'a'));
    e.setText(QStringLiteral("   "));
    // c still holds the 'a' from before, so a null character here means that a text of blanks
    // resets the variable.
    e.GetValue(c);
    EXPECT_TRUE(c.isNull());
}

TEST(TqvEdit, ChoiceListKeepsTwentyNewestFirst)
{
    TqvEdit e;
    e.AddAuswahl(QStringLiteral("   "));
    EXPECT_EQ(e.auswahlBox(), nullptr) << "a blank entry needs LeerErlaubt";

    e.AddAuswahl(QStringLiteral("eintrag 1"));
    ASSERT_NE(e.auswahlBox(), nullptr);
    EXPECT_EQ(e.btnauswahlbox, nullptr) << "one entry: no choice button";

    // Together with the first entry this makes 21, one more than the list keeps, so "eintrag 1"
    // falls off the end. The choice button appears on the way, since there is now more than one
    // entry to choose from.
    for (int i = 2; i <= 21; ++i)
        e.AddAuswahl(QStringLiteral("eintrag %1").arg(i));
    QStringList l = e.Auswahl();
    ASSERT_EQ(l.size(), TqvEdit::MaxAuswahl);
    EXPECT_EQ(l.first(), QStringLiteral("eintrag 21"));
    EXPECT_EQ(l.last(), QStringLiteral("eintrag 2")) << "the oldest entry is dropped";
    ASSERT_NE(e.btnauswahlbox, nullptr);
    EXPECT_FALSE(e.btnauswahlbox->isHidden());

    // Moving an entry that is already in the list must not count as an addition, or a full list
    // would lose its last entry for nothing.
    e.AddAuswahl(QStringLiteral("eintrag 5"));
    l = e.Auswahl();
    EXPECT_EQ(l.size(), TqvEdit::MaxAuswahl);
    EXPECT_EQ(l.first(), QStringLiteral("eintrag 5"));
    EXPECT_EQ(l.count(QStringLiteral("eintrag 5")), 1);
    EXPECT_EQ(l.last(), QStringLiteral("eintrag 2")) << "a known entry only moves";

    // The capital E makes this a new entry. The full list has to drop one again, so "eintrag 2"
    // goes and "eintrag 3" becomes the last.
    e.AddAuswahl(QStringLiteral("Eintrag 5"));
    EXPECT_EQ(e.Auswahl().first(), QStringLiteral("Eintrag 5")) << "case counts";
    EXPECT_EQ(e.Auswahl().last(), QStringLiteral("eintrag 3"));
}

TEST(TqvEdit, WritingTextFeedsTheChoiceListAndEmptyDropsIt)
{
    TqvEdit e;
    e.AddAuswahl(QStringLiteral("a"));
    // Writing a text value also puts it at the front of the existing choice list, so a program
    // that sets the edit changes what the user can choose.
    e.SetValue(QStringLiteral("b"));
    EXPECT_EQ(e.Auswahl(), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    // An empty value takes the whole list away, box and button included. Pointers to either must
    // not be kept across such a call.
    e.SetValue(QString());
    EXPECT_EQ(e.auswahlBox(), nullptr);
    EXPECT_EQ(e.btnauswahlbox, nullptr);
}

TEST(TqvEdit, ChoiceListFileRoundTrips)
{
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("Rufzeichen.txt"));
    const QStringList eintraege = {QStringLiteral("DL1ÄBC"), QStringLiteral("Ω-Test"),
                                   QStringLiteral("zweite Zeile"), QStringLiteral("OE3XYZ")};
    {
        TqvEdit e;
        // Each added entry goes to the front, so adding from the back leaves the list in the order
        // of eintraege.
        for (auto it = eintraege.crbegin(); it != eintraege.crend(); ++it)
            e.AddAuswahl(*it);
        e.SaveAuswahl(datei);
    }
    TqvEdit f;
    // With false as the last argument the lines keep their file order. Loading also switches
    // LeerErlaubt on, which callers that want blank entries refused have to take into account.
    f.LoadAuswahl(datei, 8, false);
    EXPECT_TRUE(f.LeerErlaubt);
    EXPECT_EQ(f.Auswahl(), eintraege);
    EXPECT_EQ(f.auswahlBox()->maxVisibleItems(), 8);
    ASSERT_NE(f.btnauswahlbox, nullptr);

    // A Windows-1252 file of the older program reads as well.
    QFile alt(dir.filePath(QStringLiteral("alt.txt")));
    ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
    // The byte FC followed by an l is not valid UTF-8, so the text can only come out right if the
    // reader also handles the single-byte encoding. The line ends are CR LF and must not stay in
    // the entries.
    alt.write("M\xFCller\r\nabc\r\n");
    alt.close();
    TqvEdit g;
    // With true the lines are added one after the other, each at the front, so the last line of
    // the file comes first.
    g.LoadAuswahl(alt.fileName(), 8, true);
    EXPECT_EQ(g.Auswahl(), (QStringList{QStringLiteral("abc"), QStringLiteral("Müller")}));
}

TEST(TqvEdit, ChoiceListFileIsNotWrittenForNothing)
{
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("h.txt"));
    TqvEdit e;
    e.SaveAuswahl(datei);
    EXPECT_FALSE(QFile::exists(datei));
    // Without this the blank entry would be refused and the list would still be empty, which is
    // the case already checked above.
    e.LeerErlaubt = true;
    e.AddAuswahl(QStringLiteral(" "));
    e.SaveAuswahl(datei);
    EXPECT_FALSE(QFile::exists(datei)) << "one blank entry";

    // A file that exists keeps its content when the new one cannot be written.
    e.AddAuswahl(QStringLiteral("x"));
    // The folder does not exist, so the save has to fail; it neither creates the folder nor leaves
    // a file behind.
    e.SaveAuswahl(dir.filePath(QStringLiteral("fehlt/h.txt")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("fehlt/h.txt"))));
}

TEST(TqvEdit, ChoiceListFromSemicolonText)
{
    TqvEdit e;
    // Entries are added from left to right, each at the front, so the list ends up reversed. The
    // semicolon at the end adds no blank entry.
    e.LoadAuswahlListe_(QStringLiteral("a;b;c;"));
    EXPECT_EQ(e.Auswahl(),
              (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
    QString s = QStringLiteral("alt");
    // With false the caller's string is left as it was. With true it is replaced by the list in
    // its shown order, without a semicolon at the end; loading that text again would reverse the
    // order once more.
    e.SaveAuswahlListe(false, s);
    EXPECT_EQ(s, QStringLiteral("alt"));
    e.SaveAuswahlListe(true, s);
    EXPECT_EQ(s, QStringLiteral("c;b;a"));
}

TEST(TqvEdit, ExecuteTargets)
{
    struct Fall
    {
        QString text, ziel;
    };
    const Fall faelle[] = {
        {QStringLiteral("www.x"), QStringLiteral("http://www.x")},
        {QStringLiteral("WwW.darc.de"), QStringLiteral("http://WwW.darc.de")},
        {QStringLiteral("dl1abc@darc.de"), QStringLiteral("mailto:dl1abc@darc.de")},
        {QStringLiteral("MailTo:dl1abc@darc.de"), QStringLiteral("MailTo:dl1abc@darc.de")},
        {QStringLiteral("https://u@host.de/x"), QStringLiteral("https://u@host.de/x")},
        {QStringLiteral("/home/u@x/karte.pdf"), QStringLiteral("/home/u@x/karte.pdf")},
        {QStringLiteral("   "), QString()},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(TqvEdit::ExecuteZiel(f.text), f.ziel) << f.text.toStdString();
}

TEST(TqvEdit, ExecuteButtonOpensThroughThePlatformOpener)
{
    Oeffner oeffner;
    TqvEdit e;
    // The second argument false selects the edit's own opening, so no handler is needed.
    e.ShowBtnExecute(true, false, {}, ecNormal);
    ASSERT_NE(e.btnexecute, nullptr);
    EXPECT_EQ(e.btnexecute->toolTip(), QStringLiteral("Dokument oder Webseite öffnen"));

    e.setText(QStringLiteral("www.x"));
    e.btnexecute->click();
    // The edit now shows the address with Ø. The target expected below has a plain 0, so the
    // button must use the converted value and not the shown text.
    e.MitNull = true;
    e.SetValue(QStringLiteral("dl0abc@darc.de"));
    e.btnexecute->click();
    // A click on an empty edit opens nothing, which is why only two addresses are expected after
    // three clicks.
    e.setText(QString());
    e.btnexecute->click();
    EXPECT_EQ(oeffner.geoeffnet, (QStringList{QStringLiteral("http://www.x"),
                                              QStringLiteral("mailto:dl0abc@darc.de")}));

    // An existing document goes to the desktop as a local file.
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("karte.txt"));
    QFile f(doc);
    // The file has to exist, if only empty: the next test shows that a missing document leads to a
    // message instead.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    e.MitNull = false;
    e.setText(doc);
    e.btnexecute->click();
    ASSERT_EQ(oeffner.geoeffnet.size(), 3);
    EXPECT_EQ(oeffner.geoeffnet.last(), QUrl::fromLocalFile(doc).toString());
}

TEST(TqvEdit, ExecuteButtonNeverStartsPrograms)
{
    Oeffner oeffner;
    QTemporaryDir dir;
    const QString prog = dir.filePath(QStringLiteral("start.sh"));
    QFile f(prog);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    // The owner's execute permission makes this a file the desktop could run.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    // Four texts that must not reach the opener: a program, the same program as a file address, an
    // ftp address and a document that does not exist.
    const QStringList texte = {prog, QStringLiteral("file://") + prog,
                               QStringLiteral("ftp://example.org/x"),
                               dir.filePath(QStringLiteral("gibtsnicht.pdf"))};
    for (const QString &t : texte) {
        // Must be in place before the click, because the message is modal and would otherwise wait
        // for a user. It closes the form and counts how often one appeared.
        qdtest::ModalAnswer antwort([](TqvForm &form) { form.close(); });
        TqvEdit e;
        e.ShowBtnExecute(true, false, {}, ecNormal);
        e.setText(t);
        e.btnexecute->click();
        EXPECT_EQ(antwort.calls, 1) << "a message says why: " << t.toStdString();
    }
    EXPECT_TRUE(oeffner.geoeffnet.isEmpty());
}

TEST(TqvEdit, ExternalExecuteCallsTheFormAndSetsCase)
{
    Oeffner oeffner;
    TqvEdit e;
    QObject *sender = nullptr;
    e.setText(QStringLiteral("dl1abc"));
    // With the second argument true the click goes to the given function, which receives the
    // button as sender, and the opener stays unused. The case setting acts at once on the text
    // already in the edit.
    e.ShowBtnExecute(
        true, true, [&](QObject *s) { sender = s; }, ecUpperCase);
    EXPECT_EQ(e.text(), QStringLiteral("DL1ABC"));
    e.btnexecute->click();
    EXPECT_EQ(sender, e.btnexecute);
    EXPECT_TRUE(oeffner.geoeffnet.isEmpty());
    // Hiding removes the button and sets the pointer to null, so it has to be checked before use.
    e.ShowBtnExecute(false, true, {}, ecNormal);
    EXPECT_EQ(e.btnexecute, nullptr);
}

TEST(TqvEdit, ButtonsStandAtTheRightEdge)
{
    TqvEdit e;
    e.resize(200, 24);
    e.ShowBtnExecute(true, false, {}, ecNormal);
    e.ShowBtnDoc(true);
    // In an edit 200 wide the execute button starts at 179, which leaves 3 pixels at the right.
    // The document button starts at 160 and is 19 wide, so it ends exactly where the execute
    // button begins.
    EXPECT_EQ(e.btnexecute->geometry(), QRect(200 - 18 - 3, 0, 18, 22));
    EXPECT_EQ(e.btndoc->geometry(), QRect(200 - 19 - 3 - 18, 0, 19, 22));
    EXPECT_EQ(e.btndoc->toolTip(), QStringLiteral("Dokument suchen"));

    // Pictures are only written when this variable names a folder; a normal run ends with the
    // checks above.
    if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR")) {
        QWidget w;
        w.resize(260, 130);
        e.setParent(&w);
        e.move(10, 10);
        e.setText(QStringLiteral("www.darc.de"));
        auto *h = new TqvEdit(&w);
        h->setGeometry(10, 45, 200, 24);
        h->AddAuswahl(QStringLiteral("DL1ABC"));
        h->AddAuswahl(QStringLiteral("OE3XYZ"));
        h->showLabelHint(true, QStringLiteral("Rufzeichen"), nullptr);
        h->setText(QString());
        h->AktualisiereLabelHint();
        auto *d = new TqvDatum(&w);
        d->move(10, 80);
        d->setText(QStringLiteral("17.05.2024"));
        w.show();
        w.grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") + QStringLiteral("/edit.png"));
        // The first click opens the calendar in the small window. After the resize the second
        // click closes it and the third opens it again, so its place is worked out for the larger
        // window.
        d->btn->click();
        w.resize(260, 330);
        d->btn->click();
        d->btn->click();
        w.grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") + QStringLiteral("/datum.png"));
        // e lives on the stack and w is destroyed first, deleting its children. Without this step
        // it would try to delete e as well.
        e.setParent(nullptr);
    }
}

TEST(TqvEdit, DocumentButtonPutsTheChosenFileIntoTheText)
{
    QString gezeigt;
    // Takes the place of the dialog: true stands for a confirmed choice, and the name put into c
    // is what the edit takes over.
    FileShellOperations::setFileChooser([&](FileChoice &c) {
        gezeigt = QStringLiteral("ja");
        c.fileName = QStringLiteral("/tmp/karte.png");
        return true;
    });
    TqvEdit e;
    e.ShowBtnDoc(true);
    e.btndoc->click();
    // The chooser holds a reference to the local gezeigt, so it is removed before the checks and
    // before that variable ends.
    FileShellOperations::setFileChooser({});
    EXPECT_EQ(gezeigt, QStringLiteral("ja"));
    EXPECT_EQ(e.text(), QStringLiteral("/tmp/karte.png"));
}

TEST(TqvEdit, PlaceholderShowsOnlyOnAnEmptyEnabledEdit)
{
    TqvEdit e;
    e.resize(200, 24);
    // The & marks a keyboard shortcut in a label; the hint shows the text without it.
    e.showLabelHint(true, QStringLiteral("&Rufzeichen"), nullptr);
    ASSERT_NE(e.labelhint_, nullptr);
    EXPECT_EQ(e.labelhint_->text(), QStringLiteral("Rufzeichen"));
    // isVisible() would be false here in any case, as the edit itself is not shown. isHidden()
    // tells what the edit decided for the hint.
    EXPECT_FALSE(e.labelhint_->isHidden());
    EXPECT_EQ(e.labelhint_->x(), (200 - e.labelhint_->width()) / 2);

    // Once there is text the hint would cover it, so it is hidden and its wording moves to the
    // tooltip.
    e.setText(QStringLiteral("DL1ABC"));
    EXPECT_TRUE(e.labelhint_->isHidden());
    EXPECT_EQ(e.toolTip(), QStringLiteral("Rufzeichen"));
    e.setText(QString());
    EXPECT_FALSE(e.labelhint_->isHidden());
    e.setEnabled(false);
    EXPECT_TRUE(e.labelhint_->isHidden());
    e.setEnabled(true);
    e.showLabelHint(false, QString(), nullptr);
    EXPECT_TRUE(e.labelhint_->isHidden());
    EXPECT_FALSE(e.labelhintvisible);
}

TEST(TqvHole, FetchButtonAndAltDownFireTheDoubleClick)
{
    TqvHole h;
    EXPECT_EQ(h.maxLength(), 10);
    EXPECT_EQ(h.size(), QSize(93, 23));
    QList<QObject *> sender;
    // The sender tells the two ways apart: a click reports the button, Alt+Down the edit itself.
    // Down without Alt reports nothing, so the list has two entries after three actions.
    h.OnDblClick = [&](QObject *s) { sender << s; };
    h.btn->click();
    taste(&h, Qt::Key_Down, Qt::AltModifier);
    taste(&h, Qt::Key_Down);
    EXPECT_EQ(sender, (QList<QObject *>{h.btn, &h}));
    h.setEnabled(false);
    EXPECT_FALSE(h.btn->isEnabled());
}

TEST(TqvDatum, UpDownStepsByOneDay)
{
    // The day before a leap day: one step up must give 29 February and the next 1 March.
    Uhr uhr(QDateTime(QDate(2024, 2, 28), QTime(12, 0)));
    TqvDatum d;
    EXPECT_EQ(d.size(), QSize(109, 23));
    d.UpDown->klickeHoch();
    EXPECT_EQ(d.text(), datum(29, 2, 2024)) << "an empty edit counts as today";
    d.UpDown->klickeHoch();
    EXPECT_EQ(d.text(), datum(1, 3, 2024));
    // This date does not exist, so the step starts from the clock's 28 February and goes down to
    // the 27th.
    d.setText(QStringLiteral("31.02.2024"));
    d.UpDown->klickeRunter();
    EXPECT_EQ(d.text(), datum(27, 2, 2024)) << "an invalid date counts as today";
    // Turns the arrows round: up now means earlier, here across the turn of the year.
    d.PfeilHochFrueher = true;
    d.setText(QStringLiteral("01.01.2025"));
    d.UpDown->klickeHoch();
    EXPECT_EQ(d.text(), datum(31, 12, 2024));
}

TEST(TqvDatum, TimeModeStepsByOneMinute)
{
    Uhr uhr(QDateTime(QDate(2024, 2, 28), QTime(23, 59)));
    TqvDatum d;
    d.SetZeitStattDatum();
    d.setText(QStringLiteral("10:59"));
    d.UpDown->klickeHoch();
    EXPECT_EQ(d.text(), QStringLiteral("11:00"));
    // An empty edit starts from the clock's 23:59, and one minute more wraps round to 00:00.
    d.setText(QString());
    d.UpDown->klickeHoch();
    EXPECT_EQ(d.text(), QStringLiteral("00:00"));
}

TEST(TqvDatum, CalendarOpensBelowOrAboveInsideTheWindow)
{
    Uhr uhr(QDateTime(QDate(2024, 5, 17), QTime(9, 0)));
    QWidget fenster;
    fenster.resize(500, 600);
    auto *oben = new TqvDatum(&fenster);
    oben->move(20, 30);
    auto *unten = new TqvDatum(&fenster);
    // The edit reaches from 560 to 583 in a window 600 high, which leaves no room for a calendar
    // below it.
    unten->move(20, 560);
    fenster.show();

    oben->btn->click();
    ASSERT_TRUE(oben->KalenderOderZeitpickerSichtbar());
    EXPECT_EQ(oben->CalBG->parentWidget(), &fenster);
    EXPECT_EQ(oben->CalBG->pos(), QPoint(20, 30 + 23));
    EXPECT_EQ(oben->GetKalender()->selectedDate(), QDate(2024, 5, 17)) << "opens on today";
    oben->btn->click();
    EXPECT_FALSE(oben->KalenderOderZeitpickerSichtbar());

    unten->setText(QStringLiteral("03.04.2023"));
    unten->btn->click();
    ASSERT_TRUE(unten->KalenderOderZeitpickerSichtbar());
    const QRect r = unten->CalBG->geometry();
    // QRect::bottom() is the last row inside the rectangle, so one more gives the edge, which
    // meets the top of the edit.
    EXPECT_EQ(r.bottom() + 1, 560) << "opens above the edit";
    EXPECT_EQ(r.left(), 20 + unten->width());
    EXPECT_TRUE(fenster.rect().contains(r));
    EXPECT_EQ(unten->GetKalender()->selectedDate(), QDate(2023, 4, 3));

    // Esc in the calendar closes it; a double click (activation) takes the date.
    taste(unten->GetKalender(), Qt::Key_Escape);
    EXPECT_FALSE(unten->KalenderOderZeitpickerSichtbar());
    unten->btn->click();
    // Selecting a day alone is not the choice; the activated signal emitted next stands for the
    // double click that writes the date and closes the calendar.
    unten->GetKalender()->setSelectedDate(QDate(2023, 4, 9));
    emit unten->GetKalender()->activated(QDate(2023, 4, 9));
    EXPECT_EQ(unten->text(), QStringLiteral("09.04.2023"));
    EXPECT_FALSE(unten->KalenderOderZeitpickerSichtbar());
}

// The bar around the edit is only 30 high, so the calendar becomes a child of the window. Its
// position is then the sum of both offsets: 10 + 5 across, and 10 + 3 plus the edit's height of 23
// down.
TEST(TqvDatum, CalendarMovesToAnAncestorTallEnough)
{
    QWidget fenster;
    fenster.resize(500, 400);
    auto *leiste = new QWidget(&fenster);
    leiste->setGeometry(10, 10, 300, 30);
    auto *d = new TqvDatum(leiste);
    d->move(5, 3);
    fenster.show();
    d->btn->click();
    EXPECT_EQ(d->CalBG->parentWidget(), &fenster);
    EXPECT_EQ(d->CalBG->pos(), QPoint(15, 10 + 3 + 23));
}

TEST(TqvDatum, LeavingCompletesTheDate)
{
    Uhr uhr(QDateTime(QDate(2024, 5, 17), QTime(9, 0)));
    TqvDatum d;
    d.setText(QStringLiteral("3"));
    // Calls the exit handler directly, as no focus changes in a test without a window. The lone 3
    // is taken as the day, and month and year come from the clock.
    d.eonexit(&d);
    EXPECT_EQ(d.text(), QStringLiteral("03.05.2024"));
}

TEST(TqvEdit, ChoiceButtonOpensTheListAndLeavingHidesIt)
{
    QWidget w;
    auto *e = new TqvEdit(&w);
    e->setGeometry(5, 5, 150, 24);
    e->AddAuswahl(QStringLiteral("DL1ABC"));
    e->AddAuswahl(QStringLiteral("OE3XYZ"));
    w.show();
    ASSERT_NE(e->btnauswahlbox, nullptr);
    EXPECT_EQ(e->btnauswahlbox->geometry(), QRect(150 - 18 - 3, 0, 18, 21));
    // The box takes the place of its button: while one is shown the other is hidden, and leaving
    // the edit swaps them back.
    e->btnauswahlbox->click();
    EXPECT_TRUE(e->auswahlBox()->isVisible());
    EXPECT_TRUE(e->btnauswahlbox->isHidden());
    // Stands for the user picking a line; the chosen text must arrive in the edit.
    emit e->auswahlBox()->textActivated(QStringLiteral("DL1ABC"));
    EXPECT_EQ(e->text(), QStringLiteral("DL1ABC"));
    e->auswahlBox()->hidePopup();
    e->eonexit(e);
    EXPECT_TRUE(e->auswahlBox()->isHidden());
    EXPECT_FALSE(e->btnauswahlbox->isHidden());
    e->setEnabled(false);
    EXPECT_FALSE(e->btnauswahlbox->isEnabled());
}

// A choice file far larger than a list of choices and mostly holes is not read; the choices
// shown stay.
TEST(TqvEdit, AChoiceFileOfHolesKeepsTheChoicesShown)
{
    QTemporaryDir dir;
    TqvEdit e;
    e.AddAuswahl(QStringLiteral("DL1ABC"));
    e.AddAuswahl(QStringLiteral("OE3XYZ"));
    const QStringList vorher = e.Auswahl();
    QFile f(dir.filePath(QStringLiteral("loecher.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("X\r\n");
    // Grows the file to 64 MiB without writing the data, so the part after the first line reads as
    // zero bytes. The cast keeps the shift in 64 bits.
    ASSERT_TRUE(f.resize(qint64(64) << 20));
    f.close();

    e.LoadAuswahl(f.fileName(), 8, false);

    EXPECT_EQ(e.Auswahl(), vorher);
}

} // namespace qvedit_test
