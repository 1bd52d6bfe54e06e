/*
 * Lists, enters, changes and deletes the records of the printed log, held in an SQLite table. The
 * list window gives its grid a browse controller, which loads a record by its reference into a
 * record object of its own and turns it into column texts. For an entry, the operation makes a
 * record object, the entry controller copies it as 8-bit texts into the form, and OK leads back to
 * the controller's Speichere, which writes the record. Execute therefore needs Init first, and the
 * record object must outlive the dialog.
 */
#include "print/PrintedListe.h"
#include "base/ssMeldung.h"

#include "base/oDates.h"
#include "base/oMessages.h"
#include "browse/DatenFenster.h"
#include "browse/qvBrow.h"
#include "data/dbMeldung.h"
#include "data/oSetups.h"
#include "lists/DatenListeForm.h"
#include "lists/ListenIntern.h"
#include "platform/codepage.h"
#include "qso/Baender.h"
#include "qso/Modi.h"
#include "ui/Layout.h"
#include "ui/Winskal.h"
#include "ui/qvBitBtn.h"
#include "ui/qvEdit.h"

#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <exception>

using namespace qdlistenintern;

namespace {

// btnOKClick checks dates with this format and Speichere parses with it, so a date that passed the
// check is read the same way when stored.
const QString kDatumsBild = QStringLiteral("dd.mm.yyyy");

// Narrows a code to the single char the record keeps. A null QChar gives '\0', and so does a
// character outside Latin-1, because toLatin1() answers 0 for it; ModeText and BandText take '\0'
// as no code.
char zeichenAus(QChar c)
{
    return c.isNull() ? '\0' : char(c.toLatin1());
}

} // namespace

// ---------------------------------------------------------------- operations

TPrintedListeFkt &oPrintedListeFkt()
{
    // Made on the first call and kept until the program ends, so the pointer that a list window
    // keeps in DatenFkt stays valid.
    static TPrintedListeFkt f;
    return f;
}

// aref is written only after OK with a stored record; after a cancel the caller's value is
// unchanged.
bool TPrintedListeFkt::Neu(int32_t &aref, QWidget *aowner)
{
    // Declared before c, which keeps just a pointer to it. Speichere adds this same object, so the
    // new record's reference can be read from it afterwards.
    TdbGedruckt t(eGedruckt, eTreiberSQLite);
    TPrintedEingCtrl c;
    c.Init(aowner, &t, true);
    const bool ok = c.Execute();
    if (ok)
        aref = t.getWorkRefNr();
    return ok;
}

bool TPrintedListeFkt::Aendern(int32_t aref, QWidget *aowner)
{
    TdbGedruckt t(eGedruckt, eTreiberSQLite);
    // The record must be loaded before Execute: the form is filled from t, and Change later writes
    // t back. A reference that cannot be loaded ends here, before a dialog appears.
    if (!t.reloadRef(aref))
        return false;
    TPrintedEingCtrl c;
    c.Init(aowner, &t, false);
    return c.Execute();
}

bool TPrintedListeFkt::Loeschen(const QStringList &TS)
{
    if (TS.isEmpty())
        return false;
    TdbGedruckt t(eGedruckt, eTreiberSQLite);
    // The call is looked up for a single reference only. With TS = {"17"} record 17 is loaded and
    // its call goes into the question; with two or more, or when loading fails, call stays empty
    // and the count is passed on beside it.
    const QString call = TS.size() == 1 && t.reloadRef(TS.first().toInt()) ? t.Call() : QString();
    if (!loeschenBestaetigt(TS.size(),
                            QStringLiteral("Eintrag löschen: ") + call + QStringLiteral(" ?")))
        return false;
    return loescheSaetze(t, TS);
}

void TPrintedListeFkt::ZeigeGedruckt(bool)
{
    // The embedded display belongs to the newer layout, which this program does not have.
    TPrintedListeCtrl c;
    c.Init(nullptr, false);
    c.Execute();
}

bool TPrintedListeFkt::HideGedruckt()
{
    return false;
}

// ---------------------------------------------------------------- list window

