/*
 * Does the work behind entering label stock: sheet sizes from a format index, correction of typed
 * measures, the catalogue import, the selection lists and two painted previews. Measures are
 * centimetres, and each preview derives one scale in pixels per centimetre from them.
 * BerechneBlattBreiteHoehe supplies the sheet size to both previews; it and CheckUndKorrektur may
 * change the record they are given, while the previews work on a copy. Note that eAnzZeile_b
 * counts the labels across and eAnzSpalte_b those down the sheet.
 */
#include "label/formats/LabelEtikettenEingFkt.h"

#include "base/DateiOhneLink.h"
#include "base/Dienst.h"
#include "base/Runden.h"
#include "base/Sprache.h"
#include "base/oStrings.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/dbEtikKarte.h"
#include "data/oSetups.h"
#include "platform/codepage.h"
#include "projects/dbProjectTabelle.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>

// Null until startLabelEtikettenEingFkt has run.
TLabelEtikettenEingFkt *oLabelEtikettenEingFkt = nullptr;

namespace {

// One fixed sheet: its UTF-8 caption and its size in centimetres, width first.
struct BlattFormat
{
    const char *text;
    double breite, hoehe;
    // True when the caption goes through the translation; the others are shown as they stand.
    bool sprachtext;
};

// Sheet formats 0 to 8 in the order of their index.
constexpr BlattFormat kFesteFormate[] = {
    {"USLetter (8,5 x 11 in)", 21.59, 27.94, false},
    {"USLetter Querformat (11 x 8,5 in)", 27.94, 21.59, true},
    {"A4 (210 x 297 mm)", 21, 29.7, false},
    {"A4 Querformat (297 x 210 mm)", 29.7, 21, true},
    {"A5 (148 x 210 mm)", 14.8, 21, false},
    {"A5 Querformat (210 x 148 mm)", 21, 14.8, true},
    {"B5 (182 x 257 mm)", 18.2, 25.7, false},
    {"B5 Querformat (257 x 182 mm)", 25.7, 18.2, true},
    {"Mini (4,25 x 5 in)", 10.795, 12.7, false},
};

// The catalogue file the label-stock screen imports from the working folder.
const QString kKatalogDatei = QStringLiteral("Etiketten_neu.csv");
// Fields a catalogue line has in all; the first eleven must be there.
constexpr int kKatalogFelder = 15;
// The last required field, index 10, is the sheet format. Sheet size and the two diameters, index
// 11 to 14, may be missing.
constexpr int kKatalogPflichtFelder = 11;
constexpr int kMaxFeldLaenge = 255;

// Splits a catalogue line into its fields; missing trailing fields are empty.
QStringList katalogFelder(const QString &zeile, int &vorhanden)
{
    // A plain split without quoting: a semicolon inside a name would shift all fields behind it.
    QStringList f = zeile.split(QLatin1Char(';'));
    // Taken before the filling below, so that the caller can still tell a short line: "A;B;1"
    // reports 3 although the list has 15 entries.
    vorhanden = int(f.size());
    for (QString &s : f)
        s.truncate(kMaxFeldLaenge);
    // Guarantees that every index up to 14 can be read. Surplus fields stay in the list and are
    // not used.
    while (f.size() < kKatalogFelder)
        f << QString();
    return f;
}

} // namespace

// Index 2, for instance, gives 21 by 29.7. For an index outside the table both outputs keep their
// values, which BerechneBlattBreiteHoehe relies on to try its own formats next.
bool FesteBlattGroesse(int index, double &breite, double &hoehe)
{
    if (index < 0 || index >= int(std::size(kFesteFormate)))
        return false;
    breite = kFesteFormate[index].breite;
    hoehe = kFesteFormate[index].hoehe;
    return true;
}

namespace qdlabel {

void startLabelEtikettenEingFkt()
{
    qdbase::starteDienst(oLabelEtikettenEingFkt);
}

void stopLabelEtikettenEingFkt()
{
    qdbase::stoppeDienst(oLabelEtikettenEingFkt);
}

// Line numbers in the import messages are positions in this list, so blank lines inside the file
// are kept.
QStringList katalogZeilen(const QByteArray &inhalt)
{
    QString text;
    // Recognised by the byte order mark; a file without one, even if it is UTF-8, is read in the
    // ANSI code page.
    if (const auto kodierung = QStringConverter::encodingForData(inhalt)) {
        QStringDecoder d(*kodierung, QStringDecoder::Flag::Stateless);
        text = d(inhalt);
        // A mark left in the text would become part of the first line's group name.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
    } else {
        text = qdplatform::ansiToUnicode(inhalt);
    }
    // The pair has to go first. Replacing single carriage returns before it would turn each
    // Windows line end into two and double the line numbers.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList z = text.split(QLatin1Char('\n'));
    // A closing line break leaves one empty entry behind, which is no line of the file. Empty
    // input ends as an empty list.
    if (!z.isEmpty() && z.last().isEmpty())
        z.removeLast();
    return z;
}

} // namespace qdlabel

