/*
 * Moves label designs between table rows and the elements of a container, and paints them. A
 * design is a main row numbered 0 and continuation rows from 1 up, each holding one block of
 * element records. Saving goes from zuSchreiben, which measures the elements, through plane, which
 * spreads them over blocks, to row writes inside one transaction where a connection exists.
 * Loading goes from leseEntwurf to EntwurfLeser, which creates the elements and, for labels and
 * temporary copies, links their chains. The current row of the table object is shared state:
 * helpers move it, so loading and saving seek the main row again.
 */
#include "label/formats/LabelBlattFkt.h"
#include "base/ssMeldung.h"

#include "base/ProtSS.h"
#include "base/Sprache.h"
#include "base/oDates.h"
#include "base/oMessages.h"
#include "base/oStrings.h"
#include "data/dbBase_SqLite.h"
#include "data/dbMeldung.h"
#include "data/sqlitedb.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvCircle.h"
#include "label/elements/QvDEtik.h"
#include "label/elements/QvHilfsLinie.h"
#include "label/elements/QvImage.h"
#include "label/elements/QvIntern.h"
#include "label/elements/QvKKreuz.h"
#include "label/elements/QvLinie.h"
#include "label/elements/QvMark.h"
#include "label/elements/QvPLinie.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/elements/QvRect.h"
#include "label/elements/QvRotLab.h"
#include "label/elements/QvSpule.h"
#include "label/elements/QvSymbol.h"
#include "label/elements/QvTextfeld.h"
#include "label/formats/FormatsIntern.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/LabelPanel.h"
#include "label/formats/LabelVorlageAnpassung.h"
#include "label/formats/LabelVorschau.h"
#include "platform/codepage.h"
#include "projects/dbProjectTabelle.h"
#include "qso/dbQSO.h"

#include <QFileInfo>
#include <QSet>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace qdlabel {

// A design as read from its rows; held by a sheet function object between loads, so it
// lives outside the file's anonymous namespace.
namespace blattentwurf {

// One stored row of a design.
struct EntwurfZeile
{
    // 0 is the main row, 1 and up are continuation rows.
    int32_t lfd = 0;
    // Bytes of the block in use; leseZeile brings the value into 0 to kLBBGroesse before the
    // parser relies on it.
    int32_t laenge = 0;
    std::unique_ptr<TLabelBlock> block;
};

// Filled by leseEntwurf or leseTempTabelle; EntwurfLeser adds the damage it meets while parsing.
// Damage does not empty zeilen, so the readable part is still loaded.
struct Entwurf
{
    std::vector<EntwurfZeile> zeilen;
    QString schaden; // empty for a sound design
    bool unlesbar = false; // no row could be read: the table layer told why
    void meldeSchaden(const QString &s)
    {
        // The first damage stays and later ones are dropped, so the message names the earliest one
        // found.
        if (schaden.isEmpty())
            schaden = s;
    }
};

} // namespace blattentwurf