void TPrintedListeCtrl::Init(QWidget *AOwner_, bool MitUebernahme_)
{
    // InitBrowCtrl hands this object's raw pointer to the browse controller, so it has to exist
    // before that runs.
    browdbfeld = std::make_unique<TdbGedruckt>(eGedruckt, eTreiberSQLite);
    DatenFkt = &oPrintedListeFkt();
    TDatenListeCtrl::Init(AOwner_, MitUebernahme_, QString(), nullptr);
    // Set after the base class's Init, so that these values hold whatever that has assigned.
    HelpIndex = kHilfeKontext;
    Caption = QStringLiteral("Gedruckte Datensätze");
    MitSuche = false;
    MitDruck = false;
}

void TPrintedListeCtrl::InitBrowCtrl()
{
    if (!Form())
        return;
    // The old controller has to go first. With the assignment alone, the new one would be built
    // while the old one still existed, and the old destructor would run after the new one had set
    // up the same grid.
    BrowCtrl.reset();
    BrowCtrl = std::make_unique<TPrintedBrowCtrl>(Form()->Brow, MitUebernahme, browdbfeld.get(),
                                                  Form(), ebrLayoutListe1);
}

// ---------------------------------------------------------------- browse controller

TPrintedBrowCtrl::TPrintedBrowCtrl(TqvBrow *Brow, bool Uebernahme, TdbBase *dbFeld,
                                   TqvForm *SkalForm_, enumbrLayoutInhalt ebrLayout)
    : TDatenBrowCtrl(Brow, Uebernahme, dbFeld, SkalForm_, ebrLayout)
{
    if (!brow)
        return;
    brow->OnCalcFields = [this](TDatenFenster &d) { DoBrowCalcFields(d); };
    // With VX7Erlaubt() the view is set before InitBrowser, and MitSuche then turns the search
    // off.
    const bool vx7 = oSetups && oSetups->VX7Erlaubt();
    if (vx7)
        brow->InitAnsichtDirekt(brLayoutBit(ebrLayoutListe1), ebrLayoutListe1);
    brow->InitBrowser({.BrowID = kBrowID,
                       .Tabelle = dbFeld,
                       .StKey = 3,
                       .MitSuche = !vx7,
                       .SkalForm = SkalForm_,
                       .MitHochrunter = true});
    brow->OhneDrag = true;
}

TPrintedBrowCtrl::~TPrintedBrowCtrl() = default;

// Made on first use and shared by DoBrowCalcFields and DoBrowBuildRow. A lookup overwrites it, so
// the reference describes a row only until the next one is loaded. Being separate from dbFeld, it
// leaves the browser's own record object alone.
TdbGedruckt &TPrintedBrowCtrl::buildrow()
{
    if (!dbGedrucktbuildrow)
        dbGedrucktbuildrow = std::make_unique<TdbGedruckt>(eGedruckt, eTreiberSQLite);
    return *dbGedrucktbuildrow;
}

QString TPrintedBrowCtrl::ModeText(TdbGedruckt &db)
{
    // The stored text wins; the code is translated only when the text is empty, and a record with
    // neither gives an empty string.
    const QString s = db.ModeS();
    if (!s.isEmpty())
        return s;
    return db.ModeC() ? oModi().GetModeCode2string(QChar(uchar(db.ModeC())), QString()) : QString();
}

QString TPrintedBrowCtrl::BandText(TdbGedruckt &db)
{
    // The cast through uchar matters where char is signed: the code 0xE4 becomes U+00E4 instead of
    // a sign-extended value.
    return db.BandC() ? oBaender().Code2BandName(QChar(uchar(db.BandC())), false) : QString();
}

// Expects the right-hand names of the table in DoBrowCalcFields, not the column titles: "GDatum"
// gives the date, "Gedruckt" an empty text.
QString TPrintedBrowCtrl::DoBrowGetCalcField(const QString &Fieldname, TdbGedruckt &db)
{
    if (Fieldname == QLatin1String("GDatum"))
        return datumText(db.GDatum(), false);
    if (Fieldname == QLatin1String("QSODatum"))
        return datumText(db.QSODatum(), false);
    if (Fieldname == QLatin1String("Mode"))
        return ModeText(db);
    if (Fieldname == QLatin1String("Band"))
        return BandText(db);
    return QString();
}

