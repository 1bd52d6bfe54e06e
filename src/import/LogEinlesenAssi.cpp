/*
 * Carries the layout of a text log between an import definition and the pages of a wizard form.
 * Each InitWerte method reads the definition, fills a fresh record and hands it to the form; its
 * SpeicherWerte counterpart fetches a record and changes only that page's fields in the
 * definition. Pages therefore share their answers through the definition alone. Init has to come
 * before Execute, and the page methods need Form, which is set only while Execute runs.
 */
#include "import/LogEinlesenAssi.h"

#include "base/FileSS.h"
#include "base/ProtSS.h"
#include "import/ImportFkt.h"
#include "import/LogEinlesenAssiForm.h"
#include "import/LogImportFeldzuordnungKomplett.h"
#include "qso/LogbuchQd.h"

#include <QScopeGuard>
#include <algorithm>
#include <cstring>
#include <exception>

namespace {

constexpr uint8_t kAssiGetrennt = 2;
constexpr uint8_t kAssiFest = 3;
// Lines that are not empty read for the format detection.
constexpr int kErkennungsZeilen = 10;

QChar zeichen(char c)
{
    // A plain char may be signed; going through uint8_t maps byte 0xE4 to U+00E4 instead of a
    // sign-extended code.
    return QChar(uint8_t(c));
}

char alsByte(QChar c)
{
    // Characters above 0xFF do not fit the definition's byte and become 0, as does the null QChar
    // that stands for none.
    return c.unicode() <= 0xFF ? char(uint8_t(c.unicode())) : char(0);
}

} // namespace

TLogEinlesenAssiCtrl::TLogEinlesenAssiCtrl() = default;
TLogEinlesenAssiCtrl::~TLogEinlesenAssiCtrl() = default;

// The pointers are borrowed and must stay valid until Execute has returned. Clearing Start makes
// InitWerte1 examine the new file.
void TLogEinlesenAssiCtrl::Init(QWidget *owner, TdbProject *label, TdbImporteinstellung *def,
                                const QByteArray &datei)
{
    aowner = owner;
    dbProjectFest = label;
    dbImportEinstellung = def;
    Dateiname = datei;
    Start = false;
}

TImporteinstellung TLogEinlesenAssiCtrl::lese() const
{
    return dbImportEinstellung->getRecImporteinstellung();
}

void TLogEinlesenAssiCtrl::schreibe(const TImporteinstellung &d)
{
    dbImportEinstellung->setRecImporteinstellung(d);
}

bool TLogEinlesenAssiCtrl::IstCSV() const
{
    return dbImportEinstellung &&
           dbImportEinstellung->getRecImporteinstellung().assiDateiTyp == kAssiGetrennt;
}

bool TLogEinlesenAssiCtrl::ErkenneTrennzeichen(const QStringList &zeilen, char &trennz,
                                               char &textZeichen)
{
    const QChar quote(QLatin1Char('"'));
    // The first candidate that qualifies wins, so the order matters: a;1,5;2,5;x is split at its
    // semicolons although it also holds two commas.
    for (const char c : {';', ',', '\t', ' '}) {
        const QChar t = QLatin1Char(c);
        qsizetype anzahl = -1;
        bool passt = !zeilen.isEmpty();
        bool gequotet = false;
        QList<bool> belegt;
        for (qsizetype i = 0; passt && i < zeilen.size(); ++i) {
            const QString &z = zeilen[i];
            // separators inside quoted text do not count
            const QStringList felder = qdqso::teileZeile(z, t, quote);
            const qsizetype n = felder.size() - 1;
            if (anzahl < 0)
                anzahl = n;
            // A line such as ;;; has three separators in three characters and thus no values. That
            // is accepted only for the first line, and only if others follow.
            passt = n == anzahl && (n < z.size() || (i == 0 && zeilen.size() > 1));
            // If ignoring the quotes changes the split, they act as text qualifiers in this line.
            gequotet = gequotet || felder != qdqso::teileZeile(z, t, QChar());
            if (c == ' ' && passt) {
                // blanks separate only where every line has its values in the same columns;
                // the padding of fixed-width lines shifts them
                QList<bool> b;
                for (const QString &f : felder)
                    b << !f.isEmpty();
                // "A  BC D" and "AB C  D" both hold three blanks, but their empty fields lie in
                // different columns, so they are taken as padded. A single line has nothing to
                // compare with and must not contain an empty field.
                passt = (i == 0 || b == belegt) && (zeilen.size() > 1 || !b.contains(false));
                belegt = b;
            }
        }
        if (passt && anzahl >= 2 && (c != ' ' || anzahl <= 52)) {
            trennz = c;
            textZeichen = gequotet ? '"' : char(0);
            return true;
        }
    }
    return false;
}

