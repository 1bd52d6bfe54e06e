/*
 * Checks the message boxes behind oMessages: which window a call opens, its texts and buttons,
 * what closing it returns and how large it gets. A modal call blocks until its box is closed, so a
 * ModalAnswer must be set up before the call. Its handler runs while the box is open, copies what
 * it sees into local variables and closes the box; the checks on them follow after the call.
 * Screen-reader mode is a shared layout setting that switches to twin windows, so it has to be put
 * back. The size tests mostly fill a form directly through DatenInForm and show nothing.
 */
#include "base/DialogDienste.h"
#include "base/EingabenMerker.h"
#include "ui/MeldungsCtrl.h"
#include "ui/MeldungsFormen.h"
#include "base/oMessages.h"
#include "platform/shell.h"
#include "support/modal_runner.h"
#include "ui/LayoutBasis.h"
#include "ui/qvPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QUrl>
#include <functional>
#include "ui/Winskal.h"
#include <gtest/gtest.h>

namespace messages_test {

using qdtest::ModalAnswer;

namespace {

// Screen-reader mode for one test.
struct BlindeAn
{
    // The setting outlives the test, so it is reset by a destructor: a test that leaves early at a
    // failed ASSERT still hands normal mode to the next one.
    BlindeAn() { qdui::layoutWerte().Blinde = true; }
    ~BlindeAn() { qdui::layoutWerte().Blinde = false; }
};

// Finds a widget by object name, labels first, then buttons. A missing widget gives a marker text,
// so the comparison fails with a readable value instead of the test crashing on a null pointer.
QString text(TqvForm &f, const char *name)
{
    if (auto *l = f.findChild<QLabel *>(QString::fromLatin1(name)))
        return l->text();
    if (auto *b = f.findChild<QAbstractButton *>(QString::fromLatin1(name)))
        return b->text();
    return QStringLiteral("<fehlt>");
}

} // namespace

// Escape means no whatever the default is, and the buttons mean what they say. Only Return depends
// on vorgabe, because it presses the default button: yes for true, no for false.
TEST(qvJaNeinFrage, AnswersByButtonKeyAndDefault)
{
    struct Fall
    {
        bool vorgabe;
        const char *aktion; // button name, or "ESC" / "ENTER"
        bool erwartet;
    } faelle[] = {
        {true, "BitBtnJa", true}, {false, "BitBtnJa", true}, {true, "BitBtnNein", false},
        {true, "ESC", false},     {false, "ESC", false},     {true, "ENTER", true},
        {false, "ENTER", false},
    };
    for (const auto &fall : faelle) {
        const QString aktion = QString::fromLatin1(fall.aktion);
        bool jaDefault = false, neinDefault = false;
        QString fokus;
        // Runs in the open box before the key or click is sent. The results go into locals because
        // the form is not available once the call has returned.
        auto pruefe = [&](TqvForm &f) {
            jaDefault = f.findChild<QPushButton *>(QStringLiteral("BitBtnJa"))->isDefault();
            neinDefault = f.findChild<QPushButton *>(QStringLiteral("BitBtnNein"))->isDefault();
            fokus = f.focusWidget() ? f.focusWidget()->objectName() : QString();
        };
        ModalAnswer antwort(aktion == QLatin1String("ESC")     ? qdtest::key(Qt::Key_Escape, pruefe)
                            : aktion == QLatin1String("ENTER") ? qdtest::key(Qt::Key_Return, pruefe)
                                                               : qdtest::press(aktion, pruefe));
        const bool ja = oMessages().qvJaNeinFrage(
            QStringLiteral("Frage"), QString(), QStringLiteral("Wirklich löschen?"), fall.vorgabe);
        SCOPED_TRACE(std::string(fall.aktion) + (fall.vorgabe ? " vorgabe ja" : " vorgabe nein"));
        EXPECT_EQ(ja, fall.erwartet);
        EXPECT_EQ(jaDefault, fall.vorgabe);
        EXPECT_EQ(neinDefault, !fall.vorgabe);
        // Focus is checked only for the default no, where it keeps a stray key press from
        // confirming the question.
        if (!fall.vorgabe) {
            EXPECT_EQ(fokus, QStringLiteral("BitBtnNein"));
        }
        // One entry in the list also shows that exactly one box was opened for the question.
        EXPECT_EQ(antwort.classes, QStringList{QStringLiteral("TJaNeinFrageForm")});
        EXPECT_FALSE(antwort.leftOpen);
    }
}

// Replaces the window functions by recorders, so this test sees only how the facade translates its
// arguments and passes the answer back; no box opens.
TEST(MeldungsFassade, PassesItsFlagsToTheWindowsAndWithoutThemAnswersNo)
{
    qdbase::TDialogDienste &d = qdbase::dialogDienste();
    QStringList rufe;
    // The returned object keeps the replacement in place while it lives, so it has to be held in a
    // variable.
    auto hinweis = d.hinweis.scoped([&](const QString &c, const QString &u, const QString &t,
                                        bool weiter, bool check) {
        rufe << QStringLiteral("%1|%2|%3|%4|%5").arg(c, u, t).arg(weiter).arg(check);
        // Giving back check makes the return value follow the argument, so the two checks below
        // can tell that the answer is passed through and not fixed.
        return check;
    });
    auto frage = d.jaNeinFrage.scoped(
        [&](const QString &c, const QString &u, const QString &t, bool vorgabe) {
            rufe << QStringLiteral("?%1|%2|%3").arg(c, u, t);
            return vorgabe;
        });
    EXPECT_TRUE(oMessages().qvHinweis("C", "U", "T", true));
    EXPECT_FALSE(oMessages().qvWeiter("C", "U", "T", false));
    oMessages().qvFertig("U", "T");
    EXPECT_TRUE(oMessages().qvJaNeinFrage("C", "U", "F", true));
    EXPECT_FALSE(oMessages().qvJaNeinFrage("C", "U", "F", false));
    // The two digits are weiter and check: qvHinweis with true gives 0|1, qvWeiter with false
    // gives 1|0, and qvFertig sends an empty caption and 0|0.
    EXPECT_EQ(rufe, (QStringList{"C|U|T|0|1", "C|U|T|1|0", "|U|T|0|0", "?C|U|F", "?C|U|F"}));

    // No window installed: nothing waits, and no question counts as answered yes.
    auto ohneFrage = d.jaNeinFrage.scoped({});
    // These empty functions lie over the recorders above. Locals are destroyed in reverse order,
    // so the recorders come back first and the real windows after them.
    auto ohneHinweis = d.hinweis.scoped({});
    auto ohneFehler = d.fehler.scoped({});
    // vorgabe is true here, so the expected false cannot be the default handed through.
    EXPECT_FALSE(oMessages().qvJaNeinFrage("C", "U", "F", true));
    EXPECT_FALSE(oMessages().qvHinweis("C", "U", "T", true));
    oMessages().qvFehler("F");
    // Still the five calls from before: the recorders were not reached while the empty functions
    // were installed.
    EXPECT_EQ(rufe.size(), 5);
}

// Three outcomes instead of two: here Escape means going back and not no, so changes are thrown
// away only by a click on BitBtnNein. Return saves, because yes is the fixed default.
TEST(qvSpeichernFrage, YesIsTheDefaultAndEscapeOrAbbrechenLeadBack)
{
    struct Fall
    {
        const char *aktion; // button name, or "ESC" / "ENTER"
        SpeichernAntwort erwartet;
    } faelle[] = {
        {"BitBtnJa", SpeichernAntwort::Speichern},
        {"BitBtnNein", SpeichernAntwort::Verwerfen},
        {"BitBtnAbbrechen", SpeichernAntwort::Zurueck},
        {"ESC", SpeichernAntwort::Zurueck},
        {"ENTER", SpeichernAntwort::Speichern},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.aktion);
        const QString aktion = QString::fromLatin1(fall.aktion);
        bool jaDefault = false, abbrechenSichtbar = false;
        auto pruefe = [&](TqvForm &f) {
            jaDefault = f.findChild<QPushButton *>(QStringLiteral("BitBtnJa"))->isDefault();
            abbrechenSichtbar =
                f.findChild<QPushButton *>(QStringLiteral("BitBtnAbbrechen"))->isVisibleTo(&f);
        };
        ModalAnswer antwort(aktion == QLatin1String("ESC")     ? qdtest::key(Qt::Key_Escape, pruefe)
                            : aktion == QLatin1String("ENTER") ? qdtest::key(Qt::Key_Return, pruefe)
                                                               : qdtest::press(aktion, pruefe));
        EXPECT_EQ(qvSpeichernFrage(QStringLiteral("Optionen"), QStringLiteral("Setup speichern?")),
                  fall.erwartet);
        EXPECT_TRUE(jaDefault);
        EXPECT_TRUE(abbrechenSichtbar);
        EXPECT_FALSE(antwort.leftOpen);
    }
    // The plain yes/no question keeps its two buttons.
    bool abbrechen = true;
    // The button still exists in the plain question and is only hidden, so findChild finds it.
    // abbrechen starts as true, so the check fails if the handler never ran.
    ModalAnswer antwort(qdtest::press(QStringLiteral("BitBtnNein"), [&](TqvForm &f) {
        abbrechen = f.findChild<QPushButton *>(QStringLiteral("BitBtnAbbrechen"))->isVisibleTo(&f);
    }));
    oMessages().qvJaNeinFrage(QString(), QString(), QStringLiteral("Weiter?"), false);
    EXPECT_FALSE(abbrechen);
}