// ---------------------------------------------------------------- sheet formats

void TLabelEtikettenEingFkt::ErstelleListeBlattformat(QStringList &liste, bool istCD) const
{
    // The position in the list is the index stored in the record, so this order must stay that of
    // kFesteFormate, with the two special formats behind it.
    for (const BlattFormat &f : kFesteFormate) {
        const QString t = QString::fromUtf8(f.text);
        liste << (f.sprachtext ? Sprachtext(t) : t);
    }
    liste << Sprachtext(QStringLiteral("endlos"));
    // For CDs the same index means one of four shapes, as zeichneCD and CheckUndKorrektur read it.
    // The whole list is replaced, including entries it had before the call.
    if (istCD) {
        liste.clear();
        liste << QStringLiteral("Standard-CD") << QStringLiteral("Mini-CD")
              << QStringLiteral("rechteckige Karten-CD") << QStringLiteral("halbrunde Karten-CD");
        return;
    }
    liste << Sprachtext(QStringLiteral("Etikettendrucker"));
}

// An index that is neither fixed nor one of the two special formats leaves breite and hoehe as
// they were, so callers set them beforehand.
void TLabelEtikettenEingFkt::BerechneBlattBreiteHoehe(TLabelEtikettenMasseRec &R, double &breite,
                                                      double &hoehe) const
{
    const int i = R.eFormatBlatt_itemindex;
    if (FesteBlattGroesse(i, breite, hoehe))
        return;
    if (i == kBlattEndlos) {
        // Written back into the caller's record: continuous paper has at least one label across.
        if (R.eAnzZeile_b == 0)
            R.eAnzZeile_b = 1;
        // One label across of 9 with margin 0.5 gives 10. Three across at a pitch of 9.5 give 28.5
        // plus both margins, 29.5.
        breite = R.eAnzZeile_b == 1 ? R.eBreite_d + 2 * R.eLinkerRand_d
                                    : R.eAnzZeile_b * R.eHorizAbstand_d + 2 * R.eLinkerRand_d;
        // Continuous paper has no end of its own, so a constant stands in for the height.
        hoehe = kEndlosBlattHoehe;
    } else if (i == kBlattEtikettendrucker) {
        // On a label printer each label is its own sheet, without margins.
        breite = R.eBreite_d;
        hoehe = R.eHoeheADM_d;
    }
}

// The order counts: the CD shape may change width or height, and the pitches below are then fitted
// to the changed values.
void TLabelEtikettenEingFkt::CheckUndKorrektur(TLabelEtikettenMasseRec &R, bool senderIstHoehe,
                                               bool istcd) const
{
    if (istcd) {
        // A hole wider than the label is set to half the side it exceeds: 13 on a width of 12
        // becomes 6.
        if (R.eIDM_d > R.eBreite_d)
            R.eIDM_d = R.eBreite_d / 2;
        if (R.eIDM_d > R.eHoeheADM_d)
            R.eIDM_d = R.eHoeheADM_d / 2;
        const int i = R.eFormatBlatt_itemindex;
        // Shapes 0 and 1 are discs and need equal sides; shape 3 may be wider than high but not
        // the reverse.
        if ((i == 3 && R.eHoeheADM_d > R.eBreite_d) ||
            ((i == 0 || i == 1) && R.eHoeheADM_d != R.eBreite_d)) {
            // The field just edited wins and the other side follows. For shape 3 with height 9 and
            // width 8, both become 9 if the height was entered, otherwise both become 8.
            if (senderIstHoehe)
                R.eBreite_d = R.eHoeheADM_d;
            else
                R.eHoeheADM_d = R.eBreite_d;
        }
    }
    // A pitch smaller than the label would make neighbours overlap, so it is raised to the label's
    // size.
    if (R.eHoeheADM_d > R.eVertAbstand_d)
        R.eVertAbstand_d = R.eHoeheADM_d;
    if (R.eBreite_d > R.eHorizAbstand_d)
        R.eHorizAbstand_d = R.eBreite_d;
    // With a single label down there is no neighbour, and a larger pitch is dropped too. The same
    // holds across the sheet below.
    if (R.eAnzSpalte_b == 1)
        R.eVertAbstand_d = R.eHoeheADM_d;
    if (R.eAnzZeile_b == 1)
        R.eHorizAbstand_d = R.eBreite_d;
    if (R.eFormatBlatt_itemindex == kBlattEndlos && R.eAnzZeile_b == 0)
        R.eAnzZeile_b = 1;
}

