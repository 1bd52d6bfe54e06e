// The program settings record: reading into the settings object, writing back from it, and
// the bytes it does not interpret.
#include "base/BaseHooks.h"
#include "base/Sprache.h"
#include "data/SetupQd.h"
#include "data/oVerzeichnisse.h"
#include "tablelayer.h"
#include "ui/Grafik.h"

#include <random>

namespace setupqd_test {

using namespace qdtest;
namespace O = SetupQdOffset;

namespace {

// The comparison with the result also checks the length, since byte arrays of different size are
// unequal.
QByteArray nullen(int n)
{
    return QByteArray(n, '\0');
}

// A printer choice with two printers, "Etiketten" at number 1.
class FakeDrucker : public qddata::DruckerAuswahl
{
public:
    int getAktPrinterNr() override { return nr; }
    void setAktPrinterNr(int n) override
    {
        // Keeps a log of the numbers set through this method, so a test can prove that no printer
        // was chosen. Selecting by name and writing nr directly do not enter the log.
        nr = n;
        gesetzt << n;
    }
    // value() yields an empty string for a number outside the list, where operator[] would be out
    // of range.
    QString getAktPrinterName() override { return namen.value(nr); }
    void setAktPrinterName(const QString &name) override
    {
        // An unknown name leaves the current printer as it is.
        if (namen.contains(name))
            nr = int(namen.indexOf(name));
    }
    QStringList namen = {"Laser", "Etiketten"};
    int nr = 0;
    QList<int> gesetzt;
};

// Runs the settings code on the database of the base fixture, with the printer choice and the SQL
// monitor redirected into members. Tests put bytes into VEMPSETP or fill oSetups, call Lesesetups
// or SchreibeSetups, and then compare the other side.
class SetupQdTest : public TableLayerTest
{
protected:
    void SetUp() override
    {
        TableLayerTest::SetUp();
        // The sink captures this, so TearDown has to remove it before the fixture is destroyed; a
        // later monitor line would otherwise write into a dead object.
        qdbase::setSQLMonitorSink([this](const QString &s) { monitor << s; });
    }
    void TearDown() override
    {
        qdbase::setSQLMonitorSink(nullptr);
        TableLayerTest::TearDown();
    }

    // Counts the collected dialogs that ask for the personal data, so a test can tell one hint
    // from several.
    int hinweise() const
    {
        return int(std::count_if(dialoge.begin(), dialoge.end(), [](const QString &d) {
            return d.contains("Ihre persönlichen Angaben");
        }));
    }

    // Returns the bytes of the single stored record. With no row or more than one the result is
    // empty, so a size check by the caller also catches duplicate records.
    QByteArray gespeichert() const
    {
        const auto z = zeilen(einstellungenDb(), "VEMPSETP");
        return z.size() == 1 ? z[0].rec : QByteArray();
    }

    // Puts a record of random bytes into VEMPSETP.
    QByteArray zufallsSatz()
    {
        TSetupQd r;
        auto *b = reinterpret_cast<uint8_t *>(&r);
        // A fixed seed makes mt19937 give the same bytes on each run, so a failure can be
        // repeated.
        std::mt19937 g(2296);
        for (size_t i = 0; i < sizeof r; ++i)
            b[i] = uint8_t(g());
        // The key field is taken out of the noise before the record is added. The record is then
        // read back from the table object, so the returned bytes include whatever Add changed in
        // it.
        r.autore = 0;
        TdbSetup s(eSetupQd, eTreiberSQLite);
        s.setRec(r);
        EXPECT_TRUE(s.Add());
        r = s.getRecQD();
        return QByteArray(reinterpret_cast<const char *>(&r), sizeof r);
    }

