// Own data files: grip geometry, saving a layout, deleting a file, the records list's headings
// and storing entered records.
#include "browse/qvBrow.h"
#include "browse/DBGrid.h"
#include "data/tablelayer.h"
#include "label/formats/LabelDruckLauf.h"
#include "label/formats/LabelFkt.h"
#include "import/ImportFkt.h"
#include "import/LogbuchZuordnungForm.h"
#include "lists/EigDaten.h"
#include "lists/EigDatenEing.h"
#include "lists/EigDatenListe.h"
#include "lists/EigDatenLogs.h"
#include "lists/EingabeEditor.h"
#include "lists/dbEingabe.h"
#include "support/eigene_datei.h"
#include "support/knopftexte.h"
#include "support/modal_runner.h"
#include "support/verlassen.h"
#include "support/volldisk.h"
#include "projects/EigeneDatenNr.h"
#include "projects/dbProject.h"
#include "projects/dbProjectTabelle.h"
#include "qso/LogbuchQd.h"
#include "qso/QSOFeldFormat.h"
#include "qso/dbQSO.h"

#include <QScreen>
#include <QGuiApplication>
#include <QCheckBox>
#include <QLabel>
#include <algorithm>
#include <QDir>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QMouseEvent>
// Mouse clicks go through the window, which hands them to the widget under the pointer.
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>

namespace eigdaten_test {

using namespace qdtest;
using namespace qdlists;

namespace {

// ---------------------------------------------------------------- grips

struct EckeFall
{
    int nr;
    int32_t x, y;
    TEckeRect erwartet;
};

TEST(EigDatenEcken, CornerAndEdgeGripsFollowTheRules)
{
    const TEckeRect r{100, 50, 100, 50}; // R = 200, B = 100
    const EckeFall faelle[] = {
        {1, 120, 56, {112, 56, 100, 50}}, // x follows the ratio, the owner moves
        {3, 230, 110, {100, 50, 120, 60}},
        {3, 220, 90, r},                   // across the diagonal: nothing
        {3, 205, 130, {100, 50, 105, 52}}, // |R - x| smaller: y follows, 2.5 to 2
        {1, 130, 40, r},
        {2, 210, 40, {100, 40, 120, 50}}, // equal moves: x follows
        {4, 90, 110, {80, 50, 100, 60}},
        {2, 190, 40, r}, // across the diagonal of the other two corners
        {4, 90, 90, r},
        {5, 0, 30, {100, 30, 100, 50}},
        {6, 250, 0, {100, 50, 150, 50}},
        {7, 0, 120, {100, 50, 100, 70}},
        {8, 60, 0, {60, 50, 100, 50}},
    };
    for (const EckeFall &f : faelle) {
        const TEckeRect n = eckeUpdateOwner(f.nr, r, f.x, f.y);
        EXPECT_EQ(n, f.erwartet) << "grip " << f.nr << " at " << f.x << "," << f.y << ": " << n.L
                                 << "," << n.T << " " << n.W << "x" << n.H;
    }
    // No ratio without size: the owner stays.
    const TEckeRect leer{10, 10, 0, 20};
    EXPECT_EQ(eckeUpdateOwner(3, leer, 30, 40), leer);

    int32_t x = 0, y = 0;
    eckePosition(1, r, x, y);
    EXPECT_EQ(QPoint(x, y), QPoint(90, 40));
    eckePosition(3, r, x, y);
    EXPECT_EQ(QPoint(x, y), QPoint(203, 103));
    eckePosition(5, r, x, y);
    EXPECT_EQ(QPoint(x, y), QPoint(147, 40));
    eckePosition(8, r, x, y);
    EXPECT_EQ(QPoint(x, y), QPoint(90, 72));
}

// ---------------------------------------------------------------- tables

class EigDatenTest : public TableLayerTest
{
protected:
    void SetUp() override
    {
        TableLayerTest::SetUp();
        ToSetupDirs &d = *oSetups->getDirs();
        d.DirLogbuch = dir.path() + "logbuch/";
        d.DirTemp = dir.path() + "tmp/";
        QDir().mkpath(d.DirLogbuch);
        QDir().mkpath(d.DirTemp);
        qdprojects::startDatProject();
        alteQuelle = qdprojects::setAktProjectQuelle(nullptr);
        qdqso::startDatQSO();
        startDatEingabe();
        ASSERT_TRUE(oDBFkt->Initialisiere_Datenbanken());
    }

    void TearDown() override
    {
        QString offen;
        oDBFkt->Schliesse_Datenbanken(offen);
        stopDatEingabe();
        qdqso::stopDatQSO();
        qdprojects::setAktProjectQuelle(std::move(alteQuelle));
        qdprojects::stopDatProject();
        TableLayerTest::TearDown();
    }

    static TEingabeElement text(const QString &t, int32_t x = 10)
    {
        return TEingabeElement{'T', x, 10, 60, 15, t, 0};
    }
    static TEingabeElement feld(const QString &t, int32_t altPos = 0)
    {
        return TEingabeElement{'F', 80, 10 * altPos, 100, 21, t, altPos};
    }

    // A new own data file with the input fields named in felder and one heading label.
    int32_t neueDatei(const QString &name, const QStringList &felder)
    {
        QList<TEingabeElement> el{text(QStringLiteral("Kopf"))};
        for (const QString &f : felder)
            el << feld(f);
        int32_t nr = 0;
        QString fehler;
        EXPECT_TRUE(SpeichereEingabe(true, nr, name, el, fehler)) << fehler.toStdString();
        return nr;
    }

    void eintrag(int32_t nr, const QStringList &werte)
    {
        auto p = eigDatei(nr);
        ASSERT_TRUE(p);
        TdbQSO q(p.get(), eQSOLB6, eDBFlushNein, eTreiberSQLite, false);
        ASSERT_TRUE(SpeicherFelder(*p, q, true, werte));
    }

    QStringList werteAllerEintraege(int32_t nr)
    {
        QStringList r;
        auto p = eigDatei(nr);
        if (!p)
            return r;
        TdbQSO q(p.get(), eQSOLB6, eDBFlushNein, eTreiberSQLite, false);
        for (bool ok = q.Erste(1, eDBLimit1); ok; ok = q.Naechste(true, true)) {
            TLogbuchQd s = q.getRecVx3();
            QStringList z;
            for (int k = 1; k <= 3; ++k)
                z << eigenerWert(s, k);
            r << z.join('|');
        }
        return r;
    }