namespace {

using blattentwurf::Entwurf;
using blattentwurf::EntwurfZeile;

// The frame the print preview lays into each cell; no element of the design.
constexpr int32_t kRahmenTag = 555;
// Group and name count up to 10 and 20 characters: gleicherEntwurf and labelSchluessel cut them
// there, so two names that differ only behind these lengths are the same design.
constexpr int32_t kGruppeLaenge = 10;
constexpr int32_t kNameLaenge = 20;
// Gap between linked elements, mm: on the sheet and in print-preview cells.
constexpr double kKettenAbstand = 1;
constexpr double kKettenAbstandZelle = 2;

// Frees the design on the editor's sheet or a preview panel before a load; other owners
// keep what they hold.
void leereOwner(TQvContainer &c)
{
    if (auto *blatt = dynamic_cast<TQvBlatt *>(&c)) {
        // Marker, rotation and drags point at elements: they go first.
        blatt->BeendeDrehung();
        blatt->LoescheMarkierung();
        // Taken from the end, so no index shifts under the loop.
        while (blatt->Elemente.Count() > 0)
            blatt->Entferne(blatt->Elemente.At(blatt->Elemente.Count() - 1));
    } else if (auto *panel = dynamic_cast<TQvLabelPanel *>(&c)) {
        panel->Elemente.Clear();
    }
}

EntwurfZeile leseZeile(TdbProject &db, Entwurf &e)
{
    EntwurfZeile z;
    z.lfd = db.lfdNummer();
    z.block = std::make_unique<TLabelBlock>();
    z.block->fill(0);
    db.getLBB(*z.block);
    z.laenge = db.LBlockgroesse();
    // The damage is noted before the length is clamped: a stored -5 becomes 0 and the row yields
    // no elements, a length above kLBBGroesse becomes kLBBGroesse and the whole block is parsed.
    if (z.laenge < 0 || z.laenge > kLBBGroesse) {
        e.meldeSchaden(QStringLiteral("Zeile %1 hat eine ungültige Länge").arg(z.lfd));
        z.laenge = std::clamp(z.laenge, 0, kLBBGroesse);
    }
    return z;
}

bool gleicherEntwurf(TdbProject &db, const QString &g, const QString &n)
{
    // Ends the loops over a design's rows: the row after its last one belongs to another name.
    // Both sides are cut, so a caller's longer name still matches.
    return db.Gruppe().left(kGruppeLaenge) == g.left(kGruppeLaenge) &&
           db.Name().left(kNameLaenge) == n.left(kNameLaenge);
}

// The first row of (g, n) at or after sequence number lfd, in key order; false when the
// design has none there.
bool sucheAb(TdbProject &db, const QString &g, const QString &n, int32_t lfd)
{
    // The key joins group, name and number. The search may stop on a later row, even one of
    // another design, which is why its success alone is not enough and the names are compared as
    // well.
    const QString key = g + db.sqlTrenner() + n + db.sqlTrenner() + oStrings().int2link(lfd, false);
    return db.SearchPrim(key, 1, eDBLimitCache, eDBSearchAlle, QString()) &&
           gleicherEntwurf(db, g, n);
}

// The sequence numbers of every row of (g, n) in key order.
std::vector<int32_t> zeilenVon(TdbProject &db, const QString &g, const QString &n)
{
    // The numbers are collected before anything is deleted. SaveLabel and LoescheLabel then seek
    // each row by its number, so their deletions do not disturb a running walk through the table.
    std::vector<int32_t> v;
    for (bool ok = sucheAb(db, g, n, 0); ok && gleicherEntwurf(db, g, n);
         ok = db.Naechste(false, true))
        v.push_back(db.lfdNummer());
    return v;
}

// The rows of the design named (g, n) in key order; db ends on the main row when it exists.
Entwurf leseEntwurf(TdbProject &db, const QString &g, const QString &n)
{
    Entwurf e;
    // The number the next row should have. Rows 0, 1, 3 report that continuation row 2 is missing;
    // rows 1, 2 report the missing main row, because the first number is above 0 while 0 is still
    // expected.
    int32_t erwartet = 0;
    const unsigned long meldungenVorher = qddata::dbMeldungZaehler();
    for (bool ok = sucheAb(db, g, n, 0); ok && gleicherEntwurf(db, g, n);
         ok = db.Naechste(false, true)) {
        EntwurfZeile z = leseZeile(db, e);
        if (z.lfd != erwartet)
            e.meldeSchaden(z.lfd > 0 && erwartet == 0
                               ? QStringLiteral("die Hauptzeile fehlt")
                               : QStringLiteral("Fortsetzungszeile %1 fehlt").arg(erwartet));
        // Counting goes on from the row found, so one gap is not reported again at the rows behind
        // it.
        erwartet = z.lfd + 1;
        e.zeilen.push_back(std::move(z));
    }
    if (e.zeilen.empty())
        e.meldeSchaden(QStringLiteral("die Hauptzeile fehlt"));
    db.FindeGruppeName(g, n, 0);
    // No rows and a message counter that moved mean that the reading failed; no rows and an
    // unchanged counter mean that the design is not there. Both cases also carry the damage text
    // set above.
    e.unlesbar = e.zeilen.empty() && qddata::dbMeldungZaehler() != meldungenVorher;
    return e;
}

// Every row of a temporary table in key order.
Entwurf leseTempTabelle(TdbProject &db)
{
    Entwurf e;
    for (bool ok = db.Erste(1, eDBLimitAll); ok; ok = db.Naechste(false, true)) {
        EntwurfZeile z = leseZeile(db, e);
        // Noted before the move, since z must not be read after it. The first empty row is kept
        // but ends the reading, so a copy of an empty sheet has one row and not none.
        const bool leer = z.laenge == 0;
        e.zeilen.push_back(std::move(z));
        if (leer)
            break;
    }
    return e;
}

// Decides what EntwurfLeser does after creating an element. Label fills previews from the label
// and the QSO, Temp does so with the temporary table as the source for texts and pictures, and
// Vorlage fills in no label data but rewrites the placeholder captions.
enum class Leseart { Label, Temp, Vorlage };

// Sample values of the template view.
struct BeispielQSO
{
    int tag, monat, jahr;
    const char *beginn, *ende, *rsts, *rstr;
    double frequenz;
    const char *sat;
};
// One entry per record number on the card; setzeBeispiel leaves out the fields taken from here for
// a fourth record.
constexpr BeispielQSO kBeispielQSOs[] = {
    {17, 10, 1999, "14:51", "14:52", "599", "599", 7, "EinSAT 1"},
    {21, 10, 2000, "22:36", "22:38", "599", "599", 3.5, "EinSAT 2"},
    {16, 4, 2001, "08:23", "08:23", "599", "599004", 7, "EinSAT 3"},
};
constexpr char kBeispielRufzeichen[] = "XX9ABC";
constexpr char kBeispielRufzeichen2[] = "XX1YZ";
constexpr char kBeispielName[] = "Erika Mustermann";

QString formatiereZahl(const QString &maske, double v)
{
    // __Form works on ANSI bytes, so the mask is converted before the call and the result
    // converted back.
    return qdplatform::ansiToUnicode(oStrings().__Form(qdplatform::unicodeToAnsi(maske), v));
}

void setzeBeispiel(TQvPlatzhalter &ph)
{
    ph.ohneRahmen = true;
    // Changes the placeholder's own mask, not a copy: m below refers to the same string, so the
    // date and number formats already see the replaced characters.
    ph.phFormatstring.replace(QLatin1Char('9'), QLatin1Char('#'));
    const QString &m = ph.phFormatstring;
    // Fields that show the same sample for every record.
    static const struct
    {
        int32_t feld;
        const char *text;
    } kFest[] = {
        {1, kBeispielRufzeichen}, {7, kBeispielName}, {8, "Irgendwo"}, {14, kBeispielRufzeichen2},
        {16, "JO51MM"},           {17, "Antenne"},    {18, "xx W"},    {19, "QSL-Kommentar"}};
    // Runs before the record number is checked, so these fields get their sample for any record
    // number.
    for (const auto &f : kFest)
        if (ph.phFeldIndex == f.feld)
            ph.Setcaption(QString::fromLatin1(f.text));
    // Record numbers 0 and 1 both show the first sample, 2 the second and 3 the third. Number 4
    // gives index 3 and leaves here, as does a negative number.
    const int32_t nr = ph.phDSNummer <= 1 ? 0 : ph.phDSNummer - 1;
    if (ph.phDSNummer < 0 || nr > 2)
        return;
    const BeispielQSO &q = kBeispielQSOs[nr];
    switch (ph.phFeldIndex) {
    case 2:
        ph.Setcaption(oDates().DMYtoDateString(m, q.tag, q.monat, q.jahr));
        break;
    case 9:
        ph.Setcaption(formatiereZahl(m, q.frequenz));
        break;
    case 10:
        ph.Setcaption(formatiereZahl(m, 0));
        break;
    case 11:
        ph.Setcaption(QStringLiteral("CW"));
        break;
    case 13:
        ph.Setcaption(QStringLiteral("N"));
        break;
    default:
        break;
    }
    // The sample QSO's text columns.
    static const struct
    {
        int32_t feld;
        const char *BeispielQSO::*text;
    } kQSOText[] = {{3, &BeispielQSO::beginn},
                    {4, &BeispielQSO::ende},
                    {5, &BeispielQSO::rsts},
                    {6, &BeispielQSO::rstr},
                    {15, &BeispielQSO::sat}};
    // The member pointer picks the column: field 3 of record 2 reads beginn of the second sample
    // and shows 22:36.
    for (const auto &f : kQSOText)
        if (ph.phFeldIndex == f.feld)
            ph.Setcaption(QString::fromLatin1(q.*f.text));
}

// Reads the element stream of a design onto a container.
class EntwurfLeser
{
public:
    // The caller sets quelle, label, qso and mitBeispiel before lies, as they start empty.
    // verknuepfe comes after lies, because it looks up the links in the records that lies
    // collects.
    EntwurfLeser(TLabelBlattFkt &fkt, TQvContainer &owner, Leseart art)
        : fkt_(fkt), owner_(owner), liste_(elementListe(owner)), art_(art)
    {
    }

    TdbProjectBase *quelle = nullptr; // the table the elements read from
    TdbProjectBase *label = nullptr;  // the real label (conditions, placeholders)
    TdbQSO *qso = nullptr;
    bool mitBeispiel = false;

    // One element record per entry, none where its reading failed: the link numbers.
    std::vector<TQvShape *> records;
    // Set when a text element with DialogText was read; ladeLabel then asks for these texts when
    // it fills a cell for printing.
    bool dialogTexte = false;
    // Handed to TQvImage::LadeAusEntwurf by reference; when it comes back true, ladeLabel may
    // write the design again.
    bool bildgeaendert = false;

    void lies(Entwurf &e)
    {
        if (!liste_) {
            e.meldeSchaden(QStringLiteral("kein Platz für die Elemente"));
            return;
        }
        for (EntwurfZeile &z : e.zeilen) {
            // A stop here leaves the remaining rows unread; what was created so far stays on the
            // container and is still linked.
            if (!liesZeile(z, e))
                return;
        }
    }

