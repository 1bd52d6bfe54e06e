/*
 * Implements a text element whose Caption is filled from a field of a log record, with its own
 * alignment, wrapping and call sign rules. On the sheet it exchanges its settings with the panel
 * and numbers elements that show the same field, so that each can take another record. In a
 * preview cell, LoadZusatz fills elements of the first record and UpdatePlatzhalter those of the
 * number it is given. Both go through FuelleCache, FeldText and Sonderfelder before
 * AnpassungCaption fits the box, because the box depends on the final text. DoPaint then places
 * and wraps that text.
 */
#include "label/elements/QvPlatzhalter.h"

#include "base/BaseHooks.h"
#include "base/Sprache.h"
#include "base/oMessages.h"
#include "base/oStrings.h"
#include "data/oSetups.h"
#include "label/druck/Length.h"
#include "label/elements/QvDEtik.h"
#include "label/elements/QvEcke.h"
#include "label/elements/QvElementListe.h"
#include "label/elements/QvIntern.h"
#include "platform/codepage.h"
#include "projects/dbProjectTabelle.h"
#include "qso/Baender.h"
#include "qso/LogbuchQd.h"
#include "qso/dbQSO.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace qdlabel {

namespace {

const QString kFormatBand = QStringLiteral("BAND");
const QString kFormatFrequenz = QStringLiteral("999999999,9");
// EigenschaftenZuweisen cuts typed formats to the same length with a literal 255; the two have to
// stay equal.
constexpr int32_t kMaxFormat = 255;
// Parts of a call sign field shorter than this are taken for prefixes or suffixes and raise no
// question.
constexpr int32_t kMinRufzeichen = 4;
constexpr uint32_t kRahmenFarbe = 0xFF0000; // blue

// Suffixes of the call sign printed in lower case, tested in this order.
const char *const kSuffixe[] = {"/P", "/M", "/MM", "/AM", "/QRP"};

// Only a TdbProject translates the global field number into its own index; for other projects, and
// for none, the number is used as it is.
int32_t feldindex(TdbProjectBase *dbLabel, int32_t GlobCNr)
{
    if (auto *p = dynamic_cast<TdbProject *>(dbLabel))
        return p->GlobCNr2Feldindex(GlobCNr);
    return GlobCNr;
}

uint8_t dateiTyp(TdbProjectBase *dbLabel)
{
    return dbLabel ? dbLabel->DateiTyp() : 0;
}

bool frage(const QString &prefix, const QString &text)
{
    return oMessages().qvJaNeinFrage(QString(), QString(), prefix + QStringLiteral(": ") + text,
                                     true);
}

} // namespace

// Returns the start of rest that makes up the next line: the whole if it fits, else the longest
// piece that ends in a separator and fits, else the first piece up to a separator although it is
// too wide, else the whole. The separator stays at the end of its line. With 10 pixels a
// character, no spacing and a limit of 70, "Hallo Welt" yields "Hallo "; with a limit of 40 it
// does so too, by the third rule.
QString NaechsteZeile(const QString &rest, int32_t limit, double abstandPix,
                      const std::function<int32_t(const QString &)> &breite)
{
    static const QString trenner = QStringLiteral(" ,-.;");
    const auto passt = [&](const QString &z) {
        // n characters have n - 1 gaps: six characters with a spacing of 1.5 add 7.5, rounded to
        // 8. The sum is formed in 64 bits so that it cannot overflow.
        return int64_t(limit) >=
               int64_t(breite(z)) + roundHalfEven(double(z.size() - 1) * abstandPix);
    };
    if (passt(rest))
        return rest;
    for (qsizetype n = rest.size() - 1; n >= 1; --n)
        if (trenner.contains(rest.at(n - 1)) && passt(rest.left(n)))
            return rest.left(n);
    // Guarantees progress: for a rest that is not empty the result has at least one character,
    // which the loop in DoPaint needs in order to end.
    for (qsizetype n = 1; n <= rest.size(); ++n)
        if (trenner.contains(rest.at(n - 1)))
            return rest.left(n);
    return rest;
}