TEST(qvJaNeinFrage, DesignTextsFillEmptyCaptionAndHeading)
{
    QString titel, ueberschrift, meldung, ja, nein;
    // One handler serves both calls below; the second box overwrites the texts of the first, which
    // are therefore checked in between.
    ModalAnswer antwort([&](TqvForm &f) {
        titel = f.windowTitle();
        ueberschrift = text(f, "Label1");
        meldung = text(f, "Label2");
        ja = text(f, "BitBtnJa");
        nein = text(f, "BitBtnNein");
        f.close(); // closing the window answers no
    });
    // The default is yes, yet closing the window without a button still counts as no.
    EXPECT_FALSE(oMessages().qvJaNeinFrage(QString(), QString(), QStringLiteral("Weiter?"), true));
    EXPECT_EQ(titel, QStringLiteral("Abfrage"));
    EXPECT_EQ(ueberschrift, QStringLiteral("Abfrage:"));
    EXPECT_EQ(meldung, QStringLiteral("Weiter?"));
    // The ampersand marks the shortcut letter and is part of the button's text in Qt.
    EXPECT_EQ(ja, QStringLiteral("&Ja"));
    EXPECT_EQ(nein, QStringLiteral("&Nein"));

    oMessages().qvJaNeinFrage(QStringLiteral("Export"), QStringLiteral("Datei:"),
                              QStringLiteral("Ersetzen?"), true);
    EXPECT_EQ(titel, QStringLiteral("Export"));
    EXPECT_EQ(ueberschrift, QStringLiteral("Datei:"));
}