    qdprojects::AktProjectQuelle alteQuelle;
};

TEST_F(EigDatenTest, SavingANewFileNumbersItsFieldsAndSetsItsImportFile)
{
    QList<TEingabeElement> el{feld("Name"), text("Titel"), feld("Ort"), text("Fuss"),
                              feld("Datum")};
    int32_t nr = 0;
    QString fehler;
    ASSERT_TRUE(SpeichereEingabe(true, nr, "Kunden", el, fehler)) << fehler.toStdString();
    ASSERT_GT(nr, 0);
    QList<QPair<char, int>> art;
    QStringList namen;
    for (const TEingabeFeld &f : eingabeZeilen(nr)) {
        art << qMakePair(f.Typ, int(f.Pos));
        namen << f.Caption.str();
    }
    // key-2 order: the labels first, then the fields by position
    EXPECT_EQ(namen, QStringList({"Titel", "Fuss", "Name", "Ort", "Datum"}));
    EXPECT_EQ(art, (QList<QPair<char, int>>{{'T', 0}, {'T', 0}, {'F', 1}, {'F', 2}, {'F', 3}}));

    auto p = eigDatei(nr);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Name(), QStringLiteral("Kunden"));
    EXPECT_EQ(p->ImportDatei(), QStringLiteral("QD%1").arg(nr, 6, 10, QLatin1Char('0')));
    TLLogbuch ll;
    p->getLL_(ll);
    EXPECT_EQ(ll.DateiTyp, 6);
    EXPECT_EQ(int32_t(ll.LBIndexe), 4);
    EXPECT_EQ(ll._LBSchluessel[0], 1);
    EXPECT_EQ(ll._LBSchluessel[2], 3);
    EXPECT_EQ(ll._LBSchluessel[3], 0);
}

TEST_F(EigDatenTest, SavingIsRefusedWithoutNameOrWithMoreFieldsThanARecordHolds)
{
    int32_t nr = 0;
    QString fehler;
    EXPECT_FALSE(SpeichereEingabe(true, nr, "  ", {feld("A")}, fehler));
    EXPECT_EQ(fehler, QStringLiteral("Kein Name angegeben!"));

    QList<TEingabeElement> viele;
    for (int i = 1; i <= kMaxEigFelder + 1; ++i)
        viele << feld(QStringLiteral("F%1").arg(i));
    EXPECT_FALSE(SpeichereEingabe(true, nr, "Zuviel", viele, fehler));
    EXPECT_TRUE(fehler.contains(QStringLiteral("höchstens 50"))) << fehler.toStdString();
    EXPECT_EQ(nr, 0);
    viele.removeLast();
    EXPECT_TRUE(SpeichereEingabe(true, nr, "Genau", viele, fehler)) << fehler.toStdString();
    EXPECT_EQ(eingabeSpaltenNamen(nr).size(), kMaxEigFelder);
}

TEST_F(EigDatenTest, RemovingAMiddleFieldIsRefusedOnlyWhileTheFileHasRecords)
{
    const int32_t a = neueDatei("A", {"Name", "Ort", "Datum"});
    // without records the middle field may go; the positions close up
    QString fehler;
    int32_t nr = a;
    ASSERT_TRUE(SpeichereEingabe(false, nr, "A", {feld("Name", 1), feld("Datum", 3)}, fehler))
        << fehler.toStdString();
    EXPECT_EQ(nr, a);
    EXPECT_EQ(eingabeSpaltenNamen(a), QStringList({"Name", "Datum"}));

    const int32_t b = neueDatei("B", {"Name", "Ort", "Datum"});
    eintrag(b, {"Meier", "Bonn", "1.1.2024"});
    nr = b;
    EXPECT_FALSE(SpeichereEingabe(false, nr, "B", {feld("Name", 1), feld("Datum", 3)}, fehler));
    EXPECT_TRUE(fehler.contains(QStringLiteral("bereits Einträge"))) << fehler.toStdString();
    EXPECT_EQ(eingabeSpaltenNamen(b), QStringList({"Name", "Ort", "Datum"}));
    // swapping two fields would also move stored values under another heading
    EXPECT_FALSE(SpeichereEingabe(false, nr, "B",
                                  {feld("Ort", 2), feld("Name", 1), feld("Datum", 3)}, fehler));
    // adding at the end, dropping the last field and renaming are fine
    EXPECT_TRUE(
        SpeichereEingabe(false, nr, "B2", {feld("Name", 1), feld("Stadt", 2), feld("Neu")}, fehler))
        << fehler.toStdString();
    EXPECT_EQ(eingabeSpaltenNamen(b), QStringList({"Name", "Stadt", "Neu"}));
    EXPECT_EQ(eigDatei(b)->Name(), QStringLiteral("B2"));
    EXPECT_EQ(werteAllerEintraege(b), QStringList({"Meier|Bonn|1.1.2024"}));
}

TEST_F(EigDatenTest, DeletingAFileRemovesItsLayoutRecordsAndRowOnly)
{
    const int32_t a = neueDatei("Gleich", {"Name"});
    const int32_t b = neueDatei("Gleich", {"Name", "Ort"});
    const int32_t c = neueDatei("Andere", {"Call"});
    eintrag(a, {"eins"});
    eintrag(b, {"zwei", "Ort"});
    eintrag(b, {"drei", "Ort"});
    eintrag(c, {"DL1ABC"});
    ASSERT_EQ(eigDatenAnzahl(b), 2);

    QString fehler;
    ASSERT_TRUE(LoescheEigDatei(b, fehler)) << fehler.toStdString();
    EXPECT_TRUE(fehler.isEmpty()) << fehler.toStdString();
    EXPECT_FALSE(eigDatei(b));
    EXPECT_TRUE(eingabeZeilen(b).isEmpty());
    // the file of the same name and the neighbour keep everything
    ASSERT_TRUE(eigDatei(a));
    EXPECT_EQ(eingabeZeilen(a).size(), 2);
    EXPECT_EQ(werteAllerEintraege(a), QStringList({"eins||"}));
    EXPECT_EQ(eingabeSpaltenNamen(c), QStringList({"Call"}));
    EXPECT_EQ(eigDatenAnzahl(c), 1);
    // a new file never sees the deleted file's records
    const int32_t d = neueDatei("Neu", {"X"});
    EXPECT_EQ(eigDatenAnzahl(d), 0);

    EXPECT_FALSE(LoescheEigDatei(b, fehler));
    EXPECT_FALSE(fehler.isEmpty());
}

TEST_F(EigDatenTest, RecordsListHeadingsFieldListAndWidths)
{
    const int32_t nr = neueDatei("Liste", {"Name", "Ort", "Datum"});
    const TEigDatenKopf k = eigDatenKopf(nr);
    EXPECT_EQ(k.Ueberschrift, QStringLiteral("Name;Ort;Datum;Erstellungsnummer;"));
    EXPECT_EQ(k.Felder, QStringLiteral("Name:Fe1.;Ort:Fe2.;Datum:Fe3.;Erstellungsnummer:hrowID;"));
    const int32_t leer = neueDatei("Leer", {});
    EXPECT_EQ(eigDatenKopf(leer).Ueberschrift, QStringLiteral("Erstellungsnummer;"));

    // 53 grid columns: only 52 widths are stored, the 53rd is neither written nor read
    QList<int> breiten;
    for (int i = 1; i <= kMaxEigSpalten + 1; ++i)
        breiten << 10 + i;
    ASSERT_TRUE(speichereEigDatenSpaltenbreiten(nr, breiten));
    auto p = eigDatei(nr);
    ASSERT_TRUE(p);
    EXPECT_EQ(eigDatenSpaltenbreite(*p, 1), 11);
    EXPECT_EQ(eigDatenSpaltenbreite(*p, 52), 62);
    EXPECT_EQ(eigDatenSpaltenbreite(*p, 53), 0);
    EXPECT_EQ(eigDatenSpaltenbreite(*p, 0), 0);
    EXPECT_EQ(p->ImportDatei(), QStringLiteral("QD%1").arg(nr, 6, 10, QLatin1Char('0')));
}

TEST_F(EigDatenTest, EntrySavesBlanksForEmptyFieldsAndShowsStoredValues)
{
    const int32_t nr = neueDatei("Eingabe", {"Name", "Ort", "Datum"});
    eintrag(nr, {"", "Köln;Dom", ""});
    EXPECT_EQ(werteAllerEintraege(nr), QStringList({" |Köln,Dom| "}));

    auto p = eigDatei(nr);
    ASSERT_TRUE(p);
    TdbQSO q(p.get(), eQSOLB6, eDBFlushNein, eTreiberSQLite, false);
    ASSERT_TRUE(q.Erste(1, eDBLimit1));
    const QList<TEingabeZeile> z = eingabeZeilenMitWerten(*p, &q);
    ASSERT_EQ(z.size(), 4);
    EXPECT_EQ(z[0].Typ, 'T');
    EXPECT_TRUE(z[0].Wert.isEmpty());
    EXPECT_EQ(z[1].Caption, QStringLiteral("Name"));
    EXPECT_EQ(z[1].Wert, QStringLiteral(" "));
    EXPECT_EQ(z[2].Wert, QStringLiteral("Köln,Dom"));
    // a new record shows empty fields
    for (const TEingabeZeile &n : eingabeZeilenMitWerten(*p, nullptr))
        EXPECT_TRUE(n.Wert.isEmpty());

    // changing the loaded record writes it back in place
    ASSERT_TRUE(q.Erste(1, eDBLimit1));
    ASSERT_TRUE(SpeicherFelder(*p, q, false, {"Meier", "Bonn", "heute"}));
    EXPECT_EQ(werteAllerEintraege(nr), QStringList({"Meier|Bonn|heute"}));
}

TEST_F(EigDatenTest, ACaptionWithSemicolonDoesNotShiftTheLayout)
{
    int32_t nr = 0;
    QString fehler;
    ASSERT_TRUE(SpeichereEingabe(true, nr, "Semi",
                                 {text("Name; Vorname"), feld("Call;Op"), feld("QTH")}, fehler));
    auto p = eigDatei(nr);
    ASSERT_TRUE(p);
    const QList<TEingabeZeile> z = eingabeZeilenMitWerten(*p, nullptr);
    ASSERT_EQ(z.size(), 3);
    EXPECT_EQ(z[0].Caption, QStringLiteral("Name; Vorname"));
    EXPECT_EQ(z[1].Caption, QStringLiteral("Call;Op"));
    EXPECT_EQ(z[1].Pos, 1);
    EXPECT_EQ(z[1].Width, 100);
    EXPECT_EQ(z[2].Pos, 2);
}

TEST_F(EigDatenTest, ServerModeSavesGoToTheLabelsPrintList)
{
    const int32_t nr = neueDatei("Server", {"Call", "Name"});
    TdbProject label(eProjectLabel, 0, eDBFlushNein, eTreiberSQLite);
    label.Clear();
    label.setName("Etikett");
    TLLogbuch ll;
    label.getLL_(ll);
    ll.Logbuchprogramm.setStr("Server");
    ll.DateiTyp = 6;
    label.setLL(ll);
    ASSERT_TRUE(label.Add(QString()));

    auto p = eigDatei(nr);
    ASSERT_TRUE(p);
    TdbQSO q(p.get(), eQSOLB6, eDBFlushNein, eTreiberSQLite, false);
    int32_t anzahl = 0;
    for (const char *call : {"DL1A", "DL2B", "DL3C"}) {
        ASSERT_TRUE(SpeicherFelder(*p, q, true, {QString::fromLatin1(call), ""}));
        QString fehler;
        anzahl = SpeicherAlsDruckQSO(label, q, fehler);
        EXPECT_TRUE(fehler.isEmpty()) << fehler.toStdString();
    }
    EXPECT_EQ(anzahl, 3);
    // every print-list row carries the field block of its own data record
    QList<QByteArray> eigene, gedruckt;
    for (bool ok = q.Erste(1, eDBLimit1); ok; ok = q.Naechste(true, true))
        eigene << QByteArray(q.getRecVx3().LB, sizeof(TLogbuchQd::LB));
    TdbQSO druck(&label, eLbQSO, eDBFlushNein, eTreiberSQLite, false);
    for (bool ok = druck.Erste(1, eDBLimit1); ok; ok = druck.Naechste(true, true)) {
        const TLogbuchQd d = druck.getRecVx3();
        gedruckt << QByteArray(d.LB, sizeof d.LB);
        const int null = gedruckt.last().indexOf('\0');
        EXPECT_EQ(d.LBLaenge, null + 1);
        EXPECT_EQ(null, 7); // "DLnX" and the blank of the empty name
    }
    EXPECT_EQ(gedruckt, eigene);
}

// Two files of one name: the server mode takes the one the label is bound to; a label stored
// before the binding takes the first of its name; one bound to a file since deleted takes no
// other file and says so.
TEST_F(EigDatenTest, ServerModeUsesTheFileTheLabelIsBoundTo)
{
    const int32_t a = neueDatei("Server", {"Call"});
    const int32_t b = neueDatei("Server", {"Call", "Name"});
    ASSERT_NE(a, b);
    TdbProject label(eProjectLabel, 0, eDBFlushNein, eTreiberSQLite);
    label.Clear();
    label.setName("Etikett");
    TLLogbuch ll;
    label.getLL_(ll);
    ll.Logbuchprogramm.setStr("Server");
    ll.DateiTyp = 6;
    label.setLL(ll);
    ASSERT_TRUE(label.Add(QString()));
    struct Fall
    {
        int32_t gebunden, erwartet;
        int felder; // input fields the server entry shows
    };
    const Fall faelle[] = {{b, b, 2}, {a, a, 1}, {0, a, 1}, {b + 100, 0, 0}};
    for (const Fall &f : faelle) {
        label.getLL_(ll);
        qdprojects::setEigeneDatenNr(ll, f.gebunden);
        label.setLL(ll);
        ASSERT_TRUE(label.Change(eDBChangeStd));
        EXPECT_EQ(eigDateiNrDesLabels(&label), f.erwartet) << f.gebunden;
        TEigDatenServer server;
        TEigDatenEingCtrl c;
        c.Init(nullptr, 0, nullptr, true, &label, &server);
        TEigDatenEingRec eing;
        if (f.erwartet == 0) {
            EXPECT_FALSE(c.ErstelleDatenRec(eing));
            EXPECT_EQ(c.letzterFehler,
                      QStringLiteral("Dem Label ist keine eigene Datendatei zugeordnet."));
            continue;
        }
        ASSERT_TRUE(c.ErstelleDatenRec(eing)) << c.letzterFehler.toStdString();
        EXPECT_EQ(std::count_if(eing.TSFeldListe.cbegin(), eing.TSFeldListe.cend(),
                                [](const TEingabeZeile &z) { return z.Typ == 'F'; }),
                  f.felder)
            << f.gebunden;
        c.EntferneDatenRec(eing);
    }
}

// Answers every modal form with the action given for it and restores the runner afterwards.
class Modal
{
public:
    explicit Modal(std::function<int32_t(TqvForm &)> f) : alt(TqvForm::setModalRunner(std::move(f)))
    {
    }
    ~Modal() { TqvForm::setModalRunner(std::move(alt)); }

private:
    TqvForm::ModalRunner alt;
};

void maus(QWidget *w, QEvent::Type t, QPoint p)
{
    QMouseEvent e(t, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton,
                  t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void klick(QWidget *w, QPoint p)
{
    maus(w, QEvent::MouseButtonPress, p);
    maus(w, QEvent::MouseButtonRelease, p);
}

class EigDatenScreenTest : public EigDatenTest
{
protected:
    // Rows of the label's print list.
    static int anzahl(TdbProject &label)
    {
        TdbQSO q(&label, eLbQSO, eDBFlushNein, eTreiberSQLite, false);
        int n = 0;
        for (bool ok = q.Erste(1, eDBLimit1); ok; ok = q.Naechste(true, true))
            ++n;
        return n;
    }

    // A label bound to the own data file name.
    std::unique_ptr<TdbProject> etikett(const QString &datei)
    {
        auto l = std::make_unique<TdbProject>(eProjectLabel, 0, eDBFlushNein, eTreiberSQLite);
        l->Clear();
        l->setName("Etikett");
        TLLogbuch ll;
        l->getLL_(ll);
        ll.Logbuchprogramm.setStr(datei);
        ll.DateiTyp = 6;
        l->setLL(ll);
        EXPECT_TRUE(l->Add(QString()));
        return l;
    }
};

TEST_F(EigDatenScreenTest, ServerModeCountsSavesAndPrintingClearsTheSelection)
{
    neueDatei("Server", {"Call", "Name"});
    auto label = etikett("Server");
    TLabelFkt labelFkt;
    TLabelFkt *altFkt = oLabelFkt;
    oLabelFkt = &labelFkt;
    struct Lauf
    {
        bool vorschau;
        int spalte, zeile, kopien, druckerKopien;
    };
    QList<Lauf> laeufe;
    auto lauf = qdprint::LabelDruckLauf().scoped([&](const TLabelDruckAuftrag &a) {
        laeufe << Lauf{a.Vorschau, a.Startspalte, a.Startzeile, a.MaxKopien, a.DruckKopien};
        if (!a.Vorschau && a.Naechste)
            *a.Naechste = {3, 4};
        return true;
    });
    QStringList gezeigt;
    int32_t hauptAnzahl = 0;
    int druckliste = -1, nachVorschau = -1;
    Modal m([&](TqvForm &f) -> int32_t {
        auto *form = dynamic_cast<TEigDatenEingForm *>(&f);
        if (!form)
            return 2;
        gezeigt << form->windowTitle();
        EXPECT_TRUE(form->btnDruck->isVisibleTo(form));
        QList<TQvEingFeld *> felder = form->felder();
        EXPECT_EQ(felder.size(), 2);
        for (const char *call : {"DL1A", "DL2B", "DL3C"}) {
            felder[0]->setText(QString::fromLatin1(call));
            form->btnOK->click();
            EXPECT_TRUE(felder[0]->text().isEmpty());
        }
        gezeigt << form->lgespeichert->text();
        // data typed but not saved: the preview saves it first and keeps the selection
        felder[1]->setText("Hans");
        form->eAnzahl->setText("2");
        form->btnDruckV->click();
        druckliste = anzahl(*label);
        gezeigt << form->eSpalte->text() + "/" + form->eZeile->text();
        form->btnDruck->click();
        gezeigt << form->eSpalte->text() + "/" + form->eZeile->text();
        nachVorschau = anzahl(*label);
        form->btnAbbruch->click();
        return f.ModalResult();
    });
    TEigDatenServer server;
    server.DruckKopien = 3; // printer copies from the print options
    server.AnzahlQSO = [&](int32_t n) { hauptAnzahl = n; };
    TEigDatenEingCtrl c;
    c.Init(nullptr, 0, nullptr, true, label.get(), &server);
    EXPECT_FALSE(c.Execute());
    oLabelFkt = altFkt;

    EXPECT_EQ(gezeigt.value(0), QStringLiteral("Servermode-Eingabe Etikett (Neuer Eintrag)"));
    EXPECT_EQ(gezeigt.value(1), QStringLiteral("3"));
    // A preview uses no label: the position stays; a print goes on where it ended.
    EXPECT_EQ(gezeigt.value(2), QStringLiteral("1/1"));
    EXPECT_EQ(gezeigt.value(3), QStringLiteral("3/4"));
    EXPECT_EQ(hauptAnzahl, 4);
    EXPECT_EQ(druckliste, 4);   // kept by the preview
    EXPECT_EQ(nachVorschau, 0); // cleared after printing
    ASSERT_EQ(laeufe.size(), 2);
    EXPECT_TRUE(laeufe[0].vorschau);
    EXPECT_EQ(laeufe[0].kopien, 2);
    EXPECT_EQ(laeufe[0].spalte, 1);
    EXPECT_FALSE(laeufe[1].vorschau);
    EXPECT_EQ(laeufe[1].spalte, 1);
    EXPECT_EQ(laeufe[1].zeile, 1);
    for (const Lauf &l : laeufe)
        EXPECT_EQ(l.druckerKopien, 3);
}

TEST_F(EigDatenScreenTest, ServerModeWithoutABoundFileDoesNotOpen)
{
    auto label = etikett("Fehlt");
    bool gezeigt = false;
    Modal m([&](TqvForm &) -> int32_t {
        gezeigt = true;
        return 2;
    });
    TEigDatenServer server;
    TEigDatenEingCtrl c;
    c.Init(nullptr, 0, nullptr, true, label.get(), &server);
    EXPECT_FALSE(c.Execute());
    EXPECT_FALSE(gezeigt);
    EXPECT_TRUE(c.letzterFehler.contains(QStringLiteral("keine eigene Datendatei")));
}

TEST_F(EigDatenScreenTest, RecordEntryFromTheListStoresANewRecord)
{
    const int32_t nr = neueDatei("Liste", {"Name", "Ort"});
    Modal m([&](TqvForm &f) -> int32_t {
        auto *form = dynamic_cast<TEigDatenEingForm *>(&f);
        if (!form)
            return 2;
        EXPECT_FALSE(form->btnDruck->isVisibleTo(form));
        form->felder()[1]->setText("Bonn");
        form->btnOK->click();
        return f.ModalResult();
    });
    oEigDatenFkt().DateiNr = nr;
    int32_t ref = 0;
    EXPECT_TRUE(oEigDatenFkt().Neu(ref, nullptr));
    EXPECT_GT(ref, 0);
    EXPECT_EQ(werteAllerEintraege(nr), QStringList({" |Bonn|"}));
    EXPECT_EQ(TEigDatenBrowCtrl::sortListe(nr), QStringList({"Erstellungsnummer", "Name", "Ort"}));
}

// Deleting records: one asks for the entry, several ask once for all; No keeps them.
TEST_F(EigDatenScreenTest, DeletingRecordsAsksOnceAndNoKeepsThem)
{
    const int32_t nr = neueDatei("Loeschen", {"Name", "Ort", "Datum"});
    for (const char *n : {"Anna", "Bert", "Cora", "Dora"})
        eintrag(nr, {QString::fromLatin1(n), "Bonn", "01.01.2024"});
    QStringList refs;
    {
        auto p = eigDatei(nr);
        ASSERT_TRUE(p);
        TdbQSO q(p.get(), eQSOLB6, eDBFlushNein, eTreiberSQLite, false);
        for (bool ok = q.Erste(1, eDBLimit1); ok; ok = q.Naechste(true, true))
            refs << QString::number(q.getWorkRefNr());
    }
    ASSERT_EQ(refs.size(), 4);
    oEigDatenFkt().DateiNr = nr;
    QStringList fragen;
    auto antwort = [&fragen](const QString &knopf) {
        return [&fragen, knopf](TqvForm &f) {
            QStringList texte;
            for (auto *l : f.findChildren<QLabel *>())
                if (!l->text().isEmpty())
                    texte << l->text();
            fragen << texte.join('|');
            f.findChild<QAbstractButton *>(knopf)->click();
        };
    };
    EXPECT_FALSE(oEigDatenFkt().Loeschen(QStringList()));
    {
        ModalAnswer nein(antwort(QStringLiteral("BitBtnNein")));
        EXPECT_FALSE(oEigDatenFkt().Loeschen({refs[0]}));
        EXPECT_FALSE(oEigDatenFkt().Loeschen({refs[0], refs[1]}));
        EXPECT_EQ(nein.calls, 2);
    }
    ASSERT_EQ(fragen.size(), 2);
    EXPECT_TRUE(fragen[0].contains(QStringLiteral("Sicherheitsabfrage"))) << fragen[0].toStdString();
    EXPECT_TRUE(fragen[0].contains(QStringLiteral("Eintrag löschen?"))) << fragen[0].toStdString();
    EXPECT_TRUE(fragen[1].contains(QStringLiteral("alle selektierten Einträge löschen?")))
        << fragen[1].toStdString();
    EXPECT_EQ(werteAllerEintraege(nr).size(), 4);
    {
        ModalAnswer ja(antwort(QStringLiteral("BitBtnJa")));
        EXPECT_TRUE(oEigDatenFkt().Loeschen({refs[0], refs[2], refs[3]}));
        EXPECT_EQ(ja.calls, 1);
    }
    EXPECT_EQ(werteAllerEintraege(nr), QStringList({"Bert|Bonn|01.01.2024"}));
}

// The records list on the own-data page: every column shows its own field's value, also
// where several fields keep the editor's default caption or a caption holds a blank.
TEST_F(EigDatenScreenTest, RecordsListShowsEachFieldsOwnValueUnderLikeCaptions)
{
    const int32_t nr =
        neueDatei("Gleiche", {"Eingabefeld", "Eingabefeld", "Mein Ort", "Eingabefeld"});
    eintrag(nr, {"AAABBBCCC", "xAAAxBBBxCCC", "Bonn", "drei"});
    eintrag(nr, {"DL1ABC", "Hans", "Köln", "vier"});

    TqvForm form;
    form.resize(900, 500);
    auto *b = new TqvBrow(&form);
    b->setGeometry(0, 0, 900, 500);
    TEigDatenBrowCtrl c(b, false, nullptr, &form, ebrLayoutListe1);
    b->OnBuildRow = [&c](RowRec &r) { c.DoBrowBuildRow(r); };
    b->OnSetHeaderFooter = [&c] { c.DoBrowSetHeaderFooter(); };
    b->OnInitSortList = [&c] { c.DoBrowInitSortList(); };
    b->OnSortList2Key = [&c](int i, TBrowKeyStr &l, TBrowKeyStr &h) {
        return c.DoBrowSortList2Key(i, l, h);
    };
    form.show();
    c.ReInitBrow(nr);

    // the table view the page starts with
    ASSERT_NE(b->serving(), nullptr);
    TqvBrowDBGridCtrl *tabelle = b->serving()->DBGrid();
    ASSERT_NE(tabelle, nullptr);
    const QAbstractItemModel *m = tabelle->Grid()->model();
    ASSERT_GE(m->columnCount(), 5);
    QStringList koepfe;
    for (int k = 0; k < 5; ++k)
        koepfe << m->headerData(k, Qt::Horizontal).toString();
    EXPECT_EQ(koepfe, QStringList({"Eingabefeld", "Eingabefeld", "Mein Ort", "Eingabefeld",
                                   "Erstellungsnummer"}));
    QStringList zeilen;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList zellen;
        for (int k = 0; k < 4; ++k)
            zellen << m->index(r, k).data().toString();
        zeilen << zellen.join(QStringLiteral(" | "));
    }
    zeilen.sort();
    EXPECT_EQ(zeilen.join(QLatin1Char('\n')),
              QStringLiteral("AAABBBCCC | xAAAxBBBxCCC | Bonn | drei\n"
                             "DL1ABC | Hans | Köln | vier"))
        << zeilen.join(QLatin1Char('\n')).toStdString();
}

// A date typed as day.month.year shows so in the records page's table, while the table keeps
// its sort form for ordering by it.
TEST_F(EigDatenScreenTest, RecordsListShowsATypedDateAsTyped)
{
    const int32_t nr = neueDatei("Termine", {"Ort", "Datum"});
    eintrag(nr, {"Bonn", "03.01.2027"});
    eintrag(nr, {"Köln", "28.12.2026"});

    TqvForm form;
    form.resize(900, 500);
    auto *b = new TqvBrow(&form);
    b->setGeometry(0, 0, 900, 500);
    TEigDatenBrowCtrl c(b, false, nullptr, &form, ebrLayoutListe1);
    b->OnBuildRow = [&c](RowRec &r) { c.DoBrowBuildRow(r); };
    b->OnSetHeaderFooter = [&c] { c.DoBrowSetHeaderFooter(); };
    b->OnInitSortList = [&c] { c.DoBrowInitSortList(); };
    b->OnSortList2Key = [&c](int i, TBrowKeyStr &l, TBrowKeyStr &h) {
        return c.DoBrowSortList2Key(i, l, h);
    };
    form.show();
    c.ReInitBrow(nr);
    ASSERT_NE(b->serving(), nullptr);
    TqvBrowDBGridCtrl *tabelle = b->serving()->DBGrid();
    ASSERT_NE(tabelle, nullptr);
    const QAbstractItemModel *m = tabelle->Grid()->model();
    QStringList zeilen;
    for (int r = 0; r < m->rowCount(); ++r)
        zeilen << m->index(r, 0).data().toString() + " " + m->index(r, 1).data().toString();
    zeilen.sort();
    EXPECT_EQ(zeilen, QStringList({"Bonn 03.01.2027", "Köln 28.12.2026"}));
    // ordered by the date: the older one first
    const int datum = b->comboboxSortList->findText("Datum");
    ASSERT_GE(datum, 0);
    b->comboboxSortList->setCurrentIndex(datum);
    emit b->comboboxSortList->activated(datum);
    QApplication::processEvents();
    EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("Köln"));
}

// What keeps the entry form from being used: bottom-bar controls outside the form or on top of
// one another (a click would land on the wrong one), texts cut off, a form larger than the
// screen (less a 40-pixel panel).
QStringList formMaengel(TEigDatenEingForm &form, QSize schirm)
{
    QStringList m = qdtest::abgeschnitteneKnoepfe(form);
    if (form.width() > schirm.width() || form.height() > schirm.height() - 40)
        m << QStringLiteral("größer als %1x%2").arg(schirm.width()).arg(schirm.height());
    QList<QWidget *> teile;
    for (QWidget *w : form.PanelUnten->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(&form))
            teile << w;
    const auto rechteck = [&form](QWidget *w) { return QRect(w->mapTo(&form, QPoint()), w->size()); };
    for (int i = 0; i < teile.size(); ++i) {
        if (!form.rect().contains(rechteck(teile[i])))
            m << QStringLiteral("außerhalb ") + teile[i]->objectName();
        for (int j = i + 1; j < teile.size(); ++j)
            if (rechteck(teile[i]).intersects(rechteck(teile[j])))
                m << teile[i]->objectName() + QStringLiteral(" über ") + teile[j]->objectName();
        if (auto *l = qobject_cast<QLabel *>(teile[i]);
            l && l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width())
            m << QStringLiteral("abgeschnitten ") + l->objectName();
        if (auto *c = qobject_cast<QCheckBox *>(teile[i]); c && c->sizeHint().width() > c->width())
            m << QStringLiteral("abgeschnitten ") + c->objectName();
    }
    return m;
}

// The entry form of both uses, on the small and the large screen: every control of its bottom
// bar shows whole, and a mouse click on "Speichern" (through the window, as a user's) saves.
TEST_F(EigDatenScreenTest, EntryFormShowsWholeAndSavesOnAMouseClick)
{
    QList<TEingabeElement> el;
    const char *const namen[] = {"Call", "Name", "QTH", "Locator", "Bemerkung"};
    for (int i = 0; i < 5; ++i) {
        el << TEingabeElement{'T', 10, 14 + 30 * i, 80, 15, QString::fromLatin1(namen[i]), 0};
        el << TEingabeElement{'F', 100, 10 + 30 * i, 220, 21, QString::fromLatin1(namen[i]), 0};
    }
    int32_t nr = 0;
    QString fehler;
    ASSERT_TRUE(SpeichereEingabe(true, nr, "Station", el, fehler)) << fehler.toStdString();
    auto label = etikett("Station");

    for (const bool server : {false, true}) {
        SCOPED_TRACE(server ? "Servermodus" : "Liste");
        bool gezeigt = false;
        Modal m([&](TqvForm &f) -> int32_t {
            auto *form = dynamic_cast<TEigDatenEingForm *>(&f);
            if (!form)
                return 2;
            gezeigt = true;
            // It opens in the middle of the screen.
            const QPoint mitte = QGuiApplication::primaryScreen()->availableGeometry().center();
            EXPECT_LE((QRect(form->pos(), form->size()).center() - mitte).manhattanLength(), 2)
                << form->pos().x() << "," << form->pos().y();
            form->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
            for (const QSize schirm : {QSize(1024, 768), QSize(1600, 1000)}) {
                const QStringList maengel = formMaengel(*form, schirm);
                EXPECT_TRUE(maengel.isEmpty())
                    << schirm.width() << ": " << maengel.join(QStringLiteral("; ")).toStdString();
            }
            if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
                form->grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                                  (server ? QStringLiteral("/eigdateneing_server.png")
                                          : QStringLiteral("/eigdateneing_liste.png")));
            const QList<TQvEingFeld *> felder = form->felder();
            EXPECT_EQ(felder.size(), 5);
            if (felder.size() < 3)
                return 2;
            felder[0]->setText(server ? QStringLiteral("DL1ABC") : QStringLiteral("OE3XYZ"));
            felder[2]->setText(QStringLiteral("Wien"));
            QTest::mouseClick(form->btnOK, Qt::LeftButton);
            if (server) {
                EXPECT_EQ(form->lgespeichert->text(), QStringLiteral("1"));
                EXPECT_TRUE(felder[0]->text().isEmpty());
                QTest::mouseClick(form->btnAbbruch, Qt::LeftButton);
            }
            return f.ModalResult();
        });
        TEigDatenServer s;
        TEigDatenEingCtrl c;
        c.Init(nullptr, nr, nullptr, true, label.get(), server ? &s : nullptr);
        // the list's form closes on saving, the server form only on "Abbruch"
        EXPECT_EQ(c.Execute(), !server);
        EXPECT_TRUE(gezeigt);
    }
    QStringList gespeichert = werteAllerEintraege(nr);
    gespeichert.sort();
    EXPECT_EQ(gespeichert, QStringList({"DL1ABC| |Wien", "OE3XYZ| |Wien"}));
}

