/*
 * Connects a log's QSO table to a list browser: it supplies the header, field map, computed cells,
 * sort keys, periods and typed searches, and stores direct edits. reinit sets the purpose, project
 * and table that the later calls read. BaueKopf derives caption and field name for each list
 * column; computed cells are then requested by those field names, and an edit finds its column by
 * the header text. Period texts become a low and high key for the current sort key. An edit
 * changes QSO, statistics and, for a print list, the logbook QSO, and writes the old records back
 * on failure. Aufraeumen stores widths and closes what reinit opened.
 */
#include "lists/DatenQSOBrowCtrl.h"

#include "base/BaseHooks.h"
#include "base/Sprache.h"
#include "base/oDates.h"
#include "base/oMessages.h"
#include "base/oStrings.h"
#include "base/ProtSS.h"
#include "ui/qvForm.h"
#include "browse/DBGrid.h"
#include "browse/DatenFenster.h"
#include "browse/qvBrow.h"
#include "browse/qvSuchPanel.h"
#include "data/dbBase_SqLite.h"
#include "data/sqlitedb.h"
#include "data/oSetups.h"
#include "prefix/dbPrefix.h"
#include "prefix/oPrefix.h"
#include "projects/dbProject.h"
#include "projects/dbProjectSpalten.h"
#include "projects/dbProjectTabelle.h"
#include "qso/QSOListen.h"
#include "qso/dbQSO.h"
#include "qso/oMatchQSO.h"
#include "stats/dbStatistik.h"
#include "ui/qvEdit.h"

#include <QComboBox>
#include <QLocale>
#include <cstring>
#include <exception>