// A tick counts only if the box was visible: the first case ticks a hidden box and still expects
// false. The way of closing does not matter, since the last case ends with Escape and keeps its
// tick.
TEST(qvHinweis, CheckBoxIsReadBackOnlyWhenShown)
{
    struct Fall
    {
        bool check;
        bool ankreuzen;
        int taste; // 0: the close button
        bool erwartet;
    } faelle[] = {
        {false, true, 0, false},
        {true, false, 0, false},
        {true, true, 0, true},
        {true, true, Qt::Key_Escape, true},
    };
    for (const auto &fall : faelle) {
        bool sichtbar = true;
        QString knopf;
        auto vorher = [&](TqvForm &f) {
            // The check box is there even when hidden, so it can be ticked in both situations.
            auto *box = f.findChild<QCheckBox *>(QStringLiteral("ccheck"));
            sichtbar = box->isVisibleTo(&f);
            EXPECT_EQ(box->text(), QStringLiteral("Meldung nicht mehr anzeigen"));
            knopf = text(f, "BitBtnSchliessen");
            if (fall.ankreuzen)
                box->setChecked(true);
        };
        // A taste of 0 is no Qt key and so can stand for the button.
        ModalAnswer antwort(fall.taste ? qdtest::key(fall.taste, vorher)
                                       : qdtest::press(QStringLiteral("BitBtnSchliessen"), vorher));
        const bool r =
            oMessages().qvHinweis(QString(), QString(), QStringLiteral("Gespeichert."), fall.check);
        EXPECT_EQ(r, fall.erwartet);
        EXPECT_EQ(sichtbar, fall.check);
        EXPECT_EQ(knopf, QStringLiteral("&Schließen"));
        EXPECT_EQ(antwort.classes, QStringList{QStringLiteral("THinweisForm")});
        EXPECT_FALSE(antwort.leftOpen);
    }
}

TEST(qvWeiter, ClosesWithWeiterAndReturnsTheBoxState)
{
    int32_t ergebnis = 0;
    QString knopf;
    for (bool ankreuzen : {false, true}) {
        ModalAnswer antwort([&](TqvForm &f) {
            knopf = text(f, "BitBtnSchliessen");
            f.findChild<QCheckBox *>(QStringLiteral("ccheck"))->setChecked(ankreuzen);
            f.findChild<QAbstractButton *>(QStringLiteral("BitBtnSchliessen"))->click();
            // The modal result has to be read inside the handler, right after the click; the call
            // itself returns only the state of the check box.
            ergebnis = f.ModalResult();
        });
        EXPECT_EQ(oMessages().qvWeiter(QStringLiteral("Import"),
                                       QStringLiteral("Hinweis zum Import:"),
                                       QStringLiteral("Die Datei ist leer."), true),
                  ankreuzen);
        EXPECT_EQ(knopf, QStringLiteral("&Weiter"));
        EXPECT_EQ(ergebnis, 15);
    }
}

// qvFertig takes no caption, so the title comes from the form in both calls; the heading does too
// when it is passed empty.
TEST(qvFertig, UsesTheFormsOwnCaptionAndNoCheckBox)
{
    QString titel, ueberschrift;
    // Starts as true, so a handler that never ran cannot pass for a hidden check box.
    bool box = true;
    ModalAnswer antwort(qdtest::press(QStringLiteral("BitBtnSchliessen"), [&](TqvForm &f) {
        titel = f.windowTitle();
        ueberschrift = text(f, "Label1");
        box = f.findChild<QCheckBox *>(QStringLiteral("ccheck"))->isVisibleTo(&f);
    }));
    oMessages().qvFertig(QString(), QStringLiteral("Fertig."));
    EXPECT_EQ(titel, QStringLiteral("Hinweis"));
    EXPECT_EQ(ueberschrift, QStringLiteral("Hinweis:"));
    EXPECT_FALSE(box);
    oMessages().qvFertig(QStringLiteral("Export beendet:"), QStringLiteral("12 Karten."));
    EXPECT_EQ(ueberschrift, QStringLiteral("Export beendet:"));
}