void TPrintedBrowCtrl::DoBrowCalcFields(TDatenFenster &DataSet)
{
    if (brow && brow->sperrecalcfields)
        return;
    TdbGedruckt &db = buildrow();
    static const std::pair<const char *, const char *> felder[] = {
        {"Gedruckt", "GDatum"}, {"QSO-Datum", "QSODatum"}, {"Mode", "Mode"}, {"Band", "Band"}};
    try {
        // The window's row number serves as the record's reference. When no record is found, the
        // fields stay as they are.
        if (!db.FindByRef(int(DataSet.RowID())))
            return;
        for (const auto &[spalte, wert] : felder) {
            const QString name = QLatin1String(spalte);
            const int i = DataSet.FieldIndex(name);
            // A column missing from the window has a negative index and is passed over; one not
            // marked as calculated keeps its own value.
            if (i >= 0 && DataSet.Fields[i].berechnet)
                DataSet.SetzeWert(name, DoBrowGetCalcField(QLatin1String(wert), db));
        }
    } catch (const std::exception &e) {
        feldFehler(ToDatGedruckt::GetDatName(eGedruckt), QString::fromUtf8(e.what()));
    }
}

// The seven fields must stand in the order of the titles in KopfText, since both are joined with
// semicolons and matched by position alone.
QString TPrintedBrowCtrl::ZeilenText(TdbGedruckt &db)
{
    const QChar t = QLatin1Char(';');
    return QLatin1Char(' ') + datumText(db.GDatum(), false) + t + fuelle(db.Call(), 20) + t +
           datumText(db.QSODatum(), false) + t + ModeText(db) + t + BandText(db) + t +
           fuelle(db.DIDAridida(), 20) + t + db.Bemerkung();
}

void TPrintedBrowCtrl::DoBrowBuildRow(RowRec &RR)
{
    // Cleared first, so a record that is not found leaves an empty row rather than an earlier
    // text.
    RR.Row.clear();
    TdbGedruckt &db = buildrow();
    if (!db.FindByRef(RR.Ref))
        return;
    // The row is kept as the 8-bit text the grid shows.
    RR.Row = qdplatform::ansiToUnicode(qdplatform::unicodeToAnsi(ZeilenText(db)));
}

QString TPrintedBrowCtrl::KopfText()
{
    return QLatin1Char(' ') +
           QStringList{
               fuelle(QStringLiteral("Gedruckt"), 10),  fuelle(QStringLiteral("Call"), 12),
               fuelle(QStringLiteral("QSO-Datum"), 10), fuelle(QStringLiteral("Mode"), 6),
               fuelle(QStringLiteral("Band"), 6),       fuelle(QStringLiteral("QSL-Manager"), 12),
               fuelle(QStringLiteral("Bemerkung"), 60)}
               .join(QLatin1Char(';'));
}

void TPrintedBrowCtrl::DoBrowSetHeaderFooter()
{
    if (!brow)
        return;
    // With the ISAM driver the header is left alone when the table cannot be had; other drivers
    // skip this test.
    if (brow->getBrowTreiberTyp() == eTreiberIsam && oDatGedruckt &&
        !oDatGedruckt->GetDB(eGedruckt, eTreiberIsam, nullptr))
        return;
    brow->SetHeaderFooter(KopfText(), QStringLiteral("Call"), TCol2key{}, TbrFormat{},
                          QStringLiteral("QSL-Manager:DIDAridida;"));
}

void TPrintedBrowCtrl::DoBrowInitSortList()
{
    if (!brow)
        return;
    // Without clearing, a second call would append the five names again. Their order is tied to
    // DoBrowSortList2Key.
    brow->Sortlistitemsclear();
    for (const char *s : {"Call", "QSO-Datum", "Gedruckt", "Bemerkung", "QSL-Manager"})
        brow->SortlistItemsadd(QString::fromUtf8(s));
}

// Turns a position in the sort list into a key number: "Call" at 0 gives 1, "QSO-Datum" at 1 gives
// 2, "Gedruckt" at 2 gives 3. These match the last figures of the same columns in
// BrowOnDrawDBListeUeberschrift, so the two must change together.
int TPrintedBrowCtrl::DoBrowSortList2Key(int i, TBrowKeyStr &, TBrowKeyStr &)
{
    return i + 1;
}

void TPrintedBrowCtrl::BrowOnDrawDBListeUeberschrift()
{
    if (brow)
        brow->brLayoutListe1Ueberschrift =
            QStringLiteral(" ,4,50;Gedruckt,25,200,3;Call,25,200,1;QSO-Datum,25,200,2;"
                           "Mode,5,100;Band,5,100;Manager,15,200;Bemerkung,100,1000;");
}

// ---------------------------------------------------------------- entry

