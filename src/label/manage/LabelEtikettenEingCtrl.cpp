/*
 * Moves label-stock records between two SQLite tables, the catalogue and the user's own stocks,
 * and the window that shows and edits them. The constructor runs the catalogue import before it
 * opens the tables, so later lists contain what came in. Each table object is an edit buffer
 * standing on one row, and the load and save steps depend on where the last search left it.
 * Loading for a change remembers the row's group and name, and saving uses that pair to tell a new
 * stock, a change and a rename apart. The facade functions at the end run one controller per
 * window and log exceptions.
 */
#include <optional>
#include "data/dbMeldung.h"
#include "base/ssMeldung.h"
#include "label/manage/LabelEtikettenEingCtrl.h"

#include "label/manage/LabelFormTeile.h"
#include "base/Sprache.h"
#include "label/manage/LabelListeFkt.h"
#include "base/oMessages.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/dbEtikKarte.h"
#include "label/manage/LabelEtikettenEingForm.h"
#include "base/ProgrammFkt.h"

#include <QLocale>
#include <algorithm>
#include <exception>

namespace {
namespace etikctrl {

// The measurements of the row in the edit buffer of t.
void fuelleAusZeile(TLabelEtikettenEingRec &R, const TdbEtikKarte &t, const QString &name)
{
    // The name comes as a parameter because catalogue stocks are shown under a translated name,
    // own stocks under the stored one.
    R.eName_text = name;
    TLabelEtikettenMasseRec &m = R.Masse;
    m.eHoeheADM_d = t.Hoehe();
    m.eBreite_d = t.Breite();
    m.eIDM_d = t.IDM();
    m.eObererRand_d = t.oRand();
    m.eLinkerRand_d = t.lRand();
    // The vertical count is the number per column: a sheet 3 across and 8 down has AnzVert 8 and
    // AnzHoriz 3.
    m.eAnzSpalte_b = t.AnzVert();
    m.eAnzZeile_b = t.AnzHoriz();
    m.eVertAbstand_d = t.vAbstand();
    m.eHorizAbstand_d = t.hAbstand();
    m.eFormatBlatt_itemindex = t.FormatBlatt();
}

// Fills only the edit buffer; the caller decides with Change() or Add() whether it replaces the
// current row or becomes a new one. The group is fixed to the own one, whatever group the record
// was shown under.
void schreibeInZeile(TdbEtikKarte &t, const TLabelEtikettenEingRec &R, const QString &name)
{
    const TLabelEtikettenMasseRec &m = R.Masse;
    t.SetGruppe(qdlabel::EigeneGruppe());
    t.SetName(name);
    t.SetHoehe(m.eHoeheADM_d);
    t.SetBreite(m.eBreite_d);
    t.SetIDM(m.eIDM_d);
    t.SetoRand(m.eObererRand_d);
    t.SetlRand(m.eLinkerRand_d);
    t.SetAnzVert(m.eAnzSpalte_b);
    t.SetAnzHoriz(m.eAnzZeile_b);
    t.SetvAbstand(m.eVertAbstand_d);
    t.SethAbstand(m.eHorizAbstand_d);
    // A combo box without a choice gives -1, which is stored as 0; the bare cast would turn it
    // into 255.
    t.SetFormatBlatt(uint8_t(std::clamp(m.eFormatBlatt_itemindex, 0, 255)));
}

// A length in cm as millimetres, without a needless ",0".
QString alsMm(double cm)
{
    // 7 cm gives "70,0" and is cut to "70", 3.55 cm stays "35,5". Both decimal signs are tested
    // because the text follows the default locale.
    QString t = QLocale().toString(cm * 10, 'f', 1);
    if (t.endsWith(QLatin1String(",0")) || t.endsWith(QLatin1String(".0")))
        t.chop(2);
    return t;
}

} // namespace etikctrl

// Lines of the catalogue file that became no stock, told to the user.
void meldeImportfehler(const TEtikettenImport &r)
{
    // An error of the file as a whole takes the place of the errors of its lines.
    QStringList zeilen = r.dateiFehler.isEmpty() ? r.fehler : QStringList{r.dateiFehler};
    if (zeilen.isEmpty())
        return;
    constexpr int kHoechstens = 10;
    if (zeilen.size() > kHoechstens) {
        // 11 errors show 10 lines and "1 weitere Zeile", 13 errors show 10 lines and "3 weitere
        // Zeilen".
        const qsizetype rest = zeilen.size() - kHoechstens;
        zeilen = zeilen.mid(0, kHoechstens);
        zeilen << (rest == 1 ? Sprachtext(QStringLiteral("... und 1 weitere Zeile."))
                             : Sprachtext(QStringLiteral("... und %1 weitere Zeilen.")).arg(rest));
    }
    const QString text =
        Sprachtext(QStringLiteral("Aus der Datei „Etiketten_neu.csv“ wurde nicht alles in den "
                                  "Etikettenkatalog übernommen:")) +
        QStringLiteral("\n\n") + zeilen.join(QLatin1Char('\n'));
    // The file is read each time the screen opens: the same report is given once.
    static QString gemeldet;
    // The text is kept for the life of the program, not of one window. An import without errors
    // returns earlier and leaves it, so the same report coming back later stays silent too.
    if (text == gemeldet)
        return;
    gemeldet = text;
    oMessages().qvHinweis(Sprachtext(QStringLiteral("Etiketten")), QString(), text, false);
}

} // namespace

