/*
 * Runs the mapping dialog between three holders of the same numbers: the label's log settings or
 * the definition's column fields, a working record, and the form. Execute fills the record through
 * LeseZuordnung, hands it to the form, and after confirmation SchreibeZuordnung collects the boxes
 * again and stores them. The import kind given to Init decides which side is read and whether
 * anything is written. The two list methods work apart from the record: they read the column names
 * directly from the definition or the label, where a name's position gives its column number.
 */
#include "import/LogImportFeldzuordnungKomplett.h"

#include "base/ProtSS.h"
#include "data/oSetups.h"
#include "import/LogEinlesenFkt.h"
#include "import/LogImportFeldzuordnungKomplettForm.h"
#include "projects/dbProjectTabelle.h"

#include <QSet>
#include <QScopeGuard>
#include <cstring>
#include <exception>

namespace {

// Names the unmapped list never shows; a column name holds at most 11 characters, so the
// longer one is compared by its first 11 as well as whole (a column shown by its tag name).
const QStringList &immerVerborgen()
{
    static const QStringList l = {
        QStringLiteral("LOTW_QSL_SE"), QStringLiteral("EQSL_QSL_SE"),
        QStringLiteral("LOTW_QSL_RC"), QStringLiteral("EQSL_QSL_RC"),
        QStringLiteral("SUBMODE"),     QStringLiteral("CN"),
        QStringLiteral("DXCC_PFX"),    QStringLiteral("APP_QRZLOG_STATUS").left(11),
        QStringLiteral("APP_QRZLOG_STATUS")};
    return l;
}

// Column numbers are stored in narrow fields, so a value outside 0 to 255 becomes 0, which means
// no column. A plain cast to uint8_t would turn 300 into 44 and silently map the wrong column.
template <class T> T alsFeld(int32_t n)
{
    if (n < 0 || n > 255)
        return T(0);
    return T(n);
}

} // namespace

TLogImportFeldzuordnungKomplettCtrl::TLogImportFeldzuordnungKomplettCtrl() = default;
TLogImportFeldzuordnungKomplettCtrl::~TLogImportFeldzuordnungKomplettCtrl() = default;

void TLogImportFeldzuordnungKomplettCtrl::Init(QWidget *owner, uint8_t aimport, TdbProject *label,
                                               TdbImporteinstellung *def, bool zeigen)
{
    aowner = owner;
    import = aimport;
    dbProjectFest = label;
    dbImportEinstellung = def;
    showFenster = zeigen;
    // The cached names belong to the previous label's table; kept, they would caption the columns
    // of the next label.
    m_volleNamen.reset();
}

void TLogImportFeldzuordnungKomplettCtrl::getFeldListe(QStringList &liste) const
{
    const DBFeld *block = nullptr;
    TLLogbuch LL;
    std::unique_ptr<TImporteinstellung> d;
    if (import == kImportAssi && dbImportEinstellung) {
        // block points into this copy, so d has to live until the loop below has finished.
        d = std::make_unique<TImporteinstellung>(dbImportEinstellung->getRecImporteinstellung());
        block = d->assiDBBlock;
    } else if (dbProjectFest && dbProjectFest->getLL_(LL)) {
        block = LL.DBBlock;
        // A column cut from a longer tag name shows the whole name.
        if (!m_volleNamen)
            m_volleNamen = qdimport::VolleNamen(dbProjectFest, LL.LBTabelle);
    }
    if (!block)
        return;
    // The place in the list is the column number less one, so the loop stops at a gap instead of
    // skipping it; skipping would shift the numbers of all later columns.
    for (int k = 0; k < 52; ++k) {
        const QString s = block[k].s.str();
        if (s.isEmpty())
            break;
        const QString voll = block == LL.DBBlock && m_volleNamen ? m_volleNamen->value(k) : QString();
        liste << (voll.isEmpty() ? s : voll);
    }
}

void TLogImportFeldzuordnungKomplettCtrl::getListeNichtZugeordnet(QStringList &tsListe,
                                                                  const QStringList &tstags) const
{
    QStringList spalten;
    getFeldListe(spalten);
    tsListe = spalten;
    tsListe.sort();
    const QSet<QString> tags(tstags.begin(), tstags.end());
    // Matching goes by column number, not by name, and takes out one entry per mapped column. With
    // columns CALL, BAND, CALL and the tag "1", one CALL goes and the list keeps BAND and the CALL
    // of column 3.
    for (int p = 1; p <= spalten.size(); ++p) {
        const QString &name = spalten[p - 1];
        if (tags.contains(QString::number(p))) {
            tsListe.removeOne(name);
            if (name == QLatin1String("QSL_RVX"))
                tsListe.removeOne(QStringLiteral("QSL_RCVD"));
            else if (name == QLatin1String("QSL_SVX"))
                tsListe.removeOne(QStringLiteral("QSL_SENT"));
        }
        // This depends on a DOK column being in the file, whether it is mapped or not.
        if (name == QLatin1String("DOK"))
            tsListe.removeAll(QStringLiteral("DARC_DOK"));
    }
    for (const QString &n : immerVerborgen())
        tsListe.removeAll(n);
}

