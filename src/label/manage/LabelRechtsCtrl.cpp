/*
 * Connects the label settings with the right-hand pane of the owner form. EinstellungenRechts
 * loads the stored settings into RechtsRec and describes the pane, handing it the addresses of the
 * record's fields. Those addresses then identify the elements: a change arrives in RechtsAnpassen,
 * which pulls the pane's values into the record, adjusts what is visible and calls SpeichereRechts
 * to write them to oSetups. The pane's gesperrt flag keeps these steps from running into each
 * other. The OVADEX folder takes its own way through OrdnerAendern, which stores it at once and
 * updates the pane. Since the pane works on addresses inside this object, RechtsRec must stay in
 * place while the pane is in use.
 */
#include "label/manage/LabelRechtsCtrl.h"

#include "base/FileBaseSS.h"
#include "ui/qvForm.h"
#include "data/oSetups.h"
#include "rightpane/RechtsCtrl.h"
#include "base/ProgrammFkt.h"
#include "ui/LayoutBasis.h"
#include "ui/qvBitBtn.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

// Shown in place of a stored 0 or kRechtsHGAlt, and turned back into 0 on saving; see
// HGFarbeAnzeige and HGFarbeSpeichern.
constexpr uint32_t kRechtsHGAnzeige = 0x02D0F0FF;
constexpr uint32_t kRechtsHGAlt = 0x003D2928;
constexpr int32_t kRechtsExpertenIndex = 14;
constexpr int32_t kRechtsHilfethema = 200010001;
const QString kRechtsQrzDomain = QStringLiteral("qrz.com");

void rechtsTrace(const QString &s)
{
    TProgrammFkt::SQLMonitor(QStringLiteral("TLabelControlRechtsCtrl.") + s);
}

// A whole number (sign allowed); false for anything else.
bool rechtsGanzzahl(const QString &s, int32_t &wert)
{
    // The target changes only on success, which lets callers pass a setting directly: " -3 "
    // stores -3, while "2,5" or an empty text leaves the old value.
    bool ok = false;
    const int32_t v = s.trimmed().toInt(&ok);
    if (ok)
        wert = v;
    return ok;
}

// Settings flags are written as 255 or 0. Loading treats every value other than 0 as set.
uint8_t rechtsFlag(bool b)
{
    return b ? 255 : 0;
}

// The personal data in the order the pane lists them: caption, field of the record, setting and
// the length the setting keeps.
struct TRechtsEigeneAngabe
{
    // The pointers to members let one table drive loading, the edit fields and saving, so the
    // three cannot drift apart.
    const char *caption;
    QString TLabelRechtsRec::*feld;
    QString ToSetupEigDaten::*setup;
    // Counted in QString characters and applied on saving, not while typing.
    int laenge;
};
// The order here is the order in the pane. A new entry needs a field in both records and is then
// loaded, shown and saved without further code. The captions are read as UTF-8, which matters for
// "Straße".
const TRechtsEigeneAngabe kRechtsEigeneDaten[] = {
    {"Name", &TLabelRechtsRec::eVName_s, &ToSetupEigDaten::VName, 50},
    {"Straße", &TLabelRechtsRec::eStrasse_s, &ToSetupEigDaten::VStrasse, 50},
    {"Ort", &TLabelRechtsRec::eOrt_s, &ToSetupEigDaten::VOrt, 50},
    {"Land", &TLabelRechtsRec::eLand_s, &ToSetupEigDaten::VLand, 50},
    {"DOK", &TLabelRechtsRec::eDOK_s, &ToSetupEigDaten::VDOK, 10},
    {"EMail", &TLabelRechtsRec::eEMail_s, &ToSetupEigDaten::VEMail, 50},
    {"Locator", &TLabelRechtsRec::eLoc_s, &ToSetupEigDaten::EigLoc, 255},
    {"CQ", &TLabelRechtsRec::eWAZ_s, &ToSetupEigDaten::VWAZ, 2},
    {"ITU", &TLabelRechtsRec::eITU_s, &ToSetupEigDaten::VITU, 2},
    {"www", &TLabelRechtsRec::einternet_s, &ToSetupEigDaten::Vwww, 100},
    {"QSL-Manager", &TLabelRechtsRec::eDIDAridida_s, &ToSetupEigDaten::VDIDAridida, 14},
    {"Excall 1", &TLabelRechtsRec::eExcall1_s, &ToSetupEigDaten::VExCall1, 14},
    {"Excall 2", &TLabelRechtsRec::eExcall2_s, &ToSetupEigDaten::VExCall2, 14},
    {"Excall 3", &TLabelRechtsRec::eExcall3_s, &ToSetupEigDaten::VExCall3, 14},
    {"Excall 4", &TLabelRechtsRec::eExcall4_s, &ToSetupEigDaten::VExCall4, 14},
    {"Mitglied 1", &TLabelRechtsRec::eMitglied1_s, &ToSetupEigDaten::VMitglied1, 20},
    {"Mitglied 2", &TLabelRechtsRec::eMitglied2_s, &ToSetupEigDaten::VMitglied2, 20},
    {"Mitglied 3", &TLabelRechtsRec::eMitglied3_s, &ToSetupEigDaten::VMitglied3, 20},
    {"Mitglied 4", &TLabelRechtsRec::eMitglied4_s, &ToSetupEigDaten::VMitglied4, 20},
    {"Mitglied 5", &TLabelRechtsRec::eMitglied5_s, &ToSetupEigDaten::VMitglied5, 20},
    {"Station 1", &TLabelRechtsRec::estation1_s, &ToSetupEigDaten::VStation1, 25},
    {"Station 2", &TLabelRechtsRec::estation2_s, &ToSetupEigDaten::VStation2, 25},
    {"Station 3", &TLabelRechtsRec::estation3_s, &ToSetupEigDaten::VStation3, 25},
};

} // namespace