// Compares the whole format, including case. EnableEingabe locks the format field for these keys.
bool IstSpezialFormat(const QString &f)
{
    static const QStringList keys = {
        "__DIDAridida__",    "__EigCALL__",      "__EigName__",      "__EigStrasse__",
        "__EigOrt__",        "__EigLand__",      "__EigDOK__",       "__EigLocator__",
        "__EigWAZ__",        "__EigITU__",       "__EigEMail__",     "__EigInternet__",
        "__EigDIDAridida__", "__EigExCall1__",   "__EigExCall2__",   "__EigExCall3__",
        "__EigExCall4__",    "__EigMitglied1__", "__EigMitglied2__", "__EigMitglied3__",
        "__EigMitglied4__",  "__EigMitglied5__", "__EigStation1__",  "__EigStation2__",
        "__Bureau__",        "__EigStation3__"};
    return keys.contains(f);
}

TQvPlatzhalter::TQvPlatzhalter(TQvContainer *AOwner, int32_t X, int32_t Y) : Art(AOwner, X, Y)
{
    // Cleared for elements built for loading as well; EnableEingabe and InEigenschaften stop early
    // while it is set.
    beimladen = false;
}

TQvPlatzhalter::TQvPlatzhalter(const TQvPlatzhalter &sh, TQvContainer *NeuOwner)
    : Art(sh, NeuOwner)
{
    phFormat = sh.phFormat;
    phFormatstring = sh.phFormatstring;
    phFeldIndex = sh.phFeldIndex;
    phAutosize = sh.phAutosize;
    Tag = sh.Tag;
    // The copy starts without a record number.
    phDSNummer = 0;
}

std::unique_ptr<TQvPlatzhalter> TQvPlatzhalter::CreateDup(const TQvPlatzhalter &sh, bool MitPos,
                                                          int32_t x, int32_t y,
                                                          TQvContainer *NeuOwner)
{
    std::unique_ptr<TQvPlatzhalter> p(new TQvPlatzhalter(sh, NeuOwner));
    p->PlatziereKopie(MitPos, x, y);
    p->beimladen = false;
    return p;
}

// A turned text fills its box: the alignment bits are dropped and just the mark for a typed format
// is kept. Turning back to 0 does not bring the old alignment or phAutosize back.
void TQvPlatzhalter::SetWinkel(double x)
{
    if (x != 0) {
        phFormat &= kPhBildGetippt;
        phAutosize = true;
    }
    TQvLabel::SetWinkel(x);
}

