/*
 * Steers the label dialogs: it opens the screen for the wanted type, carries a label between the
 * table row and the form record, and saves, copies, renames and deletes designs. Most methods
 * share dblabel, both its position and its row buffer, so code that searches or lends the buffer
 * has to mind where it leaves them. A changed logbook is not stored at once: aendereLogbuch keeps
 * it waiting until SpeichereDatenRec stores it or VerwirfLogbuchAenderung drops it. In the newer
 * layout ErstelleForm prepares a form, showform places its panel in the main window and hideform
 * takes it back.
 */
#include "label/manage/LabelListeCtrl.h"
#include "base/ssMeldung.h"

#include "base/ProgrammFkt.h"
#include "base/Sprache.h"
#include "base/oStrings.h"
#include "data/dbMeldung.h"
#include "data/oSetups.h"
#include "import/ImportFkt.h"
#include "import/LogbuchZuordnung.h"
#include "label/formats/FormatsIntern.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelEtikettenEingFkt.h"
#include "label/formats/LabelVorlageAnpassung.h"
#include "label/formats/LabelPanel.h"
#include "label/formats/LogbuchStand.h"
#include "label/designer/LabelPlatzhalterZuordnung.h"
#include "label/formats/dbEtikKarte.h"
#include "label/manage/LabelDialoge.h"
#include "label/manage/LabelListeAnsicht.h"
#include "label/manage/LabelListeFkt.h"
#include "label/manage/LabelListeFormVx7.h"
#include "label/manage/LabelNeuFormVX7.h"
#include "print/LabelDruckoptionenCtrl.h"
#include "projects/ProjectRecords.h"
#include "projects/dbProject.h"
#include "projects/dbProjectTabelle.h"
#include "projects/oProjecte.h"
#include "qso/LogbuchQd.h"

#include <QLayout>
#include <QPointer>
#include <exception>
#include <memory>

