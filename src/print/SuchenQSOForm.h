/*
 * Declares the modal search form, whose widgets are public members and whose data passes through
 * one record in both directions.
 */
#pragma once
// The form of the QSO search dialog.
#include "ui/qvForm.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TSuchenQSOCtrl;
struct TSuchenQSOCtrlRec;

class TSuchenQSOForm : public TqvForm
{
    Q_OBJECT
public:
    TSuchenQSOForm(QWidget *aowner, TSuchenQSOCtrl *Ctrl);
    void DatenInForm(const TSuchenQSOCtrlRec &R);
    void DatenAusForm(TSuchenQSOCtrlRec &R);

    // May be null; the sort box then keeps its state when the search field changes.
    TSuchenQSOCtrl *Ctrl;
    QComboBox *eSuchfeld = nullptr;
    QLineEdit *_eSuche = nullptr;
    QCheckBox *eSort = nullptr;
    QCheckBox *eBeginn = nullptr;
    QComboBox *ComboWer = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnAbbrechen = nullptr;
    QPushButton *btnHilfe = nullptr;

private:
    void suchfeldGeaendert(int i);
};