    // Links by record number, then the chains laid out.
    void verknuepfe()
    {
        for (TQvShape *el : records) {
            // Vorgaenger is a record number counted from 1, and 0 or less means no predecessor. An
            // element that already has its link keeps it.
            if (!el || el->Vorgaenger <= 0 || el->TCVorgaenger)
                continue;
            const size_t i = size_t(el->Vorgaenger - 1);
            // Record number 3 is found at index 2. A number behind the last record, an element
            // naming itself, or a record whose reading failed leaves the element without a
            // predecessor.
            el->TCVorgaenger = i < records.size() && records[i] != el ? records[i] : nullptr;
        }
        fkt_.AnpassungNachfolger(owner_);
    }

private:
    bool vorschau() const { return owner_.IstVorschau(); }
    bool zelle() const { return owner_.ContainerArt() == TQvContainerArt::VorschauZelle; }
    bool panel() const { return owner_.ContainerArt() == TQvContainerArt::VorschauPanel; }

    // False when loading stops.
    bool liesZeile(EntwurfZeile &z, Entwurf &e)
    {
        const TLabelBlock &b = *z.block;
        int32_t j = 1;
        // j counts from 1, so the type byte is b[j - 1]. The loop goes on while at least two bytes
        // follow the type byte: a row of length 2 yields nothing, one of length 3 is tried.
        while (j + 1 < z.laenge) {
            const char typ = char(b[size_t(j - 1)]);
            ++j;
            switch (typ) {
            case kTypTextfeld:
            case kTypRotLab:
            case kTypPolyLinie:
            case kTypText:
            case kTypSymbol:
                // This group and the next differ only in the start position given to the
                // constructor, kLadePos here and 0 there.
                element(typ, kLadePos, b, j, z.laenge, e);
                break;
            case kTypKreis:
            case kTypHilfsLinie:
            case kTypLinie:
            case kTypRechteck:
            case kTypSpule:
            case kTypWelle:
            case kTypKKreuz:
                element(typ, 0, b, j, z.laenge, e);
                break;
            case kTypPlatzhalter:
                // An unreadable placeholder or picture stops the whole load. A failed element of
                // the other kinds leaves an empty entry in records, and the row is read on from
                // where j stands.
                if (!platzhalter(b, j, z.laenge)) {
                    e.meldeSchaden(
                        QStringLiteral("ein Platzhalter in Zeile %1 ist unlesbar").arg(z.lfd));
                    return false;
                }
                break;
            case kTypBild:
                if (!bild(b, j, z.laenge)) {
                    e.meldeSchaden(QStringLiteral("ein Bild in Zeile %1 ist unlesbar").arg(z.lfd));
                    return false;
                }
                break;
            default:
                // The size of a record follows from its type, so after an unknown type byte the
                // next record cannot be found in this row. The following row can still be read,
                // because plane never splits an element across blocks and each row starts with a
                // type byte.
                e.meldeSchaden(QStringLiteral("Zeile %1 enthält unbekannte Daten").arg(z.lfd));
                return true;
            }
        }
        return true;
    }

    void element(char typ, int32_t pos, const TLabelBlock &b, int32_t &j, int32_t laenge,
                 Entwurf &e)
    {
        // The blank for zusatz has no effect: with loading switched on, CreateElement does not
        // look at it.
        auto el = fkt_.CreateElement(typ, ' ', owner_, pos, pos, true, quelle, qso, j, nullptr, &b,
                                     laenge);
        if (!el) {
            e.meldeSchaden(QStringLiteral("ein Element ist unlesbar"));
            // The empty entry keeps the count in step. Without it the link numbers of all later
            // elements would point one record too far.
            records.push_back(nullptr);
            return;
        }
        TQvShape *p = liste_->Add(std::move(el));
        records.push_back(p);
        // Elements of a template stay as stored: no query texts are noted and no label or QSO
        // values are filled in.
        if (art_ == Leseart::Vorlage)
            return;
        if (auto *t = dynamic_cast<TQvLabel *>(p); t && t->DialogText)
            dialogTexte = true;
        // The source differs by kind: a temporary copy is updated from its own table, a stored
        // label from the label row.
        if (vorschau())
            p->UpdateNurNichtWennOptText(0, art_ == Leseart::Temp ? quelle : label, qso);
    }

    bool platzhalter(const TLabelBlock &b, int32_t &j, int32_t laenge)
    {
        auto ph = std::make_unique<TQvPlatzhalter>(&owner_, kLadePos, kLadePos);
        // Stays set through loading, filling and the caption changes, and is taken back just
        // before the placeholder joins the list.
        ph->beimladen = true;
        // A cell is filled once below, where the call-sign question is asked once.
        const bool fuellen = art_ == Leseart::Label && vorschau();
        // With fuellen set, Load gets no QSO, and UpdatePlatzhalter below brings in the values
        // instead.
        if (!ph->Load(b, j, laenge, quelle, fuellen ? nullptr : qso))
            return false;
        if (art_ == Leseart::Vorlage)
            vorlagenPlatzhalter(*ph);
        else if (fuellen || (art_ == Leseart::Temp && panel())) {
            ph->UpdatePlatzhalter(0, label, qso);
            // The question comes after the update, since ersetzt tells whether the placeholder got
            // its value already. The caption is fitted again because the answer may have changed
            // the text.
            if (art_ == Leseart::Label && zelle() && qso && !ph->ersetzt) {
                ph->FrageRufzeichen(label);
                ph->AnpassungCaption();
            }
        }
        ph->beimladen = false;
        records.push_back(liste_->Add(std::move(ph)));
        return true;
    }

    void vorlagenPlatzhalter(TQvPlatzhalter &ph)
    {
        const QString c = ph.Getcaption();
        // A caption starting with two underscores is replaced by the QSO's value for the field.
        // The two captions named here are excepted and stay as they are, and without a QSO nothing
        // is replaced.
        if (qso && c.startsWith(QLatin1String("__")) && c != QLatin1String("__DIDAridida__") &&
            c != QLatin1String("__Bureau__")) {
            bool istDatum = false;
            int wert = 0;
            ph.Setcaption(
                qso->Logbuch_GetQSOStr(ph.phFeldIndex, ph.phFormatstring, istDatum, wert));
        }
        if (ph.Getcaption().isEmpty())
            ph.Setcaption(QStringLiteral(" "));
        const QString c2 = ph.Getcaption();
        const qsizetype p = c2.indexOf(QLatin1String("RSTr"));
        // A placeholder for field 6 whose caption contains RSTr is turned into one for field 5.
        // With the caption RSTr, p is 0, the character at index 3 becomes s, and the result is
        // RSTs.
        if (ph.phFeldIndex == 6 && p >= 0) {
            QString neu = c2;
            neu[p + 3] = QLatin1Char('s');
            ph.Setcaption(neu);
            ph.phFeldIndex = 5;
        }
        // Comes last because the sample is chosen by phFeldIndex: a field changed from 6 to 5
        // above now takes its text from rsts and not from rstr.
        if (mitBeispiel)
            setzeBeispiel(ph);
    }

