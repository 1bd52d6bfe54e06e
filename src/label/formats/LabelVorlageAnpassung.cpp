/*
 * Fits a loaded element list to another logbook or another size and keeps the outcome as temporary
 * rows. New field numbers come either from a fixed table for kinds 9 and 5 or from a list of
 * "name[n]" entries that a dialog rearranges, where the position of an entry becomes the new
 * number. These steps change the caller's elements in memory only; SpeichereTempVorlage then
 * writes them and leaves the head row current, and LoescheTempVorlage removes the copy again. The
 * dialog and the logbook binding are reached through two shared seams that other code fills.
 */
#include "label/formats/LabelVorlageAnpassung.h"
#include "base/ssMeldung.h"

#include "base/Sprache.h"
#include "data/dbBase_SqLite.h"
#include "data/dbMeldung.h"
#include "data/sqlitedb.h"

#include "label/elements/QvElementListe.h"
#include "label/elements/QvLabel.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/elements/QvStream.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/LabelPanel.h"
#include "projects/ProjectRecords.h"
#include "projects/dbProjectTabelle.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace qdlabel {

namespace {

// Standard number, number in the standard logbook (kind 9), in another program's file (5).
struct VorlagenFeld
{
    int32_t standard, standardLogbuch, fremdDatei;
};
// A 0 in the last column means that the standard number has no counterpart there, as with 20 and
// 22; callers treat it like a number that is not listed at all, such as 21.
constexpr VorlagenFeld kVorlagenFelder[] = {
    {1, 2, 1},    {2, 1, 2},    {3, 28, 3},   {4, 37, 11},  {5, 30, 6},   {6, 31, 7},   {7, 19, 8},
    {8, 20, 21},  {9, 18, 4},   {10, 41, 12}, {11, 16, 5},  {12, 13, 23}, {13, 12, 22}, {14, 36, 9},
    {15, 35, 13}, {16, 42, 20}, {17, 33, 16}, {18, 32, 14}, {19, 29, 10}, {20, 34, 0},  {22, 17, 0},
};

// A picture that begins with "__" marks a placeholder that is kept without a field: it is left out
// of the re-mapping list and stays in the design when no new number is found for it.
bool ungebunden(const TQvPlatzhalter &ph)
{
    return ph.phFormatstring.startsWith(QLatin1String("__"));
}

// The pointers are collected before anything changes, so callers can remove elements later without
// shifting the indices of a running loop.
std::vector<TQvPlatzhalter *> platzhalterVon(const TQvElementListe &liste)
{
    std::vector<TQvPlatzhalter *> v;
    for (int32_t i = 0; i < liste.Count(); ++i)
        if (auto *ph = dynamic_cast<TQvPlatzhalter *>(liste.At(i)))
            v.push_back(ph);
    return v;
}

void entferne(TQvElementListe &liste, const std::vector<TQvPlatzhalter *> &weg)
{
    for (TQvPlatzhalter *ph : weg)
        liste.Remove(ph);
}

} // namespace

// Standard number 4 becomes 37 for kind 9 and 11 for kind 5; number 20 becomes 34 for kind 9 but 0
// for kind 5.
int32_t VorlagenFeldnummer(uint8_t dateiTyp, int32_t standard)
{
    for (const VorlagenFeld &f : kVorlagenFelder)
        if (f.standard == standard) {
            if (dateiTyp == 9)
                return f.standardLogbuch;
            if (dateiTyp == 5)
                return f.fremdDatei;
            return 0;
        }
    return 0;
}

// The order is the content: entry i - 1 belongs to standard number i, so NAME in seventh place is
// listed as "NAME[7]". Moving an entry would bind placeholders to the wrong field.
QStringList VorlagenAdifFelder()
{
    return {QStringLiteral("CALL"),        QStringLiteral("QSO_DATE"), QStringLiteral("TIME_ON"),
            QStringLiteral("TIME_OFF"),    QStringLiteral("RST_SENT"), QStringLiteral("RST_RCVD"),
            QStringLiteral("NAME"),        QStringLiteral("QTH"),      QStringLiteral("FREQ"),
            QStringLiteral("FREQ_RX"),     QStringLiteral("MODE"),     QStringLiteral("QSL_SENT"),
            QStringLiteral("QSL_RCVD"),    QStringLiteral("QSL_VIA"),  QStringLiteral("SAT_NAME"),
            QStringLiteral("OGRIDSQUARE"), QStringLiteral("MY_ANT"),   QStringLiteral("TX_PWR"),
            QStringLiteral("QSLCOMMENT")};
}

