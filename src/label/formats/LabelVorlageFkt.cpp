// The facade's template and logbook operations: a template put into a label through an
// adapted temporary copy, and the re-mapping of placeholders after a change of logbook.
#include "base/ProgrammFkt.h"
#include "base/Sprache.h"
#include "base/oMessages.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/formats/FormatsIntern.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/LabelPanel.h"
#include "label/formats/LabelVorlageAnpassung.h"
#include "projects/dbProjectTabelle.h"
#include "qso/LogbuchQd.h"
#include "qso/dbQSO.h"

#include <memory>

using namespace qdlabel;

namespace {

// The position in this list, counted from 1, is used as the field number throughout the
// re-mapping, so the list must be used in the order in which it is delivered.
QStringList feldListe(TdbProject &db)
{
    QStringList ts;
    db.getMatchItems(ts, false, feldOptionBit(eProjectFeldMitPunkt), false, false);
    return ts;
}

// Counts the "__" placeholders too, although PlatzhalterListe leaves them out.
bool hatPlatzhalter(const TQvElementListe &liste)
{
    for (int32_t i = 0; i < liste.Count(); ++i)
        if (dynamic_cast<const TQvPlatzhalter *>(liste.At(i)))
            return true;
    return false;
}

// Whether every entry "name[n]" of the old list names the n-th field of the new list.
bool listeNochGueltig(const QStringList &alt, const QStringList &neu)
{
    // "NAME[7]" holds when the seventh new field is again NAME, blanks aside. One malformed entry,
    // one number out of range or one other name makes the whole list invalid; an empty list is
    // valid.
    for (const QString &e : alt) {
        const qsizetype a = e.indexOf(QLatin1Char('['));
        const qsizetype z = e.indexOf(QLatin1Char(']'), a + 1);
        if (a < 0 || z < 0)
            return false;
        bool ok = false;
        const int32_t n = e.mid(a + 1, z - a - 1).toInt(&ok);
        if (!ok || n < 1 || n > neu.size() || e.left(a).trimmed() != neu[n - 1].trimmed())
            return false;
    }
    return true;
}

// The picture the label generates for each field its placeholders use.
QHash<int32_t, QString> generierteBilder(const TQvElementListe &liste, const TdbProject &label)
{
    // Has to be called before the label is bound anew, because getFormatString answers for the
    // logbook the label has at that moment. Placeholders sharing a field simply write the same
    // entry again.
    QHash<int32_t, QString> r;
    for (int32_t i = 0; i < liste.Count(); ++i)
        if (const auto *ph = dynamic_cast<const TQvPlatzhalter *>(liste.At(i)))
            r.insert(ph->phFeldIndex, label.getFormatString(ph->phFeldIndex));
    return r;
}

bool bindeLogbuch(TdbProject *dbLabel)
{
    // As long as no binding is installed this counts as not bound, just like a binding that was
    // refused.
    const auto &bindung = LogbuchBindung();
    return bindung && bindung(dbLabel);
}

} // namespace

bool TLabelFkt::FrageVorlageGroesse()
{
    return oMessages().qvJaNeinFrage(
        Sprachtext(QStringLiteral("Vorlagen")),
        Sprachtext(QStringLiteral("Soll die Größe der Vorlage angepaßt werden?")),
        Sprachtext(QStringLiteral("Die Größe der Karte oder Etikette weicht möglicherweise von "
                                  "der Größe der Vorlage ab. Das Programm kann die Vorlage "
                                  "entsprechend anpassen.")),
        true);
}

bool TLabelFkt::Platzhalterzuordnung(QStringList &alt, const QStringList &neu)
{
    // A dialog that is not installed gives the same answer as a cancelled one, so callers need one
    // path for both.
    const auto &dialog = PlatzhalterzuordnungDialog();
    return dialog && dialog(alt, neu);
}

// dbLabel supplies the size the elements have now, and ErstelleTempVorlage passes the template's
// row here, not the label's. The target size comes from the stock, card or e-mail type; when that
// is not found, the elements keep their size.
void TLabelFkt::AnpassungVorlageGroesse(TQvContainer &Labelblatt, TdbProject &dbLabel,
                                        const QString &etikette, const QString &karte,
                                        uint8_t email)
{
    TEtikKarteInfo info{};
    if (GetEtikKarteInfo(nullptr, info, etikette, karte, email) != kEtikKarteGefunden)
        return;
    // For label stock the size of the single label counts, for everything else that of the sheet.
    // The factor 10 below turns the values into the millimetres SkaliereElemente expects, so 10.5
    // becomes 105.
    const bool stock = info.Herkunft == kHerkunftEtikette || info.Herkunft == kHerkunftEtiketteEig;
    const double b = stock ? info.Breite : info.BlattBreite;
    const double h = stock ? info.Hoehe : info.BlattHoehe;
    if (TQvElementListe *liste = elementListe(Labelblatt))
        SkaliereElemente(*liste, dbLabel.vbreite(), dbLabel.vhoehe(), b * 10, h * 10);
}