// A typed entry is not dropped unasked: Escape or the close box ask "Änderungen speichern?";
// "Abbrechen" keeps the form with the text, "Nein" closes without storing, "Ja" stores the entry.
// An untouched form closes at once.
TEST_F(EigDatenScreenTest, EscapeOrTheCloseBoxAskBeforeATypedEntryIsDropped)
{
    const int32_t nr = neueDatei("Frage", {"Name", "Ort"});
    int gespeichert = 0;
    for (const auto &fall : qdtest::kVerlassenFaelle) {
        SCOPED_TRACE(testing::Message() << (fall.aendern ? "getippt " : "") << (fall.schliessbox ? "Schließbox " : "Esc ")
                                        << fall.antworten.join(',').toStdString());
        Verlassen v;
        v.antworten = fall.antworten;
        QString nachAbbrechen;
        bool offenNachAbbrechen = false, zu = false;
        Modal m([&](TqvForm &f) -> int32_t {
            if (v.beantworte(f))
                return f.ModalResult();
            auto *form = dynamic_cast<TEigDatenEingForm *>(&f);
            if (!form)
                return 2;
            TQvEingFeld *ort = form->felder()[1];
            if (fall.aendern) {
                ort->setFocus();
                QTest::keyClicks(ort, QStringLiteral("Bonn"));
            }
            zu = Verlassen::verlasse(f, fall.schliessbox);
            if (!zu && fall.antworten.value(0) == QLatin1String("BitBtnAbbrechen")) {
                offenNachAbbrechen = true;
                nachAbbrechen = ort->text();
                zu = Verlassen::verlasse(f, fall.schliessbox);
            }
            if (!zu)
                form->btnAbbruch->click();
            return f.ModalResult();
        });
        oEigDatenFkt().DateiNr = nr;
        int32_t ref = 0;
        EXPECT_EQ(oEigDatenFkt().Neu(ref, nullptr), fall.uebernommen);
        EXPECT_TRUE(zu);
        const int fragen = fall.aendern ? int(fall.antworten.size()) : 0;
        EXPECT_EQ(v.fragen.size(), fragen) << qPrintable(v.fragen.join('/'));
        for (const QString &frage : v.fragen)
            EXPECT_EQ(frage, QStringLiteral("Änderungen speichern?"));
        if (fall.antworten.value(0) == QLatin1String("BitBtnAbbrechen")) {
            EXPECT_TRUE(offenNachAbbrechen);
            EXPECT_EQ(nachAbbrechen, QStringLiteral("Bonn"));
        }
        gespeichert += fall.uebernommen ? 1 : 0;
        EXPECT_EQ(werteAllerEintraege(nr).size(), gespeichert);
    }
}

