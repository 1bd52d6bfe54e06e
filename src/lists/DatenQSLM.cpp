/*
 * Lists, shows and edits the entries of two QSL-manager tables with one set of classes for both. A
 * shared operations object per table opens the list window and the entry dialog; the second list's
 * variants mainly swap that object and the window texts. The list controller builds a browse
 * controller, which turns a row ref into text by reading the entry into a table object it keeps
 * and reuses. In the entry dialog, the form checks its fields, then calls back into its controller
 * to store them, and stays open when that fails.
 */
#include "lists/DatenQSLM.h"
#include "base/ssMeldung.h"

#include "base/oMessages.h"
#include "data/dbMeldung.h"
#include "browse/DatenFenster.h"
#include "browse/qvBrow.h"
#include "data/oSetups.h"
#include "lists/DatenListeForm.h"
#include "lists/ListenIntern.h"
#include "platform/codepage.h"
#include "ui/Layout.h"
#include "ui/Winskal.h"
#include "ui/qvBitBtn.h"
#include "ui/qvEdit.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <exception>

using namespace qdlistenintern;

namespace {
// The colour theme of the manager lists.
constexpr enumThemaMusterID kThemaMusterQSLM = enumThemaMusterID(27);
} // namespace

// ---------------------------------------------------------------- operations

TDatenQSLMFkt &oDatenQSLMFkt()
{
    // Built at the first call and shared from then on, so the preloaded dialog and the lent
    // progress handler in it are common to whoever uses this list.
    static TDatenQSLMFkt f;
    return f;
}

TDatenQSLMonFkt &oDatenQSLMonFkt()
{
    static TDatenQSLMonFkt f;
    return f;
}

TDatenQSLMFkt::~TDatenQSLMFkt() = default;

std::unique_ptr<TDatenQSLMListeCtrl> TDatenQSLMFkt::neueListe() const
{
    return std::make_unique<TDatenQSLMListeCtrl>();
}

std::unique_ptr<TDatenQSLMListeCtrl> TDatenQSLMonFkt::neueListe() const
{
    // The derived controller differs through its virtual fkt(), kuerzel() and titel(); the code it
    // inherits then works on the second list.
    return std::make_unique<TDatenQSLMonListeCtrl>();
}

void TDatenQSLMFkt::ZeigeQSLMManager(bool)
{
    // The embedded display belongs to the newer layout, which this program does not have.
    std::unique_ptr<TDatenQSLMListeCtrl> c = neueListe();
    // There is no owner, no take-over and no panel to embed in. The controller belongs to this
    // call and is destroyed when the function returns.
    c->Init(nullptr, false, nullptr);
    c->Execute();
}

bool TDatenQSLMFkt::HideQSLMManager()
{
    return false;
}

bool TDatenQSLMFkt::eingabe(TdbQSLM &t, bool neu, QWidget *aowner)
{
    std::unique_ptr<TDatenQSLMEingCtrl> eigen;
    TDatenQSLMEingCtrl *c = DatenQSLMEingCtrl.get();
    if (c) {
        // A preloaded controller is preferred, and aowner then plays no part. It keeps the address
        // of the caller's local t even after the dialog has ended, so a new entry must be set here
        // before each Execute.
        c->InitMitDaten(&t, neu);
    } else {
        eigen = TDatenQSLMEingCtrl::InitDirekt(aowner, &t, neu);
        c = eigen.get();
    }
    try {
        return c->Execute();
    } catch (const std::exception &e) {
        // Only failures of the second list travel on, so Neu and Aendern can throw for that list,
        // while for the first they answer false.
        if (Typ == eQSLMListe2)
            throw;
        protokolliere(QString::fromUtf8(e.what()));
        return false;
    }
}

bool TDatenQSLMFkt::Neu(int32_t &aref, QWidget *aowner)
{
    TdbQSLM t(Typ, eTreiberSQLite);
    const bool ok = eingabe(t, true, aowner);
    // The ref is known only after the dialog has stored the entry in t; on a cancel or failure
    // aref keeps the caller's value.
    if (ok)
        aref = t.getWorkRefNr();
    return ok;
}

