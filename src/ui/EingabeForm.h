#pragma once
// The frame of a small entry form: the bold title over the line that says what is edited, the
// fields below, and the row of OK (it closes only after the form's checks) and "Abbrechen". Tab
// walks the fields, then OK, then "Abbrechen"; leaving after a typed change asks.
#include "ui/qvForm.h"

#include <QString>

class QLabel;
class QVBoxLayout;
class TqvBitBtn;

class TEingabeForm : public TqvForm
{
    Q_OBJECT
public:
    // The second heading: "Neuer Eintrag" for a new entry, else "Eintrag ändern".
    static QString unterzeile(bool neu);

    // The checks behind OK; a form that passes them sets its modal result.
    virtual void btnOKClick() = 0;

    QLabel *lCaption1 = nullptr;
    QLabel *lCaption2 = nullptr;
    TqvBitBtn *btnOK = nullptr;
    TqvBitBtn *btnAbbrechen = nullptr;

protected:
    TEingabeForm(QWidget *owner, Qt::WindowFlags flags, const QString &name, const QString &titel,
                 const QString &kopf, const QString &unterkopf);
    // Adds the button row below the fields (cancel first when asked), then scales the form and
    // lays it out.
    void schliesseAb(bool abbrechenZuerst);

    QVBoxLayout *haupt = nullptr; // the headings, then the fields

    // The close box after a typed change asks as "Abbrechen" does.
    void closeEvent(QCloseEvent *e) override;

private:
    // Leaving without OK: after a typed change asks "Änderungen speichern?"; yes runs OK's
    // checks. True when the form may close without saving.
    bool verlassenOhneOK();
    void btnAbbrechenClick();
};