TEST_F(EigDatenScreenTest, FileListActsOnTheSelectedRowNotOnItsName)
{
    const int32_t a = neueDatei("Gleich", {"Eins"});
    const int32_t b = neueDatei("Gleich", {"Zwei"});
    eintrag(a, {"a"});
    eintrag(b, {"b"});
    int32_t bearbeitet = 0;
    QStringList fragen;
    Modal m([&](TqvForm &f) -> int32_t {
        if (auto *form = dynamic_cast<TEigDatenLogsForm *>(&f)) {
            EXPECT_EQ(form->DatList->count(), 2);
            EXPECT_FALSE(form->btnAuswahlVx4->isVisibleTo(form));
            EXPECT_EQ(form->btnAbbruchVx4->text(), QStringLiteral("Beenden"));
            EXPECT_TRUE(form->btnBearbeiten->isDefault());
            // nothing selected: the commands do nothing
            form->btnLoeschen->click();
            EXPECT_EQ(form->DatList->count(), 2);
            for (int i = 0; i < form->DatList->count(); ++i)
                if (form->DatList->item(i)->data(Qt::UserRole).toInt() == b)
                    form->DatList->setCurrentRow(i);
            form->btnLoeschen->click();
            EXPECT_EQ(form->DatList->count(), 1);
            form->DatList->setCurrentRow(0);
            form->DatListDblClick();
            return f.ModalResult();
        }
        for (auto *l : f.findChildren<QLabel *>())
            fragen << l->text();
        auto *ja = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnJa"));
        if (ja)
            ja->click();
        return f.ModalResult();
    });
    TEigDatenLogsCtrl c;
    c.Init(nullptr, false);
    c.BearbeiteEigLog = [&](int32_t nr) { bearbeitet = nr; };
    EXPECT_FALSE(c.Execute());
    EXPECT_TRUE(fragen.join('|').contains(QStringLiteral("Datei löschen: Gleich ?")))
        << fragen.join('|').toStdString();
    EXPECT_FALSE(eigDatei(b));
    ASSERT_TRUE(eigDatei(a));
    EXPECT_EQ(werteAllerEintraege(a), QStringList({"a||"}));
    EXPECT_EQ(bearbeitet, a);
}