TEST(qvAchtungUndFehler, ButtonsHeadingsAndEscape)
{
    struct Fall
    {
        const char *knopf;
        const char *beschriftung;
        const char *titel;
        const char *ueberschrift;
        int32_t escape;
    } faelle[] = {{"BitBtnWeiter", "&Weiter", "Achtung", "Achtung:", 2},
                  {"BitBtnAbbrechen", "&Abbrechen", "Fehler", "Fehlermeldung:", 2}};
    for (const auto &fall : faelle) {
        QString beschriftung, titel, ueberschrift;
        int32_t ergebnis = -1;
        ModalAnswer antwort([&](TqvForm &f) {
            beschriftung = text(f, fall.knopf);
            titel = f.windowTitle();
            ueberschrift = text(f, "Label1");
            // The key is sent by hand and not through qdtest::key, because the modal result has to
            // be read after the key took effect and before the form is gone.
            qdtest::sendKey(f, Qt::Key_Escape);
            ergebnis = f.ModalResult();
        });
        // Wrapped in QByteArray to compare the characters; two plain char pointers would be
        // compared by address.
        if (QByteArray(fall.knopf) == "BitBtnWeiter")
            oMessages().qvAchtung(QString(), oMessages().caEingabe);
        else
            oMessages().qvFehler(QStringLiteral("Datei nicht gefunden: a.txt"));
        EXPECT_EQ(beschriftung, QString::fromUtf8(fall.beschriftung));
        EXPECT_EQ(titel, QString::fromUtf8(fall.titel));
        EXPECT_EQ(ueberschrift, QString::fromUtf8(fall.ueberschrift));
        EXPECT_EQ(ergebnis, fall.escape);
        EXPECT_FALSE(antwort.leftOpen);
    }
    QString ueberschrift;
    ModalAnswer antwort(qdtest::press(QStringLiteral("BitBtnWeiter"),
                                      [&](TqvForm &f) { ueberschrift = text(f, "Label1"); }));
    // The first argument is the heading. The loop above leaves it empty and so gets the form's own
    // heading; here a predefined one replaces it.
    oMessages().qvAchtung(oMessages().caUngueltig, QStringLiteral("Das Datum fehlt."));
    EXPECT_EQ(ueberschrift, QStringLiteral("Ungültige Daten!"));
}

// Opens each box twice, first clicking the expected button and then pressing Return, and compares
// the two modal results. No result numbers are written down, so the test holds for whatever values
// the buttons carry, in normal and in screen-reader mode.
TEST(Meldungen, ReturnClosesEveryBoxLikeItsFocusedButton)
{
    struct Fall
    {
        const char *name;
        // Stored as a function because the box has to be opened anew for both passes, after the
        // handler has been set up.
        std::function<void()> zeige;
        const char *knopf; // the button Return presses
    } faelle[] = {
        {"Hinweis", [] { oMessages().qvHinweis(QString(), QString(), QStringLiteral("H"), true); },
         "BitBtnSchliessen"},
        {"Weiter", [] { oMessages().qvWeiter(QString(), QString(), QStringLiteral("W"), false); },
         "BitBtnSchliessen"},
        {"Achtung", [] { oMessages().qvAchtung(QString(), QStringLiteral("A")); }, "BitBtnWeiter"},
        {"Fehler", [] { oMessages().qvFehler(QStringLiteral("Export fehlgeschlagen.")); },
         "BitBtnAbbrechen"},
        {"FehlerInfo",
         [] { oMessages().qvFehlerInfo(QStringLiteral("F"), QStringLiteral("Info"), QString()); },
         "BitBtnAbbrechen"},
        {"Frage",
         [] { oMessages().qvJaNeinFrage(QString(), QString(), QStringLiteral("Ok?"), true); },
         "BitBtnJa"},
    };
    for (const bool blind : {false, true}) {
        qdui::layoutWerte().Blinde = blind;
        for (const auto &fall : faelle) {
            SCOPED_TRACE(std::string(fall.name) + (blind ? " blind" : ""));
            int32_t geklickt = -1, ergebnis = -1;
            {
                // The inner block ends this handler before the next one is set up, so antwort
                // counts only the box that is closed by Return.
                ModalAnswer mitKnopf([&](TqvForm &f) {
                    f.findChild<QAbstractButton *>(QString::fromLatin1(fall.knopf))->click();
                    geklickt = f.ModalResult();
                });
                fall.zeige();
            }
            ModalAnswer antwort([&](TqvForm &f) {
                qdtest::sendKey(f, Qt::Key_Return);
                ergebnis = f.ModalResult();
            });
            fall.zeige();
            EXPECT_EQ(antwort.calls, 1);
            // Without this check a click and a key that both did nothing would leave 0 in both
            // variables and count as equal.
            EXPECT_NE(geklickt, 0);
            EXPECT_EQ(ergebnis, geklickt);
            EXPECT_FALSE(antwort.leftOpen);
        }
    }
    // Mode is put back by hand here. The checks above are EXPECTs, which do not leave the test, so
    // this line is still reached after a failed one.
    qdui::layoutWerte().Blinde = false;
}