// ---------------------------------------------------------------- catalogue import

TEtikettenImport TLabelEtikettenEingFkt::einlesenetiketten()
{
    const QString datei = QDir::current().filePath(kKatalogDatei);
    // A missing file is no error here: the result stays empty.
    if (!QFile::exists(datei))
        return {};
    return einlesenetikettenDatei(datei);
}

// Faulty lines are skipped and reported one by one while the others are stored. Trouble with the
// file as a whole goes to dateiFehler instead.
TEtikettenImport TLabelEtikettenEingFkt::einlesenetikettenDatei(const QString &datei)
{
    TEtikettenImport r;
    // only a regular file: a pipe or a device in its place would hold the read forever
    QByteArray inhalt;
    if (const qdbase::Lesen l = qdbase::leseKleineDatei(datei, qdbase::kKleineTextdatei, inhalt);
        l != qdbase::Lesen::Ok) {
        // A missing file shows only in dateiGefunden; a file that is there but cannot be read also
        // gets a reason.
        if (l != qdbase::Lesen::Fehlt)
            r.dateiFehler = qdbase::kleineDateiGrund(datei, l);
        return r;
    }
    r.dateiGefunden = true;
    const QStringList zeilen = qdlabel::katalogZeilen(inhalt);

    TdbEtikKarte t(eLabelEtiketten, eTreiberSQLite);
    // One transaction for the whole file.
    t.StartCache(true);
    // Counts skipped lines as well, so that a message names the line as an editor shows it.
    int nr = 0;
    for (const QString &zeile : zeilen) {
        ++nr;
        int vorhanden = 0;
        const QStringList feld = katalogFelder(zeile, vorhanden);
        // Blank lines and lines without a group are passed over without a message.
        if (feld[0].isEmpty())
            continue;
        if (vorhanden < kKatalogPflichtFelder) {
            r.fehler << QStringLiteral("Zeile %1: nur %2 von mindestens %3 Feldern, "
                                       "die Zeile wurde nicht übernommen.")
                            .arg(nr)
                            .arg(vorhanden)
                            .arg(kKatalogPflichtFelder);
            continue;
        }
        double zahl[kKatalogFelder] = {};
        bool ok = true;
        // Starts behind group and name and stops at the first bad field, so a line gives at most
        // one message of this kind.
        for (int i = 2; i < kKatalogFelder && ok; ++i) {
            // The two label counts and the sheet format are whole numbers stored in a byte; the
            // remaining fields are decimal measures.
            if (i == 4 || i == 5 || i == 10) {
                try {
                    zahl[i] = feld[i].isEmpty() ? 0 : uint8_t(oStrings().StrToInt(feld[i]));
                } catch (const EConvertError &) {
                    ok = false;
                }
            } else {
                try {
                    zahl[i] = oStrings().StrToFloat(feld[i]);
                } catch (const EConvertError &) {
                    ok = false;
                }
            }
            // Field numbers are told counting from 1: index 2 appears as field 3.
            if (!ok)
                r.fehler << QStringLiteral("Zeile %1: Feld %2 („%3“) ist keine Zahl, "
                                           "die Zeile wurde nicht übernommen.")
                                .arg(nr)
                                .arg(i + 1)
                                .arg(feld[i]);
        }
        // Leaves before the table is touched, so a line is taken over whole or not at all.
        if (!ok)
            continue;

        // Group and name together identify an entry. A hit makes it the current record, which
        // Change then overwrites.
        const bool vorhandenImKatalog = t.FindeGruppeName(feld[0], feld[1]);
        // Drops what the previous line left in the record, so that a new entry does not start with
        // values of another one.
        if (!vorhandenImKatalog)
            t.Clear();
        t.SetGruppe(feld[0]);
        t.SetName(feld[1]);
        t.SetBreite(zahl[2]);
        t.SetHoehe(zahl[3]);
        t.SetAnzVert(uint8_t(zahl[4]));
        t.SetAnzHoriz(uint8_t(zahl[5]));
        t.SetlRand(zahl[6]);
        t.SetoRand(zahl[7]);
        t.SethAbstand(zahl[8]);
        t.SetvAbstand(zahl[9]);
        t.SetFormatBlatt(uint8_t(zahl[10]));
        t.SetBlattBreite(zahl[11]);
        t.SetBlattHoehe(zahl[12]);
        t.SetIDM(zahl[13]);
        t.SetADM(zahl[14]);
        if (vorhandenImKatalog ? t.Change() : t.Add()) {
            // Only a stored line is counted, as changed or as new.
            ++(vorhandenImKatalog ? r.geaendert : r.neu);
        } else {
            r.fehler << QStringLiteral("Zeile %1: %2 %3 konnte nicht gespeichert werden.")
                            .arg(nr)
                            .arg(feld[0], feld[1]);
        }
    }
    // Rejected lines do not prevent this from storing the good ones; only a failure here discards
    // them all, and the counts go back to zero with them.
    if (!t.EndCache(true)) {
        // The transaction was not stored: nothing of the file arrived. That is no line of it.
        r.neu = 0;
        r.geaendert = 0;
        r.dateiFehler = QStringLiteral("Die Etiketten der Datei %1 konnten nicht gespeichert "
                                       "werden; der Etikettenkatalog bleibt, wie er war.")
                            .arg(datei);
    }
    return r;
}