TLabelEtikettenEingCtrl::TLabelEtikettenEingCtrl(QWidget *aowner_, bool edit_,
                                                 const QString &uebetikette_,
                                                 const QString &NurGruppe_)
    : edit(edit_), aowner(aowner_), NurGruppe(NurGruppe_), uebetikette(uebetikette_)
{
    // Sort order by name, matching the button the form checks at the start; 2 is size and 3 is
    // format.
    AktSchluessel = 1;
    TLabelEtikettenEingFkt eigene;
    // Before the global operations object exists, a local one does the import and ends with this
    // constructor.
    TLabelEtikettenEingFkt &f = oLabelEtikettenEingFkt ? *oLabelEtikettenEingFkt : eigene;
    f.auslesenetiketten();
    const TEtikettenImport r = f.einlesenetiketten();
    // The log gets the errors at each opening, even when the message to the user is held back as a
    // repetition.
    for (const QString &z : r.fehler)
        TProgrammFkt::SQLMonitor(QStringLiteral("Etiketten_neu.csv: ") + z);
    if (!r.dateiFehler.isEmpty())
        TProgrammFkt::SQLMonitor(QStringLiteral("Etiketten_neu.csv: ") + r.dateiFehler);
    meldeImportfehler(r);
    // Opening reads only: a table without a row (the own one until the first stock is
    // stored) is not made. The catalogue is read after its file came in.
    dbEtikettenEig = std::make_unique<TdbEtikKarte>(eLabelEtikettenEig, eTreiberSQLite,
                                                    TdbEtikKarte::Lesen::NurGefuellt);
    dbEtiketten = std::make_unique<TdbEtikKarte>(eLabelEtiketten, eTreiberSQLite,
                                                 TdbEtikKarte::Lesen::NurGefuellt);
    dbEtikettenEig->Clear();
}

TLabelEtikettenEingCtrl::~TLabelEtikettenEingCtrl()
{
    // A form still open goes last; its destructor drops its pointer to this controller before its
    // child widgets are destroyed.
    dbEtikettenEig.reset();
    dbEtiketten.reset();
    DestroyForm();
}

const TLabelEtikettenEingFkt &TLabelEtikettenEingCtrl::Fkt()
{
    // The global instance is looked up on each call, so one created later replaces this fallback
    // at once.
    static const TLabelEtikettenEingFkt ohneDienst;
    return oLabelEtikettenEingFkt ? *oLabelEtikettenEingFkt : ohneDienst;
}

bool TLabelEtikettenEingCtrl::Execute()
{
    const bool ok = qdlabel::ohneAbbruch("TLabelEtikettenEingCtrl.Execute", [this] {
        ErstelleForm(false, false);
        // Any result other than 1 leaves uebetikette as the caller gave it.
        if (LabelEtikettenEingForm->ShowTransparentModal(nullptr) != 1)
            return false;
        LabelEtikettenEingForm->DatenAusForm(R);
        uebetikette = LabelEtikettenEingForm->uebEtikette;
        return true;
    });
    // The record and the reference were copied out above, since the form's fields end here.
    DestroyForm();
    aktiv = false;
    return ok;
}

