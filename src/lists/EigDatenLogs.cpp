/*
 * Lets the user pick one of the own data files and create, change, delete or open it. Execute
 * fills the form from a fresh list, waits for it to close and, if a file was taken, copies that
 * file's settings into the controller's fields for the caller. While the form is open, its new,
 * change and delete buttons each send a short-lived record with the selected file number to a
 * controller method and then show the list that comes back in it. The windows for editing a file
 * or its records are reached through the callbacks Editor and BearbeiteEigLog, which may be unset.
 */
#include "lists/EigDatenLogs.h"

#include "data/dbMeldung.h"
#include "ui/qvBitBtn.h"

#include "base/oMessages.h"
#include "base/oStrings.h"
#include "lists/EigDaten.h"
#include "projects/FelderLogStatTypen.h"
#include "projects/dbProjectTabelle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qdlists {

// Entries without a name are left out. Each line pairs its text with autore(), the number by which
// the other methods open the file through eigDatei.
QList<TEigDatenLogsEintrag> eigDatenDateien()
{
    QList<TEigDatenLogsEintrag> r;
    TdbProject p(eProjectEingabe, 0, eDBFlushNein, eTreiberSQLite);
    // The loop below reads the current record before it moves on, so an empty table has to leave
    // here.
    if (!p.Erste(2, eDBLimitAll))
        return r;
    do {
        const QString name = p.Name();
        if (!name.isEmpty())
            r << TEigDatenLogsEintrag{oStrings().PadCut(name, 30, true) + QStringLiteral(" (") +
                                          p.ImportDatei() + QStringLiteral(".DAT)"),
                                      p.autore()};
    } while (p.Naechste(false, true));
    return r;
}

} // namespace qdlists

// ---------------------------------------------------------------- controller

TEigDatenLogsCtrl::TEigDatenLogsCtrl() = default;
TEigDatenLogsCtrl::~TEigDatenLogsCtrl() = default;

// Only stores the values; the form reads them when it is built, so Init has to run before Execute.
void TEigDatenLogsCtrl::Init(QWidget *owner, bool MitUebernahme)
{
    aowner = owner;
    Mituebernahme = MitUebernahme;
}

// An existing form is used again, but the list is read from the table each time.
void TEigDatenLogsCtrl::ErstelleForm()
{
    if (!Form)
        Form = std::make_unique<TEigDatenLogsForm>(aowner, this, Mituebernahme);
    ErstelleDatenRec(R);
    Form->DatenInForm(R);
}

void TEigDatenLogsCtrl::DestroyForm()
{
    Form.reset();
}

bool TEigDatenLogsCtrl::Execute()
{
    ErstelleForm();
    aktiv = true;
    // 1 is the result set by taking a file; with any other result the fields for the caller keep
    // their earlier values.
    const bool ok = Form->ShowTransparentModal() == 1;
    if (ok) {
        // The choice lives in the form's list and has to be read before DestroyForm.
        Form->DatenAusForm(R);
        UebernehmeDatei(R);
    }
    aktiv = false;
    EntferneDatenRec(R);
    DestroyForm();
    return ok;
}

// Resets the whole record, including aktLog: callers must have finished with the selected number
// before they call this.
void TEigDatenLogsCtrl::ErstelleDatenRec(TEigDatenLogsRec &r)
{
    r = TEigDatenLogsRec();
    r.Liste = qdlists::eigDatenDateien();
}

void TEigDatenLogsCtrl::EntferneDatenRec(TEigDatenLogsRec &r)
{
    r.Liste.clear();
}

// If the file is gone by now, the fields stay unchanged, although Execute still answers true.
void TEigDatenLogsCtrl::UebernehmeDatei(const TEigDatenLogsRec &r)
{
    auto p = qdlists::eigDatei(r.aktLog);
    if (!p)
        return;
    TLLogbuch ll;
    p->getLL_(ll);
    DateiName = ll.ImportDatei.str();
    IstKeinlogbuch = ll.IstNichtLogbuch != 0;
    RufzNummer = ll.RufZNr;
    FreqNummer = ll.FreqNr;
    Bandnummer = ll.BandNr;
    ModeNummer = ll.ModeNr;
    iName = p->Name();
    DateiNr = r.aktLog;
}

void TEigDatenLogsCtrl::Neu(TEigDatenLogsRec &r)
{
    // 0 stands in for the file number, as a new file has none yet. The list is read again whether
    // or not the editor made a file.
    if (Editor)
        Editor(true, 0);
    ErstelleDatenRec(r);
}

void TEigDatenLogsCtrl::Aendern(TEigDatenLogsRec &r)
{
    if (!qdlists::eigDatei(r.aktLog))
        return;
    if (Editor)
        Editor(false, r.aktLog);
    ErstelleDatenRec(r);
}