TEST_F(EigDatenScreenTest, AnEmptyFileListHasNoDefaultAndClosesOnEscape)
{
    bool gezeigt = false;
    Modal m([&](TqvForm &f) -> int32_t {
        auto *form = dynamic_cast<TEigDatenLogsForm *>(&f);
        if (!form)
            return 2;
        gezeigt = true;
        EXPECT_EQ(form->DatList->count(), 0);
        EXPECT_FALSE(form->btnBearbeiten->isDefault());
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(form->DatList, &esc);
        EXPECT_FALSE(form->isVisible());
        return f.ModalResult();
    });
    TEigDatenLogsCtrl c;
    c.Init(nullptr, false);
    EXPECT_FALSE(c.Execute());
    EXPECT_TRUE(gezeigt);
}

TEST_F(EigDatenScreenTest, FileListTakesAFileOverForTheBinding)
{
    const int32_t a = neueDatei("Bindung", {"Call"});
    Modal m([&](TqvForm &f) -> int32_t {
        auto *form = dynamic_cast<TEigDatenLogsForm *>(&f);
        if (!form)
            return 2;
        EXPECT_TRUE(form->btnAuswahlVx4->isVisibleTo(form));
        form->btnAuswahlVx4->click(); // nothing selected
        EXPECT_EQ(f.ModalResult(), 0);
        form->DatList->setCurrentRow(0);
        form->DatListDblClick();
        return f.ModalResult();
    });
    TEigDatenLogsCtrl c;
    c.Init(nullptr, true);
    ASSERT_TRUE(c.Execute());
    EXPECT_EQ(c.DateiNr, a);
    EXPECT_EQ(c.iName, QStringLiteral("Bindung"));
    EXPECT_EQ(c.DateiName, QStringLiteral("QD%1").arg(a, 6, 10, QLatin1Char('0')));
}