namespace qdlabel {

// The function-local static is created on first use and returned by reference, so all callers
// share one instance. Its default opens the file dialog and returns the folder of the chosen file,
// not the file itself.
qdbase::Seam<QString(const QString &, const QString &, const QString &)> &OvadexProgrammWahl()
{
    static qdbase::Seam<QString(const QString &, const QString &, const QString &)> s(
        [](const QString &frage, const QString &filter, const QString &name) {
            QString dir, datei;
            const QString gewaehlt =
                fileBaseSS().HoleDateinameDlg(frage, QString(), filter, name, dir, datei);
            // An empty result stands for no choice, and OrdnerAendern then leaves the stored
            // folder alone.
            if (gewaehlt.isEmpty())
                return QString();
            // The dialog's own folder has priority. If it is empty, the folder is cut from the
            // file name: "C:/Ovadex/ovadex.exe" gives "C:/Ovadex/", with the closing slash.
            return dir.isEmpty() ? QFileInfo(gewaehlt).absolutePath() + QLatin1Char('/') : dir;
        });
    return s;
}

} // namespace qdlabel

// The form is kept as a plain pointer and is not deleted here. Null is allowed, as pane() then
// returns null.
TLabelControlRechtsCtrl::TLabelControlRechtsCtrl(TqvForm *Owner) : RechtsOwner(Owner) {}

TRechtsCtrlInterface *TLabelControlRechtsCtrl::pane() const
{
    // Looked up anew on each call rather than kept. The result is null without an owner, without a
    // pane or with one of another type, so every caller has to check it.
    return RechtsOwner ? dynamic_cast<TRechtsCtrlInterface *>(RechtsOwner->RechtsCtrl()) : nullptr;
}

uint32_t TLabelControlRechtsCtrl::HGFarbeAnzeige(uint32_t gespeichert)
{
    // Both 0 and the old colour appear as the display colour; anything else is shown unchanged.
    return gespeichert == 0 || gespeichert == kRechtsHGAlt ? kRechtsHGAnzeige : gespeichert;
}

uint32_t TLabelControlRechtsCtrl::HGFarbeSpeichern(uint32_t angezeigt)
{
    // The counterpart of HGFarbeAnzeige, though not an exact inverse: a stored kRechtsHGAlt is
    // shown as kRechtsHGAnzeige and comes back as 0.
    return angezeigt == kRechtsHGAnzeige ? 0 : angezeigt;
}