void TEigDatenLogsCtrl::Loeschen(TEigDatenLogsRec &r)
{
    auto p = qdlists::eigDatei(r.aktLog);
    if (!p)
        return;
    const QString name = p->Name();
    // Only the name was needed; the file object is let go before the question and the deletion, so
    // none is held here while the file is removed.
    p.reset();
    // the labels bound to it lose their data: said before, by name
    const QStringList labels = qdlists::eigDateiLabels(r.aktLog);
    QString frage = QStringLiteral("Datei löschen: %1 ?").arg(name);
    // The label text gets its names before it is joined to the question, so a "%1" in the file
    // name is not replaced. The text brings the outer quotes and the join the inner ones: labels A
    // and B give „A“, „B“.
    if (!labels.isEmpty())
        frage += QLatin1Char('\n') +
                 (labels.size() == 1
                      ? QStringLiteral("Das Label „%1“ ist dieser Datei zugeordnet und hat danach "
                                       "keine Daten mehr. Seine zum Druck ausgewählten Einträge "
                                       "werden mit der Datei gelöscht.")
                      : QStringLiteral("Die Labels „%1“ sind dieser Datei zugeordnet und haben "
                                       "danach keine Daten mehr. Ihre zum Druck ausgewählten "
                                       "Einträge werden mit der Datei gelöscht."))
                     .arg(labels.join(QStringLiteral("“, „")));
    if (oMessages().qvJaNeinFrage(QString(), QStringLiteral("Sicherheitsabfrage"), frage, false)) {
        QString fehler;
        // Result and text are read together: false means the deletion failed, true with a text
        // means data were left over, and true without one goes on to the plain reading at the end.
        if (!qdlists::LoescheEigDatei(r.aktLog, fehler)) {
            oMessages().qvAchtung(QStringLiteral("Datei löschen"), fehler);
            // the cause is told: the list read again on the same disk adds no second message
            qddata::DbMeldungenHalten halten;
            ErstelleDatenRec(r);
            halten.verwerfen();
            return;
        }
        // gone, but some of its data are left: said once, truthfully
        if (!fehler.isEmpty()) {
            qddata::DbMeldungenHalten halten;
            ErstelleDatenRec(r);
            halten.verwerfen();
            oMessages().qvAchtung(QStringLiteral("Datei löschen"), fehler);
            return;
        }
    }
    // Also reached when the user answers no: r came from the form with an empty list, and the form
    // shows whatever it gets back.
    ErstelleDatenRec(r);
}

void TEigDatenLogsCtrl::Bearbeiten(TEigDatenLogsRec &r)
{
    if (qdlists::eigDatei(r.aktLog) && BearbeiteEigLog)
        BearbeiteEigLog(r.aktLog);
}

// ---------------------------------------------------------------- form

TEigDatenLogsForm::TEigDatenLogsForm(QWidget *aowner, TEigDatenLogsCtrl *c, bool MitUebernahme)
    : TqvForm(aowner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint), Ctrl(c)
{
    setObjectName(QStringLiteral("EigDatenLogsForm"));
    setWindowTitle(QStringLiteral("Qardisto - Dateien"));
    resize(367, 435);
    auto *lay = new QVBoxLayout(this);
    auto *c1 = new QLabel(QStringLiteral("Eigene Logs"), this);
    c1->setObjectName(QStringLiteral("lCaption1"));
    QFont f = c1->font();
    f.setBold(true);
    c1->setFont(f);
    auto *c2 = new QLabel(QStringLiteral("Logs auswählen und Bearbeiten"), this);
    c2->setObjectName(QStringLiteral("lCaption2"));
    lay->addWidget(c1);
    lay->addWidget(c2);
    DatList = new QListWidget(this);
    DatList->setObjectName(QStringLiteral("DatList"));
    lay->addWidget(DatList, 1);
    auto knopf = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    auto *befehle = new QHBoxLayout;
    btnNeu = knopf("btnNeu", QStringLiteral("&Neu"));
    btnAendern = knopf("btnAendern", QStringLiteral("Än&dern"));
    btnLoeschen = knopf("btnLoeschen", QStringLiteral("&Löschen"));
    btnBearbeiten = knopf("btnBearbeiten", QStringLiteral("&Bearbeiten"));
    for (QPushButton *b : {btnNeu, btnAendern, btnLoeschen, btnBearbeiten})
        befehle->addWidget(b);
    lay->addLayout(befehle);
    auto *unten = new QHBoxLayout;
    btnHilfeVx4 = knopf("btnHilfeVx4", QStringLiteral("&Hilfe"));
    connect(btnHilfeVx4, &QPushButton::clicked, this, [] { TqvBitBtn::HilfeOeffnen(0); });
    btnAuswahlVx4 = knopf("btnAuswahlVx4", QStringLiteral("&Übernehmen"));
    btnAbbruchVx4 = knopf("btnAbbruchVx4", QStringLiteral("&Schließen"));
    unten->addWidget(btnHilfeVx4);
    unten->addStretch(1);
    unten->addWidget(btnAuswahlVx4);
    unten->addWidget(btnAbbruchVx4);
    lay->addLayout(unten);
    // The enabled state doubles as the form's mode: DatenInForm and DatListDblClick ask it whether
    // a file can be taken. Hiding the button alone would not be enough for them.
    btnAuswahlVx4->setVisible(MitUebernahme);
    btnAuswahlVx4->setEnabled(MitUebernahme);
    if (!MitUebernahme) {
        btnAbbruchVx4->setText(QStringLiteral("Beenden"));
        btnBearbeiten->setDefault(true);
    } else {
        btnAuswahlVx4->setDefault(true);
    }

    connect(btnNeu, &QPushButton::clicked, this, [this] { btnNeuClick(); });
    connect(btnAendern, &QPushButton::clicked, this, [this] { btnAendernClick(); });
    connect(btnLoeschen, &QPushButton::clicked, this, [this] { btnLoeschenClick(); });
    connect(btnBearbeiten, &QPushButton::clicked, this, [this] { btnBearbeitenClick(); });
    // Without a selection the click does nothing and the form stays open, so a result of 1 from
    // this button comes with a file.
    connect(btnAuswahlVx4, &QPushButton::clicked, this, [this] {
        if (hatAuswahl())
            setModalResult(1);
    });
    connect(btnAbbruchVx4, &QPushButton::clicked, this, [this] { setModalResult(2); });
    connect(DatList, &QListWidget::itemDoubleClicked, this, [this] { DatListDblClick(); });
}

