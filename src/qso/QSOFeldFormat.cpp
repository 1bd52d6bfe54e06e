#include "qso/QSOFeldFormat.h"

#include "base/oDates.h"
#include "base/oStrings.h"
#include "data/oSetups.h"
#include "qso/Baender.h"
#include "qso/QSOIntern.h"
#include "qso/dbQSO.h"

using namespace qdqso;
using namespace qdqso::intern;

namespace {

bool istNummernBild(const QString &f)
{
    if (f.isEmpty())
        return false;
    for (QChar c : f)
        if (c != QLatin1Char('9') && c != QLatin1Char(',') && c != QLatin1Char('.'))
            return false;
    return true;
}

// A number 0 < n < 256 held by a text, else 0.
int kleineZahl(const QString &s)
{
    bool ok = false;
    const int n = s.trimmed().toInt(&ok);
    return ok && n > 0 && n < 256 ? n : 0;
}

bool istZeitBild(const QString &p)
{
    return p.contains(QLatin1Char('h')) || p.contains(QLatin1Char('H'));
}

// The picture a time is written with. A format that is a column's time sample ("01:23", as
// placeholders of text logs once took it) writes in the sample's form; one without an hour,
// minute or second letter would only write itself.
QString zeitAusgabe(const QString &F)
{
    if (const qdprojects::TSpaltenForm f = qdprojects::spaltenForm(0, F); f.bild != F && f.zeit)
        return f.bild;
    for (QChar c : F) {
        const char16_t l = c.toLower().unicode();
        if (l == u'h' || l == u'm' || l == u's')
            return F;
    }
    return kZeitBild;
}

// The picture a date is written with: a date sample as the format writes in the sample's
// form, a format without a date letter gives the standard picture.
QString datumAusgabe(const QString &F)
{
    const qdprojects::TSpaltenForm f = qdprojects::spaltenForm(0, F);
    return f.datum ? f.bild : hatDatumsBuchstaben(F) ? F : kDatumBild;
}

QString zeitLesen(const QString &v, const QString &bild, const QString &F)
{
    const int32_t t = oDates().TimeStringToTime(v, bild);
    return oDates().TimeToTimeString(t, zeitAusgabe(F));
}

// A column's Format holds at most 8 characters, so a longer date picture arrives cut
// ("dd.mm.yyyy" as "dd.mm.yy", "yyyy-mm-dd" as "yyyy-mm-"). A value two characters longer than
// such a picture is read with it completed: the two-digit year widened to four digits, or the
// one missing field added at its end.
int32_t leseDatum(const QString &wert, const QString &bild)
{
    const int32_t d = oDates().DateStringToDate(wert, bild);
    if (d != qddates::BadDate || wert.size() != bild.size() + 2)
        return d;
    QString voll = bild;
    const int y = int(bild.indexOf(QLatin1String("yy"), 0, Qt::CaseInsensitive));
    if (y >= 0 && bild.count(QLatin1Char('y'), Qt::CaseInsensitive) == 2) {
        voll.insert(y, bild.mid(y, 2));
    } else {
        QString fehlt;
        for (char c : {'d', 'm', 'y'})
            if (!bild.contains(QLatin1Char(c), Qt::CaseInsensitive))
                fehlt += QLatin1Char(c);
        if (fehlt.size() != 1)
            return d;
        voll += QString(2, fehlt.at(0));
    }
    return oDates().DateStringToDate(wert, voll);
}

// The day a date column's value gives: by the column's picture (d), else in any form log
// writers use.
int32_t datumOderLogform(int32_t d, const QString &wert)
{
    return d != qddates::BadDate || wert.isEmpty() ? d : oDates().DatumAusLog(wert);
}

// A date, written with the format F; a value that is no date stays as it was written.
QString datumText(int32_t d, const QString &wert, const QString &F)
{
    if (wert.isEmpty())
        return QString();
    return d == qddates::BadDate ? wert : oDates().DateToDateString(d, datumAusgabe(F));
}

// The pictures placeholders of imported logs were once given from a column's type: the reading
// form of the file's dates and times, or the standard date picture.
bool istGeneriertesBild(const QString &F)
{
    static const QStringList bilder{QStringLiteral("dd.mm.yyyy"), QStringLiteral("yyyy-mm-dd"),
                                    QStringLiteral("yyyymmdd"),   QStringLiteral("yymmdd"),
                                    QStringLiteral("hh:mm:ss"),   QStringLiteral("hhmm"),
                                    QStringLiteral("hh:mm")};
    return bilder.contains(F);
}

// A placeholder's picture as it applies to column form: one that is the column's own reading
// form (stored from an earlier placement) is no picture, the label's form applies; a generated
// date or time picture on a column that holds no dates or times no longer cuts its values.
QString eigenesBildWeg(const TQSOProjekt &p, const qdprojects::TSpaltenForm &form,
                       const QString &P, const QString &F)
{
    const bool datumZeit = form.datum || form.zeit || form.typ == 'D' || form.typ == 'd' ||
                           form.typ == 'T' || form.typ == 't' || hatDatumsBuchstaben(form.bild) ||
                           istZeitBild(form.bild);
    if (!istGeneriertesBild(F))
        return F;
    if (!datumZeit)
        return QString();
    // what the column's reader stored as its values' form
    QStringList lesen{P};
    const uint8_t typ = p.DateiTyp();
    if (form.typ == 'D' || form.datum)
        lesen << (typ == 14   ? QStringLiteral("yyyy-mm-dd")
                  : typ == 15 ? QStringLiteral("yyyymmdd")
                  : typ == 16 ? QStringLiteral("yymmdd")
                              : QString());
    if (form.typ == 'T' || form.typ == 't' || form.zeit)
        lesen << (typ == 7                 ? QStringLiteral("hh:mm:ss")
                  : typ >= 14 && typ <= 16 ? QStringLiteral("hhmm")
                                           : QString());
    return lesen.contains(F) ? QString() : F;
}

// Date and time normalisation of an extracted value.
QString normalisiere(const TQSOProjekt &p, int32_t i, const QString &v, QString F, bool &IstDatum,
                     int32_t &IstDatumWert, bool mitDatumWert)
{
    const bool standard = p.DateiTyp() == kDateiTypStandard;
    char T = 0;
    QString P;
    uint8_t anz = 0;
    bool zeitForm = false;
    if (standard) {
        if (i == 1 && !F.isEmpty()) {
            T = 'd';
            P = kDatumBild;
        } else if (i == 44 && !F.isEmpty()) {
            T = 't';
            P = QStringLiteral("hh:mm:ss");
        }
    }
    // The column's form as its owner gives it: kind, width, whether it holds dates.
    const qdprojects::TSpaltenForm form =
        standard ? qdprojects::TSpaltenForm() : qdprojects::spaltenForm(p.LL, i);
    if (const DBFeld *f = standard ? nullptr : p.spalte(i)) {
        P = f->Format.str();
        T = form.typ;
        zeitForm = form.zeit;
        anz = uint8_t(form.breite);
    }

    if (!standard && !F.isEmpty())
        F = eigenesBildWeg(p, form, P, F);

    QString w = v;
    if (standard) {
        if (i == 1) {
            IstDatum = true;
            if (mitDatumWert)
                IstDatumWert = oDates().DateStringToDate(w, kDatumBild);
        } else if (i == 44 && F.isEmpty()) {
            zeitMitDoppelpunkt(w);
        }
    }

    QString r = FormatAnwenden(w, F);
    const QString vt = oStrings().trim(w);
    // A date column without a date type or picture (the log's date column whatever type it
    // was given) is read in any form log writers use.
    if (form.datum && T == 0 && !hatDatumsBuchstaben(form.bild)) {
        IstDatum = true;
        const int32_t d = oDates().DatumAusLog(vt);
        IstDatumWert = d;
        return d == qddates::BadDate ? r : datumText(d, vt, F);
    }
    // Neither a type nor a picture nor a format: the value as it is.
    if (T == 0 && F.isEmpty() && P.isEmpty())
        return r;

    if (T == 'D') {
        IstDatum = true;
        int32_t d = qddates::BadDate;
        if (anz == 6 || w.size() == 6 || w.size() == 8)
            d = oDates().DateStringToDate(w, anz == 6 ? QStringLiteral("YYMMDD")
                                                      : QStringLiteral("YYYYMMDD"));
        d = datumOderLogform(d, vt);
        IstDatumWert = d;
        return d == qddates::BadDate && !vt.isEmpty() ? r : datumText(d, vt, F);
    }
    if (T == 'd') {
        IstDatum = true;
        QString wert = vt;
        const QString bild = qdprojects::leseBildAusMuster(P, wert);
        const int32_t d = datumOderLogform(leseDatum(wert, bild), vt);
        IstDatumWert = d;
        // An empty field stays empty rather than showing the blank picture.
        return datumText(d, vt, F);
    }

    const bool zeitSpalte = zeitForm || (standard && (i == 28 || i == 37 || i == 44));
    if ((T == 'T' || T == 't') && F.isEmpty())
        F = kZeitBild;
    if (F.isEmpty() && P.isEmpty())
        return r;
    // "hh:mm" is read as a time only in a time column.
    if (zeitSpalte && w.size() == 5 && w.at(2) == QLatin1Char(':'))
        P = kZeitBild;
    if (P.isEmpty())
        return r;

    if (istZeitBild(P)) {
        if (vt.isEmpty())
            return QString();
        QString t = vt;
        if (P.contains(QLatin1Char(':')) && !t.contains(QLatin1Char(':'))) {
            if (t.size() == 3)
                t.prepend(QLatin1Char('0'));
            t = t.left(2) + QLatin1Char(':') + t.mid(2, 2);
        }
        QString bild = P;
        if (t.size() == 4 && P == QLatin1String("hhmmss"))
            bild = QStringLiteral("hhmm");
        else if (t.size() == 5 && P == QLatin1String("hh:mm:ss"))
            bild = kZeitBild;
        else if (t.size() == 6 && P == QLatin1String("hhmm"))
            bild = QStringLiteral("hhmmss");
        else if (t.size() == 8 && P == QLatin1String("hh:mm"))
            bild = QStringLiteral("hh:mm:ss");
        return zeitLesen(t, bild, F);
    }
    if (P == QLatin1String("01:23"))
        return vt.isEmpty() ? QString() : zeitLesen(vt, kZeitBild, F);
    if (P == QLatin1String("1:23"))
        return vt.isEmpty()
                   ? QString()
                   : zeitLesen(
                         vt, vt.size() == 4 ? QStringLiteral("H:mm") : QStringLiteral("HH:mm"), F);
    if (P == QLatin1String("0123"))
        return vt.isEmpty() ? QString() : zeitLesen(vt, QStringLiteral("hhmm"), F);

    // A date picture or a date sample; anything else (a number picture) is no picture.
    QString wert = vt;
    const QString bild = qdprojects::leseBildAusMuster(P, wert);
    if (!hatDatumsBuchstaben(bild))
        return r;
    IstDatum = true;
    const int32_t d = datumOderLogform(leseDatum(wert, bild), vt);
    IstDatumWert = d;
    return datumText(d, vt, F);
}

QString feldFormat(const TQSOProjekt &p, TQSOSatz satz, int32_t index, const QString &F, bool EGB,
                   bool &IstDatum, int32_t &IstDatumWert, bool mitDatumWert)
{
    const TQSODienste &s = qsoDienste();
    if (index == kKopieNrFeld)
        return oStrings().NullStr(int32_t(s.DruckKopieNr ? s.DruckKopieNr() : 0), 3);

    // Call, QSL via and DXCC as this log holds them: an own data file has only the fields it
    // was bound with, by position.
    auto bedeutung = [&](int32_t g) {
        if (p.DateiTyp() != kDateiTypEigene)
            return LbGetFeld(p, satz, uint8_t(g), EGB);
        const int32_t f = p.LogFeld(g);
        return f > 0 && f <= 255 ? LbGetFeld(p, satz, uint8_t(f), EGB) : QString();
    };
    if (F == QLatin1String("__DIDAridida__")) {
        const QString call = bedeutung(2);
        return call.isEmpty() || !s.QSLManager ? QString() : s.QSLManager(call);
    }
    if (F == QLatin1String("__Bureau__")) {
        const QString call = bedeutung(2);
        if (!s.QSLBureau || call.trimmed().isEmpty())
            return QString();
        return s.QSLBureau(call, bedeutung(36), bedeutung(3));
    }
    QString eig;
    if (F.contains(QLatin1String("__")) && ErsetzeEigPlatzhalter(F, eig))
        return eig;

    if (p.DateiTyp() == kDateiTypOvadexAlt) {
        if (!p.istOvadexAlt() || !satz.z2000)
            return QString();
        return QSOA2000Text(*satz.z2000, index, F, IstDatum, IstDatumWert);
    }
    if (!satz.rec)
        return QString();
    const QString v = LbRohFeld(p, *satz.rec, index, EGB);
    QString r = normalisiere(p, index, v, F, IstDatum, IstDatumWert, mitDatumWert);
    if (p.DateiTyp() == kDateiTypDBase)
        r = oStrings().Konv2MW(r);
    return r;
}

} // namespace

