#pragma once
// A named, word-wrapping text label, bold on request: the plain text lines of the forms.
class QLabel;
class QString;
class QWidget;

QLabel *qvTextLabel(QWidget *eltern, const QString &name, const QString &text, bool fett = false);