void TLabelEtikettenEingCtrl::ErstelleForm(bool gross, bool neben)
{
    if (!LabelEtikettenEingForm)
        LabelEtikettenEingForm = std::make_unique<TLabelEtikettenEingFormVx4>(
            aowner, this, edit, gross, neben, uebetikette, NurGruppe);
    // An existing form is kept, but the record is built anew each time. With gross set and no
    // reference it stays empty, and with gross set nothing is written into the fields here.
    R = TLabelEtikettenEingRec();
    if (!uebetikette.isEmpty() || !gross) {
        // The reference has fixed widths: the group fills the first kEtikKarteGruppeLaenge
        // characters, the name up to 20 after it. Trimming removes the padding, which the table
        // search gets without.
        const QString gruppe = uebetikette.left(kEtikKarteGruppeLaenge).trimmed();
        const QString name = uebetikette.mid(kEtikKarteGruppeLaenge, 20).trimmed();
        InitDatenRec(R, eLabelEtikettenAnzeigen, gruppe, name);
        if (!gross)
            LabelEtikettenEingForm->DatenInForm(R);
    }
    aktiv = true;
}

void TLabelEtikettenEingCtrl::DestroyForm()
{
    LabelEtikettenEingForm.reset();
}

// The two reset modes work on the own table and set the remembered key. The other modes only look
// a stock up, catalogue first, and leave that key alone.
void TLabelEtikettenEingCtrl::InitDatenRec(TLabelEtikettenEingRec &R_,
                                           enumLabelEtikettenEingMode mode, const QString &gruppe,
                                           const QString &name)
{
    R_ = TLabelEtikettenEingRec();
    R_.Masse.eFormatBlatt_itemindex = 0;
    TdbEtikKarte &eig = *dbEtikettenEig;
    switch (mode) {
    case eLabelEtikettenResetNeu:
        aktbreite = 0;
        eig.Clear();
        // As IstCD() is false, a new stock starts 10 cm wide and 5 cm high, with one label on the
        // sheet.
        eig.SetFormatBlatt(IstCD() ? 0 : kBlattA4);
        eig.SetHoehe(IstCD() ? 12 : 5);
        eig.SetBreite(IstCD() ? 12 : 10);
        eig.SetIDM(1.7);
        eig.SetAnzVert(1);
        eig.SetAnzHoriz(1);
        // Without a remembered key the next save adds a row instead of changing one.
        m_geladenGruppe.clear();
        m_geladenName.clear();
        break;
    case eLabelEtikettenResetAendern:
        // The key is taken from the row found, not from the arguments, so that saving looks for
        // the stored spelling.
        if (eig.FindeGruppeName(gruppe, name)) {
            m_geladenGruppe = eig.Gruppe();
            m_geladenName = eig.Name();
        } else {
            // The stock is no longer there: the fields start empty and a later save adds it as
            // new.
            eig.Clear();
            m_geladenGruppe.clear();
            m_geladenName.clear();
        }
        break;
    default:
        // A stock found in the catalogue hides an own one with the same group and name.
        if (dbEtiketten->FindeGruppeName(gruppe, name)) {
            const QString n = oLabelFkt ? oLabelFkt->UebersetzeEtiketten(dbEtiketten->Name())
                                        : dbEtiketten->Name();
            etikctrl::fuelleAusZeile(R_, *dbEtiketten, n);
            aktbreite = R_.Masse.eBreite_d;
            return;
        }
        if (!eig.FindeGruppeName(gruppe, name))
            eig.Clear();
        break;
    }
    etikctrl::fuelleAusZeile(R_, eig, eig.Name());
    aktbreite = R_.Masse.eBreite_d;
}