// Works in two stages: first fill RechtsRec from the settings, then describe the elements bound to
// it. The values must be in the record first, because the description already uses some of them to
// decide what is visible.
void TLabelControlRechtsCtrl::EinstellungenRechts()
{
    TRechtsCtrlInterface *p = pane();
    if (!p || !oSetups)
        return;
    rechtsTrace(QStringLiteral("EinstellungenRechts in"));
    // Ids from an earlier description no longer apply. ID_Label_QRZ stays 0 unless the expert part
    // below is added, and OrdnerAendern relies on that.
    IDRec = TLabelRechtsIDRec();
    // Opens the way for SpeichereRechts, which refuses to write while the record still holds its
    // defaults.
    DatenInitialisiert = true;

    const ToSetupLabels &L = *oSetups->getLabels();
    const ToSetupExtern &X = *oSetups->getExtern();
    const ToSetupEigDaten &E = *oSetups->getEigDaten();
    TLabelRechtsRec &R = RechtsRec;
    R.PfadVX_s = X.Programme.OvadexPfadProg;
    R.qrzuser_s = X.Callbook.EinCB[2].User;
    R.qrzpw_s = X.Callbook.EinCB[2].PW;
    R.checkundo_b = L.MitUndo;
    // Three flags become one radio index. Right wins over centred, and with neither set the index
    // is 0 for left; vertical works the same way with bottom, centre and top.
    R.hausricht_i = L.meAusrRechts ? 2 : L.meAusrHZentriert ? 1 : 0;
    R.vausricht_i = L.meAusrUnten ? 2 : L.meAusrVZentriert ? 1 : 0;
    R.VersatzH_s = QString::number(L.VersatzH_alt);
    R.VersatzV_s = QString::number(L.VersatzV_alt);
    R.checkQSLvorschlag_b = oSetups->getQSL()->QSLVorschlag;
    // Copies the personal data field by field through the table's pointers to members.
    for (const TRechtsEigeneAngabe &a : kRechtsEigeneDaten)
        R.*a.feld = E.*a.setup;
    R.start_i = L.MEAbfrageBeiStart;
    R.eGitter_b = L.meGitter != 0;
    R.eLineal_b = L.meLineal != 0;
    R.eFadenkreuz_b = L.meFadenkreuz != 0;
    R.eGitteraus_b = L.meGitterA != 0;
    R.eDSNummerauto_b = L.MitAutoDSNummer != 0;
    R.eRSTrErsetzung_b = L.RSTrErsetzung != 0;
    // The pane edits the grid spacing as a whole number, so a stored 2.6 appears as 3, and the
    // next save stores 3.
    R.gitterabstand_s = QString::number(int32_t(std::nearbyint(L.meGitterW)));
    R.HGFarbe_tc = HGFarbeAnzeige(L.meHGFarbe_gc);

    p->SetFarbNr(eFarbNrQSL);
    p->SetExpertenmodusIndex(kRechtsExpertenIndex);
    // One handler serves all bound elements; RechtsAnpassen tells them apart by the address of the
    // bound field.
    const TNotifyEvent an = [this](QObject *s) { RechtsAnpassen(s); };
    const auto mitte = eRechtsCtrlEinstellungenMitte;

    p->AddStdHeader(QStringLiteral("Einstellungen für QSL-Druck"),
                    QStringLiteral("QSL-Druck-Einstellungen"));

    p->AddStdGruppe(QStringLiteral("Bearbeitung im Maskeneditor"), QStringLiteral("Maskeneditor"),
                    false, {}, QString(), eRechtsCtrlFeldtypNone, nullptr, {});
    p->AddStdAbsatzEx(QStringLiteral("Verhalten im Maskeneditors"),
                      QStringLiteral("Bestimmung verschiedener Automatik-Funktionen"), mitte);
    p->AddStdCheckbox(QStringLiteral("lfd.Datensatznummer automatisch vergeben"),
                      &R.eDSNummerauto_b, an, false, mitte, 0);
    p->AddStdCheckbox(QStringLiteral("RSTr durch RSTs ersetzen"), &R.eRSTrErsetzung_b, an, false,
                      mitte, 0);
    p->AddStdCheckbox(QStringLiteral("Zwischenspeicherung nach jedem Bearbeitungsschritt im "
                                     "Maskeneditor, um Bearbeitungsschritte rückgängig machen zu "
                                     "können. (Undo-Funktion)"),
                      &R.checkundo_b, an, false, mitte, 0);
    p->AddStdAbsatzEx(QStringLiteral("Ansicht"), QStringLiteral("Unterstützung des Zeichnens"),
                      mitte);
    p->AddStdCheckbox(QStringLiteral("Lineal"), &R.eLineal_b, an, false, mitte, 0);
    p->AddStdCheckbox(QStringLiteral("Fadenkreuz"), &R.eFadenkreuz_b, an, false, mitte, 0);
    p->AddStdCheckbox(QStringLiteral("Gitter"), &R.eGitter_b, an, false, mitte, 0);
    p->AddStdCheckbox(QStringLiteral("am Gitter ausrichten"), &R.eGitteraus_b, an, false, mitte, 0);
    // SetLastAddVisible applies to the element added just before, so it has to follow its own Add
    // call directly. The two grid options start hidden while the grid is off; RechtsAnpassen
    // switches them later.
    p->SetLastAddVisible(R.eGitter_b);
    p->AddStdEdit(QStringLiteral("Gitterabstand"), &R.gitterabstand_s, an, false, false, mitte);
    p->SetLastAddVisible(R.eGitter_b);
    // With themes on there is no colour field, but HGFarbe_tc has been loaded above and still
    // takes part in saving.
    if (!oLayoutBasis().UseThemes())
        p->AddStdFarbfeld(QStringLiteral("Hintergrundfarbe"), &R.HGFarbe_tc, an, mitte);
    p->AddStdAbsatzEx(QStringLiteral("Start des Maskeneditors"),
                      QStringLiteral("Was soll beim Start des Maskeneditors aufgerufen werden?"),
                      mitte);
    // The captions must stay in the order of the stored values, as the index is saved as it is: 0
    // query window, 1 current label, 2 list.
    p->AddStdRadiogroup(QString(), &R.start_i, an,
                        QStringLiteral("Abfragefenster,aktuelles Label,Liste mit Label-Auswahl"), 1,
                        eRechtsCtrlStd, mitte);
    p->AddStdKapitel(QStringLiteral("Ausrichtung beim Testdruck"), true, QString(),
                     eRechtsCtrlFeldtypNone, nullptr, {}, mitte, false);
    // The order left, centred, right matches the indexes 0, 1, 2 that SpeichereRechts turns back
    // into flags.
    p->AddStdRadiogroup(QStringLiteral("Horizontal"), &R.hausricht_i, an,
                        QStringLiteral("links,mittig,rechts"), 3, eRechtsCtrlStd, mitte);
    p->AddStdRadiogroup(QStringLiteral("Vertikal"), &R.vausricht_i, an,
                        QStringLiteral("oben,mittig,unten"), 3, eRechtsCtrlStd, mitte);
    p->AddStdAnmerkung(QStringLiteral("Sollten die Ausdrucke immer um den gleichen Betrag "
                                      "verschoben sein, so kannst Du hier einen Versatz angeben, "
                                      "der die Verschiebung beseitigt und den Ausdruck punktgenau "
                                      "plaziert."),
                       mitte);
    p->AddStdEdit(QStringLiteral("Versatz waagerecht (mm) [negativ=nach links]"), &R.VersatzH_s, an,
                  false, false, mitte);
    p->AddStdEdit(QStringLiteral("Versatz senkrecht (mm) [negativ=nach oben]"), &R.VersatzV_s, an,
                  false, false, mitte);
    p->AddStdAnmerkung(QStringLiteral("Nutze bitte nicht den Entwurfsmodus des Druckers, da dann "
                                      "die Etikettenblätter nicht 100% sorgfältig und paßgenau "
                                      "eingeführt werden."),
                       mitte);
    p->AddStdEndGruppe();

    p->AddStdGruppe(QStringLiteral("Persönliche Daten"), QStringLiteral("Persönliche Daten"), false,
                    {}, QString(), eRechtsCtrlFeldtypNone, nullptr, {});
    p->AddStdAbsatz(false, mitte);
    p->AddStdUeberschrift(QStringLiteral("Persönliche Daten, die das Programm bei Platzhaltern "
                                         "im Labeldruck einsetzen kann:"),
                          false, mitte);
    p->AddStdLabel(QString(), mitte);
    // Binds to the fields inside RechtsRec, not to copies, so DatenAusForm can bring the edits
    // back to where SpeichereRechts reads them.
    for (const TRechtsEigeneAngabe &a : kRechtsEigeneDaten)
        p->AddStdEdit(QString::fromUtf8(a.caption), &(R.*a.feld), an, false, false, mitte);
    p->AddStdEndGruppe();

    p->AddStdGruppe(QStringLiteral("weitere Programm-Einstellungen"),
                    QStringLiteral("Programm-Einstellungen"), false, {}, QString(),
                    eRechtsCtrlFeldtypNone, nullptr, {});
    p->AddStdAbsatzEx(QStringLiteral("Verknüpfung mit OVADEX"),
                      QStringLiteral("Bei QSL-Druck kann das Programm auf die Logbücher von OVADEX "
                                     "zugreifen."),
                      mitte);
    p->AddStdLabel(QStringLiteral("Ordner") + QStringLiteral(" :   ") + R.PfadVX_s, mitte);
    // Must follow the label directly, since GetLastID refers to the last element added.
    // OrdnerAendern uses the id to change the caption.
    IDRec.ID_Label_VX = p->GetLastID();
    p->AddStdInternLink(
        QStringLiteral("Ordner ändern"), [this](QObject *) { OrdnerAendern(); }, QString(), mitte);
    // Outside expert mode these fields are not added. The record still holds the values loaded
    // above, and saving writes those back.
    if (p->Expertenmodus()) {
        // The QRZ account is shown only while no OVADEX folder is set; OrdnerAendern applies the
        // same rule after a change.
        const bool ohneVX = R.PfadVX_s.isEmpty();
        p->AddStdAbsatz(false, mitte);
        p->AddStdCheckbox(QStringLiteral("Beim manuellen Vormerken eines QSOs für den QSL-Versand "
                                         "weitere QSOs mit diesem Rufzeichen vorschlagen, falls "
                                         "für diese noch kein Versand vermerkt ist."),
                          &R.checkQSLvorschlag_b, an, false, mitte, 0);
        p->AddStdEdit(kRechtsQrzDomain + QStringLiteral("-User"), &R.qrzuser_s, an, false, false,
                      mitte);
        p->SetLastAddVisible(ohneVX);
        p->AddStdEdit(kRechtsQrzDomain + QStringLiteral("-Passwort"), &R.qrzpw_s, an, false, false,
                      mitte);
        p->SetLastAddVisible(ohneVX);
        p->AddStdAnmerkung(QStringLiteral("Die Abfrage bei ") + kRechtsQrzDomain +
                               QStringLiteral(" erfolgt nur, wenn eine EMail-Adresse nicht in der "
                                              "OVADEX-Cloud gefunden wurde."),
                           mitte);
        // Taken for the note above, which is bound to no field and so can be shown or hidden by id
        // alone.
        IDRec.ID_Label_QRZ = p->GetLastID();
        p->SetLastAddVisible(ohneVX);
    }
    p->AddStdEndGruppe();

    p->AddStdBedeutend(QStringLiteral("weitere Hilfe"), eRechtsCtrlHilfeUnten);
    p->AddStdSchalter(
        QStringLiteral("Programmhilfe zum Thema"),
        [](QObject *) { TqvBitBtn::HilfeOeffnen(kRechtsHilfethema); }, false,
        eRechtsCtrlHilfeUnten);
    // The pane builds its controls after this description.
    if (RechtsOwner)
        QTimer::singleShot(0, RechtsOwner, [this, lebt = std::weak_ptr<int>(lebt_)] {
            // The call runs later from the event loop. RechtsOwner as its context drops it when
            // the form is gone, and the weak pointer covers the other case, where the form lives
            // on but this object does not.
            if (!lebt.expired())
                verbirgPasswort();
        });
    rechtsTrace(QStringLiteral("EinstellungenRechts out"));
}