void TQvPlatzhalter::DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty)
{
    const bool vorschau = Owner() && Owner()->IstVorschau();
    if (vorschau && ohneRand(Caption).isEmpty())
        return;
    try {
        const bool forpaint = mode != kModusDrucker;
        QString text = NullDurchStreichen ? ErsetzeNullen(Caption) : Caption;
        // The caret at the end is shown on a marked element only.
        if (!FMarkiert && text.endsWith(kCaret))
            text.chop(1);
        const TEckpunkte e = EckpunktePixel(mode);
        SetzeCanvas(canvas);
        const TQvFont gesichert = ErzeugeDrehFont(canvas, forpaint);
        const double abstandPix = Konvmm2Pix(Length::fromMm(Zeichenabstand), true, forpaint, true);
        // The spacing of all gaps, bounded before it becomes an integer.
        const double luecken = std::clamp(double(text.size() - 1) * abstandPix,
                                          -double(kPixGrenze) * 4, double(kPixGrenze) * 4);
        // w and h measure the text on one line; wrapping comes later.
        const int32_t w =
            begrenzePix(int64_t(canvas.TextWidth(ohneRand(text))) + int64_t(luecken), true);
        const int32_t h = canvas.TextHeight(text);
        // The corners run around the box, with the first to the second along the text and the
        // first to the fourth across the lines. The third is needed for the frame alone.
        const int32_t x1 = e.x[0], x2 = e.x[1], x4 = e.x[3];
        const int32_t y1 = e.y[0], y2 = e.y[1], y4 = e.y[3];
        const int32_t hor = phFormat & kPhHorizMaske;
        const int32_t ver = phFormat & kPhVertMaske;
        int32_t x = x1, y = y1;
        // True for an upright box that does not follow its text. With x1 = 100, x2 = 200 and w =
        // 40, centred text starts at 100 + 50 - 20 = 130 and right-aligned text at 160. At angles
        // other than quarter turns the text starts at the first corner.
        if (x1 == x4 && y1 == y2 && !phAutosize) {
            if (hor == kPhMitte)
                x = x1 + (x2 - x1) / 2 - w / 2;
            else if (hor == kPhRechts)
                x = x2 - w;
            if (ver == kPhVMitte)
                y = y1 + (y4 - y1) / 2 - h / 2;
            else if (ver == kPhUnten)
                y = y4 - h;
        } else if (x1 == x2 && y1 == y4) {
            // Turned by a quarter.
            if (phAutosize) {
                // Comparing the corners tells the two quarter turns apart. If y2 > y1 the text
                // runs down from y1, otherwise up from y2 + w.
                x = x1 > x4 ? x4 + h : x1;
                y = y2 > y1 ? y1 : y2 + w;
            } else {
                // Alignment refers to the sheet, not to the text: in a quarter turn the horizontal
                // setting moves the line by its height and the vertical one moves it by its width.
                // With x1 = 200, x4 = 150 and h = 30, the centre gives 200 - 25 + 15 = 190, so the
                // line covers 160 to 190 around 175.
                if (hor == kPhMitte)
                    x = x1 - (x1 - x4) / 2 + (x1 > x4 ? h / 2 : -(h / 2));
                else if (hor == kPhRechts)
                    x = x1 > x4 ? x1 : x4 - h;
                else
                    x = x1 > x4 ? x4 + h : x1;
                if (ver == kPhVMitte)
                    y = y1 + (y2 - y1) / 2 + (y2 > y1 ? -(w / 2) : w / 2);
                else if (ver == kPhUnten)
                    y = y2 > y1 ? y2 - w : y1;
                else
                    y = y2 > y1 ? y1 : y2 + w;
            }
        }
        // Turned text is drawn in one piece; wrapping is done for upright text only.
        if (TextWinkel() != 0) {
            ZeichneText(canvas, x - startx, y - starty, text);
        } else {
            // With the largest limit the text passes as one line, since a box that follows its
            // text has no width to wrap at.
            const int32_t limit = phAutosize ? std::numeric_limits<int32_t>::max()
                                             : Konvmm2Pix(Rechts() - Links(), true, forpaint, true);
            // Lines are 1.2 times the height of an "X" apart, so 20 pixels give a step of 24.
            const int32_t zeilenhoehe = roundHalfEven(1.2 * canvas.TextHeight(QStringLiteral("X")));
            QString rest = text;
            while (!rest.isEmpty()) {
                const QString zeile = NaechsteZeile(
                    rest, limit, abstandPix, [&](const QString &z) { return canvas.TextWidth(z); });
                ZeichneTextMitAbstand(canvas, x - startx, y - starty, zeile, Zeichenabstand,
                                      forpaint);
                rest.remove(0, zeile.size());
                y += zeilenhoehe;
            }
        }
        LoescheDrehFont(canvas, gesichert);
        // The frame is an aid for editing and appears neither in print nor in the preview.
        if (mode == kModusBildschirm && !vorschau && !ohneRahmen) {
            // The frame changes pen and brush, and the marks drawn afterwards must find them as
            // they were.
            const TQvPen pen = canvas.Pen;
            const TBrushStyle stil = canvas.Brush.Style;
            canvas.Pen.Width = 1;
            canvas.Pen.Color = kRahmenFarbe;
            canvas.Pen.Style = psSolid;
            canvas.Brush.Style = bsClear;
            canvas.MoveTo(e.x[0] - startx, e.y[0] - starty);
            // Ends at corner 0 to close the frame.
            for (size_t i : {1, 2, 3, 0})
                canvas.LineTo(e.x[i] - startx, e.y[i] - starty);
            canvas.Pen = pen;
            canvas.Brush.Style = stil;
        }
        ZeichneMarken(canvas, mode);
    } catch (...) {
    }
}

