/*
 * Runs the card format dialog and moves card records between it and two tables, the catalogue and
 * the user's own cards. Execute creates the form, loads the starting card and, after a take,
 * copies the values and the key out before the form is destroyed. Changing is a two-step protocol:
 * InitDatenRec remembers the key of the card loaded for changing, and SpeichereDatenRec needs that
 * key to find it again. Lookups move the current record of the own table, so the order of check,
 * fill and write matters. At the end stand the facade calls that open the screen as picker or as
 * editor.
 */
#include <optional>
#include "data/dbMeldung.h"
#include "base/ssMeldung.h"
#include "label/manage/LabelKartenEingCtrl.h"

#include "label/manage/LabelFormTeile.h"
#include "base/Sprache.h"
#include "label/manage/LabelListeFkt.h"
#include "base/oMessages.h"
#include "base/oStrings.h"
#include "label/formats/LabelEtikettenEingFkt.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/dbEtikKarte.h"
#include "label/manage/LabelKartenEingForm.h"
#include "base/ProgrammFkt.h"

#include <QStringList>
#include <exception>

namespace karteneing {
namespace {

// Without the facade object the text is returned unchanged.
QString uebersetze(const QString &s)
{
    return oLabelFkt ? oLabelFkt->UebersetzeKarten(s) : s;
}

// Fills the fields of the current record only; the caller must have positioned or cleared the
// table before and calls Change or Add afterwards. The group is the own one whatever the card came
// from.
void schreibe(TdbEtikKarte &t, const TLabelKartenEingRec &R)
{
    t.SetGruppe(qdlabel::EigeneGruppe());
    t.SetName(R.eName_text.trimmed());
    t.SetBlattHoehe(R.eHoehe_d);
    t.SetBlattBreite(R.eBreite_d);
}

} // namespace
} // namespace karteneing

TLabelKartenEingCtrl::TLabelKartenEingCtrl(QWidget *aowner_, bool edit_, const QString &UebKarte_,
                                           const QString &NurGruppe_)
    // Opening reads only: the own table is made by the first card stored.
    : edit(edit_), dbKartenEig(std::make_unique<TdbEtikKarte>(eLabelKartenEig, eTreiberSQLite,
                                                              TdbEtikKarte::Lesen::NurGefuellt)),
      dbKarten(std::make_unique<TdbEtikKarte>(eLabelKarten, eTreiberSQLite,
                                              TdbEtikKarte::Lesen::NurGefuellt)),
      aowner(aowner_), NurGruppe(NurGruppe_), UebKarte(UebKarte_)
{
}

TLabelKartenEingCtrl::~TLabelKartenEingCtrl()
{
    // The form may still reach the tables while it goes.
    DestroyForm();
}

bool TLabelKartenEingCtrl::Execute()
{
    // A fault while the form is built or run counts as cancelled. R and UebKarte are taken over
    // only on modal result 1, so a cancel leaves the caller's key as it was.
    const bool ok = qdlabel::ohneAbbruch("TLabelKartenEingCtrl.Execute", [this] {
        ErstelleForm(false, false);
        if (LabelKartenEingForm->ShowTransparentModal(nullptr) != 1)
            return false;
        LabelKartenEingForm->DatenAusForm(R);
        UebKarte = LabelKartenEingForm->uebKarte;
        return true;
    });
    // Stands outside the guarded run so that the form goes after a take, a cancel and a fault
    // alike.
    aktiv = false;
    DestroyForm();
    return ok;
}

// An existing form is reused and only gets the new key and group; edit, gross and neben then have
// no effect on it.
void TLabelKartenEingCtrl::ErstelleForm(bool gross, bool neben)
{
    if (LabelKartenEingForm)
        LabelKartenEingForm->InitMitDaten(UebKarte, NurGruppe);
    else
        LabelKartenEingForm = std::make_unique<TLabelKartenEingFormVX4>(aowner, this, edit, gross,
                                                                        neben, UebKarte, NurGruppe);
    R = TLabelKartenEingRec{};
    // Only the large layout without a key skips loading. The small one loads even with an empty
    // key, which clears the fields.
    if (!UebKarte.isEmpty() || !gross) {
        // The key has fixed columns: with a group width of 10, "Eigene" plus four blanks plus
        // "Postkarte" splits into "Eigene" and "Postkarte".
        InitDatenRec(R, eLabelKartenAnzeigen, UebKarte.left(kEtikKarteGruppeLaenge).trimmed(),
                     UebKarte.mid(kEtikKarteGruppeLaenge, kEtikKarteNameKeyLaenge).trimmed());
        LabelKartenEingForm->DatenInForm(R);
    }
    aktiv = true;
}