bool TDatenQSLMFkt::Aendern(int32_t aref, QWidget *aowner)
{
    TdbQSLM t(Typ, eTreiberSQLite);
    // An entry that can no longer be read ends here with false, before any dialog opens.
    return t.reloadRef(aref) && eingabe(t, false, aowner);
}

bool TDatenQSLMFkt::Loeschen(const QStringList &TS)
{
    if (TS.isEmpty())
        return false;
    TdbQSLM t(Typ, eTreiberSQLite);
    // The call is looked up only for a single selected entry; with several refs, or one that
    // cannot be read, it stays empty and the question relies on the count passed beside it.
    const QString call = TS.size() == 1 && t.reloadRef(TS.first().toInt()) ? t.Rufz() : QString();
    if (!loeschenBestaetigt(TS.size(), call + QStringLiteral(": Call löschen?")))
        return false;
    return loescheSaetze(t, TS);
}

void TDatenQSLMFkt::StartePreloads(QWidget *aowner)
{
    // An existing dialog is kept, so repeated calls do not build a second one.
    if (oSetups && oSetups->preloadschecked() && !DatenQSLMEingCtrl)
        DatenQSLMEingCtrl = TDatenQSLMEingCtrl::Preload(aowner);
}

void TDatenQSLMFkt::EntfernePreloads()
{
    // This destroys the kept dialog together with its form. It must not run while eingabe is
    // executing that dialog, because eingabe holds just a raw pointer to it.
    DatenQSLMEingCtrl.reset();
}

// ---------------------------------------------------------------- list windows

void TDatenQSLMListeCtrl::Init(QWidget *AOwner_, bool MitUebernahme_, QWidget *Aufpanel)
{
    // The virtual fkt(), kuerzel() and titel() supply all that differs between the lists, so this
    // one Init serves both. Table object and operations are in place before the base Init runs;
    // the window settings follow it.
    browdbfeld = std::make_unique<TdbQSLM>(fkt().Typ, eTreiberSQLite);
    DatenFkt = &fkt();
    TDatenListeCtrl::Init(AOwner_, MitUebernahme_, kuerzel(), Aufpanel);
    HelpIndex = kHilfeKontext;
    Caption = titel();
    MitSuche = false;
    MitDruck = false;
    MitZusatzfunktion1 = true;
    Zusatzfunktion1caption = QStringLiteral("Daten einlesen");
}

void TDatenQSLMListeCtrl::InitBrowCtrl()
{
    if (!Form())
        return;
    // The old controller has to go first. A plain assignment would build the new one on the same
    // Brow while the old one still lives, and destroy the old one after the new handlers were set.
    BrowCtrl.reset();
    BrowCtrl = std::make_unique<TDatenQSLMBrowCtrl>(Form()->Brow, MitUebernahme, browdbfeld.get(),
                                                    Form(), ebrLayoutLang, fkt().Typ);
}

bool TDatenQSLMListeCtrl::ListeZusatzfunktion1()
{
    TDatenQSLMFkt &f = fkt();
    // The window's progress handler is only lent to the shared operations object. It is taken back
    // below, also after a caught exception, since a later import without this window would
    // otherwise report to it; with none set, the import shows its own progress window.
    f.OnFortschritt = OnFortschritt;
    InZusatzFunktion = true;
    bool r = false;
    try {
        r = f.Import();
    } catch (const std::exception &e) {
        protokolliere(QStringLiteral("QSL-Manager-Import: ") + QString::fromUtf8(e.what()));
        r = false;
    }
    InZusatzFunktion = false;
    f.OnFortschritt = nullptr;
    return r;
}

void TDatenQSLMListeCtrl::StartePreloads()
{
    fkt().StartePreloads(Form());
}

void TDatenQSLMListeCtrl::EntfernePreloads()
{
    fkt().EntfernePreloads();
}

// ---------------------------------------------------------------- browse controller