// Must run once per design, because a second run would translate the new numbers again: with kind
// 9 a 1 becomes 2 and then 1 once more. Under kind 9 a number without a row stays as it is.
void NummeriereNachTabelle(TQvElementListe &liste, uint8_t dateiTyp)
{
    std::vector<TQvPlatzhalter *> weg;
    // Each placeholder is looked up once by its number before the change, so a new number
    // is never taken for a standard number again.
    for (TQvPlatzhalter *ph : platzhalterVon(liste)) {
        const int32_t neu = VorlagenFeldnummer(dateiTyp, ph->phFeldIndex);
        if (neu > 0)
            ph->phFeldIndex = neu;
        else if (dateiTyp == 5 && !ungebunden(*ph))
            weg.push_back(ph);
    }
    entferne(liste, weg);
}

// With the fields CALL, NAME, QTH and placeholders numbered 3, 1 and 3 the result is "CALL[1]",
// "QTH[3]": ordered by field, each field once. A number beyond the end of felder yields no entry.
QStringList PlatzhalterListe(const TQvElementListe &liste, const QStringList &felder)
{
    const std::vector<TQvPlatzhalter *> phs = platzhalterVon(liste);
    QStringList ts;
    for (int32_t i = 1; i <= felder.size(); ++i) {
        const bool benutzt = std::any_of(phs.begin(), phs.end(), [i](const TQvPlatzhalter *ph) {
            return !ungebunden(*ph) && ph->phFeldIndex == i;
        });
        if (benutzt)
            ts << felder[i - 1].trimmed() + QLatin1Char('[') + QString::number(i) +
                      QLatin1Char(']');
    }
    return ts;
}

QList<int32_t> PlatzhalterFelder(TdbProject &label)
{
    // read through a row of its own: the label's row buffer may hold changes not yet stored
    QList<int32_t> felder;
    TdbProject gespeichert(eProjectLabel, 0, eTreiberSQLite);
    if (!gespeichert.FindeGruppeName(label.Gruppe(), label.Name(), 0))
        return felder;
    // The design is loaded into a panel that is never shown; it needs a scale of its own because
    // dpix starts at 0.
    TQvLabelPanel entwurf;
    entwurf.dpix = 10;
    const bool geladen =
        LabelBlattFkt().LoadLabel(entwurf, nullptr, gespeichert, false) == TLadeErgebnis::Geladen;
    const TQvElementListe *liste = entwurf.ElementListe();
    if (!geladen || !liste)
        return felder;
    for (const TQvPlatzhalter *ph : platzhalterVon(*liste))
        if (!ungebunden(*ph) && ph->phFeldIndex > 0 && !felder.contains(ph->phFeldIndex))
            felder << ph->phFeldIndex;
    std::sort(felder.begin(), felder.end());
    return felder;
}

// For the entries "NAME(Name[7])" and "QTH(Ort[8])(Land[9])" the old number 9 gives 2. If several
// entries name the same old number, the first one wins.
int32_t ErgebnisPosition(const QStringList &ergebnis, int32_t alt)
{
    for (int32_t k = 0; k < ergebnis.size(); ++k) {
        const QString &s = ergebnis[k];
        // An entry that took several old fields carries one bracket pair for each.
        for (qsizetype a = s.indexOf(QLatin1Char('[')); a >= 0;
             a = s.indexOf(QLatin1Char('['), a + 1)) {
            const qsizetype e = s.indexOf(QLatin1Char(']'), a + 1);
            // An unclosed bracket ends the search in this entry only; the following entries are
            // still examined.
            if (e < 0)
                break;
            bool ok = false;
            const int32_t n = s.mid(a + 1, e - a - 1).trimmed().toInt(&ok);
            if (ok && n == alt)
                return k + 1;
        }
    }
    return 0;
}