void TLabelKartenEingCtrl::DestroyForm()
{
    LabelKartenEingForm.reset();
}

bool TLabelKartenEingCtrl::InitDatenRec(TLabelKartenEingRec &R_, enumLabelKartenEingMode Mode,
                                        const QString &Gruppe, const QString &Name)
{
    R_ = TLabelKartenEingRec{};
    bool gefunden = false;
    TdbEtikKarte *quelle = dbKartenEig.get();
    switch (Mode) {
    case eLabelKartenResetNeu:
        dbKartenEig->Clear();
        break;
    case eLabelKartenResetAendern:
        // An empty name is never looked up, so it cannot hit some entry by chance.
        gefunden = !Name.isEmpty() && dbKartenEig->FindeGruppeName(Gruppe, Name);
        if (gefunden) {
            // The key is remembered as the table holds it, not as it was passed in, because the
            // later save searches with it.
            m_aenderGruppe = dbKartenEig->Gruppe();
            m_aenderName = dbKartenEig->Name();
        } else {
            // Forgetting the key makes a later SpeichereAendern refuse instead of writing onto the
            // card loaded before.
            dbKartenEig->Clear();
            m_aenderGruppe.clear();
            m_aenderName.clear();
        }
        break;
    case eLabelKartenAnzeigen:
        // The catalogue wins when both tables hold the same key.
        if (!Name.isEmpty() && dbKarten->FindeGruppeName(Gruppe, Name)) {
            quelle = dbKarten.get();
            gefunden = true;
        } else {
            gefunden = !Name.isEmpty() && dbKartenEig->FindeGruppeName(Gruppe, Name);
            if (!gefunden)
                dbKartenEig->Clear();
        }
        break;
    // The remaining modes have nothing to load; R_ has already been reset.
    default:
        return false;
    }
    // Catalogue names are translated for display; own names are the user's text and stay as typed.
    R_.eName_text =
        quelle == dbKarten.get() ? karteneing::uebersetze(quelle->Name()) : quelle->Name();
    R_.eHoehe_d = quelle->BlattHoehe();
    R_.eBreite_d = quelle->BlattBreite();
    return gefunden;
}

// A hit leaves the own table positioned on the found card, and SpeichereDatenRec writes to that
// position without searching again.
bool TLabelKartenEingCtrl::UeberschreibtEigeneKarte(const QString &Name,
                                                    enumLabelKartenEingMode Mode)
{
    const QString n = Name.trimmed();
    if (n.isEmpty() || !dbKartenEig->FindeGruppeName(qdlabel::EigeneGruppe(), n))
        return false;
    // Saving a changed card under its unchanged name is no overwrite. For a new card this
    // exception does not apply.
    if (Mode == eLabelKartenSpeichereAendern &&
        GleicherEtikKarteSchluessel(qdlabel::EigeneGruppe(), n, m_aenderGruppe, m_aenderName))
        return false; // the card being changed itself
    return true;
}

qdlabel::TEingSpeichern TLabelKartenEingCtrl::SpeichereDatenRec(const TLabelKartenEingRec &R_,
                                                                enumLabelKartenEingMode Mode)
{
    using enum qdlabel::TEingSpeichern;
    const QString name = R_.eName_text.trimmed();
    if (name.isEmpty())
        return NichtGespeichert;
    TdbEtikKarte &t = *dbKartenEig;
    if (!t.ZumSchreiben())
        return NichtGespeichert;
    // Must come directly before the writes below, which use the position it leaves behind.
    const bool ueberschreiben = UeberschreibtEigeneKarte(name, Mode);
    if (Mode == eLabelKartenSpeichereNeu) {
        if (ueberschreiben) {
            // Positioned on the card of that name by the check.
            karteneing::schreibe(t, R_);
            return t.Change() ? Gespeichert : NichtGespeichert;
        }
        // Empties the record so that no field of the card read last ends up in the new one.
        t.Clear();
        karteneing::schreibe(t, R_);
        return t.Add() ? Gespeichert : NichtGespeichert;
    }
    // From here on a card is being changed, which needs the key remembered by InitDatenRec.
    if (m_aenderName.isEmpty())
        return NichtGespeichert;
    if (ueberschreiben) {
        // A rename onto another own card: that card takes the values, then the renamed one
        // goes, so that a failure leaves both cards readable.
        karteneing::schreibe(t, R_);
        if (!t.Change())
            return NichtGespeichert;
        // Copied first, since the members take the new key before the old entry is deleted.
        // Renaming "A" to an existing "B" writes B, remembers B, then deletes A.
        const QString altGruppe = m_aenderGruppe, altName = m_aenderName;
        // From now on the card being changed is the one written.
        m_aenderGruppe = t.Gruppe();
        m_aenderName = t.Name();
        return qdlabel::LoescheAltenNamen(t, altGruppe, altName, name,
                                          Sprachtext(QStringLiteral("Das Kartenformat")))
                   ? Gespeichert
                   : AlterNameGeblieben;
    }
    // The check above searched for the new name, so the table has to be put back on the loaded
    // card. Renaming "A" to a free "C" changes A's record in place.
    if (!t.FindeGruppeName(m_aenderGruppe, m_aenderName))
        return NichtGespeichert;
    karteneing::schreibe(t, R_);
    if (!t.Change())
        return NichtGespeichert;
    // The next save must find the card under its new name.
    m_aenderGruppe = t.Gruppe();
    m_aenderName = t.Name();
    return Gespeichert;
}