    bool bild(const TLabelBlock &b, int32_t &j, int32_t laenge)
    {
        std::unique_ptr<TQvImage> img;
        if (art_ == Leseart::Vorlage) {
            img = std::make_unique<TQvImage>(&owner_);
            img->beimladen = true;
            // Load needs the variable, but its value is dropped: LoadVorlage does not write the
            // template back.
            bool geaendert = false;
            if (!img->Load(b, j, laenge, geaendert, quelle, qso))
                return false;
            // The picture file is looked for first; when it is missing, the element still joins
            // the list, without LadeBild having run.
            if (QFileInfo::exists(img->Bildname))
                img->LadeBild();
            img->beimladen = false;
        } else {
            // Returns the finished element or null, and marks in bildgeaendert that the stored
            // design no longer matches. A null stops the load in liesZeile.
            img = TQvImage::LadeAusEntwurf(&owner_, b, j, laenge, bildgeaendert, quelle, qso);
            if (!img)
                return false;
        }
        TQvShape *p = liste_->Add(std::move(img));
        records.push_back(p);
        if (art_ != Leseart::Vorlage && vorschau())
            p->UpdateNurNichtWennOptText(0, art_ == Leseart::Temp ? quelle : label, qso);
        return true;
    }

    TLabelBlattFkt &fkt_;
    TQvContainer &owner_;
    TQvElementListe *liste_;
    Leseart art_;
};

// The rows of a design as written: elements in container order, each wholly in one block.
struct Plan
{
    // Block 0 goes into the main row, block k into continuation row k. laengen runs in parallel
    // and holds the used bytes of the block with the same index.
    std::vector<std::unique_ptr<TLabelBlock>> bloecke;
    std::vector<int32_t> laengen;
    // The highest record number among the placeholders written, 0 without any; SaveLabel stores it
    // in the main row.
    int32_t dsAnzahl = 0;
    QString fehler;
};

// What is written of the container: enabled, unlocked elements that write a record.
std::vector<std::pair<TQvShape *, int32_t>> zuSchreiben(const TQvElementListe &liste)
{
    std::vector<std::pair<TQvShape *, int32_t>> v;
    auto mess = std::make_unique<TLabelBlock>();
    for (int32_t i = 0; i < liste.Count(); ++i) {
        TQvShape *el = liste.At(i);
        // Parts of a symbol are locked by CreateElement, so they do not become records of their
        // own here.
        if (!el->Enabled || el->gesperrt || el->Tag == kRahmenTag)
            continue;
        // Set back to 1 for each element, so the scratch block is reused and the cursor's advance
        // is the record's size: a cursor that ends at 41 means 40 bytes. One still at 1 means that
        // the element writes nothing and takes no record number.
        int32_t c = 1;
        el->Save(*mess, c, true);
        if (c > 1)
            v.emplace_back(el, c - 1);
    }
    return v;
}

// Spreads the measured elements over blocks in the given order. The sizes must match what Save
// writes below, since they alone decide whether a record still fits. With nummerieren set,
// Vorgaenger is changed in the elements themselves.
Plan plane(const std::vector<std::pair<TQvShape *, int32_t>> &elemente, bool nummerieren)
{
    Plan p;
    std::unordered_map<const TQvShape *, int32_t> nummer;
    // Numbers run from 1 in writing order, the same count that verknuepfe uses on its records when
    // the design is read.
    for (size_t i = 0; i < elemente.size(); ++i)
        nummer[elemente[i].first] = int32_t(i + 1);
    auto neuerBlock = [&p] {
        p.bloecke.push_back(std::make_unique<TLabelBlock>());
        p.bloecke.back()->fill(0);
        p.laengen.push_back(0);
    };
    // One block is there from the start, so a design without elements gives a single row of length
    // 0 and SaveLabel can take the front block without a check.
    neuerBlock();
    int32_t cursor = 1;
    for (const auto &[el, groesse] : elemente) {
        if (groesse > kLBBGroesse) {
            p.fehler = QStringLiteral("ein Element ist größer als ein Datenblock");
            return p;
        }
        if (nummerieren) {
            // A predecessor that is not written itself, for example a disabled or locked one, is
            // not in the map, and the element is stored with 0, without a link.
            const auto it = nummer.find(el->TCVorgaenger);
            el->Vorgaenger = it != nummer.end() ? it->second : 0;
        }
        // cursor - 1 bytes are in use. With 30 bytes left, a record of 40 closes this block at its
        // present length and starts the next one; the 30 bytes stay unused, because a record must
        // lie wholly in one block.
        if (cursor - 1 + groesse > kLBBGroesse) {
            p.laengen.back() = cursor - 1;
            neuerBlock();
            cursor = 1;
        }
        el->Save(*p.bloecke.back(), cursor, false);
        if (auto *ph = dynamic_cast<TQvPlatzhalter *>(el))
            p.dsAnzahl = std::max(p.dsAnzahl, ph->phDSNummer);
    }
    // The loop sets the length of a block only when it opens the next one, so the last block gets
    // its length here.
    p.laengen.back() = cursor - 1;
    return p;
}

// Null when there is no driver or no SQLite driver; the callers then write without a transaction
// of their own.
qdsql::Connection *verbindung(TdbProject &db)
{
    TdbTreiber *tr = db.getDB();
    return tr && tr->SqLiteTreiber ? tr->SqLiteTreiber->getConnection() : nullptr;
}

// Continuation rows (g, n, k) for k = 1 ... of the plan; false when a row is not added.
bool schreibeFortsetzungen(TdbProject &db, const Plan &p, const QString &g, const QString &n)
{
    // Starts at 1 because block 0 belongs to the main row, which is written separately.
    for (size_t k = 1; k < p.bloecke.size(); ++k) {
        // Clears the row buffer for each row, so a continuation row does not carry the main row's
        // settings along.
        db.Clear();
        db.setGruppe(g);
        db.setName(n);
        db.setlfdNummer(int32_t(k));
        db.setLBB(*p.bloecke[k]);
        db.setLBlockgroesse(p.laengen[k]);
        if (!db.Add(QStringLiteral("SaveLabel")))
            return false;
    }
    return true;
}

// Why a save failed, in German words: the cause the database named (a full disk first), else
// the step that failed; the engine's own text goes to the protocol only.
QString speicherFehler(const qddata::DbMeldungenHalten &meldungen, const QString &ausnahme,
                       const QString &schritt)
{
    if (const QString grund = meldungen.grund(); !grund.isEmpty())
        return grund;
    if (const QString e = qdsql::erklaerungIn(ausnahme); !e.isEmpty())
        return Sprachtext(e);
    // SaveLabel throws the step's own text when a call returned false. Such a text holds nothing
    // new and is not logged; a different one comes from the database.
    if (ausnahme != schritt)
        Protokoll(QStringLiteral("Label speichern: ") + ausnahme);
    // The step is empty when opening the transaction or the commit failed, hence the general
    // sentence.
    return schritt.isEmpty() ? QStringLiteral("die Datenbank meldet einen Schreibfehler") : schritt;
}

// Damaged labels already reported, by group and name: a print run or a list of thumbnails
// loads the same design many times.
QSet<QString> &gemeldeteSchaeden()
{
    // ladeLabel adds a key when it reports damage; a sound load or a successful save takes it out,
    // so damage that comes back later is reported again.
    static QSet<QString> s;
    return s;
}

QString labelSchluessel(const QString &g, const QString &n)
{
    // The line break keeps the two parts apart: without it, group AB with name C and group A with
    // name BC would share one key.
    return g.left(kGruppeLaenge) + QLatin1Char('\n') + n.left(kNameLaenge);
}

QString labelText(const QString &g, const QString &n)
{
    return QStringLiteral("„") + g.trimmed() + QLatin1Char('/') + n.trimmed() + QStringLiteral("“");
}

} // namespace