void TLogEinlesenAssiCtrl::ErkenneFormat()
{
    // These defaults remain when the file cannot be opened, is empty, or has a single line without
    // a usable separator. Only two or more lines without a common separator count as fixed width.
    m_erkannterTyp = kAssiGetrennt;
    m_erkanntesTrennz = ';';
    m_erkanntesTextZeichen = 0;
    TFileSS f(qvShortToString(Dateiname), eFileText, false, true);
    QStringList zeilen;
    if (f.open()) {
        QString z;
        while (zeilen.size() < kErkennungsZeilen && !f.Ende() && f.GetLn(z, -1, true))
            if (!z.trimmed().isEmpty())
                zeilen << z;
    }
    char t = ';', q = 0;
    if (ErkenneTrennzeichen(zeilen, t, q)) {
        m_erkanntesTrennz = t;
        m_erkanntesTextZeichen = q;
    } else if (zeilen.size() > 1) {
        m_erkannterTyp = kAssiFest;
    }
    f.close();
    Start = true;
}

void TLogEinlesenAssiCtrl::WandleDBBlockAnz(TLogEinlesenAssiCtrlRec &r, bool fuerAssi)
{
    if (fuerAssi) {
        for (int k = 0; k < 52; ++k)
            r.DBBlock[k].anz = uint8_t(r.qvtrenner[size_t(k)] & 0xFF);
        return;
    }
    // The breaks end at the first 0, and each is the 1-based position where the next column
    // starts. Breaks 10, 15, 30 give widths 9, 5 and 15, then 255 for the rest of the line;
    // without breaks the whole line is one column.
    int n = 0;
    while (n < 52 && r.DBBlock[n].anz != 0)
        ++n;
    // Widths are collected separately because each one needs the unchanged position before it.
    uint8_t breite[52] = {};
    for (int k = 0; k < n; ++k)
        breite[k] =
            uint8_t(k == 0 ? r.DBBlock[0].anz - 1 : r.DBBlock[k].anz - r.DBBlock[k - 1].anz);
    if (n < 52)
        breite[n] = 255;
    for (int k = 0; k < 52; ++k)
        r.DBBlock[k].anz = breite[k];
}

void TLogEinlesenAssiCtrl::InitWerte1()
{
    if (!Start)
        ErkenneFormat();
    TImporteinstellung d = lese();
    // Detected values go only into a definition that has no file type yet, so coming back to this
    // page keeps what the user chose.
    if (d.autore == 0 && d.assiDateiTyp == 0) {
        d.assiDateiTyp = m_erkannterTyp;
        d.assiTrennz = m_erkanntesTrennz;
        if (m_erkannterTyp == kAssiGetrennt)
            d.assiTextzeichen = uint8_t(m_erkanntesTextZeichen);
        schreibe(d);
    }
    auto r = std::make_unique<TLogEinlesenAssiCtrlRec>();
    r->ErsteZeile_i = d.assiErsteZeile;
    r->getrennt_b = d.assiDateiTyp == kAssiGetrennt;
    r->Trennz_c_ = zeichen(d.assiTrennz);
    r->Dateiname_s = Dateiname;
    Form->DatenInForm1(*r);
}