// ---------------------------------------------------------------- lists

namespace {

// The lines of a catalogue and its own table: "G;" a group and "N;" each of its names, by key
// schluessel (only the groups, without the prefix, for nurGruppen); the own group last.
void formatListe(QStringList &liste, bool nurGruppen, enumEtikKarte katalog, enumEtikKarte eigen,
                 int32_t schluessel, QString (TLabelFkt::*uebersetze)(const QString &) const)
{
    // The member pointer selects the translation for stock or cards. Without the label service the
    // names appear as stored.
    const auto text = [uebersetze](const QString &s) {
        return oLabelFkt ? (oLabelFkt->*uebersetze)(s) : s;
    };
    const QString eigene = qdlabel::EigeneGruppe();
    {
        // The surrounding block closes the catalogue before the own table is opened.
        TdbEtikKarte t(katalog, eTreiberSQLite, TdbEtikKarte::Lesen::NurGefuellt);
        QString alt;
        bool erste = true;
        // A heading is written whenever the group changes, so the key must deliver a group's
        // records together. The first record without a group ends the list.
        for (bool ok = t.Erste(schluessel, eDBLimitAll); ok && !t.Gruppe().isEmpty();
             ok = t.Naechste(false, true)) {
            const QString g = t.Gruppe();
            // Compared before translation and without regard to case: "Avery" followed by "AVERY"
            // stays one group under the first spelling.
            if (erste || g.compare(alt, Qt::CaseInsensitive) != 0) {
                const QString s = text(g);
                liste << (nurGruppen ? s : QStringLiteral("G;") + s);
            }
            erste = false;
            alt = g;
            if (!nurGruppen)
                liste << QStringLiteral("N;") + text(t.Name());
        }
    }
    if (nurGruppen) {
        liste << eigene;
        return;
    }
    liste << QStringLiteral("G;") + eigene;
    // Own names are listed as stored, without translation.
    TdbEtikKarte e(eigen, eTreiberSQLite, TdbEtikKarte::Lesen::NurGefuellt);
    for (bool ok = e.Erste(schluessel, eDBLimitAll); ok; ok = e.Naechste(false, true))
        liste << QStringLiteral("N;") + e.Name();
}

} // namespace

// The caller chooses the key and with it the order; cards below always use key 1.
void TLabelEtikettenEingFkt::ErstelleListeEtiketten(QStringList &liste, uint8_t AktSchluessel,
                                                    bool NurGruppen) const
{
    formatListe(liste, NurGruppen, eLabelEtiketten, eLabelEtikettenEig, AktSchluessel,
                &TLabelFkt::UebersetzeEtiketten);
}

void TLabelEtikettenEingFkt::ErstelleListeKarten(QStringList &liste, bool NurGruppen) const
{
    formatListe(liste, NurGruppen, eLabelKarten, eLabelKartenEig, 1, &TLabelFkt::UebersetzeKarten);
}

// Same line format as the other lists, but from one table alone, without an own group at the end.
void TLabelEtikettenEingFkt::ErstelleListeVorlagen(QStringList &liste, bool NurGruppen) const
{
    TdbProject t(eProjectLabelVorlage, 0, eDBFlushNein, eTreiberSQLite);
    QString alt;
    bool erste = true;
    for (bool ok = t.Erste(1, eDBLimitAll); ok && !t.Gruppe().isEmpty();
         ok = t.Naechste(false, true)) {
        // Continuation rows of a large design carry no entry of their own; only row 0 is listed.
        if (t.lfdNummer() != 0)
            continue;
        const QString g = t.Gruppe();
        if (erste || g.compare(alt, Qt::CaseInsensitive) != 0) {
            const QString s = oLabelFkt ? oLabelFkt->UebersetzeVorlagen(g) : g;
            liste << (NurGruppen ? s : QStringLiteral("G;") + s);
        }
        erste = false;
        alt = g;
        if (NurGruppen)
            continue;
        const QString name = oLabelFkt ? oLabelFkt->UebersetzeVorlagen(t.Name()) : t.Name();
        // Names are brought to 21 characters so that the sizes behind them line up. The width is
        // filled to 5 characters, so "90,0" gets one blank in front.
        liste << QStringLiteral("N;") + oStrings().PadCut(name, 21, true) +
                     Sprachtext(QStringLiteral("BxH (mm):")) + QLatin1Char(' ') +
                     oStrings()
                         .Str(t.vbreite(), 0, 1, QLatin1Char(','))
                         .rightJustified(5, QLatin1Char(' ')) +
                     QStringLiteral(" x ") + oStrings().Str(t.vhoehe(), 0, 1, QLatin1Char(','));
    }
}