// Without phAutosize the font size is independent of the box, so resizing the box leaves the text
// as large as it was.
void TQvPlatzhalter::BerechneFontSize()
{
    if (phAutosize)
        TQvLabel::BerechneFontSize();
}

// Fits the box to the text while its left and top edges stay. With phAutosize the box takes the
// exact size; otherwise it can grow but not shrink: a box 50 mm wide stays at 50 for a text of 40
// and becomes 60 for a text of 60.
void TQvPlatzhalter::AnpassungCaption()
{
    try {
        const auto [breite, hoehe] = GedrehteAusdehnungMm(false);
        const double R = Links().mm() + breite;
        const double U = Oben().mm() + hoehe;
        if (phAutosize) {
            SetRechts(Length::fromMm(R));
            SetUnten(Length::fromMm(U));
        } else {
            if (Rechts().mm() < R)
                SetRechts(Length::fromMm(R));
            if (Unten().mm() < U)
                SetUnten(Length::fromMm(U));
        }
    } catch (...) {
    }
}

// The order is the file format and must match LoadZusatz. Fields behind the version number are
// read depending on it, so a new field belongs at the end together with a higher
// kPlatzhalterVersion.
void TQvPlatzhalter::SaveZusatz(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen)
{
    SaveInteger(phFormat, LBB, AktIndex, Zaehlen);
    SaveString(phFormatstring, LBB, AktIndex, Zaehlen);
    SaveInteger(phFeldIndex, LBB, AktIndex, Zaehlen);
    SaveInteger(kPlatzhalterVersion, LBB, AktIndex, Zaehlen);
    SaveBool(phAutosize, LBB, AktIndex, Zaehlen);
    SaveInteger(phDSNummer, LBB, AktIndex, Zaehlen);
    SaveBool(NullDurchStreichen, LBB, AktIndex, Zaehlen);
}

bool TQvPlatzhalter::LoadZusatz(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex,
                                TdbProjectBase *dbLabel, TdbQSO *dbQSO)
{
    if (!LoadInteger(phFormat, LBB, AktIndex, MaxIndex) ||
        !LoadString(phFormatstring, LBB, AktIndex, MaxIndex) ||
        !LoadInteger(phFeldIndex, LBB, AktIndex, MaxIndex))
        return false;
    phFormatstring = phFormatstring.left(kMaxFormat);
    // With this setting on, elements for the field kFeldRSTr are switched to kFeldRSTs while
    // loading, and a caption beginning with "RSTr" is replaced as a whole.
    if (oSetups && oSetups->getLabels()->RSTrErsetzung) {
        if (phFeldIndex == kFeldRSTr)
            phFeldIndex = kFeldRSTs;
        if (phFeldIndex == kFeldRSTs && Caption.startsWith(QLatin1String("RSTr")))
            Caption = QStringLiteral("RSTs");
    }
    // The part before the first caret is the key for the translation; the caret and what follows
    // are dropped.
    const qsizetype strich = Caption.indexOf(kCaret);
    if (strich >= 0)
        Caption = Sprachtext(Caption.left(strich));
    int32_t version = 0;
    if (!LoadInteger(version, LBB, AktIndex, MaxIndex))
        return false;
    // Blocks of version 2 or lower lack these two fields, and NullDurchStreichen comes with
    // version 5. Older blocks leave the members at their present values.
    if (version > 2 && (!LoadBool(phAutosize, LBB, AktIndex, MaxIndex) ||
                        !LoadInteger(phDSNummer, LBB, AktIndex, MaxIndex)))
        return false;
    if (version > 4 && !LoadBool(NullDurchStreichen, LBB, AktIndex, MaxIndex))
        return false;

    // In a preview cell, elements for later records start empty and wait for UpdatePlatzhalter,
    // while 0 and 1 both mean the first record and are filled at once.
    if (Owner() && Owner()->ContainerArt() == TQvContainerArt::VorschauZelle) {
        if (phDSNummer != 0 && phDSNummer != 1) {
            Caption.clear();
        } else if (dbQSO) {
            FuelleCache(1, dbQSO);
            Caption = FeldText(dbQSO, phFeldIndex, phFormatstring);
            Sonderfelder(dbLabel, dbQSO, false);
            // Called from here alone, so the question about several call signs comes up while a
            // cell is loaded and not in UpdatePlatzhalter.
            FrageRufzeichen(dbLabel);
            AnpassungCaption();
        }
    }
    return true;
}