TEST(qvFehlerInfo, InfoButtonOpensThePlaceAndTheDialogStaysOpen)
{
    QList<QUrl> geoeffnet;
    // Takes the place of the system's browser and mail program for this test. Returning true tells
    // the caller that the address was opened.
    qdplatform::shell::setUrlOpener([&](const QUrl &u) {
        geoeffnet << u;
        return true;
    });
    bool offenNachInfo = false;
    QString infoText;
    int32_t ergebnis = 0;
    ModalAnswer antwort([&](TqvForm &f) {
        auto *info = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnInfo"));
        infoText = info->text();
        info->click();
        // Read between the two clicks: the info button must leave the dialog both visible and
        // modal, so the user can still read the error after looking up the help.
        offenNachInfo = f.isVisible() && f.istModal();
        f.findChild<QAbstractButton *>(QStringLiteral("BitBtnAbbrechen"))->click();
        ergebnis = f.ModalResult();
    });
    oMessages().qvFehlerInfo(QStringLiteral("Die Verbindung ist fehlgeschlagen."),
                             QStringLiteral("Hilfe im Internet"),
                             QStringLiteral("https://example.org/hilfe"));
    oMessages().qvFehlerInfo(QStringLiteral("Fehler beim Senden."), QStringLiteral("Hotline"),
                             QStringLiteral("hotline@example.org"));
    qdplatform::shell::setUrlOpener({});
    EXPECT_TRUE(offenNachInfo);
    // The handler ran for both calls, so the text left over is that of the second one.
    EXPECT_EQ(infoText, QStringLiteral("Hotline"));
    EXPECT_EQ(ergebnis, 2);
    ASSERT_EQ(geoeffnet.size(), 2);
    EXPECT_EQ(geoeffnet[0], QUrl(QStringLiteral("https://example.org/hilfe")));
    EXPECT_EQ(geoeffnet[1], QUrl(QStringLiteral("mailto:hotline@example.org")));
    EXPECT_EQ(antwort.classes, (QStringList{"TFehlerInfoForm", "TFehlerInfoForm"}));

    // Without a web browser the click says so, with the address, and the error stays open.
    qdplatform::shell::setUrlOpener([](const QUrl &) { return false; });
    QString gesagt;
    // This handler is entered twice, the second time from within the first. The click on
    // BitBtnInfo opens a message box on top of the error, and only when the nested run has closed
    // it with Escape does the click return and the outer run go on. The object name tells the two
    // boxes apart.
    ModalAnswer ohneBrowser([&](TqvForm &f) {
        if (f.objectName() != QLatin1String("FehlerInfoForm")) {
            // Collects the text of all labels, so the check does not depend on which label holds
            // the message and which the address.
            for (const QLabel *l : f.findChildren<QLabel *>())
                gesagt += l->text();
            qdtest::sendKey(f, Qt::Key_Escape);
            return;
        }
        f.findChild<QAbstractButton *>(QStringLiteral("BitBtnInfo"))->click();
        offenNachInfo = f.isVisible() && f.istModal();
        f.findChild<QAbstractButton *>(QStringLiteral("BitBtnAbbrechen"))->click();
    });
    // Still true from the first half of the test; cleared so that the check below needs a fresh
    // result.
    offenNachInfo = false;
    oMessages().qvFehlerInfo(QStringLiteral("Die Verbindung ist fehlgeschlagen."),
                             QStringLiteral("Hilfe im Internet"),
                             QStringLiteral("https://example.org/hilfe"));
    qdplatform::shell::setUrlOpener({});
    EXPECT_TRUE(offenNachInfo);
    EXPECT_EQ(ohneBrowser.calls, 2);
    EXPECT_TRUE(gesagt.contains(QStringLiteral("kein Webbrowser"))) << qPrintable(gesagt);
    EXPECT_TRUE(gesagt.contains(QStringLiteral("https://example.org/hilfe"))) << qPrintable(gesagt);

    // Both buttons fit side by side, even with the shortest text.
    TFehlerInfoForm f;
    // Filling the form is enough to lay out the buttons; it need not be shown.
    f.DatenInForm({QStringLiteral("Kurz."), QStringLiteral("Info"), QString()});
    EXPECT_GE(f.BitBtnAbbrechen->x(), 0);
    // QRect::right() is the last pixel inside the button, so the next button has to start beyond
    // it.
    EXPECT_LT(f.BitBtnAbbrechen->geometry().right(), f.BitBtnInfo->x());
    EXPECT_LE(f.BitBtnInfo->geometry().right(), f.width());
}

// Goes through the facade in screen-reader mode, closes the boxes with Escape and compares the
// class of the latest one. The error with info button and the question at a position have no twin
// and keep their usual window.
TEST(Blinde, EveryFacadeCallButInfoErrorAndPositionedQuestionShowsTheTwin)
{
    BlindeAn blinde;
    bool fokussierbar = false;
    ModalAnswer antwort([&](TqvForm &f) {
        auto *l1 = f.findChild<QLabel *>(QStringLiteral("Label1"));
        auto *l2 = f.findChild<QLabel *>(QStringLiteral("Label2"));
        // In a twin the heading and the message can be reached with Tab, so a screen reader can
        // read them out. A box lacking one of the labels counts as not focusable.
        fokussierbar =
            l1 && l2 && (l1->focusPolicy() & Qt::TabFocus) && (l2->focusPolicy() & Qt::TabFocus);
        qdtest::sendKey(f, Qt::Key_Escape);
    });
    auto twin = [&](const char *klasse) {
        EXPECT_EQ(antwort.classes.last(), QString::fromLatin1(klasse));
        EXPECT_TRUE(fokussierbar) << klasse;
        // Cleared after each check, so a true from one box cannot stand in for the next.
        fokussierbar = false;
    };
    EXPECT_FALSE(oMessages().qvJaNeinFrage(QString(), QString(), QStringLiteral("Löschen?"), true));
    twin("TJaNeinFrageFormBlinde");
    oMessages().qvHinweis(QString(), QString(), QStringLiteral("Hinweis"), true);
    twin("THinweisFormBlinde");
    oMessages().qvWeiter(QString(), QString(), QStringLiteral("Weiter"), false);
    twin("THinweisFormBlinde");
    oMessages().qvFertig(QString(), QStringLiteral("Fertig"));
    twin("THinweisFormBlinde");
    oMessages().qvAchtung(QString(), QStringLiteral("Achtung"));
    twin("TAchtungFormBlinde");
    oMessages().qvFehler(QStringLiteral("Fehler"));
    twin("TFehlerFormBlinde");
    oMessages().qvFehlerInfo(QStringLiteral("Fehler"), QStringLiteral("Info"), QString());
    EXPECT_EQ(antwort.classes.last(), QStringLiteral("TFehlerInfoForm"));
    oMessages().qvJaNeinFragePos(QStringLiteral("Trotzdem drucken?"), 10, 10);
    EXPECT_EQ(antwort.classes.last(), QStringLiteral("StandardConfirmForm"));
    EXPECT_FALSE(antwort.leftOpen);
    // Six calls that show a twin and the two that do not.
    EXPECT_EQ(antwort.calls, 8);
}

