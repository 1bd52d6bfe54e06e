/*
 * Runs the symbol library dialog and gives it access to the symbol table. Execute builds the form,
 * shows it modally, copies the chosen key out of it and destroys it again. While it is open, the
 * form calls back into the controller to list, check and load symbols. A selection travels as one
 * fixed-width key, built and split by the SymbolKey functions, until HoleSymbol turns it back into
 * group and name and positions the caller's table on that row.
 */
#include "label/manage/LabelSymbolEingCtrl.h"

#include "label/manage/LabelFormTeile.h"
#include "base/BaseHooks.h"
#include "base/oStrings.h"
#include "label/elements/QvSymbol.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/dbSymbol.h"
#include "label/manage/LabelSymbolEingForm.h"
#include "projects/dbProjectTabelle.h"

#include <QApplication>
#include <exception>

namespace qdlabel {

namespace symbolbibctrl {

constexpr int32_t kMaxGlieder = 100000;
constexpr int kListenNameBreite = 21;

QString uebersetze(const QString &s)
{
    return oLabelFkt ? oLabelFkt->UebersetzeSymbole(s) : s;
}

} // namespace symbolbibctrl

QString SymbolKey(const QString &gruppe, const QString &name)
{
    // Fixed widths let the key be split by position alone: group "AB" and name "Foo" give "AB", 8
    // blanks, "Foo" and 17 blanks. Both splitters rely on the same group length.
    return oStrings().PadCut(gruppe, kSymbolGruppeLaenge, true) +
           oStrings().PadCut(name, kSymbolNameLaenge, true);
}

QString SymbolKeyGruppe(const QString &key)
{
    return key.left(kSymbolGruppeLaenge).trimmed();
}

QString SymbolKeyName(const QString &key)
{
    return key.mid(kSymbolGruppeLaenge).trimmed();
}

TLabelSymbolEingCtrl::TLabelSymbolEingCtrl(QWidget *aowner_, bool edit_, TQvBlatt *blatt_,
                                           TdbProject *dbLabel_)
    : dbSymbol(std::make_unique<TdbSymbol>(eSymbol, eTreiberSQLite)), aowner(aowner_), edit(edit_),
      blatt(blatt_), dbLabel(dbLabel_)
{
    dbSymbol->Clear();
}

TLabelSymbolEingCtrl::~TLabelSymbolEingCtrl()
{
    DestroyForm();
}

void TLabelSymbolEingCtrl::ErstelleForm(bool gross)
{
    if (!LabelSymbolEingForm)
        LabelSymbolEingForm = std::make_unique<TLabelSymbolEingFormVX4>(aowner, this, edit, gross);
    aktiv = true;
}

void TLabelSymbolEingCtrl::DestroyForm()
{
    LabelSymbolEingForm.reset();
    aktiv = false;
}

bool TLabelSymbolEingCtrl::Execute()
{
    bool ok = false;
    try {
        ErstelleForm(false);
        ok = LabelSymbolEingForm->ShowTransparentModal(nullptr) == 1;
        if (ok)
            UebSymbol = LabelSymbolEingForm->UebSymbol;
    } catch (...) {
        // The form is torn down before the exception travels on, so aktiv and the form pointer are
        // reset on this path too.
        DestroyForm();
        throw;
    }
    DestroyForm();
    return ok;
}

void TLabelSymbolEingCtrl::ErstelleListe(QStringList &TS)
{
    TS.clear();
    // A table object of its own, so that walking through all rows does not move the record held in
    // dbSymbol.
    TdbSymbol t(eSymbol, eTreiberSQLite);
    if (!t.getDB())
        return;
    QString altGruppe;
    bool erste = true;
    for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true)) {
        const QString g = t.getRec().Gruppe.str().trimmed();
        // A row with a blank group ends the list; rows after it are not listed.
        if (g.isEmpty())
            break;
        // Rows (A, x), (A, y), (B, z) give G;A, N;x, N;y, G;B, N;z. This works because the rows of
        // one group follow each other in the table's order.
        if (erste || g != altGruppe)
            TS << QStringLiteral("G;") + symbolbibctrl::uebersetze(g);
        erste = false;
        altGruppe = g;
        TS << QStringLiteral("N;") +
                  symbolbibctrl::uebersetze(t.getRec().Name.str())
                      .leftJustified(symbolbibctrl::kListenNameBreite, QLatin1Char(' '));
    }
}

bool TLabelSymbolEingCtrl::CheckSymbol(const QString &G, const QString &N)
{
    return dbSymbol && dbSymbol->getDB() && dbSymbol->FindeGruppeName(G, N);
}

bool TLabelSymbolEingCtrl::LadeSymbol(const QString &g, const QString &n, TQvSymbol &sy)
{
    TdbSymbol t(eSymbol, eTreiberSQLite);
    if (!t.getDB() || !t.FindeGruppeName(g, n))
        return false;
    const TSymbol &rec = t.getRec();
    int32_t index = 1;
    // The stored length is limited to the size of the block, so a damaged length cannot make
    // LoadGlob read past LBB.
    const int32_t ende = std::clamp(rec.LBlockGroesse, int32_t(0), int32_t(sizeof(TLabelBlock)));
    return sy.LoadGlob(symbolbibctrl::kMaxGlieder, rec.LBB, index, ende, dbLabel, nullptr);
}

bool TLabelSymbolEingCtrl::LoescheSymbol(QString &G, QString &N)
{
    // The row must be found first, as Loesche works on the record dbSymbol stands on. On failure G
    // and N keep their values.
    if (!dbSymbol || !dbSymbol->getDB() || !dbSymbol->FindeGruppeName(G, N) || !dbSymbol->Loesche())
        return false;
    G.clear();
    N.clear();
    if (dbSymbol->Erste(1, eDBLimit1)) {
        G = dbSymbol->getRec().Gruppe.str().trimmed();
        N = dbSymbol->getRec().Name.str().trimmed();
    }
    return true;
}

} // namespace qdlabel

// ---------------------------------------------------------------- facade

void TLabelFkt::ZeigeSymbole(TdbProject *dbLabel, bool)
{
    // Without the modern layout the library always runs as a modal dialog.
    qdlabel::TLabelSymbolEingCtrl ctrl(nullptr, true, nullptr, dbLabel);
    qdlabel::ohneAbbruch("TLabelFkt.ZeigeSymbole", [&ctrl] { return ctrl.Execute(); });
}

bool TLabelFkt::HoleSymbol(QWidget *aowner, TdbSymbol &dbSymbol, TdbProject *dbLabel)
{
    qdlabel::TLabelSymbolEingCtrl ctrl(aowner, false, nullptr, dbLabel);
    if (!qdlabel::ohneAbbruch("TLabelFkt.HoleSymbol", [&ctrl] { return ctrl.Execute(); }))
        return false;
    // The caller's table ends up on the chosen row; the dialog worked with its own table object.
    return dbSymbol.FindeGruppeName(qdlabel::SymbolKeyGruppe(ctrl.UebSymbol),
                                    qdlabel::SymbolKeyName(ctrl.UebSymbol));
}