TEST_F(EigDatenScreenTest, EditorPlacesTypesMovesAndSavesElements)
{
    TEingabeEditor ed(nullptr);
    ed.NeuModus = true;
    ed.Ladeeingabe(0);
    ed.resize(542, 325);
    ed.show();
    auto taste = [&](int key, const QString &text = QString(),
                     Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, key, mod, text);
        QApplication::sendEvent(&ed, &e);
    };
    // two clicks on "Text", one on the sheet: one label; the next click places nothing
    ed.btnText->click();
    ed.btnText->click();
    EXPECT_EQ(ed.EingabeModus, 1);
    klick(ed.blatt, QPoint(20, 30));
    klick(ed.blatt, QPoint(20, 80));
    ASSERT_EQ(ed.blatt->elemente().size(), 1);
    QWidget *text = ed.blatt->elemente().first();
    EXPECT_EQ(text->pos(), QPoint(20, 30));
    // the label is unmarked by the click on the sheet; mark it again by clicking it
    klick(text, QPoint(1, 1));
    ASSERT_EQ(ed.blatt->Aktelement(), text);
    for (int i = 0; i < 4; ++i)
        taste(Qt::Key_Backspace);
    taste(Qt::Key_K, "K");
    taste(Qt::Key_Right);
    taste(Qt::Key_Down, QString(), Qt::ShiftModifier); // moves nothing
    EXPECT_EQ(text->pos(), QPoint(22, 30));

    // a click that shakes by a pixel moves nothing; a drag past the drag distance moves
    const auto ziehe = [&](QPoint nach) {
        maus(text, QEvent::MouseButtonPress, QPoint(3, 3));
        QMouseEvent m(QEvent::MouseMove, QPointF(nach), text->mapToGlobal(QPointF(nach)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(text, &m);
        maus(text, QEvent::MouseButtonRelease, nach);
    };
    ziehe(QPoint(4, 3));
    EXPECT_EQ(text->pos(), QPoint(22, 30));
    const int d = QApplication::startDragDistance() + 5;
    ziehe(QPoint(3 + d, 3));
    EXPECT_EQ(text->pos(), QPoint(22 + d, 30));
    text->move(22, 30);

    ed.btnFeld->click();
    klick(ed.blatt, QPoint(100, 30));
    ed.btnFeld->click();
    klick(ed.blatt, QPoint(100, 60));
    ASSERT_EQ(ed.blatt->elemente().size(), 3);
    // the marked second field: typed text is appended; Delete removes it in a new file
    taste(Qt::Key_X, "X");
    EXPECT_EQ(ed.elemente().last().Text, QStringLiteral("EingabefeldX"));
    taste(Qt::Key_Delete);
    ASSERT_EQ(ed.blatt->elemente().size(), 2);

    // saving without a name warns and keeps the editor open
    QStringList meldungen;
    Modal m([&](TqvForm &f) -> int32_t {
        for (auto *l : f.findChildren<QLabel *>())
            meldungen << l->text();
        f.setModalResult(1);
        return 1;
    });
    ed.btnOKClick();
    EXPECT_TRUE(meldungen.join('|').contains(QStringLiteral("Kein Name angegeben!")));
    EXPECT_EQ(ed.ModalResult(), 0);
    ed.eName->setText("Neu");
    ed.btnOKClick();
    EXPECT_EQ(ed.ModalResult(), 1);
    ASSERT_GT(ed.DateiNr, 0);
    QStringList zeilen;
    for (const TEingabeFeld &f : eingabeZeilen(ed.DateiNr))
        zeilen << QStringLiteral("%1%2 %3 %4,%5")
                      .arg(QChar::fromLatin1(f.Typ))
                      .arg(f.Pos)
                      .arg(f.Caption.str())
                      .arg(f.Left)
                      .arg(f.Top);
    EXPECT_EQ(zeilen, QStringList({"T0 K 22,30", "F1 Eingabefeld 100,30"}));

    // an existing file: Delete leaves an input field, Backspace on blanks removes it
    TEingabeEditor ed2(nullptr);
    ed2.NeuModus = false;
    ed2.Ladeeingabe(ed.DateiNr);
    ed2.show();
    EXPECT_EQ(ed2.eName->text(), QStringLiteral("Neu"));
    ASSERT_EQ(ed2.blatt->elemente().size(), 2);
    QWidget *feld = ed2.blatt->elemente().last();
    ed2.blatt->markiere(feld);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&ed2, &del);
    EXPECT_EQ(ed2.blatt->elemente().size(), 2);
    static_cast<TQvEingFeld *>(feld)->setText("  ");
    QKeyEvent bs(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(&ed2, &bs);
    EXPECT_EQ(ed2.blatt->elemente().size(), 1);
}

// A click on an element while a placement waits neither marks it nor places; Enter unmarks,
// Escape drops an element left with blanks only; a modified arrow key moves nothing.
TEST_F(EigDatenScreenTest, EditorClickWhilePlacingAndKeysThatUnmark)
{
    TEingabeEditor ed(nullptr);
    ed.NeuModus = true;
    ed.Ladeeingabe(0);
    ed.resize(542, 325);
    ed.show();
    auto taste = [&](int key, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, key, mod);
        QApplication::sendEvent(&ed, &e);
        return e.isAccepted();
    };
    ed.btnText->click();
    klick(ed.blatt, QPoint(20, 30));
    ASSERT_EQ(ed.blatt->elemente().size(), 1);
    QWidget *text = ed.blatt->elemente().first();
    EXPECT_EQ(ed.blatt->Aktelement(), text) << "a placed element is marked";
    taste(Qt::Key_Return);
    EXPECT_EQ(ed.blatt->Aktelement(), nullptr) << "Enter unmarks";
    // click on an element while a placement is pending: neither marks nor places
    ed.btnFeld->click();
    klick(text, QPoint(1, 1));
    EXPECT_EQ(ed.blatt->Aktelement(), nullptr);
    EXPECT_EQ(ed.blatt->elemente().size(), 1);
    EXPECT_EQ(ed.EingabeModus, 2);
    klick(ed.blatt, QPoint(100, 100));
    ASSERT_EQ(ed.blatt->elemente().size(), 2);
    EXPECT_EQ(ed.EingabeModus, 0);
    QWidget *feld = ed.blatt->elemente().last();
    EXPECT_EQ(feld->pos(), QPoint(100, 100));
    EXPECT_TRUE(taste(Qt::Key_Left, Qt::ControlModifier));
    EXPECT_EQ(feld->pos(), QPoint(100, 100));
    // Escape on a field whose text is only blanks removes it
    static_cast<TQvEingFeld *>(feld)->setText(QStringLiteral("   "));
    taste(Qt::Key_Escape);
    EXPECT_EQ(ed.blatt->elemente().size(), 1);
    EXPECT_TRUE(ed.isVisible());
}

} // namespace

TEST_F(EigDatenScreenTest, NewAndChangeOpenTheEditorAndRefillTheList)
{
    const int32_t a = neueDatei("Alpha", {"Eins"});
    QList<QPair<bool, int32_t>> rufe;
    int32_t neuNr = 0;
    Modal m([&](TqvForm &f) -> int32_t {
        auto *form = dynamic_cast<TEigDatenLogsForm *>(&f);
        if (!form)
            return 2;
        EXPECT_EQ(form->DatList->count(), 1);
        form->btnAendern->click(); // nothing selected
        EXPECT_TRUE(rufe.isEmpty());
        form->btnNeu->click();
        EXPECT_EQ(form->DatList->count(), 2) << "a file saved in the editor shows at once";
        for (int i = 0; i < form->DatList->count(); ++i)
            if (form->DatList->item(i)->data(Qt::UserRole).toInt() == a)
                form->DatList->setCurrentRow(i);
        form->btnAendern->click();
        form->btnAbbruchVx4->click();
        return f.ModalResult();
    });
    TEigDatenLogsCtrl c;
    c.Init(nullptr, false);
    c.Editor = [&](bool neu, int32_t nr) {
        rufe << qMakePair(neu, nr);
        if (neu)
            neuNr = neueDatei("Beta", {"Zwei"});
        return true;
    };
    EXPECT_FALSE(c.Execute());
    ASSERT_EQ(rufe.size(), 2);
    EXPECT_EQ(rufe[0], qMakePair(true, 0));
    EXPECT_EQ(rufe[1], qMakePair(false, a));
    EXPECT_GT(neuNr, 0);
    ASSERT_TRUE(eigDatei(neuNr));
}

// Records of an own data file deleted together while the disk fails at one point of the
// write: one German message, all of them stay; on a sound disk they go together.
class EigDatenPlatteTest : public EigDatenTest
{
protected:
    VollePlatte platte; // in place before SetUp opens the databases
};

TEST_F(EigDatenPlatteTest, DeletingSeveralRecordsIsOneMessageAndKeepsThemAll)
{
    const int32_t nr = neueDatei("Platte", {"Name", "Ort"});
    for (const char *n : {"Anna", "Bert", "Cora", "Dora"})
        eintrag(nr, {QString::fromLatin1(n), "Bonn"});
    QStringList refs;
    {
        auto p = eigDatei(nr);
        ASSERT_TRUE(p);
        TdbQSO q(p.get(), eQSOLB6, eDBFlushNein, eTreiberSQLite, false);
        for (bool ok = q.Erste(1, eDBLimit1); ok; ok = q.Naechste(true, true))
            refs << QString::number(q.getWorkRefNr());
    }
    ASSERT_EQ(refs.size(), 4);
    refs.removeLast();
    oEigDatenFkt().DateiNr = nr;
    const auto boxen = [this] {
        QStringList r = meldungen;
        for (const QString &d : dialoge)
            if (!d.contains(QStringLiteral("Sicherheitsabfrage")))
                r << d;
        return r;
    };
    for (const PlattenFall &s : kPlattenFaelle) {
        SCOPED_TRACE(s.name);
        meldungen.clear();
        dialoge.clear();
        platte.stelle = s.stelle;
        platte.fehler = s.code;
        platte.voll = true;
        EXPECT_FALSE(oEigDatenFkt().Loeschen(refs));
        platte.voll = false;
        const QStringList b = boxen();
        ASSERT_EQ(b.size(), 1) << qPrintable(b.join('\n'));
        EXPECT_TRUE(qdtest::nenntGrund(b[0], s.grund)) << qPrintable(b[0]);
        for (const char *e : kEngineTexte)
            EXPECT_FALSE(b[0].contains(QLatin1String(e), Qt::CaseInsensitive))
                << e << ": " << qPrintable(b[0]);
        EXPECT_EQ(werteAllerEintraege(nr).size(), 4);
    }
    meldungen.clear();
    dialoge.clear();
    EXPECT_TRUE(oEigDatenFkt().Loeschen(refs));
    EXPECT_TRUE(boxen().isEmpty()) << qPrintable(boxen().join('\n'));
    EXPECT_EQ(werteAllerEintraege(nr).size(), 1);
}