// ---------------------------------------------------------------- previews

namespace {
namespace etikvorschau {

int nah(double v)
{
    return qdbase::rundeGerade(v);
}

// Arrowheads: two short strokes beside the end of a line, the tip at the end itself.
void pfeilLinks(QPainter &p, int x, int y)
{
    p.drawLine(x + 1, y - 1, x + 1, y + 1);
    p.drawLine(x + 2, y - 2, x + 2, y + 2);
}

// The strokes sit one pixel further from the given end than those of pfeilLinks; pfeilUnten
// differs from pfeilOben in the same way.
void pfeilRechts(QPainter &p, int x, int y)
{
    p.drawLine(x - 2, y - 1, x - 2, y + 1);
    p.drawLine(x - 3, y - 2, x - 3, y + 2);
}

void pfeilOben(QPainter &p, int x, int y)
{
    p.drawLine(x - 1, y + 1, x + 1, y + 1);
    p.drawLine(x - 2, y + 2, x + 2, y + 2);
}

void pfeilUnten(QPainter &p, int x, int y)
{
    p.drawLine(x - 1, y - 2, x + 1, y - 2);
    p.drawLine(x - 2, y - 3, x + 2, y - 3);
}

// A caption with its top-left corner at (x, y) on the current brush.
void beschrifte(QPainter &p, int x, int y, const QString &s)
{
    const QFontMetrics fm(p.font());
    const QRect r(x, y, fm.horizontalAdvance(s), fm.height());
    // Hides lines already drawn beneath the caption. The colour is that of the painter's brush, so
    // the caller has to set it first.
    p.fillRect(r, p.brush().color());
    p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, s);
}

// A shape between (x1, y1) and (x2, y2), the right and bottom edge excluded.
QRect zwischen(int x1, int y1, int x2, int y2)
{
    // A one-pixel pen draws an outline one pixel larger than its QRect. From 10 to 20 the width is
    // therefore 9 and the drawn shape covers 10 to 19. Reversed edges give size 0.
    return QRect(x1, y1, std::max(0, x2 - x1 - 1), std::max(0, y2 - y1 - 1));
}

// A CD label: its outline by the sheet index with the hole of diameter idm, in pixels.
void zeichneCD(QPainter &p, int index, const QRect &r, int idm, const QColor &loch, int ecke)
{
    switch (index) {
    case 0:
    case 1:
        p.drawEllipse(r);
        break;
    case 2:
        // ecke is a diameter: 10 gives a radius of 5, the same as for ordinary labels in the large
        // preview.
        p.drawRoundedRect(r, ecke / 2.0, ecke / 2.0, Qt::AbsoluteSize);
        break;
    default: {
        // Half-round card: a rectangle whose short sides are chords of the disc.
        const int rand = r.width() / 6;
        // The strip leaves out a sixth of the width on each side: of 60 pixels the middle 40
        // remain, bounded above and below by the ellipse.
        QPainterPath pfad;
        pfad.addEllipse(QRectF(r));
        QPainterPath streifen;
        streifen.addRect(QRectF(r.adjusted(rand, 0, -rand, 0)));
        p.drawPath(pfad.intersected(streifen));
        break;
    }
    }
    // Put back after the hole, because the next label and the captions are filled with the same
    // brush.
    const QBrush alt = p.brush();
    p.setBrush(loch);
    const QPoint m = r.center();
    p.drawEllipse(QRect(m.x() - idm / 2, m.y() - idm / 2, idm, idm));
    p.setBrush(alt);
}

// The feed-hole rows of continuous paper: one circle at links and one ending at rechts every
// step from start down to the bottom of an area of the given height.
void vorschubLoecher(QPainter &p, double s, int links, int rechts, int oben, int hoehe)
{
    // Holes measure 0.4 cm, 1.25 cm apart, the first 0.85 cm below the top.
    const int d = nah(s * 0.4);
    const int schritt = nah(s * 1.25);
    // At a very small scale the step rounds to 0 and the loop would never end.
    if (d <= 0 || schritt <= 0)
        return;
    for (int o = nah(s * 0.85); o <= hoehe; o += schritt) {
        p.drawEllipse(zwischen(links, oben + o, links + d, oben + o + d));
        p.drawEllipse(zwischen(rechts - d, oben + o, rechts, oben + o + d));
    }
}

} // namespace etikvorschau
} // namespace