qdbase::Seam<void(const QString &, const QString &)> &LabelMeldung()
{
    // Built on the first call and kept for the whole run; the message box is the handler until
    // another one is set.
    static qdbase::Seam<void(const QString &, const QString &)> seam(
        [](const QString &ueberschrift, const QString &text) {
            oMessages().qvHinweis(QStringLiteral("Label"), ueberschrift, text, false);
        });
    return seam;
}

qdbase::Seam<void(const QString &, const QString &)> &LabelFehler()
{
    static qdbase::Seam<void(const QString &, const QString &)> seam(
        [](const QString &ueberschrift, const QString &text) {
            oMessages().qvFehler(ueberschrift.isEmpty() ? text
                                                        : ueberschrift + QStringLiteral(": ") + text);
        });
    return seam;
}

qdbase::Seam<bool(TQvContainer &, TdbQSO *, TdbProject &)> &VorlagenWahl()
{
    // Has no default handler: GetVorlage returns at once while none is set.
    static qdbase::Seam<bool(TQvContainer &, TdbQSO *, TdbProject &)> seam;
    return seam;
}

TLabelBlattFkt &LabelBlattFkt()
{
    // One object for all callers, so a design held by HalteEntwurf is seen by every load that goes
    // through it.
    static TLabelBlattFkt fkt;
    return fkt;
}

// ---------------------------------------------------------------- factory

std::unique_ptr<TQvShape> TLabelBlattFkt::CreateElement(char was, char zusatz, TQvContainer &AOwner,
                                                        int32_t x, int32_t y, bool MitLaden,
                                                        TdbProjectBase *dbLabel, TdbQSO *dbQSO,
                                                        int32_t &AktIndex, TQvShape *aSymbol,
                                                        const TLabelBlock *LBB, int32_t MaxIndex)
{
    TQvContainer *o = &AOwner;
    std::unique_ptr<TQvShape> el;
    switch (was) {
    case kTypTextfeld:
        el = std::make_unique<TqvTextfeld>(o, x, y);
        break;
    case kTypKreis: {
        auto c = std::make_unique<TqvCircle>(o, x, y);
        // zusatz picks the variant of a newly drawn element, here the circle with K; below, P, R
        // and D do the same for polygon, rounded rectangle and query text.
        if (!MitLaden)
            c->istkreis = zusatz == 'K';
        el = std::move(c);
        break;
    }
    case kTypHilfsLinie:
        el = std::make_unique<TQvHilfsLinie>(o, x, y, -1);
        break;
    case kTypLinie:
        el = std::make_unique<TQvLinie>(o, x, y);
        break;
    case kTypRotLab:
        el = std::make_unique<TQvRotLab>(o, x, y);
        break;
    case kTypPolyLinie: {
        auto pl = std::make_unique<TQvPolyLinie>(o, x, y);
        if (!MitLaden)
            pl->IstPolygon = zusatz == 'P';
        el = std::move(pl);
        break;
    }
    case kTypRechteck: {
        auto r = std::make_unique<TqvRect>(o, x, y);
        if (!MitLaden)
            r->istrund = zusatz == 'R';
        el = std::move(r);
        break;
    }
    case kTypSpule:
        el = std::make_unique<TQvSpule>(o, x, y);
        break;
    case kTypText: {
        auto t = std::make_unique<TQvLabel>(o, x, y);
        if (!MitLaden) {
            t->DialogText = zusatz == 'D';
            if (t->DialogText) {
                t->Setcaption(QStringLiteral("Abfrage|"));
                t->AnpassungCaption();
            }
        }
        el = std::move(t);
        break;
    }
    case kTypWelle:
        el = std::make_unique<TqvWelle>(o, x, y);
        break;
    case kTypSymbol:
        el = std::make_unique<TQvSymbol>(o, x, y);
        break;
    case kTypKKreuz:
        el = std::make_unique<TqvKKreuz>(o, x, y);
        break;
    default:
        // Placeholders and pictures also end here, as they have no case above; EntwurfLeser
        // creates those itself.
        return nullptr;
    }
    // Guide lines show on the editor's sheet alone; DrawLabel skips invisible elements and so
    // leaves them out.
    if (was == kTypHilfsLinie && AOwner.ContainerArt() != TQvContainerArt::Blatt)
        el->Visible = false;
    // A new element is handed back marked and is not yet in the owner's list; adding it is up to
    // the caller.
    if (!MitLaden) {
        if (was != kTypHilfsLinie) {
            el->SetMarkiert(true);
            el->_EnableEcken(false);
        }
        return el;
    }
    if (!LBB)
        return nullptr;
    // The element is part of a symbol: it is locked and tied to that symbol before it loads, and
    // zuSchreiben passes it over when the design is saved.
    if (aSymbol) {
        el->gesperrt = true;
        el->parentsymbol = aSymbol;
        return el->Load(*LBB, AktIndex, MaxIndex, dbLabel, dbQSO) ? std::move(el) : nullptr;
    }
    el->beimladen = true;
    const bool ok = el->Load(*LBB, AktIndex, MaxIndex, dbLabel, dbQSO);
    el->beimladen = false;
    // A failed load frees the element here and gives null, while AktIndex stays where Load left
    // it.
    return ok ? std::move(el) : nullptr;
}

// ---------------------------------------------------------------- chains

void TLabelBlattFkt::AnpassungNachfolger(TQvContainer &AOwner)
{
    const TQvElementListe *liste = AOwner.ElementListe();
    if (!liste)
        return;
    for (int32_t i = 0; i < liste->Count(); ++i) {
        TQvShape *el = liste->At(i);
        // A link to an element that has left the list is cut before it is used. hatvorgaenger then
        // serves as a mark for the passes below: true means still waiting to be placed.
        if (el->TCVorgaenger && liste->IndexOf(el->TCVorgaenger) < 0)
            el->TCVorgaenger = nullptr;
        el->hatvorgaenger = el->TCVorgaenger != nullptr;
    }
    const double abstand = AOwner.ContainerArt() == TQvContainerArt::VorschauZelle
                               ? kKettenAbstandZelle
                               : kKettenAbstand;
    // Repeats until a pass moves nothing. For a chain A, B, C listed backwards, the first pass
    // skips C because B still waits, and places B; the second places C; the third finds nothing
    // left. Elements linked in a ring wait for each other, are not moved, and do not keep the loop
    // going.
    for (bool bewegt = true; bewegt;) {
        bewegt = false;
        for (int32_t i = 0; i < liste->Count(); ++i) {
            TQvShape *el = liste->At(i);
            TQvShape *p = el->TCVorgaenger;
            if (!el->hatvorgaenger || !p || p->hatvorgaenger)
                continue;
            // Puts the left edge one gap to the right of the predecessor and lines up the lower
            // edges. With the predecessor's right edge at 50 mm, a gap of 1 and the element's left
            // edge at 20, dx is 31.
            const double dx = p->Rechts().mm() + abstand - el->Links().mm();
            const double dy = p->Unten().mm() - el->Unten().mm();
            el->Verschiebe(el->Konvmm2Pix(Length::fromMm(dx), true, true, true),
                           el->Konvmm2Pix(Length::fromMm(dy), false, true, true), false, false);
            // The element now stands in its final place, so its own successor may follow, even
            // later in the same pass.
            el->hatvorgaenger = false;
            if (auto *img = dynamic_cast<TQvImage *>(el))
                img->geaendert = true;
            bewegt = true;
        }
    }
}