// The input-form editor's OK while the disk fails from each of its writes on, for a new file
// and for a file renamed and given another field, whose label follows the name: either all of
// it is stored, or one message names the cause and the editor stays open with what was typed;
// a new file is not there then, a changed one is as before, or (when its layout was stored and
// could not be put back on the failing disk) the message says that only its layout is new.
TEST_F(EigDatenPlatteTest, SavingFromTheEditorIsOneMessageThatSaysWhatWasStored)
{
    // everything stored of the own data files and of the labels bound to them
    const auto stand = [] {
        QStringList r;
        TdbProject p(eProjectEingabe, 0, eDBFlushNein, eTreiberSQLite);
        for (bool ok = p.Erste(1, eDBLimitAll); ok; ok = p.Naechste(false, true)) {
            TLLogbuch ll;
            p.getLL_(ll);
            const int typ = ll.DateiTyp, indexe = ll.LBIndexe;
            r << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(p.Name())
                     .arg(p.autore())
                     .arg(typ)
                     .arg(indexe)
                     .arg(ll.ImportDatei.str(), eingabeSpaltenNamen(p.autore()).join(','));
        }
        TdbProject l(eProjectLabel, 0, eDBFlushNein, eTreiberSQLite);
        for (bool ok = l.Erste(1, eDBLimitAll); ok; ok = l.Naechste(true, true)) {
            TLLogbuch ll;
            l.getLL_(ll);
            r << l.Name() + QStringLiteral(" an ") + ll.Logbuchprogramm.str();
        }
        return r;
    };
    const auto klick = [](TEingabeEditor &ed, const QPointF &p) {
        for (const QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, p, ed.blatt->mapToGlobal(p), Qt::LeftButton,
                          t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
            QApplication::sendEvent(ed.blatt, &e);
        }
    };
    const int32_t alt = neueDatei("Besuche", {"Call"});
    {
        TdbProject l(eProjectLabel, 0, eDBFlushNein, eTreiberSQLite);
        l.Clear();
        l.setName(QStringLiteral("Etikett"));
        TLLogbuch ll;
        l.getLL_(ll);
        ll.Logbuchprogramm.setStr("Besuche");
        ll.DateiTyp = 6;
        qdprojects::setEigeneDatenNr(ll, alt);
        l.setLL(ll);
        ASSERT_TRUE(l.Add(QString()));
        ASSERT_EQ(eigDateiLabels(alt), QStringList{QStringLiteral("Etikett")});
    }
    for (const bool neu : {true, false}) {
        for (const PlattenFall &s : {kPlattenFaelle[0], kPlattenFaelle[1], kPlattenFaelle[2]}) {
            bool ganz = false;
            for (long ab = 1; ab <= 400 && !ganz; ab += (ab < 20 ? 1 : 17)) {
                SCOPED_TRACE(std::string(neu ? "neu " : "umbenannt ") + s.name +
                             " ab Schreibzugriff " + std::to_string(ab));
                const QStringList vorher = stand();
                TEingabeEditor ed(nullptr);
                ed.NeuModus = neu;
                ed.Ladeeingabe(neu ? 0 : alt);
                ed.resize(600, 400);
                ed.show();
                ed.btnFeld->click();
                klick(ed, QPointF(150, 200));
                const QList<TEingabeElement> getippt = ed.elemente();
                const QString name = neu ? QStringLiteral("Mitglieder") : QStringLiteral("Gäste");
                ed.eName->setText(name);
                meldungen.clear();
                dialoge.clear();
                platte.fuelleAb(s.stelle, s.code, ab);
                ed.btnOKClick();
                platte.leere();
                const QStringList b = meldungen + dialoge;
                if (ed.ModalResult() == 1) {
                    // every write done before the disk would fail
                    EXPECT_TRUE(b.isEmpty()) << qPrintable(b.join('\n'));
                    EXPECT_NE(stand(), vorher);
                    ganz = true;
                    continue;
                }
                ASSERT_EQ(b.size(), 1) << qPrintable(b.join('\n'));
                EXPECT_TRUE(qdtest::nenntGrund(b[0], s.grund)) << qPrintable(b[0]);
                for (const char *e : kEngineTexte)
                    EXPECT_FALSE(b[0].contains(QLatin1String(e), Qt::CaseInsensitive))
                        << e << ": " << qPrintable(b[0]);
                const QStringList danach = stand();
                if (!neu && b[0].contains(QStringLiteral("nur zum Teil"))) {
                    // the layout was stored and could not be put back on the failing disk:
                    // said so; the file keeps its name, its settings and its labels
                    EXPECT_EQ(danach.value(0).section('|', 0, 3), vorher.value(0).section('|', 0, 3));
                    EXPECT_EQ(danach.mid(1), vorher.mid(1));
                } else {
                    EXPECT_EQ(danach.join('\n'), vorher.join('\n')) << qPrintable(b[0]);
                }
                EXPECT_EQ(ed.eName->text(), name);
                EXPECT_EQ(ed.elemente().size(), getippt.size());
            }
            EXPECT_TRUE(ganz);
            // back to the file as it was for the next point
            if (neu) {
                TEigDatenLogsCtrl c;
                c.Init(nullptr, false);
                TEigDatenLogsRec r;
                for (const QString &z : stand())
                    if (z.startsWith(QStringLiteral("Mitglieder|")))
                        r.aktLog = z.section('|', 1, 1).toInt();
                ASSERT_GT(r.aktLog, 0);
                c.Loeschen(r);
            } else {
                int32_t nr = alt;
                QList<TEingabeElement> el{text(QStringLiteral("Kopf")), feld("Call", 1)};
                QString fehler;
                ASSERT_TRUE(SpeichereEingabe(false, nr, QStringLiteral("Besuche"), el, fehler))
                    << qPrintable(fehler);
            }
            meldungen.clear();
            dialoge.clear();
        }
    }
}

// A file whose label has queued records, deleted from the file list while the disk fails from
// each write on: either the file, its layout, its records and the label's queue all stay and one
// message says it was not deleted, or the file is gone and one message says so and that some of
// its data are left. Left-overs never show: a new file made afterwards has no records and only
// its own layout. On a sound disk the question says the queue goes with the file, and all goes.
TEST_F(EigDatenPlatteTest, DeletingAFileTakesItsLabelsQueueAllOrNothing)
{
    qdimport::startImportFkt();
    struct ImportEnde
    {
        ~ImportEnde() { qdimport::stopImportFkt(); }
    } importEnde;
    int lauf = 0;
    std::unique_ptr<TdbProject> label;
    const auto aufbauen = [&] {
        const int32_t nr = neueDatei("Besuche", {"Call", "Name"});
        for (const char *c : {"DL1A", "DL2B"})
            eintrag(nr, {QString::fromLatin1(c), "Bonn"});
        label = std::make_unique<TdbProject>(eProjectLabel, 0, eDBFlushNein, eTreiberSQLite);
        label->Clear();
        label->setName(QStringLiteral("Etikett%1").arg(++lauf));
        TLLogbuch ll;
        label->getLL_(ll);
        ll.Logbuchprogramm.setStr("Besuche");
        ll.DateiTyp = 6;
        ll.QSOTabelle = uint32_t(lauf); // a print list of its own
        label->setLL(ll);
        EXPECT_TRUE(label->Add(QString()));
        // bound the way the user does: the logbook dialog, its own data files, this file picked
        QStringList andere, fenster;
        EXPECT_TRUE(qdtest::bindeEigeneDateiImDialog(
            *label,
            [nr](const QListWidgetItem &i) { return i.data(Qt::UserRole).toInt() == nr; },
            &andere, &fenster))
            << fenster.join(',').toStdString();
        EXPECT_TRUE(andere.isEmpty()) << andere.join(',').toStdString();
        EXPECT_TRUE(label->reloadRef(label->getWorkRefNr()));
        EXPECT_EQ(eigDateiNrDesLabels(label.get()), nr);
        auto p = eigDatei(nr);
        EXPECT_TRUE(p);
        TdbQSO q(p.get(), eQSOLB6, eDBFlushNein, eTreiberSQLite, false);
        for (bool ok = q.Erste(1, eDBLimit1); ok; ok = q.Naechste(true, true)) {
            QString fehler;
            SpeicherAlsDruckQSO(*label, q, fehler);
            EXPECT_TRUE(fehler.isEmpty()) << fehler.toStdString();
        }
        return nr;
    };
    const auto druckliste = [&label] {
        TdbQSO d(label.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, false);
        int n = 0;
        for (bool ok = d.Erste(1, eDBLimit1); ok; ok = d.Naechste(true, true))
            ++n;
        return n;
    };
    const auto loesche = [](int32_t nr) {
        TEigDatenLogsCtrl c;
        c.Init(nullptr, false);
        TEigDatenLogsRec r;
        r.aktLog = nr;
        c.Loeschen(r);
    };
    const auto boxen = [this] {
        QStringList r = meldungen;
        for (const QString &d : dialoge)
            if (!d.contains(QStringLiteral("Sicherheitsabfrage")))
                r << d;
        return r;
    };
    int behalten = 0, geloescht = 0;
    for (const PlattenFall &s : kPlattenFaelle) {
        // a failed sync or commit of a print list leaves the next label's print list unwritable
        // in this process: walked only where the next run can be set up
        if (s.stelle == VollePlatte::Stelle::Sync || s.stelle == VollePlatte::Stelle::Commit)
            continue;
        // every write of the deletion: the file's row and the clean-up after it
        for (long ab = 1; ab <= 24; ++ab) {
            SCOPED_TRACE(std::string(s.name) + " ab Schreibzugriff " + std::to_string(ab));
            const int32_t nr = aufbauen();
            ASSERT_EQ(druckliste(), 2);
            meldungen.clear();
            dialoge.clear();
            platte.fuelleAb(s.stelle, s.code, ab);
            loesche(nr);
            platte.leere();
            const QStringList b = boxen();
            if (b.isEmpty()) {
                // every write of the deletion done before the disk would fail: the last case
                EXPECT_TRUE(b.isEmpty()) << qPrintable(b.join('\n'));
                EXPECT_FALSE(eigDatei(nr));
                break;
            }
            ASSERT_EQ(b.size(), 1) << qPrintable(b.join('\n'));
            for (const char *e : kEngineTexte)
                EXPECT_FALSE(b[0].contains(QLatin1String(e), Qt::CaseInsensitive))
                    << e << ": " << qPrintable(b[0]);
            if (eigDatei(nr)) {
                ++behalten;
                EXPECT_TRUE(b[0].contains(QStringLiteral("wurde nicht gelöscht")) &&
                            b[0].contains(QString::fromUtf8(s.grund)))
                    << qPrintable(b[0]);
                EXPECT_EQ(eingabeSpaltenNamen(nr), QStringList({"Call", "Name"}));
                EXPECT_EQ(werteAllerEintraege(nr).size(), 2);
                EXPECT_EQ(druckliste(), 2);
            } else if (!b[0].contains(QStringLiteral("gelöscht"))) {
                // the disk failed only when the list was read again: all of it went
                EXPECT_TRUE(eingabeZeilen(nr).isEmpty());
                EXPECT_EQ(druckliste(), 0);
            } else {
                ++geloescht;
                EXPECT_TRUE(b[0].contains(QStringLiteral("„Besuche“ wurde gelöscht")) &&
                            b[0].contains(QString::fromUtf8(s.grund)))
                    << qPrintable(b[0]);
                // the label shows its file gone and prints nothing
                ASSERT_TRUE(label->reloadRef(label->getWorkRefNr()));
                EXPECT_EQ(label->EigeneDatenDateiNr(), 0);
            }
            // the next file, on a sound disk, shows nothing of the deleted one, also when it
            // takes the deleted file's number (no label holds that any more)
            ASSERT_TRUE(label->Loesche());
            meldungen.clear();
            dialoge.clear();
            const int32_t neu = neueDatei("Neu", {"Rufzeichen"});
            if (!eigDatei(nr))
                EXPECT_EQ(neu, nr);
            EXPECT_TRUE(werteAllerEintraege(neu).isEmpty()) << qPrintable(
                werteAllerEintraege(neu).join(' '));
            EXPECT_EQ(eingabeSpaltenNamen(neu), QStringList({"Rufzeichen"}));
            EXPECT_TRUE(boxen().isEmpty()) << qPrintable(boxen().join('\n'));
            loesche(neu);
            if (eigDatei(nr))
                loesche(nr);
            ASSERT_FALSE(eigDatei(nr));
            ASSERT_FALSE(eigDatei(neu));
        }
    }
    EXPECT_GT(behalten, 0);
    EXPECT_GT(geloescht, 0) << "the disk never failed after the file's row was gone";

    const int32_t nr = aufbauen();
    meldungen.clear();
    dialoge.clear();
    loesche(nr);
    EXPECT_TRUE(boxen().isEmpty()) << qPrintable(boxen().join('\n'));
    const QString frage = dialoge.join('\n');
    EXPECT_TRUE(frage.contains(QStringLiteral("„Etikett%1“").arg(lauf)) &&
                frage.contains(QStringLiteral("zum Druck ausgewählten Einträge werden mit der "
                                              "Datei gelöscht")))
        << qPrintable(frage);
    EXPECT_FALSE(eigDatei(nr));
    EXPECT_TRUE(eingabeZeilen(nr).isEmpty());
    EXPECT_EQ(druckliste(), 0);
}