void TLogEinlesenAssiCtrl::SpeicherWerte1()
{
    auto r = std::make_unique<TLogEinlesenAssiCtrlRec>();
    Form->DatenAusForm1(*r);
    TImporteinstellung d = lese();
    d.assiErsteZeile = r->ErsteZeile_i;
    d.assiDateiTyp = r->getrennt_b ? kAssiGetrennt : kAssiFest;
    d.assiTrennz = alsByte(r->Trennz_c_);
    schreibe(d);
}

void TLogEinlesenAssiCtrl::InitWerte2a()
{
    const TImporteinstellung d = lese();
    auto r = std::make_unique<TLogEinlesenAssiCtrlRec>();
    r->Trennz_c_ = zeichen(d.assiTrennz);
    r->TextZ_c_ = d.assiTextzeichen ? zeichen(d.assiTextzeichen) : QChar();
    r->Zusammen_b = d.assiTrennzZusammen != 0;
    r->Dateiname_s = Dateiname;
    Form->DatenInForm2a(*r);
}

void TLogEinlesenAssiCtrl::SpeicherWerte2a()
{
    auto r = std::make_unique<TLogEinlesenAssiCtrlRec>();
    Form->DatenAusForm2a(*r);
    TImporteinstellung d = lese();
    d.assiTextzeichen = alsByte(r->TextZ_c_);
    d.assiTrennz = alsByte(r->Trennz_c_);
    // Flags are stored as 255 and read back as anything other than 0.
    d.assiTrennzZusammen = r->Zusammen_b ? 255 : 0;
    schreibe(d);
}

// The break positions are copied as raw bytes in both directions, which needs arrays of equal
// size.
static_assert(sizeof(TLogEinlesenAssiCtrlRec::qvtrenner) ==
              sizeof(TImporteinstellung::assiqvTrenner));

void TLogEinlesenAssiCtrl::InitWerte2b()
{
    const TImporteinstellung d = lese();
    auto r = std::make_unique<TLogEinlesenAssiCtrlRec>();
    std::memcpy(r->qvtrenner.data(), d.assiqvTrenner, sizeof r->qvtrenner);
    std::memcpy(static_cast<void *>(r->DBBlock), d.assiDBBlock, sizeof r->DBBlock);
    // The conversion reads qvtrenner, so the copy above has to come first.
    WandleDBBlockAnz(*r, true);
    r->Dateiname_s = Dateiname;
    Form->DatenInForm2b(*r);
}

void TLogEinlesenAssiCtrl::SpeicherWerte2b()
{
    auto r = std::make_unique<TLogEinlesenAssiCtrlRec>();
    Form->DatenAusForm2b(*r);
    TImporteinstellung d = lese();
    std::memcpy(static_cast<void *>(d.assiqvTrenner), r->qvtrenner.data(), sizeof d.assiqvTrenner);
    // The page delivers break positions, while the definition keeps widths in the column table;
    // the positions themselves are kept in assiqvTrenner.
    WandleDBBlockAnz(*r, false);
    std::memcpy(static_cast<void *>(d.assiDBBlock), r->DBBlock, sizeof d.assiDBBlock);
    schreibe(d);
}

