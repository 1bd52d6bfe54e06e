#pragma once
// The pane's binding: moves the values of the bound variables into the built controls and
// back, and finds the element behind a control.
#include "rightpane/RechtsCtrlType.h"
#include "rightpane/RechtsTeil.h"

#include <QList>
#include <QString>
#include <cstdint>

class QObject;
class QWidget;
class TqvCheckListBox;

class TRechtsBindung : private TRechtsTeil
{
public:
    using TRechtsTeil::TRechtsTeil;

    // Fills the controls from their variables (only the one bound to varpointer when set).
    void DatenInForm(void *varpointer);
    void DatenAusForm();
    void *GetVarPointer(QObject *c);
    TRechtsCtrlRec GetArrRec(QObject *c) const;
    void ChangeCaption(int32_t ID, const QString &s);
    void ChangeEintraege(void *varpointer, const QString &s, bool clearitemindex);
    void ChangeZusatzinArr(int32_t ID, const QString &s);
    // The element controls of an area (ord(wo)).
    QList<QWidget *> bindungsControls(int32_t bereich) const;

private:
    // The value of r's variable into its control w.
    void fuelle(QWidget *w, TRechtsCtrlRec &r);
    // The ticks (and enabled items) of a check list from r's text.
    void checklisteFuellen(TqvCheckListBox *cl, TRechtsCtrlRec &r);
    // The value of control w back into r's variable.
    void lese(QWidget *w, TRechtsCtrlRec &r);
};
