/*
 * Shows the eight criteria rows on two tabs, four for "only if" and four for "not if", each with a
 * field, an operator and a value. DatenInForm and DatenAusForm translate between these widgets and
 * the record, where the combo box index is the stored number. PruefeSeite keeps the enabled state
 * of a page in step with its choices, and the flag fuellt holds it back while code fills the
 * widgets. Loading and saving of selections goes through the controller; the settings are written
 * by the controller after OK.
 */
#include "print/AuswahlQSOOptionenFormVX4.h"

#include "print/AuswahlQSOOptionenCtrl.h"
#include "base/EingabenMerker.h"
#include "qso/QSOListen.h"
#include "print/PrintIntern.h"
#include "ui/qvBitBtn.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TAuswahlQSOOptionenFormVx4::TAuswahlQSOOptionenFormVx4(QWidget *owner,
                                                       TAuswahlQSOOptionenCtrl *ctrl)
    : TqvForm(owner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint), Ctrl(ctrl)
{
    setObjectName(QStringLiteral("AuswahlQSOOptionenFormVx4"));
    setWindowTitle(QStringLiteral("Auswahl-Optionen"));
    auto *haupt = new QVBoxLayout(this);
    auto *kopf = new QLabel(QStringLiteral("QSO-Auswahl"), this);
    kopf->setObjectName(QStringLiteral("lUeberschrift"));
    haupt->addWidget(kopf);
    auto *unterkopf = new QLabel(QStringLiteral("Auswahloptionen"), this);
    unterkopf->setObjectName(QStringLiteral("lUnterUeberschrift"));
    haupt->addWidget(unterkopf);

    Seiten = new QTabWidget(this);
    Seiten->setObjectName(QStringLiteral("Seiten"));
    const QString titel[2] = {QStringLiteral("nur auswählen,wenn..."),
                              QStringLiteral("nicht auswählen, wenn...")};
    const QString art[2] = {QStringLiteral("Nur"), QStringLiteral("Nicht")};
    // Page 0 belongs to EintraegeNur and page 1 to EintraegeNicht. DatenInForm and DatenAusForm
    // rely on the same order.
    for (int s = 0; s < 2; ++s) {
        auto *seite = new QWidget(Seiten);
        auto *g = new QGridLayout(seite);
        g->addWidget(new QLabel(QStringLiteral("Feld"), seite), 0, 0);
        g->addWidget(new QLabel(QStringLiteral("Operator"), seite), 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Wert"), seite), 0, 2);
        for (int i = 0; i < 4; ++i) {
            Zeile &z = zeilen[s][i];
            const QString nr = QString::number(i + 1);
            z.Feld = new QComboBox(seite);
            z.Feld->setObjectName(QStringLiteral("cbFeld") + art[s] + nr);
            z.Op = new QComboBox(seite);
            z.Op->setObjectName(QStringLiteral("cbOp") + art[s] + nr);
            z.Wert = new QLineEdit(seite);
            z.Wert->setObjectName(QStringLiteral("eWert") + art[s] + nr);
            z.Wert->setMaxLength(qdprint::kMaxWertLaenge);
            g->addWidget(z.Feld, i + 1, 0);
            g->addWidget(z.Op, i + 1, 1);
            g->addWidget(z.Wert, i + 1, 2);
            // These signals also fire when code sets the index, which is why PruefeSeite tests
            // fuellt.
            connect(z.Feld, &QComboBox::currentIndexChanged, this, [this, s] { PruefeSeite(s); });
            connect(z.Op, &QComboBox::currentIndexChanged, this, [this, s] { PruefeSeite(s); });
            // editingFinished comes on Enter or when the field loses focus, not with each
            // character.
            connect(z.Wert, &QLineEdit::editingFinished, this, [this] { WertVerlassen(); });
        }
        Seiten->addTab(seite, titel[s]);
    }
    haupt->addWidget(Seiten);

    auto *leiste = new QHBoxLayout;
    leiste->addWidget(new QLabel(QStringLiteral("Auswahl:"), this));
    auto knopf = [this](const QString &name, const QString &text) {
        return qdprint::intern::knopf(this, name, text);
    };
    btnReset = knopf(QStringLiteral("btnReset"), QStringLiteral("Reset"));
    btnLaden = knopf(QStringLiteral("btnLaden"), QStringLiteral("Laden"));
    btnSpeichern = knopf(QStringLiteral("btnSpeichern"), QStringLiteral("Speichern"));
    btnPendrova =
        knopf(QStringLiteral("btnPendrova"), QStringLiteral("Auswahl wie im Pendrova..."));
    btnPendrova->hide();
    leiste->addWidget(btnReset);
    leiste->addWidget(btnLaden);
    leiste->addWidget(btnSpeichern);
    leiste->addStretch();
    haupt->addLayout(leiste);

    auto *unten = new QHBoxLayout;
    btnHilfe = knopf(QStringLiteral("btnHilfe"), QStringLiteral("&Hilfe"));
    btnOK = knopf(QStringLiteral("btnOK"), QStringLiteral("&OK"));
    btnAbbrechen = knopf(QStringLiteral("btnAbbrechen"), QStringLiteral("&Abbrechen"));
    btnOK->setDefault(true);
    unten->addWidget(btnHilfe);
    unten->addStretch();
    unten->addWidget(btnOK);
    unten->addWidget(btnAbbrechen);
    haupt->addLayout(unten);

    connect(btnHilfe, &QPushButton::clicked, this, [] { qdprint::intern::zeigeHilfe(300050006); });
    connect(btnReset, &QPushButton::clicked, this, [this] { ResetKlick(); });
    connect(btnLaden, &QPushButton::clicked, this, [this] { LadenKlick(); });
    connect(btnSpeichern, &QPushButton::clicked, this, [this] { SpeichernKlick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { setModalResult(mrOk); });
    connect(btnAbbrechen, &QPushButton::clicked, this, [this] { setModalResult(mrCancel); });
    Seiten->setCurrentIndex(0);
}

void TAuswahlQSOOptionenFormVx4::DatenInForm(const TAuswahlQSOOptionenRec &R)
{
    // Without this lock each setCurrentIndex would run PruefeSeite on a half-filled page, and it
    // could clear values.
    fuellt = true;
    for (int s = 0; s < 2; ++s) {
        const arrPHListE_4 &rows = s == 0 ? R.EintraegeNur : R.EintraegeNicht;
        for (int i = 0; i < 4; ++i) {
            Zeile &z = zeilen[s][i];
            // The texts are added only on the first call. Later calls from WertVerlassen and
            // LadenKlick pass records without lists and keep the existing texts.
            if (z.Feld->count() == 0 && R.Feld_Liste)
                z.Feld->addItems(*R.Feld_Liste);
            if (z.Op->count() == 0 && R.Opt_Liste)
                z.Op->addItems(*R.Opt_Liste);
            const PHListE &e = rows[i];
            // A position beyond the end of the list selects no field.
            z.Feld->setCurrentIndex(
                e.FeldNr == qdprint::kKeinFeld || e.FeldNr >= z.Feld->count() ? -1 : e.FeldNr);
            z.Op->setCurrentIndex(e.opNr == qdprint::kKeinOp || e.opNr >= z.Op->count() ? -1
                                                                                        : e.opNr);
            z.Wert->setText(qdqso::bedingungText(e));
        }
    }
    fuellt = false;
    // Only after the lock is released, since PruefeSeite returns at once while fuellt is set.
    PruefeSeite(0);
    PruefeSeite(1);
}

// Overwrites all eight rows but leaves the text lists of the record alone. Field index 2 with
// operator index 6 and the value "DL" becomes FeldNr 2, opNr 6 and that text.
void TAuswahlQSOOptionenFormVx4::DatenAusForm(TAuswahlQSOOptionenRec &R)
{
    for (int s = 0; s < 2; ++s) {
        arrPHListE_4 &rows = s == 0 ? R.EintraegeNur : R.EintraegeNicht;
        for (int i = 0; i < 4; ++i) {
            const Zeile &z = zeilen[s][i];
            // Starting from a blank row, a line without a field is stored as entirely blank, even
            // if an operator is still selected.
            PHListE e = qdprint::leereZeile();
            if (z.Feld->currentIndex() >= 0) {
                e.FeldNr = uint8_t(z.Feld->currentIndex());
                // With a field but no operator, the field is kept and the value is not taken over.
                if (z.Op->currentIndex() >= 0) {
                    e.opNr = uint8_t(z.Op->currentIndex());
                    qdqso::setBedingung(e, z.Wert->text().left(qdprint::kMaxWertLaenge));
                }
            }
            rows[i] = e;
        }
    }
}

void TAuswahlQSOOptionenFormVx4::PruefeSeite(int seite)
{
    if (fuellt)
        return;
    for (Zeile &z : zeilen[seite]) {
        const bool feld = z.Feld->currentIndex() >= 0;
        const int op = z.Op->currentIndex();
        z.Op->setEnabled(feld);
        // The operators "leer" and "nicht leer" compare with nothing, so they need no value. With
        // no operator chosen yet, op is -1 and the value field stays open.
        const bool wert = feld && op != qdprint::kOpLeer && op != qdprint::kOpNichtLeer;
        z.Wert->setEnabled(wert);
        // A locked field must not keep an old text, which would otherwise be stored with the row.
        if (!wert)
            z.Wert->clear();
    }
}

// Reads all rows, passes them through the date and time step and shows the result, so the dialog
// displays the rows as they would be stored.
void TAuswahlQSOOptionenFormVx4::WertVerlassen()
{
    if (fuellt)
        return;
    TAuswahlQSOOptionenRec R;
    TAuswahlQSOOptionenCtrl::ResetDatenRec(R);
    DatenAusForm(R);
    TAuswahlQSOOptionenCtrl::KorrekturDatumZeit(R);
    DatenInForm(R);
}

// Empties the widgets only. The settings change when the dialog is closed with OK, so Abbrechen
// still keeps the former rows.
void TAuswahlQSOOptionenFormVx4::ResetKlick()
{
    fuellt = true;
    for (auto &seite : zeilen)
        for (Zeile &z : seite) {
            z.Feld->setCurrentIndex(-1);
            z.Op->setCurrentIndex(-1);
            z.Wert->clear();
        }
    fuellt = false;
    // With no field selected, this locks the operator and value of every row.
    PruefeSeite(0);
    PruefeSeite(1);
}

void TAuswahlQSOOptionenFormVx4::LadenKlick()
{
    // The form takes no input while the window for choosing a selection is open.
    setEnabled(false);
    TAuswahlQSOOptionenRec R;
    const bool geladen = Ctrl && Ctrl->EinstellungLaden(R);
    setEnabled(true);
    // If nothing was loaded, R holds blank rows; showing them would wipe what the user has
    // entered.
    if (geladen)
        DatenInForm(R);
}

// Saves what is on the screen at this moment, whether or not the user later confirms with OK.
void TAuswahlQSOOptionenFormVx4::SpeichernKlick()
{
    setEnabled(false);
    TAuswahlQSOOptionenRec R;
    TAuswahlQSOOptionenCtrl::ResetDatenRec(R);
    DatenAusForm(R);
    if (Ctrl)
        Ctrl->EinstellungSpeichern(R);
    setEnabled(true);
}

// Shared by Escape and closing the window, so both ways out act alike. The function passed on ends
// the dialog with mrOk, which makes Execute store the rows just as the OK button does.
bool TAuswahlQSOOptionenFormVx4::verlassenOhneOK()
{
    return verlassenNachFrage([this] { setModalResult(mrOk); });
}

void TAuswahlQSOOptionenFormVx4::keyPressEvent(QKeyEvent *e)
{
    // The base class gets the key only if it was not handled here.
    if (!escapeNachFrage(e, [this] { return verlassenOhneOK(); }))
        TqvForm::keyPressEvent(e);
}

void TAuswahlQSOOptionenFormVx4::closeEvent(QCloseEvent *e)
{
    // The base class sees the close event only when this returns true.
    if (schliessenNachFrage(e, [this] { return verlassenOhneOK(); }))
        TqvForm::closeEvent(e);
}