void TLogEinlesenAssiCtrl::InitWerte3(bool namenBehalten)
{
    const TImporteinstellung d = lese();
    auto r = std::make_unique<TLogEinlesenAssiCtrlRec>();
    std::memcpy(static_cast<void *>(r->DBBlock), d.assiDBBlock, sizeof r->DBBlock);
    std::memcpy(r->qvtrenner.data(), d.assiqvTrenner, sizeof r->qvtrenner);
    r->getrennt_b = d.assiDateiTyp == kAssiGetrennt;
    // For delimited text the anz bytes are not derived from breaks and pass through unchanged.
    if (!r->getrennt_b)
        WandleDBBlockAnz(*r, true);
#define QD_X(rec, assi) r->rec = d.assi;
    QD_ASSI_ROLLEN(QD_X)
#undef QD_X
    r->KeinLogbuch_b = d.assiKeinLogbuch != 0;
    r->TextZ_c_ = d.assiTextzeichen ? zeichen(d.assiTextzeichen) : QChar();
    r->Trennz_c_ = zeichen(d.assiTrennz);
    r->Zusammen_b = d.assiTrennzZusammen != 0;
    r->ErsteZeile_i = d.assiErsteZeile;
    r->Dateiname_s = Dateiname;
    Form->DatenInForm3(*r, namenBehalten);
}

void TLogEinlesenAssiCtrl::SpeicherWerte3()
{
    auto r = std::make_unique<TLogEinlesenAssiCtrlRec>();
    Form->DatenAusForm3(*r);
    // Without a logbook no column may keep a role, so all of them are cleared before the
    // definition is written.
    if (r->KeinLogbuch_b) {
#define QD_X(rec, assi) r->rec = 0;
        QD_ASSI_ROLLEN(QD_X)
#undef QD_X
    }
    TImporteinstellung d = lese();
    if (d.assiDateiTyp != kAssiGetrennt)
        WandleDBBlockAnz(*r, false);
    std::memcpy(static_cast<void *>(d.assiDBBlock), r->DBBlock, sizeof d.assiDBBlock);
// Column numbers run from 1 to 52; anything else, such as -1 or 53, is stored as 0 for no column.
#define QD_X(rec, assi) d.assi = uint8_t(r->rec > 0 && r->rec <= 52 ? r->rec : 0);
    QD_ASSI_ROLLEN(QD_X)
#undef QD_X
    d.assiKeinLogbuch = r->KeinLogbuch_b ? 255 : 0;
    // names taken from the first line move the data's start past it
    if (r->ErsteZeile_i > d.assiErsteZeile)
        d.assiErsteZeile = r->ErsteZeile_i;
    schreibe(d);
}

void TLogEinlesenAssiCtrl::FeldZuordnungHO()
{
    // The mapping works on the definition, so the entries on page 3 must be in it first;
    // afterwards the page is filled again from what the mapping left there.
    SpeicherWerte3();
    const bool weiter =
        oImportFkt ? oImportFkt->DBFeldZuordnung(2, dbProjectFest, *dbImportEinstellung)
                   : qdimport::FeldZuordnungKomplett(2, dbProjectFest, *dbImportEinstellung);
    // "gesamten Import abbrechen" in the mapping ends the wizard as cancelled
    if (!weiter && Form) {
        // Execute reports success only for a modal result of 1, so 2 counts as cancelled.
        Form->setModalResult(2);
        return;
    }
    InitWerte3(true);
}

bool TLogEinlesenAssiCtrl::Execute()
{
    try {
        auto form = std::make_unique<TLogEinlesenAssiForm>(*this, aowner);
        Form = form.get();
        // Declared after form, the guard runs before the form is destroyed, also on an exception,
        // so Form never dangles. Form is still null while the form's constructor runs, so page
        // methods that use it must not be called from there.
        const auto ende = qScopeGuard([this] { Form = nullptr; });
        return form->ShowTransparentModal(nullptr) == 1;
    } catch (const std::exception &e) {
        // An exception is logged and then looks like a cancelled wizard to the caller.
        oProtSS().Protokoll(QStringLiteral("Logbuchimport: ") + QString::fromLocal8Bit(e.what()));
        return false;
    }
}

// The controller lives only for this call. The pages write straight into def, and nothing is taken
// back here when the result is false.
bool qdimport::TextAssistent(TdbProject *label, TdbImporteinstellung &def, const QByteArray &datei)
{
    TLogEinlesenAssiCtrl c;
    c.Init(nullptr, label, &def, datei);
    return c.Execute();
}