// Treats 0 and 1 as the same record, in both directions; other numbers have to be equal.
bool TQvPlatzhalter::PasstZu(int32_t DSNummer) const
{
    return DSNummer == phDSNummer || (DSNummer == 0 && phDSNummer == 1) ||
           (DSNummer == 1 && phDSNummer == 0);
}

QString TQvPlatzhalter::FeldText(TdbQSO *dbQSO, int32_t index, const QString &format) const
{
    bool istDatum = false;
    int32_t wert = 0;
    if (!dbQSO)
        return QString();
    // a typed picture of letters "c" cuts to its length, which "n-" says to the formatter
    const bool nurC = !format.isEmpty() && std::all_of(format.cbegin(), format.cend(), [](QChar c) {
        return c == QLatin1Char('c');
    });
    // A typed "ccccc" is passed on as "5-". Without the mark kPhBildGetippt the same letters go
    // through unchanged.
    if (nurC && (phFormat & kPhBildGetippt))
        return dbQSO->Logbuch_GetQSOStr(index, QString::number(format.size()) + QLatin1Char('-'),
                                        istDatum, wert);
    // istDatum and wert are results the call insists on; they are not used here.
    return dbQSO->Logbuch_GetQSOStr(index, format, istDatum, wert);
}

// Works for owners of type TQvDEtik. Numbers up to 1 share row 1, and those above kErsetzungSaetze
// are left out.
void TQvPlatzhalter::FuelleCache(int32_t DSNummer, TdbQSO *dbQSO)
{
    auto *zelle = dynamic_cast<TQvDEtik *>(Owner());
    if (!zelle || !dbQSO || DSNummer > kErsetzungSaetze)
        return;
    const int32_t r = DSNummer <= 1 ? 1 : DSNummer;
    zelle->FuelleErsetzungen(
        r, [dbQSO](int32_t f) { return qdplatform::unicodeToAnsi(dbQSO->LbGet(uint8_t(f))); });
}

// Overrides the text of FeldText for certain fields, in projects of the standard file type only.
// dbQSO must not be null; both callers check it beforehand.
void TQvPlatzhalter::Sonderfelder(TdbProjectBase *dbLabel, TdbQSO *dbQSO, bool mitFrequenz)
{
    if (dateiTyp(dbLabel) != qdqso::kDateiTypStandard)
        return;
    switch (phFeldIndex) {
    case kFeldCall: {
        // Text from the first "#" on is not printed.
        const qsizetype raute = Caption.indexOf(QLatin1Char('#'));
        if (raute >= 0)
            Caption = Caption.left(raute);
        for (const char *s : kSuffixe) {
            const QString suffix = QLatin1String(s);
            const qsizetype pos = Caption.indexOf(suffix);
            // The first occurrence of the suffix must also end the text. For "XX0XX/MM", "/M" is
            // found at 5 but would have to be at 6, so it is passed over; "/MM" matches at 5 and
            // gives "XX0XX/mm".
            if (pos >= 0 && pos == Caption.size() - suffix.size() &&
                (suffix != QLatin1String("/QRP") || Caption.size() > 3))
                Caption = Caption.left(pos + 1) + suffix.mid(1).toLower();
        }
        break;
    }
    case kFeldNummer:
        Caption = oStrings().Str(dbQSO->getAutore(), 6);
        break;
    case kFeldUhrzeit2:
        Caption = FeldText(dbQSO, feldindex(dbLabel, kFeldUhrzeit), phFormatstring);
        break;
    case kFeldFreq1:
    case kFeldFreq2:
        // A format without a decimal sign asks for whole numbers. The value is read again with one
        // decimal and cut at the comma, so "14074,5" becomes "14074" without being rounded up.
        if (mitFrequenz && !Caption.isEmpty() && !phFormatstring.contains(QLatin1Char('.')) &&
            !phFormatstring.contains(QLatin1Char(',')) && phFormatstring != kFormatBand) {
            const QString f = FeldText(dbQSO, phFeldIndex, kFormatFrequenz);
            const qsizetype komma = f.indexOf(QLatin1Char(','));
            Caption = komma >= 0 ? f.left(komma) : QString();
        }
        break;
    // The band is derived from the frequency field and not read from a band field: kFeldEmpfBand
    // uses the second frequency, the other two use the first.
    case kFeldBand:
    case kFeldBand2:
    case kFeldEmpfBand: {
        const int32_t freq = phFeldIndex == kFeldEmpfBand ? kFeldFreq2 : kFeldFreq1;
        Caption = FeldText(dbQSO, feldindex(dbLabel, freq), QString());
        if (!Caption.isEmpty())
            Caption = oBaender().Freq2BandName(Caption, eBandnameNormal);
        break;
    }
    default:
        break;
    }
}