// Light grey in the night scheme, white otherwise and also while no settings are loaded.
QColor TLabelEtikettenEingFkt::EtikettenFarbe()
{
    if (oSetups && oSetups->getLayout()->FarbschemaIntern == eFarbschemaNachtVX7)
        return QColor(221, 221, 221);
    return QColor(Qt::white);
}

// Shows one label large with its two margins, the beginnings of its neighbours and the captions.
// The record is a copy, so the correction made by BerechneBlattBreiteHoehe does not reach the
// caller.
void TLabelEtikettenEingFkt::EtikBoxPaint(TLabelEtikettenMasseRec R, int eWidth, int eHeight,
                                          QPainter &canvas, const QColor &Blattcolor,
                                          bool istcd) const
{
    double BW = 0, BH = 0;
    BerechneBlattBreiteHoehe(R, BW, BH);
    const double B = R.eBreite_d, H = R.eHoeheADM_d;
    if (H == 0 || B == 0 || eWidth <= 0 || eHeight <= 0)
        return;
    // Sizes whose sum with their margin is not positive have no scale.
    const double nennerH = (H + R.eObererRand_d) * 100, nennerB = (B + R.eLinkerRand_d) * 100;
    // Written as "not greater than" so that NaN is refused too.
    if (!(nennerH > 0) || !(nennerB > 0) || H < 0 || B < 0)
        return;
    // Label and margin together fill half the area. At 300 pixels height, a label of 4 with margin
    // 1 gives 30 pixels per centimetre; the smaller of both scales is used.
    const double s = std::min(eHeight * 50 / nennerH, eWidth * 50 / nennerB);
    if (!(s > 0) || !std::isfinite(s))
        return;
    QPainter &p = canvas;
    // Paired with the restore at the end; a return added in between would leave clip, pen and
    // brush changed for the caller.
    p.save();
    p.setClipRect(0, 0, eWidth, eHeight);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 0));

    // Centred across but at 60 percent of the height, which leaves room above for the left
    // margin's caption.
    const int cx = eWidth * 50 / 100, cy = eHeight * 60 / 100;
    const int L = cx - etikvorschau::nah(s * B / 2), T = cy - etikvorschau::nah(s * H / 2);
    const int Rt = cx + etikvorschau::nah(s * B / 2), U = cy + etikvorschau::nah(s * H / 2);
    // The sheet's corner follows from the label's place, not the other way round, so the sheet may
    // run out of the picture and is clipped.
    const int SL = L - etikvorschau::nah(s * R.eLinkerRand_d),
              ST = T - etikvorschau::nah(s * R.eObererRand_d);
    const int SR = SL + etikvorschau::nah(s * BW), SB = ST + etikvorschau::nah(s * BH);
    const bool endlos = R.eFormatBlatt_itemindex == kBlattEndlos;
    p.fillRect(QRect(SL, ST, SR - SL, SB - ST), Blattcolor);
    p.drawLine(SL, SB, SL, ST);
    p.drawLine(SL, ST, SR, ST);
    if (endlos)
        p.drawLine(SR, ST, SR, SB);

    // A pitch below the label's size is not drawn as overlap; the label's size takes its place.
    const int pv =
        R.eVertAbstand_d > H ? etikvorschau::nah(s * R.eVertAbstand_d) : etikvorschau::nah(s * H);
    const int ph =
        R.eHorizAbstand_d > B ? etikvorschau::nah(s * R.eHorizAbstand_d) : etikvorschau::nah(s * B);
    // Continuous paper has no row count. 100 is only an upper limit, since the loop ends at the
    // lower edge.
    const int zeilen = endlos ? 100 : R.eAnzSpalte_b;
    const QColor etikett = EtikettenFarbe();
    p.setBrush(etikett);
    const int eb = etikvorschau::nah(s * B), eh = etikvorschau::nah(s * H);
    const QRect flaeche(0, 0, eWidth, eHeight);
    for (int c = 0; c < R.eAnzZeile_b; ++c) {
        const int x = L + c * ph;
        // Later columns lie still further right, so none of them can be visible.
        if (x > eWidth)
            break;
        for (int r = 0; r < zeilen; ++r) {
            const int y = T + r * pv;
            if (y > eHeight)
                break;
            const QRect e = etikvorschau::zwischen(x, y, x + eb, y + eh);
            if (!e.intersects(flaeche))
                continue;
            if (istcd)
                etikvorschau::zeichneCD(p, R.eFormatBlatt_itemindex, e,
                                        etikvorschau::nah(s * R.eIDM_d), Blattcolor, 10);
            else
                p.drawRoundedRect(e, 5, 5, Qt::AbsoluteSize);
        }
        // With a pitch of 0 pixels all columns would be painted on the same spot.
        if (ph <= 0)
            break;
    }
    if (endlos) {
        p.setBrush(QColor(240, 240, 240));
        // Both rows of holes keep 0.5 cm from the edges of the paper.
        etikvorschau::vorschubLoecher(p, s, SL + etikvorschau::nah(s * 0.5),
                                      SL + etikvorschau::nah(s * BW) - etikvorschau::nah(s * 0.5),
                                      T, eHeight);
        // The captions below take their background from this brush.
        p.setBrush(etikett);
    }

    // Width and height captions.
    const QString tB =
        Sprachwahl(QLatin1Char(' ') + Sprachtext(QStringLiteral("Breite")) + QLatin1Char(' '),
                   QStringLiteral(" width "));
    const QString tH = Sprachwahl(Sprachtext(QStringLiteral("Höhe")) + QLatin1Char(' '),
                                  QStringLiteral("height "));
    const QFontMetrics fm(p.font());
    const int wB = fm.horizontalAdvance(tB), hB = fm.height();
    const int wH = fm.horizontalAdvance(tH), hH = fm.height();
    const int W = Rt - L + 1, Hh = U - T + 1;
    const int e5 = eHeight * 5 / 100;
    // The width caption needs 20 spare pixels for its arrows, the height 2. Both results steer
    // where the captions go.
    const bool breitPasst = W >= wB + 20, hochPasst = Hh >= hB + 2;
    if (breitPasst) {
        // In a label that is too low the dimension line moves below it, and the two lines drawn
        // next lead down to it.
        const int y = hochPasst ? cy : U + e5 + hB / 2;
        if (!hochPasst) {
            p.drawLine(L, cy, L, U + e5 + hB / 2 + 5);
            p.drawLine(Rt, cy, Rt, U + e5 + hB / 2 + 5);
        }
        etikvorschau::beschrifte(p, cx - wB / 2, hochPasst ? cy - hB / 2 : U + e5, tB);
        // The line is interrupted by the caption, with a gap of 10 pixels on either side.
        p.drawLine(L + 1, y, cx - wB / 2 - 10, y);
        etikvorschau::pfeilLinks(p, L + 1, y);
        p.drawLine(cx + wB / 2 + 10, y, Rt - 1, y);
        etikvorschau::pfeilRechts(p, Rt - 1, y);
    } else {
        // In a narrow label the caption stands right of it and the arrow spans the full width.
        const int y = hochPasst ? cy : U + e5;
        if (!hochPasst) {
            p.drawLine(L, cy, L, U + e5 + 5);
            p.drawLine(Rt, cy, Rt, U + e5 + 5);
        }
        etikvorschau::beschrifte(p, Rt, y, tB);
        p.drawLine(L, y, Rt, y);
        etikvorschau::pfeilLinks(p, L, y);
        etikvorschau::pfeilRechts(p, Rt, y);
    }
    const int xh = Rt - 10;
    // Inside, the height caption sits under the width caption. With text 15 pixels high the label
    // must have at least 45, so that the halves above and below stay free.
    if (breitPasst && hochPasst && W >= wH + 1 && Hh >= 2 * hH + hB) {
        etikvorschau::beschrifte(p, Rt - wH - 1, cy + hB / 2, tH);
        p.drawLine(xh, T + 1, xh, cy + hB / 2);
        etikvorschau::pfeilOben(p, xh, T + 1);
        p.drawLine(xh, cy + hB / 2 + hH, xh, U - 1);
        etikvorschau::pfeilUnten(p, xh, U - 1);
    } else if (!breitPasst && W >= wH + 20 && Hh >= hH + 20) {
        etikvorschau::beschrifte(p, Rt - wH - 20, cy + hB / 2, tH);
        p.drawLine(xh, T, xh, cy + hB / 2 - 10);
        etikvorschau::pfeilOben(p, xh, T);
        p.drawLine(xh, cy + hB / 2 + hH + 10, xh, U);
        etikvorschau::pfeilUnten(p, xh, U);
    } else {
        // No room inside: the caption goes to the right of the label, above the centre, and the
        // arrow runs unbroken.
        etikvorschau::beschrifte(p, Rt, cy - hH, tH);
        p.drawLine(xh, T, xh, U);
        etikvorschau::pfeilOben(p, xh, T);
        etikvorschau::pfeilUnten(p, xh, U);
        p.drawLine(cx, T, Rt - 15, T);
        p.drawLine(cx, U, Rt - 15, U);
    }

    // Top margin, left of the sheet.
    const QString tO =
        Sprachwahl(QLatin1Char(' ') + Sprachtext(QStringLiteral("Oberer Rand")) + QLatin1Char(' '),
                   QStringLiteral(" top margin "));
    // Two short strokes mark the edge of the sheet and of the label; the arrow points into the gap
    // between them.
    p.drawLine(L, ST, L - 15, ST);
    p.drawLine(L, T, L - 15, T);
    const int ym = ST + (T - ST) / 2;
    etikvorschau::beschrifte(p, L - fm.horizontalAdvance(tO) - 20, ym - fm.height() / 2, tO);
    p.drawLine(L - 20, ym, L - 10, ym);
    etikvorschau::pfeilRechts(p, L - 10, ym);

    // Left margin, above the sheet.
    const QString tL =
        Sprachwahl(QLatin1Char(' ') + Sprachtext(QStringLiteral("Linker Rand")) + QLatin1Char(' '),
                   QStringLiteral(" left margin "));
    // Both lines reach 15 pixels above the sheet, and the arrow between them starts another 5
    // higher, at the caption.
    p.drawLine(SL, T, SL, ST - 15);
    p.drawLine(L, T, L, ST - 15);
    const int xm = SL + (L - SL) / 2;
    p.drawLine(xm, ST - 20, xm, T - 10);
    etikvorschau::pfeilUnten(p, xm, T - 10);
    etikvorschau::beschrifte(p, SL, ST - fm.height() - 20, tL);
    p.restore();
}