// Changes the elements in Labelblatt itself before storing them, so the container must be one the
// caller can give up. On success dbVorlage no longer stands on the template but on the temporary
// copy; an empty key means that nothing was stored.
QString TLabelFkt::ErstelleTempVorlage(TdbProject *dbLabel, TdbProject &dbVorlage,
                                       TQvContainer &Labelblatt, bool MitFrageAnpassung)
{
    TQvElementListe *liste = elementListe(Labelblatt);
    if (!dbLabel || !liste)
        return {};
    const uint8_t art = dbLabel->DateiTyp();
    if (art == qdqso::kDateiTypStandard || art == qdqso::kDateiTypOvadexAlt) {
        // A template of the same kind already carries the right numbers, and translating them
        // again would bind them to other fields.
        if (dbVorlage.DateiTyp() != art)
            NummeriereNachTabelle(*liste, art);
    } else if (hatPlatzhalter(*liste)) {
        // For other logbooks the standard numbers are shown under their ADIF names and the user
        // assigns them. Cancelling does not stop the process: the placeholders are then removed,
        // except those marked "__".
        QStringList alt = PlatzhalterListe(*liste, VorlagenAdifFelder());
        const bool ok = Platzhalterzuordnung(alt, feldListe(*dbLabel));
        OrdnePlatzhalterZu(*liste, ok ? &alt : nullptr, dbLabel);
    }
    // Without the question the size is adapted in any case; with it, only after a yes.
    if (!MitFrageAnpassung || FrageVorlageGroesse())
        AnpassungVorlageGroesse(Labelblatt, dbVorlage, dbLabel->_Etikette(), dbLabel->_Karte(),
                                dbLabel->EMailTyp());
    return SpeichereTempVorlage(*liste, dbVorlage);
}

bool TLabelFkt::VorlageErstellen(TdbProject *dblabel, const QString &ueblabel,
                                 const QString &VorlageGruppe, const QString &VorlageName,
                                 TQvBlatt *blatt)
{
    qdprogramm::trace(QStringLiteral("TLabelFkt.VorlageErstellen in"));
    bool fertig = false;
    // ueblabel is a key of fixed widths: the first ten characters are the group, the rest is the
    // name.
    if (dblabel &&
        dblabel->FindeGruppeName(ueblabel.left(10).trimmed(), ueblabel.mid(10).trimmed(), 0)) {
        TdbProject vorlagen(eProjectLabelVorlage, 0, eDBFlushNein, eTreiberSQLite);
        if (vorlagen.FindeGruppeName(VorlageGruppe, VorlageName, 0)) {
            QString key;
            {
                // This panel serves only for adapting the template; the block ends its life before
                // the stored copy is loaded into the real target.
                TQvLabelPanel versteckt;
                versteckt.dpix = 10;
                LabelBlattFkt().LoadVorlage(versteckt, false, nullptr, vorlagen, nullptr);
                key = ErstelleTempVorlage(dblabel, vorlagen, versteckt, false);
            }
            if (!key.isEmpty()) {
                // vorlagen now stands on the temporary copy. Its key is noted before loading and
                // saving, so the deletion below does not depend on the current row.
                const QString g = vorlagen.Gruppe(), n = vorlagen.Name();
                TQvLabelPanel ohneEditor;
                ohneEditor.dpix = 10;
                // Without an open editor sheet a second hidden panel takes the design, so loading
                // and saving run the same way in both cases.
                TQvContainer &ziel = blatt ? static_cast<TQvContainer &>(*blatt) : ohneEditor;
                LabelBlattFkt().LoadVorlage(ziel, false, nullptr, vorlagen, blatt);
                fertig = LabelBlattFkt().SaveLabel(ziel, *dblabel, blatt);
                // The temporary copy goes with every row it was stored in; a save that failed
                // has told the user already.
                LoescheTempVorlage(vorlagen, g, n, fertig);
            }
        }
    }
    qdprogramm::trace(QStringLiteral("TLabelFkt.VorlageErstellen out"));
    return fertig;
}