// Asks which part to print when a call sign field seems to hold more than one call sign. It
// returns without a question when there is no project, the field is a different one, there is no
// slash, or fewer than two parts have at least kMinRufzeichen characters.
void TQvPlatzhalter::FrageRufzeichen(TdbProjectBase *dbLabel)
{
    if (!dbLabel)
        return;
    TLLogbuch LL;
    if (!dbLabel->getLL_(LL))
        return;
    const bool rufzeichenfeld = (LL.RufZNr > 0 && phFeldIndex == LL.RufZNr) ||
                                (phFeldIndex == 1 && LL.DateiTyp == qdqso::kDateiTypOvadexAlt);
    if (!rufzeichenfeld)
        return;
    const qsizetype p1 = Caption.indexOf(QLatin1Char('/'));
    if (p1 < 0)
        return;
    const QString A = Caption.left(p1);
    const QString R = Caption.mid(p1 + 1);
    const QString cr = QString(QChar(13));
    const qsizetype p2 = R.indexOf(QLatin1Char('/'));
    if (p2 < 0) {
        // A short part such as "P" or a country prefix belongs to the call sign, so the text stays
        // whole.
        if (A.size() < kMinRufzeichen || R.size() < kMinRufzeichen)
            return;
        if (frage(Caption, QStringLiteral("Das Rufzeichenfeld enthält 2 Rufzeichen.") + cr +
                               QStringLiteral("Sollen beide Rufzeichen ausgedruckt werden?")))
            return;
        Caption =
            frage(Caption,
                  QStringLiteral("Soll der erste Teil des Rufzeichenfeldes ausgedruckt werden?"))
                ? A
                : R;
        return;
    }
    // Everything behind the second slash counts as the third part, further slashes included.
    const QString B = R.left(p2);
    const QString C = R.mid(p2 + 1);
    const auto lang = [](const QString &s) { return s.size() >= kMinRufzeichen; };
    QString teil, ja, nein;
    // The first pair of long parts decides what is offered, with the outer two tried first. For
    // "AAAA/P/BBBB" the question is about "AAAA", and a no prints "BBBB".
    if (lang(A) && lang(C))
        teil = A, ja = A, nein = C;
    else if (lang(A) && lang(B))
        teil = A, ja = A, nein = B;
    else if (lang(C) && lang(B))
        teil = C, ja = C, nein = B;
    else
        return;
    if (frage(Caption, QStringLiteral("Das Rufzeichenfeld enthält mehrere Rufzeichen.") + cr +
                           QStringLiteral("Sollen alle Rufzeichen ausgedruckt werden?")))
        return;
    Caption =
        frage(teil, QStringLiteral("Soll dieser Teil des Rufzeichenfeldes ausgedruckt werden?"))
            ? ja
            : nein;
}

