/*
 * Fills the print options dialog from a label row, the current printer and the program settings,
 * stores what the user entered, and prints three kinds of test page. The values travel in one
 * TLabelDruckoptionenCtrlRec: InitDatenRec fills it, the form shows and changes it, and
 * SpeichereDatenRec writes it back. Execute repeats the last two steps until storing succeeds or
 * the user cancels. Printer state is shared through oPrintSS(), so filling or storing the record
 * also changes the current printer. The test prints draw through that same object, between the
 * start and the end of a TTestdruckJob.
 */
#include "print/LabelDruckoptionenCtrl.h"

#include "base/ssMeldung.h"
#include "base/BaseHooks.h"
#include "base/Runden.h"
#include "base/Sprache.h"
#include "base/oMessages.h"
#include "data/SetupQd.h"
#include "data/dbMeldung.h"
#include "data/oSetups.h"
#include "label/formats/LabelDruckLauf.h"
#include "label/formats/LabelFkt.h"
#include "print/DruckerWahlForm.h"
#include "print/EMailQSL.h"
#include "print/LabelDruckoptionenQD4Form.h"
#include "label/druck/PrintSS.h"
#include "label/druck/Length.h"
#include "projects/dbProjectTabelle.h"
#include "ui/qvBitBtn.h"

#include <QDir>
#include <QFileInfo>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace {

// Pairs the name offered in the dialog with the column number kept in the label row.
struct EMailFeld
{
    const char *name;
    uint8_t spalte;
};

// The position in this table is the entry number of the dialog's list, while the label row keeps
// only the column. M7, for instance, is entry 14 and column 79. Entries may therefore change
// places without spoiling stored labels, but a changed column number would make stored values
// point elsewhere.
constexpr std::array<EMailFeld, 22> kEMailFelder = {
    {{"M1", 51},      {"M2", 52},      {"M3", 53}, {"M4", 54}, {"M5", 55}, {"M6", 56},
     {"L1", 60},      {"L2", 61},      {"L3", 62}, {"L4", 63}, {"L5", 64}, {"L6", 65},
     {"Remarks", 29}, {"Special", 38}, {"M7", 79}, {"M8", 80}, {"M9", 81}, {"M10", 82},
     {"L7", 75},      {"L8", 76},      {"L9", 77}, {"L10", 78}}};

// Red sits in the lowest byte, so 0x0000ff gives QColor(255, 0, 0). The top byte is dropped.
QColor ausColorRef(ColorRef c)
{
    return QColor(int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff));
}

// Inverse of ausColorRef for the three colour bytes. The top byte of the result is 0, so a stored
// value must be masked with 0xffffff before it is compared with it.
ColorRef alsColorRef(const QColor &c)
{
    return ColorRef(c.red()) | ColorRef(c.green()) << 8 | ColorRef(c.blue()) << 16;
}

// Runs schreibe with the table layer's messages held back: a failed write of the options is
// told once, with its cause (the one schreibe names, else the one the table layer gave).
bool speichereGemeldet(const std::function<bool(QString &)> &schreibe)
{
    // Must exist before schreibe runs, as it holds back the messages raised during the write.
    qddata::DbMeldungenHalten sammler;
    QString grund;
    if (schreibe(grund)) {
        // After a successful write the messages held so far are handed on rather than lost.
        sammler.weitergeben();
        return true;
    }
    // The cause is looked up in three stages: the text from schreibe, then the collector's
    // grund(), then its ursache().
    if (grund.isEmpty())
        grund = sammler.grund().isEmpty() ? sammler.ursache() : sammler.grund();
    // Dropped before the one message below is shown, so that the same failure is not told twice.
    sammler.verwerfen();
    oMessages().qvFehler(
        Sprachtext(QStringLiteral("Die Druckoptionen konnten nicht gespeichert werden")) +
        qdbase::grundInKlammern(grund) + QLatin1Char('.'));
    return false;
}