namespace {

// Group part of the stock keys built in PostHoleVorlage. The stock names repeat the word, as in
// "Zweckform 4776", which listeFormatVx7 later shortens for display.
const QString kEtikGruppe = QStringLiteral("Zweckform");

// Centimetres as millimetres with one decimal and a decimal comma.
QString formatMm(double cm)
{
    // 10.5 cm becomes 105.0 and is shown as "105,0".
    return QString::number(cm * 10.0, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

TLabelListeCtrl::TLabelListeCtrl(enumLabelListeTyp typ, const QString &ueblabel, bool ikarte,
                                 bool ietikette, bool iemail)
    : listetyp(typ), initkarte(ikarte), initetikette(ietikette), initemail(iemail),
      UebLabel(ueblabel)
{
    // When the files cannot be set up, dblabel stays null. The methods that need the table test
    // for this and return without doing anything.
    if (oLabelFkt && oLabelFkt->Init_Dateien(false)) {
        dblabel = std::make_unique<TdbProject>(eProjectLabel, 0, eTreiberSQLite);
        oLabelListeFkt().BearbeiteLeere(dblabel.get());
    }
}

// The order matters: the forms hold a pointer to this object and go first, then the tables of a
// waiting logbook change, then the label table, and last the files that the constructor set up.
TLabelListeCtrl::~TLabelListeCtrl()
{
    DestroyForm();
    VerwirfLogbuchAenderung();
    dblabel.reset();
    if (oLabelFkt)
        oLabelFkt->Entferne_Dateien();
}

// Runs the dialog for listetyp and returns whether it ended with a result. UebLabel is a
// fixed-width key: 10 characters of group, then 20 of name. "Karte     Test" gives the group
// "Karte" and the name "Test". For eLabelListeTypSpeichernUnter the text from position 30 on is
// passed to the assistant as well.
bool TLabelListeCtrl::Execute()
{
    const QString g = UebLabel.left(10).trimmed();
    const QString n = UebLabel.mid(10, 20).trimmed();
    switch (listetyp) {
    case eLabelListeTypOKFrage:
        InitDatenRec(R, eLabelListeAnzeigen, g, n);
        return qdlabel::ZeigeLabelOKFrage(*this);
    case eLabelListeTypAssi:
    case eLabelListeTypAssiKurz:
    case eLabelListeTypSpeichernUnter:
        if (!qdlabel::ZeigeLabelAssistent(
                *this, g, n,
                listetyp == eLabelListeTypSpeichernUnter ? UebLabel.mid(30) : QString()))
            return false;
        // The assistant gets this object and may have put another key into UebLabel, so the key is
        // split afresh here instead of using g and n.
        if (dblabel)
            dblabel->FindeGruppeName(UebLabel.left(10).trimmed(), UebLabel.mid(10, 20).trimmed(),
                                     0);
        return true;
    case eLabelListeTypNeu: {
        const int ergebnis = qdlabel::ZeigeLabelNeuDialog(*this);
        if (ergebnis == 1) {
            UebLabel = fUebLabel;
            return true;
        }
        // The result 6 goes on in the assistant. The nested call takes the assistant branch and
        // does not come back to this one, so the recursion is one step deep.
        if (ergebnis == 6) {
            listetyp = eLabelListeTypAssi;
            return Execute();
        }
        return false;
    }
    case eLabelListeTypAendern:
        return false; // only the embedded form of the modern layout changes a label
    default:
        break;
    }
    // The dialog is opened for editing for these four types; the remaining ones only show the
    // list.
    const bool edit = listetyp == eLabelListeTypBearbeiten || listetyp == eLabelListeTypExport ||
                      listetyp == eLabelListeTypImport || listetyp == eLabelListeTypKopie;
    R = TLabelListeRec();
    InitDatenRec(R, eLabelListeAnzeigen, g, n);
    return qdlabel::ZeigeLabelListeDialog(*this, edit);
}

// Puts dblabel into the state the mode asks for and then fills R from its row buffer. Nothing is
// stored here: a new label exists only as a preset buffer until SpeichereDatenRec adds it. A label
// that is not found gives the fields of a cleared row. A mode without a branch below leaves the
// row where it stands and R shows that row.
void TLabelListeCtrl::InitDatenRec(TLabelListeRec &R, enumLabelListeMode Mode,
                                   const QString &Gruppe, const QString &Name)
{
    R = TLabelListeRec();
    R.PHMaxNr = 52;
    if (!dblabel)
        return;
    // a waiting logbook change stays only while its label is changed on
    const bool logbuch = Mode == eLabelListeResetAendern && LogbuchAenderungOffen(Gruppe, Name);
    if (!logbuch)
        VerwirfLogbuchAenderung();
    if (Mode == eLabelListeResetNeu) {
        VorlageName.clear();
        VorlageGruppe.clear();
        dblabel->Clear();
        // At most one format is preset, with the card before the stock and the stock before the
        // e-mail when several flags are set.
        if (initkarte)
            dblabel->set_Karte(qdlabel::StandardKarteKey());
        else if (initetikette)
            dblabel->set_Etikette(qdlabel::StandardEtiketteKey());
        else if (initemail)
            dblabel->setEMailTyp(kEMailZweiBilder);
        // Without oSetups the group stays blank, and TestVollstaendig does not accept a blank
        // group.
        dblabel->setGruppe(oSetups ? oSetups->GetGlobCall().trimmed() : QString());
        dblabel->setnqd3kompatibel(true);
        // E-mail pictures sharp enough to read at full width on today's screens.
        dblabel->setEMailBildgroesse(1);
    } else if (Mode == eLabelListeResetAendern || Mode == eLabellisteResetKopie ||
               Mode == eLabelListeAnzeigen) {
        if (!dblabel->FindeGruppeName(Gruppe, Name, 0))
            dblabel->Clear();
        // "-" as the template group means that no template is chosen; HoleVorlage and
        // SpeichereVorlageInLabel test for it.
        if (listetyp == eLabelListeTypAendern) {
            VorlageGruppe = QStringLiteral("-");
            VorlageName.clear();
        }
    }
    TLLogbuch LL;
    dblabel->getLL_(LL);
    R.eGruppe_text = dblabel->Gruppe().trimmed();
    R.eName_text = dblabel->Name().trimmed();
    R.llogbuch_text = LL.Logbuchprogramm.str();
    R.lDatei_text = LL.ImportDatei.str();
    R.Dateityp_b = LL.DateiTyp;
    R.lKarte_text_ = dblabel->_Karte();
    R.letikette_text_ = dblabel->_Etikette();
    R.emailtyp_b = dblabel->EMailTyp();
    R.eNichtanzeigen_checked = dblabel->nichtanzeigen();
    R.lVorlage_text_ = qdlabel::LabelKey(VorlageGruppe, VorlageName).trimmed();
    // The row buffer still holds the stored logbook, so the fields of the waiting change are laid
    // over it in R.
    if (logbuch)
        logbuchFelder(R);
    SetFormatText(R);
}

// Stores R as a new label, as a copy, or as a change of the label dblabel stands on. The old key
// is read from dblabel, so the table must still stand on the original at the call. The names are
// checked first, then all rows are written in one transaction. After a failure one message is
// shown and the old label is current again. After success R holds the name really stored, which
// may have gained a counter.
bool TLabelListeCtrl::SpeichereDatenRec(TLabelListeRec &R, enumLabelListeMode Mode)
{
    if (!dblabel)
        return false;
    const QString altG = dblabel->Gruppe().trimmed();
    const QString altN = dblabel->Name().trimmed();
    const QString g = R.eGruppe_text.trimmed();
    QString n = R.eName_text.trimmed();
    const bool neu = Mode == eLabelListeSpeichereNeu;
    const bool kopie = Mode == eLabelListeSpeichereKopie;
    // Only the change of an existing label can be a rename; new labels and copies leave the rows
    // under the old key alone.
    const bool umbenannt = !neu && !kopie && (g != altG || n != altN);
    // a logbook change waiting for this save is stored with it
    const bool logbuch = !neu && !kopie && LogbuchAenderungOffen(altG, altN);

    if (kopie) {
        // A copy takes every row of the design and a note of its own, under a free name.
        n = CheckName(g, n, true);
    } else if (umbenannt && dblabel->FindeGruppeName(g, n, 0)) {
        qdlabel::LabelListeMeldung()(
            QStringLiteral("Ein Label %1 gibt es in der Gruppe %2 schon.").arg(n, g));
        // The search for the new key has moved the table onto the other label. Without this step
        // the next save would take that label for the original.
        dblabel->FindeGruppeName(altG, altN, 0);
        return false;
    } else if (neu) {
        // CheckName searches with a table of its own, so the buffer in which the new label was
        // prepared stays as it is.
        n = CheckName(g, n, true);
    }
    // For new labels and copies CheckName returns an empty name when the entered one was blank.
    if (n.isEmpty()) {
        qdlabel::LabelListeMeldung()(
            kopie ? QStringLiteral("Das Label %1 konnte nicht kopiert werden.").arg(altN)
                  : QStringLiteral("Das Label konnte nicht gespeichert werden: es hat keinen "
                                   "Namen."));
        dblabel->FindeGruppeName(altG, altN, 0);
        return false;
    }

    // The form's data into the row buffer the table stands on.
    const auto uebernimm = [&] {
        dblabel->setGruppe(g);
        dblabel->setName(n);
        dblabel->set_Karte(R.lKarte_text_);
        dblabel->set_Etikette(R.letikette_text_);
        dblabel->setEMailTyp(R.emailtyp_b);
        dblabel->setnichtanzeigen(R.eNichtanzeigen_checked);
        // The logbook block is read before it is changed: three of its fields come from the form,
        // the others have to survive. Program and file are cut to 20 and 255 characters.
        TLLogbuch LL;
        dblabel->getLL_(LL);
        LL.DateiTyp = R.Dateityp_b;
        LL.Logbuchprogramm.setStr(R.llogbuch_text.left(20));
        LL.ImportDatei.setStr(R.lDatei_text.left(255));
        dblabel->setLL(LL);
    };

    // Every row the command touches is written in one transaction: the label is stored
    // whole, or stays as it was.
    const int32_t notizVorher = dblabel->RefNotiz();
    // A copy of the buffer for the failure path. A rollback restores the rows in the database, but
    // not the fields already changed in memory.
    auto zeileVorher = std::make_unique<TRecLabel>();
    dblabel->getRecLabel(*zeileVorher);
    QString grund;
    // The function returns false to have everything undone and may leave the reason in ursache,
    // which arrives in grund for the message below.
    const bool ok = TLabelListeFkt::GanzOderGarNicht(
        *dblabel,
        [&](QString &ursache) {
            if (kopie) {
                // The copied rows still carry the values of the original. The form's data is
                // therefore put in afterwards and written with a change of the row the table then
                // stands on.
                if (!TLabelListeFkt::KopiereZeilen(*dblabel, altG, altN, g, n, false, &ursache))
                    return false;
                uebernimm();
                return dblabel->Change(eDBChangeStd);
            }
            if (neu) {
                uebernimm();
                // A new label never shares the note row of the label it was filled from: it
                // gets a row of its own with a copy of the text.
                const bool hatNotiz = dblabel->RefNotiz() > 0;
                // The text has to be read before the reference is set to 0 on the next line; after
                // that the old note can no longer be reached through this row.
                const QString notiz = hatNotiz ? dblabel->getNotiz() : QString();
                dblabel->setRefNotiz(0);
                QString text;
                // An e-mail label starts with the simple text for its type and not with the copied
                // note. Without oLabelFkt the copied note is used for it too.
                if (dblabel->EMailTyp() != kEMailKein && oLabelFkt)
                    text = oLabelFkt->GetEMailTextEinfach(dblabel->EMailTyp());
                else if (hatNotiz)
                    text = notiz;
                // A label that is no e-mail and had no note gets no note row at all. A result of 0
                // or less from setNotiz counts as a failure and undoes the whole save.
                if ((dblabel->EMailTyp() != kEMailKein && oLabelFkt) || hatNotiz)
                    if (dblabel->setNotiz(text, false) <= 0)
                        return false;
                // Added after the note was written, so that the new row is stored together with
                // its reference to the note.
                return dblabel->Add();
            }
            if (umbenannt) {
                // Rows of an earlier design under the new key would join this one.
                if (!TLabelListeFkt::LoescheZeilen(*dblabel, g, n) ||
                    !dblabel->FindeGruppeName(altG, altN, 0))
                    return false;
            }
            // The waiting row goes in first and the form's fields over it. The other way round,
            // the waiting row would replace the name and format just entered by the stored ones.
            if (logbuch)
                dblabel->setRecLabel(*logbuchNeu_->zeile);
            uebernimm();
            if (!dblabel->Change(eDBChangeStd))
                return false;
            // Continuation rows follow a renamed main row.
            for (int k = 1; umbenannt && dblabel->FindeGruppeName(altG, altN, k); ++k) {
                // Each row is searched under the old key and its number until one is missing, so
                // the numbers must have no gaps. With the rows 0, 1 and 2, the rows 1 and 2 are
                // changed here and the search for 3 ends the loop.
                dblabel->setGruppe(g);
                dblabel->setName(n);
                if (!dblabel->Change(eDBChangeStd))
                    return false;
            }
            // the design re-mapped to the new logbook's fields
            if (logbuch && logbuchEntwurf_ &&
                (!dblabel->FindeGruppeName(g, n, 0) ||
                 !qdlabel::LabelBlattFkt().SaveLabel(*logbuchEntwurf_, *dblabel, nullptr,
                                                     &ursache)))
                return false;
            return true;
        },
        grund);
    // The three commands fail with different texts: a copy names the original, a new label the
    // name it would have got, and a change says that the label is as it was before.
    if (!ok) {
        QString text;
        if (kopie)
            text =
                QStringLiteral("Das Label %1 konnte nicht kopiert werden (%2).").arg(altN, qdbase::grundImSatz(grund));
        else if (neu)
            text =
                QStringLiteral("Das Label %1 konnte nicht gespeichert werden (%2).").arg(n, qdbase::grundImSatz(grund));
        else
            text = QStringLiteral("Die Änderungen am Label %1 konnten nicht gespeichert werden "
                                  "(%2). Das Label bleibt, wie es war.")
                       .arg(altN, qdbase::grundImSatz(grund));
        qdlabel::LabelListeMeldung()(text);
        // The message above is the command's one: a read that fails in its aftermath (a
        // rollback that failed leaves the database unreadable meanwhile) stays silent.
        qddata::DbMeldungenHalten nachher;
        if (neu)
            dblabel->setRefNotiz(notizVorher); // the note row written meanwhile is gone again
        else if (!dblabel->FindeGruppeName(altG, altN, 0))
            dblabel->setRecLabel(*zeileVorher); // not readable yet: the row as it was read
        // Drops the messages held back since nachher was made, so the user sees just the one
        // above.
        nachher.verwerfen();
        return false;
    }
    // The new state is let go without gibLogbuchStandFrei, because its tables now belong to the
    // stored label. Only the former state is released.
    if (logbuch) {
        // the old log and print list go unless a label still names them
        logbuchNeu_.reset();
        logbuchEntwurf_.reset();
        qddata::DbMeldungenHalten nachher;
        qdlabel::gibLogbuchStandFrei(logbuchVorher_);
        nachher.verwerfen();
    }
    R.eName_text = n;
    dblabel->FindeGruppeName(g, n, 0);
    return true;
}

// The least a label needs before it can be saved: a name, a group and something it is made for,
// which is a stock, a card or an e-mail type. A name and group with all three formats empty are
// not enough.
bool TLabelListeCtrl::TestVollstaendig(const TLabelListeRec &R)
{
    return !R.eName_text.trimmed().isEmpty() && !R.eGruppe_text.trimmed().isEmpty() &&
           (!R.letikette_text_.trimmed().isEmpty() || !R.lKarte_text_.trimmed().isEmpty() ||
            R.emailtyp_b != 0);
}

// Either of the two is enough, since a logbook may be known by its program or only by its file.
bool TLabelListeCtrl::HatLogbuch(const TLabelListeRec &R)
{
    return !R.llogbuch_text.trimmed().isEmpty() || !R.lDatei_text.trimmed().isEmpty();
}

// A program name wins over the file kind. The kind is used only when there is a file but no
// program; with neither, the result is empty. The file "log.adi" of kind kDateiTypTrennLang
// without a program gives "ADIF".
QString TLabelListeCtrl::LogbuchArt(const QString &programm, uint8_t dateityp,
                                    const QString &datei)
{
    if (!programm.trimmed().isEmpty() || datei.trimmed().isEmpty())
        return programm.trimmed();
    switch (dateityp) {
    case qdqso::kDateiTypDBase: return QStringLiteral("dBase");
    case qdqso::kDateiTypTrennLang: return QStringLiteral("ADIF");
    case qdqso::kDateiTypTrennLang14: return QStringLiteral("Cabrillo");
    case qdqso::kDateiTypTrennLang15: return QStringLiteral("STF");
    case qdqso::kDateiTypTrennLang16: return QStringLiteral("EDI");
    default: return Sprachtext(QStringLiteral("Textdatei"));
    }
}

// For own data the program field is shown in place of the file.
QString TLabelListeCtrl::DateiAnzeige(const QString &programm, uint8_t dateityp,
                                      const QString &datei)
{
    return dateityp == qdprojects::kDateiTypEigeneDaten ? programm.trimmed() : datei;
}

// Finds a name that is free in the group g. A counter at the end of p0 is taken off first, then
// the bare name and the counted ones are tried: "Karte_3" becomes "Karte", and when "Karte" and
// "Karte_1" are taken the result is "Karte_2". A blank name gives a blank result. With neu false,
// so does the name of the label dblabel stands on, as it needs no new one.
QString TLabelListeCtrl::CheckName(const QString &g, const QString &p0, bool neu)
{
    if (dblabel && !neu && dblabel->Name().trimmed() == p0.trimmed() &&
        dblabel->Gruppe().trimmed() == g.trimmed())
        return QString();
    QString p = p0.trimmed();
    if (p.isEmpty())
        return QString();
    // The part behind the first underscore has to be a number as a whole. "A_B_2" leaves "B_2",
    // which is none, so the name is kept and a counter would make it "A_B_2_1".
    const int u = p.indexOf(QLatin1Char('_'));
    if (u >= 0) {
        const QString rest = p.mid(u + 1);
        if (!rest.isEmpty() && oStrings().IstZahl(rest, false))
            p = p.left(u);
    }
    // A name is stored with at most as many characters as the row holds: the counter takes
    // its room from the name, or the stored candidate would be the taken name again.
    constexpr int kNameMax = 20;
    p = p.left(kNameMax).trimmed();
    // The counter shortens the name and not the other way round: of a name with 20 characters, 18
    // remain before "_1" and 17 before "_12".
    const auto mitZaehler = [&p](int i) {
        const QString z = QLatin1Char('_') + QString::number(i);
        return p.left(kNameMax - int(z.size())) + z;
    };
    // A separate table, so that dblabel keeps its position and its buffer during the search.
    TdbProject test(eProjectLabel, 0, eTreiberSQLite);
    QString kandidat = p;
    // The first round tests the bare name, so round i tests the counter i - 1.
    for (int i = 1; i <= 99; ++i) {
        if (!test.FindeGruppeName(g, kandidat, 0))
            return kandidat;
        kandidat = mitZaehler(i);
    }
    return kandidat;
}

// Sets the size line for the format chosen in R, or empties it when no format is found. The three
// format fields are passed on together, so call this after every change to one of them.
void TLabelListeCtrl::SetFormatText(TLabelListeRec &R)
{
    R.lFormatGroesse_text.clear();
    if (!oLabelFkt)
        return;
    TEtikKarteInfo Info{};
    if (oLabelFkt->GetEtikKarteInfo(nullptr, Info, R.letikette_text_, R.lKarte_text_,
                                    R.emailtyp_b) != kEtikKarteGefunden)
        return;
    // A stock is described by the size of the single label, everything else by the size of the
    // sheet. A sheet of 14.8 by 10.5 cm gives "Format BxH in mm: 148,0 x 105,0".
    const bool etikette =
        Info.Herkunft == kHerkunftEtikette || Info.Herkunft == kHerkunftEtiketteEig;
    const double b = etikette ? Info.Breite : Info.BlattBreite;
    const double h = etikette ? Info.Hoehe : Info.BlattHoehe;
    R.lFormatGroesse_text =
        QStringLiteral("Format BxH in mm: ") + formatMm(b) + QStringLiteral(" x ") + formatMm(h);
}

// Takes over the picked stock key. The card key and the e-mail type in R stay as they are.
void TLabelListeCtrl::PostHoleEtikette(TLabelListeRec &R, const QString &UebEtikette)
{
    R.letikette_text_ = UebEtikette;
    SetFormatText(R);
}

// Counterpart of PostHoleEtikette for the card key; the stock key and the e-mail type stay as they
// are.
void TLabelListeCtrl::PostHoleKarte(TLabelListeRec &R, const QString &UebKarte)
{
    R.lKarte_text_ = UebKarte;
    SetFormatText(R);
}

// Turns the chosen entry of kFormatAuswahl into format fields. All three are emptied first, so at
// most one is set afterwards. The comparison is by text and the branches go by position, so the
// order of that list and of these branches must match. The first two entries both mean the
// standard card. A text that matches none leaves the label without a format.
void TLabelListeCtrl::Post_EtikKarteFormat(const QString &t, TLabelListeRec &R)
{
    R.emailtyp_b = kEMailKein;
    R.lKarte_text_.clear();
    R.letikette_text_.clear();
    const auto ist = [&t](int i) { return t == QString::fromUtf8(qdlabel::kFormatAuswahl[i]); };
    if (ist(0) || ist(1))
        R.lKarte_text_ = qdlabel::StandardKarteKey();
    else if (ist(2))
        R.letikette_text_ = qdlabel::StandardEtiketteKey();
    else if (ist(3))
        R.emailtyp_b = kEMailNurText;
    else if (ist(4))
        R.emailtyp_b = kEMailRueckseite;
    else if (ist(5))
        R.emailtyp_b = kEMailZweiBilder;
}

// Picks the stock number for a template width. The upper bounds belong to their range: up to 36
// gives 3490, up to 70 gives 3652, up to 97 gives 4776 and up to 105 gives 3653. So 70 still gives
// 3652, while 70.5 gives 4776. Above 105 the result is empty and the caller keeps its standard
// stock.
QString TLabelListeCtrl::EtikettenNummerFuerBreite(double w)
{
    if (w > 97 && w <= 105)
        return QStringLiteral("3653");
    if (w > 70 && w <= 97)
        return QStringLiteral("4776");
    if (w <= 70)
        return w > 36 ? QStringLiteral("3652") : QStringLiteral("3490");
    return QString();
}

// Takes over a picked template and fits the format in R to the template's group. "Karte" makes the
// label a card and "Etikette" a stock label, each emptying the other formats. Any other group
// leaves the format as chosen.
void TLabelListeCtrl::PostHoleVorlage(TLabelListeRec &R, const QString &key)
{
    VorlageGruppe = key.left(10).trimmed();
    VorlageName = key.mid(10).trimmed();
    if (VorlageGruppe == QStringLiteral("Karte")) {
        R.letikette_text_.clear();
        R.emailtyp_b = kEMailKein;
        // A card that was chosen before the template is kept; only an empty field gets the
        // standard card.
        if (R.lKarte_text_.trimmed().isEmpty())
            R.lKarte_text_ = qdlabel::StandardKarteKey();
    } else if (VorlageGruppe == QStringLiteral("Etikette")) {
        // A stock is derived only when none is chosen yet. The standard one is the fallback; a
        // template of width 90 leads to 4776 and so to the stock "Zweckform 4776", which is taken
        // only if it is found in the stock table.
        if (R.letikette_text_.trimmed().isEmpty()) {
            R.letikette_text_ = qdlabel::StandardEtiketteKey();
            TdbProject v(eProjectLabelVorlage, 0, eTreiberSQLite);
            if (v.FindeGruppeName(key.left(10), key.mid(10), 0)) {
                const QString nr = EtikettenNummerFuerBreite(v.vbreite());
                TdbEtikKarte e(eLabelEtiketten, eTreiberSQLite, TdbEtikKarte::Lesen::NurGefuellt);
                if (!nr.isEmpty() &&
                    e.FindeGruppeName(kEtikGruppe, QStringLiteral("Zweckform ") + nr))
                    R.letikette_text_ =
                        qdlabel::LabelKey(kEtikGruppe, QStringLiteral("Zweckform ") + nr);
            }
        }
        R.emailtyp_b = kEMailKein;
        R.lKarte_text_.clear();
    }
    R.lVorlage_text_ = key;
    SetFormatText(R);
}

// Gives the group of the current label as an index: 0 for stock, 1 for card, 2 for e-mail, in the
// same order as the headings of ErstelleListeLabel. The first filled field decides. A label
// without a format, or no table at all, counts as 0.
uint8_t TLabelListeCtrl::GetLinksGruppe() const
{
    if (!dblabel)
        return 0;
    if (!dblabel->_Etikette().trimmed().isEmpty())
        return 0;
    if (!dblabel->_Karte().trimmed().isEmpty())
        return 1;
    if (dblabel->EMailTyp() != kEMailKein)
        return 2;
    return 0;
}

void TLabelListeCtrl::UpdateLabels(QTreeWidget *labels, bool &labelupdate)
{
    qdlabel::UpdateLabels(labels, labelupdate, false);
}

void TLabelListeCtrl::SetMarke(const QString &g, const QString &n, QTreeWidget *labels)
{
    qdlabel::SetMarkePrim(g, n, labels);
}

// Asks and then deletes the label G/N. G and N are also results: after a deletion they name the
// first label that is left, or are empty when there is none. When the user says no they stay, the
// label is selected again and the result is false.
bool TLabelListeCtrl::LoescheLabel(QString &G, QString &N, QTreeWidget *labels)
{
    if (!dblabel || !dblabel->FindeGruppeName(G, N, 0))
        return false;
    bool geloescht = false;
    if (qdlabel::LabelFrage(QStringLiteral("Label"), QStringLiteral("Löschen?"),
                            QStringLiteral("Ausgewähltes Label unwiederbringlich löschen?"),
                            false)) {
        // The main window lets a deleted current label go when it refreshes (not under an
        // open design editor, which would save into the label made current).
        QString grund;
        if (TLabelFkt::LoescheLabel(*dblabel, G, N, &grund)) {
            geloescht = true;
            G.clear();
            N.clear();
            // Read with a separate table; dblabel follows to the new G/N in SetMarke below.
            TdbProject erste(eProjectLabel, 0, eTreiberSQLite);
            if (erste.Erste(1, eDBLimitAll)) {
                G = erste.Gruppe().trimmed();
                N = erste.Name().trimmed();
            }
        } else {
            qdlabel::LabelListeMeldung()(TLabelFkt::NichtGeloeschtText(N, grund));
            // The list stays as shown; reads of the aftermath fail silently.
            qddata::DbMeldungenHalten nachher;
            qdlabel::SetMarke(G, N, labels, dblabel.get());
            nachher.verwerfen();
            return false;
        }
    }
    qdlabel::SetMarke(G, N, labels, dblabel.get());
    return geloescht;
}

// Moves dblabel onto G/N as a side effect. When the label is missing, s is left untouched.
bool TLabelListeCtrl::GetNotizen(const QString &G, const QString &N, QString &s)
{
    if (!dblabel || !dblabel->FindeGruppeName(G, N, 0))
        return false;
    s = dblabel->getNotiz();
    return true;
}

bool TLabelListeCtrl::SpeicherNotizen(const QString &G, const QString &N, const QString &s)
{
    if (!dblabel || !dblabel->FindeGruppeName(G, N, 0))
        return false;
    // The note row and the label row's link to it, both or neither.
    QString grund;
    // The note is read back and compared with s. A text that does not come back the same counts as
    // not stored, and the transaction is undone.
    if (!TLabelListeFkt::GanzOderGarNicht(
            *dblabel,
            [&](QString &) { return dblabel->setNotiz(s, true) > 0 && dblabel->getNotiz() == s; },
            grund)) {
        qdlabel::LabelListeMeldung()(
            QStringLiteral("Die Notiz des Labels %1 konnte nicht gespeichert werden (%2).")
                .arg(N.trimmed(), qdbase::grundImSatz(grund)));
        return false;
    }
    return true;
}

// The stock or card picker (hole) from key; a choice goes to post, none leaves R's format text.
bool TLabelListeCtrl::holeFormat(TLabelListeRec &R, QString key, bool (TLabelFkt::*hole)(QString &),
                                 void (TLabelListeCtrl::*post)(TLabelListeRec &, const QString &))
{
    // key is a copy, and the picker writes its choice into it. R therefore changes only through
    // post, after a choice was made.
    if (oLabelFkt && (oLabelFkt->*hole)(key)) {
        (this->*post)(R, key);
        return true;
    }
    SetFormatText(R);
    return false;
}

bool TLabelListeCtrl::HoleEtikette(TLabelListeRec &R)
{
    return holeFormat(R, R.letikette_text_, &TLabelFkt::HoleEtiketteGruppeName,
                      &TLabelListeCtrl::PostHoleEtikette);
}

bool TLabelListeCtrl::HoleKarte(TLabelListeRec &R)
{
    return holeFormat(R, R.lKarte_text_, &TLabelFkt::HoleKarteGruppeName,
                      &TLabelListeCtrl::PostHoleKarte);
}

void TLabelListeCtrl::Notizen(const QString &G, const QString &N)
{
    if (!dblabel || !dblabel->FindeGruppeName(G, N, 0))
        return;
    // An exception from the print options ends here as a message and does not reach the event
    // handler that called.
    try {
        TLabelDruckoptionenCtrl c(dblabel.get(), true, 0, 0, false);
        c.Execute();
    } catch (const std::exception &e) {
        qdlabel::LabelListeMeldung()(qddata::dbNutzerText(QString::fromUtf8(e.what())));
    }
}

// Whether a logbook change waits for exactly this label. The key is taken from the row as it was
// before the change, so a name typed into the form meanwhile does not hide the change.
bool TLabelListeCtrl::LogbuchAenderungOffen(const QString &G, const QString &N) const
{
    if (!logbuchNeu_ || !logbuchVorher_)
        return false;
    const TRecLabel &z = *logbuchVorher_->zeile;
    return z.Gruppe.str().trimmed() == G.trimmed() && z.Name.str().trimmed() == N.trimmed();
}

void TLabelListeCtrl::logbuchFelder(TLabelListeRec &R) const
{
    // Without a waiting change R keeps the logbook fields it has.
    if (!logbuchNeu_ || !dblabel)
        return;
    // read through the row buffer, which is the stored row again afterwards
    auto jetzt = std::make_unique<TRecLabel>();
    dblabel->getRecLabel(*jetzt);
    dblabel->setRecLabel(*logbuchNeu_->zeile);
    TLLogbuch LL;
    dblabel->getLL_(LL);
    dblabel->setRecLabel(*jetzt);
    R.llogbuch_text = LL.Logbuchprogramm.str();
    R.lDatei_text = LL.ImportDatei.str();
    R.Dateityp_b = LL.DateiTyp;
}

// Drops the waiting logbook change and does nothing when there is none. InitDatenRec,
// aendereLogbuch and the destructor call it before the label it belongs to is left.
void TLabelListeCtrl::VerwirfLogbuchAenderung()
{
    if (!logbuchVorher_)
        return;
    // the row buffer is the stored row; only the new tables go
    logbuchVorher_.reset();
    qdlabel::gibLogbuchStandFrei(logbuchNeu_);
    logbuchEntwurf_.reset();
}

// Lets the user assign another logbook to the label and re-map the placeholders of its design. The
// design is kept in logbuchEntwurf_ and is stored by SpeichereDatenRec together with the row.
bool TLabelListeCtrl::LogbuchZuordnung(const QString &G, const QString &N)
{
    if (!oLabelFkt)
        return false;
    return aendereLogbuch(
        G, N,
        [this](bool &abgebrochen) {
            bool gebunden = false;
            // a cancelled re-mapping puts the whole change back
            const qdlabel::TAbbruchNimmtZurueck zurueck;
            // Passed on when there is no loaded design, because loading it failed or the waiting
            // change was begun without one.
            qdlabel::TQvLabelPanel leer;
            oLabelFkt->LogbuchZuordnung(dblabel.get(), logbuchEntwurf_ ? *logbuchEntwurf_ : leer,
                                        &gebunden, &abgebrochen);
            return gebunden;
        },
        true);
}

// Runs lauf on the label G/N and keeps the outcome as a waiting change. lauf works on the row
// buffer of dblabel, returns whether a logbook was bound and may set abgebrochen. Around it the
// stored row is put aside, the logbook state is taken before and after, and the stored row is put
// back. The result is true when a new change waits for the save; otherwise the run has been
// undone.
bool TLabelListeCtrl::aendereLogbuch(const QString &G, const QString &N,
                                     const std::function<bool(bool &abgebrochen)> &lauf,
                                     bool mitEntwurf)
{
    if (!dblabel)
        return false;
    // a change of another label waiting still is put back first
    const bool aufgesetzt = LogbuchAenderungOffen(G, N);
    // Only one change can wait at a time, so a change of another label is given up even if this
    // run ends without a result.
    if (!aufgesetzt)
        VerwirfLogbuchAenderung();
    if (!dblabel->FindeGruppeName(G, N, 0))
        return false;
    if (!aufgesetzt) {
        if (mitEntwurf) {
            // the design the placeholders are re-mapped in, as stored
            auto entwurf = std::make_unique<qdlabel::TQvLabelPanel>();
            entwurf->dpix = 10;
            // When the design cannot be loaded, logbuchEntwurf_ stays empty. The logbook can still
            // be changed, and the save then leaves the design alone.
            if (qdlabel::LabelBlattFkt().LoadLabel(*entwurf, nullptr, *dblabel, false) ==
                qdlabel::TLadeErgebnis::Geladen)
                logbuchEntwurf_ = std::move(entwurf);
        }
        // another logbook empties the print list of the stored label
        if (!dblabel->FindeGruppeName(G, N, 0) || !qdlabel::DrucklisteLeerenFrage(*dblabel)) {
            // Nothing has been recorded as waiting at this point, so the loaded design is all
            // there is to drop.
            logbuchEntwurf_.reset();
            return false;
        }
    }
    // The run and the re-mapping keep the row in its buffer: nothing is stored before the save.
    auto gespeichert = std::make_unique<TRecLabel>();
    dblabel->getRecLabel(*gespeichert);
    // A second change builds on the first one that is not saved yet, so the run has to start from
    // the waiting row and not from the stored one.
    if (aufgesetzt)
        dblabel->setRecLabel(*logbuchNeu_->zeile);
    std::shared_ptr<qdlabel::TLogbuchStand> vorher = qdlabel::logbuchStand(*dblabel);
    // Every way out from here has to switch this off again, the catch branch included, or later
    // saves through dblabel would be held back as well.
    dblabel->halteAenderungenZurueck(true);
    bool abgebrochen = false;
    bool gebunden = false;
    try {
        gebunden = lauf(abgebrochen);
    } catch (...) {
        // The same undoing as after a cancelled run: changes are let through again, the logbook
        // state is restored and the stored row returns to the buffer. Then the exception goes on
        // to the caller.
        dblabel->halteAenderungenZurueck(false);
        qdlabel::stelleLogbuchStandWiederHer(*dblabel, *vorher);
        dblabel->setRecLabel(*gespeichert);
        throw;
    }
    dblabel->halteAenderungenZurueck(false);
    if (!gebunden || abgebrochen) {
        // the tables the run built go; a change waiting before stays
        if (abgebrochen || !qdlabel::gleicherLogbuchStand(*dblabel, *vorher))
            qdlabel::stelleLogbuchStandWiederHer(*dblabel, *vorher);
        dblabel->setRecLabel(*gespeichert);
        // logbuchNeu_ and logbuchVorher_ have not been touched yet, so an earlier change still
        // waits as before. The design is dropped only when this call loaded it.
        if (!aufgesetzt)
            logbuchEntwurf_.reset();
        return false;
    }
    std::shared_ptr<qdlabel::TLogbuchStand> neu = qdlabel::logbuchStand(*dblabel);
    // The state before the first change has to survive a chain of changes. If A is stored, B waits
    // and C is chosen now, logbuchVorher_ stays A, the tables of B are released and logbuchNeu_
    // becomes C.
    if (!aufgesetzt) {
        logbuchVorher_ = std::move(vorher);
    } else {
        // a change on top of one not saved: its tables are no longer needed
        vorher.reset();
        qdlabel::gibLogbuchStandFrei(logbuchNeu_);
    }
    logbuchNeu_ = std::move(neu);
    // the buffer is the stored row again: what reads the label meanwhile reads it as stored
    dblabel->setRecLabel(*gespeichert);
    return true;
}

void TLabelListeCtrl::Neu(bool vonLabelListe)
{
    oLabelListeFkt().Neu(vonLabelListe);
}

bool TLabelListeCtrl::HoleVorlage(TLabelListeRec &R)
{
    // "-" stands for no template and is no key, so the picker starts with an empty one.
    QString key = R.lVorlage_text_.trimmed() == QStringLiteral("-") ? QString() : R.lVorlage_text_;
    // The picker opens the group of what the label is printed on, once that is chosen.
    const bool karte = !R.lKarte_text_.trimmed().isEmpty();
    const bool etikette = !R.letikette_text_.trimmed().isEmpty();
    const bool email = R.emailtyp_b != 0;
    const bool gewaehlt = karte || etikette || email;
    // As soon as one format is chosen, the three flags come from R. Before that, the values given
    // to the constructor decide which group opens.
    if (oLabelFkt && oLabelFkt->HoleVorlageGruppeName(
                         nullptr, key, dblabel.get(), gewaehlt ? karte : initkarte,
                         gewaehlt ? etikette : initetikette, gewaehlt ? email : initemail)) {
        PostHoleVorlage(R, key);
        return true;
    }
    return false;
}

bool TLabelListeCtrl::LogbuchZuordnungName(TLabelListeRec &R)
{
    if (!oImportFkt || !dblabel)
        return false;
    // the label the form stands on; its change waits for the save as in the label list
    const QString G = dblabel->Gruppe().trimmed(), N = dblabel->Name().trimmed();
    // The dialog writes program, file and kind into this copy. R stays unchanged when it is
    // cancelled; after a success logbuchFelder fills R from the waiting row.
    TLabelListeRec ueb = R;
    if (!aendereLogbuch(
            G, N,
            [&](bool &) {
                return oImportFkt->ZuordnungLogbuchName(nullptr, ueb.llogbuch_text, ueb.lDatei_text,
                                                        ueb.Dateityp_b, dblabel.get());
            },
            false))
        return false;
    logbuchFelder(R);
    return true;
}

// Whether the logbook of the current label offers at least one field to match. A waiting row is
// lent to the buffer for the question and the former content is put back before the return, so
// nothing is stored.
bool TLabelListeCtrl::TestLogbuch()
{
    if (!dblabel)
        return false;
    // a logbook change waiting for the save is the logbook the label is saved with
    const bool wartet =
        LogbuchAenderungOffen(dblabel->Gruppe().trimmed(), dblabel->Name().trimmed());
    auto jetzt = std::make_unique<TRecLabel>();
    if (wartet) {
        dblabel->getRecLabel(*jetzt);
        dblabel->setRecLabel(*logbuchNeu_->zeile);
    }
    QStringList felder;
    dblabel->getMatchItems(felder, false, feldOptionBit(eProjectFeldKlein), false, false);
    if (wartet)
        dblabel->setRecLabel(*jetzt);
    return !felder.isEmpty();
}

void TLabelListeCtrl::Bearbeiten(const QString &G, const QString &N, bool vonLabelliste)
{
    oLabelListeFkt().Bearbeiten(dblabel.get(), G, N, vonLabelliste);
}

void TLabelListeCtrl::Aendern(const QString &G, const QString &N)
{
    oLabelListeFkt().Aendern(dblabel.get(), G, N);
}

bool TLabelListeCtrl::Exportieren(const QString &G, const QString &N)
{
    return oLabelListeFkt().Exportieren(dblabel.get(), G, N);
}

// Any outcome other than Importiert counts as false. G and N are passed by reference, so the
// import can name the label it made.
bool TLabelListeCtrl::Importieren(QString &G, QString &N)
{
    return oLabelListeFkt().Importieren(dblabel.get(), G, N) == enumLabelImport::Importiert;
}

bool TLabelListeCtrl::KonvertErlaubt()
{
    return oLabelListeFkt().KonvertErlaubt(dblabel.get());
}

// ---------------------------------------------------------------- newer layout

namespace qdlabel {

// One object for the whole program, built at the first call and so independent of the order in
// which globals are set up. By default the newer layout is off while there is no oSetups.
qdbase::Seam<bool()> &LabelLayoutVX7()
{
    static qdbase::Seam<bool()> s([] { return oSetups && oSetups->VX7Erlaubt(); });
    return s;
}

} // namespace qdlabel

namespace {

// Remembers a form's main panel while the main window holds it.
class PanelMerker : public QObject
{
public:
    // A child of the form, so it is deleted with the form and can be found again among its
    // children.
    explicit PanelMerker(QObject *form) : QObject(form) {}
    // Becomes null by itself when the panel is destroyed, so hauptPanelVx7 does not return a
    // dangling pointer.
    QPointer<QWidget> panel;
};

// The main panel of a newer form, which the main window takes in; found in the main window
// too, once taken in.
QWidget *hauptPanelVx7(TqvForm *f)
{
    if (!f)
        return nullptr;
    PanelMerker *merker = nullptr;
    // PanelMerker has no Q_OBJECT macro, so Qt's own type lookup cannot tell it from a plain
    // QObject; dynamic_cast can.
    for (QObject *k : f->children())
        if (auto *m = dynamic_cast<PanelMerker *>(k))
            merker = m;
    // The search by name succeeds only while the panel is inside its form. The pointer is noted on
    // that occasion and answers later, when the main window has become the parent.
    if (QWidget *p = f->findChild<QWidget *>(QStringLiteral("pForm"))) {
        if (!merker)
            merker = new PanelMerker(f);
        merker->panel = p;
        return p;
    }
    return merker ? merker->panel.data() : nullptr;
}

// Format part of a list line: stock or card key with its size in millimetres.
QString listeFormatVx7(const QString &key, bool etikette)
{
    // A format that is not found leaves the brackets empty, as "key ()".
    QString s = key.trimmed() + QStringLiteral(" (");
    TEtikKarteInfo Info{};
    if (oLabelFkt &&
        oLabelFkt->GetEtikKarteInfo(nullptr, Info, etikette ? key : QString(),
                                    etikette ? QString() : key, 0) == kEtikKarteGefunden) {
        const bool einzeln =
            Info.Herkunft == kHerkunftEtikette || Info.Herkunft == kHerkunftEtiketteEig;
        s += formatMm(einzeln ? Info.Breite : Info.BlattBreite) + QStringLiteral(" x ") +
             formatMm(einzeln ? Info.Hoehe : Info.BlattHoehe);
    }
    s += QLatin1Char(')');
    // The key joins the group and the name, so "Zweckform Zweckform 4776" is shortened to
    // "Zweckform 4776". The own formats are found by the blanks that pad their group to 10
    // characters.
    s.replace(QStringLiteral("Zweckform Zweckform"), QStringLiteral("Zweckform"));
    s.replace(QStringLiteral("Eigene  "),
              etikette ? QStringLiteral("Eigene Etikette") : QStringLiteral("Eigene Karte"));
    return s;
}

} // namespace

// The form that belongs to listetyp. New and change have one each, all other types share the list
// form. Null until ErstelleForm has built it.
TqvForm *TLabelListeCtrl::AktForm() const
{
    if (listetyp == eLabelListeTypNeu)
        return LabelNeuForm.get();
    if (listetyp == eLabelListeTypAendern)
        return LabelAendernForm.get();
    return LabelListeForm.get();
}

// Prepares the embedded form for listetyp without showing it; showform does that. A form that
// already exists is kept and only gets the new data.
void TLabelListeCtrl::ErstelleForm(bool gross)
{
    // Without the newer layout the modal dialogs build their own forms.
    if (!gross || !qdlabel::LabelLayoutVX7()())
        return;
    QWidget *owner = TProgrammFkt::GetHauptSkalForm();
    TLabelListeFormVx7 *liste = nullptr;
    switch (listetyp) {
    case eLabelListeTypNeu:
        // The cast also gives null when there is no form yet, so both cases end in building one.
        if (auto *f = dynamic_cast<TLabelNeuFormVX7 *>(LabelNeuForm.get()))
            f->initMitDaten(QString(), QString());
        else
            LabelNeuForm =
                std::make_unique<TLabelNeuFormVX7>(owner, this, true, false, QString(), QString());
        break;
    case eLabelListeTypAendern: {
        QString g, n;
        // The current label of the program goes before the key this object was made with.
        if (oProjecte && oProjecte->hatAktLabel()) {
            g = oProjecte->getAktLabel()->Gruppe().trimmed();
            n = oProjecte->getAktLabel()->Name().trimmed();
        } else {
            g = UebLabel.left(10).trimmed();
            n = UebLabel.mid(10, 20).trimmed();
        }
        if (auto *f = dynamic_cast<TLabelNeuFormVX7 *>(LabelAendernForm.get()))
            f->initMitDaten(g, n);
        else
            LabelAendernForm = std::make_unique<TLabelNeuFormVX7>(owner, this, true, true, g, n);
        break;
    }
    default: {
        R = TLabelListeRec();
        if (oProjecte && oProjecte->hatAktLabel())
            UebLabel = qdlabel::LabelKey(oProjecte->getAktLabel()->Gruppe(),
                                         oProjecte->getAktLabel()->Name());
        const bool edit = listetyp == eLabelListeTypBearbeiten ||
                          listetyp == eLabelListeTypExport || listetyp == eLabelListeTypImport ||
                          listetyp == eLabelListeTypKopie;
        liste = dynamic_cast<TLabelListeFormVx7 *>(LabelListeForm.get());
        if (liste) {
            liste->initMitDaten(UebLabel);
        } else {
            LabelListeForm =
                std::make_unique<TLabelListeFormVx7>(owner, this, edit, true, UebLabel);
            liste = static_cast<TLabelListeFormVx7 *>(LabelListeForm.get());
        }
        // Set for a reused form as well, which could otherwise keep the export, import or copy
        // state of its last use.
        liste->InitSchalter(listetyp == eLabelListeTypExport, listetyp == eLabelListeTypImport,
                            listetyp == eLabelListeTypKopie);
        break;
    }
    }
    aktiv = true;
}

void TLabelListeCtrl::showform()
{
    TqvForm *f = AktForm();
    if (!f)
        return;
    QWidget *p = hauptPanelVx7(f);
    // In the main window only the panel of the form is shown. Without a main window or a panel the
    // form opens as a window of its own.
    if (p && TProgrammFkt::GetHauptSkalForm())
        TProgrammFkt::SetSichtbarInHauptwin(p, true);
    else
        f->show();
    aktiv = true;
    // The first field can take the focus only after the form is visible.
    if (auto *n = dynamic_cast<TLabelNeuFormVX7 *>(f))
        n->FokusErstesFeld();
}

// Takes the current form off the screen and returns whether it was active. A second call in a row
// returns false and does nothing.
bool TLabelListeCtrl::hideform()
{
    if (!aktiv)
        return false;
    aktiv = false;
    TqvForm *f = AktForm();
    if (!f)
        return true;
    QWidget *p = hauptPanelVx7(f);
    if (p && p->parentWidget() != f) {
        // Back into its own form, which frees it with itself.
        p->hide();
        p->setParent(f);
        if (f->layout())
            f->layout()->addWidget(p);
        // setParent hides a widget. Without this the panel would stay hidden inside its form the
        // next time the form is shown.
        p->show();
    }
    f->hide();
    // the list in the main window may have changed the current label's row meanwhile
    if (p && oProjecte && oProjecte->hatAktLabel())
        oProjecte->liesAktLabelNeu();
    return true;
}

// hideform comes first because it brings the panel back from the main window; otherwise the panel
// would outlive the form it belongs to. It handles only the form of the current listetyp.
void TLabelListeCtrl::DestroyForm()
{
    hideform();
    LabelListeForm.reset();
    LabelNeuForm.reset();
    LabelAendernForm.reset();
    aktiv = false;
}

// Builds the list as lines split by semicolons: "G;Karten;" opens a group, and
// "N;name[group];format;logbook" is a label in it. The table is read once for each of the three
// groups, and a heading appears even when its group is empty. A label with both a stock and a card
// key is listed in both groups.
void TLabelListeCtrl::ErstelleListeLabel(QStringList &TS)
{
    TS.clear();
    TdbProject l(eProjectLabel, 0, eTreiberSQLite);
    for (int art = 0; art < 3; ++art) {
        TS << (art == 0   ? QStringLiteral("G;Etiketten;")
               : art == 1 ? QStringLiteral("G;Karten;")
                          : QStringLiteral("G;EMail;"));
        for (bool ok = l.Erste(1, eDBLimitAll); ok; ok = l.Naechste(false, true)) {
            if (l.lfdNummer() != 0)
                continue;
            QString format;
            if (art == 0 && !l._Etikette().trimmed().isEmpty())
                format = listeFormatVx7(l._Etikette(), true);
            else if (art == 1 && !l._Karte().trimmed().isEmpty())
                format = listeFormatVx7(l._Karte(), false);
            else if (art == 2 && l.EMailTyp() != kEMailKein)
                format = l.EMailTyp() == kEMailNurText      ? QStringLiteral("Text-EMail")
                         : l.EMailTyp() == kEMailRueckseite ? QStringLiteral("ein Bild mit Text")
                                                            : QStringLiteral("zwei Bilder (Vorder- "
                                                                             "und Rückseite)");
            else
                continue;
            TLLogbuch LL;
            l.getLL_(LL);
            const QString programm = LL.Logbuchprogramm.str().trimmed();
            const QString datei = LL.ImportDatei.str().trimmed();
            QString log;
            // Other programs show the kind and then the data name or the file, for example "ADIF
            // log.adi". For OVADEX6 the file is replaced by the name of the log, and the file is
            // shown only when no name is found.
            if (programm != QStringLiteral("OVADEX6")) {
                log = LogbuchArt(programm, LL.DateiTyp, datei) + QLatin1Char(' ') +
                      (LL.DateiTyp == qdprojects::kDateiTypEigeneDaten ? l.DatenName() : datei);
            } else {
                log = oProjecte ? oProjecte->GetVXLogName(datei) : QString();
                if (log.isEmpty())
                    log = datei;
            }
            TS << QStringLiteral("N;") + l.Name().trimmed() + QLatin1Char('[') +
                      l.Gruppe().trimmed() + QStringLiteral("];") + format + QLatin1Char(';') + log;
        }
    }
}

// Like the two methods below, this gives an empty list when oLabelEtikettenEingFkt does not exist.
void TLabelListeCtrl::GetEtikettenGruppen(QStringList &TS)
{
    TS.clear();
    if (oLabelEtikettenEingFkt)
        oLabelEtikettenEingFkt->ErstelleListeEtiketten(TS, 1, true);
}

void TLabelListeCtrl::GetKartenGruppen(QStringList &TS)
{
    TS.clear();
    if (oLabelEtikettenEingFkt)
        oLabelEtikettenEingFkt->ErstelleListeKarten(TS, true);
}

void TLabelListeCtrl::GetVorlagenGruppen(QStringList &TS)
{
    TS.clear();
    if (oLabelEtikettenEingFkt)
        oLabelEtikettenEingFkt->ErstelleListeVorlagen(TS, true);
}

void TLabelListeCtrl::GetLogbuecher(QStringList &TS, bool MitMeldung)
{
    TS.clear();
    oLogbuchZuordnungFkt().AuswahlVXLog(nullptr, &TS, MitMeldung);
    ToProjecte::verkuerzeListeLogs(TS);
}

// Binds the log that was picked from a list entry to the label. The change waits for the save, and
// R shows it at once.
void TLabelListeCtrl::LogbuchZuordnungVXName(TLabelListeRec &R, const QString &vxLogname)
{
    if (!dblabel)
        return;
    // The file is the text in the first pair of brackets, and four characters are completed to a
    // file name: "Test (0012)" gives "0012" and then "LB600012.DAT". An entry without brackets
    // gives an empty name, which is passed on as it is.
    const int auf = vxLogname.indexOf(QLatin1Char('('));
    const int zu = vxLogname.indexOf(QLatin1Char(')'), auf + 1);
    QString name = auf >= 0 && zu > auf ? vxLogname.mid(auf + 1, zu - auf - 1) : QString();
    if (name.length() == 4)
        name = QStringLiteral("LB60") + name + QStringLiteral(".DAT");
    // waits for the save as every logbook change of the label dialogs
    if (aendereLogbuch(
            dblabel->Gruppe().trimmed(), dblabel->Name().trimmed(),
            [&](bool &) {
                // There is no dialog to cancel here, so the run reports the logbook as bound in
                // every case.
                oLogbuchZuordnungFkt().ChangeLabel(dblabel.get(), name);
                return true;
            },
            false))
        logbuchFelder(R);
}

void TLabelListeCtrl::ErstelleListeEMailPlatzhalter(QStringList &ts)
{
    if (oLabelFkt)
        oLabelFkt->ErstelleListeEMailPlatzhalter(ts, dblabel.get());
}

QString TLabelListeCtrl::GetEMailTextEinfach()
{
    // The type is read from the row dblabel stands on, not from a form record, so a type chosen
    // but not yet taken over into the row has no effect.
    return oLabelFkt && dblabel ? oLabelFkt->GetEMailTextEinfach(dblabel->EMailTyp()) : QString();
}

QString TLabelListeCtrl::GetEMailTextTabelle()
{
    return oLabelFkt && dblabel ? oLabelFkt->GetEMailTextTabelle(dblabel->EMailTyp()) : QString();
}

// Fills the sheet with a template fitted to the given format. The template is loaded once as it
// is, ErstelleTempVorlage makes a fitted copy from that, and the sheet is emptied and loaded again
// from the copy. Format and logbook go into the row buffer of dblabel without being stored here.
void TLabelListeCtrl::LadeVorlageNachuebernahme(const QString &Vorlage,
                                                qdlabel::TQvContainer &labelblatt,
                                                const QString &Etikette, const QString &Karte,
                                                uint8_t EMailTyp)
{
    if (!dblabel || !oLabelFkt)
        return;
    TdbProject v(eProjectLabelVorlage, 0, eTreiberSQLite);
    // When the template is missing the method ends before the sheet is emptied, so its present
    // content stays.
    if (!v.FindeGruppeName(Vorlage.left(10).trimmed(), Vorlage.mid(10).trimmed(), 0))
        return;
    qdlabel::TQvElementListe *liste = qdlabel::elementListe(labelblatt);
    if (!liste)
        return;
    liste->Clear();
    dblabel->set_Etikette(Etikette);
    dblabel->set_Karte(Karte);
    dblabel->setEMailTyp(EMailTyp);
    TLLogbuch LL;
    dblabel->getLL_(LL);
    // A row whose file kind is still 0 gets the program OVADEX6 before the template is loaded; a
    // row with another kind keeps its logbook.
    if (LL.DateiTyp == 0) {
        LL.DateiTyp = 9;
        LL.Logbuchprogramm.setStr(QStringLiteral("OVADEX6"));
        dblabel->setLL(LL);
    }
    qdlabel::LabelBlattFkt().LoadVorlage(labelblatt, true, nullptr, v);
    const QString temp = oLabelFkt->ErstelleTempVorlage(dblabel.get(), v, labelblatt, false);
    // Without a fitted copy the sheet keeps the template as first loaded.
    if (temp.isEmpty())
        return;
    // The template table stands on the temporary copy fitted to the label's format; the copy
    // goes again also when loading it fails.
    const QString g = v.Gruppe(), n = v.Name();
    try {
        liste->Clear();
        qdlabel::LabelBlattFkt().LoadVorlage(labelblatt, true, nullptr, v);
    } catch (...) {
        qdlabel::LoescheTempVorlage(v, g, n);
        throw;
    }
    qdlabel::LoescheTempVorlage(v, g, n);
}

// Saves the content of the sheet as the design of the label. The template table is only asked
// whether the template named in R exists; its rows are not copied. With no template, or "-",
// nothing is saved.
void TLabelListeCtrl::SpeichereVorlageInLabel(qdlabel::TQvContainer &Blatt, const TLabelListeRec &R)
{
    const QString key = R.lVorlage_text_;
    if (!dblabel || key.trimmed().isEmpty() || key.trimmed() == QStringLiteral("-"))
        return;
    TdbProject v(eProjectLabelVorlage, 0, eTreiberSQLite);
    if (v.FindeGruppeName(key.left(10).trimmed(), key.mid(10).trimmed(), 0))
        qdlabel::LabelBlattFkt().SaveLabel(Blatt, *dblabel);
}

// The Wechsle methods leave the change of screen to oLabelListeFkt. The ones for the label list
// and the editor also hand over dblabel, so its position decides which label is taken along.
void TLabelListeCtrl::WechsleZuAssi()
{
    oLabelListeFkt().Assi();
}

void TLabelListeCtrl::WechsleZuStartseite()
{
    oLabelListeFkt().Startseite();
}

void TLabelListeCtrl::WechsleZuLabelListe()
{
    oLabelListeFkt().LabelListe(dblabel.get());
}

void TLabelListeCtrl::WechsleZuMaskeneditor(bool nachNeu)
{
    oLabelListeFkt().Maskeneditor(dblabel.get(), nachNeu, VonLabelListe);
}