bool TLabelKartenEingCtrl::KarteVorhanden(const QString &Gruppe, const QString &Name)
{
    const QString g = Gruppe.trimmed(), n = Name.trimmed();
    if (g.isEmpty() || n.isEmpty())
        return false;
    // Own table objects keep the position of the member tables untouched; the second one is opened
    // only when the catalogue has no hit.
    TdbEtikKarte katalog(eLabelKarten, eTreiberSQLite, TdbEtikKarte::Lesen::NurGefuellt);
    if (katalog.FindeGruppeName(g, n))
        return true;
    TdbEtikKarte eigene(eLabelKartenEig, eTreiberSQLite, TdbEtikKarte::Lesen::NurGefuellt);
    return eigene.FindeGruppeName(g, n);
}

void TLabelKartenEingCtrl::ErstelleListe(QStringList &TS) const
{
    if (oLabelEtikettenEingFkt) {
        oLabelEtikettenEingFkt->ErstelleListeKarten(TS, false);
        return;
    }
    // Without the shared object a temporary one builds the list.
    TLabelEtikettenEingFkt().ErstelleListeKarten(TS, false);
}

bool TLabelKartenEingCtrl::LoescheKarte(QString &G, QString &N)
{
    TdbEtikKarte &t = *dbKartenEig;
    // G and N are not written before the deletion succeeded, so each early return leaves them as
    // they were.
    if (N.trimmed().isEmpty() || !t.FindeGruppeName(G, N))
        return false;
    // One message with the cause; the table layer's own are held back.
    QString grund;
    if (!TLabelListeFkt::GanzOderGarNicht(t, [&](QString &) { return t.Loesche(); }, grund)) {
        oMessages().qvFehler(
            Sprachtext(QStringLiteral("Das Kartenformat „%1“ konnte nicht gelöscht werden"))
                .arg(N.trimmed()) +
            qdbase::grundInKlammern(grund) + QLatin1Char('.'));
        return false;
    }
    // Moves the names on to the first remaining card; with none left the own group stays named and
    // N becomes empty.
    if (t.Erste(1, eDBLimit1) && !t.Name().isEmpty()) {
        G = t.Gruppe();
        N = t.Name();
    } else {
        G = qdlabel::EigeneGruppe();
        N.clear();
    }
    return true;
}

// ---------------------------------------------------------------- the facade's operations

bool TLabelFkt::HoleKarteGruppeName(QString &UebKarte)
{
    // Opens the screen as picker without an owner window. The caller's key is replaced only after
    // a take.
    TLabelKartenEingCtrl ctrl(nullptr, false, UebKarte, QString());
    if (!ctrl.Execute())
        return false;
    UebKarte = ctrl.UebKarte;
    return true;
}

void TLabelFkt::ZeigeEditKarten(bool, QWidget *, const QString &, const QString &)
{
    // The embedded layout exists only with the modern layout: the screen runs modally.
    // Opening reads and sets up the format tables: on a failing disk each fails alike,
    // one message says it before the window opens.
    std::optional<qddata::DbMeldungenHalten> halten(std::in_place);
    TLabelKartenEingCtrl ctrl(nullptr, true, QString(), QString());
    // The holder covers the opening of the tables only. It is ended before Execute so that
    // messages raised while the screen runs are not held back; the optional allows that while ctrl
    // lives on.
    halten->ersteWeitergeben();
    halten.reset();
    ctrl.Execute();
}