void TPrintedEingCtrl::Init(QWidget *aowner_, TdbGedruckt *db, bool neu)
{
    aowner = aowner_;
    dbGedruckt = db;
    NeuAendern = neu;
}

bool TPrintedEingCtrl::Execute()
{
    if (!dbGedruckt)
        return false;
    TPrintedEingRec R;
    R.NeuAendern = NeuAendern;
    // A new entry starts from an emptied record; a change keeps what Aendern has loaded.
    if (NeuAendern)
        dbGedruckt->Clear();
    R.lcaption2_caption = qdplatform::unicodeToAnsi(TEingabeForm::unterzeile(NeuAendern));
    auto a = [](const QString &s) { return qdplatform::unicodeToAnsi(s); };
    R.eGDatum_text = a(datumText(dbGedruckt->GDatum(), true));
    R.eQSODatum_text = a(datumText(dbGedruckt->QSODatum(), true));
    R.eCall_text = a(dbGedruckt->Call());
    R.eDIDAridida_text = a(dbGedruckt->DIDAridida());
    R.eBemerkung_text = a(dbGedruckt->Bemerkung());
    // Mode and band come from the list's own functions, so the form shows the same texts as the
    // grid.
    R.eMode_text = a(TPrintedBrowCtrl::ModeText(*dbGedruckt));
    R.eBand_text = a(TPrintedBrowCtrl::BandText(*dbGedruckt));

    // The form gets this controller so that its OK button can call Speichere while the dialog is
    // still open.
    auto form = std::make_unique<TPrintedEingForm>(aowner, this);
    form->DatenInForm(R);
    // OK stores the record (Speichere); the form stays open when that fails.
    return form->ShowTransparentModal() == mrOk;
}

bool TPrintedEingCtrl::Speichere(const TPrintedEingForm &form)
{
    if (!dbGedruckt)
        return false;
    TPrintedEingRec R;
    form.DatenAusForm(R);
    // The typed values go into the record object before the write. After a failure they stay
    // there, and the next OK sets them all again from the form.
    auto u = [](const QByteArray &b) { return qdplatform::ansiToUnicode(b); };
    dbGedruckt->SetGDatum(oDates().DateStringToDate(u(R.eGDatum_text), kDatumsBild));
    dbGedruckt->SetQSODatum(oDates().DateStringToDate(u(R.eQSODatum_text), kDatumsBild));
    dbGedruckt->SetCall(u(R.eCall_text));
    dbGedruckt->SetDIDAridida(u(R.eDIDAridida_text));
    dbGedruckt->SetBemerkung(u(R.eBemerkung_text));
    const QString band = u(R.eBand_text);
    dbGedruckt->SetBandC(band.isEmpty() ? '\0' : zeichenAus(oBaender().BandName2Code(band)));
    const QString mode = u(R.eMode_text);
    // Both text and code are stored. As ModeText prefers the text, a mode whose code comes out as
    // '\0' still shows as typed.
    dbGedruckt->SetModeS(mode);
    dbGedruckt->SetModeC(mode.isEmpty() ? '\0' : zeichenAus(oModi().GetModeCode(mode)));
    // A write error is told once, with its cause.
    qddata::DbMeldungenHalten meldungen;
    // NeuAendern is not changed by a failure, so another OK after a failed Add tries Add again.
    if (NeuAendern ? dbGedruckt->Add(eDBAddStd) : dbGedruckt->Change(eDBChangeStd)) {
        meldungen.weitergeben();
        return true;
    }
    const QString grund = meldungen.grund();
    if (grund.isEmpty() && !meldungen.erste().isEmpty()) {
        meldungen.weitergeben(); // the table layer's own words say it
        return false;
    }
    // The held messages are dropped before the own message is shown; otherwise the same failure
    // would be told twice.
    meldungen.verwerfen();
    oMessages().qvFehler(QStringLiteral("Der Eintrag konnte nicht gespeichert werden") +
                         qdbase::grundInKlammern(grund) + '.');
    return false;
}