TDatenQSLMBrowCtrl::TDatenQSLMBrowCtrl(TqvBrow *Brow, bool Uebernahme, TdbBase *dbFeld,
                                       TqvForm *SkalForm_, enumbrLayoutInhalt ebrLayout,
                                       enumQSLM typ)
    : TDatenBrowCtrl(Brow, Uebernahme, dbFeld, SkalForm_, ebrLayout), Typ(typ)
{
    if (!brow)
        return;
    // With this setting there is a single view and the ebrLayout argument is ignored; otherwise
    // the long and the short view are offered, and ebrLayout picks the one to start with.
    if (oSetups && oSetups->VX7Erlaubt())
        brow->InitAnsichtDirekt(brLayoutBit(ebrLayoutListe1), ebrLayoutListe1);
    else
        brow->InitAnsichtDirekt(brLayoutBit(ebrLayoutLang) | brLayoutBit(ebrLayoutKurz), ebrLayout);
    brow->brThemaMusterID = kThemaMusterQSLM;
    // Only the first list has the calculated column "Hinweis", so the second needs no handler.
    // Both handlers here capture this and are valid only while this controller lives.
    if (Typ == eQSLMListe1)
        brow->OnCalcFields = [this](TDatenFenster &d) { DoBrowCalcFields(d); };
    brow->OnBrowEditorModusSave = [this](QObject *s, const QString &h, const QString &v) {
        DoBrowEditorModusSave(s, h, v);
    };
    // This comes last, so that views, theme and handlers are already set when the browser is
    // initialised.
    brow->InitBrowser(
        {.Tabelle = dbFeld, .StKey = 1, .SkalForm = SkalForm_, .MitHochrunter = true});
}

TDatenQSLMBrowCtrl::~TDatenQSLMBrowCtrl() = default;

TdbQSLM &TDatenQSLMBrowCtrl::buildrow(enumTreiberTyp t)
{
    // Made at the first call and then reused, so t counts only that once, and only for the first
    // list; the second is always read through SQLite. Each lookup overwrites the entry held here,
    // so callers must take what they need before the next one.
    if (!dbQSLMBuildrow)
        dbQSLMBuildrow = std::make_unique<TdbQSLM>(Typ, Typ == eQSLMListe1 ? t : eTreiberSQLite);
    return *dbQSLMBuildrow;
}

bool TDatenQSLMBrowCtrl::kurzeAnsicht() const
{
    return brow && (brow->brLayout == ebrLayoutKurz || brow->brLayout == ebrLayoutIcons);
}

QString TDatenQSLMBrowCtrl::KopfText() const
{
    // The columns must keep the order in which ZeilenText writes them, because the semicolons
    // alone tie a value to its heading.
    QString k = QLatin1Char(' ') + fuelle(QStringLiteral("Call"), 13) + QLatin1Char(';') +
                fuelle(QStringLiteral("Manager"), 11) + QLatin1Char(';');
    if (Typ == eQSLMListe1)
        k += fuelle(QStringLiteral("Hinweis"), 50) + QLatin1Char(';') +
             QString(255, QLatin1Char(' '));
    return k;
}

QString TDatenQSLMBrowCtrl::ZeilenText(TdbQSLM &db) const
{
    // For call CALL and manager MGR the short views get "CALL[14] MGR", the others "CALL;MGR;",
    // with the hint and one more semicolon added for the first list.
    if (kurzeAnsicht())
        return db.Rufz() + QStringLiteral("[14] ") + db.Manager();
    QString z = db.Rufz() + QLatin1Char(';') + db.Manager() + QLatin1Char(';');
    if (Typ == eQSLMListe1)
        z += db.Hinweis() + QLatin1Char(';');
    return z;
}

void TDatenQSLMBrowCtrl::DoBrowBuildRow(RowRec &RR)
{
    // Emptied before the lookup, so a ref that is not found gives an empty row and not the text
    // left from an earlier one.
    RR.Row.clear();
    TdbQSLM &db = buildrow(brow ? brow->getBrowTreiberTyp() : eTreiberSQLite);
    if (!db.FindByRef(RR.Ref))
        return;
    RR.Row = ZeilenText(db);
}