bool TLabelFkt::LogbuchZuordnungEntwurf(TdbProject *dbLabel)
{
    if (!dbLabel)
        return false;
    TQvLabelPanel entwurf;
    entwurf.dpix = 10;
    // Without a loadable design there are no placeholders to re-map, and the binding alone decides
    // the result.
    if (LabelBlattFkt().LoadLabel(entwurf, nullptr, *dbLabel, false) != TLadeErgebnis::Geladen)
        return bindeLogbuch(dbLabel);
    // The binding and the re-mapping keep the row in its buffer; the row with its new log and
    // the re-mapped design are stored in one commit at the end, or the label stays as it was.
    const bool gehalten = dbLabel->haeltAenderungenZurueck();
    auto vorher = std::make_unique<TRecLabel>();
    dbLabel->getRecLabel(*vorher);
    // The old table names are noted and held before the binding can replace them; the hold ends
    // only after the save has been decided, whichever way it went.
    TLLogbuch alt;
    dbLabel->getLL_(alt);
    ToDatQSO::HalteTabellen(alt.LBTabelle, alt.QSOTabelle, true);
    dbLabel->halteAenderungenZurueck(true);
    // a cancelled re-mapping drops the placeholders that cannot be bound, and the rest is
    // stored as well
    bool zugeordnet = false;
    // The return value is not used because it is also false when the logbook was bound but nothing
    // needed re-mapping; zugeordnet tells whether the binding itself took place.
    LogbuchZuordnung(dbLabel, entwurf, &zugeordnet);
    // The earlier state has to be back before SaveLabel, or the save would be held back as well.
    dbLabel->halteAenderungenZurueck(gehalten);
    const bool ok = zugeordnet &&
                    (gehalten || LabelBlattFkt().SaveLabel(entwurf, *dbLabel, nullptr));
    ToDatQSO::HalteTabellen(alt.LBTabelle, alt.QSOTabelle, false);
    // The new table names are read before the buffer is reset to the old row, since afterwards
    // nothing would name them.
    TLLogbuch neu;
    dbLabel->getLL_(neu);
    if (!ok) {
        // the tables the run built go; the stored label names the old ones still
        dbLabel->setRecLabel(*vorher);
        LoescheUnbenannteTabellen(neu.LBTabelle, neu.QSOTabelle);
        return false;
    }
    if (!gehalten)
        LoescheUnbenannteTabellen(alt.LBTabelle, alt.QSOTabelle);
    return true;
}

// The result tells whether the placeholders were settled for the new logbook, either found still
// valid or assigned anew. It is false without placeholders, when program and file leave nothing to
// re-map, and when the binding or the assignment was cancelled.
bool TLabelFkt::LogbuchZuordnung(TdbProject *dbLabel, TQvContainer &LabelBlatt, bool *zugeordnet,
                                 bool *abgebrochen)
{
    if (zugeordnet)
        *zugeordnet = false;
    if (abgebrochen)
        *abgebrochen = false;
    TQvElementListe *liste = elementListe(LabelBlatt);
    if (!dbLabel || !liste)
        return false;
    const bool hat = hatPlatzhalter(*liste);
    // Program, file, field names and pictures are all taken before the binding, because afterwards
    // the same calls describe the new logbook.
    const QString altProgramm = dbLabel->LogbuchProgramm().trimmed();
    const QString altDatei = dbLabel->ImportDatei();
    QStringList altListe;
    QHash<int32_t, QString> altBild;
    if (hat) {
        altListe = PlatzhalterListe(*liste, feldListe(*dbLabel));
        altBild = generierteBilder(*liste, *dbLabel);
    }
    if (!bindeLogbuch(dbLabel))
        return false;
    if (zugeordnet)
        *zugeordnet = true;
    const QStringList neuFelder = feldListe(*dbLabel);
    if (!hat)
        return false;
    const QString neuProgramm = dbLabel->LogbuchProgramm().trimmed();
    // A named program other than ADIF keeps its fields from file to file, so staying with it needs
    // no re-mapping. With ADIF or no name the fields can differ by file, so only the same file
    // ends the matter here.
    if (altProgramm == neuProgramm) {
        if (!altProgramm.isEmpty() && altProgramm != QLatin1String("ADIF"))
            return false;
        if (altDatei == dbLabel->ImportDatei())
            return false;
    }
    // A change to the successor program is treated like staying with the same one: if each old
    // entry still names the same field at the same number, the user is not asked.
    const bool nachfolger =
        (altProgramm == QLatin1String("OVADEX4") || altProgramm == QLatin1String("OVADEX5")) &&
        neuProgramm == QLatin1String("OVADEX6");
    if ((altProgramm == neuProgramm || nachfolger) && listeNochGueltig(altListe, neuFelder))
        return true;
    const bool ok = Platzhalterzuordnung(altListe, neuFelder);
    // A caller that passes abgebrochen gets the design back untouched, although the label is
    // already bound. Without it a cancelled dialog goes on and the unassigned placeholders are
    // removed.
    if (!ok && abgebrochen) {
        *abgebrochen = true;
        return false;
    }
    OrdnePlatzhalterZu(*liste, ok ? &altListe : nullptr, dbLabel, altBild);
    // A row held back belongs to an editor: its save stores the design with the row.
    if (!dbLabel->haeltAenderungenZurueck())
        LabelBlattFkt().SaveLabel(LabelBlatt, *dbLabel, nullptr);
    return true;
}