// Finds the password field by its binding, as the description above offers no password type. It
// needs the finished controls, hence the delayed call; without a match nothing changes.
void TLabelControlRechtsCtrl::verbirgPasswort()
{
    TRechtsCtrlInterface *p = pane();
    if (!p || !RechtsOwner)
        return;
    for (QLineEdit *e : RechtsOwner->findChildren<QLineEdit *>())
        if (p->GetVarPointer(e) == &RechtsRec.qrzpw_s)
            e->setEchoMode(QLineEdit::Password);
}

void TLabelControlRechtsCtrl::RechtsAnpassen(QObject *Sender)
{
    TRechtsCtrlInterface *p = pane();
    // Changes that come from the pane's own building or filling are ignored, as are those raised
    // while another step holds the lock. Otherwise half-filled values could reach the settings.
    if (!p || p->inaufbau || p->gesperrt || p->inDateninForm)
        return;
    rechtsTrace(QStringLiteral("RechtsAnpassen in"));
    p->gesperrt = true;
    try {
        // Fetches the pane's values first, so that the test of eGitter_b below sees the new state
        // and not the old one.
        p->DatenAusForm();
        // Just the grid checkbox changes what is visible: its two dependent elements follow it. A
        // null Sender skips this but still saves.
        if (Sender && p->GetVarPointer(Sender) == &RechtsRec.eGitter_b) {
            p->VisibleElement(&RechtsRec.eGitteraus_b, RechtsRec.eGitter_b);
            p->VisibleElement(&RechtsRec.gitterabstand_s, RechtsRec.eGitter_b);
        }
    } catch (...) {
        // Without this release, a failure would leave the pane locked and later changes would be
        // ignored.
        p->gesperrt = false;
        throw;
    }
    // The lock must be open before saving, because SpeichereRechts returns at once when it finds
    // it set.
    p->gesperrt = false;
    SpeichereRechts(false);
    rechtsTrace(QStringLiteral("RechtsAnpassen out"));
}

