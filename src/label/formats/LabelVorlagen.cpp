#include "label/formats/LabelVorlagen.h"

#include "label/elements/QvIntern.h"
#include "label/elements/QvLinie.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/elements/QvRect.h"
#include "label/formats/FormatsIntern.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelPanel.h"
#include "projects/dbProjectTabelle.h"

#include <iterator>
#include <memory>

namespace qdlabel {

namespace {

// Columns of the standard logbook the placeholders print.
constexpr int32_t kVFeldDatum = 1;
constexpr int32_t kVFeldCall = 2;
constexpr int32_t kVFeldQSL = 13;
constexpr int32_t kVFeldMode = 16;
constexpr int32_t kVFeldBand = 17;
constexpr int32_t kVFeldZeit = 28;
constexpr int32_t kVFeldRSTs = 30;

void text(TQvContainer &c, const QString &t, double l, double o, double hoehe, bool fett = false)
{
    auto el = std::make_unique<TQvLabel>(&c, kLadePos, kLadePos);
    el->Fontname = QStringLiteral("Arial");
    el->Fontheight = hoehe;
    el->Fontstyle = fett ? fsBold : TFontStyles(0);
    el->Setcaption(t);
    el->SetLinks(l);
    el->SetOben(o);
    el->beimladen = false;
    el->AnpassungCaption();
    if (TQvElementListe *liste = elementListe(c))
        liste->Add(std::move(el));
}

void platzhalter(TQvContainer &c, int32_t feld, const QString &beschriftung, double l, double o,
                 double hoehe, const QString &format = {})
{
    auto el = std::make_unique<TQvPlatzhalter>(&c, kLadePos, kLadePos);
    el->Fontname = QStringLiteral("Arial");
    el->Fontheight = hoehe;
    el->phFeldIndex = feld;
    el->phFormatstring = format;
    el->phAutosize = true;
    el->Setcaption(beschriftung);
    el->SetLinks(l);
    el->SetOben(o);
    el->beimladen = false;
    el->AnpassungCaption();
    if (TQvElementListe *liste = elementListe(c))
        liste->Add(std::move(el));
}

void rechteck(TQvContainer &c, double l, double o, double r, double u, double linie)
{
    auto el = std::make_unique<TqvRect>(&c, kLadePos, kLadePos);
    el->Linienstaerke = linie;
    el->SetLinks(l);
    el->SetOben(o);
    el->SetRechts(r);
    el->SetUnten(u);
    el->beimladen = false;
    if (TQvElementListe *liste = elementListe(c))
        liste->Add(std::move(el));
}

void linie(TQvContainer &c, double l, double o, double r, double u)
{
    auto el = std::make_unique<TQvLinie>(&c, kLadePos, kLadePos);
    el->Linienstaerke = 0.3;
    el->SetLinks(l);
    el->SetOben(o);
    el->SetRechts(r);
    el->SetUnten(u);
    el->beimladen = false;
    if (TQvElementListe *liste = elementListe(c))
        liste->Add(std::move(el));
}

// The QSO line: headings over the placeholders, from left to right.
struct Spalte
{
    const char *ueberschrift;
    int32_t feld;
    const char *beschriftung;
    const char *format;
    double breite;
};

void qsoZeile(TQvContainer &c, const Spalte *spalten, int n, double l, double o, double hoehe)
{
    double x = l;
    for (int i = 0; i < n; ++i) {
        const Spalte &s = spalten[i];
        text(c, QString::fromUtf8(s.ueberschrift), x, o, hoehe * 0.7);
        platzhalter(c, s.feld, QString::fromUtf8(s.beschriftung), x, o + hoehe, hoehe,
                    QString::fromLatin1(s.format));
        x += s.breite;
    }
}

bool speichere(TdbProject &vorlagen, const QString &name, void (*baue)(TQvContainer &))
{
    const QString g = QString::fromLatin1(kStartvorlagenGruppe);
    if (vorlagen.FindeGruppeName(g, name, 0))
        return true;
    vorlagen.Clear();
    vorlagen.setGruppe(g);
    vorlagen.setName(name);
    vorlagen.setlfdNummer(0);
    if (!vorlagen.Add(QStringLiteral("Startvorlage")) || !vorlagen.FindeGruppeName(g, name, 0))
        return false;
    TQvLabelPanel panel;
    panel.dpix = 10;
    baue(panel);
    return LabelBlattFkt().SaveLabel(panel, vorlagen);
}

} // namespace

void BaueQSLKarte(TQvContainer &c)
{
    rechteck(c, 3, 3, 137, 87, 0.5);
    text(c, QStringLiteral("QSL"), 8, 7, 12, true);
    text(c, QStringLiteral("To Radio"), 8, 30, 5);
    platzhalter(c, kVFeldCall, QStringLiteral("Call"), 40, 27, 9);
    linie(c, 8, 42, 132, 42);
    static const Spalte spalten[] = {
        {"Datum", kVFeldDatum, "Datum", "", 24}, {"UTC", kVFeldZeit, "Zeit", "", 16},
        {"Band", kVFeldBand, "Band", "", 18},    {"Mode", kVFeldMode, "Mode", "", 18},
        {"RST", kVFeldRSTs, "RST", "", 16},      {"QSL", kVFeldQSL, "QSL", "", 14},
    };
    qsoZeile(c, spalten, int(std::size(spalten)), 10, 48, 5);
    text(c, QStringLiteral("Tnx fer QSO · 73"), 8, 76, 5);
}

void BaueEtikett3x8(TQvContainer &c)
{
    platzhalter(c, kVFeldCall, QStringLiteral("Call"), 3, 2, 6);
    static const Spalte spalten[] = {
        {"Datum", kVFeldDatum, "Datum", "", 14}, {"UTC", kVFeldZeit, "Zeit", "", 10},
        {"Band", kVFeldBand, "Band", "", 11},    {"Mode", kVFeldMode, "Mode", "", 11},
        {"RST", kVFeldRSTs, "RST", "", 9},       {"QSL", kVFeldQSL, "QSL", "", 8},
    };
    qsoZeile(c, spalten, int(std::size(spalten)), 3, 14, 3.5);
}

int32_t ErstelleStartvorlagen(TdbProject &vorlagen)
{
    struct Eintrag
    {
        const char *name;
        void (*baue)(TQvContainer &);
    };
    static const Eintrag eintraege[] = {{kVorlageQSLKarte, BaueQSLKarte},
                                        {kVorlageEtikett3x8, BaueEtikett3x8}};
    int32_t neu = 0;
    const QString g = QString::fromLatin1(kStartvorlagenGruppe);
    for (const Eintrag &e : eintraege) {
        const QString name = QString::fromLatin1(e.name);
        const bool da = vorlagen.FindeGruppeName(g, name, 0);
        if (!speichere(vorlagen, name, e.baue))
            return -1;
        if (!da)
            ++neu;
    }
    return neu;
}

} // namespace qdlabel
