#pragma once
// The base of the print result windows that list QSOs with a tick each: the list, its links
// "alle auswählen" and "alle abwählen", and the QSL-sent character to set.
#include "ui/qvForm.h"

#include <QChar>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class TqvBitBtn;

class TQSOHakenForm : public TqvForm
{
public:
    using TqvForm::TqvForm;

    void lalleauswaehlenClick();
    void lalleabwaehlenClick();

    QListWidget *liste = nullptr;
    QLabel *lalleauswaehlen = nullptr;
    QLabel *lalleabwaehlen = nullptr;
    QLineEdit *esetzen = nullptr;

    // Shows the form modally with R; true, with R read back, when it ended with OK.
    template <class Form, class Rec> static bool fuehreAus(Form &form, Rec &R)
    {
        form.DatenInForm(R);
        if (!form.endeteMitOK())
            return false;
        form.DatenAusForm(R);
        return true;
    }

protected:
    // Shows the form modally; true when it ended with OK.
    bool endeteMitOK();
    // The help, OK and cancel buttons, made in this order. OK has no modal result (its click
    // handler decides on closing); cancel closes with mrCancel.
    struct Knoepfe
    {
        TqvBitBtn *hilfe, *ok, *abbruch;
    };
    Knoepfe baueKnoepfe(const char *hilfe, const char *ok, const char *abbruch,
                        const QString &abbruchText);
    // Fills the list from lines whose first character '+' ticks them; the rest is shown.
    void zeigeZeilen(const QStringList &zeilen);
    // The ticked lines without their mark.
    QStringList angehakteZeilen() const;
    // The QSL-sent character as the record holds it: null for an empty field.
    static QString esetzenText(QChar c);
    // The first character of the QSL-sent field into c, which stays when the field is empty.
    void esetzenAus(QChar &c) const;
    // True when a line is ticked or the user, asked with titel and text whether to tick one
    // now, says no.
    bool ohneHakenWeiter(const QString &titel, const QString &text) const;

private:
    void setzeAlle(bool an);
    QStringList zeilen_;
};
