#pragma once
// The caption hook every user text passes through, the German/English choice, the numeric
// comparison by picture, and the main window accessor for code without access to it.
#include <QChar>
#include <QString>
#include <cstdint>

class THauptWin;
class TqvForm;

// 1 selects the German text, 0 the English one. Starts as 1.
extern uint8_t SprachFlag;

// Returns the text unchanged.
QString Sprachtext(const QString &s);
// The German text when SprachFlag is 1, otherwise the English one.
QString Sprachwahl(const QString &deutsch, const QString &englisch);
// Compares a and b as texts zero-filled to n integer and m decimal places; op is
// "!" (differ), "<", "=" or ">"; any other op gives false.
bool VergleicheZahl(double a, double b, uint8_t n, uint8_t m, QChar op);
// The main window; nullptr before it exists.
THauptWin *GetHauptwin();
// The same window as a form, for code that only knows forms.
TqvForm *GetHauptwinForm();
// The main window registers itself here when it is made and takes itself out when it goes
// (nullptr for both).
void SetHauptwin(THauptWin *w, TqvForm *asForm);
