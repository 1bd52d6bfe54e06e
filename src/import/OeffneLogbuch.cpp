/*
 * Asks the user what to do with the log file a label already has, and turns the answer into a
 * modal result for the import run. The constructor builds two tool buttons with captions above a
 * row with cancel and help. Each tool button ends the dialog through setModalResult: re-reading
 * gives mrNeuEinlesen, while the record selection runs first and then counts as a cancel.
 * ZeigeOeffneLogbuch creates the form, enables the buttons, shows it and reduces the result to
 * these two values.
 */
#include "import/OeffneLogbuch.h"

#include "base/Sprache.h"
#include "import/ImportFkt.h"
#include "ui/Layout.h"
#include "ui/Winskal.h"
#include "ui/qvBitBtn.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

TOeffneLogbuch::TOeffneLogbuch(QWidget *aowner, TdbProject *dbLabel_)
    : TqvForm(aowner, Qt::Dialog), dbLabel(dbLabel_)
{
    setObjectName(QStringLiteral("OeffneLogbuch"));
    setWindowTitle(Sprachtext(QStringLiteral("Logbuch öffnen")));
    Scaled = oWinskal().Skal10(this, false);

    auto *haupt = new QVBoxLayout(this);
    auto *gitter = new QGridLayout;
    // Adds one grid row, button in column 0 and caption in column 1, and returns the button so
    // that the caller can connect it.
    auto zeile = [&](int z, const char *name, const QString &text) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumSize(32, 32);
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name) + QStringLiteral("Text"));
        l->setBuddy(b);
        gitter->addWidget(b, z, 0);
        gitter->addWidget(l, z, 1);
        return b;
    };
    btnUpdate = zeile(
        0, "btnUpdate",
        Sprachtext(QStringLiteral("aktuelle Logbuchdatei neu einlesen und Daten aktualisieren")));
    btnAuswahl =
        zeile(1, "btnAuswahl", Sprachtext(QStringLiteral("auszudruckende Datensätze auswählen")));
    haupt->addLayout(gitter);
    connect(btnUpdate, &QToolButton::clicked, this, [this] { btnUpdateClick(); });
    connect(btnAuswahl, &QToolButton::clicked, this, [this] { btnAuswahlClick(); });

    auto *unten = new QHBoxLayout;
    unten->addStretch(1);
    btnAbbrechen = TqvBitBtn::neu(this, QStringLiteral("btnAbbrechen"), TqvBitBtnKind::bkCancel,
                                  Sprachtext(QStringLiteral("Abbrechen")));
    btnAbbrechen->setModalResult(mrCancel);
    btnHilfe = TqvBitBtn::neu(this, QStringLiteral("btnHilfe"), TqvBitBtnKind::bkHelp);
    unten->addWidget(btnAbbrechen);
    unten->addWidget(btnHilfe);
    haupt->addLayout(unten);

    oLayout().FormLayout(this, true);
}

void TOeffneLogbuch::setWaehlbar(bool b)
{
    btnUpdate->setEnabled(b);
    btnAuswahl->setEnabled(b);
}

void TOeffneLogbuch::btnUpdateClick()
{
    setModalResult(mrNeuEinlesen);
}

void TOeffneLogbuch::btnAuswahlClick()
{
    // The selection is a registered service and is skipped when none is set. It runs before the
    // result is set, and the cancel that follows keeps the import run from reading a file.
    if (auto &auswahl = importDienste().Datenauswahl)
        auswahl(dbLabel);
    setModalResult(mrCancel);
}

namespace qdimport {

int32_t ZeigeOeffneLogbuch(TdbProject *dbLabel, bool waehlbar)
{
    TOeffneLogbuch f(QApplication::activeWindow(), dbLabel);
    f.setWaehlbar(waehlbar);
    const int32_t r = f.ShowTransparentModal();
    // closing the window counts as cancel
    return r == TOeffneLogbuch::mrNeuEinlesen ? r : int32_t(mrCancel);
}

} // namespace qdimport