namespace {

// The name in an old entry "name[n]" of the result entry's bracket that names number alt.
QString alterName(const QString &eintrag, int32_t alt)
{
    // From "QTH(Ort[8])" and number 8 this takes "Ort", the text between the last "(" before the
    // mark and the mark. Without a "(" the search gives -1 and the text starts at 0, so a plain
    // "Ort[8]" gives "Ort" as well.
    const QString marke = QLatin1Char('[') + QString::number(alt) + QLatin1Char(']');
    const qsizetype e = eintrag.indexOf(marke);
    if (e < 0)
        return QString();
    const qsizetype a = eintrag.lastIndexOf(QLatin1Char('('), e);
    return eintrag.mid(a + 1, e - a - 1).trimmed();
}

// Whether caption is the field name gepunktet stands for: the name alone or padded with dots.
bool nenntFeld(const QString &caption, const QString &gepunktet)
{
    // For "QTH....." the captions "QTH" and "QTH.." match, but "QT" does not, since an H follows
    // instead of a dot. An empty caption has to be refused first because every string starts with
    // it.
    const QString c = caption.trimmed();
    if (c.isEmpty() || !gepunktet.startsWith(c))
        return false;
    for (qsizetype i = c.size(); i < gepunktet.size(); ++i)
        if (gepunktet.at(i) != QLatin1Char('.'))
            return false;
    return true;
}

// Caption and picture of a placeholder moved from old field alt to new field k of neu.
void folgeFeld(TQvPlatzhalter &ph, const QString &eintrag, int32_t alt, int32_t k,
               TdbProject &neu, const QHash<int32_t, QString> &altBild)
{
    if (nenntFeld(ph.Caption, alterName(eintrag, alt))) {
        // A field without a name leaves the old caption standing rather than blanking it.
        const QString name = neu.GlobCNr2Feldname(k, false, 0, false, false).trimmed();
        if (!name.isEmpty()) {
            ph.Caption = name;
            ph.AnpassungCaption();
        }
    }
    // Without an entry in altBild there is no proof that the picture was generated, so it stays.
    // When it is replaced, kPhBildGetippt is cleared with it, because the new picture comes from
    // getFormatString.
    if (const auto b = altBild.constFind(alt); b != altBild.constEnd() && ph.phFormatstring == *b) {
        ph.phFormatstring = neu.getFormatString(k);
        ph.phFormat &= ~kPhBildGetippt;
    }
    // A Tag of field number plus 1000 follows the field: moving from 3 to 5 turns 1003 into 1005.
    // Other Tag values are not touched.
    if (ph.Tag == alt + 1000)
        ph.Tag = k + 1000;
}

} // namespace

void OrdnePlatzhalterZu(TQvElementListe &liste, const QStringList *ergebnis, TdbProject *neu,
                        const QHash<int32_t, QString> &altBild)
{
    std::vector<TQvPlatzhalter *> weg;
    std::vector<std::pair<TQvPlatzhalter *, int32_t>> neueNr;
    // All positions are taken from the old numbers first, then set.
    for (TQvPlatzhalter *ph : platzhalterVon(liste)) {
        // Without a result each position is 0, so only the "__" placeholders remain, with their
        // old numbers.
        const int32_t k = ergebnis ? ErgebnisPosition(*ergebnis, ph->phFeldIndex) : 0;
        if (k > 0)
            neueNr.emplace_back(ph, k);
        else if (!ungebunden(*ph))
            weg.push_back(ph);
    }
    for (auto &[ph, k] : neueNr) {
        // folgeFeld needs the old number, so it has to run before phFeldIndex is overwritten. The
        // index k - 1 is valid because k is above 0 only when a result list exists.
        if (neu && !ungebunden(*ph))
            folgeFeld(*ph, (*ergebnis)[k - 1], ph->phFeldIndex, k, *neu, altBild);
        ph->phFeldIndex = k;
    }
    entferne(liste, weg);
}