// ---------------------------------------------------------------- saving

QByteArray TLabelBlattFkt::EntwurfDaten(TQvContainer &Blatt)
{
    const TQvElementListe *liste = Blatt.ElementListe();
    if (!liste)
        return {};
    // Uses the same selection and layout as SaveLabel, so the bytes are those a save would write.
    // Like a save, it renumbers Vorgaenger in the elements.
    const Plan p = plane(zuSchreiben(*liste), true);
    QByteArray r;
    for (size_t k = 0; k < p.bloecke.size(); ++k)
        r.append(reinterpret_cast<const char *>(p.bloecke[k]->data()),
                 std::clamp<qsizetype>(p.laengen[k], 0, kLBBGroesse));
    return r;
}

bool TLabelBlattFkt::SaveLabel(TQvContainer &Blatt, TdbProject &dbLabel, TQvBlatt *editor,
                               QString *grund)
{
    const QString g = dbLabel.Gruppe();
    const QString n = dbLabel.Name();
    const TQvElementListe *liste = Blatt.ElementListe();
    QString fehler;
    // On a continuation row the main row is loaded with its stored settings; the buffer is kept
    // only in the other branch, where it already holds the main row.
    if (dbLabel.lfdNummer() != 0) {
        if (!dbLabel.FindeGruppeName(g, n, 0))
            fehler = QStringLiteral("die Hauptzeile fehlt");
    } else {
        // The row is found again, so that a save after one that failed (whose database could
        // not be read meanwhile) writes it; the settings being edited stay in the buffer.
        const TRecLabel bearbeitet = dbLabel.neuRecLabel;
        if (!dbLabel.FindeGruppeName(g, n, 0))
            fehler = QStringLiteral("die Hauptzeile fehlt");
        dbLabel.neuRecLabel = bearbeitet;
    }
    Plan p;
    if (!liste) {
        fehler = QStringLiteral("keine Elemente");
    } else if (fehler.isEmpty()) {
        for (int32_t i = 0; i < liste->Count(); ++i) {
            TQvShape *el = liste->At(i);
            // A deleted predecessor must not be followed by the chain, so the link is cut in the
            // element itself and not just in the stored number.
            if (el->TCVorgaenger && liste->IndexOf(el->TCVorgaenger) < 0)
                el->TCVorgaenger = nullptr;
        }
        p = plane(zuSchreiben(*liste), true);
        fehler = p.fehler;
    }

    // Taken after the main row was found and before block, length and record count are set, so a
    // failure can bring back the edited settings without the new design data.
    const TRecLabel vorher = dbLabel.neuRecLabel;
    // The table layer's own messages are held back: a failed save is told in one message,
    // with the cause in plain words and without the engine's text.
    qddata::DbMeldungenHalten meldungen;
    if (fehler.isEmpty()) {
        // The step that failed, in words; a database error names its cause instead.
        QString schritt;
        try {
            qdsql::Connection *con = verbindung(dbLabel);
            std::unique_ptr<qdsql::Transaction> t;
            // t lives inside the try block: a throw destroys it without a commit before the
            // handler runs.
            if (con)
                t = std::make_unique<qdsql::Transaction>(*con);
            dbLabel.setLBB(*p.bloecke.front());
            dbLabel.setLBlockgroesse(p.laengen.front());
            dbLabel.setDSAnzahl(p.dsAnzahl);
            schritt = QStringLiteral("die Hauptzeile wurde nicht geschrieben");
            // A false result is turned into an exception, so refused writes and database errors
            // leave by the same way.
            if (!dbLabel.Change(eDBChangeStd, QStringLiteral("SaveLabel")))
                throw qdsql::DbError(schritt);
            // Every continuation row of the name goes, also those behind a gap.
            for (int32_t k : zeilenVon(dbLabel, g, n)) {
                schritt = QStringLiteral("Fortsetzungszeile %1 wurde nicht gelöscht").arg(k);
                // Row 0 was just written and stays. All other rows go, since the new design may
                // need fewer of them than the old one and leftovers would be read as part of it.
                if (k != 0 && (!dbLabel.FindeGruppeName(g, n, k) || !dbLabel.Loesche()))
                    throw qdsql::DbError(schritt);
            }
            schritt = QStringLiteral("eine Fortsetzungszeile wurde nicht geschrieben");
            if (!schreibeFortsetzungen(dbLabel, p, g, n))
                throw qdsql::DbError(schritt);
            // From here on only the commit can fail, and that must not be blamed on the last step.
            schritt.clear();
            if (t)
                t->commit();
        } catch (const std::exception &ex) {
            fehler = speicherFehler(meldungen, QString::fromUtf8(ex.what()), schritt);
        }
    }
    // Deleting and adding rows moved the current row. This comes before the buffer is restored,
    // because finding the row loads the stored settings.
    dbLabel.FindeGruppeName(g, n, 0);
    if (!fehler.isEmpty()) {
        meldungen.verwerfen();
        // The settings being edited stay in the row buffer; the stored design is the old one.
        dbLabel.neuRecLabel = vorher;
        // A caller that passes grund gets the reason there and shows it itself; no message appears
        // in that case.
        if (grund) {
            *grund = fehler;
            return false;
        }
        LabelMeldung()(QStringLiteral("Label nicht gespeichert"),
                       QStringLiteral("Das Label %1 konnte nicht gespeichert werden (%2). Das "
                                      "bisher gespeicherte Label bleibt erhalten.")
                           .arg(labelText(g, n), qdbase::grundImSatz(fehler)));
        return false;
    }
    meldungen.weitergeben();
    // The design was written anew, so damage found in it later counts as new and is reported.
    gemeldeteSchaeden().remove(labelSchluessel(g, n));
    if (editor)
        editor->SetGeaendertVermerk(false);
    return true;
}

// ---------------------------------------------------------------- loading

struct TLabelBlattFkt::GehaltenerEntwurf
{
    // Compared by address to see whether a load uses the same table object; it is not read
    // through.
    const TdbProject *label = nullptr;
    QString gruppe, name;
    blattentwurf::Entwurf entwurf;
};

void TLabelBlattFkt::HalteEntwurf(TdbProject &dbLabel)
{
    auto h = std::make_shared<GehaltenerEntwurf>();
    h->label = &dbLabel;
    h->gruppe = dbLabel.Gruppe();
    h->name = dbLabel.Name();
    // A picture of the rows at this moment: loads that use it do not see later changes to the
    // table until the design is held again or let go.
    h->entwurf = leseEntwurf(dbLabel, h->gruppe, h->name);
    gehalten_ = std::move(h);
}

void TLabelBlattFkt::VergissEntwurf()
{
    gehalten_.reset();
}

TLadeErgebnis TLabelBlattFkt::LoadLabel(TQvContainer &AOwner, TdbQSO *dbQSO, TdbProject &dbLabel,
                                        bool druck, TQvBlatt *editor)
{
    // Reports damage to the user; DrawLabel calls ladeLabel directly with reporting off.
    return ladeLabel(AOwner, dbQSO, dbLabel, druck, editor, true);
}