TPrintedEingForm::TPrintedEingForm(QWidget *owner, TPrintedEingCtrl *ctrl_)
    : TEingabeForm(owner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint,
                   QStringLiteral("PrintedEingForm"), QStringLiteral("Qardisto"),
                   QStringLiteral("Gedruckter Datensatz"), QStringLiteral("Eintrag ändern")),
      ctrl(ctrl_)
{
    auto *panelAllgemein = new QWidget(this);
    panelAllgemein->setObjectName(QStringLiteral("panelAllgemein"));
    auto *g = new QGridLayout(panelAllgemein);
    // Builds one row, a label and its edit. e is a reference to the member pointer, so the call
    // also fills eGDatum and its neighbours.
    auto feld = [&](int zeile, const QString &text, const char *name, TqvEdit *&e) {
        auto *l = new QLabel(text, panelAllgemein);
        e = new TqvEdit(panelAllgemein);
        e->setObjectName(QLatin1String(name));
        l->setBuddy(e);
        g->addWidget(l, zeile, 0);
        g->addWidget(e, zeile, 1);
    };
    feld(0, QStringLiteral("Datum"), "eGDatum", eGDatum);
    feld(1, QStringLiteral("Call"), "eCall", eCall);
    feld(2, QStringLiteral("QSO-Datum"), "eQSODatum", eQSODatum);
    feld(3, QStringLiteral("Mode"), "eMode", eMode);
    feld(4, QStringLiteral("Band"), "eBand", eBand);
    feld(5, QStringLiteral("via"), "eDIDAridida", eDIDAridida);
    feld(6, QStringLiteral("Bemerkung"), "eBemerkung", eBemerkung);
    eDIDAridida->setToolTip(QStringLiteral("QSL-Manager"));
    // These limits also cut what setText puts in, so a longer stored text would be shortened as
    // soon as DatenInForm shows it.
    eCall->setMaxLength(20);
    eDIDAridida->setMaxLength(20);
    eBemerkung->setMaxLength(60);
    eMode->setMaxLength(10);
    haupt->addWidget(panelAllgemein);
    for (TqvEdit *e : {eGDatum, eCall, eQSODatum, eMode, eBand})
        connect(e, &QLineEdit::textChanged, this, [this] { eGDatumChange(); });
    schliesseAb(true);
}

void TPrintedEingForm::DatenInForm(const TPrintedEingRec &R)
{
    auto u = [](const QByteArray &b) { return qdplatform::ansiToUnicode(b); };
    lCaption2->setText(u(R.lcaption2_caption));
    eGDatum->setText(u(R.eGDatum_text));
    eCall->setText(u(R.eCall_text));
    eQSODatum->setText(u(R.eQSODatum_text));
    eMode->setText(u(R.eMode_text));
    eBand->setText(u(R.eBand_text));
    eDIDAridida->setText(u(R.eDIDAridida_text));
    eBemerkung->setText(u(R.eBemerkung_text));
    // Needed although the edits are connected: setting an empty edit to an empty text sends no
    // textChanged, so a blank new entry would not update the OK button.
    eGDatumChange();
}

void TPrintedEingForm::DatenAusForm(TPrintedEingRec &R) const
{
    auto a = [](const QString &s) { return qdplatform::unicodeToAnsi(s); };
    R.lcaption2_caption = a(lCaption2->text());
    R.eGDatum_text = a(eGDatum->text());
    R.eCall_text = a(eCall->text());
    R.eQSODatum_text = a(eQSODatum->text());
    R.eMode_text = a(eMode->text());
    R.eBand_text = a(eBand->text());
    R.eDIDAridida_text = a(eDIDAridida->text());
    R.eBemerkung_text = a(eBemerkung->text());
}

// Tests for presence only; whether the dates are valid is decided in btnOKClick.
void TPrintedEingForm::eGDatumChange()
{
    btnOK->setEnabled(!eCall->text().isEmpty() && !eQSODatum->text().isEmpty() &&
                      !eGDatum->text().isEmpty());
}

void TPrintedEingForm::btnOKClick()
{
    // Stops at the first date that does not parse to a value above 0 and puts the cursor there, so
    // nothing is stored until both are valid.
    for (TqvEdit *e : {eGDatum, eQSODatum}) {
        if (oDates().DateStringToDate(e->text(), kDatumsBild) <= 0) {
            oMessages().qvAchtung(QStringLiteral("Ungültige Daten!"),
                                  QStringLiteral("Falsche Datumsangabe! (richtig: 12.34.5678)"));
            e->setFocus();
            return;
        }
    }
    // What was typed stays for another try when the record cannot be stored.
    if (ctrl && !ctrl->Speichere(*this)) {
        eCall->setFocus();
        return;
    }
    // Reached only when storing has not failed, which is why Execute can take mrOk as its result.
    setModalResult(mrOk);
}