// Writes four groups of settings in turn: external programs, labels, QSL and personal data. Each
// is copied, changed and set as a whole, so members without an element here keep their stored
// values. The argument affects just the trace text.
void TLabelControlRechtsCtrl::SpeichereRechts(bool onclose_oder_neuaufbau)
{
    TRechtsCtrlInterface *p = pane();
    // DatenInitialisiert guards the settings: before EinstellungenRechts has run, the record holds
    // empty texts and defaults that would replace the stored data.
    if (!p || p->gesperrt || p->inDateninForm || !DatenInitialisiert || !oSetups)
        return;
    rechtsTrace(QStringLiteral("SpeichereRechts in (onclose_oder_neuaufbau:") +
                (onclose_oder_neuaufbau ? QStringLiteral("ja") : QStringLiteral("nein")) +
                QLatin1Char(')'));
    p->gesperrt = true;
    p->DatenAusForm();
    const TLabelRechtsRec &R = RechtsRec;

    // The OVADEX folder is left out here, since OrdnerAendern stores it itself.
    ToSetupExtern X = *oSetups->getExtern();
    X.Callbook.EinCB[2].User = R.qrzuser_s;
    X.Callbook.EinCB[2].PW = R.qrzpw_s;
    oSetups->setExtern(X);

    ToSetupLabels L = *oSetups->getLabels();
    L.MitUndo = R.checkundo_b;
    // The index becomes three flags, of which one is set: 1 gives left 0, centred 255, right 0.
    L.meAusrLinks = rechtsFlag(R.hausricht_i == 0);
    L.meAusrHZentriert = rechtsFlag(R.hausricht_i == 1);
    L.meAusrRechts = rechtsFlag(R.hausricht_i == 2);
    L.meAusrOben = rechtsFlag(R.vausricht_i == 0);
    L.meAusrVZentriert = rechtsFlag(R.vausricht_i == 1);
    L.meAusrUnten = rechtsFlag(R.vausricht_i == 2);
    // Text that is not a whole number keeps the stored offset, because L already holds it. The
    // record and the edit field still show what was typed.
    rechtsGanzzahl(R.VersatzH_s, L.VersatzH_alt);
    rechtsGanzzahl(R.VersatzV_s, L.VersatzV_alt);
    // Limits the index before narrowing it, as -1 would otherwise turn into 255 in a uint8_t; here
    // it becomes 0.
    L.MEAbfrageBeiStart = uint8_t(std::clamp(R.start_i, 0, 2));
    L.meGitter = rechtsFlag(R.eGitter_b);
    L.meLineal = rechtsFlag(R.eLineal_b);
    L.meFadenkreuz = rechtsFlag(R.eFadenkreuz_b);
    L.meGitterA = rechtsFlag(R.eGitteraus_b);
    int32_t gitter = 0;
    // Read through a local number, so unreadable text leaves the stored spacing untouched.
    if (rechtsGanzzahl(R.gitterabstand_s, gitter))
        L.meGitterW = gitter;
    L.meHGFarbe_gc = HGFarbeSpeichern(R.HGFarbe_tc);
    L.MitAutoDSNummer = rechtsFlag(R.eDSNummerauto_b);
    L.RSTrErsetzung = rechtsFlag(R.eRSTrErsetzung_b);
    oSetups->setLabels(L);

    ToSetupQSL Q = *oSetups->getQSL();
    Q.QSLVorschlag = R.checkQSLvorschlag_b;
    oSetups->setQSL(Q);

    ToSetupEigDaten E = *oSetups->getEigDaten();
    // Cuts each text to the length in the table: a DOK of 12 characters is stored with its first
    // 10. The record itself keeps the full text.
    for (const TRechtsEigeneAngabe &a : kRechtsEigeneDaten)
        E.*a.setup = (R.*a.feld).left(a.laenge);
    oSetups->setEigDaten(E);

    p->gesperrt = false;
    rechtsTrace(QStringLiteral("SpeichereRechts out"));
}