void TDatenQSLMBrowCtrl::DoBrowSetHeaderFooter()
{
    if (!brow || !brow->TabellenTreiber())
        return;
    QString kopf = KopfText();
    if (kurzeAnsicht())
        kopf = fuelle(QStringLiteral("Call / Manager"), 30);
    brow->SetHeaderFooter(kopf, QStringLiteral(" Call"), TCol2key{}, TbrFormat{},
                          QStringLiteral("Call:RufZ"));
}

void TDatenQSLMBrowCtrl::DoBrowInitSortList()
{
    if (!brow)
        return;
    brow->Sortlistitemsclear();
    brow->SortlistItemsadd(QStringLiteral("Call"));
}

int TDatenQSLMBrowCtrl::DoBrowSortList2Key(int i, TBrowKeyStr &, TBrowKeyStr &)
{
    // The sort list holds only "Call" at index 0, which gives key 1, the same number as StKey in
    // the constructor. The two key strings stay as they are.
    return i + 1;
}

QString TDatenQSLMBrowCtrl::DoBrowGetCalcField(const QString &Fieldname, TdbQSLM &db)
{
    return Fieldname == QLatin1String("Hinweis") ? db.Hinweis() : QString();
}

void TDatenQSLMBrowCtrl::DoBrowCalcFields(TDatenFenster &DataSet)
{
    // The short views put call and manager into one text and show no hint, so the lookup per row
    // is spared there.
    if (Typ != eQSLMListe1 || (brow && brow->sperrecalcfields) || kurzeAnsicht())
        return;
    TdbQSLM &db = buildrow(eTreiberSQLite);
    try {
        const int i = DataSet.FieldIndex(QStringLiteral("Hinweis"));
        // Only a column marked as calculated is filled; a "Hinweis" that comes from the table
        // itself is left alone.
        if (i < 0 || !DataSet.Fields[i].berechnet)
            return;
        if (!db.FindByRef(int(DataSet.RowID())))
            return;
        DataSet.SetzeWert(QStringLiteral("Hinweis"),
                          DoBrowGetCalcField(QStringLiteral("Hinweis"), db));
    } catch (const std::exception &e) {
        feldFehler(ToDatQSLM::GetDatName(Typ), QString::fromUtf8(e.what()));
    }
}

void TDatenQSLMBrowCtrl::DoBrowEditorModusSave(QObject *, const QString &Header,
                                               const QString &Value)
{
    if (!brow)
        return;
    // A table object of its own is used, so the edit does not disturb the one that builds the
    // rows. The entry is reloaded first, so that the fields not edited keep their stored values.
    TdbQSLM t(Typ, brow->getBrowTreiberTyp());
    if (!t.reloadRef(brow->GetCurrentDatRef()))
        return;
    // The names compared are field names. The grid heading "Call" matches none of them, so a value
    // arriving under it is dropped without a write.
    if (Header == QLatin1String("RufZ"))
        t.SetRufz(Value.trimmed());
    else if (Header == QLatin1String("Manager"))
        t.SetManager(Value);
    else if (Header == QLatin1String("Hinweis"))
        t.SetHinweis(Value);
    else
        return;
    t.Change(eDBChangeStd);
}

void TDatenQSLMBrowCtrl::DoBrowTextausZelle(QObject *sender, int ACol, int, const QString &Value)
{
    if (!brow || brow->GetCurrentDatRef() <= 0)
        return;
    // The column number is turned into its heading: with the header from KopfText, ACol 1 gives
    // "Manager". A column beyond the header gives an empty text, which the save then ignores.
    const QString kopf = brow->lwHeader.split(QLatin1Char(';')).value(ACol).trimmed();
    DoBrowEditorModusSave(sender, kopf, Value);
}

bool TDatenQSLMBrowCtrl::DoBrowTextSelectCell(QObject *, int, int, const QString &Header)
{
    const QString h = Header.trimmed();
    // The call column is closed to editing in the grid, as are columns without a heading.
    return !h.isEmpty() && h != QLatin1String("Call");
}

