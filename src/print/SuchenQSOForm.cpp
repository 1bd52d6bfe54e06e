/*
 * Builds the fixed-size search dialog and moves its state in and out of a TSuchenQSOCtrlRec.
 * DatenInForm fills the widgets from the record and DatenAusForm writes the entries back, so the
 * form itself keeps no copy of the record. OK and Abbrechen just set the modal result and leave
 * the search to the caller. When the user picks another search field, suchfeldGeaendert asks the
 * controller how the sort box should look.
 */
#include "print/SuchenQSOForm.h"

#include "print/SuchenQSOCtrl.h"
#include "print/PrintIntern.h"
#include "ui/qvBitBtn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TSuchenQSOForm::TSuchenQSOForm(QWidget *aowner, TSuchenQSOCtrl *ctrl)
    : TqvForm(aowner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint), Ctrl(ctrl)
{
    setObjectName(QStringLiteral("SuchenQSOForm"));
    setWindowTitle(QStringLiteral("QSO suchen"));
    setFixedSize(421, 323);
    auto *haupt = new QVBoxLayout(this);
    haupt->addWidget(new QLabel(QStringLiteral("Suche"), this));
    haupt->addWidget(new QLabel(QStringLiteral("QSO suchen"), this));
    auto *hinweis = new QLabel(QStringLiteral("Wählen Sie das Feld aus, nach dem gesucht werden "
                                              "soll und tragen Sie anschließend den Suchbegriff "
                                              "ein:"),
                               this);
    hinweis->setWordWrap(true);
    haupt->addWidget(hinweis);
    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Suchfeld"), this), 0, 0);
    eSuchfeld = new QComboBox(this);
    eSuchfeld->setObjectName(QStringLiteral("eSuchfeld"));
    g->addWidget(eSuchfeld, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Suchbegriff"), this), 1, 0);
    _eSuche = new QLineEdit(this);
    _eSuche->setObjectName(QStringLiteral("_eSuche"));
    g->addWidget(_eSuche, 1, 1);
    eSort = new QCheckBox(QStringLiteral("Sortierung wechseln"), this);
    eSort->setObjectName(QStringLiteral("eSort"));
    g->addWidget(eSort, 2, 1);
    eBeginn = new QCheckBox(QStringLiteral("ab Beginn suchen"), this);
    eBeginn->setObjectName(QStringLiteral("eBeginn"));
    g->addWidget(eBeginn, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Suche in:"), this), 4, 0);
    ComboWer = new QComboBox(this);
    ComboWer->setObjectName(QStringLiteral("ComboWer"));
    ComboWer->addItems(
        {QStringLiteral("Logbuch bzw. Daten-Datei"), QStringLiteral("auszudruckende Einträge")});
    g->addWidget(ComboWer, 4, 1);
    haupt->addLayout(g);
    auto *unten = new QHBoxLayout;
    auto knopf = [this](const QString &name, const QString &text) {
        return qdprint::intern::knopf(this, name, text);
    };
    btnAbbrechen = knopf(QStringLiteral("btnAbbrechen"), QStringLiteral("&Abbrechen"));
    btnOK = knopf(QStringLiteral("btnOK"), QStringLiteral("&OK"));
    btnHilfe = knopf(QStringLiteral("btnHilfe"), QStringLiteral("&Hilfe"));
    // As the default button it also takes Enter pressed in the search text field.
    btnOK->setDefault(true);
    unten->addWidget(btnAbbrechen);
    unten->addWidget(btnOK);
    unten->addWidget(btnHilfe);
    haupt->addLayout(unten);
    connect(btnHilfe, &QPushButton::clicked, this, [] { qdprint::intern::zeigeHilfe(300050008); });
    connect(btnOK, &QPushButton::clicked, this, [this] { setModalResult(mrOk); });
    connect(btnAbbrechen, &QPushButton::clicked, this, [this] { setModalResult(mrCancel); });
    connect(eSuchfeld, &QComboBox::currentIndexChanged, this,
            [this](int i) { suchfeldGeaendert(i); });
}

void TSuchenQSOForm::DatenInForm(const TSuchenQSOCtrlRec &R)
{
    // Clearing and refilling the combo box can emit currentIndexChanged. With the signals on,
    // GetSort would run for an index of a half-filled list before the record's own values are set.
    eSuchfeld->blockSignals(true);
    eSuchfeld->clear();
    if (R.TSsuchfeld)
        eSuchfeld->addItems(*R.TSsuchfeld);
    // An index past the end selects nothing: with five fields, index 4 is taken and 5 becomes -1.
    // Without a field list the box stays empty and 0 becomes -1 as well.
    eSuchfeld->setCurrentIndex(R.eSuchfeld_itemindex < eSuchfeld->count() ? R.eSuchfeld_itemindex
                                                                          : -1);
    eSuchfeld->blockSignals(false);
    eSort->setChecked(R.eSort_checked);
    eBeginn->setChecked(R.eBeginn_checked);
    // Just 1 selects the print list; any other value falls back to the logbook, so the box always
    // has a selection.
    ComboWer->setCurrentIndex(R.combower_itemindex == 1 ? 1 : 0);
    _eSuche->setFocus();
}

void TSuchenQSOForm::DatenAusForm(TSuchenQSOCtrlRec &R)
{
    // With no field selected currentIndex() is -1; the record then gets 0, the first field.
    R.eSuchfeld_itemindex = std::max(0, eSuchfeld->currentIndex());
    R.eSort_checked = eSort->isChecked();
    R.eBeginn_checked = eBeginn->isChecked();
    R.combower_itemindex = ComboWer->currentIndex();
    R.suche_s = _eSuche->text();
}

void TSuchenQSOForm::suchfeldGeaendert(int i)
{
    if (!Ctrl)
        return;
    // Both variables start with the present state of the box, so whatever GetSort leaves alone is
    // written back unchanged.
    bool enabled = eSort->isEnabled();
    bool checked = eSort->isChecked();
    Ctrl->GetSort(i, enabled, checked);
    eSort->setEnabled(enabled);
    eSort->setChecked(checked);
}