// Stores the new folder directly and then brings record and pane in line with the settings. After
// a cancelled choice nothing is stored, but the refresh still runs.
void TLabelControlRechtsCtrl::OrdnerAendern()
{
    if (!oSetups)
        return;
    const QString pfad = qdlabel::OvadexProgrammWahl()(
        QStringLiteral("Wo befindet sich die Ovadex - Anwendung ?"),
        QStringLiteral("Programmdateien") + QStringLiteral(" (*.exe)|*.exe"),
        QStringLiteral("ovadex"));
    if (!pfad.isEmpty()) {
        // The notice about restarting appears only when the folder differs from the one in the
        // record.
        if (pfad != RechtsRec.PfadVX_s)
            qdrechts::Hinweis()(QStringLiteral("Qardisto"), QStringLiteral("Ovadex-Pfad geändert"),
                                QStringLiteral("Starten Sie das Programm neu, um diese neue "
                                               "Einstellung zu aktivieren."));
        // Storing also clears the OVADEX data path, even when the same folder is chosen again.
        ToSetupExtern X = *oSetups->getExtern();
        X.Programme.OvadexPfadProg = pfad;
        X.Programme.OvadexPfadDaten.clear();
        oSetups->setExtern(X);
    }
    // Read back from the settings, so the record is right both after a change and after a
    // cancelled choice.
    RechtsRec.PfadVX_s = oSetups->getExtern()->Programme.OvadexPfadProg;
    TRechtsCtrlInterface *p = pane();
    // A missing pane ends just the display part; the folder has been stored by then.
    if (!p)
        return;
    p->ChangeCaption(IDRec.ID_Label_VX, QStringLiteral("OVADEX.EXE :") + RechtsRec.PfadVX_s);
    const bool ohneVX = RechtsRec.PfadVX_s.isEmpty();
    // Addressed by the bound fields' addresses, under the same condition as in
    // EinstellungenRechts: visible while the folder is empty.
    p->VisibleElement(&RechtsRec.qrzuser_s, ohneVX);
    p->VisibleElement(&RechtsRec.qrzpw_s, ohneVX);
    // The id is 0 when the pane was described outside expert mode, and then there is no note to
    // switch.
    if (IDRec.ID_Label_QRZ > 0)
        p->VisibleElementByID(IDRec.ID_Label_QRZ, ohneVX, false);
}