bool SkaliereElemente(TQvElementListe &liste, double vbreite, double vhoehe, double zielBreite,
                      double zielHoehe)
{
    // Refusing zero and negative sizes here guards the divisions below and leaves the elements
    // untouched.
    if (vbreite <= 0 || vhoehe <= 0 || zielBreite <= 0 || zielHoehe <= 0)
        return false;
    const double rx = zielBreite / vbreite;
    const double ry = zielHoehe / vhoehe;
    std::vector<TQvShape *> elemente;
    for (int32_t i = 0; i < liste.Count(); ++i)
        elemente.push_back(liste.At(i));
    using Kante = void (TQvShape::*)(Length);
    for (TQvShape *el : elemente) {
        el->dontupdate = true;
        // Growing moves the far edge first, shrinking the near one, so the edges never cross.
        const auto achse = [el](double f, double nah, double fern, Kante setzeNah,
                                Kante setzeFern) {
            // With edges at 10 and 30 and a factor of 4, moving the near edge first would put it
            // at 40, beyond the far one; at 0.25 the far edge would land at 7.5, before the near
            // one.
            const Length n = Length::fromMm(f * nah), w = Length::fromMm(f * fern);
            if (f > 1) {
                (el->*setzeFern)(w);
                (el->*setzeNah)(n);
            } else {
                (el->*setzeNah)(n);
                (el->*setzeFern)(w);
            }
        };
        // All four edges are read before the first one is set, so each is scaled from its old
        // value.
        const double l = el->Links().mm(), r = el->Rechts().mm();
        const double o = el->Oben().mm(), u = el->Unten().mm();
        achse(rx, l, r, &TQvShape::SetLinks, &TQvShape::SetRechts);
        achse(ry, o, u, &TQvShape::SetOben, &TQvShape::SetUnten);
        el->dontupdate = false;
        el->SetLeftWidth();
        el->SetTopHeight();
    }
    for (TQvShape *el : elemente) {
        el->SetLeftWidth();
        el->SetTopHeight();
    }
    // Text has to fit in both directions: with ratios 2 and 1.5 the font grows by 1.5 only.
    const double f = std::min(rx, ry);
    for (TQvShape *el : elemente)
        if (auto *t = dynamic_cast<TQvLabel *>(el)) {
            t->Fontheight *= f;
            t->Fontwidth *= f;
        }
    return true;
}

