#pragma once
// A named, word-wrapping text label, bold on request: the plain text lines of the forms.
class QLabel;
class QString;
class QWidget;

QLabel *qvTextLabel(QWidget *eltern, const QString &name, const QString &text, bool fett = false);

// Gives a label the font of a form's heading: bold, faktor times the size.
void qvKopfSchrift(QLabel *label, double faktor = 1.4);

// Colours a form's heading band: white text on blue.
void qvKopfBand(QWidget *band);