void TLabelControlRechtsCtrl::ShowHinweisRechts(const QString &s)
{
    TRechtsCtrlInterface *p = pane();
    if (!p)
        return;
    rechtsTrace(QStringLiteral("ShowHinweisRechts in"));
    p->ShowHinweis(s);
    rechtsTrace(QStringLiteral("ShowHinweisRechts out"));
}

// Shows an extra widget in the pane. With themes on, a TqvBitBtn is first connected to the pane's
// hover handlers; other widgets go to the pane as they are.
void TLabelControlRechtsCtrl::ShowZusatzRechts(QWidget *c)
{
    TRechtsCtrlInterface *p = pane();
    if (!p)
        return;
    rechtsTrace(QStringLiteral("ShowZusatzRechts in"));
    if (oLayoutBasis().UseThemes()) {
        if (auto *b = qobject_cast<TqvBitBtn *>(c)) {
            // The button is also the context object, so the connection ends with it. The pane is
            // captured as a plain pointer and must outlive the button's mouse events.
            QObject::connect(b, &TqvBitBtn::MouseEnter, b, [p, b] { p->BtnZusatzMouseEnter(b); });
            QObject::connect(b, &TqvBitBtn::MouseLeave, b, [p, b] { p->BtnZusatzMouseLeave(b); });
            p->SetFarbNr(eFarbNrQSL);
        }
    }
    p->ShowZusatz(c);
    rechtsTrace(QStringLiteral("ShowZusatzRechts out"));
}

bool TLabelControlRechtsCtrl::IstSichtbar() const
{
    TRechtsCtrlInterface *p = pane();
    // Without a pane the answer is false, so callers need no check of their own.
    return p && p->IstSichtbar();
}