// Decides first what the save means, asks if another stock would be lost, then writes, and only
// after success moves the remembered key to the new name.
qdlabel::TEingSpeichern TLabelEtikettenEingCtrl::SpeichereDatenRec(const TLabelEtikettenEingRec &R_,
                                                                   enumLabelEtikettenEingMode mode)
{
    using enum qdlabel::TEingSpeichern;
    const QString eigene = qdlabel::EigeneGruppe();
    const QString name = R_.eName_text.trimmed();
    TdbEtikKarte &t = *dbEtikettenEig;
    // A change without a remembered row is treated as a new stock.
    const bool neu = mode == eLabelEtikettenSpeichereNeu || m_geladenName.isEmpty();
    // Loaded as "A" and saved as "A" is no rename, so the stock is not asked about overwriting
    // itself; saved as "B" it is one.
    const bool umbenannt =
        !neu && !GleicherEtikKarteSchluessel(eigene, name, m_geladenGruppe, m_geladenName);

    // Another own stock of that key is replaced only when the user agrees.
    bool ueberschreiben = false;
    // This search also places t on the row that is overwritten below, so nothing may move t in
    // between.
    if ((neu || umbenannt) && t.FindeGruppeName(eigene, name)) {
        if (!qdlabel::LabelFrage()(
                Sprachtext(QStringLiteral("Ein eigenes Etikettenformat „%1“ gibt es bereits.\n"
                                          "Soll es überschrieben werden?"))
                    .arg(t.Name()),
                false))
            return NichtGespeichert;
        ueberschreiben = true;
    }

    // The own table is made by the first stock stored. The table layer's messages are held
    // back: a failed write is one message with its cause.
    std::optional<qddata::DbMeldungenHalten> halten(std::in_place);
    bool ok = t.ZumSchreiben();
    bool alterGeloescht = true;
    if (!ok) {
        // nothing to write into
    } else if (ueberschreiben) {
        // t stands on the row of that key.
        etikctrl::schreibeInZeile(t, R_, name);
        // Example: "A" is renamed to "B" and "B" exists. The row of "B" takes the values, and only
        // when that worked is "A" deleted, so a failed write loses neither.
        ok = t.Change();
        // The renamed stock now lives on in the row it replaced.
        if (ok && umbenannt)
            alterGeloescht =
                qdlabel::LoescheAltenNamen(t, m_geladenGruppe, m_geladenName, name,
                                           Sprachtext(QStringLiteral("Das Etikettenformat")));
    } else if (!neu && t.FindeGruppeName(m_geladenGruppe, m_geladenName)) {
        // The search in the condition has put t back on the loaded row, so a rename to a free name
        // keeps its row. If that row is gone, the branch below adds a new one.
        etikctrl::schreibeInZeile(t, R_, name);
        ok = t.Change();
    } else {
        // Clearing keeps values of the row read last out of the new one.
        t.Clear();
        etikctrl::schreibeInZeile(t, R_, name);
        ok = t.Add();
    }
    if (!ok) {
        // The cause has to be read before the held messages are dropped, and the holding ends
        // before the own message is shown.
        const QString grund = halten->grund();
        halten->verwerfen();
        halten.reset();
        oMessages().qvFehler(
            Sprachtext(QStringLiteral("Das Etikettenformat „%1“ konnte nicht gespeichert werden"))
                .arg(name) +
            qdbase::grundInKlammern(grund) +
            QLatin1Char('.'));
        return NichtGespeichert;
    }
    halten->weitergeben();
    // A second save without reloading now finds the row under its new name.
    m_geladenGruppe = eigene;
    m_geladenName = name;
    return alterGeloescht ? Gespeichert : AlterNameGeblieben;
}

bool TLabelEtikettenEingCtrl::LoescheEtikette(QString &gruppe, QString &name)
{
    TdbEtikKarte &t = *dbEtikettenEig;
    // A stock that is not there ends without a message.
    if (!t.FindeGruppeName(gruppe, name))
        return false;
    // One message with the cause; the table layer's own are held back.
    QString grund;
    if (!TLabelListeFkt::GanzOderGarNicht(t, [&](QString &) { return t.Loesche(); }, grund)) {
        oMessages().qvFehler(
            Sprachtext(QStringLiteral("Das Etikettenformat „%1“ konnte nicht gelöscht werden"))
                .arg(name) +
            qdbase::grundInKlammern(grund) + QLatin1Char('.'));
        return false;
    }
    // The caller's variables now name the stock to show next. If none is left, only the name is
    // emptied and the group stays.
    if (t.Erste(1, eDBLimit1)) {
        gruppe = t.Gruppe();
        name = t.Name();
    } else {
        // No own stock is left to show.
        name.clear();
    }
    return true;
}