// The twin is filled like the normal window: empty arguments leave the design texts in place. The
// click on BitBtnJa answers yes although the default passed is no.
TEST(Blinde, TwinKeepsHeadingAndCaptionUnlessGiven)
{
    BlindeAn blinde;
    QString titel, ueberschrift;
    ModalAnswer antwort(qdtest::press(QStringLiteral("BitBtnJa"), [&](TqvForm &f) {
        titel = f.windowTitle();
        ueberschrift = text(f, "Label1");
    }));
    EXPECT_TRUE(oMessages().qvJaNeinFrage(QString(), QString(), QStringLiteral("Ok?"), false));
    EXPECT_EQ(titel, QStringLiteral("Abfrage"));
    EXPECT_EQ(ueberschrift, QStringLiteral("Abfrage:"));
}

TEST(qvJaNeinFragePos, StandardBoxAtThePosition)
{
    QPoint ort;
    // The pairs turn the texts into plain char pointers; as arrays, texts of different length
    // would have different types and could not share one list.
    for (auto [aktion, erwartet] :
         {std::pair{"BitBtnJa", true}, std::pair{"BitBtnNein", false}, std::pair{"ESC", false}}) {
        QString meldung;
        auto vorher = [&](TqvForm &f) {
            // The position is taken while the box is open, so it is the place where the user sees
            // it.
            ort = f.pos();
            meldung = text(f, "Label2");
        };
        ModalAnswer antwort(QByteArray(aktion) == "ESC"
                                ? qdtest::key(Qt::Key_Escape, vorher)
                                : qdtest::press(QString::fromLatin1(aktion), vorher));
        EXPECT_EQ(oMessages().qvJaNeinFragePos(QStringLiteral("Trotzdem drucken?"), 120, 80),
                  erwartet)
            << aktion;
        EXPECT_EQ(ort, QPoint(120, 80));
        EXPECT_EQ(meldung, QStringLiteral("Trotzdem drucken?"));
    }
}

// ---------------------------------------------------------------- size rule

namespace {

// A copy of the sizes DatenInForm has set, taken without showing the form.
struct Masse
{
    QSize client;
    QRect meldung;
    QRect ueberschrift;
    bool umbruch = false;
};

Masse miss(TJaNeinFrageFormBase &f)
{
    return {f.size(), f.Label2->geometry(), f.Label1->geometry(), f.Label2->wordWrap()};
}

// One-line width of a text in a label (a child label: a window would be held to the screen).
int einzeiligeBreite(const QFont &font, const QString &s)
{
    // Text width depends on the fonts of the machine, so the tests measure it with the label's own
    // font and work out the expected sizes from that instead of writing them down.
    QWidget fenster;
    QLabel l(&fenster);
    l.setFont(font);
    l.setText(s);
    l.adjustSize();
    return l.width();
}

// At 96 dpi a fixed dialog grows by 15 % when it is created; the size rule is checked on a
// screen that leaves it no room to grow.
qdbase::Seam<QSize(const TqvForm *)>::Scoped ohneWachsen()
{
    // The screen is computed from the form at the time of the call, so it stays a tight fit after
    // DatenInForm has resized the form. The replacement lasts as long as the returned object, so a
    // test must keep it in a variable.
    return oWinskal().Bildschirm.scoped([](const TqvForm *f) {
        return QSize(f->width(), f->height() + ToWinskal::BildschirmRand);
    });
}

} // namespace

TEST(Dialoggroesse, ShortTextGetsTheMinimumWidth)
{
    // Has to come before the form, since the growth happens when a form is created.
    auto bildschirm = ohneWachsen();
    TJaNeinFrageForm f;
    f.DatenInForm({QString(), QString(), QStringLiteral("Ok?"), true});
    const Masse m = miss(f);
    EXPECT_EQ(m.client.width(), 320);
    EXPECT_FALSE(m.umbruch);
    // Height: the button row plus the larger of picture and text.
    EXPECT_EQ(m.client.height(), std::max(66 + 16 + 64, 66 + m.meldung.bottom() + 1));
    // The buttons sit either side of the middle.
    EXPECT_EQ(f.BitBtnJa->x(), 160 - 81 - 5);
    // With a width of 320 the middle is at 160: yes starts at 74 and ends before 155, no starts at
    // 166, which leaves 11 pixels between them.
    EXPECT_EQ(f.BitBtnNein->x(), 160 + 6);
    EXPECT_EQ(f.BitBtnJa->y(), 25);
    EXPECT_EQ(f.BitBtnJa->size(), QSize(81, 35));
    // The classic layout gives every control the layout font; the heading keeps its style.
    EXPECT_EQ(f.font().family(), QStringLiteral("Segoe UI"));
    EXPECT_EQ(f.font().pointSize(), 9);
    EXPECT_EQ(f.Label1->font().family(), QStringLiteral("Segoe UI"));
    EXPECT_TRUE(f.Label1->font().bold());
    // pixelSize() is -1 for a font set in points, as the form's font is, so 13 shows that the
    // heading kept its own size.
    EXPECT_EQ(f.Label1->font().pixelSize(), 13);
}