// Shows the whole sheet with its labels. Only labels and holes are painted; the sheet's background
// is left to the caller.
void TLabelEtikettenEingFkt::BlattBoxPaint(TLabelEtikettenMasseRec R, int eWidth, int eHeight,
                                           QPainter &canvas, const QColor &Blattcolor,
                                           const QColor &BlattUntergrundcolor, bool istcd) const
{
    // A negative index means that no format is selected.
    if (R.eFormatBlatt_itemindex < 0 || eWidth <= 0 || eHeight <= 0)
        return;
    double BW = 0, BH = 0;
    BerechneBlattBreiteHoehe(R, BW, BH);
    // Without a pitch all rows would lie on top of each other. The change stays in the copy.
    if (R.eVertAbstand_d == 0)
        R.eVertAbstand_d = R.eHoeheADM_d;
    const double B = R.eBreite_d, H = R.eHoeheADM_d;
    // The sheet width is the divisor of the scale; the height is not needed.
    if (!(H > 0) || !(B > 0) || !(BW > 0))
        return;
    // Only the width sets the scale: 210 pixels for a sheet of 21 give 10 pixels per centimetre.
    // The area's height has to match the sheet, or the lower part is cut off.
    const double s = eWidth / BW;
    QPainter &p = canvas;
    p.save();
    p.setClipRect(0, 0, eWidth, eHeight);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(128, 128, 128), 0));
    p.setBrush(Qt::white);
    for (int c = 1; c <= R.eAnzZeile_b; ++c) {
        const double x = R.eLinkerRand_d + (c - 1) * R.eHorizAbstand_d;
        if (s * x > eWidth)
            break;
        for (int r = 1; r <= R.eAnzSpalte_b; ++r) {
            const double y = R.eObererRand_d + (r - 1) * R.eVertAbstand_d;
            if (s * y > eHeight)
                break;
            // Both edges are rounded from the exact position, so rounding errors do not add up
            // over many labels.
            const QRect e = etikvorschau::zwischen(
                etikvorschau::nah(s * x), etikvorschau::nah(s * y), etikvorschau::nah(s * (x + B)),
                etikvorschau::nah(s * (y + H)));
            if (istcd)
                etikvorschau::zeichneCD(p, R.eFormatBlatt_itemindex, e,
                                        etikvorschau::nah(s * R.eIDM_d), Blattcolor, 3);
            else
                p.drawRoundedRect(e, 1.5, 1.5, Qt::AbsoluteSize);
        }
    }
    if (R.eFormatBlatt_itemindex == kBlattEndlos) {
        // Filled with the colour of the ground behind the sheet, so that the holes look punched
        // through.
        p.setBrush(BlattUntergrundcolor);
        etikvorschau::vorschubLoecher(p, s, etikvorschau::nah(s * 0.5),
                                      eWidth - etikvorschau::nah(s * 0.5), 0, eHeight);
    }
    p.restore();
}