QString SpeichereTempVorlage(const TQvElementListe &liste, TdbProject &vorlagen, int32_t versuche)
{
    // The template's fields are copied out now, because the row buffer is cleared and refilled
    // later; the head row is built from this copy.
    auto kopf = std::make_unique<TRecLabel>();
    vorlagen.getRecLabel(*kopf);

    // The blocks first: each element wholly in one block.
    std::vector<std::unique_ptr<TLabelBlock>> bloecke;
    // Runs parallel to bloecke; a block's real length is entered only when the block is closed.
    std::vector<int32_t> laengen;
    auto neuerBlock = [&] {
        bloecke.push_back(std::make_unique<TLabelBlock>());
        bloecke.back()->fill(0);
        laengen.push_back(0);
    };
    // One block exists from the start, so a design without elements still gets its head row, with
    // length 0.
    neuerBlock();
    auto mess = std::make_unique<TLabelBlock>();
    int32_t pos = 1;
    int32_t dsAnzahl = kopf->DSAnzahl;
    for (int32_t i = 0; i < liste.Count(); ++i) {
        TQvShape *el = liste.At(i);
        if (!el->Enabled || el->gesperrt)
            continue;
        // Positions count from 1. The element is first saved into a scratch block to learn its
        // size from how far c has moved, since it must not be split between two rows.
        int32_t c = 1;
        el->Save(*mess, c, true);
        const int32_t groesse = c - 1;
        if (groesse <= 0)
            continue;
        // Nothing has been written to the table at this point, so giving up needs no clean-up.
        if (groesse > kLBBGroesse) {
            LabelMeldung()(QStringLiteral("Vorlagen"),
                           QStringLiteral("Ein Element der Vorlage ist zu groß für einen "
                                          "Datenblock; die Vorlage wurde nicht übernommen."));
            return {};
        }
        // If a block held 1000 bytes, an element of 200 at position 901 would not fit: 900 + 200
        // exceeds 1000, so the block is closed with length 900 and the element starts the next one
        // at position 1.
        if (pos - 1 + groesse > kLBBGroesse) {
            laengen.back() = pos - 1;
            neuerBlock();
            pos = 1;
        }
        el->Save(*bloecke.back(), pos, false);
        // The head row must count at least as many records as the highest phDSNummer in use; the
        // template's own count is never lowered.
        if (auto *ph = dynamic_cast<TQvPlatzhalter *>(el))
            dsAnzahl = std::max(dsAnzahl, ph->phDSNummer);
    }
    laengen.back() = pos - 1;

    const QString g = QString::fromLatin1(kTempVorlageGruppe);
    QString n;
    // The number is padded to ten digits, so 12 is tried as "0000000012". The first name without a
    // row 0 is taken.
    for (int32_t i = 0; i < versuche && n.isEmpty(); ++i) {
        const QString kandidat = QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0'));
        if (!vorlagen.FindeGruppeName(g, kandidat, 0))
            n = kandidat;
    }
    if (n.isEmpty()) {
        LabelMeldung()(QStringLiteral("Vorlagen"),
                       QStringLiteral("Für die Vorlage ist kein temporärer Name mehr frei. "
                                      "Bitte räumen Sie die Gruppe „TEMP“ der Vorlagen auf."));
        return {};
    }
    // All rows in one transaction: the copy is stored whole, or nothing of it.
    QString grund;
    const bool ok = qddata::ganzOderGarNicht(
        vorlagen,
        [&](QString &) {
            // The rows share group and name and differ in lfdNummer, counted from 0. Only row 0
            // carries the template's fields and the record count; the buffer is cleared for the
            // others so that they hold nothing but key and block.
            for (size_t k = 0; k < bloecke.size(); ++k) {
                if (k == 0) {
                    vorlagen.setRecLabel(*kopf);
                    vorlagen.setDSAnzahl(dsAnzahl);
                } else {
                    vorlagen.Clear();
                }
                vorlagen.setGruppe(g);
                vorlagen.setName(n);
                vorlagen.setlfdNummer(int32_t(k));
                vorlagen.setLBB(*bloecke[k]);
                vorlagen.setLBlockgroesse(laengen[k]);
                if (!vorlagen.Add(QStringLiteral("ErstelleTempVorlage")))
                    return false;
            }
            return true;
        },
        grund, QStringLiteral("ErstelleTempVorlage: "));
    if (!ok) {
        LabelMeldung()(QStringLiteral("Vorlagen"),
                       QStringLiteral("Die angepasste Vorlage konnte nicht gespeichert werden (") +
                           qdbase::grundImSatz(grund) + QStringLiteral(")."));
        return {};
    }
    // After the last Add the buffer holds the last row written; callers read group and name from
    // the current row and load the design from it, so the head row is fetched again.
    vorlagen.FindeGruppeName(g, n, 0);
    return LabelKey(g, n);
}

// The static object inside the function is created on first use and returned by reference, so
// whoever installs the dialog and whoever calls it share the same one.
qdbase::Seam<bool(QStringList &, const QStringList &)> &PlatzhalterzuordnungDialog()
{
    static qdbase::Seam<bool(QStringList &, const QStringList &)> s;
    return s;
}

qdbase::Seam<bool(TdbProject *)> &LogbuchBindung()
{
    static qdbase::Seam<bool(TdbProject *)> s;
    return s;
}

} // namespace qdlabel

namespace qdlabel {

// True only when the deletion and its commit both succeeded; otherwise grund holds the cause for
// the message, which is left out when melden is false.
bool LoescheTempVorlage(TdbProject &vorlagen, const QString &g, const QString &n, bool melden)
{
    // The commit is this function's own, so that its failure names the cause.
    QString grund;
    if (qddata::ganzOderGarNicht(
            vorlagen, [&](QString &) { return LabelBlattFkt().LoescheLabel(vorlagen, g, n); },
            grund, QStringLiteral("LoescheTempVorlage: ")))
        return true;
    if (melden)
        LabelFehler()(QString(),
                      QStringLiteral("Die vorübergehende Kopie der Vorlage konnte nicht gelöscht "
                                     "werden%1. Sie bleibt in der Gruppe „%2“ der Vorlagen, bis "
                                     "Sie sie dort löschen.")
                          .arg(qdbase::grundInKlammern(grund),
                               QString::fromLatin1(kTempVorlageGruppe)));
    return false;
}

} // namespace qdlabel