void TDatenQSLMBrowCtrl::BrowOnDrawDBListeUeberschrift()
{
    if (brow)
        brow->brLayoutListe1Ueberschrift =
            QStringLiteral(" ,4,50;Rufzeichen,20,200,1;Manager,100,1000,2;");
}

// ---------------------------------------------------------------- entry dialog

std::unique_ptr<TDatenQSLMEingCtrl> TDatenQSLMEingCtrl::InitDirekt(QWidget *aowner, TdbQSLM *db,
                                                                   bool neu)
{
    auto c = std::make_unique<TDatenQSLMEingCtrl>();
    c->aowner = aowner;
    c->dbQSLM = db;
    c->NeuAendern = neu;
    return c;
}

std::unique_ptr<TDatenQSLMEingCtrl> TDatenQSLMEingCtrl::Preload(QWidget *aowner)
{
    auto c = std::make_unique<TDatenQSLMEingCtrl>();
    c->aowner = aowner;
    // The form keeps a raw pointer to the controller, which stays valid when the unique_ptr is
    // moved to the caller. The entry is still unset here, and Execute answers false until
    // InitMitDaten supplies one.
    c->Form = std::make_unique<TDatenQSLMEingForm>(aowner, c.get());
    return c;
}

void TDatenQSLMEingCtrl::InitMitDaten(TdbQSLM *db, bool neu)
{
    dbQSLM = db;
    NeuAendern = neu;
}

TDatenQSLMEingCtrl::~TDatenQSLMEingCtrl() = default;

bool TDatenQSLMEingCtrl::Execute()
{
    if (!dbQSLM)
        return false;
    // Remembers whether the form is made by this call. Only such a form is removed at the end, on
    // the exception path too; a preloaded one stays for the next use.
    const bool eigeneForm = !Form;
    if (eigeneForm)
        Form = std::make_unique<TDatenQSLMEingForm>(aowner, this);
    TDatenQSLMEingRec R;
    R.NeuAendern = NeuAendern;
    if (NeuAendern)
        dbQSLM->Clear();
    R.lcaption2_caption = qdplatform::unicodeToAnsi(TEingabeForm::unterzeile(NeuAendern));
    R.eCall_text = qdplatform::unicodeToAnsi(dbQSLM->Rufz());
    R.eName_text = qdplatform::unicodeToAnsi(dbQSLM->Manager());
    bool ok = false;
    try {
        Form->DatenInForm(R);
        // OK stores the entry; one that cannot be stored keeps the form open (Speichere).
        ok = Form->ShowTransparentModal() == mrOk;
    } catch (...) {
        if (eigeneForm)
            Form.reset();
        throw;
    }
    if (eigeneForm)
        Form.reset();
    return ok;
}

bool TDatenQSLMEingCtrl::Speichere()
{
    if (!dbQSLM || !Form)
        return false;
    TDatenQSLMEingRec R;
    Form->DatenAusForm(R);
    // A call with blanks around it could never be found again.
    dbQSLM->SetRufz(qdplatform::ansiToUnicode(R.eCall_text).trimmed());
    dbQSLM->SetManager(qdplatform::ansiToUnicode(R.eName_text));
    // A write error is told once, with its cause; the table layer may name it more than once.
    qddata::DbMeldungenHalten meldungen;
    if (NeuAendern ? dbQSLM->Add(eDBAddStd) : dbQSLM->Change(eDBChangeStd)) {
        meldungen.weitergeben();
        return true;
    }
    // Exactly one message is shown. A known cause gets a text of its own and the held messages are
    // discarded; without a cause the first held message is passed on; if none was held, the
    // entry's own last error is told, or a general sentence when that is empty.
    if (const QString grund = meldungen.grund(); !grund.isEmpty()) {
        meldungen.verwerfen();
        oMessages().qvFehler(QStringLiteral("Der Eintrag konnte nicht gespeichert werden") +
                             qdbase::grundInKlammern(grund) + QLatin1Char('.'));
    } else if (!meldungen.erste().isEmpty()) {
        meldungen.ersteWeitergeben();
    } else {
        // A clash with another entry is said here.
        const QString text = dbQSLM->letzterFehler.isEmpty()
                                 ? QStringLiteral("Der Eintrag konnte nicht gespeichert werden.")
                                 : dbQSLM->letzterFehler;
        oMessages().qvAchtung(QStringLiteral("Eintrag nicht gespeichert"), text);
    }
    return false;
}