// The width follows the heading plus 148 pixels for picture and margins once that exceeds the
// minimum of 320. The twins keep to the same width rule but leave the message unwrapped, however
// wide the heading makes the window.
TEST(Dialoggroesse, WideHeadingWidensTheNormalFormAndEveryTwin)
{
    auto bildschirm = ohneWachsen();
    const QString ueberschrift = QStringLiteral("Eine ziemlich lange Überschrift für den Dialog:");
    TJaNeinFrageForm normal;
    normal.DatenInForm({QString(), ueberschrift, QStringLiteral("Ok?"), true});
    // Makes sure the heading really needs more than the minimum width on this machine; otherwise
    // the next line would prove nothing.
    ASSERT_GT(normal.Label1->width() + 128 + 20, 320);
    EXPECT_EQ(normal.width(), normal.Label1->width() + 128 + 20);

    // The twins do not count the heading for wrapping, but never cut it off.
    const QString eingabe = oMessages().caEingabe;
    TJaNeinFrageFormBlinde frage;
    frage.DatenInForm({QString(), ueberschrift, QStringLiteral("Ok?"), true});
    THinweisFormBlinde hinweis;
    THinweisWinRec h;
    h.ueberschrift_text = eingabe;
    h.hinweis_text = QStringLiteral("Ok?");
    hinweis.DatenInForm(h);
    TAchtungFormBlinde achtung;
    achtung.DatenInForm({eingabe, QStringLiteral("Bitte das Rufzeichen eingeben.")});
    TAchtungFormBlinde lang;
    lang.DatenInForm({QStringLiteral("Überschrift ").repeated(8), QStringLiteral("Kurz.")});
    // The forms are of three classes, so they are checked through their common base, which holds
    // the labels and the panel.
    for (MessageDialogForm *f :
         std::initializer_list<MessageDialogForm *>{&frage, &hinweis, &achtung, &lang}) {
        SCOPED_TRACE(qPrintable(f->Label1->text()));
        EXPECT_EQ(f->width(), std::max(320, f->Label1->width() + 128 + 20));
        // A label at least as wide as its size hint shows its whole text.
        EXPECT_GE(f->Label1->width(), f->Label1->sizeHint().width());
        EXPECT_EQ(f->Panel1->width(), f->width());
        EXPECT_FALSE(f->Label2->wordWrap());
    }
    // More than 600 wide and still not wrapped: had the heading counted, this form would have
    // crossed the wrapping threshold.
    EXPECT_GT(lang.width(), 600);
}

TEST(Dialoggroesse, LongTextIsWrappedTo580)
{
    auto bildschirm = ohneWachsen();
    const QString lang = QStringLiteral("Dies ist eine sehr lange Meldung, ").repeated(8);
    TJaNeinFrageForm f;
    const int einzeilig = einzeiligeBreite(f.Label2->font(), lang);
    // The threshold is 600 including the 148 pixels beside the text, so wrapping starts above 452
    // pixels of text. The ASSERT makes sure the sample is long enough in the current font.
    ASSERT_GT(einzeilig + 128 + 20, 600);
    f.DatenInForm({QString(), QString(), lang, true});
    const Masse m = miss(f);
    EXPECT_TRUE(m.umbruch);
    EXPECT_EQ(m.meldung.width(), 580);
    EXPECT_EQ(m.client.width(), 580 + 128 + 20);
    // Integer division plus one gives the estimated lines: a text of 1500 pixels gives 1500 / 580
    // = 2, so 3 lines and 15 * 3 + 40 = 85 pixels.
    const int regel = 15 * (einzeilig / 580 + 1) + 40;
    // The estimate assumes 15 pixels a line, which can be too little for the actual font; the
    // height Qt needs at 580 then wins, so no line is cut off.
    EXPECT_EQ(m.meldung.height(), std::max(regel, f.Label2->heightForWidth(580)));
    EXPECT_EQ(m.client.height(), 66 + 48 + m.meldung.height());

    // Text that stays below the threshold is not wrapped.
    const QString knapp = QStringLiteral("Kurz und knapp.");
    TJaNeinFrageForm g;
    g.DatenInForm({QString(), QString(), knapp, true});
    EXPECT_FALSE(g.Label2->wordWrap());
}

TEST(Dialoggroesse, LineBreaksCountOnlyForWrappedText)
{
    auto bildschirm = ohneWachsen();
    // Narrow lines: not wrapped, the label's own height counts.
    TJaNeinFrageForm schmal;
    // Mixes the three kinds of line end. The pair \r\n counts as one break, so four lines give
    // three breaks and not four.
    const QString zeilen = QStringLiteral("Zeile eins\r\nZeile zwei\rZeile drei\nZeile vier");
    schmal.DatenInForm({QString(), QString(), zeilen, true});
    EXPECT_FALSE(schmal.Label2->wordWrap());
    EXPECT_EQ(schmal.Label2->height(), schmal.Label2->sizeHint().height());
    EXPECT_EQ(schmal.height(), 66 + 48 + schmal.Label2->height());
    EXPECT_EQ(schmal.width(), 320);
    EXPECT_EQ(MessageDialogForm::zeilenumbrueche(zeilen), 3);

    // A wide line among them: wrapped, and each break adds a line.
    const QString breit =
        QStringLiteral("Sehr breit ").repeated(12) + QStringLiteral("\rEnde\rSchluss");
    TJaNeinFrageForm f;
    const int einzeilig = einzeiligeBreite(f.Label2->font(), breit);
    f.DatenInForm({QString(), QString(), breit, true});
    EXPECT_TRUE(f.Label2->wordWrap());
    // The two \r in the text add 2 * 15 = 30 pixels to the estimate taken from the width.
    const int regel = 15 * (einzeilig / 580 + 1) + 2 * 15 + 40;
    EXPECT_EQ(f.Label2->height(), std::max(regel, f.Label2->heightForWidth(580)));
}