    FakeDrucker drucker;
    // Routes the printer choice to the member above. It is declared after drucker and therefore
    // destroyed first, so the redirection ends while its target still exists. The lambda needs its
    // explicit return type: without it a copy would be returned instead of a reference.
    qdbase::Seam<qddata::DruckerAuswahl &()>::Scoped druckerOverride{
        qddata::druckerAuswahl, [this]() -> qddata::DruckerAuswahl & { return drucker; }};
    QStringList monitor;
};

TEST_F(SetupQdTest, EmptyDatabaseGivesTheZeroedRecordWithItsDerivedSettings)
{
    // The settings start out different from what is expected after reading, so the checks show
    // that Lesesetups sets them and does not merely leave defaults in place.
    oSetups->getLayout()->FarbschemaIntern = eFarbschemaNachtVX7;
    oSetups->getLabels()->MitUndo = false;
    oSetups->getExtern()->Web.https_alle = false;
    SprachFlag = 7;
    int grossGesetzt = 0;
    auto grossOverride = qddata::setzeLabelListeGrosseSymbole.scoped([&] { ++grossGesetzt; });

    Lesesetups();

    const QByteArray rec = gespeichert();
    ASSERT_EQ(rec.size(), int(sizeof(TSetupQd)));
    // Reading an empty table also stores a record. The first eight bytes are left out of the
    // comparison; the rest must be zero.
    EXPECT_EQ(rec.mid(8), nullen(int(sizeof(TSetupQd)) - 8));
    const ToSetupLabels &lb = *oSetups->getLabels();
    // A zero byte does not mean "off" for every setting. Undo is kept as its negation in the
    // record, so zero reads as switched on. QSLVorschlag and https_alle also come out true, and
    // the two settings below come out as 255.
    EXPECT_TRUE(lb.MitUndo);
    EXPECT_FALSE(lb.Grad90);
    EXPECT_EQ(lb.MitAutoDSNummer, 255);
    EXPECT_EQ(lb.RSTrErsetzung, 255);
    EXPECT_TRUE(lb.druckername.isEmpty());
    EXPECT_TRUE(oSetups->getQSL()->QSLVorschlag);
    EXPECT_TRUE(oSetups->getExtern()->Web.https_alle);
    // A mark of zero in the record leaves the setting in memory alone, so these two still hold
    // their constructed values.
    EXPECT_EQ(oSetups->getQSL()->LastQSLsentDruck, QChar('S'));
    EXPECT_EQ(oSetups->getQSL()->QSLversenden[0], QChar('J'));
    const ToSetupLayout &l = *oSetups->getLayout();
    // All legacy colours in the record are 0, which counts as none set, so the layout keeps its
    // own colours and does not turn black.
    EXPECT_EQ(l.HGColorEingFenster_gc, 0xFFFFFFu);
    EXPECT_EQ(l.UeberschriftColorKlassisch_gc, 0x00FFFFu);
    EXPECT_EQ(l.ListenColor_gc, 0xFFFFFFu);
    EXPECT_EQ(l.FarbschemaIntern, eFarbschemaStd);
    // White input windows: the panel shade is $F7D2C0 brightened by 30 percent.
    EXPECT_EQ(GlobPanelFarbe, 0xF9DFD3u);
    // The language was preset to 7; reading the zeroed record brings it to 1.
    EXPECT_EQ(SprachFlag, 1);
    // A zero in the list view byte selects large symbols, and the setter must be called once, not
    // once for each field or record.
    EXPECT_EQ(grossGesetzt, 1);
    EXPECT_EQ(hinweise(), 1);
    EXPECT_TRUE(monitor.contains("Lesesetups in"));
    EXPECT_EQ(monitor.last(), "Lesesetups out");

    // The hint comes with every reading while the personal data are missing.
    Lesesetups();
    EXPECT_EQ(hinweise(), 2);
    // The second reading must find the record stored by the first one and not add another.
    EXPECT_EQ(zeilen(einstellungenDb(), "VEMPSETP").size(), 1u);
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join("\n").toStdString();
}

TEST_F(SetupQdTest, LegacyColoursReplaceTheLayoutColoursOnlyWhenOneIsSet)
{
    {
        // The block ends the table object's life before Lesesetups opens the table itself.
        TdbSetup s(eSetupQd, eTreiberSQLite);
        TSetupQd r;
        const uint32_t listen = 0x123456;
        // The fields are addressed by their byte offsets in the packed record; memcpy also copes
        // with offsets that are not aligned for a 32-bit value.
        std::memcpy(reinterpret_cast<uint8_t *>(&r) + O::ListenColor, &listen, 4);
        // Length byte 5, then five characters. The literal is split because a hex escape takes in
        // all the hex digits that follow, and the D of the call would be one of them.
        const char ruf[] = "\x05"
                           "DL1AB";
        std::memcpy(reinterpret_cast<uint8_t *>(&r) + O::VRufzeichen, ruf, 6);
        s.setRec(r);
        ASSERT_TRUE(s.Add());
    }
    // A colour other than 0 is preset to show that a zero from the record really replaces it.
    oSetups->getLayout()->HGColorEingFenster_gc = 0x00FF00;
    Lesesetups();
    const ToSetupLayout &l = *oSetups->getLayout();
    EXPECT_EQ(l.ListenColor_gc, 0x123456u);
    // One legacy colour that is set brings in the whole group, so the colours stored as 0 become 0
    // here instead of keeping the layout's values.
    EXPECT_EQ(l.HGColorEingFenster_gc, 0u);
    EXPECT_EQ(l.SchriftColor_gc, 0u);
    EXPECT_EQ(l.UeberschriftColorKlassisch_gc, 0u);
    EXPECT_EQ(l.ListenSchriftColor_gc, 0u);
    EXPECT_EQ(GlobPanelFarbe, ToGrafik::GetColorProzent_gc(0, 30.0f));
    // From 0, each channel moves 30 percent of the way to 255: 76.5, held as 76 or 0x4C.
    EXPECT_EQ(GlobPanelFarbe, 0x4C4C4Cu);
    EXPECT_EQ(hinweise(), 0); // the call sign is there
}

TEST_F(SetupQdTest, WriteThenReadRestoresTheMappedFieldsAndKeepsTheOtherBytes)
{
    // The record starts as noise, so a byte that writing clears or changes by mistake differs from
    // its old value.
    const QByteArray vorher = zufallsSatz();
    // The references taken here and below are used again after ResetSetupAllg and Lesesetups. That
    // works only because both fill the existing sections in place and do not replace the objects.
    ToSetups &o = *oSetups;
    ToSetupLabels &lb = *o.getLabels();
    lb.meMaximized = 1;
    lb.meLeft = -12;
    lb.meTop = 34;
    lb.meHeight = 560;
    lb.meWidth = 780;
    lb.meGitter = 2;
    lb.meLineal = 0;
    lb.meFadenkreuz = 3;
    lb.meSZeile = 4;
    lb.meGitterW = 2.5;
    lb.meEFenster = 5;
    lb.meGitterA = 6;
    lb.meAusrLinks = 7;
    lb.meAusrHZentriert = 8;
    lb.meAusrRechts = 9;
    lb.meAusrOben = 10;
    lb.meAusrVZentriert = 11;
    lb.meAusrUnten = 12;
    lb.druckername = "Etiketten";
    // Both offsets lie outside the range of 16 bits, so a narrower field in the record would lose
    // part of them.
    lb.VersatzH_alt = -70000;
    lb.VersatzV_alt = 123456;
    lb.meHGFarbe_gc = 0x02ABCDEF;
    lb.MitUndo = false;
    lb.Ausricht_alt = 13;
    lb.Grad90 = true;
    lb.meDruckrand = 14;
    lb.MEAbfrageBeiStart = 15;
    lb.MitAutoDSNummer = 0;
    lb.RSTrErsetzung = 0;
    ToSetupEigDaten &e = *o.getEigDaten();
    e.VRufzeichen = "DL1ABC/P";
    e.VName = "Jürgen Müller";
    e.VStrasse = "Hauptstraße 1";
    e.VOrt = "Köln";
    e.VLand = "Deutschland";
    e.VDOK = "G01";
    e.EigLoc = "JO30AB12"; // cut to 6
    e.VWAZ = "14";
    e.VITU = "28";
    e.VEMail = "dl1abc@example.org";
    e.Vwww = "https://example.org/dl1abc";
    e.VDIDAridida = "123";
    e.VExCall1 = "DA1AA";
    e.VExCall2 = "DA2AA";
    e.VExCall3 = "DA3AA";
    e.VExCall4 = "DA4AA";
    e.VMitglied1 = "DARC";
    e.VMitglied2 = "AGCW";
    e.VMitglied3 = "HSC";
    e.VMitglied4 = "FOC";
    e.VMitglied5 = "RSGB";
    e.VStation1 = "IC-7300";
    e.VStation2 = "Dipol";
    e.VStation3 = "100 W";
    ToSetupBackup &b = *o.getBackup();
    // The record has room for four entries. The fifth, 99, is a marker that must not come back.
    b.BackupZeitsteuerung = {1, 2, 3, 4, 99};
    b.BackupPacken = {5, 6, 7, 0, 99};
    b.BackupautoPacken = true; // overwritten by the fourth packing entry
    b.BackupZeitsteuerungLDate = {45000, -1, 0, 46000, 99};
    b.BackupVerzeichnisseloeschen = {8, 9, 10, 11, 99};
    ToSetupExtern &x = *o.getExtern();
    // With an empty program path the record names no such folder, so the folder search tested
    // further down plays no part here.
    x.Programme.OvadexPfadProg.clear();
    x.Web.https_alle = false;
    ToSetupLayout &l = *o.getLayout();
    l.HauptWinLeftNormal = -5;
    l.HauptWinTopNormal = 6;
    l.HauptWinHeight = 700;
    l.HauptWinWidth = 70000; // low 16 bits: 4464
    l.HauptWinState = 2;
    l.HauptWinTopMax = -8;
    l.HauptWinLeftMax = -9;
    ToSetupQSL &q = *o.getQSL();
    q.LastQSLsentDruck = QChar(0xE4); // "ä" as one byte
    q.QSLversenden[0] = 'B';
    // The field holds 20 bytes. The umlaut takes one byte in the record, so the text is cut after
    // "Büro u"; in UTF-8 the cut would come one character earlier.
    q.sQSLversendenDruck = "Zu versenden, Büro und direkt"; // cut to 20
    q.QSLVorschlag = false;
    ToSetupWeitere &w = *o.getWeitere();
    for (int i = 0; i < 4; ++i) {
        PHListE &n = w.AuswahlQSOEintraegeNur[size_t(i)];
        n.FeldNr = uint8_t(20 + i);
        n.opNr = uint8_t(i + 1);
        const QByteArray t = "Bedingung " + QByteArray::number(i) + " die laenger als zwanzig ist";
        // Byte 0 holds the length and the text follows from byte 1. These texts have 39
        // characters, more than the 20 that the record keeps for each.
        n.bedingung[0] = uint8_t(t.size());
        std::memcpy(n.bedingung + 1, t.constData(), size_t(t.size()));
        PHListE &m = w.AuswahlQSOEintraegeNicht[size_t(i)];
        m.FeldNr = uint8_t(40 + i);
        m.opNr = uint8_t(5 + i);
        m.bedingung[0] = 2;
        m.bedingung[1] = 'X';
        // The digit differs for each index, so swapped entries would be noticed when reading back.
        m.bedingung[2] = char('0' + i);
    }
    // Six different numbers, so that two update fields exchanged in either direction cannot go
    // unnoticed.
    w.Upd.UpdLetztUpd_ = 101;
    w.Upd.UpdLetztVorlagen = 102;
    w.Upd.UpdLetztPrefix = 103;
    w.Upd.UpdLetztHilfe = 104;
    w.Upd.UpdLetztUpdBeta = 105;
    w.Upd.UpdExeNeuGroesse = 106;
    w.Upd.KeinNeustart = true;
    w.Upd.GleichUebersicht = false;
    w.Upd.ReleaseInfoGross = true;
    w.UpdatebereitInfo = true;
    w.DatenschutzNr = 7;
    w.Rechts_Expertenmodus = {};
    // Two switches far apart in the array are set, and two others are checked as off afterwards,
    // which shows that each one keeps its place.
    w.Rechts_Expertenmodus[12] = true;
    w.Rechts_Expertenmodus[1] = true;
    w.Rechts_MinMax = 3;
    drucker.nr = 1;
    SetDruckerBeiStart(); // remembers printer 1, selects "Etiketten" (1)
    // The current printer is moved away from the remembered one, so that the return to 1 after
    // writing is visible.
    drucker.nr = 0;
    // Reports small symbols for the duration of the test; writing turns that into a 1 in the list
    // view byte.
    auto klein = qddata::labelListeGrosseSymbole.scoped([] { return false; });

    SchreibeSetups();

    const QByteArray nachher = gespeichert();
    // The ranges below are cut out by offset, so a record of another size, or none, has to end the
    // test here.
    ASSERT_EQ(nachher.size(), vorher.size());
    // Ranges the program does not interpret, and the read-only colours.
    const std::pair<int, int> behalten[] = {{0, 8},
                                            {O::LogbuchDateiN, 256},
                                            {O::spr, 1},
                                            {O::reserviert1, 50},
                                            {O::HGName, 256},
                                            {O::HGNoStretch, 2},
                                            {O::HGColor, 20},
                                            {O::Uebersichtimmer, 1},
                                            {O::hwMaximized, 1},
                                            {O::nqd3kompatibel, 1},
                                            {O::backupautonuraktLog, 1},
                                            {O::backupUnterverzeichnis, 4},
                                            {O::backupautolastpfad, 11},
                                            {O::UpdDownloadUpd, 5},
                                            {O::reserviert2, 24},
                                            {O::reserviert3, 279}};
    int summe = 0;
    for (const auto &[ofs, n] : behalten) {
        EXPECT_EQ(nachher.mid(ofs, n), vorher.mid(ofs, n)) << "offset " << ofs;
        summe += n;
    }
    // Guards the table itself: an entry dropped or shortened by accident would otherwise just
    // check less.
    EXPECT_EQ(summe, 8 + 256 + 1 + 50 + 256 + 2 + 20 + 1 + 1 + 1 + 1 + 4 + 11 + 5 + 24 + 279);
    // Bytes behind a short text keep what they held.
    EXPECT_EQ(uint8_t(nachher[O::VDOK]), 3);
    // The field has 11 bytes: the length, three characters of "G01" and seven left over. Those
    // seven still hold the noise, so writing must not pad them.
    EXPECT_EQ(nachher.mid(O::VDOK + 4, 7), vorher.mid(O::VDOK + 4, 7));
    // The literal is split so that the E of the name is not read as part of the hex escape. The
    // length is 9.
    EXPECT_EQ(nachher.mid(O::druckername, 10), QByteArray("\x09"
                                                          "Etiketten"));
    EXPECT_EQ(nachher.mid(O::druckername + 10, 91), vorher.mid(O::druckername + 10, 91));
    EXPECT_EQ(uint8_t(nachher[O::listview]), 1);
    // MitUndo is false and the record holds the negation, as 255 and not as 1.
    EXPECT_EQ(uint8_t(nachher[O::ohneundo]), 255);
    // BackupautoPacken shares this byte with the fourth packing entry. The entry is 0 and wins,
    // although the flag was set to true.
    EXPECT_EQ(uint8_t(nachher[O::backupPacken + 3]), 0);
    // 70000 - 65536 = 4464 = 0x1170, stored with the low byte first.
    EXPECT_EQ(nachher.mid(O::hwWidth, 2), QByteArray("\x70\x11", 2));
    EXPECT_EQ(nachher.mid(O::LabelName, 1), QByteArray(1, '\0')); // no projects object
    // The printer current before the label printer was chosen comes back.
    EXPECT_EQ(drucker.nr, 1);

    // Clears the sections so that the values checked below can only come from the record. The
    // printer is set to 0 for the same reason.
    o.ResetSetupAllg();
    drucker.nr = 0;
    Lesesetups();

    // Read back differently, as the record holds them: cut texts, 16-bit window values, the
    // packing flag taken from the fourth entry, VName also into Name_, the layout colours
    // taken from the record's (random) legacy colours.
    EXPECT_EQ(e.EigLoc, "JO30AB");
    EXPECT_EQ(e.Name_, "Jürgen Müller");
    EXPECT_EQ(l.HauptWinWidth, 4464);
    EXPECT_FALSE(b.BackupautoPacken);
    EXPECT_EQ(q.sQSLversendenDruck, "Zu versenden, Büro u");
    // The text has no terminator that could be relied on, so it is built from the bytes after the
    // length byte with exactly that length.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(w.AuswahlQSOEintraegeNur[2].bedingung + 1),
                         w.AuswahlQSOEintraegeNur[2].bedingung[0]),
              "Bedingung 2 die laen");
    // Writing does not touch the legacy colours, so the value expected after reading is taken from
    // the noise as it was before the write.
    uint32_t hg;
    std::memcpy(&hg, vorher.constData() + O::HGColor, 4);
    EXPECT_EQ(l.HGColorEingFenster_gc, hg);