TDatenQSLMEingForm::TDatenQSLMEingForm(QWidget *owner, TDatenQSLMEingCtrl *ctrl_)
    : TEingabeForm(owner,
                   Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint,
                   QStringLiteral("DatenQSLMEingForm"), QStringLiteral("Eingabe QSL Manager"),
                   QStringLiteral("QSL Manager"), QStringLiteral("neuer Eintrag")),
      ctrl(ctrl_)
{
    setProperty("HelpContext", kHilfeKontext);
    auto *g = new QGridLayout;
    auto *lCall = new QLabel(QStringLiteral("Call"), this);
    auto *lName = new QLabel(QStringLiteral("Manager"), this);
    eCall = new TqvEdit(this);
    eCall->setObjectName(QStringLiteral("eCall"));
    eCall->setCharCase(ecUpperCase);
    eCall->setMaxLength(8);
    eName = new TqvEdit(this);
    eName->setObjectName(QStringLiteral("eName"));
    eName->setMaxLength(255);
    lCall->setBuddy(eCall);
    lName->setBuddy(eName);
    g->addWidget(lCall, 0, 0);
    g->addWidget(eCall, 0, 1);
    g->addWidget(lName, 1, 0);
    g->addWidget(eName, 1, 1);
    haupt->addLayout(g);
    schliesseAb(false);
}

void TDatenQSLMEingForm::DatenInForm(const TDatenQSLMEingRec &R)
{
    lCaption2->setText(qdplatform::ansiToUnicode(R.lcaption2_caption));
    eCall->setText(qdplatform::ansiToUnicode(R.eCall_text));
    eName->setText(qdplatform::ansiToUnicode(R.eName_text));
    // A form used before remembers its last focus. If that was a button, or there is none, typing
    // should start in the call field; a focus in an edit field is left where it is.
    QWidget *fokus = focusWidget();
    if (!fokus || qobject_cast<QAbstractButton *>(fokus))
        eCall->setFocus();
}

void TDatenQSLMEingForm::DatenAusForm(TDatenQSLMEingRec &R) const
{
    R.lcaption2_caption = qdplatform::unicodeToAnsi(lCaption2->text());
    R.eCall_text = qdplatform::unicodeToAnsi(eCall->text());
    R.eName_text = qdplatform::unicodeToAnsi(eName->text());
}

void TDatenQSLMEingForm::btnOKClick()
{
    auto warnung = [this](const QString &kopf, const QString &text, QWidget *fokus) {
        // AusForm before the message and InForm after it belong together; the focus is set last,
        // so the user lands in the field to correct.
        oLayout().AusForm(this);
        oMessages().qvAchtung(kopf, text);
        oLayout().InForm(this, fokus);
        fokus->setFocus();
    };
    // Blanks around the call do not count: " AB " has two characters and is refused, "AB1" passes.
    if (eCall->text().trimmed().size() < 3) {
        warnung(QStringLiteral("Ungültige Daten!"), QStringLiteral("ungültiges Rufzeichen"), eCall);
        return;
    }
    if (eName->text().trimmed().isEmpty()) {
        warnung(QStringLiteral("Eingabedaten unvollständig!"),
                QStringLiteral("kein Manager angegeben"), eName);
        return;
    }
    // What was typed stays for a correction when the entry cannot be stored.
    if (ctrl && ctrl->Form.get() == this && !ctrl->Speichere()) {
        eCall->setFocus();
        return;
    }
    setModalResult(mrOk);
}
