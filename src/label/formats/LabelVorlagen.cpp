/*
 * Builds three label designs from text, placeholder, line and rectangle elements placed in
 * millimetres, and stores each as a row of the template table. kStartvorlagen pairs a group, name
 * and size with a builder function; speichere looks the row up, adds it if it is absent, runs the
 * builder on a temporary panel and saves that panel to the row. The entry points build on each
 * other: SchreibeStartvorlagen opens the table, ErstelleStartvorlagenWennLeer stops at the first
 * row found, and ErstelleStartvorlagen walks the list.
 */
#include "label/formats/LabelVorlagen.h"

#include "label/elements/QvIntern.h"
#include "label/elements/QvLinie.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/elements/QvRect.h"
#include "label/formats/FormatsIntern.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelPanel.h"
#include "projects/dbProject.h"
#include "projects/dbProjectTabelle.h"
#include "base/ProgrammFkt.h"

#include <array>
#include <iterator>
#include <memory>

namespace qdlabel {

namespace {

// The templates' standard fields (re-numbered for a label's logbook when a template is used).
constexpr int32_t kVFeldCall = 1;
constexpr int32_t kVFeldDatum = 2;
constexpr int32_t kVFeldZeit = 3;
constexpr int32_t kVFeldRSTs = 5;
constexpr int32_t kVFeldFreq = 9;
constexpr int32_t kVFeldMode = 11;

// Colours as stored (red in the low byte).
constexpr uint32_t kFarbeBand = 0x7A4A1E;
// White is also rechteck's default fill and the value it tests to choose a black outline.
constexpr uint32_t kFarbeWeiss = 0xFFFFFF;

// Hands a finished element to the container's list.
void ablegen(TQvContainer &c, std::unique_ptr<TQvShape> el)
{
    // Without a list the element is not kept: the unique_ptr destroys it on return.
    if (TQvElementListe *liste = elementListe(c))
        liste->Add(std::move(el));
}

// A text element in Arial at the given height.
template <class T> std::unique_ptr<T> schrift(TQvContainer &c, double hoehe)
{
    auto el = std::make_unique<T>(&c, kLadePos, kLadePos);
    el->Fontname = QStringLiteral("Arial");
    el->Fontheight = hoehe;
    return el;
}

// Caption and top left corner; the size follows the caption.
void beschrifte(TQvLabel &el, const QString &t, double l, double o)
{
    // The caption and position are set while the element still counts as loading. AnpassungCaption
    // comes last, when font, format and caption are all in place.
    el.Setcaption(t);
    el.SetLinks(Length::fromMm(l));
    el.SetOben(Length::fromMm(o));
    el.beimladen = false;
    el.AnpassungCaption();
}

// r and u are the positions of the right and bottom edges, not a width and a height.
void rahmen(TQvShape &el, double l, double o, double r, double u)
{
    el.SetLinks(Length::fromMm(l));
    el.SetOben(Length::fromMm(o));
    el.SetRechts(Length::fromMm(r));
    el.SetUnten(Length::fromMm(u));
    el.beimladen = false;
}

void text(TQvContainer &c, const QString &t, double l, double o, double hoehe, bool fett = false,
          uint32_t farbe = 0)
{
    auto el = schrift<TQvLabel>(c, hoehe);
    el->Fontstyle = fett ? fsBold : TFontStyles(0);
    el->FontColor = farbe;
    el->Brush.Style = bsClear; // the text lies on the frame or the coloured band
    beschrifte(*el, t, l, o);
    ablegen(c, std::move(el));
}

// beschriftung is the caption the design carries, format the pattern for the field's value: the
// date column has "TT.MM.JJJJ" as caption and "dd.mm.yyyy" as format.
void platzhalter(TQvContainer &c, int32_t feld, const QString &beschriftung, double l, double o,
                 double hoehe, const QString &format = {})
{
    auto el = schrift<TQvPlatzhalter>(c, hoehe);
    el->phFeldIndex = feld;
    el->phFormatstring = format;
    el->phAutosize = true;
    beschrifte(*el, beschriftung, l, o);
    ablegen(c, std::move(el));
}

void rechteck(TQvContainer &c, double l, double o, double r, double u, double linie,
              uint32_t fuellung = kFarbeWeiss)
{
    auto el = std::make_unique<TqvRect>(&c, kLadePos, kLadePos);
    el->Linienstaerke = linie;
    el->Brush.Color = fuellung;
    // A white box gets a black outline; a coloured one is outlined in its own colour, so the band
    // shows no border.
    el->Pen.Color = fuellung == kFarbeWeiss ? 0 : fuellung;
    rahmen(*el, l, o, r, u);
    ablegen(c, std::move(el));
}

void linie(TQvContainer &c, double l, double o, double r, double u)
{
    auto el = std::make_unique<TQvLinie>(&c, kLadePos, kLadePos);
    el->Linienstaerke = 0.3;
    rahmen(*el, l, o, r, u);
    ablegen(c, std::move(el));
}

// The QSO line: headings over the placeholders, from left to right.
struct Spalte
{
    const char *ueberschrift;
    int32_t feld;
    const char *beschriftung;
    const char *format;
};
// The order here is the order on the label, and each caller's breiten must follow it. A new column
// needs a width in each caller, because a std::array fills widths left out with 0.
constexpr Spalte kQsoSpalten[] = {
    {"Datum", kVFeldDatum, "TT.MM.JJJJ", "dd.mm.yyyy"},
    {"UTC", kVFeldZeit, "hh:mm", "hh:mm"},
    {"MHz", kVFeldFreq, "Frequenz", "9999.999"},
    {"Mode", kVFeldMode, "Mode", ""},
    {"RST", kVFeldRSTs, "RST", ""},
};

// The QSO line at (l, o), its lines hoehe mm high, its columns breiten mm wide.
void qsoZeile(TQvContainer &c, const std::array<double, std::size(kQsoSpalten)> &breiten, double l,
              double o, double hoehe)
{
    // x is the left edge of the current column. The card's widths 30, 18, 26, 20 and 16 from l =
    // 10 put the columns at 10, 40, 58, 84 and 104 mm.
    double x = l;
    for (size_t i = 0; i < std::size(kQsoSpalten); ++i) {
        const Spalte &s = kQsoSpalten[i];
        // The heading has 0.7 of the value's height and the value starts one hoehe lower: with o =
        // 48 and hoehe = 5, a 3.5 mm heading at 48 and the value at 53.
        text(c, QString::fromUtf8(s.ueberschrift), x, o, hoehe * 0.7);
        platzhalter(c, s.feld, QString::fromUtf8(s.beschriftung), x, o + hoehe, hoehe,
                    QString::fromLatin1(s.format));
        x += breiten[i];
    }
}

// gruppe and name together identify the template in the table; breite and hoehe are stored with
// the row.
struct Startvorlage
{
    const char *gruppe;
    const char *name;
    double breite, hoehe; // mm
    void (*baue)(TQvContainer &);
};

bool speichere(TdbProject &vorlagen, const Startvorlage &v)
{
    const QString g = QString::fromLatin1(v.gruppe), name = QString::fromLatin1(v.name);
    // A template already there counts as success and keeps its design, even if it was changed
    // since.
    if (vorlagen.FindeGruppeName(g, name, 0))
        return true;
    vorlagen.Clear();
    vorlagen.setGruppe(g);
    vorlagen.setName(name);
    vorlagen.setlfdNummer(0);
    vorlagen.setvbreite(v.breite);
    vorlagen.setvhoehe(v.hoehe);
    // The new row is looked up again after Add, so that SaveLabel works on a row known to be in
    // the table.
    if (!vorlagen.Add(QStringLiteral("Startvorlage")) || !vorlagen.FindeGruppeName(g, name, 0))
        return false;
    TQvLabelPanel panel;
    // The scale must be set before the builder runs, as the elements are given in millimetres and
    // the container converts them.
    panel.dpix = 10;
    v.baue(panel);
    return LabelBlattFkt().SaveLabel(panel, vorlagen);
}

// Addressee, QSO line and greeting of a card or an e-mail picture, below its heading.
void kartenText(TQvContainer &c)
{
    // The two tops differ so that the texts end at nearly the same height: 30 + 5 = 35 mm for the
    // small text, 27 + 9 = 36 mm for the call.
    text(c, QStringLiteral("To Radio"), 8, 30, 5);
    platzhalter(c, kVFeldCall, QStringLiteral("Rufzeichen"), 40, 27, 9);
    linie(c, 8, 42, 132, 42);
    qsoZeile(c, {30, 18, 26, 20, 16}, 10, 48, 5);
    text(c, QStringLiteral("Tnx fer QSO · 73"), 8, 76, 5);
}

} // namespace

void BaueQSLKarte(TQvContainer &c)
{
    // The frame stays 3 mm inside each edge of the 140 x 90 mm card. It is added first because it
    // has a white fill and the texts belong on top of it.
    rechteck(c, 3, 3, 137, 87, 0.5);
    text(c, QStringLiteral("QSL"), 8, 7, 12, true);
    kartenText(c);
}

// Laid out for 70 x 37 mm without a frame. The columns start at 3 mm and their widths add up to
// 62, so the line ends at 65 mm; the greeting ends at 31 mm.
void BaueEtikett3x8(TQvContainer &c)
{
    text(c, QStringLiteral("To Radio"), 3, 4, 3);
    platzhalter(c, kVFeldCall, QStringLiteral("Rufzeichen"), 20, 2, 6);
    qsoZeile(c, {17, 10, 15, 11, 9}, 3, 14, 3.5);
    text(c, QStringLiteral("Tnx fer QSO · 73"), 3, 28, 3);
}

void BaueEMailQSL(TQvContainer &c)
{
    rechteck(c, 2, 2, 138, 88, 0.5);
    // The band covers the top of the frame down to 20 mm. The white heading, from 6 to 15 mm, lies
    // inside it, and kartenText starts below it at 27 mm.
    rechteck(c, 2, 2, 138, 20, 0.5, kFarbeBand);
    text(c, QStringLiteral("E-Mail-QSL"), 8, 6, 9, true, kFarbeWeiss);
    kartenText(c);
}

namespace {

// The sizes must agree with the coordinates in the builders, since nothing here scales a design to
// its label.
const Startvorlage kStartvorlagen[] = {
    {kVorlagenGruppeKarte, kVorlageQSLKarte, 140, 90, BaueQSLKarte},
    {kVorlagenGruppeEtikette, kVorlageEtikett3x8, 70, 37, BaueEtikett3x8},
    {kVorlagenGruppeEMail, kVorlageEMailQSL, 140, 90, BaueEMailQSL},
};

} // namespace

int32_t ErstelleStartvorlagen(TdbProject &vorlagen)
{
    int32_t neu = 0;
    for (const Startvorlage &v : kStartvorlagen) {
        // Asked before speichere, which returns true for a template it found as well as for one it
        // added; only the latter counts as new.
        const bool da =
            vorlagen.FindeGruppeName(QString::fromLatin1(v.gruppe), QString::fromLatin1(v.name), 0);
        // The first failure ends the run with -1; templates added before it are not taken back.
        if (!speichere(vorlagen, v))
            return -1;
        if (!da)
            ++neu;
    }
    return neu;
}

int32_t ErstelleStartvorlagenWennLeer(TdbProject &vorlagen)
{
    // A single row of any template is enough to leave the table alone.
    if (vorlagen.Erste(1, eDBLimit1))
        return 0;
    return ErstelleStartvorlagen(vorlagen);
}

int32_t SchreibeStartvorlagen()
{
    // Asked on the open connection: a filled table needs no table object.
    if (oDatProject && ToDatProject::HatZeilen(eProjectLabelVorlage, 0))
        return 0;
    // Reached when the quick check finds no rows or oDatProject is not set;
    // ErstelleStartvorlagenWennLeer then checks for emptiness itself.
    TdbProject vorlagen(eProjectLabelVorlage, 0, eDBFlushNein, eTreiberSQLite);
    const int32_t n = ErstelleStartvorlagenWennLeer(vorlagen);
    if (n < 0)
        qdprogramm::trace(QStringLiteral("Startvorlagen konnten nicht geschrieben werden"));
    return n;
}

} // namespace qdlabel