QString qdqso::FormatAnwenden(const QString &v, const QString &F)
{
    QString r = v.size() > 1 ? oStrings().trim(v) : v;
    if (F.isEmpty())
        return r;
    if (F == QLatin1String("BAND"))
        return oBaender().Freq2BandName(r, eBandnameMitFrageZeichen);

    if (istNummernBild(F)) {
        QString bild = F;
        for (QChar &c : bild)
            c = c == QLatin1Char('9') ? QLatin1Char('#') : QLatin1Char(',');
        r = oStrings().trim(
            QString::fromLatin1(oStrings().__Form(bild.toLatin1(), oStrings().Str2Double(r))));
    } else {
        const int qrb = F.indexOf(QLatin1String("QRB"));
        if (qrb >= 0) {
            const QString eigLoc = F.mid(qrb + 3);
            double km = 0;
            const auto &entf = qsoDienste().LocLoc2Entf;
            if (eigLoc.trimmed().size() == 6 && r.trimmed().size() == 6 && entf &&
                entf(eigLoc, r, km))
                return oStrings().Str(km, 5, 0, QLatin1Char(','));
            return QString();
        }
        const int minus = F.indexOf(QLatin1Char('-'));
        if (minus == 0) {
            const QString rest = F.mid(1);
            const int n = rest.contains(QLatin1Char('-')) ? 0 : kleineZahl(rest);
            if (n > 0)
                return r.mid(n - 1);
        }
        if (minus >= 0) {
            const QString rest = F.mid(minus + 1);
            const int zweites = rest.indexOf(QLatin1Char('-'));
            if (zweites >= 0) {
                const int n = kleineZahl(rest.left(zweites));
                if (n > 0)
                    return r.mid(n - 1, 1);
            }
            // Without a character number between two minus signs, a length before the first.
            const int n = kleineZahl(F.left(minus));
            if (n > 0)
                return r.left(n);
        }
        if (F.contains(QLatin1Char(' '))) {
            QString m;
            int k = 0;
            for (QChar c : F) {
                if (c == QLatin1Char(' ')) {
                    m += QLatin1Char(' ');
                    continue;
                }
                if (k >= r.size())
                    break;
                m += r.at(k++);
            }
            return m;
        }
    }
    if (F == QLatin1String("hhmm")) {
        const int c = r.indexOf(QLatin1Char(':'));
        if (c >= 0)
            r.remove(c, 1);
    } else if (F == QLatin1String("hhmmss")) {
        for (int k = 0; k < 2; ++k) {
            const int c = r.indexOf(QLatin1Char(':'));
            if (c >= 0)
                r.remove(c, 1);
        }
    }
    // A picture generated from a column's width cuts nothing: the width was the longest value
    // of a read, and a later read or a grown log may hold longer ones.
    if (qdprojects::istBreitenBild(F))
        return r;
    return r.left(F.size());
}