    // Everything else as written.
    EXPECT_EQ(lb.meMaximized, 1);
    EXPECT_EQ(lb.meLeft, -12);
    EXPECT_EQ(lb.meTop, 34);
    EXPECT_EQ(lb.meHeight, 560);
    EXPECT_EQ(lb.meWidth, 780);
    EXPECT_EQ(lb.meGitter, 2);
    EXPECT_EQ(lb.meLineal, 0);
    EXPECT_EQ(lb.meFadenkreuz, 3);
    EXPECT_EQ(lb.meSZeile, 4);
    // 2.5 has an exact binary form, so comparing for equality is sound after the trip through the
    // record.
    EXPECT_EQ(lb.meGitterW, 2.5);
    EXPECT_EQ(lb.meEFenster, 5);
    EXPECT_EQ(lb.meGitterA, 6);
    // The outer parentheses keep the commas inside the braces from being split into separate macro
    // arguments.
    EXPECT_EQ((std::array<int, 6>{lb.meAusrLinks, lb.meAusrHZentriert, lb.meAusrRechts,
                                  lb.meAusrOben, lb.meAusrVZentriert, lb.meAusrUnten}),
              (std::array<int, 6>{7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(lb.druckername, "Etiketten");
    EXPECT_EQ(lb.VersatzH_alt, -70000);
    EXPECT_EQ(lb.VersatzV_alt, 123456);
    EXPECT_EQ(lb.meHGFarbe_gc, 0x02ABCDEFu);
    EXPECT_FALSE(lb.MitUndo);
    EXPECT_EQ(lb.Ausricht_alt, 13);
    EXPECT_TRUE(lb.Grad90);
    EXPECT_EQ(lb.meDruckrand, 14);
    EXPECT_EQ(lb.MEAbfrageBeiStart, 15);
    EXPECT_EQ(lb.MitAutoDSNummer, 0);
    EXPECT_EQ(lb.RSTrErsetzung, 0);
    // Collected into one list so that a single comparison covers all the texts and prints both
    // lists if one differs. EigLoc is not in it, because it comes back shortened.
    const QStringList texte = {
        e.VRufzeichen, e.VName,      e.VStrasse,  e.VOrt,       e.VLand,       e.VDOK,
        e.VWAZ,        e.VITU,       e.VEMail,    e.Vwww,       e.VDIDAridida, e.VExCall1,
        e.VExCall2,    e.VExCall3,   e.VExCall4,  e.VMitglied1, e.VMitglied2,  e.VMitglied3,
        e.VMitglied4,  e.VMitglied5, e.VStation1, e.VStation2,  e.VStation3};
    EXPECT_EQ(texte, (QStringList{"DL1ABC/P",
                                  "Jürgen Müller",
                                  "Hauptstraße 1",
                                  "Köln",
                                  "Deutschland",
                                  "G01",
                                  "14",
                                  "28",
                                  "dl1abc@example.org",
                                  "https://example.org/dl1abc",
                                  "123",
                                  "DA1AA",
                                  "DA2AA",
                                  "DA3AA",
                                  "DA4AA",
                                  "DARC",
                                  "AGCW",
                                  "HSC",
                                  "FOC",
                                  "RSGB",
                                  "IC-7300",
                                  "Dipol",
                                  "100 W"}));
    EXPECT_EQ((std::array<uint8_t, 4>{b.BackupZeitsteuerung[0], b.BackupZeitsteuerung[1],
                                      b.BackupZeitsteuerung[2], b.BackupZeitsteuerung[3]}),
              (std::array<uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(b.BackupZeitsteuerung[4], 0); // entries 5-10 are not in the record
    EXPECT_EQ((std::array<uint8_t, 4>{b.BackupPacken[0], b.BackupPacken[1], b.BackupPacken[2],
                                      b.BackupPacken[3]}),
              (std::array<uint8_t, 4>{5, 6, 7, 0}));
    // Includes -1 and 0, so both a sign and an empty date have to survive.
    EXPECT_EQ(
        (std::array<int32_t, 4>{b.BackupZeitsteuerungLDate[0], b.BackupZeitsteuerungLDate[1],
                                b.BackupZeitsteuerungLDate[2], b.BackupZeitsteuerungLDate[3]}),
        (std::array<int32_t, 4>{45000, -1, 0, 46000}));
    EXPECT_EQ((std::array<uint8_t, 4>{
                  b.BackupVerzeichnisseloeschen[0], b.BackupVerzeichnisseloeschen[1],
                  b.BackupVerzeichnisseloeschen[2], b.BackupVerzeichnisseloeschen[3]}),
              (std::array<uint8_t, 4>{8, 9, 10, 11}));
    EXPECT_FALSE(x.Web.https_alle);
    EXPECT_EQ(l.HauptWinLeftNormal, -5);
    EXPECT_EQ(l.HauptWinTopNormal, 6);
    EXPECT_EQ(l.HauptWinHeight, 700);
    EXPECT_EQ(l.HauptWinState, 2);
    EXPECT_EQ(l.HauptWinTopMax, -8);
    EXPECT_EQ(l.HauptWinLeftMax, -9);
    EXPECT_EQ(q.LastQSLsentDruck, QChar(0xE4));
    EXPECT_EQ(q.QSLversenden[0], QChar('B'));
    EXPECT_FALSE(q.QSLVorschlag);
    // Both lists are filled with different ranges, 20 and 40 for the fields and 1 and 5 for the
    // operators, so entries from the wrong list would show.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w.AuswahlQSOEintraegeNur[size_t(i)].FeldNr, 20 + i);
        EXPECT_EQ(w.AuswahlQSOEintraegeNur[size_t(i)].opNr, i + 1);
        EXPECT_EQ(w.AuswahlQSOEintraegeNicht[size_t(i)].FeldNr, 40 + i);
        EXPECT_EQ(w.AuswahlQSOEintraegeNicht[size_t(i)].opNr, 5 + i);
        EXPECT_EQ(w.AuswahlQSOEintraegeNicht[size_t(i)].bedingung[0], 2);
        EXPECT_EQ(w.AuswahlQSOEintraegeNicht[size_t(i)].bedingung[2], '0' + i);
    }
    EXPECT_EQ((std::array<int32_t, 6>{w.Upd.UpdLetztUpd_, w.Upd.UpdLetztVorlagen,
                                      w.Upd.UpdLetztPrefix, w.Upd.UpdLetztHilfe,
                                      w.Upd.UpdLetztUpdBeta, w.Upd.UpdExeNeuGroesse}),
              (std::array<int32_t, 6>{101, 102, 103, 104, 105, 106}));
    EXPECT_TRUE(w.Upd.KeinNeustart);
    EXPECT_FALSE(w.Upd.GleichUebersicht);
    EXPECT_TRUE(w.Upd.ReleaseInfoGross);
    EXPECT_TRUE(w.UpdatebereitInfo);
    EXPECT_EQ(w.DatenschutzNr, 7);
    EXPECT_TRUE(w.Rechts_Expertenmodus[12]);
    EXPECT_TRUE(w.Rechts_Expertenmodus[1]);
    // Two switches that were not set must stay off; a value shifted or spread over its neighbours
    // would fail here.
    EXPECT_FALSE(w.Rechts_Expertenmodus[4]);
    EXPECT_FALSE(w.Rechts_Expertenmodus[15]);
    EXPECT_EQ(w.Rechts_MinMax, 3);
    EXPECT_EQ(hinweise(), 0);
    // Reading leaves the label printer to the first use of the printer choice.
    EXPECT_EQ(drucker.nr, 0);
    // Takes a snapshot of the log. Comparing the log and not the number also catches a call that
    // sets the same printer again.
    const QList<int> gesetztVorher = drucker.gesetzt;
    SchreibeSetups();
    EXPECT_EQ(drucker.gesetzt, gesetztVorher); // nothing to put back yet
    // Makes up for the selection that reading left pending. It works once: the second call finds
    // nothing pending and leaves printer 0 in place.
    DruckerBeiStartNachholen();
    EXPECT_EQ(drucker.nr, 1);
    drucker.nr = 0;
    DruckerBeiStartNachholen();
    EXPECT_EQ(drucker.nr, 0);
}

TEST_F(SetupQdTest, TheTypedCallSignIsStoredWithThePersonalDataAndIsTheOwnCallAfterReading)
{
    // The section is copied, changed and set back as a whole. GetGlobCall has to follow at once,
    // before anything is stored.
    ToSetupEigDaten eig = *oSetups->getEigDaten();
    eig.VRufzeichen = QStringLiteral("DK9XY/P");
    oSetups->setEigDaten(eig);
    EXPECT_EQ(oSetups->GetGlobCall(), QStringLiteral("DK9XY/P"));
    SchreibeSetups();

    // Forgotten in memory, the call comes back from the stored record.
    oSetups->ResetAllgEigDaten();
    oSetups->GlobCall_.clear();
    Lesesetups();
    EXPECT_EQ(oSetups->getEigDaten()->VRufzeichen.trimmed(), QStringLiteral("DK9XY/P"));
    EXPECT_EQ(oSetups->GetGlobCall(), QStringLiteral("DK9XY/P"));
    EXPECT_EQ(oSetups->GetGlobCall(false, true), QStringLiteral("DK9XY_P"));
    EXPECT_EQ(hinweise(), 0);

    // The call of the family program wins over the typed one and stays.
    oSetups->SetGlobCallFamilie(QStringLiteral(" DL1ABC "));
    EXPECT_TRUE(oSetups->GlobCallVonFamilie());
    Lesesetups();
    EXPECT_EQ(oSetups->GetGlobCall(), QStringLiteral("DL1ABC"));
}

// RufzeichenGueltig is static, so this test needs neither a settings object nor the database
// fixture.
TEST(Setups, OwnCallSignsAreCheckedAsCallSigns)
{
    // Lower case, outer blanks and several parts separated by slashes are accepted. The whole may
    // be as long as "EA8/DL1ABC/QRP" with its 14 characters.
    for (const char *gut : {"DL1ABC", "dk9xy", "DL1ABC/P", "EA8/DL1ABC/QRP", "4X1AA", " G4ABC "})
        EXPECT_TRUE(ToSetups::RufzeichenGueltig(QString::fromLatin1(gut))) << gut;
    // Rejected are texts without a digit or without a letter, blanks or hyphens inside, empty
    // parts beside a slash, an overlong part and letters outside ASCII. The last case is why this
    // list is converted from UTF-8.
    for (const char *schlecht : {"", "DL", "DLABC", "12345", "DL1 ABC", "DL1ABC/", "/DL1ABC",
                                 "DL1//ABC", "DL-1ABC", "DL1ABCDEFGHIJKL", "DÜ1ABC"})
        EXPECT_FALSE(ToSetups::RufzeichenGueltig(QString::fromUtf8(schlecht))) << schlecht;
}

// A zero mark is written as a zero byte, but reading takes zero as "nothing stored" and keeps what
// is in memory. An empty mark therefore does not overwrite one that is already set.
TEST_F(SetupQdTest, MarksOfZeroKeepTheirSettings)
{
    oSetups->getQSL()->LastQSLsentDruck = QChar();
    oSetups->getQSL()->QSLversenden[0] = QChar();
    SchreibeSetups();
    const QByteArray rec = gespeichert();
    EXPECT_EQ(rec[O::LastQSLsentDruck], '\0');
    // New marks are put in between writing and reading; they must still be there afterwards.
    oSetups->getQSL()->LastQSLsentDruck = 'X';
    oSetups->getQSL()->QSLversenden[0] = 'Y';
    Lesesetups();
    EXPECT_EQ(oSetups->getQSL()->LastQSLsentDruck, QChar('X'));
    EXPECT_EQ(oSetups->getQSL()->QSLversenden[0], QChar('Y'));
}

// A record naming the family's logbook program: its data folder is found and the settings,
// logbook and statistics folders come from its folders file or default below it.
TEST_F(SetupQdTest, TheFamilyProgramsFoldersComeFromItsFoldersFile)
{
    // The folders module has to run before the settings are read and is stopped again at the end
    // of the test.
    qddata::startVerzeichnisse();
    const QString vx = dir.path() + "vx/";
    // One relative and one absolute entry, both with backslashes. The absolute one contains a
    // second colon, so only the first may separate the name from the value.
    dir.writeFile("vx/VXVerzeichnisse.dat", "DirLogbuch:Logs\\\r\nDirStatistik:D:\\Stat\\\r\n");
    {
        TdbSetup t(eSetupQd, eTreiberSQLite);
        TSetupQd r;
        auto *b = reinterpret_cast<uint8_t *>(&r);
        const QByteArray pfad = vx.toLocal8Bit();
        // The length has to fit into one byte, so the path of the test folder must stay below 256
        // bytes.
        b[O::pfadvx] = uint8_t(pfad.size());
        std::memcpy(b + O::pfadvx + 1, pfad.constData(), size_t(pfad.size()));
        t.setRec(r);
        ASSERT_TRUE(t.Add());
    }
    Lesesetups();
    const ToSetupExtern &x = *oSetups->getExtern();
    EXPECT_EQ(x.Programme.OvadexPfadProg, vx);
    EXPECT_EQ(x.Programme.OvadexPfadDaten, vx);
    const ToSetupDirs &d = *oSetups->getDirs();
    // The file has no entry for this folder, so it falls back to its default name below the
    // program folder.
    EXPECT_EQ(d.DirEinstellungen, vx + "Einstellungen/");
    // A relative entry is placed below the program folder, while the absolute one in the next
    // check is taken as it is. In both the backslashes become slashes.
    EXPECT_EQ(d.DirLogbuch, vx + "Logs/");
    EXPECT_EQ(d.DirStatistik, "D:/Stat/");
    EXPECT_EQ(d.DirDaten, dir.path()); // the rest of the section stays
    qddata::stopVerzeichnisse();
}

// A write that is lost is reported: one notice when no lower layer has shown a message,
// none of ours when the table layer has.
TEST_F(SetupQdTest, AFailedWriteIsReportedOnce)
{
    // Keeps the folders so that they can be put back before the last write, which needs them to
    // reach the database again.
    const ToSetupDirs dirs = *oSetups->getDirs();
    qddata::stopDatSetup(); // no descriptor: the table cannot be opened, nothing is shown
    SchreibeSetups();
    // Started again straight away, so that the next part fails because of the database and not for
    // want of the descriptor.
    qddata::startDatSetup();
    EXPECT_TRUE(meldungen.isEmpty());
    ASSERT_EQ(dialoge.size(), 1);
    EXPECT_TRUE(dialoge[0].contains("nicht gespeichert")) << dialoge[0].toStdString();
    EXPECT_EQ(monitor.last(), "SchreibeSetups out");

    // A settings database that cannot be opened: one message says that the settings were not
    // stored, and why.
    dialoge.clear();
    // An open connection would keep using the old database file, so it is closed before the file
    // is removed.
    sqliteDriverListe().SchliesseConnections(false);
    QFile::remove(einstellungenDb());
    // A folder takes the place of the database file. The path then exists but cannot be opened as
    // a database.
    QDir().mkpath(einstellungenDb());
    SchreibeSetups();
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join("\n").toStdString();
    ASSERT_EQ(dialoge.size(), 1) << dialoge.join("\n").toStdString();
    EXPECT_TRUE(dialoge[0].contains("nicht gespeichert") &&
                dialoge[0].contains("kann nicht geöffnet werden"))
        << dialoge[0].toStdString();

    // A write that succeeds says nothing.
    meldungen.clear();
    dialoge.clear();
    // Closes what the failed attempt may have left behind, before the folder makes way for a new
    // database file.
    sqliteDriverListe().SchliesseConnections(false);
    QDir().rmdir(einstellungenDb());
    *oSetups->getDirs() = dirs;
    SchreibeSetups();
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join("\n").toStdString();
    EXPECT_TRUE(dialoge.isEmpty());
    // The database was gone, so this full-sized record shows that writing creates the record
    // without a reading before it.
    EXPECT_EQ(gespeichert().size(), int(sizeof(TSetupQd)));
}

} // namespace

namespace {

// The family supplement's fields as the modern layout would take them (switched off here).
TEST(FamilienZusatz, SupplementFieldsOverTheLocalRecords)
{
    namespace Z = SetupVxZusOffset;
    // make_unique value-initialises the record, so the fields not set below do not hold random
    // bytes.
    auto r = std::make_unique<TSetupVxZus>();
    auto *b = reinterpret_cast<uint8_t *>(r.get());
    // Writes a text with its length byte at the given offset. It does not check the size of the
    // field, so a longer text would run into the next one.
    auto text = [&](int ofs, const QByteArray &t) {
        b[ofs] = uint8_t(t.size());
        std::memcpy(b + ofs + 1, t.constData(), size_t(t.size()));
    };
    text(Z::Farbschema, "KontrastVX5");
    const uint32_t nacht = 0x112233, spalte = 0x445566;
    std::memcpy(b + Z::HintergrundNacht, &nacht, 4);
    std::memcpy(b + Z::spaltencolor, &spalte, 4);
    b[Z::zeilenabstand] = 2;
    // This byte is a negation: 1 here leads to zeilenabstandGrossAllg being false below.
    b[Z::nzeilenabstandGrossAllg] = 1;
    b[Z::SpaltenHervorhebenLog] = 1;
    text(Z::AllFontName, "Arial");
    b[Z::AllFontNameEig] = 1;
    b[Z::AllFontSize] = 11;
    text(Z::CallbookName3, "QRZ.com");
    text(Z::CallbookName4, "HamQTH");
    text(Z::qrzcom_user, "dl1abc");
    // The password lies in two fields, which are joined in this order.
    text(Z::qrzcom_pw1, "geheim");
    text(Z::qrzcom_pw2, "123");

    ToSetupLayout l;
    ToSetupExtern x;
    // The record brings names for the third and fourth callbook, at index 2 and 3. This entry at
    // index 1 must stay as it is.
    x.Callbook.EinCB[1].Name = "bleibt";
    // The call changes a global factor, so its old value is kept and restored at the end for the
    // tests that follow. The EXPECT checks do not leave the function, so the restoring line is
    // reached even when one fails.
    const double faktor = GlobListenFaktor;
    qddata::uebernehmeFamilienZusatz(*r, l, x);
    EXPECT_EQ(l.FarbschemaIntern, eFarbschemaKontrastVX5);
    EXPECT_EQ(l.HintergrundNacht_gc, nacht);
    // The active scheme is the contrast one, but only the night colour was filled in, so the
    // contrast colour stays 0 and is not borrowed from the other.
    EXPECT_EQ(l.HintergrundWin10_gc, 0u);
    EXPECT_EQ(l.zeilenabstandAltUndLog, 2);
    // A line spacing of 2 selects the factor 1.7.
    EXPECT_EQ(GlobListenFaktor, 1.7);
    EXPECT_FALSE(l.zeilenabstandGrossAllg);
    EXPECT_EQ(l.SpaltenColor_, spalte);
    EXPECT_TRUE(l.MitSpaltenColorAllg);
    EXPECT_TRUE(l.MitSpaltenColorLog);
    EXPECT_EQ(l.FontName, "Arial");
    EXPECT_EQ(l.FontSize, 11);
    EXPECT_EQ(x.Callbook.EinCB[1].Name, "bleibt");
    EXPECT_EQ(x.Callbook.EinCB[2].Name, "QRZ.com");
    EXPECT_EQ(x.Callbook.EinCB[3].Name, "HamQTH");
    EXPECT_EQ(x.Callbook.EinCB[2].User, "dl1abc");
    EXPECT_EQ(x.Callbook.EinCB[2].PW, "geheim123");

    // Without its own font the layout takes "Segoe UI".
    b[Z::AllFontNameEig] = 0;
    b[Z::zeilenabstand] = 0;
    qddata::uebernehmeFamilienZusatz(*r, l, x);
    EXPECT_EQ(l.FontName, "Segoe UI");
    // A stored 0 is not passed on but becomes 1, while the 2 above came through unchanged.
    EXPECT_EQ(l.zeilenabstandAltUndLog, 1);
    GlobListenFaktor = faktor;
}

} // namespace

} // namespace setupqd_test