// The question works out its size once when it is filled and again when it is shown. The test
// compares a form that is only filled with one caught by the handler while it is open, and checks
// that the second pass still leaves room for the text.
TEST(Dialoggroesse, ShowHandlerOfTheQuestionRecomputesWithoutCuttingText)
{
    auto bildschirm = ohneWachsen();
    const QString lang =
        QStringLiteral("Ein sehr langer Text ohne Ende und mit vielen Wörtern. ").repeated(14);
    int32_t hoeheVorher = 0, hoeheNachher = 0, breiteNachher = 0;
    int32_t brauchtHoehe = 0;
    ModalAnswer antwort(qdtest::press(QStringLiteral("BitBtnNein"), [&](TqvForm &form) {
        // The cast holds because the facade opens a TJaNeinFrageForm in normal mode; in
        // screen-reader mode it would be another class.
        auto &f = static_cast<TJaNeinFrageForm &>(form);
        hoeheNachher = f.Label2->height();
        breiteNachher = f.width();
        brauchtHoehe = f.Label2->heightForWidth(580);
    }));
    // Filled but never shown, so it does not trigger the handler above.
    TJaNeinFrageForm probe;
    probe.DatenInForm({QString(), QString(), lang, true});
    hoeheVorher = probe.Label2->height();
    EXPECT_FALSE(oMessages().qvJaNeinFrage(QString(), QString(), lang, true));
    // The wrapped text of 580 plus 128 and 20 pixels beside it.
    EXPECT_EQ(breiteNachher, 728);
    // Two lines plus the extra height by the rule, but never less than the text needs.
    EXPECT_EQ(hoeheNachher, std::max(15 * 2 + 40, brauchtHoehe));
    EXPECT_GE(hoeheVorher, hoeheNachher);

    // A short text under a wide heading keeps the heading readable after showing.
    int32_t breite = 0, ueberschriftRechts = 0;
    ModalAnswer zweite(qdtest::press(QStringLiteral("BitBtnJa"), [&](TqvForm &form) {
        auto &f = static_cast<TJaNeinFrageForm &>(form);
        breite = f.width();
        ueberschriftRechts = f.Label1->geometry().right();
    }));
    oMessages().qvJaNeinFrage(QString(),
                              QStringLiteral("Überschrift, die breiter als der Text ist:"),
                              QStringLiteral("Ja?"), true);
    // right() is the last pixel of the heading, so at least 19 pixels stay free to its right.
    EXPECT_GT(breite, ueberschriftRechts + 19);
}

TEST(Dialoggroesse, NoticeButtonStaysRightOfTheCheckBox)
{
    auto bildschirm = ohneWachsen();
    THinweisForm f;
    THinweisWinRec rec;
    rec.hinweis_text = QStringLiteral("Kurz.");
    rec.check_visible = true;
    f.DatenInForm(rec);
    EXPECT_GT(f.BitBtnSchliessen->x(), f.ccheck->geometry().right());
    EXPECT_LE(f.BitBtnSchliessen->geometry().right(), f.width());
    rec.check_visible = false;
    // A second form from the same record, so that nothing of the layout with the check box carries
    // over.
    THinweisForm g;
    g.DatenInForm(rec);
    EXPECT_EQ(g.width(), 320);
    // Without the check box the button is centred: 105 / 2 is 52 in whole numbers, so it starts at
    // 108.
    EXPECT_EQ(g.BitBtnSchliessen->x(), 160 - 105 / 2);
    // The design heading is sized in the font the layout gave the form.
    EXPECT_EQ(g.Label1->text(), QStringLiteral("Hinweis:"));
    EXPECT_GE(g.Label1->width(), g.Label1->sizeHint().width());
}

// The notice that does not wait belongs to its controller: closing only hides it, a second Execute
// shows the same form again, and the form is freed with the controller.
TEST(HinweisOhneWarten, IsShownOnceAndFreedWithItsController)
{
    // Not meant to be used. If Execute opened a modal box after all, this would press its button,
    // so the test would fail on the count at the end instead of hanging.
    ModalAnswer antwort(qdtest::press(QStringLiteral("BitBtnSchliessen")));
    auto c = THinweisWinCtrl::InitDirekt(QString(), QString(),
                                         QStringLiteral("Läuft im Hintergrund."), false, false);
    // False for the call that creates the notice; the second call, which finds it already there,
    // returns true.
    EXPECT_FALSE(c->Execute(false, true));
    // A QPointer turns null when the form is freed, which lets the test tell hidden from deleted.
    QPointer<THinweisFormBase> form = c->FormNonModal;
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_STREQ(form->metaObject()->className(), "THinweisFormNichtOnTop");
    form->close(); // hidden, not freed
    EXPECT_TRUE(form);
    EXPECT_TRUE(c->Execute(false, true)); // the existing notice again
    EXPECT_TRUE(form->isVisible());
    c.reset();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(antwort.calls, 0);
}

} // namespace messages_test