void TLogImportFeldzuordnungKomplettCtrl::LeseZuordnung(
    TLogImportFeldzuordnungKomplettCtrlRec &r) const
{
    std::memset(static_cast<void *>(&r), 0, sizeof r);
    if (oSetups) {
        r.label10_s.setStr(oSetups->getWeitere()->DOKLang);
        r.label48_s.setStr(oSetups->getWeitere()->LDKLang);
    }
    TLLogbuch LL;
    std::memset(static_cast<void *>(&LL), 0, sizeof LL);
    // Without a label LL stays zeroed, so every field starts out as not mapped.
    if (dbProjectFest)
        dbProjectFest->getLL_(LL);
#define QD_X(rec, ll, assi, box, cap) r.rec = int32_t(LL.ll);
    QD_FZK_FELDER(QD_X)
#undef QD_X
    if (import == kImportLauf || !dbImportEinstellung)
        return;
    // Kind 1 gets the definition record as well but keeps the label's column numbers; kind 2
    // replaces them all below.
    r.VorgabeRec = dbImportEinstellung->getRecImporteinstellung();
    if (import == kImportAssi) {
#define QD_X(rec, ll, assi, box, cap) r.rec = int32_t(r.VorgabeRec.assi);
        QD_FZK_FELDER(QD_X)
#undef QD_X
    }
}

void TLogImportFeldzuordnungKomplettCtrl::SchreibeZuordnung(
    TLogImportFeldzuordnungKomplettCtrlRec &r)
{
    if (import != kImportLogbuch && import != kImportAssi)
        return;
    // Read afresh so that the write at the end does not put back definition values from the time
    // the dialog was opened. It must come before DatenAusForm, whose entries it would otherwise
    // overwrite.
    if (dbImportEinstellung)
        r.VorgabeRec = dbImportEinstellung->getRecImporteinstellung();
    if (Form)
        Form->DatenAusForm(r);
    if (import == kImportAssi) {
#define QD_X(rec, ll, assi, box, cap) r.VorgabeRec.assi = alsFeld<uint8_t>(r.rec);
        QD_FZK_FELDER(QD_X)
#undef QD_X
    } else if (dbProjectFest) {
        TLLogbuch LL;
        // The row's present settings are fetched first because setLL takes the whole record: the
        // fields outside the mapping, such as the column names, have to go back unchanged.
        dbProjectFest->getLL_(LL);
#define QD_X(rec, ll, assi, box, cap) LL.ll = alsFeld<decltype(LL.ll)>(r.rec);
        QD_FZK_FELDER(QD_X)
#undef QD_X
        dbProjectFest->setLL(LL);
        dbProjectFest->Change(eDBChangeStd, QString());
    }
    if (dbImportEinstellung)
        dbImportEinstellung->setRecImporteinstellung(r.VorgabeRec);
}

bool TLogImportFeldzuordnungKomplettCtrl::Execute()
{
    auto form = std::make_unique<TLogImportFeldzuordnungKomplettForm>(*this, aowner);
    Form = form.get();
    // Declared after form, so it runs before the form is destroyed, on an exception too; Form
    // never points at a dead dialog.
    const auto ende = qScopeGuard([this] { Form = nullptr; });
    auto r = std::make_unique<TLogImportFeldzuordnungKomplettCtrlRec>();
    LeseZuordnung(*r);
    form->DatenInForm(*r);
    // 1 stands for confirmed, so a run without a window stores at once. Any other result stores
    // nothing, yet still lets the import go on unless it is mrImportAbbrechen.
    int32_t mr = 1;
    try {
        if (showFenster)
            mr = form->ShowTransparentModal(nullptr);
        if (mr == 1 && (import == kImportLogbuch || import == kImportAssi))
            SchreibeZuordnung(*r);
    } catch (const std::exception &e) {
        oProtSS().Protokoll(QStringLiteral("Feldzuordnung: ") + QString::fromLocal8Bit(e.what()));
        return false;
    }
    return mr != mrImportAbbrechen;
}

bool qdimport::FeldZuordnungKomplett(uint8_t import, const TdbProject *label,
                                     TdbImporteinstellung &def)
{
    // The facade hands the label read-only: only kind 1 writes the row, and it never comes
    // through here.
    if (import == TLogImportFeldzuordnungKomplettCtrl::kImportLogbuch)
        return false;
    TLogImportFeldzuordnungKomplettCtrl c;
    c.Init(nullptr, import, const_cast<TdbProject *>(label), &def, true);
    return c.Execute();
}