TEigDatenLogsForm::~TEigDatenLogsForm() = default;

void TEigDatenLogsForm::DatenInForm(const TEigDatenLogsRec &r)
{
    DatList->clear();
    for (const TEigDatenLogsEintrag &e : r.Liste) {
        // Giving DatList as parent adds the item to the list, which owns it; clear() above deletes
        // the earlier ones and their selection.
        auto *it = new QListWidgetItem(e.Text, DatList);
        // The file number travels with the item because the row says nothing about it: nameless
        // files are skipped and numbers may have gaps.
        it->setData(Qt::UserRole, e.Nr);
    }
    // "Bearbeiten" is the default only over a file to open.
    if (!btnAuswahlVx4->isEnabled())
        btnBearbeiten->setDefault(DatList->count() > 0);
}

// Without a selection aktLog keeps the value it had.
void TEigDatenLogsForm::DatenAusForm(TEigDatenLogsRec &r) const
{
    if (hatAuswahl())
        r.aktLog = DatList->currentItem()->data(Qt::UserRole).toInt();
}

// In a Qt list the current item can be unselected, for example after Ctrl+click on it, so both are
// asked.
bool TEigDatenLogsForm::hatAuswahl() const
{
    return DatList->count() > 0 && DatList->currentItem() && DatList->currentItem()->isSelected();
}

void TEigDatenLogsForm::befehl(void (TEigDatenLogsCtrl::*f)(TEigDatenLogsRec &), bool nurMitAuswahl)
{
    if (nurMitAuswahl && !hatAuswahl())
        return;
    // A fresh record for each click: the controller's own R, which Execute fills, is not touched
    // by the commands.
    TEigDatenLogsRec r;
    DatenAusForm(r);
    (Ctrl->*f)(r);
    DatenInForm(r);
}

void TEigDatenLogsForm::btnNeuClick()
{
    befehl(&TEigDatenLogsCtrl::Neu, false);
}

void TEigDatenLogsForm::btnAendernClick()
{
    befehl(&TEigDatenLogsCtrl::Aendern, true);
}

void TEigDatenLogsForm::btnLoeschenClick()
{
    befehl(&TEigDatenLogsCtrl::Loeschen, true);
}

void TEigDatenLogsForm::btnBearbeitenClick()
{
    if (!hatAuswahl())
        return;
    TEigDatenLogsRec r;
    DatenAusForm(r);
    Ctrl->Bearbeiten(r);
    // Closes with 2 even when the form could take a file, so Execute does not copy the file just
    // opened for editing into its fields.
    setModalResult(2);
}

// A double click does what the main button of the mode does: take the file, or else open it for
// editing.
void TEigDatenLogsForm::DatListDblClick()
{
    if (btnAuswahlVx4->isEnabled()) {
        if (hatAuswahl())
            setModalResult(1);
    } else {
        btnBearbeitenClick();
    }
}
