// The editor's placeholder list and the placeholders dropped from it.
#include "import/ImportFkt.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvPlatzhalter.h"
#include "projects/dbProjectSpalten.h"
#include "projects/dbProjectTabelle.h"
#include "projects/oProjecte.h"

#include <algorithm>

namespace qdlabel {

namespace {

constexpr int kPhCaption = 100;
// Global columns tested for the important group, in this order.
constexpr int32_t kPhWichtig[] = {3, 1, 28, 16, 18, 17, 30, 2, 36};
constexpr int32_t kPhDatum = 1;

const QStringList &eigeneSchluessel()
{
    static const QStringList l = {
        QStringLiteral("__DIDAridida__"),    QStringLiteral("__EigCALL__"),
        QStringLiteral("__EigName__"),       QStringLiteral("__EigStrasse__"),
        QStringLiteral("__EigOrt__"),        QStringLiteral("__EigLand__"),
        QStringLiteral("__EigDOK__"),        QStringLiteral("__EigLocator__"),
        QStringLiteral("__EigWAZ__"),        QStringLiteral("__EigITU__"),
        QStringLiteral("__EigEMail__"),      QStringLiteral("__EigInternet__"),
        QStringLiteral("__EigDIDAridida__"), QStringLiteral("__EigExCall1__"),
        QStringLiteral("__EigExCall2__"),    QStringLiteral("__EigExCall3__"),
        QStringLiteral("__EigExCall4__"),    QStringLiteral("__EigMitglied1__"),
        QStringLiteral("__EigMitglied2__"),  QStringLiteral("__EigMitglied3__"),
        QStringLiteral("__EigMitglied4__"),  QStringLiteral("__EigMitglied5__"),
        QStringLiteral("__EigStation1__"),   QStringLiteral("__EigStation2__"),
        QStringLiteral("__EigStation3__")};
    return l;
}

bool phStandard(const TdbProject *dbLabel)
{
    return dbLabel && dbLabel->DateiTyp() == qdprojects::kDateiTypStandard;
}

// Columns of the standard format that the list leaves out.
bool phAusgelassen(int32_t n)
{
    static constexpr int32_t aus[] = {14, 15, 22, 23, 24, 25, 26, 46, 49, 50, 51, 52,
                                      53, 54, 55, 56, 57, 58, 66, 67, 79, 80, 81, 82};
    return std::find(std::begin(aus), std::end(aus), n) != std::end(aus);
}

QString phName(TdbProject *dbLabel, int32_t n)
{
    return dbLabel->GlobCNr2Feldname(n, false, feldOptionBit(eProjectFeldMitPunkt), false, false);
}

// The columns the list offers, in column order.
std::vector<int32_t> phSpalten(TdbProject *dbLabel)
{
    std::vector<int32_t> r;
    if (!dbLabel)
        return r;
    const bool standard = phStandard(dbLabel);
    const int32_t n = standard ? 100 : 52;
    for (int32_t i = 1; i <= n; ++i)
        if (!(standard && phAusgelassen(i)) && !phName(dbLabel, i).isEmpty())
            r.push_back(i);
    return r;
}

// The name of column n as the log names it, without the dots that pad it to the field's width;
// the padded text when the plain name is not its start.
QString phOhnePunkte(TdbProject *dbLabel, int32_t n, const QString &gepunktet)
{
    if (!dbLabel || !gepunktet.endsWith(QLatin1Char('.')))
        return gepunktet;
    const QString name = dbLabel->GlobCNr2Feldname(n, false, 0, false, false).trimmed();
    if (name.isEmpty() || !gepunktet.startsWith(name))
        return gepunktet;
    for (qsizetype i = name.size(); i < gepunktet.size(); ++i)
        if (gepunktet.at(i) != QLatin1Char('.'))
            return gepunktet;
    return name;
}

// The field of the label's log that holds what global column n means, in the list's
// numbering; 0 when the log has none.
int32_t phLogFeld(TdbProject *dbLabel, int32_t n)
{
    if (!dbLabel)
        return 0;
    return phStandard(dbLabel) ? n : dbLabel->LogFeld(n);
}

// The form of column f of an imported log or own data file: 'd' a date, 't' a time, else 0.
char phSpaltenArt(TdbProject *dbLabel, int32_t f)
{
    if (!dbLabel || phStandard(dbLabel) || dbLabel->DateiTyp() == qdprojects::kDateiTypFremdLogbuch)
        return 0;
    if (f == phLogFeld(dbLabel, kPhDatum))
        return 'd';
    if (dbLabel->DateiTyp() == qdprojects::kDateiTypEigeneDaten || f < 1 ||
        f > qdprojects::kDBBlockSpalten)
        return 0;
    TLLogbuch LL;
    dbLabel->getLL_(LL);
    const DBFeld &c = LL.DBBlock[f - 1];
    const qdprojects::TSpaltenForm form = qdprojects::spaltenForm(c.typ, c.Format.str());
    if (form.zeit || c.typ == 'T' || c.typ == 't')
        return 't';
    return c.typ == 'D' || form.datum ? 'd' : 0;
}

// A date or time column: the picture the file writes it with is no picture to print it with;
// the card prints it in the label's form, as the selection shows it.
bool phDatumOderZeit(TdbProject *dbLabel, int32_t f)
{
    return phSpaltenArt(dbLabel, f) != 0;
}

bool phDatumsspalte(TdbProject *dbLabel, int32_t f)
{
    return phSpaltenArt(dbLabel, f) == 'd';
}

QString phEintrag(const QString &name, int32_t pos)
{
    return name.left(kPhCaption).leftJustified(kPhCaption, QLatin1Char(' ')) + QString::number(pos);
}

} // namespace

void TLabelMaskenEditorCtrl::PlatzhalterEingabe(QStringList &Platzhalterliste)
{
    ResetAktElement(false, false, false, false, false, true);
    NeuEingabe = eNeuEingabeNichts;
    // own data fields that came with records typed while the designer is open
    if (dbLabel)
        qdprojects::ergaenzeEigeneDatenRollen(*dbLabel, false);
    if (!Platzhalter_getVisible()) {
        QStringList L = Platzhalterliste;
        bool neu = false;
        if (L.isEmpty()) {
            for (int32_t n : phSpalten(dbLabel))
                L << phName(dbLabel, n);
            if (L.isEmpty()) {
                // No fields: the label needs a logbook first; once bound, its fields show.
                if (!oImportFkt || (dbLabel && !DrucklisteLeerenFrage(*dbLabel)) ||
                    !oImportFkt->ZuordnungLogbuchLabel(nullptr, dbLabel))
                    return;
                for (int32_t n : phSpalten(dbLabel))
                    L << phName(dbLabel, n);
                if (L.isEmpty())
                    return;
            }
            neu = true;
        }
        if (neu) {
            for (int i = 0; i < L.size(); ++i)
                L[i] = phEintrag(L[i], i);
            std::stable_sort(L.begin(), L.end(), [](const QString &a, const QString &b) {
                return a.compare(b, Qt::CaseInsensitive) < 0;
            });
            QStringList R{QStringLiteral("wichtig")};
            QString datumPos;
            // the important fields and the date as this log holds them
            QStringList wichtig;
            for (int32_t n : kPhWichtig)
                if (const int32_t f = phLogFeld(dbLabel, n); f > 0)
                    wichtig << phName(dbLabel, f);
            const int32_t datumFeld = phLogFeld(dbLabel, kPhDatum);
            const QString datumName = datumFeld > 0 ? phName(dbLabel, datumFeld) : QString();
            for (int i = 0; i < L.size();) {
                const QString name = L[i].left(kPhCaption).trimmed();
                if (!name.isEmpty() && wichtig.contains(name)) {
                    const bool schon = std::any_of(R.begin(), R.end(), [&](const QString &e) {
                        return e.left(kPhCaption).trimmed() == name;
                    });
                    if (!datumName.isEmpty() && name == datumName)
                        datumPos = L[i].mid(kPhCaption);
                    if (!schon) {
                        R << L[i];
                        L.removeAt(i);
                        continue;
                    }
                }
                ++i;
            }
            // the bureau and the QSL manager follow the call: not on a log without one
            const bool mitCall = phLogFeld(dbLabel, 2) > 0;
            if (mitCall)
                R << QStringLiteral("__Bureau__");
            R << QStringLiteral("weitere");
            if (!datumPos.isEmpty())
                for (const char *teil :
                     {"Datum (nur Tag)", "Datum (nur Monat)", "Datum (nur Jahr)"})
                    R << QString::fromLatin1(teil).leftJustified(kPhCaption, QLatin1Char(' ')) +
                             datumPos;
            R << L;
            Platzhalterliste = R;
            TLLogbuch LL;
            dbLabel->getLL_(LL);
            if (!LL.IstNichtLogbuch)
                for (const QString &k : eigeneSchluessel())
                    if (mitCall || k != QLatin1String("__DIDAridida__"))
                        Platzhalterliste << k;
        } else {
            Platzhalterliste = L;
        }
    }
    Platzhalter_setVisible(!Platzhalter_getVisible());
}

TQvShape *TLabelMaskenEditorCtrl::CreatePlatzhalter(int32_t x, int32_t y,
                                                    const QStringList &Platzhalterliste,
                                                    int32_t Platzhalterlisteitemindex)
{
    TQvBlatt *blatt = Blattcontainer();
    if (!blatt || Platzhalterlisteitemindex < 0 ||
        Platzhalterlisteitemindex >= Platzhalterliste.size())
        return nullptr;
    const QString eintrag = Platzhalterliste[Platzhalterlisteitemindex];
    auto *ph =
        static_cast<TQvPlatzhalter *>(blatt->Add(std::make_unique<TQvPlatzhalter>(blatt, x, y)));
    ph->SetMarkiert(true);
    ph->_EnableEcken(false);

    int32_t p = Platzhalterlisteitemindex + 1;
    if (eintrag.size() > kPhCaption) {
        bool ok = false;
        const int32_t pos = eintrag.mid(kPhCaption).toInt(&ok);
        if (ok)
            p = pos + 1;
    }
    int32_t f = p;
    int32_t spalte = 0;
    {
        const std::vector<int32_t> spalten = phSpalten(dbLabel);
        if (p >= 1 && size_t(p) <= spalten.size())
            spalte = spalten[size_t(p) - 1];
    }
    // the column of a field's entry: a log's unnamed columns have no entry
    if (spalte > 0 && (phStandard(dbLabel) || eintrag.size() > kPhCaption))
        f = spalte;
    ph->Tag = f + 1000;
    ph->phFeldIndex = f;
    // A field's name comes padded with dots to the field's width: the box takes that width in
    // characters of the element's font, the caption is the name alone.
    const QString gepunktet = eintrag.left(kPhCaption).trimmed();
    const QString caption =
        spalte > 0 ? phOhnePunkte(dbLabel, spalte, gepunktet) : gepunktet;
    qsizetype feldbreite = gepunktet.size();
    // the log's date field prints a whole date in the label's form
    if (!phStandard(dbLabel) && f == phLogFeld(dbLabel, kPhDatum))
        feldbreite = std::max<qsizetype>(feldbreite, QStringLiteral("00.00.0000").size());
    if (caption == QLatin1String("Datum (nur Tag)"))
        ph->phFormatstring = QStringLiteral("dd");
    else if (caption == QLatin1String("Datum (nur Monat)"))
        ph->phFormatstring = QStringLiteral("mm");
    else if (caption == QLatin1String("Datum (nur Jahr)"))
        ph->phFormatstring = QStringLiteral("yyyy");
    else if (eigeneSchluessel().contains(caption) || caption == QLatin1String("__Bureau__"))
        ph->phFormatstring = caption;
    else {
        ph->phFormatstring = dbLabel ? dbLabel->getFormatString(f) : QString();
        if (phDatumOderZeit(dbLabel, f))
            ph->phFormatstring =
                phDatumsspalte(dbLabel, f) ? QStringLiteral("dd.mm.yyyy")
                : ph->phFormatstring.contains(QLatin1Char('s'), Qt::CaseInsensitive)
                    ? QStringLiteral("hh:mm:ss")
                    : QStringLiteral("hh:mm");
    }
    if (feldbreite > caption.size()) {
        // The box only grows when fitted: first to the widest value, then to the name.
        ph->Caption = QString(feldbreite, QLatin1Char('X'));
        ph->AnpassungCaption();
    }
    ph->Caption = caption;
    ph->AnpassungCaption();
    ph->InEigenschaften(Panel);
    return ph;
}

} // namespace qdlabel