// A new record typed into the entry form and "Speichern" pressed while the disk fails: one
// message, the form stays open with what was typed; on a sound disk the same input is stored.
TEST_F(EigDatenPlatteTest, SavingARecordIsOneMessageAndKeepsTheInput)
{
    const int32_t nr = neueDatei("Eingabe", {"Name", "Ort"});
    oEigDatenFkt().DateiNr = nr;
    // Every failure point, then a sound disk.
    const size_t n = std::size(kPlattenFaelle);
    for (size_t i = 0; i <= n; ++i) {
        const PlattenFall *s = i < n ? &kPlattenFaelle[i] : nullptr;
        SCOPED_TRACE(s ? s->name : "gesund");
        meldungen.clear();
        dialoge.clear();
        QStringList danach;
        ModalAnswer m([&](TqvForm &f) {
            auto *form = dynamic_cast<TEigDatenEingForm *>(&f);
            if (!form) {
                QString text;
                for (auto *l : f.findChildren<QLabel *>())
                    if (!l->text().isEmpty())
                        text += l->text() + QLatin1Char('|');
                if (auto *ja = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnJa")))
                    return ja->click();
                dialoge << text;
                f.setModalResult(1);
                return;
            }
            form->felder()[0]->setText("Anna");
            form->felder()[1]->setText("Bonn");
            if (s) {
                platte.stelle = s->stelle;
                platte.fehler = s->code;
                platte.voll = true;
            }
            form->btnOK->click();
            platte.voll = false;
            for (auto *e : form->felder())
                danach << e->text();
            if (f.ModalResult() == 0)
                f.setModalResult(2);
        });
        int32_t ref = 0;
        const bool ok = oEigDatenFkt().Neu(ref, nullptr);
        if (!s) {
            EXPECT_TRUE(ok);
            EXPECT_TRUE(meldungen.isEmpty() && dialoge.isEmpty())
                << qPrintable((meldungen + dialoge).join('\n'));
            EXPECT_EQ(werteAllerEintraege(nr), QStringList({"Anna|Bonn|"}));
            break;
        }
        EXPECT_FALSE(ok);
        const QStringList b = meldungen + dialoge;
        ASSERT_EQ(b.size(), 1) << qPrintable(b.join('\n'));
        EXPECT_TRUE(qdtest::nenntGrund(b[0], s->grund)) << qPrintable(b[0]);
        for (const char *e : kEngineTexte)
            EXPECT_FALSE(b[0].contains(QLatin1String(e), Qt::CaseInsensitive))
                << e << ": " << qPrintable(b[0]);
        EXPECT_EQ(danach.mid(0, 2), QStringList({"Anna", "Bonn"}));
        EXPECT_TRUE(werteAllerEintraege(nr).isEmpty());
    }
}

} // namespace eigdaten_test

namespace eigdaten_test {

// The server mode's entry form, "Speichern" while the disk fails from one of its writes on
// (in the record's write or in the print list's after it): at most one message, and a record
// stored but not queued is said as such with its cause; on a sound disk the next entry is
// stored and queued without a word.
class EigDatenServerPlatte : public EigDatenScreenTest
{
protected:
    VollePlatte platte; // in place before SetUp opens the databases
};

TEST_F(EigDatenServerPlatte, AFailedQueueIsOneMessageAndTheNextEntryIsQueued)
{
    const int32_t nr = neueDatei("Server", {"Call", "Name"});
    auto label = etikett("Server");
    const PlattenFall faelle[] = {
        {"Schreiben voll", VollePlatte::Stelle::Schreiben, SQLITE_FULL, "Der Datenträger ist voll"},
        {"Sync", VollePlatte::Stelle::Sync, SQLITE_FULL, "Lese- oder Schreibfehler"},
        {"Datenbank-Sync", VollePlatte::Stelle::DateiSync, SQLITE_IOERR_WRITE,
         "Lese- oder Schreibfehler"},
    };
    int nichtEingereiht = 0;
    for (const PlattenFall &f : faelle) {
        for (long ab = 1; ab < 320; ab += 9) {
            SCOPED_TRACE(std::string(f.name) + " ab " + std::to_string(ab));
            const int satzVorher = int(werteAllerEintraege(nr).size());
            const int listeVorher = anzahl(*label);
            QStringList boxen, danach;
            Modal m([&](TqvForm &fm) -> int32_t {
                auto *form = dynamic_cast<TEigDatenEingForm *>(&fm);
                if (!form) {
                    boxen << qdtest::beschriftungen(fm);
                    return 1;
                }
                QList<TQvEingFeld *> felder = form->felder();
                felder[0]->setText("DL1A");
                platte.fuelleAb(f.stelle, f.code, ab);
                form->btnOK->click();
                platte.leere();
                danach = boxen + meldungen;
                boxen.clear();
                meldungen.clear();
                felder[0]->setText("DL2B");
                form->btnOK->click();
                form->btnAbbruch->click();
                return fm.ModalResult();
            });
            meldungen.clear();
            TEigDatenServer server;
            TEigDatenEingCtrl c;
            c.Init(nullptr, 0, nullptr, true, label.get(), &server);
            c.Execute();
            const int saetze = int(werteAllerEintraege(nr).size()) - satzVorher;
            const int liste = anzahl(*label) - listeVorher;
            ASSERT_LE(danach.size(), 1) << qPrintable(danach.join('\n'));
            // The second entry on a sound disk: stored, queued, nothing said.
            EXPECT_TRUE(boxen.isEmpty() && meldungen.isEmpty())
                << qPrintable((boxen + meldungen).join('\n'));
            ASSERT_GE(saetze, 1);
            ASSERT_GE(liste, 1);
            if (saetze == 2 && liste == 1) {
                ++nichtEingereiht;
                ASSERT_EQ(danach.size(), 1);
                EXPECT_TRUE(danach[0].contains(QStringLiteral("gespeichert, konnte aber nicht in "
                                                              "die Druckliste übernommen")))
                    << qPrintable(danach[0]);
                EXPECT_TRUE(qdtest::nenntGrund(danach[0], f.grund))
                    << qPrintable(danach[0]);
            } else if (saetze == 1) {
                EXPECT_EQ(liste, 1);
                EXPECT_EQ(danach.size(), 1);
            }
            for (const QString &b : danach)
                for (const char *e : kEngineTexte)
                    EXPECT_FALSE(b.contains(QLatin1String(e), Qt::CaseInsensitive))
                        << e << ": " << qPrintable(b);
        }
    }
    // The sweep met the print list's own write.
    EXPECT_GT(nichtEingereiht, 0);
}

} // namespace eigdaten_test