bool TLabelEtikettenEingCtrl::EtiketteVorhanden(const QString &gruppe, const QString &name)
{
    if (gruppe.isEmpty() || name.isEmpty())
        return false;
    // The searches move the edit buffers; the own table is asked only when the catalogue has no
    // match.
    return dbEtiketten->FindeGruppeName(gruppe, name) ||
           dbEtikettenEig->FindeGruppeName(gruppe, name);
}

void TLabelEtikettenEingCtrl::ErstelleListe(QStringList &liste)
{
    Fkt().ErstelleListeEtiketten(liste, AktSchluessel, false);
}

QHash<QString, QString> TLabelEtikettenEingCtrl::GroessenTexte() const
{
    QStringList formate;
    Fkt().ErstelleListeBlattformat(formate, IstCD());
    // Only the part before " (" is kept, which leaves the short sheet name.
    for (QString &f : formate)
        f = f.section(QStringLiteral(" ("), 0, 0);
    QHash<QString, QString> texte;
    const auto lies = [&](enumEtikKarte typ, bool uebersetzen) {
        // A table object of its own, so that running through the rows does not move the
        // controller's buffers.
        TdbEtikKarte t(typ, eTreiberSQLite, TdbEtikKarte::Lesen::NurGefuellt);
        for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true)) {
            QString g = t.Gruppe(), n = t.Name();
            if (uebersetzen && oLabelFkt) {
                g = oLabelFkt->UebersetzeEtiketten(g);
                n = oLabelFkt->UebersetzeEtiketten(n);
            }
            // Own rows are filed under the own group's name, whatever group the row holds.
            if (!uebersetzen)
                g = qdlabel::EigeneGruppe();
            const int f = t.FormatBlatt();
            // Width comes before height, and labels across before labels down. A format number
            // beyond the list leaves the sheet name empty.
            texte.insert(SizeKey(g, n),
                         QStringLiteral("%1 x %2 mm, %3 x %4 %5")
                             .arg(etikctrl::alsMm(t.Breite()), etikctrl::alsMm(t.Hoehe()))
                             .arg(t.AnzHoriz())
                             .arg(t.AnzVert())
                             .arg(f < formate.size() ? formate[f] : QString()));
        }
    };
    // Inserting replaces an equal key, so the own table, read second, wins over the catalogue.
    lies(eLabelEtiketten, true);
    lies(eLabelEtikettenEig, false);
    return texte;
}

// ---------------------------------------------------------------- facade

bool TLabelFkt::HoleEtiketteGruppeName(QString &UebEtikette)
{
    try {
        // The caller's reference changes only when a stock was taken; after cancelling or an
        // exception it is as before.
        TLabelEtikettenEingCtrl ctrl(nullptr, false, UebEtikette, QString());
        if (!ctrl.Execute())
            return false;
        UebEtikette = ctrl.uebetikette;
        return true;
    } catch (const std::exception &e) {
        TProgrammFkt::SQLMonitor(QStringLiteral("TLabelFkt.HoleEtiketteGruppeName: ") +
                                 QString::fromLocal8Bit(e.what()));
        return false;
    }
}

void TLabelFkt::ZeigeEditEtiketten(bool, QWidget *, const QString &, const QString &)
{
    // Opening reads and sets up the format tables: on a failing disk each fails alike, one
    // message says it before the window opens.
    std::optional<qddata::DbMeldungenHalten> halten(std::in_place);
    try {
        TLabelEtikettenEingCtrl ctrl(nullptr, true, QString(), QString());
        // Of the messages held during opening only the first is passed on. The holding ends before
        // the window runs, so that messages from working in it appear at once.
        halten->ersteWeitergeben();
        halten.reset();
        ctrl.Execute();
    } catch (const std::exception &e) {
        // Still set only if opening itself threw; an exception from the running window goes to the
        // log alone.
        if (halten)
            halten->ersteWeitergeben();
        TProgrammFkt::SQLMonitor(QStringLiteral("TLabelFkt.ZeigeEditEtiketten: ") +
                                 QString::fromLocal8Bit(e.what()));
    }
}