// Fills the element if it belongs to the given record and lies in a preview.
void TQvPlatzhalter::UpdatePlatzhalter(int32_t DSNummer, TdbProjectBase *dbLabel, TdbQSO *dbQSO)
{
    if (!PasstZu(DSNummer) || !Owner() || !Owner()->IstVorschau())
        return;
    // The flag has to be cleared first: if it is set after the next two calls, the record's field
    // no longer replaces the caption.
    ersetzt = false;
    NurNichtwenn(dbLabel, dbQSO);
    OptionalerText(dbLabel, dbQSO);
    if (!ersetzt && dbQSO) {
        FuelleCache(DSNummer, dbQSO);
        Caption = FeldText(dbQSO, phFeldIndex, phFormatstring);
        Sonderfelder(dbLabel, dbQSO, true);
        AnpassungCaption();
    }
    // From now on the element matches 0 and 1. Records therefore have to arrive in ascending
    // order; a call for record 1 after record 2 would fill this element again.
    phDSNummer = 0;
}

// Numbers the placeholders of the sheet that share field and format from 1 upwards, so that they
// show successive records. ohneSelbst leaves this element out of the count. A group of fewer than
// two needs no numbering, and this element gets 0.
void TQvPlatzhalter::VergebeDSNummern(bool ohneSelbst)
{
    TQvContainer *c = Owner();
    if (!c || c->ContainerArt() != TQvContainerArt::Blatt || !c->MitAutoDSNummer())
        return;
    const TQvElementListe *liste = c->ElementListe();
    if (!liste)
        return;
    std::vector<TQvPlatzhalter *> gruppe;
    for (int32_t i = 0; i < liste->Count(); ++i) {
        auto *p = dynamic_cast<TQvPlatzhalter *>(liste->At(i));
        if (!p || (ohneSelbst && p == this))
            continue;
        if (p->phFeldIndex == phFeldIndex && p->phFormatstring == phFormatstring)
            gruppe.push_back(p);
    }
    // The element's own record number follows, so that the panel, which shows the
    // placeholder's, applies the same number again.
    const auto vergib = [](TQvPlatzhalter &p, int32_t nr) { p.phDSNummer = p.lblDSNummer = nr; };
    if (gruppe.size() < 2) {
        vergib(*this, 0);
        return;
    }
    // Top to bottom; elements that overlap vertically keep their order.
    size_t i = 0;
    // Neighbours are swapped when the later one ends above the start of the earlier one, and the
    // search begins again from the front. With Top 100 followed by Top 10 and height 20, 30 < 100
    // swaps them. Overlapping elements count as equal without that being transitive, so std::sort
    // with this comparison would break its precondition.
    while (i + 1 < gruppe.size()) {
        const TQvPlatzhalter *akt = gruppe[i];
        const TQvPlatzhalter *next = gruppe[i + 1];
        if (next->Top() + next->Height() < akt->Top()) {
            std::swap(gruppe[i], gruppe[i + 1]);
            i = 0;
        } else {
            ++i;
        }
    }
    for (size_t k = 0; k < gruppe.size(); ++k)
        vergib(*gruppe[k], int32_t(k + 1));
}

void TQvPlatzhalter::_InitEcken()
{
    if (!AufBlatt() || gesperrt)
        return;
    qdbase::SQLMonitor(QStringLiteral("TqvPlatzhalter._InitEcken in"));
    for (int32_t t = 1; t <= 8; ++t)
        Ecken.push_back(std::make_unique<TQvPHEcke>(this, t));
    TQvLabel::_InitEcken();
    qdbase::SQLMonitor(QStringLiteral("TqvPlatzhalter._InitEcken out"));
}

} // namespace qdlabel

namespace qdlabel {

namespace {

// The letter number of a format "-n-" or "-nn-" (digits 1 to 9), else 0.
int32_t buchstabeNr(const QString &f)
{
    const auto ziffer = [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); };
    if (f.size() == 3 && f[0] == QLatin1Char('-') && ziffer(f[1]) && f[2] == QLatin1Char('-'))
        return f[1].digitValue();
    if (f.size() == 4 && f[0] == QLatin1Char('-') && ziffer(f[1]) && ziffer(f[2]) &&
        f[3] == QLatin1Char('-'))
        return f[1].digitValue() * 10 + f[2].digitValue();
    return 0;
}

} // namespace