TLadeErgebnis TLabelBlattFkt::ladeLabel(TQvContainer &AOwner, TdbQSO *dbQSO, TdbProject &dbLabel,
                                        bool druck, TQvBlatt *editor, bool melden)
{
    std::unique_ptr<TdbQSO> eigene;
    // A preview called without a QSO shows the first one of the label's print list. The table
    // object is owned here and goes when the function returns.
    if (!dbQSO && AOwner.IstVorschau()) {
        eigene = std::make_unique<TdbQSO>(&dbLabel, eLbQSO, eDBFlushNein, eTreiberSQLite, false);
        eigene->Erste(1, eDBLimit1);
        dbQSO = eigene.get();
    }
    const QString g = dbLabel.Gruppe();
    const QString n = dbLabel.Name();
    // The reading below moves the row and its index; ResetLogIndexe takes the saved state back
    // once the main row is current again.
    dbLabel.SaveLogIndexe();
    leereOwner(AOwner);

    // A design held for a print run is read from memory while the row stays on it.
    const bool gehalten = gehalten_ && gehalten_->label == &dbLabel && gehalten_->gruppe == g &&
                          gehalten_->name == n && dbLabel.lfdNummer() == 0;
    Entwurf gelesen;
    if (!gehalten)
        gelesen = leseEntwurf(dbLabel, g, n);
    // A reference, so a held design is parsed straight from its rows for each card without copying
    // the blocks. Damage noted by the parser stays in it for the next load.
    Entwurf &e = gehalten ? gehalten_->entwurf : gelesen;
    EntwurfLeser leser(*this, AOwner, Leseart::Label);
    leser.quelle = &dbLabel;
    leser.label = &dbLabel;
    leser.qso = dbQSO;
    leser.lies(e);
    leser.verknuepfe();
    // With a held design the table was not read, and the row is sought again only if filling the
    // elements moved it. This saves a search per card.
    if (!gehalten || !gleicherEntwurf(dbLabel, g, n) || dbLabel.lfdNummer() != 0)
        dbLabel.FindeGruppeName(g, n, 0);
    dbLabel.ResetLogIndexe();

    const bool beschaedigt = !e.schaden.isEmpty();
    // A relocated picture is written back into the design only from the editor's sheet, and
    // never over a damaged design.
    if (leser.bildgeaendert && !beschaedigt && editor && &AOwner == editor) {
        // SaveLabel moves the row and works on the index, so the main row is found and the index
        // reset once more.
        SaveLabel(AOwner, dbLabel, editor);
        dbLabel.FindeGruppeName(g, n, 0);
        dbLabel.ResetLogIndexe();
    }
    if (editor)
        editor->SetGeaendertVermerk(false);
    // Asked only while printing, after all elements are in place; texts that already have their
    // replacement are passed over.
    if (leser.dialogTexte && druck && AOwner.ContainerArt() == TQvContainerArt::VorschauZelle) {
        const TQvElementListe *l = AOwner.ElementListe();
        for (int32_t i = 0; l && i < l->Count(); ++i)
            if (auto *t = dynamic_cast<TQvLabel *>(l->At(i)); t && t->DialogText && !t->ersetzt)
                t->AbfrageDialogText(&dbLabel);
    }
    const QString schluessel = labelSchluessel(g, n);
    // Comes before the damage check because an unreadable design carries a damage text too. The
    // table layer has already spoken, so only the protocol gets a line.
    if (e.unlesbar)
        Protokoll(QStringLiteral("Label nicht lesbar: ") + labelText(g, n));
    else if (!beschaedigt)
        gemeldeteSchaeden().remove(schluessel);
    else if (melden && !gemeldeteSchaeden().contains(schluessel)) {
        // Entered only when the message is really shown: damage met with melden off is still
        // reported by the next LoadLabel.
        gemeldeteSchaeden().insert(schluessel);
        LabelMeldung()(QStringLiteral("Label beschädigt"),
                       QStringLiteral("Das Label %1 ist beschädigt: %2. Es wurde geladen, soweit "
                                      "es lesbar ist.")
                           .arg(labelText(g, n), e.schaden));
    }
    // An unreadable design also counts as damaged, as leseEntwurf notes a missing main row for it.
    return beschaedigt ? TLadeErgebnis::Beschaedigt : TLadeErgebnis::Geladen;
}

// ---------------------------------------------------------------- temporary copies