namespace {

// List columns are counted from 1 up to and including this number, so tables indexed directly by
// the column need one more entry than this.
constexpr int kListenSpalten = 52;
constexpr int kKeyCall = 5;
// The two date sort keys: this one is searched with yyyyMMdd bounds and has the newest QSO at its
// end, kKeyDatumAb takes the bounds from datumESC and has the newest QSO at its start.
constexpr int kKeyDatum = 6;
constexpr int kKeyDatumAb = 36;

// Offsets of the log settings' width tables by purpose; the record is packed, so the widths
// are read byte-wise (breiteAus).
const char *breitenTabelle(const TLLogbuch &LL, enumLbWas was)
{
    // A null result tells BaueKopf that this purpose has no stored widths; the captions then stay
    // unpadded.
    switch (was) {
    case eLbLog:
        return reinterpret_cast<const char *>(LL.LBSpalten_);
    case eLbQSO:
        return reinterpret_cast<const char *>(LL.QSOSpalten_);
    case eLbQsoEing:
        return reinterpret_cast<const char *>(LL.QESpalten_);
    default:
        return nullptr;
    }
}

// i counts from 0 and is not checked here. BaueKopf passes list column minus 1, so column 52 reads
// the two bytes at offset 102.
int16_t breiteAus(const char *tabelle, int i)
{
    int16_t v;
    std::memcpy(&v, tabelle + size_t(i) * sizeof v, sizeof v);
    return v;
}

// The caption substitutions of the list columns.
QString ersetzeCaption(const QString &c, bool landname)
{
    // Whole captions are compared, so "Freq" stays as it is. The dotted results such as "Call."
    // and "Freq1." are also names that DoBrowGetCalcField answers, which is why both places must
    // be changed together.
    static constexpr const char *kErsatz[][2] = {{"QSLs", "Qs"},      {"QSLr", "Qr"},
                                                 {"Nummer", "Nr."},   {"Call", "Call."},
                                                 {"Freq1", "Freq1."}, {"Freq2", "Freq2."}};
    // The longer caption is the exact name under which DoBrowGetCalcField builds prefix plus
    // country.
    if (c == QLatin1String("DXCC"))
        return landname ? QStringLiteral("DXCC / Land") : c;
    for (const auto &e : kErsatz)
        if (c == QLatin1String(e[0]))
            return QString::fromLatin1(e[1]);
    return c;
}

// True for fields that BaueKopf leaves out of the caption-to-field map. With the country name
// switched on this also covers global column 3, whatever its field is called.
bool ausFeldmap(const QString &feld, int g, bool landname)
{
    static const QStringList aus = {QStringLiteral("QSO_DATE"), QStringLiteral("TIME_ON"),
                                    QStringLiteral("CALL"),     QStringLiteral("FREQ"),
                                    QStringLiteral("FREQ_RX"),  QStringLiteral("Nummer")};
    // The DXCC column's dataset name is DXCC_PFX here.
    return aus.contains(feld) || (landname && (feld == QLatin1String("DXCC") || g == 3));
}

bool istDateiLog(const TLLogbuch &LL)
{
    // Defined by exclusion: a file type added later counts as a file's log with its own column
    // numbering until it is listed here.
    return LL.DateiTyp != qdprojects::kDateiTypStandard &&
           LL.DateiTyp != qdprojects::kDateiTypFremdLogbuch &&
           LL.DateiTyp != qdprojects::kDateiTypEigeneDaten;
}

// The field position an own data file's computed field "Fe<n>." stands for; 0 for other
// logbooks and names.
int eigenesFeld(TdbProject *p, const QString &feld)
{
    // BaueKopf creates these names for own data files, for example "Fe12." for column 12. The type
    // check keeps a field of another log that happens to look the same from being taken for one.
    if (!p || p->DateiTyp() != qdprojects::kDateiTypEigeneDaten ||
        !feld.startsWith(QLatin1String("Fe")) || !feld.endsWith(QLatin1Char('.')))
        return 0;
    bool ok = false;
    // Drops "Fe" in front and the dot at the end: "Fe12." has 5 characters, so mid(2, 2) gives
    // "12". A bare "Fe." gives an empty text, toInt fails and the result is 0.
    const int n = feld.mid(2, feld.size() - 3).toInt(&ok);
    // The upper limit also keeps the number inside the uint8_t that the caller casts it to.
    return ok && n >= 1 && n <= kListenSpalten ? n : 0;
}

// The column of a log read from a file (ADIF, contest, text) that a field of the list stands
// for, from 1; 0 for other logbooks and unknown names. The field is named after the column,
// with a dot when it is computed, and without blanks (the grid drops them).
int dateiSpalte(TdbProject &p, const QString &feld)
{
    TLLogbuch LL;
    if (!p.getLL_(LL) || !istDateiLog(LL))
        return 0;
    // One trailing dot marks the computed form that BaueKopf appends for date and frequency
    // columns; it is not part of the column name in the log settings.
    QString such = feld.endsWith(QLatin1Char('.')) ? feld.chopped(1) : feld;
    such.remove(QLatin1Char(' '));
    // An empty name would otherwise match the first column without a name.
    if (such.isEmpty())
        return 0;
    // Blanks are removed on both sides before comparing. If two columns have the same name, the
    // first one wins.
    for (int i = 0; i < qdprojects::kDBBlockSpalten; ++i)
        if (QString(LL.DBBlock[i].s.str()).remove(QLatin1Char(' ')) == such)
            return i + 1;
    return 0;
}

// A date as the German picture dd.mm.yyyy, from the orders a text log may write it in.
QString deutschesDatum(const QString &s)
{
    // The first picture that gives a valid date wins: "2023-05-07" and "20230507" both become
    // "07.05.2023".
    const QString t = s.trimmed();
    for (const char *bild : {"yyyy.MM.dd", "yyyy-MM-dd", "yyyyMMdd", "yyyy/MM/dd"}) {
        const QDate d = QDate::fromString(t, QLatin1String(bild));
        if (d.isValid())
            return d.toString(QStringLiteral("dd.MM.yyyy"));
    }
    // Text in none of these orders goes back untouched, blanks included, so a date already written
    // as dd.mm.yyyy passes through.
    return s;
}

// Header texts whose cells DoBrowTextSelectCell refuses to open for editing. The comparison is
// exact, so the names must be spelled as the list shows them, with the dot where the caption has
// one.
const QStringList &geschuetzteKoepfe()
{
    static const QStringList k = {
        QStringLiteral("Nummer"),    QStringLiteral("LN"),       QStringLiteral("Eingereicht"),
        QStringLiteral("Bestätigt"), QStringLiteral("Gesperrt"), QStringLiteral("CN"),
        QStringLiteral("CALLNOTE"),  QStringLiteral("KM"),       QStringLiteral("DOK."),
        QStringLiteral("LDK."),      QStringLiteral("Remarks."), QStringLiteral("US-County"),
        QStringLiteral("Datum"),     QStringLiteral("UTC")};
    return k;
}

// In this form text order equals date order, which the range bounds rely on. An invalid date gives
// an empty text.
QString keyDatum(const QDate &d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

// Sort text for the descending date key. If the conversion throws, a fixed text is returned, so a
// caller always gets a usable key and no exception.
QString datumESC(const QDate &d, const QString &zeit)
{
    try {
        return oDates().GetDatumESC(d.toString(QStringLiteral("dd.MM.yyyy")), zeit);
    } catch (const std::exception &) {
        return QStringLiteral("1000000000000");
    }
}

QDate heute()
{
    return oDates().Now().date();
}

// Slashed zeros of a call-like text.
QString strichNull(const QString &s)
{
    return oStrings().DoStrichNull(s);
}

} // namespace

namespace qdlists {

namespace {

// The project's statistics table: the QSO is taken out before a cell edit and counted in after,
// in one batch; the rows lowered to nothing go at its end.
class ProjektStatistik : public TQSOStatistik
{
public:
    explicit ProjektStatistik(TdbProject *p) : st_(eStatistikVX, p, eDBFlushNein, eTreiberSQLite)
    {
        st_.mitMeldung = false;
    }
    // If the owner leaves without EndCache or Verwerfen, for example through an exception, the
    // open edit is discarded here. The virtual call runs this class's own Verwerfen, as is the
    // rule in a destructor.
    ~ProjektStatistik() override
    {
        if (offen_)
            Verwerfen();
    }
    bool StartCache() override
    {
        // Set before the batch begins, so that the destructor also closes a batch whose savepoint
        // could not be created.
        offen_ = true;
        st_.StartCache(true);
        // A savepoint inside the batch: every way out but its commit takes the edit's
        // counting back.
        return sicher([&] {
            // Without a connection edit_ stays null and the start counts as failed; the caller
            // then has to discard the edit.
            if (qdsql::Connection *con = st_.verbindung())
                edit_ = std::make_unique<qdsql::Transaction>(con);
            return edit_ != nullptr;
        });
    }
    bool SubStatistik(TdbQSO &q) override
    {
        // Must run while q still holds the old values, since it takes exactly those out of the
        // counts.
        return sicher([&] { return st_.SubStatistik(&q); });
    }
    bool AddStatistik2(TdbQSO &q) override
    {
        // Counterpart of SubStatistik: q must already hold the new values here.
        return sicher([&] { return st_.AddStatistik2(&q); });
    }
    bool EndCache() override
    {
        // The emptied rows are deleted inside the savepoint, so a failure there leaves edit_
        // uncommitted and the counting is taken back with it. Without a savepoint the result is
        // false at once.
        bool ok = edit_ && sicher([&] {
                      if (!st_.LoescheLeereZeilen())
                          return false;
                      edit_->commit();
                      return true;
                  });
        // The savepoint has to be gone before the batch around it is ended below.
        edit_.reset();
        offen_ = false;
        // beendeBatch stands first in the expression so that the batch is ended even when ok is
        // already false.
        return st_.beendeBatch(true) && ok;
    }
    // Destroying the uncommitted savepoint takes the counting back, then the batch is closed. This
    // may also follow a failed EndCache; edit_ is empty by then and its reset does nothing.
    void Verwerfen() override
    {
        edit_.reset();
        offen_ = false;
        st_.beendeBatch(true);
    }

private:
    // Turns an exception from the database layer into a logged line and the result false, so that
    // aendereZelle can handle failures by return value alone.
    template <class F> static bool sicher(F f)
    {
        try {
            return f();
        } catch (const std::exception &e) {
            qdbase::SQLMonitor(QStringLiteral("Statistik: ") + QString::fromUtf8(e.what()));
            return false;
        }
    }
    TdbStatistik st_;
    // Declared after st_ so that it is destroyed before it: the savepoint works on the connection
    // that st_ supplies.
    std::unique_ptr<qdsql::Transaction> edit_;
    // True from StartCache until EndCache or Verwerfen; the destructor acts on it.
    bool offen_ = false;
};

} // namespace

// The static lives inside the function, so it is built on first use and all callers share the same
// object. aendereZelle calls it once for each edit and owns the result.
qdbase::Seam<std::unique_ptr<TQSOStatistik>(TdbProject *)> &qsoStatistikFabrik()
{
    static qdbase::Seam<std::unique_ptr<TQSOStatistik>(TdbProject *)> s{
        [](TdbProject *p) -> std::unique_ptr<TQSOStatistik> {
            // Without a project the base class itself is returned, so callers need no null check.
            if (!p)
                return std::make_unique<TQSOStatistik>();
            return std::make_unique<ProjektStatistik>(p);
        }};
    return s;
}

// Recognises a year of four digits, or of five characters for the descending date key. jahr and
// absteigend count only when the result is true; on a refusal they may already be written.
bool istSuchJahr(const QString &s, int &jahr, bool &absteigend)
{
    if (s.size() != 4 && s.size() != 5)
        return false;
    for (int i = 0; i < 4; ++i)
        if (!s[i].isDigit())
            return false;
    // The accepted years are 1951 to 1999 and 2000 to 2049. "1950" fails because 50 > 50 is false,
    // "2050" because 50 < 50 is false, and other centuries fail outright.
    const int zehner = s.mid(2, 2).toInt();
    const QString jh = s.left(2);
    bool ok = false;
    if (jh == QLatin1String("19"))
        ok = zehner > 50;
    else if (jh == QLatin1String("20"))
        ok = zehner < 50;
    if (!ok)
        return false;
    jahr = s.left(4).toInt();
    absteigend = s.size() == 5;
    if (absteigend && jahr >= 2000 && s[4] != QLatin1Char('-'))
        return false;
    return true;
}

// Default header width for a global column whose stored width is 0. The text is cut as well as
// padded: for column 3 "DXCC / Land" becomes "DXCC " with 5 characters, while a caption of 4
// letters in column 2 gets 8 blanks. Columns without an entry keep their caption.
QString kopfBreite(const QString &caption, int g)
{
    int w = 0;
    switch (g) {
    case 1:
    case 19:
        w = 10;
        break;
    case 2:
        w = 12;
        break;
    case 3:
    case 10:
    case 28:
        w = 5;
        break;
    case 6:
    case 7:
    case 36:
        w = 6;
        break;
    case 20:
        w = 15;
        break;
    case 29:
        w = 25;
        break;
    default:
        return caption;
    }
    return caption.left(w).leftJustified(w, QLatin1Char(' '));
}

} // namespace qdlists

// ---------------------------------------------------------------------------------------------

bool TDatenQSOBrowCtrl::LandnameAn(TdbProject *p)
{
    // Only a real project has log presets to ask. If they cannot be loaded, the country name stays
    // off.
    if (!p || p->GetTyp() != eProjectProject)
        return false;
    TLogVorgabe LV;
    return p->getLogVorgabe_(LV) && LV.dxcclandname != 0;
}

TDatenQSOBrowCtrl::TDatenQSOBrowCtrl(int browid, TqvBrow *Brow, bool Uebernahme,
                                     TdbProject *dbProjectFest_, TdbBase *browdbfeld,
                                     TqvForm *Skalform)
    : TDatenBrowCtrl(Brow, Uebernahme, browdbfeld, Skalform, ebrLayoutLang),
      dbProjectFest(dbProjectFest_)
{
    Q_UNUSED(browid);
    if (brow) {
        // The callbacks capture this, so they are valid only as long as this object lives.
        brow->OnBrowEditorModusSave = [this](QObject *s, const QString &h, const QString &v) {
            DoBrowEditorModusSave(s, h, v);
        };
        // direct edit: the cell's column is named by its header text
        brow->OnBrowTextSelectCell = [this](QObject *s, int c, int r, const QString &h) {
            return DoBrowTextSelectCell(s, c, r, h);
        };
        // This event brings no header text, so it is taken from the grid by column number; the
        // edit needs it to find the field.
        brow->OnBrowTextausZelle = [this](QObject *s, int c, int r, const QString &v) {
            DoBrowTextausZelle(s, c, r, v, brow ? brow->GridKopfText(c) : QString());
        };
        brow->OnSuchFeldChange = [this](const QString &ss) { return DoOnSuchfeldchange(ss); };
        brow->OhneDrag = true;
    }
    // While this is set, Aufraeumen does not copy the grid widths into the log settings.
    Aufraeumenohnespalten = true;
    // The immediate binding and column moving belong to the newer layout, which is off.
}

TDatenQSOBrowCtrl::~TDatenQSOBrowCtrl()
{
    // Aufraeumen still needs the browser and the project, so both must outlive this object unless
    // EndeOhneAufraeumen is set.
    if (!EndeOhneAufraeumen)
        Aufraeumen();
    EntferneDBFelder(true);
}

bool TDatenQSOBrowCtrl::gruppe() const
{
    // A range test on the enumeration: it holds only while the group purposes stand together
    // between these two constants. The result goes into most project lookups for columns and keys,
    // which would otherwise answer for the plain log.
    return eLbWas >= eLbFiEingereicht && eLbWas <= eLbFiGesperrt;
}

// Creates the QSO reader that DoBrowCalcFields and DoBrowBuildRow share, and keeps it between
// rows. Without a project nothing is created, so both callers test the pointer afterwards.
void TDatenQSOBrowCtrl::sichereBuildrow()
{
    if (!dbProjectFest)
        return;
    if (dbQSOBuildrow && ForceTreiberTyp && dbQSOBuildrow->getTreiberTyp() != FTreiberTyp)
        dbQSOBuildrow.reset();
    if (!dbQSOBuildrow)
        dbQSOBuildrow = std::make_unique<TdbQSO>(
            dbProjectFest, eLbWas, eDBFlushNein,
            ForceTreiberTyp ? dbProjectFest->getTreiberTyp() : eTreiberSQLite, true);
}

void TDatenQSOBrowCtrl::sicherePrefix()
{
    // Kept between rows because DoBrowGetCalcField compares its current record with the row's DXCC
    // before it looks anything up.
    if (!dbPrefixBuildrow)
        dbPrefixBuildrow = std::make_unique<TdbPrefix>(ePrefix, eTreiberSQLite);
}

void TDatenQSOBrowCtrl::EntferneDBFelder(bool auchqso)
{
    // The prefix reader is dropped in either case; both are created again on demand.
    if (auchqso)
        dbQSOBuildrow.reset();
    dbPrefixBuildrow.reset();
}

// Chooses the sort key the list opens with. A key given by the caller is used as it is, without
// the limit applied at the end.
int TDatenQSOBrowCtrl::StartKey(int rkey) const
{
    if (rkey != 0)
        return rkey;
    if (!dbProjectFest)
        return 1;
    TLLogbuch LL;
    dbProjectFest->getLL_(LL);
    // Global column 1 is the QSO date, so a log opens sorted by date unless the view is one of the
    // two below.
    int key = dbProjectFest->GlobCNr2KeyNr_neu(1, gruppe());
    if (eShowLogWas == eShowEingang || eShowLogWas == eShowPendrova) {
        key = 2;
        if (LL.DateiTyp == qdprojects::kDateiTypStandard)
            key =
                dbProjectFest->GlobCNr2SortListIndex(2, eShowLogWas == eShowPendrova, gruppe()) + 5;
    }
    // Limits the key to the number of indexes in the log settings: a wanted key 6 with a limit of
    // 4 gives 4.
    const int grenze = eLbWas == eLbQSO ? LL.QSOIndexe : LL.LBIndexe;
    return key > grenze ? grenze : key;
}

void TDatenQSOBrowCtrl::reinit(int browid, QString &caption, QString &AnzEintraege,
                               enumLbWas eLbWas_, enumShowLogWas eShowLogWas_, bool mitInit,
                               bool anderetabelle, TdbProject *dbProjectFest_, TdbBase *dbQSOBrow,
                               bool reinitfields, int rkey, const TBrowKeyStr &rlkey,
                               const TBrowKeyStr &rhkey)
{
    Q_UNUSED(anderetabelle);
    Q_UNUSED(AnzEintraege);
    // These members are set even if there is no browser or project, since later calls such as
    // StartKey and BaueKopf read them.
    eLbWas = eLbWas_;
    eShowLogWas = eShowLogWas_;
    mitinit = mitInit;
    dbProjectFest = dbProjectFest_;
    if (!brow || !dbProjectFest)
        return;
    TLLogbuch LL;
    dbProjectFest->getLL_(LL);
    if (brow->serving() && brow->serving()->DBGrid()) {
        const uint8_t t = LL.DateiTyp;
        brow->serving()->DBGrid()->adifbrow = t == 7 || t == 14 || t == 15 || t == 16;
    }
    // The old reader belongs to the previous project and purpose. sichereBuildrow would keep it,
    // because it does not compare these two.
    dbQSOBuildrow.reset();
    dbQSOBuildrow =
        std::make_unique<TdbQSO>(dbProjectFest, eLbWas, eDBFlushNein, eTreiberSQLite, true);

    const int start = StartKey(rkey);
    // The table stays with the caller; the browser just points to it until Aufraeumen clears the
    // pointer.
    brow->dbFeld = dbQSOBrow;
    brow->InitAnsichtDirekt(7, ebrLayoutLang);
    if (eShowLogWas == eShowPendrova) {
        // Saved and put back so that the lock in force before InitBrowser also holds after it.
        const bool gesperrt = brow->Datenzugriff_gesperrt;
        // In direct mode the print list runs under number 41, the same one SchreibeSpalten sets
        // while the columns are written.
        brow->InitBrowser({.BrowID = PDdirektmode ? 41 : 42,
                           .Tabelle = dbQSOBrow,
                           .StKey = uint16_t(start),
                           .MitSuche = true,
                           .SkalForm = SkalForm,
                           .ReinitFields = reinitfields,
                           .MitMax = true,
                           .MitHochrunter = true});
        brow->Datenzugriff_gesperrt = gesperrt;
    } else {
        // Aufraeumen closes this table again under the same condition, mitinit and not the print
        // list, so the two tests must stay alike.
        if (mitInit)
            oDatQSO->Open(dbProjectFest, eLbLog, oDBFkt->DummyTreiber, eTreiberSQLite, true);
        // The given bounds belong to the given key. Without rkey the key comes from StartKey, and
        // foreign bounds would not fit it, so the range stays open.
        brow->InitBrowser({.BrowID = browid,
                           .Tabelle = dbQSOBrow,
                           .StKey = uint16_t(start),
                           .LowKey = rkey != 0 ? rlkey : QString(),
                           .HighKey = rkey != 0 ? rhkey : QString(),
                           .MitSuche = browid != 41,
                           .SkalForm = SkalForm,
                           .ReinitFields = reinitfields,
                           .MitMax = true,
                           .MitHochrunter = true});
    }
    caption = GetCaption(eShowLogWas, dbProjectFest);

    // With another driver the list is placed on the last QSO of the start key, found through a
    // second reader that uses the same driver as the browser.
    if (brow->getBrowTreiberTyp() != eTreiberSQLite && eShowLogWas != eShowPendrova) {
        TdbQSO t(dbProjectFest, eLbLog, eDBFlushNein, brow->getBrowTreiberTyp(), true);
        if (t.Letzte(start, eDBLimit1))
            brow->SetAndUpdateBrowserEx(t.getCurrentKeyStr(start), t.getWorkRefNr(), eBrowRefLetzte,
                                        true);
    }

    if (browid != 20) {
        // Looks for the sort entry that belongs to the key now in use, so that the selection shows
        // what the list is really sorted by. At most the first 101 entries are tried.
        const int aktKey = brow->GetCurrentKeyNr();
        for (int i = 0; i <= 100 && i < brow->SortListItemsCount(); ++i) {
            TBrowKeyStr lo, hi;
            // With this flag DoBrowSortList2Key just translates the entry. Without it a date entry
            // would refill the year box and set a new range for each entry tried.
            brow->SortList2KeyOhneAction = true;
            const int k = brow->SortList2Key(i, lo, hi);
            brow->SortList2KeyOhneAction = false;
            if (k == aktKey) {
                brow->SetSortlistItemIndex(i);
                // For a date key the period must follow as well: index 0 is the quarter entry that
                // fuelleJahre puts first, and its handler is called directly to apply it.
                if ((aktKey == kKeyDatum || aktKey == kKeyDatumAb) && brow->cSuchfeldJahrVisible &&
                    brow->comboboxSuchfeldJahr && brow->comboboxSuchfeldJahr->count() > 0) {
                    brow->comboboxSuchfeldJahr->setCurrentIndex(0);
                    brow->cSuchfeldJahrOnChange();
                }
                break;
            }
        }
        brow->SortListChangePrim(nullptr, true, false, true, uint8_t(aktKey));
    }
    // The search panel above the list belongs to the newer layout.
    if (panelsuchetop)
        panelsuchetop->hide();
    brow->MitSuche = false;
}

// Builds the window title. For a project "Test" with locator "JO31" and untranslated texts it is
// "Logbuch  (Test - JO31 )". The project name gives way to the import file if it is empty.
QString TDatenQSOBrowCtrl::GetCaption(enumShowLogWas art, TdbProject *p) const
{
    if (!p)
        return QString();
    TLLogbuch LL;
    p->getLL_(LL);
    const QString name = p->Name().isEmpty() ? LL.ImportDatei.str() : p->Name();
    if (art == eShowPendrova)
        return Sprachtext(QStringLiteral("Logbuch - ausgewählte QSO"));
    if (art == eShowEingang)
        return Sprachtext(QStringLiteral("Logbuch - QSL-Eingang")) + QStringLiteral(" ( ") + name +
               QStringLiteral(" )");
    QString s = Sprachtext(QStringLiteral("Logbuch")) + QStringLiteral("  ");
    s += p->Name().isEmpty() ? QStringLiteral("( ") + LL.ImportDatei.str()
                             : QStringLiteral("(") + p->Name();
    if (art == eShowLogbuch && p->GetTyp() == eProjectProject) {
        TLogVorgabe LV;
        QString loc;
        if (p->getLogVorgabe_(LV))
            loc = LV.L_.amEigLoc.str();
        // The locator of the project's own presets goes first; the general station data only fill
        // the gap.
        if (loc.isEmpty() && oSetups)
            loc = oSetups->getEigDaten()->EigLoc;
        s += QStringLiteral(" - ") + loc;
    }
    return s + QStringLiteral(" )");
}

void TDatenQSOBrowCtrl::SchreibeSpalten()
{
    if (!brow)
        return;
    // The base method runs with number 41 in direct mode. The real number must come back, since
    // the browser goes on working with it.
    const int alt = brow->BrowID;
    if (PDdirektmode)
        brow->BrowID = 41;
    TDatenBrowCtrl::SchreibeSpalten();
    brow->BrowID = alt;
}

void TDatenQSOBrowCtrl::Aufraeumen()
{
    // Without a project there are no log settings to fill and no log table to close, so just the
    // columns are written.
    if (dbProjectFest) {
        TLLogbuch LL;
        dbProjectFest->getLL_(LL);
        // In direct mode the widths go to the table of the normal logbook view.
        const enumShowLogWas art = PDdirektmode ? eShowLogbuch : eShowLogWas;
        // Widths are taken over from the long layout only: the short and icon layouts replace the
        // header by one joined column, whose width says nothing about the single fields.
        if (spalteninitialisiert && !Aufraeumenohnespalten && brow &&
            brow->brLayout == ebrLayoutLang) {
            QString prot = QStringLiteral("QBCA (true):");
            // i counts the data columns from 1; the fixed columns at the left edge are skipped
            // when the width is read.
            for (int i = 1; i <= brow->GridColCount() - brow->GridFixedCols(); ++i) {
                const int w = brow->GridColWidths(i + brow->GridFixedCols() - 1, true, false);
                // The index limits here and below keep each write under 52 entries; the widths of
                // further grid columns are not stored.
                if (art == eShowLogbuch && i <= 51) {
                    LL.LBSpalten_[i] = int16_t(w);
                    prot += QString::number(w) + QStringLiteral(",;");
                } else if (art == eShowEingang && i - 1 < kListenSpalten) {
                    LL.QESpalten_[i - 1] = int16_t(w);
                } else if (art == eShowPendrova) {
                    const int e = (!pdstring.isEmpty() || i == 52) ? i - 1 : i;
                    if (e >= 0 && e < kListenSpalten)
                        LL.QSOSpalten_[e] = int16_t(w);
                }
            }
            if (art == eShowLogbuch)
                Protokoll(prot);
        }
        // LL was read at the start of this block, so the settings go back whole with just the
        // widths changed. This has to come before Change at the end of the block.
        dbProjectFest->setLL(LL);
        SchreibeSpalten();
        // Closes what reinit opened.
        if (mitinit && eShowLogWas != eShowPendrova)
            oDatQSO->Close(dbProjectFest, qsoBit(ToDatQSO::getEnumQSO(*dbProjectFest, eLbLog)),
                           false, oDBFkt->DummyTreiber, eTreiberSQLite, true);
        dbProjectFest->Change(eDBChangeStd, QStringLiteral("TDatenQSOBrowCtrl.Aufraeumen"));
    } else {
        SchreibeSpalten();
    }
    // The readers are dropped last, after the project work is done. The table is not owned here,
    // so its pointer is cleared and nothing is deleted.
    dbQSOBuildrow.reset();
    dbPrefixBuildrow.reset();
    if (brow)
        brow->dbFeld = nullptr;
}

// --- Rows and computed fields ----------------------------------------------------------------

QString TDatenQSOBrowCtrl::DoBrowGetCalcField(const QString &Fieldname, TdbQSO &dbQSO,
                                              TdbPrefix &dbPrefix, TdbCall *dbCall)
{
    Q_UNUSED(dbCall);
    QString r;
    // The field name selects the source: fixed names first, then own data fields, then a file's
    // columns, then a search through the global columns. An unknown name gives an empty text. An
    // exception is shown as a hint and whatever r holds by then is returned.
    try {
        if (Fieldname == QLatin1String("ADIF")) {
            // If the prefix reader already stands on this DXCC, its number is used directly;
            // otherwise the cached search answers.
            const QString dxcc = dbQSO.LbGet(3);
            if (dxcc == dbPrefix.DXCC())
                r = oStrings().Str(int32_t(dbPrefix.ADIFNr()), 3);
            else
                r = dbPrefix._FindeADIFNrCache(dxcc);
            // Without a number the suffix of the call decides. "/MM" has to be tested before "/M",
            // because a call with "/MM" also contains "/M" and would get 10000 instead of 10002.
            const QString t = r.trimmed();
            if (t.isEmpty() || t == QLatin1String("0")) {
                const QString call = dbQSO.LbGet(2).toUpper();
                if (call.contains(QLatin1String("/P")))
                    r = QStringLiteral("10000");
                else if (call.contains(QLatin1String("/MM")))
                    r = QStringLiteral("10002");
                else if (call.contains(QLatin1String("/M")))
                    r = QStringLiteral("10000");
                else if (call.contains(QLatin1String("/AM")))
                    r = QStringLiteral("10001");
            }
        } else if (Fieldname == QLatin1String("Call.")) {
            r = strichNull(dbQSO.LbGet(2));
        } else if (Fieldname == QLatin1String("Locator.") ||
                   Fieldname == QLatin1String("Locator")) {
            r = strichNull(dbQSO.LbGet(6));
        } else if (Fieldname == QLatin1String("DOK.")) {
            r = strichNull(dbQSO.LbGet(7));
        } else if (Fieldname == QLatin1String("LDK.")) {
            r = strichNull(dbQSO.LbGet(69));
        } else if (Fieldname == QLatin1String("Remarks.") ||
                   Fieldname == QLatin1String("Remarks")) {
            r = strichNull(dbQSO.LbGet(29));
        } else if (Fieldname == QLatin1String("Nr.") || Fieldname == QLatin1String("Nr")) {
            r = dbQSO.LbGet(59);
        } else if (const int fe = eigenesFeld(dbProjectFest, Fieldname); fe > 0) {
            // Own data files show the record as typed, so no formatting is applied here.
            r = dbQSO.LbGet(uint8_t(fe));
        } else {
            // Number of decimals for the frequencies; without setups they are shown without any.
            const int nk = oSetups ? oSetups->getWeitere()->AnzNachkomma : 0;
            // Reads a number with comma or point: "14,250" gives 14.25. Text that is no number
            // counts as 0.
            auto zahl = [](const QString &s) {
                bool ok = false;
                double d =
                    QString(s).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
                return ok ? d : 0.0;
            };
            if (Fieldname == QLatin1String("DXCC / Land")) {
                const QString dxcc = dbQSO.LbGet(3);
                r = dxcc;
                // The prefix reader may stand on another country, in which case the name is looked
                // up by prefix. If none is found, the bare DXCC remains.
                if (dxcc != dbPrefix.DXCC()) {
                    const QString land = dbPrefix.FindeCountryCache(dxcc);
                    if (!land.isEmpty() && oPrefix)
                        r = dxcc + QLatin1Char(' ') + oPrefix->PrefixDeutsch(land);
                } else if (dxcc == QLatin1String("JW")) {
                    r += QStringLiteral(" Svalbard / Bear Isl.");
                } else if (oPrefix) {
                    r = dxcc + QLatin1Char(' ') + oPrefix->PrefixDeutsch(dbPrefix.Country());
                }
            } else if (Fieldname == QLatin1String("Freq1.") ||
                       Fieldname == QLatin1String("Freq1")) {
                // The frequency is formatted even when it is 0, unlike the second one below.
                r = oStrings().Str(zahl(dbQSO.LbGet(18)), 6, nk, QLatin1Char(','));
            } else if (Fieldname == QLatin1String("Freq2.") ||
                       Fieldname == QLatin1String("Freq2")) {
                const double f = zahl(dbQSO.LbGet(41));
                // A QSO without a second frequency gets an empty cell, not a zero.
                if (f != 0.0)
                    r = oStrings().Str(f, 6, nk, QLatin1Char(','));
            } else if (const int fc = dbProjectFest ? dateiSpalte(*dbProjectFest, Fieldname) : 0;
                       fc > 0) {
                // A column of a log read from a file, as the QSO's text shows it: the log's
                // QSO date in the German picture, its frequencies with a decimal comma.
                TLLogbuch LL;
                const bool ll = dbProjectFest->getLL_(LL);
                // The date is taken from the QSO's date field instead of the column's own text,
                // and deutschesDatum brings it into the usual picture.
                if (ll && fc == qdprojects::datumsSpalte(LL)) {
                    r = deutschesDatum(dbQSO.LbGet(1));
                } else {
                    r = dbQSO.Logbuch_GetQSOStr(fc);
                    if (ll)
                        r = qdqso::dateiFrequenz(LL, fc, r, nk);
                }
            } else if (TLLogbuch LL;
                       dbProjectFest && dbProjectFest->getLL_(LL) && !istDateiLog(LL)) {
                // the list columns of a file's log are its own columns, not global ones
                const bool lang = !brow || brow->brLayout == ebrLayoutLang;
                // Last resort: tries each list column until one carries the requested name, so the
                // first match wins. The loop makes project lookups for each cell, which is why the
                // frequent names are answered further up.
                for (int i = 1; i <= kListenSpalten; ++i) {
                    // The column order of the settings applies to the long layout; in the others i
                    // itself is used as global column.
                    const int g = lang ? dbProjectFest->SpaltenNr2GlobCNr(i, eLbWas) : i;
                    if (g <= 0)
                        continue;
                    // The SQL field name is compared first, the plain name second, as the field
                    // map may carry either.
                    QString n = dbProjectFest->GlobCNr2Feldname(
                        g, false, feldOptionBit(eProjectFeldSQL), gruppe(), true);
                    if (n != Fieldname)
                        n = dbProjectFest->GlobCNr2Feldname(g, false, 0, gruppe(), true).trimmed();
                    if (n == Fieldname) {
                        r = dbQSO.LbGet(uint8_t(g));
                        // These two columns show their first five characters, which also fits the
                        // header width of 5 for column 28.
                        if (g == 28 || g == 44)
                            r = r.left(5);
                        break;
                    }
                }
            }
        }
    } catch (const std::exception &) {
        oMessages().qvHinweis(QStringLiteral("TestIBL"), QStringLiteral("TestIBL"),
                              QStringLiteral("IBL GCF ") + Fieldname, false);
    }
    return r;
}

void TDatenQSOBrowCtrl::DoBrowCalcFields(TDatenFenster &DataSet)
{
    // The browser can switch the calculation off, for instance while it moves through rows without
    // showing them.
    if (brow && brow->sperrecalcfields)
        return;
    sichereBuildrow();
    sicherePrefix();
    if (!dbQSOBuildrow)
        return;
    // The row being calculated is read by its row id.
    if (!dbQSOBuildrow->reloadRef(int(DataSet.RowID())))
        return;
    for (const TFensterFeld &f : DataSet.Fields) {
        // Stored fields already have their value from the query, and "." marks a computed field
        // without content.
        if (!f.berechnet || f.FieldName == QLatin1String("."))
            continue;
        // Caught for each field, so that one failing field leaves the others of the row intact.
        try {
            const QString v =
                DoBrowGetCalcField(f.FieldName, *dbQSOBuildrow, *dbPrefixBuildrow, nullptr);
            // Written just on a real change, which spares the dataset needless updates.
            if (DataSet.Wert(f.FieldName) != v)
                DataSet.SetzeWert(f.FieldName, v);
        } catch (const std::exception &e) {
            TdbTreiber *tr = brow ? brow->TabellenTreiber() : nullptr;
            const QString tab =
                tr && tr->SqLiteTreiber ? tr->SqLiteTreiber->getTabelleName() : QString();
            oMessages().qvHinweis(QStringLiteral("Datenbankfehler"),
                                  QStringLiteral("Feldzugriff fehlgeschlagen"),
                                  tab + QLatin1Char(' ') + f.FieldName + QLatin1Char(' ') +
                                      QString::fromUtf8(e.what()),
                                  false);
        }
    }
}

void TDatenQSOBrowCtrl::DoBrowBuildRow(RowRec &RR)
{
    // Cleared first, so a QSO that cannot be read gives an empty row and not the previous one.
    RR.Row.clear();
    if (!dbProjectFest)
        return;
    sichereBuildrow();
    if (!dbQSOBuildrow || !dbQSOBuildrow->reloadRef(RR.Ref))
        return;
    // the header leaves out columns without caption, so the row does too
    RR.Row = QSOSpalten2Str(dbProjectFest, *dbQSOBuildrow, eLbWas, true, pdstring, nullptr, nullptr,
                            brow ? uint8_t(brow->brLayout) : uint8_t(ebrLayoutLang),
                            kopf.gesetzt ? &kopf.captions : nullptr);
}

// --- Columns and field map -------------------------------------------------------------------

TQSOKopf TDatenQSOBrowCtrl::BaueKopf()
{
    // Collects the header "caption;", the field map "caption:field;" and the sort key of each
    // column in one pass. It leaves the member kopf alone, so the edit methods can call it freely;
    // DoBrowSetHeaderFooter is what stores the result.
    TQSOKopf k;
    if (!dbProjectFest)
        return k;
    TLLogbuch LL;
    dbProjectFest->getLL_(LL);
    // Without an import file name the result keeps gesetzt false, and the caller leaves the
    // present header in place.
    if (LL.ImportDatei.str().isEmpty())
        return k;
    k.gesetzt = true;
    const bool landname = LandnameAn(dbProjectFest);
    const bool pd = eShowLogWas == eShowPendrova;
    // Passed on so that translating columns into keys has no side effect while a mere lookup is
    // running.
    const bool ohneAktion = brow && brow->SortList2KeyOhneAction;
    const char *breiten = breitenTabelle(LL, eLbWas);
    const bool dbgrid = brow && brow->getBrowTyp() == eBrowTypDBGrid;
    const bool eigene = LL.DateiTyp == qdprojects::kDateiTypEigeneDaten;
    for (int i = 1; i <= kListenSpalten; ++i) {
        const int g = dbProjectFest->SpaltenNr2GlobCNr(i, eLbWas);
        // Stored by list position for each column, even for those without caption, so that
        // position, caption and global number stay in step.
        k.globc[size_t(i)] = g;
        QString caption, feld;
        if (LL.DateiTyp == qdprojects::kDateiTypStandard) {
            feld = g > 0 ? dbProjectFest->GlobCNr2Feldname(g, false, feldOptionBit(eProjectFeldSQL),
                                                           false, true)
                         : QString();
            // Column 46 takes its caption from pdstring. If that is empty, the column drops out of
            // header and map further down.
            if (g == 46) {
                caption = pdstring;
            } else if (g > 0) {
                caption = dbProjectFest->GlobCNr2Feldname(g, pd, 0, gruppe(), true).trimmed();
                bool neu = false;
                const int idx = dbProjectFest->GlobCNr2SortListIndex(uint8_t(g), pd, gruppe());
                // A column without sort entry gets key 0 and is not entered in col2key.
                const int key = idx < 0 ? 0
                                        : dbProjectFest->SortlistIndex2KeyNr(idx, eLbLog, neu, pd,
                                                                             gruppe(), ohneAktion);
                // The column-to-key table reaches to brSpalten, which may be less than the list
                // columns.
                if (i <= brSpalten && key > 0)
                    k.col2key.set(i, uint8_t(key));
            }
        } else if (eigene) {
            // an own data file's field by its position, computed from the record as typed
            if (g > 0) {
                caption = dbProjectFest->GlobCNr2Feldname(g, false, 0, false, false).trimmed();
                // The trailing dot makes it a computed field: column 7 becomes "Fe7.", which
                // eigenesFeld turns back into 7.
                feld = QStringLiteral("Fe%1.").arg(g);
            }
        } else {
            // a file's log numbers its own columns: its column 46 is no special column
            if (g == 46 && !istDateiLog(LL))
                caption = pdstring;
            else if (g > 0 && LL.DateiTyp == qdprojects::kDateiTypFremdLogbuch)
                caption = dbProjectFest->GlobCNr2Feldname(g, pd, 0, gruppe(), true).trimmed();
            else if (g > 0 && g <= kListenSpalten)
                caption = LL.DBBlock[g - 1].s.str();
            feld = caption;
        }
        // Kept before the substitution because the sort entries use these names.
        k.rohcaptions[size_t(i)] = caption;
        caption = ersetzeCaption(caption, landname);
        k.captions[size_t(i)] = caption;
        QString shown = caption;
        // The default widths belong to the global columns; a foreign file's column numbers
        // name its own fields, whose captions are padded but never cut.
        const bool globaleSpalte = LL.DateiTyp == qdprojects::kDateiTypStandard ||
                                   LL.DateiTyp == qdprojects::kDateiTypFremdLogbuch;
        // A stored width of 0 means that none has been set, so the caption itself gives the column
        // its width. In a file's log a caption "Operator" in column 3 keeps its 8 characters,
        // because the default of 5 just pads there.
        if (breiten && breiteAus(breiten, i - 1) == 0)
            shown = globaleSpalte ? qdlists::kopfBreite(caption, g)
                                  : caption.leftJustified(qdlists::kopfBreite(caption, g).size());
        // Tested after captions is filled: the position stays known there, while header and map
        // skip the column.
        if (caption.isEmpty())
            continue;
        k.header += shown + QLatin1Char(';');
        // Own data fields are computed throughout, so they all go into the map and ausFeldmap is
        // not asked.
        if (eigene) {
            k.felder += shown + QLatin1Char(':') + feld + QLatin1Char(';');
        } else if (!globaleSpalte && g > 0 && g <= kListenSpalten &&
                   (qdprojects::spaltenForm(LL, g).datum || g == LL.FreqNr || g == LL.Freq2Nr)) {
            // A file's date column shows day.month.year, not the stored sort form; its
            // frequency columns the decimal comma.
            k.felder += shown + QLatin1Char(':') + feld + QLatin1Char('.') + QLatin1Char(';');
        } else if (!ausFeldmap(feld, g, landname)) {
            k.felder += shown + QLatin1Char(':') + feld + QLatin1Char(';');
        } else if (!dbgrid) {
            if (caption == QLatin1String("Locator."))
                k.felder += QStringLiteral("Locator.:Locator;");
            else if (caption == QLatin1String("Freq1."))
                k.felder += QStringLiteral("Freq1.:Freq1;");
        }
    }
    if (MitBCMC)
        k.header += QStringLiteral("BC;MC;");
    // The narrow layouts show one joined column, so the header built above is replaced.
    // Untranslated, "Call[14] / Datum[10] / UTC" has 26 characters and is padded to 40.
    if (brow && brow->brLayout == ebrLayoutKurz) {
        k.header = (Sprachtext(QStringLiteral("Call")) + QStringLiteral("[14] / ") +
                    Sprachtext(QStringLiteral("Datum")) + QStringLiteral("[10] / ") +
                    Sprachtext(QStringLiteral("UTC")))
                       .left(40)
                       .leftJustified(40, QLatin1Char(' '));
    } else if (brow && brow->brLayout == ebrLayoutIcons) {
        k.header = QStringLiteral("Call / Datum / UTC").leftJustified(30, QLatin1Char(' '));
    }
    return k;
}

void TDatenQSOBrowCtrl::DoBrowSetHeaderFooter()
{
    if (!dbProjectFest)
        return;
    TQSOKopf k = BaueKopf();
    if (!k.gesetzt)
        return;
    // Stored before the browser gets the header, so that rows built from then on leave out the
    // same columns as the header does.
    kopf = k;
    if (brow)
        brow->SetHeaderFooter(k.header, QString(), k.col2key, TbrFormat{}, k.felder);
}

// --- Sorting, periods and typed search -------------------------------------------------------

void TDatenQSOBrowCtrl::DoBrowInitSortList()
{
    if (!dbProjectFest || !brow)
        return;
    brow->Sortlistitemsclear();
    QStringList ts;
    dbProjectFest->getSortItems(ts, nullptr, eShowLogWas == eShowPendrova, 0, gruppe());
    for (const QString &s : ts)
        brow->SortlistItemsadd(s);
    // The header carries the column-to-key map, so it is renewed together with the sort entries.
    DoBrowSetHeaderFooter();
}

// Fills the year box for one date direction; suffix is "-" for the descending key and empty
// otherwise. The caller has checked brow.
void TDatenQSOBrowCtrl::fuelleJahre(const QString &suffix)
{
    QComboBox *c = brow->comboboxSuchfeldJahr;
    if (!c)
        return;
    // One entry with the wrong ending shows that the box was filled for the other direction, so it
    // is emptied and built anew.
    for (int i = 0; i < c->count(); ++i) {
        const bool mitStrich = c->itemText(i).contains(QLatin1Char('-'));
        if (mitStrich != !suffix.isEmpty()) {
            c->clear();
            break;
        }
    }
    // A box that already fits is kept along with the user's choice, so the years are not read
    // again.
    if (c->count() > 0)
        return;
    QStringList eintraege;
    const int diesesJahr = heute().year();
    bool aktuellDabei = false;
    {
        TdbQSO t(dbProjectFest, eShowLogWas == eShowPendrova ? eLbQSO : eLbLog, eDBFlushNein,
                 eTreiberSQLite, true);
        const int dk = dbProjectFest->GlobCNr2KeyNr_neu(1, gruppe());
        // The filter passes over QSOs without a date, which would otherwise come first in the
        // ascending order.
        if (dk > 0 && t.Erste(dk, eDBLimit1, QStringLiteral("(QSO_DATE>'0')"))) {
            // The date comes as dd.mm.yyyy, so the year starts at position 6: "07.05.2019" gives
            // 2019. Unreadable or earlier years start the list at 1950.
            int jahr = qMax(1950, t.LbGet(1).mid(6, 4).toInt());
            eintraege.prepend(QString::number(jahr) + suffix);
            aktuellDabei = jahr == diesesJahr;
            // Jumps from one year with QSOs to the next with one query each, instead of testing
            // each year. It ends at the current year, at 101 entries or when nothing more is
            // found.
            while (!aktuellDabei && eintraege.size() < 101) {
                // Bound: the next year that holds a QSO.
                const QString grenze = QString::number(jahr + 1);
                // A text comparison: "20200101" is greater than "2020" because it is longer, so
                // after 2019 the first day of 2020 already qualifies.
                if (!t.Erste(dk, eDBLimit1,
                             QStringLiteral("QSO_DATE>'") + grenze + QLatin1Char('\'')))
                    break;
                bool ok = false;
                const int j = t.LbGet(1).mid(6, 4).toInt(&ok);
                // The year has to grow on each pass; otherwise the loop would repeat the same
                // entry.
                if (!ok || j <= jahr)
                    break;
                jahr = j;
                eintraege.prepend(QString::number(jahr) + suffix);
                aktuellDabei = jahr == diesesJahr;
            }
        }
    }
    // The current year is offered even if it has no QSO yet.
    if (!aktuellDabei)
        eintraege.prepend(QString::number(diesesJahr) + suffix);
    // The order matters: reinit selects the quarter by index 0, and DoBrowSortList2Key selects the
    // last 100 QSOs as the last entry.
    c->addItem(Sprachtext(QStringLiteral("Vierteljahr")) + suffix);
    c->addItems(eintraege);
    c->addItem(Sprachtext(QStringLiteral("alle")) + suffix);
    c->addItem(Sprachtext(QStringLiteral("letzte 100 QSO")) + suffix);
}

// Translates a sort entry into its key number. For the two date keys it also prepares the year box
// and returns the range of the selected period, unless SortList2KeyOhneAction asks for the number
// alone.
int TDatenQSOBrowCtrl::DoBrowSortList2Key(int i, TBrowKeyStr &LKey, TBrowKeyStr &HKey)
{
    if (!dbProjectFest || !brow)
        return 0;
    bool neu = false;
    const int key = dbProjectFest->SortlistIndex2KeyNr(i, eLbLog, neu, eShowLogWas == eShowPendrova,
                                                       gruppe(), brow->SortList2KeyOhneAction);
    if (brow->SortList2KeyOhneAction)
        return key;
    if (key != kKeyDatum && key != kKeyDatumAb)
        return key;
    const QString suffix = key == kKeyDatumAb ? QStringLiteral("-") : QString();
    if (brow->getBrowTreiberTyp() == eTreiberSQLite && !keincsuchfeldjahr)
        fuelleJahre(suffix);
    if (brow->cSuchfeldJahrVisible && brow->comboboxSuchfeldJahr && brow->dbFeld) {
        QComboBox *c = brow->comboboxSuchfeldJahr;
        const QDate ab = heute().addMonths(-3);
        const QString sql = oMatchQSO().ErstelleSQL(1, eMatchGroesserGleich,
                                                    ab.toString(QStringLiteral("dd.MM.yyyy")),
                                                    dbProjectFest, false);
        // Counts the QSOs of the last three months. With fewer than 50 the quarter would show a
        // nearly empty list, so the last entry, the last 100 QSOs, is selected instead.
        const int n = brow->dbFeld->Zaehle(sql, QString());
        if (n < 50)
            c->setCurrentIndex(c->count() - 1);
        else if (c->currentIndex() < 0)
            c->setCurrentIndex(0);
        // The period code reads the browser's current key to choose the form of the bounds. The
        // new key must therefore be set while the handler runs, and the old one returns because
        // switching is left to the caller.
        const int alt = brow->GetCurrentKeyNr();
        brow->SetKeyNr(key);
        brow->cSuchfeldJahrOnChange();
        brow->SetKeyNr(alt);
        // The handler has put the range into the browser, so it is read back from there.
        if (brow->PBrowser) {
            LKey = brow->PBrowser->LowKey_;
            HKey = brow->PBrowser->HighKey_;
        }
    }
    return key;
}

int TDatenQSOBrowCtrl::DoBrowKey2SortList()
{
    if (!dbProjectFest || !brow)
        return 1;
    // The project searches in the entries as the box shows them, so the position returned fits the
    // box.
    QStringList ts;
    for (int i = 0; i < brow->SortListItemsCount(); ++i)
        ts << brow->SortListItems(i);
    return dbProjectFest->Key2SortlistIndex(uint8_t(brow->GetCurrentKeyNr()),
                                            eShowLogWas == eShowPendrova, ts, gruppe());
}

bool TDatenQSOBrowCtrl::PeriodeBereich(const QString &text, int keynr, const QDate &h,
                                       TBrowKeyStr &lo, TBrowKeyStr &hi)
{
    // Turns a year, a key text or a period word into bounds. The day h is passed in, so the result
    // depends on nothing but the arguments and the translated words. On false, lo and hi are
    // untouched.
    const QString s = text.toUpper();
    int jahr = 0;
    bool ab = false;
    // The upper bound lies a year ahead, so QSOs dated after today are still listed.
    const QString bisJahr = keyDatum(h.addYears(1));
    if (qdlists::istSuchJahr(text, jahr, ab)) {
        const QString j = QString::number(jahr);
        // "2023" gives 20230101 to 20231231. For "2023-" the last minute of the year is the low
        // bound, because in the descending key a later moment sorts first.
        if (!ab) {
            lo = j + QStringLiteral("0101");
            hi = j + QStringLiteral("1231");
        } else {
            lo = datumESC(QDate(jahr, 12, 31), QStringLiteral("23:59"));
            hi = datumESC(QDate(jahr, 1, 1), QStringLiteral("00:00"));
        }
        return true;
    }
    // Twelve characters ending in 0000 are treated as a key text. For the ascending key
    // "202305070000" becomes 202305000000 to 202305099999; for the descending one "123456780000"
    // becomes 123456770000 to 123456779999.
    if (text.size() == 12 && text.endsWith(QLatin1String("0000"))) {
        if (keynr == kKeyDatumAb) {
            const qlonglong n = text.left(8).toLongLong() - 1;
            lo = QString::number(n) + QStringLiteral("0000");
            hi = QString::number(n) + QStringLiteral("9999");
        } else {
            lo = text.left(7) + QStringLiteral("00000");
            hi = text.left(7) + QStringLiteral("99999");
        }
        return true;
    }
    const QString alle = Sprachtext(QStringLiteral("alle")).toUpper();
    const QString vj = Sprachtext(QStringLiteral("Vierteljahr")).toUpper();
    // Empty bounds leave the list without a limit.
    if (s == alle || s == alle + QLatin1Char('-')) {
        lo.clear();
        hi.clear();
        return true;
    }
    struct Periode
    {
        QString wort;
        QDate ab;
    };
    const Periode perioden[] = {{vj, h.addMonths(-3)},
                                {QStringLiteral("30 TAGE"), h.addDays(-30)},
                                {QStringLiteral("7 TAGE"), h.addDays(-7)}};
    // For 10.03.2024 "7 TAGE" gives 20240303 to 20250310. With "-" the low bound stays empty and
    // the start of the period becomes the high bound, since older QSOs lie behind it in descending
    // order.
    for (const Periode &p : perioden) {
        if (s == p.wort) {
            lo = keyDatum(p.ab);
            hi = bisJahr;
            return true;
        }
        if (s == p.wort + QLatin1Char('-')) {
            lo.clear();
            hi = datumESC(p.ab, QStringLiteral("00:00"));
            return true;
        }
    }
    return false;
}

// Sets bounds for the last 100 QSOs from the date of one row read through the descending date key.
// The bound is a whole day, so further QSOs of that day are listed too. False means that no SQLite
// driver is available.
bool TDatenQSOBrowCtrl::letzte100(bool absteigend, TBrowKeyStr &lo, TBrowKeyStr &hi)
{
    TdbQSO t(dbProjectFest, eLbWas, eDBFlushNein, eTreiberSQLite, true);
    TdbTreiber *tr = t.getDB();
    if (!tr || !tr->SqLiteTreiber)
        return false;
    tr->SqLiteTreiber->setCacheLimit(1, 99);
    // The descending date key (global column 83) of the project.
    int key = dbProjectFest->GlobCNr2KeyNr_neu(83, gruppe());
    // If the project has no own number for this key, the table's general one is used.
    if (key <= 0)
        key = t.Schluessel2key(eKDatumESC);
    const bool gefunden =
        t.Erste(key, eDBLimitCache, absteigend ? QStringLiteral("DatumESC > '0'") : QString());
    // Put back whether or not a row was found, so that later reads of this driver do not keep the
    // special limit.
    tr->SqLiteTreiber->setCacheLimit(50, 0);
    const QString datum = gefunden ? t.LbGet(1) : QString();
    if (!absteigend) {
        const QDate d = QDate::fromString(datum, QStringLiteral("dd.MM.yyyy"));
        // With too few QSOs no row is found and the low bound stays open, which shows them all up
        // to next year.
        lo = d.isValid() ? keyDatum(d) : QString();
        hi = keyDatum(heute().addYears(1));
        return true;
    }
    QString esc = QStringLiteral("1000000000000");
    if (gefunden) {
        try {
            esc = oDates().GetDatumESC(datum, QStringLiteral("00:00"));
        } catch (const std::exception &) {
        }
    }
    // The fixed text stands for "no date found" or "date not convertible"; in both cases the list
    // is shown without limits.
    if (esc == QLatin1String("1000000000000")) {
        lo.clear();
        hi.clear();
    } else {
        lo = QStringLiteral("1");
        hi = esc;
    }
    return true;
}

// The ascending key jumps to the last row and the descending key to the first, so the newest QSO
// is in view either way. With other keys just the range is set. brow must not be null.
void TDatenQSOBrowCtrl::setzeBereich(const TBrowKeyStr &lo, const TBrowKeyStr &hi)
{
    brow->SetLowHighKey(lo, hi);
    const int key = brow->GetCurrentKeyNr();
    if (key == kKeyDatum)
        brow->SetAndUpdateBrowser(0, eBrowRefLetzte, true);
    else if (key == kKeyDatumAb)
        brow->SetAndUpdateBrowser(0, eBrowRefErste, true);
}

bool TDatenQSOBrowCtrl::sucheCall(const QString &ss)
{
    // Takes apart the text that SuchText2KeyStr builds. In "QSOCALL:ABC/P;ABC" the semicolon is at
    // 13, so mid(8, 5) gives the typed call "ABC/P" and the rest is the base call "ABC".
    const int semi = ss.indexOf(QLatin1Char(';'));
    if (semi < 0)
        return false;
    const QString voll = ss.mid(8, semi - 8);
    const QString key = ss.mid(semi + 1);
    // The range covers whatever begins with the base call, from "ABC" to "ABCzzzzzzz", so its
    // variants with suffix remain listed.
    brow->SetLowHighKey(key, key + QStringLiteral("zzzzzzz"));
    TdbBase *t = brow->dbFeld;
    if (t && t->SearchPrim(key, brow->GetCurrentKeyNr(), eDBLimitAll, eDBSearchAlle)) {
        // For one or two characters too many calls would match, so the first hit is good enough.
        if (key.size() > 2) {
            auto *q = dynamic_cast<TdbQSO *>(t);
            // Steps over QSOs of the base call until the one with exactly the typed call.
            for (int n = 0; q && n < 10000 && q->LbGet(2).trimmed() != voll; ++n)
                if (!q->Naechste(true, true))
                    break;
        }
        // Also reached when the exact call was not met; the list then stands on the QSO where the
        // stepping ended.
        brow->SetAndUpdateBrowser(t->getWorkRefNr(), eBrowRefExakt, true);
    }
    // The text counts as handled even without a hit, as the range has been set.
    return true;
}

bool TDatenQSOBrowCtrl::DoOnSuchfeldchange(const QString &ss)
{
    if (!brow)
        return false;
    TBrowKeyStr lo, hi;
    const QString s = ss.toUpper();
    const QString l100 = Sprachtext(QStringLiteral("letzte 100 QSO")).toUpper();
    // Periods go first, then the last 100 QSOs, which need the database, then the call search. The
    // result false tells the browser that the text is none of these.
    bool gesetzt = PeriodeBereich(ss, brow->GetCurrentKeyNr(), heute(), lo, hi);
    // Any difference from the plain word can only be the appended "-", so s != l100 means the
    // descending direction.
    if (!gesetzt && dbProjectFest && (s == l100 || s == l100 + QLatin1Char('-')))
        gesetzt = letzte100(s != l100, lo, hi);
    if (gesetzt) {
        setzeBereich(lo, hi);
        return true;
    }
    if (ss.startsWith(QLatin1String("QSOCALL:")))
        return sucheCall(ss);
    return false;
}

TBrowKeyStr TDatenQSOBrowCtrl::DoBrowSuchFeld2KeyStr()
{
    TBrowKeyStr k;
    if (brow && brow->eSuchFeld)
        SuchText2KeyStr(k, brow->eSuchFeld->text());
    return k;
}

// Turns typed text into a search key for the current sort key. If the text is unsuitable for a
// date, key keeps the value it came with.
void TDatenQSOBrowCtrl::SuchText2KeyStr(TBrowKeyStr &key, const QString &text)
{
    if (!brow)
        return;
    const int k = brow->GetCurrentKeyNr();
    if (k == kKeyDatum) {
        if (text.isEmpty())
            return;
        // Any other character cannot belong to a date being typed, so the search is left alone.
        for (QChar c : text)
            if (!c.isDigit() && c != QLatin1Char(' ') && c != QLatin1Char('.') &&
                c != QLatin1Char(',') && c != QLatin1Char('$'))
                return;
        int jahr = 0;
        bool ab = false;
        const bool sqlite = brow->getBrowTreiberTyp() == eTreiberSQLite;
        // A year goes on as plain text, and PeriodeBereich later turns it into a range instead of
        // a single day.
        if (sqlite && qdlists::istSuchJahr(text, jahr, ab)) {
            key = text;
            return;
        }
        // Completes a partly typed date before it is parsed, so short input finds a day as well.
        const QString d = oDates().VervollstaendigeDatum(text);
        const QDate qd = QDate::fromString(d, QStringLiteral("dd.MM.yyyy"));
        if (!sqlite) {
            key = qd.isValid() ? oDates().DateToSortString(
                                     oDates().DMYtoDate(qd.day(), qd.month(), qd.year()), true)
                               : QString();
            return;
        }
        // "07.05.2023" becomes 20230507. If no date results, the search goes to today rather than
        // failing.
        key = keyDatum(qd.isValid() ? qd : heute());
        return;
    }
    const QString gross = QLocale().toUpper(text);
    if (k == kKeyCall && oPrefix) {
        // If the base call differs from the input, both are passed on for sucheCall: with "ABC" as
        // the base call, "abc/p" becomes "QSOCALL:ABC/P;ABC". Otherwise the call itself is the
        // key.
        const QString analysiert = oPrefix->CallAusCall(gross, false, nullptr);
        key = analysiert != gross
                  ? QStringLiteral("QSOCALL:") + gross + QLatin1Char(';') + analysiert
                  : gross;
        return;
    }
    key = gross;
}

// --- Direct edit ------------------------------------------------------------------------------

QString TDatenQSOBrowCtrl::feldmapWert(const QString &text) const
{
    // Finds the field name for a header text in the browser's map "caption:field;". A text without
    // entry comes back trimmed, so the caller can compare it all the same.
    const QString t = text.trimmed();
    const QString map = brow ? brow->FDFelder : QString();
    int pos = -1;
    // The first entry has no semicolon before it and needs its own test. The others are searched
    // with it, so that a caption is not found as the tail of a longer one.
    if (map.startsWith(t + QLatin1Char(':')))
        pos = 0;
    else {
        const int p = map.indexOf(QLatin1Char(';') + t + QLatin1Char(':'));
        if (p >= 0)
            pos = p + 1;
    }
    if (pos < 0)
        return t;
    // In "Nr.:Nummer;Freq1.:Freq1;" the text "Freq1." starts at 11, so the value begins at 11 + 6
    // + 1 = 18 and ends before the semicolon at 23: "Freq1". If the last semicolon is missing, the
    // rest of the map is taken.
    const int ab = pos + t.size() + 1;
    const int ende = map.indexOf(QLatin1Char(';'), ab);
    return map.mid(ab, ende < 0 ? -1 : ende - ab);
}

QList<int> TDatenQSOBrowCtrl::passendeSpalten(const QString &Header)
{
    QList<int> r;
    if (!dbProjectFest)
        return r;
    // Built anew so that the columns follow the current settings and not the header shown last.
    // Results are list positions from 1, and several can match.
    TQSOKopf k = BaueKopf();
    const QString wert = feldmapWert(Header);
    TLLogbuch LL;
    const bool dateiLog = dbProjectFest->getLL_(LL) && istDateiLog(LL);
    for (int i = 1; i <= kListenSpalten; ++i) {
        const int g = k.globc[size_t(i)];
        // The assigned columns stand together at the front, so the first one without a global
        // number ends the search.
        if (g <= 0)
            break;
        // The caption of this column is pdstring and could equal a real header, so it must not
        // become the target of an edit.
        if (g == 46 && !dateiLog)
            continue;
        const QString c = k.captions[size_t(i)];
        if (!c.isEmpty() && (c == Header || c == wert))
            r << i;
    }
    return r;
}

bool TDatenQSOBrowCtrl::DoBrowTextSelectCell(QObject *, int, int, const QString &Header)
{
    if (!dbProjectFest || !brow)
        return false;
    // True allows the cell to be edited. It is refused for the column the list is sorted by, since
    // a new value there would move the row away while it is being edited.
    bool ok = true;
    const QList<int> spalten = passendeSpalten(Header);
    if (!spalten.isEmpty()) {
        const TQSOKopf k = BaueKopf();
        const size_t sp = size_t(spalten.first());
        const QString caption = k.captions[sp].toUpper().trimmed();
        // The sort choice names the column as its field set does ("Call" for "Call.").
        const QString roh = k.rohcaptions[sp].toUpper().trimmed();
        // Makes the translation below a mere lookup; otherwise a click into a cell would change
        // the period. The loop leaves by break, so the flag is reset in any case.
        brow->SortList2KeyOhneAction = true;
        for (int i = 0; i < brow->SortListItemsCount(); ++i) {
            const QString wahl = brow->SortListItems(i).toUpper().trimmed();
            if (wahl != caption && wahl != roh)
                continue;
            TBrowKeyStr lo, hi;
            if (DoBrowSortList2Key(i, lo, hi) == brow->GetCurrentKeyNr())
                ok = false;
            break;
        }
        brow->SortList2KeyOhneAction = false;
    }
    // Tested at the end and independent of the sort order: protected headers and columns without
    // header stay closed.
    if (Header.isEmpty() || geschuetzteKoepfe().contains(Header))
        return false;
    return ok;
}

void TDatenQSOBrowCtrl::DoBrowTextausZelle(QObject *sender, int, int, const QString &Value,
                                           const QString &Header)
{
    // Without a current record there is no QSO to write to, so the value is dropped.
    if (brow && brow->GetCurrentDatRef() > 0 && dbProjectFest)
        DoBrowEditorModusSave(sender, Header, Value);
}

void TDatenQSOBrowCtrl::DoBrowEditorModusSave(QObject *, const QString &Header,
                                              const QString &Value)
{
    if (!dbProjectFest || !brow)
        return;
    // The QSO is read again from the table, so the edit starts from the stored record and not from
    // the text of the row.
    TdbQSO q(dbProjectFest, eLbWas, eDBFlushNein, eTreiberSQLite, true);
    if (!q.reloadRef(brow->GetCurrentDatRef()))
        return;
    TLLogbuch LL;
    dbProjectFest->getLL_(LL);
    const TQSOKopf k = BaueKopf();
    bool versucht = false;
    for (int i : passendeSpalten(Header)) {
        int g = k.globc[size_t(i)];
        // Column 44 has no storage of its own for an edit; the value is written to column 28.
        if (g == 44)
            g = 28;
        // An unchanged cell costs no write and no statistics run, and it raises no message in a
        // log that cannot be edited.
        if (Value.trimmed() == q.LbGet(uint8_t(g)))
            continue;
        versucht = true;
        if (!qdqso::felderSchreibbar(LL.DateiTyp)) {
            oMessages().qvAchtung(
                QStringLiteral("Direkteingabe"),
                QStringLiteral("Die QSOs dieses Logbuchs werden so behalten, wie die Logdatei "
                               "sie enthält. Die Änderung wurde nicht gespeichert."));
            break;
        }
        // After a failure the remaining matching columns are not tried, so the user gets one
        // message.
        if (!aendereZelle(q, uint8_t(g), Value))
            break;
    }
    // The rows show what is stored, also after a refused or failed edit.
    if (versucht)
        brow->UpdateBrowserScreen();
}

bool TDatenQSOBrowCtrl::aendereZelle(TdbQSO &q, uint8_t g, const QString &Value)
{
    enum class Fehler { Keiner, Statistik, QSO, Logbuch };
    Fehler f = Fehler::Keiner;
    // Taken before anything changes. It serves for undoing the edit and for finding the logbook
    // QSO, which must be searched with the old values.
    const TLogbuchQd vorher = q.getRecVx3();
    bool geschrieben = false;
    std::unique_ptr<TQSOStatistik> stat = qdlists::qsoStatistikFabrik()(dbProjectFest);
    // The logbook QSO of a print-list QSO, while its table is open, and its record before.
    std::unique_ptr<TdbQSO> log;
    std::unique_ptr<TLogbuchQd> logVorher;
    bool logOffen = false;
    // The old values leave the statistics before the record is changed, because afterwards they
    // could no longer be counted out.
    if (!stat->StartCache() || !stat->SubStatistik(q)) {
        f = Fehler::Statistik;
    } else if (!q.LbSet(g, Value) || !q.Change(eDBChangeStd)) {
        f = Fehler::QSO;
    } else {
        // From here the table holds the new values, so an undo has to write as well and not just
        // reset q.
        geschrieben = true;
        if (eLbWas == eLbQSO &&
            oDatQSO->Open(dbProjectFest, eLbLog, oDBFkt->DummyTreiber, eTreiberSQLite, true)) {
            logOffen = true;
            log =
                std::make_unique<TdbQSO>(dbProjectFest, eLbLog, eDBFlushNein, eTreiberSQLite, true);
            // The print list numbers its own rows: the logbook QSO is found by its own identity.
            if (!qdqso::findeLogbuchQSO(*log, vorher)) {
                // A missing logbook QSO is reported but does not undo the edit; f stays Keiner and
                // the print list keeps the new value.
                oMessages().qvFehler(QStringLiteral("Originaleintrag nicht gefunden"));
            } else {
                // Saved right before copying. Its presence is also the sign that the logbook QSO
                // has to be restored on failure.
                logVorher = std::make_unique<TLogbuchQd>(log->getRecVx3());
                if (!log->CopyFrom(&q, eDBcopyChange, false, QString(), false))
                    f = Fehler::Logbuch;
            }
        }
        // EndCache comes last because it makes the new counts final; a failure in any earlier step
        // can still discard them.
        if (f == Fehler::Keiner && (!stat->AddStatistik2(q) || !stat->EndCache()))
            f = Fehler::Statistik;
    }
    if (f != Fehler::Keiner) {
        // Statistics are discarded first, then the records are written back. q gets its old record
        // in memory even if nothing had been stored, so the caller does not go on with the refused
        // value.
        stat->Verwerfen();
        // Back to the QSOs as they were.
        if (logVorher) {
            log->setRec(*logVorher);
            log->Change(eDBChangeStd);
        }
        q.setRec(vorher);
        if (geschrieben)
            q.Change(eDBChangeStd);
    }
    // The reader must be gone before its table is closed. The flag pairs the close with a
    // successful open, also when the QSO was not found.
    log.reset();
    if (logOffen)
        oDatQSO->Close(dbProjectFest, qsoBit(ToDatQSO::getEnumQSO(*dbProjectFest, eLbLog)), false,
                       oDBFkt->DummyTreiber, eTreiberSQLite, true);
    // The message appears after the old state is back, so it can say that nothing was stored.
    switch (f) {
    case Fehler::Keiner:
        return true;
    case Fehler::Statistik:
        oMessages().qvFehler(QStringLiteral("Statistik konnte nicht aktualisiert werden! Die "
                                            "Änderung wurde nicht gespeichert."));
        break;
    case Fehler::QSO:
        oMessages().qvFehler(QStringLiteral("Die Änderung wurde nicht gespeichert."));
        break;
    case Fehler::Logbuch:
        oMessages().qvFehler(QStringLiteral("Änderung im Originallogbuch nicht erfolgt. Die "
                                            "Änderung wurde nicht gespeichert."));
        break;
    }
    return false;
}