void TQvPlatzhalter::EnableEingabe(EditorPanelState &panel)
{
    // Comes first because the settings below replace some that the label has made.
    TQvLabel::EnableEingabe(panel);
    if (beimladen)
        return;
    TMaskenEditorVisuRec &v = panel.Visu;
    v.eBreite_en = v.eHoehe_en = v.eBreiteProz_en = v.eHoeheproz_en = !gesperrt;
    // Special formats stay visible but cannot be edited.
    v.eFormat_en = !IstSpezialFormat(phFormatstring);
    v.eFormat_vis = v.lFormat_vis = true;
    // The alignment within the box means nothing while the text fills the box.
    v.eHoriz_en = v.eVertikal_en = !phAutosize;
    v.eHoriz_vis = v.eVertikal_vis = true;
    v.CheckSpezial2_en = v.CheckSpezial2_vis = true;
    v.CheckSpezial2_caption = Sprachtext(QStringLiteral("mit Text ausfüllen"));
    v.CheckSpezial_en = v.CheckSpezial_vis = true;
    v.CheckSpezial_caption = Sprachtext(QStringLiteral("Null durchstreichen"));
    v.eDSNummer_en = v.eDSNummer_vis = v.lDSNummer_vis = true;
    v.lFeldindex_vis = true;
    v.lSpezial3_caption = Sprachtext(QStringLiteral("nur Buchstabe Nr."));
    v.lSpezial3_vis = v.eSpezial3_vis = v.eSpezial3_en = true;
    v.eSpezial3_Picturemask = QStringLiteral("##");
    v.lHoeheproz_vis = v.lBreiteProz_vis = v.eBreiteProz_vis = v.eHoeheproz_vis = false;
    v.btnSchlossAuf_vis = v.btnSchlossZu_vis = false;
    v.ZeigeGroesse(true);
}

void TQvPlatzhalter::InEigenschaften(EditorPanelState &panel)
{
    TQvLabel::InEigenschaften(panel);
    if (beimladen || wirdgezogen || panel.Objekt != this || !Owner() ||
        Owner()->ContainerArt() != TQvContainerArt::Blatt)
        return;
    // Renumbers before the panel is filled, so that it shows the current number even after
    // elements were moved or added.
    VergebeDSNummern(false);
    TMaskenEditorDatenRec &d = panel.Daten;
    d.eDSNummer = phDSNummer;
    d.eFormat = phFormatstring;
    d.eHoriz = phFormat & kPhHorizMaske;
    // The vertical alignment is stored four bits higher: 2 is kept as 32 and shifted back for the
    // panel. EigenschaftenZuweisen does the reverse.
    d.eVertikal = (phFormat & kPhVertMaske) >> 4;
    d.Spezial2 = phAutosize;
    d.Feldindex =
        Sprachtext(QStringLiteral("Feldindex")) + QLatin1Char(' ') + QString::number(phFeldIndex);
    d.eSpezial3 = buchstabeNr(phFormatstring);
}

void TQvPlatzhalter::EigenschaftenZuweisen(EditorPanelState &panel)
{
    if (panel.Changed.ChangeGesperrt)
        return;
    const TMaskenEditorDatenRec &d = panel.Daten;
    // Only a format that differs counts as typed. Marking it each time would change how FeldText
    // treats a loaded picture of letters "c".
    if (const QString bild = d.eFormat.left(255); bild != phFormatstring) {
        phFormatstring = bild;
        phFormat |= kPhBildGetippt;
    }
    const bool warAuto = phAutosize;
    phAutosize = d.Spezial2;
    // While the box follows its text, the stored alignment is left as it is and applies again once
    // that is switched off. Values outside 0 to 2 are ignored, so they cannot spill into
    // neighbouring bits.
    if (!phAutosize) {
        if (d.eHoriz >= 0 && d.eHoriz <= 2)
            phFormat = (phFormat & ~kPhHorizMaske) | d.eHoriz;
        if (d.eVertikal >= 0 && d.eVertikal <= 2)
            phFormat = (phFormat & ~kPhVertMaske) | (d.eVertikal << 4);
    }
    phDSNummer = d.eDSNummer;
    TQvLabel::EigenschaftenZuweisen(panel);
    // Needed just at the moment of switching on, and after the label has taken its values, which
    // the font size must build on.
    if (phAutosize && !warAuto)
        BerechneFontSize();
    UpdateEcken();
}

} // namespace qdlabel