bool TLabelBlattFkt::SaveLabelTemp(TQvBlatt &Blatt, uint8_t Nr, bool Nurmarkiert)
{
    std::vector<std::pair<TQvShape *, int32_t>> elemente;
    bool nummerieren = true;
    if (Nurmarkiert) {
        std::vector<TQvShape *> wahl;
        // The marked elements are copied, or the active one when nothing is marked. With neither,
        // the copy becomes a single empty row.
        if (TqvMark *m = Blatt.Markierung(); m && !m->MarkerList.empty())
            wahl.assign(m->MarkerList.begin(), m->MarkerList.end());
        else if (TQvShape *a = Blatt.Aktelement())
            wahl.push_back(a);
        auto mess = std::make_unique<TLabelBlock>();
        // Unlike zuSchreiben, this takes disabled and locked elements as well, as long as they
        // write a record.
        for (TQvShape *el : wahl) {
            int32_t c = 1;
            el->Save(*mess, c, true);
            if (c > 1)
                elemente.emplace_back(el, c - 1);
        }
        nummerieren = false;
    } else {
        elemente = zuSchreiben(Blatt.Elemente);
    }
    Plan p = plane(elemente, nummerieren);
    if (!p.fehler.isEmpty())
        return false;
    TdbProject tmp(eProjectLabelTemp, Nr, eDBFlushNein, eTreiberSQLite);
    try {
        qdsql::Connection *con = verbindung(tmp);
        std::unique_ptr<qdsql::Transaction> t;
        if (con)
            t = std::make_unique<qdsql::Transaction>(*con);
        // Emptied inside the transaction, so the removal of the previous copy and the new rows are
        // committed together.
        tmp.LeereTabelle(false);
        for (size_t k = 0; k < p.bloecke.size(); ++k) {
            tmp.Clear();
            tmp.setlfdNummer(int32_t(k));
            tmp.setLBB(*p.bloecke[k]);
            tmp.setLBlockgroesse(p.laengen[k]);
            if (!tmp.Add(QStringLiteral("SaveLabelTemp")))
                return false;
        }
        if (t)
            t->commit();
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

void TLabelBlattFkt::LoadLabelTemp(TdbProject *dbLabel, uint8_t Nr, TQvContainer &AOwner,
                                   bool Ueberschreiben, TdbQSO *dbQSO, TQvBlatt *editor)
{
    TdbProject tmp(eProjectLabelTemp, Nr, eDBFlushNein, eTreiberSQLite);
    Entwurf e = leseTempTabelle(tmp);
    // Means that the table has no row at all. It is checked before the owner is emptied, so the
    // elements on the sheet stay when there is nothing to load.
    if (e.zeilen.empty()) {
        if (Ueberschreiben && editor)
            oMessages().qvHinweis(QStringLiteral("Label laden"), QStringLiteral("Label ist leer"),
                                  QStringLiteral("Das Label enthält keine Elemente."), false);
        return;
    }
    if (Ueberschreiben)
        leereOwner(AOwner);
    // Link numbers count the records of the copy, also when it is added to other elements.
    EntwurfLeser leser(*this, AOwner, Leseart::Temp);
    leser.quelle = &tmp;
    // Placeholders take their values from the real label, as the temporary row holds nothing but
    // number, block and length.
    leser.label = dbLabel;
    leser.qso = dbQSO;
    leser.lies(e);
    leser.verknuepfe();
    if (editor && &AOwner == editor)
        editor->SetGeaendertVermerk(false);
}

// ---------------------------------------------------------------- templates

void TLabelBlattFkt::LoadVorlage(TQvContainer &AOwner, bool MitBeispiel, TdbQSO *dbQSO,
                                 TdbProject &dbVorlage, TQvBlatt *editor)
{
    // With an editor given, AOwner is ignored. The elements are added to what the sheet holds,
    // since nothing is removed first.
    TQvContainer &owner = editor ? *editor : AOwner;
    const QString g = dbVorlage.Gruppe();
    const QString n = dbVorlage.Name();
    dbVorlage.SaveLogIndexe();
    Entwurf e = leseEntwurf(dbVorlage, g, n);
    EntwurfLeser leser(*this, owner, Leseart::Vorlage);
    leser.quelle = &dbVorlage;
    leser.label = &dbVorlage;
    leser.qso = dbQSO;
    leser.mitBeispiel = MitBeispiel;
    leser.lies(e);
    dbVorlage.FindeGruppeName(g, n, 0);
    dbVorlage.ResetLogIndexe();
    if (editor)
        editor->SetGeaendertVermerk(false);
}

void TLabelBlattFkt::GetVorlage(TQvBlatt &editor, TdbQSO *dbQSO)
{
    TdbProject vorlagen(eProjectLabelVorlage, 0, eDBFlushNein, eTreiberSQLite);
    auto &wahl = VorlagenWahl();
    // The chooser leaves vorlagen on the row of the chosen template; false means that none was
    // taken, and the sheet stays as it is.
    if (!wahl || !wahl(editor, dbQSO, vorlagen))
        return;
    // Copied beforehand, because loading moves the row and the names are needed afterwards to
    // delete the copy.
    const QString g = vorlagen.Gruppe();
    const QString n = vorlagen.Name();
    LoadVorlage(editor, false, dbQSO, vorlagen, &editor);
    // The temporary copy goes with all its rows.
    LoescheTempVorlage(vorlagen, g, n);
}

bool TLabelBlattFkt::LoescheLabel(TdbProject &db, const QString &Gruppe, const QString &Name)
{
    // All rows go, or none: a write that fails midway leaves the design whole.
    try {
        qdsql::Connection *con = verbindung(db);
        std::unique_ptr<qdsql::Transaction> t;
        if (con)
            t = std::make_unique<qdsql::Transaction>(*con);
        // Once false it stays false. The loop still tries the remaining rows, but the commit is no
        // longer reached.
        bool alle = true;
        int32_t notiz = 0;
        for (int32_t k : zeilenVon(db, Gruppe, Name)) {
            if (!db.FindeGruppeName(Gruppe, Name, k)) {
                alle = false;
                continue;
            }
            // The number of the note stands in the main row and must be read before that row is
            // deleted; without a main row it stays 0.
            if (k == 0)
                notiz = db.RefNotiz();
            if (!db.Loesche())
                alle = false;
        }
        // The note goes with the rows, in the same commit.
        if (!alle || !db.LoescheNotiz(notiz))
            return false;
        if (t)
            t->commit();
        return true;
    } catch (const std::exception &ex) {
        Protokoll(QStringLiteral("Label löschen: ") + QString::fromUtf8(ex.what()));
        return false;
    }
}

// ---------------------------------------------------------------- pictures of a design

bool TLabelBlattFkt::DrawLabel(TQvLabelPanel &Labelblatt, QSize Labeluntergrund, QImage &AImage,
                               QRect &bildRect, const QRect &posrect, TdbQSO *dbQSO,
                               TdbProject &dbLabel, int32_t ppi)
{
    TVorschauGroesse vg;
    // Works out the panel size and scale for the requested resolution; on failure neither the
    // panel nor the picture has been changed.
    if (!ResizeUndZeichne_LabelvorschaupanelUndUntergrund(&dbLabel, QString(), QString(), 0, 0, 0,
                                                          0, 0, ppi, Labeluntergrund, vg))
        return false;
    // A label with two pictures and neither stock nor card gets a grey line down the middle.
    const bool falz = dbLabel.EMailTyp() == kEMailZweiBilder && dbLabel._Etikette().isEmpty() &&
                      dbLabel._Karte().isEmpty();
    // The panel is borrowed: size and scale are set for this picture and put back at the end. They
    // must be set before loading, as the elements are created for the panel's scale.
    const int32_t altW = Labelblatt.Width, altH = Labelblatt.Height;
    const double altDpix = Labelblatt.dpix;
    Labelblatt.Width = vg.panel.width();
    Labelblatt.Height = vg.panel.height();
    Labelblatt.dpix = vg.dpix;
    const int32_t w = Labelblatt.Width, h = Labelblatt.Height;
    // Centres the picture in posrect: 300 by 200 pixels in a rectangle of 400 by 300 at 0,0 gives
    // the corner 50,50.
    bildRect = QRect(posrect.left() + (posrect.width() - w) / 2,
                     posrect.top() + (posrect.height() - h) / 2, w, h);
    // Without a message and without an editor: a list of small pictures would otherwise open a
    // message for a damaged design while it is painting.
    ladeLabel(Labelblatt, dbQSO, dbLabel, false, nullptr, false);
    // A placeholder's box was measured on the designer's screen: at this picture's scale its
    // text may be a few pixels wider and would break into a line of its own.
    for (int32_t i = 0; i < Labelblatt.Elemente.Count(); ++i)
        if (auto *ph = dynamic_cast<TQvPlatzhalter *>(Labelblatt.Elemente.At(i)))
            ph->AnpassungCaption();
    // At least one pixel each way, because a QImage of width or height 0 is null and cannot be
    // painted on.
    QImage bild(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    bild.fill(Qt::white);
    {
        // The inner block ends the painter before the picture is handed out.
        QPainter p(&bild);
        for (int32_t i = 0; i < Labelblatt.Elemente.Count(); ++i)
            if (Labelblatt.Elemente.At(i)->Visible)
                Labelblatt.Elemente.At(i)->ZeichneBild(p);
        if (falz) {
            p.setPen(QPen(QColor(128, 128, 128), 2));
            const int32_t x = int32_t(std::nearbyint(w / 2.0));
            p.drawLine(x, 0, x, h);
        }
    }
    // Frees the elements before the panel gets its old scale back, since they were laid out for
    // the temporary one.
    Labelblatt.Elemente.Clear();
    Labelblatt.Width = altW;
    Labelblatt.Height = altH;
    Labelblatt.dpix = altDpix;
    AImage = bild;
    return true;
}

} // namespace qdlabel