// A number of the test print's information lines: width 5, one decimal, decimal comma.
QString mmText(qdlabel::Length v)
{
    // The number is formatted with a decimal point first, then the point is replaced: 4.2 mm
    // becomes "  4,2" and 210 mm becomes "210,0".
    return QStringLiteral("%1").arg(v.mm(), 5, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

const QStringList &EMailFeldNamen()
{
    // Built once, on the first call, in table order, so that an index into this list is also a
    // valid entry for EMailFeldSpalte.
    static const QStringList namen = [] {
        QStringList l;
        for (const EMailFeld &f : kEMailFelder)
            l << QString::fromLatin1(f.name);
        return l;
    }();
    return namen;
}

// Finds the list entry for a stored column, for example 79 gives 14. A column not in the table,
// such as 0, gives -1, which means no entry.
int32_t EMailFeldEintrag(uint8_t spalte)
{
    for (size_t i = 0; i < kEMailFelder.size(); ++i)
        if (kEMailFelder[i].spalte == spalte)
            return int32_t(i);
    return -1;
}

// Inverse of EMailFeldEintrag. An entry outside the table, including -1, becomes column 0, and
// since 0 is not in the table it reads back as -1.
uint8_t EMailFeldSpalte(int32_t eintrag)
{
    if (eintrag < 0 || size_t(eintrag) >= kEMailFelder.size())
        return 0;
    return kEMailFelder[size_t(eintrag)].spalte;
}

// Decides by the first letter of the name, which holds for M1 to M10 only. The range check comes
// first, so -1 is answered with false.
bool EMailFeldIstMFeld(int32_t eintrag)
{
    return eintrag >= 0 && size_t(eintrag) < kEMailFelder.size() &&
           kEMailFelder[size_t(eintrag)].name[0] == 'M';
}

// The low half of the byte holds the horizontal alignment (1 centred, 2 right), the high half the
// vertical one (0x10 centred, 0x20 bottom). 0x21 thus gives h = 1 and v = 2. A half with another
// value counts as 0, left or top.
void AusrichtungAusByte(uint8_t ausricht, uint8_t &h, uint8_t &v)
{
    const uint8_t lo = ausricht & 0x0f;
    h = lo == 1 || lo == 2 ? lo : 0;
    const uint8_t hi = ausricht & 0xf0;
    v = hi == 0x10 ? 1 : hi == 0x20 ? 2 : 0;
}

// Inverse of AusrichtungAusByte: h = 2 and v = 1 give 0x12. Values other than 1 and 2 are written
// as 0, so the byte holds only combinations that can be read back.
uint8_t AusrichtungAlsByte(uint8_t h, uint8_t v)
{
    const uint8_t lo = h == 1 || h == 2 ? h : 0;
    return uint8_t(lo | (v == 1 ? 0x10 : v == 2 ? 0x20 : 0));
}

// The nine combinations of horizontal and vertical alignment, with h running fastest. TestDruck2
// prints Ziffer in Farbe for each; h and v use the same codes as AusrichtungAusByte.
const std::array<TTestAusrichtung, 9> &TestAusrichtungen()
{
    static const std::array<TTestAusrichtung, 9> faelle = {{
        {'1', 0, 0, QColor(0, 0, 0), "1 schwarz", "linksbündig und oben"},
        {'2', 1, 0, QColor(0, 0, 255), "2 blau", "horizontal zentriert und oben"},
        {'3', 2, 0, QColor(255, 0, 0), "3 rot", "rechtsbündig und oben"},
        {'4', 0, 1, QColor(0, 128, 0), "4 grün", "linksbündig und vertikal zentriert"},
        {'5', 1, 1, QColor(128, 0, 128), "5 lila", "horizontal und vertikal zentriert"},
        {'6', 2, 1, QColor(255, 255, 0), "6 gelb", "rechtsbündig und vertikal zentriert"},
        {'7', 0, 2, QColor(128, 0, 0), "7 braun", "linksbündig und unten"},
        {'8', 1, 2, QColor(128, 128, 0), "8 olive", "horizontal zentriert und unten"},
        {'9', 2, 2, QColor(0, 128, 128), "9 blaugrün", "rechtsbündig und unten"},
    }};
    return faelle;
}

// The default handler shows the notice through oMessages(). The address list and the test prints
// report through this one place.
qdbase::Seam<void(const QString &, const QString &, const QString &)> &DruckoptionenHinweis()
{
    static qdbase::Seam<void(const QString &, const QString &, const QString &)> seam(
        [](const QString &titel, const QString &ueberschrift, const QString &text) {
            oMessages().qvHinweis(titel, ueberschrift, text, false);
        });
    return seam;
}

// ---- controller

TLabelDruckoptionenCtrl::TLabelDruckoptionenCtrl(TdbProject *dbLabel_, bool initwerte_, int32_t von,
                                                 int32_t bis, bool alle)
{
    InitMitDaten(dbLabel_, initwerte_, von, bis, alle);
}

// Defined in this file, where the form's header is included, because destroying the form held by
// FormQD4 needs its complete type.
TLabelDruckoptionenCtrl::~TLabelDruckoptionenCtrl() = default;

// A null label is accepted here: zeigeemail then becomes false, and Execute returns false without
// showing a dialog.
void TLabelDruckoptionenCtrl::InitMitDaten(TdbProject *dbLabel_, bool initwerte_, int32_t von,
                                           int32_t bis, bool alle)
{
    dbLabel = dbLabel_;
    initwerte = initwerte_;
    druckDSVon = von;
    druckDSBis = bis;
    druckalle = alle;
    zeigeemail = dbLabel && dbLabel->EMailTyp() != 0;
}

// Shows the dialog modally and stores on OK. A failed write puts the record back into the form and
// opens it again; Cancel leaves the loop without storing. The form exists only during this call,
// which is why AuswahlDrucker tests FormQD4 before using it.
bool TLabelDruckoptionenCtrl::Execute()
{
    if (!dbLabel)
        return false;
    if (!FormQD4)
        FormQD4 = std::make_unique<TLabelDruckoptionenQD4Form>(nullptr, this);
    TLabelDruckoptionenCtrlRec R;
    InitDatenRec(R);
    FormQD4->DatenInForm(R);
    bool ok = false;
    bool nichtGespeichert = false;
    try {
        for (;;) {
            ok = FormQD4->ShowTransparentModal() == mrOk;
            if (!ok)
                break;
            FormQD4->DatenAusForm(R);
            if (speichereGemeldet([&](QString &grund) { return SpeichereDatenRec(R, &grund); }))
                break;
            // The dialog comes back with what the user entered, to try again or cancel.
            FormQD4->DatenInForm(R);
            // Remembered because the failed attempt has already put new values into the label
            // object in memory. A later Cancel must then read the row again, while a plain Cancel
            // has nothing to undo.
            nichtGespeichert = true;
        }
        // Cancelled after a failed write: the label row is what the table holds.
        if (!ok && nichtGespeichert)
            dbLabel->FindByRef(dbLabel->getWorkRefNr());
    } catch (const std::exception &e) {
        // A fault of the dialog or while storing ends it quietly; stored values stay.
        qWarning("TLabelDruckoptionenCtrl.Execute: %s", e.what());
    }
    EntferneDatenRec(R);
    FormQD4.reset();
    return ok;
}

// Resets the whole record, then fills it from the members, the label, the printer and the
// settings. Without a label only the record range and the "all" flag are filled. It also sets the
// printer's orientation from the label, so calling it is not free of side effects.
void TLabelDruckoptionenCtrl::InitDatenRec(TLabelDruckoptionenCtrlRec &R)
{
    R = TLabelDruckoptionenCtrlRec{};
    R.eVon_i = druckDSVon;
    R.eBis_i = druckDSBis;
    R.eAlle_b = druckalle;
    if (!dbLabel)
        return;
    TdbProject &l = *dbLabel;
    R._Karte_s = l._Karte().trimmed();
    AusrichtungAusByte(l.ausricht(), R.AusrichtungHorizontal, R.AusrichtungVertikal);
    R.eEinzel_b = l.BestaetigungJeder();
    qdprint::TPrintSS &ps = qdprint::oPrintSS();
    R.ldrucker_s = ps.getAktPrinterName();
    // Without any printer a print run writes a PDF file.
    if (R.ldrucker_s.isEmpty())
        R.ldrucker_s = qdprint::TDruckerWahlForm::PdfEintrag();
    // The two flags run opposite ways: druckorient() is true for landscape, the printer's flag is
    // true for portrait, hence the negation.
    ps.setAktPrinterHochQuer(!l.druckorient());
    R.lorient_s =
        Sprachtext(l.druckorient() ? QStringLiteral("Querformat") : QStringLiteral("Hochformat"));
    R.eKopien_i = ps.getAktPrinterKopien();
    R.eNotizen_s = l.getNotiz();
    R.eVersatzh_i = l.VersatzH();
    R.eVersatzv_i = l.VersatzV();
    R.ebenutzerformat_b = l.benutzerformat();
    R.ceinedruckdatei_b = l.einedruckdatei();
    // The record is filled either for an e-mail label or for a printed one, and zeigeemail follows
    // the same choice.
    if (l.EMailTyp() != 0) {
        zeigeemail = true;
        R.remailbildgroesse_i = l.EMailBildgroesse();
        R.remailbildtyp_i = l.EMailBildtyp();
        R.remailbildqualitaet_i = l.EMailBildqualitaet();
        // Opening changes nothing in the row: what the dialog offers for a missing subject
        // or sheet size is stored with OK.
        R.eemailbetreff_s = l.EMailBetreff();
        if (R.eemailbetreff_s.trimmed().isEmpty() && oSetups)
            R.eemailbetreff_s =
                Sprachtext(QStringLiteral("QSL-Karte von ")) + oSetups->GetGlobCall();
        // These three are stored negated, so a 0 in the row means the option is on. The next three
        // are stored directly, with 1 for on. SpeichereDatenRec has to mirror both forms.
        R.cemailspeichern_b = l.nEMailSpeichern() == 0;
        R.cemailabfrage_b = l.nEMailAbfrage() == 0;
        R.cemaildialog_b = l.nEMailDialog() == 0;
        R.cemailspeichernkeineMail_b = l.EMailspeichernkeineMail() == 1;
        R.cemailgroesse_b = l.EMailgroesse() == 1;
        R.cemailordner_b = l.EMailOrdner() == 1;
        R.comboemail_ts = EMailFeldNamen();
        R.comboemail_i = EMailFeldEintrag(l.EMailFeld());
        if (oLabelFkt)
            oLabelFkt->ErstelleListeEMailPlatzhalter(R.platzhalter_ts, dbLabel);
        R.PHMaxNr = 52;
    } else {
        R.evbreite_d = l.vbreite();
        R.evhoehe_d = l.vhoehe();
        // One missing dimension is enough to replace both by the size of the label format. That
        // size is in centimetres, so a height of 29.7 becomes 297 mm.
        if (l.vhoehe() == 0 || l.vbreite() == 0) {
            TEtikKarteInfo info{};
            if (oLabelFkt && oLabelFkt->GetEtikKarteInfo(dbLabel, info, QString(), QString(), 0) ==
                                 kEtikKarteGefunden) {
                R.evhoehe_d = info.Hoehe * 10;
                R.evbreite_d = info.Breite * 10;
            }
        }
        R.eqd3kompatibel_b = !l.nqd3kompatibel();
        zeigeemail = false;
    }
    R.eBestaetigungErster_b = l.BestaetigungErster();
    if (oSetups) {
        R.e90grad_b = oSetups->getLabels()->Grad90;
        R.PmeHGFarbe_gc = ausColorRef(oSetups->getLabels()->meHGFarbe_gc);
    }
}

// Stores the record in the label row, its note and the settings, and returns false when this
// fails. An offset out of range is refused before anything has changed, with grund left as it was.
bool TLabelDruckoptionenCtrl::SpeichereDatenRec(TLabelDruckoptionenCtrlRec &R, QString *grund)
{
    // An offset the label cannot keep is refused, never cut to its low byte.
    if (R.eVersatzh_i < kVersatzMin || R.eVersatzh_i > kVersatzMax || R.eVersatzv_i < kVersatzMin ||
        R.eVersatzv_i > kVersatzMax)
        return false;
    // The range and the "all" flag are kept only in these members, not in the label row.
    // InitDatenRec takes them from here when AuswahlDrucker refills the record.
    druckDSVon = R.eVon_i;
    druckDSBis = R.eBis_i;
    druckalle = R.eAlle_b;
    druckKopien = R.eKopien_i;
    // A count of 0 or less leaves the printer's own number of copies unchanged.
    if (R.eKopien_i > 0)
        qdprint::oPrintSS().setAktPrinterKopien(R.eKopien_i);

    // The settings are written only when the dialog changed them; in memory they change with
    // the stored ones.
    std::optional<ToSetupLabels> setupsVorher;
    // setupsVorher has two uses: having a value means that the settings must be written, and that
    // value is the old state to return to when a later step fails.
    if (oSetups) {
        const ToSetupLabels &lb = *oSetups->getLabels();
        // the colour as the dialog shows it: its high byte (a flag) is not part of it
        if (lb.Grad90 != R.e90grad_b ||
            (lb.meHGFarbe_gc & 0xffffffu) != alsColorRef(R.PmeHGFarbe_gc))
            setupsVorher = lb;
    }
    bool setupsGeschrieben = false;
    // Returns true at once when nothing changed, so an unchanged colour and rotation cannot make
    // the label's transaction fail.
    const auto schreibeSetups = [&] {
        if (!setupsVorher)
            return true;
        ToSetupLabels lb = *setupsVorher;
        lb.Grad90 = R.e90grad_b;
        // The colour is replaced only when its three colour bytes differ. If just Grad90 changed,
        // the stored value keeps its high byte.
        if ((lb.meHGFarbe_gc & 0xffffffu) != alsColorRef(R.PmeHGFarbe_gc))
            lb.meHGFarbe_gc = alsColorRef(R.PmeHGFarbe_gc);
        // The new values go into memory before the write, as SchreibeSetups takes no values of its
        // own. If it fails, the old ones are put back at once.
        oSetups->setLabels(lb);
        setupsGeschrieben = SchreibeSetups();
        if (!setupsGeschrieben)
            oSetups->setLabels(*setupsVorher);
        return setupsGeschrieben;
    };
    // Without a label there is no transaction to join, so the settings are written alone.
    if (!dbLabel)
        return schreibeSetups();

    // One OK is whole or nothing: the label row and its note are written in one transaction.
    // The settings (another database file) are written inside it, before its commit, and put
    // back when the commit fails.
    TdbProject &l = *dbLabel;
    QString ursache;
    const bool ok = qddata::ganzOderGarNicht(
        l,
        [&](QString &) {
            l.setausricht(AusrichtungAlsByte(R.AusrichtungHorizontal, R.AusrichtungVertikal));
            l.setBestaetigungJeder(R.eEinzel_b);
            // The range check at the top of the method comes first, so these casts only see
            // offsets between kVersatzMin and kVersatzMax.
            l.SetVersatzH(int16_t(R.eVersatzh_i));
            l.SetVersatzV(int16_t(R.eVersatzv_i));
            l.setvhoehe(R.evhoehe_d);
            l.setvbreite(R.evbreite_d);
            l.setbenutzerformat(R.ebenutzerformat_b);
            l.setnqd3kompatibel(!R.eqd3kompatibel_b);
            l.seteinedruckdatei(R.ceinedruckdatei_b);
            l.setBestaetigungErster(R.eBestaetigungErster_b);
            // InitDatenRec fills these fields only for an e-mail label. For another label the
            // record holds mere defaults, which must not overwrite the row.
            if (l.EMailTyp() != 0) {
                l.setEMailBildgroesse(uint8_t(R.remailbildgroesse_i));
                l.setEMailBildtyp(uint8_t(R.remailbildtyp_i));
                l.setEMailBildqualitaet(uint8_t(R.remailbildqualitaet_i));
                l.setEMailBetreff(R.eemailbetreff_s);
                l.setnEMailSpeichern(R.cemailspeichern_b ? 0 : 1);
                l.setnEMailAbfrage(R.cemailabfrage_b ? 0 : 1);
                l.setnEMailDialog(R.cemaildialog_b ? 0 : 1);
                l.setEMailOrdner(R.cemailordner_b ? 1 : 0);
                l.setEMailspeichernkeineMail(R.cemailspeichernkeineMail_b ? 1 : 0);
                l.setEMailGroesse(R.cemailgroesse_b ? 1 : 0);
                l.setEMailFeld(EMailFeldSpalte(R.comboemail_i));
            }
            // An unchanged note is not written again.
            if (l.getNotiz() != R.eNotizen_s &&
                (l.setNotiz(R.eNotizen_s, false) <= 0 || l.getNotiz() != R.eNotizen_s))
                return false;
            // The order matters: the settings are written only once the row has been written, and
            // a failure there makes the whole step false, so the label's changes are not committed
            // either.
            return l.Change(eDBChangeStd) && schreibeSetups();
        },
        ursache, QStringLiteral("Druckoptionen speichern: "));
    if (!ok && setupsGeschrieben) {
        // The label's commit failed after the settings were stored: they are put back.
        oSetups->setLabels(*setupsVorher);
        SchreibeSetups();
    }
    if (!ok && grund)
        *grund = ursache;
    return ok;
}

// Empties only the two lists; the other values of the record stay readable.
void TLabelDruckoptionenCtrl::EntferneDatenRec(TLabelDruckoptionenCtrlRec &R)
{
    R.comboemail_ts.clear();
    R.platzhalter_ts.clear();
}

// Stores the form's input, runs the printer set-up and shows the result. The form is disabled
// meanwhile, so the user cannot change values that are about to be replaced. Without a label or
// oLabelFkt nothing happens.
void TLabelDruckoptionenCtrl::AuswahlDrucker(TLabelDruckoptionenCtrlRec &R)
{
    if (!dbLabel || !oLabelFkt)
        return;
    if (FormQD4)
        FormQD4->setEnabled(false);
    if (FormQD4)
        FormQD4->DatenAusForm(R);
    // stored before the printer set-up; a failure is told once and the set-up still runs
    const bool gespeichert =
        speichereGemeldet([&](QString &grund) { return SpeichereDatenRec(R, &grund); });
    QString name;
    bool hochquer = true;
    int32_t kopien = 1;
    oLabelFkt->GetDruckerSetup(dbLabel, name, hochquer, kopien);
    // The input is in the row now, so the whole record can be read afresh, together with the
    // printer just chosen.
    if (gespeichert) {
        InitDatenRec(R);
    } else {
        // Nothing was stored: the form keeps the input, with the printer just set up.
        TLabelDruckoptionenCtrlRec neu;
        InitDatenRec(neu);
        R.ldrucker_s = neu.ldrucker_s;
        R.lorient_s = neu.lorient_s;
        R.eKopien_i = neu.eKopien_i;
    }
    if (FormQD4) {
        FormQD4->DatenInForm(R);
        FormQD4->setEnabled(true);
    }
}

QColor TLabelDruckoptionenCtrl::GetHGColor_gc() const
{
    if (!oSetups)
        return QColor(Qt::white);
    // The background of input windows, as the other dialogs have it (the classic heading
    // colour is a bright yellow meant for headings only).
    return ausColorRef(oSetups->getLayout()->HGColorEingFenster_gc);
}

// Creates the address file in the data directory first and then opens it, returning the result of
// the opening. If the file cannot be created, the user is told and nothing is opened.
bool TLabelDruckoptionenCtrl::ZeigeEMailAdressen()
{
    if (!oSetups)
        return false;
    const QString datei = QDir(oSetups->getDirs()->DirDaten).filePath(qdprint::kEMailAdressDatei);
    if (!qdprint::ErzeugeEMailAdressDatei(datei)) {
        DruckoptionenHinweis()(QStringLiteral("EMail"), QString(),
                               Sprachtext(QStringLiteral("Die Adressdatei „%1“ konnte nicht "
                                                         "angelegt werden."))
                                   .arg(datei));
        return false;
    }
    return qdbase::Go2Internet(datei);
}

// Empty when there is no label or no oLabelFkt; GetEMailTextTabelle behaves the same way.
QString TLabelDruckoptionenCtrl::GetEMailTextEinfach() const
{
    return oLabelFkt && dbLabel ? oLabelFkt->GetEMailTextEinfach(dbLabel->EMailTyp()) : QString();
}

QString TLabelDruckoptionenCtrl::GetEMailTextTabelle() const
{
    return oLabelFkt && dbLabel ? oLabelFkt->GetEMailTextTabelle(dbLabel->EMailTyp()) : QString();
}

// ---- test prints

namespace {

// A test print goes where a print run goes: without a set output the user first picks the
// printer or the PDF file, which is let go again at the end. A job that cannot begin is said.
class TTestdruckJob
{
public:
    // Begins the print job, after letting the user choose an output if none is set. A cancelled
    // choice returns early with laeuft_ false and without a message, whereas a job that fails to
    // begin is reported. Callers must test the object before they draw.
    explicit TTestdruckJob(TdbProject *dbLabel)
    {
        qdprint::TPrintSS &ps = qdprint::oPrintSS();
        if (dbLabel && !ps.drucker.ausgabeFestgelegt()) {
            if (auto &wahl = qdprint::DruckerWahl(); wahl && !wahl(*dbLabel))
                return;
            // Set only when the output was chosen here, so a PDF file that was already set before
            // the test print is not cleared at the end.
            datei_ = !ps.drucker.pdfDatei().isEmpty();
        }
        laeuft_ = ps.BegindocPrim(QString());
        const QString ursache = ps.drucker.BegindocFehler();
        if (!laeuft_)
            DruckoptionenHinweis()(
                Sprachtext(QStringLiteral("Drucktest")), QString(),
                ursache.isEmpty()
                    ? Sprachtext(QStringLiteral("Der Testdruck konnte nicht begonnen werden. "
                                                "Bitte prüfen Sie den Drucker oder die "
                                                "Ausgabedatei."))
                    : Sprachtext(QStringLiteral("Der Testdruck konnte nicht begonnen werden: %1."))
                          .arg(ursache));
    }
    // Ends the job when the object goes out of scope, so the test prints need no closing call on
    // any return path. Enddoc runs even while an exception is passing through; only the message is
    // held back then.
    ~TTestdruckJob()
    {
        qdprint::TPrintSS &ps = qdprint::oPrintSS();
        // output that could not be written is said, not left as a finished test print
        if (laeuft_ && !ps.Enddoc() && std::uncaught_exceptions() == 0)
            DruckoptionenHinweis()(Sprachtext(QStringLiteral("Drucktest")), QString(),
                                   Sprachtext(QStringLiteral("Der Testdruck konnte nicht "
                                                             "geschrieben werden: %1."))
                                       .arg(ps.drucker.EnddocFehler()));
        // Also done when the job never began, so the file picked for this test does not become the
        // target of the next print.
        if (datei_)
            ps.drucker.setPdfDatei(QString());
    }
    // A copy would end the same job a second time.
    TTestdruckJob(const TTestdruckJob &) = delete;
    TTestdruckJob &operator=(const TTestdruckJob &) = delete;
    explicit operator bool() const { return laeuft_; }

private:
    bool laeuft_ = false;
    bool datei_ = false;
};

} // namespace

// Draws nine full-width lines at the tenths of the page height: a page 7000 pixels high gets them
// at 700, 1400 and so on up to 6300. Multiplying before dividing keeps the integer rounding below
// one pixel per line.
void TLabelDruckoptionenCtrl::TestDruck1()
{
    const TTestdruckJob job(dbLabel);
    if (!job)
        return;
    qdprint::TPrintSS &ps = qdprint::oPrintSS();
    const int32_t h = ps.getPageHeightPix();
    const int32_t w = ps.getPageWidthPix();
    for (int32_t i = 1; i <= 9; ++i)
        ps.linepix(0, i * h / 10, w, i * h / 10);
}

// Switches only the printer and reports the state read back from it. The label's own orientation
// is not touched, and the next InitDatenRec sets the printer by it again.
void TLabelDruckoptionenCtrl::WechselOrientierung(bool &hochquer)
{
    qdprint::TPrintSS &ps = qdprint::oPrintSS();
    ps.setAktPrinterHochQuer(!ps.getAktPrinterHochQuer());
    hochquer = ps.getAktPrinterHochQuer();
    DruckoptionenHinweis()(QString(), QString(),
                           Sprachtext(QStringLiteral("Orientierung wurde gewechselt")));
}

// Turns a distance from the label's edge into a printer pixel on one axis. With absolut false it
// adds the label's place on the sheet and its offset, and subtracts the printer's margin. A value
// of 5 mm on a centred 100 mm label, 210 mm paper, a 4 mm margin and no offset gives 5 + 55 - 4 =
// 56 mm, or 560 pixels at 254 dpi. With absolut true only the value itself is converted.
int32_t TLabelDruckoptionenCtrl::LabelPosPix(uint8_t h, uint8_t v, qdlabel::Length value,
                                             bool horiz, bool absolut)
{
    using qdlabel::Length;
    qdprint::TPrintSS &ps = qdprint::oPrintSS();
    const int r = horiz ? ps.getAktPrinterLogpixelsX() : ps.getAktPrinterLogpixelsY();
    Length m, p, s;
    if (!absolut) {
        m = horiz ? ps.getLeftMarginmm() : ps.getTopMarginmm();
        p = horiz ? ps.getPaperWidthmm() : ps.getPaperHeightmm();
        const uint8_t a = horiz ? h : v;
        const Length groesse = horiz ? abreite : aHoehe;
        // The free space before the label: for 210 mm paper and a 100 mm label it is 0 when
        // left-aligned, 55 when centred and 110 when right-aligned. The vertical axis works alike.
        s = a == 1 ? (p - groesse) / 2 : a == 2 ? p - groesse : Length();
        if (dbLabel)
            value = value + Length::fromMm(horiz ? dbLabel->VersatzH() : dbLabel->VersatzV());
    }
    return (value + s - m).toDevicePixels(r);
}

// Prints the page data and then, for each of the nine alignments, its digit in the four corners of
// the label. E-mail labels have no place on a sheet and are skipped. The checks come before the
// job begins, so an unusable label does not start a print.
void TLabelDruckoptionenCtrl::TestDruck2(bool schwarzWeiss)
{
    if (!dbLabel || dbLabel->EMailTyp() != 0 || !oLabelFkt)
        return;
    TEtikKarteInfo info{};
    if (oLabelFkt->GetEtikKarteInfo(dbLabel, info, QString(), QString(), 0) != kEtikKarteGefunden)
        return;
    // LabelPosPix reads these two members, so they must be set before the first corner is
    // computed.
    aHoehe = qdlabel::Length::fromCm(info.Hoehe);
    abreite = qdlabel::Length::fromCm(info.Breite);
    const TTestdruckJob job(dbLabel);
    if (!job)
        return;
    qdprint::TPrintSS &ps = qdprint::oPrintSS();
    const qdlabel::Length null;
    ps.setPageParam(null, null, null, null, 1.2, qdlabel::Length::fromCm(21),
                    qdlabel::Length::fromCm(29.7));
    ps.setlnParam(600, ps.getTextHeight(QStringLiteral("X")));
    const qdlabel::Length lm = ps.getLeftMarginmm(), rm = ps.getRightMarginmm();
    const qdlabel::Length om = ps.getTopMarginmm(), um = ps.getBottomMarginmm();
    const QString raute = QStringLiteral("#");
    const std::pair<QString, QString> infos[] = {
        {QStringLiteral("Papierbreite:"), mmText(ps.getPaperWidthmm())},
        {QStringLiteral("Papierhöhe:"), mmText(ps.getPaperHeightmm())},
        {QStringLiteral("Printbreite:"), mmText(ps.getPrintableWidthmm())},
        {QStringLiteral("Printhöhe:"), mmText(ps.getPrintableHeightmm())},
        {QStringLiteral("Ränder:"),
         mmText(lm) + raute + mmText(rm) + raute + mmText(om) + raute + mmText(um)},
        {QStringLiteral("Auflösung:"), QString::number(ps.getAktPrinterLogpixelsX()) + raute +
                                           QString::number(ps.getAktPrinterLogpixelsY())},
    };
    // Only the caption is translated; the measured value is appended as it is.
    for (const auto &[text, wert] : infos)
        ps.textoutxpixln(0, Sprachtext(text) + wert);
    ps.setFontParam(ps.DruckFName, ps.DruckFSize, fsBold, Qt::black);
    ps.setPenParam(Qt::black, 3, Qt::SolidLine);
    ps.setBrushParam(Qt::black, Qt::NoBrush);
    const int32_t w = ps.getTextWidth(QStringLiteral("8"));
    const int32_t t = ps.getTextHeight(QStringLiteral("X"));
    for (const TTestAusrichtung &a : TestAusrichtungen()) {
        ps.setFontParam(ps.DruckFName, ps.DruckFSize, fsBold,
                        schwarzWeiss ? QColor(Qt::black) : a.Farbe);
        ps.setPenParam(a.Farbe, 1, Qt::SolidLine);
        // The corners lie inside the label by the printer's margins. With 4 mm margins, a 100 mm
        // label centred on 210 mm paper and no offset, x1 is at 4 + 55 - 4 = 55 mm and x2 at 96 +
        // 55 - 4 = 147 mm.
        const int32_t x1 = LabelPosPix(a.h, a.v, lm, true, false);
        const int32_t x2 = LabelPosPix(a.h, a.v, abreite - rm, true, false);
        const int32_t y1 = LabelPosPix(a.h, a.v, om, false, false);
        const int32_t y2 = LabelPosPix(a.h, a.v, aHoehe - um, false, false);
        const QString z(QLatin1Char(a.Ziffer));
        ps.textoutxypix(x1, y1, z);
        // At the right and bottom edges the digit is moved back by its own width or the text
        // height, so it ends at the edge instead of starting there.
        ps.textoutxypix(x2 - w, y1, z);
        ps.textoutxypix(x2 - w, y2 - t, z);
        ps.textoutxypix(x1, y2 - t, z);
    }
    ps.setFontParam(ps.DruckFName, ps.DruckFSize, 0, Qt::black);
}

// Draws two millimetre rulers through the middle of the page, one across and one down. The offsets
// come from the record, not from the label row, so entered values can be tried before they are
// stored.
void TLabelDruckoptionenCtrl::DruckeTestseite(const TLabelDruckoptionenCtrlRec &R)
{
    const TTestdruckJob job(dbLabel);
    if (!job)
        return;
    qdprint::TPrintSS &ps = qdprint::oPrintSS();
    const int32_t W = ps.getPageWidthPix(), H = ps.getPageHeightPix();
    const int rx = ps.getAktPrinterLogpixelsX(), ry = ps.getAktPrinterLogpixelsY();
    const int32_t hoch8 = ps.getTextHeight(QStringLiteral("8"));
    const int32_t breit888 = ps.getTextWidth(QStringLiteral("888"));
    // Padded to three characters to match breit888, the width by which the vertical ruler moves
    // its left-hand numbers.
    const auto zahl = [](int32_t c) { return QStringLiteral("%1").arg(c, 3); };
    const int32_t bisX = qdbase::rundeGerade(ps.getPrintableWidthmm().mm());
    for (int32_t c = 0; c <= bisX; ++c) {
        // Each mark is converted from its full distance, so rounding does not add up. At 600 dpi a
        // millimetre is about 23.6 pixels; steps of 24 would put the 100 mm mark near 2400 instead
        // of 2362. With an offset of 3 the mark labelled 0 stands at 3 mm.
        const int32_t x = qdlabel::Length::fromMm(c + R.eVersatzh_i).toDevicePixels(rx);
        ps.linepix(x, H / 2, x, H / 2 + 20);
        if (c % 10 != 0)
            continue;
        // Every tenth mark gets two longer lines beside the first one, which makes it three pixels
        // wide.
        ps.linepix(x + 1, H / 2, x + 1, H / 2 + 30);
        ps.linepix(x + 2, H / 2, x + 2, H / 2 + 30);
        // Numbers alternate between the two sides of the ruler to leave room: 0, 20 and 40 stand
        // below the line, 10, 30 and 50 above it.
        if (c % 20 == 0)
            ps.textoutxypix(x, H / 2 + 30, zahl(c));
        else
            ps.textoutxypix(x, H / 2 - hoch8, zahl(c));
    }
    const int32_t bisY = qdbase::rundeGerade(ps.getPrintableHeightmm().mm());
    for (int32_t c = 0; c <= bisY; ++c) {
        const int32_t y = qdlabel::Length::fromMm(c + R.eVersatzv_i).toDevicePixels(ry);
        ps.linepix(W / 2, y, W / 2 + 20, y);
        if (c % 10 != 0)
            continue;
        ps.linepix(W / 2, y + 1, W / 2 + 30, y + 1);
        ps.linepix(W / 2, y + 2, W / 2 + 30, y + 2);
        // As on the other ruler, multiples of 20 go to one side, here the right, and the other
        // tens to the left.
        if (c % 20 == 0)
            ps.textoutxypix(W / 2 + 30, y, zahl(c));
        else
            ps.textoutxypix(W / 2 - breit888, y, zahl(c));
    }
}