bool ErsetzeEigPlatzhalter(const QString &text, QString &value)
{
    if (!oSetups)
        return false;
    const ToSetupEigDaten &e = *oSetups->getEigDaten();
    if (text == QLatin1String("__EigCALL__")) {
        value = oSetups->GetGlobCall();
        return true;
    }
    const struct
    {
        const char *name;
        const QString *wert;
    } felder[] = {
        {"__EigName__", &e.Name_},
        {"__EigStrasse__", &e.VStrasse},
        {"__EigOrt__", &e.VOrt},
        {"__EigLand__", &e.VLand},
        {"__EigDOK__", &e.VDOK},
        {"__EigLocator__", &e.EigLoc},
        {"__EigWAZ__", &e.VWAZ},
        {"__EigITU__", &e.VITU},
        {"__EigEMail__", &e.VEMail},
        {"__EigInternet__", &e.Vwww},
        {"__EigDIDAridida__", &e.VDIDAridida},
        {"__EigExCall1__", &e.VExCall1},
        {"__EigExCall2__", &e.VExCall2},
        {"__EigExCall3__", &e.VExCall3},
        {"__EigExCall4__", &e.VExCall4},
        {"__EigMitglied1__", &e.VMitglied1},
        {"__EigMitglied2__", &e.VMitglied2},
        {"__EigMitglied3__", &e.VMitglied3},
        {"__EigMitglied4__", &e.VMitglied4},
        {"__EigMitglied5__", &e.VMitglied5},
        {"__EigStation1__", &e.VStation1},
        {"__EigStation2__", &e.VStation2},
        {"__EigStation3__", &e.VStation3},
    };
    for (const auto &f : felder)
        if (text == QLatin1String(f.name)) {
            value = *f.wert;
            return true;
        }
    return false;
}

QString QSOFeldFormat(const TQSOProjekt &projekt, TQSOSatz satz, int32_t index,
                      const QString &format, bool EGB, bool &IstDatum, int32_t &IstDatumWert)
{
    IstDatum = false;
    try {
        return feldFormat(projekt, satz, index, format, EGB, IstDatum, IstDatumWert, true);
    } catch (...) {
        return QString();
    }
}

QString QSOFeldText(const TQSOProjekt &projekt, TQSOSatz satz, int32_t index, bool EGB)
{
    bool d = false;
    int32_t w = 0;
    try {
        return feldFormat(projekt, satz, index, QString(), EGB, d, w, false);
    } catch (...) {
        return QString();
    }
}

QString LbGetFormat(const TQSOProjekt &projekt, TQSOSatz satz, int32_t GlobCNr, bool EGB)
{
    bool d;
    int32_t w;
    return QSOFeldFormat(projekt, satz, projekt.Feldindex(GlobCNr), QString(), EGB, d, w);
}
