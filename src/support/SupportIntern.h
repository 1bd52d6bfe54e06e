#pragma once
// Helpers shared by the files of the support centre's folder.
#include "ui/qvBitBtn.h"
#include "ui/TextLabel.h"

#include <QFont>
#include <QLabel>
#include <QString>
#include <QVBoxLayout>

#include <initializer_list>

namespace qdsupport::intern {

// A folder text ending in "/" ("\" of settings written on Windows becomes "/"); empty stays
// empty.
inline QString ordnerText(QString p)
{
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!p.isEmpty() && !p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

inline QLabel *neuesLabel(QWidget *eltern, const QString &name, const QString &text,
                          bool fett = false)
{
    return qvTextLabel(eltern, name, text, fett);
}

// A paragraph of a page's introduction: the label's name, its text, bold or not.
struct Absatz
{
    QString name;
    QString text;
    bool fett = false;
};

// The page's column with its introductory paragraphs added.
inline QVBoxLayout *seiteMitAbsaetzen(QWidget *seite, std::initializer_list<Absatz> absaetze)
{
    auto *lay = qobject_cast<QVBoxLayout *>(seite->layout());
    for (const Absatz &a : absaetze)
        lay->addWidget(neuesLabel(seite, a.name, a.text, a.fett));
    return lay;
}

inline TqvBitBtn *neuerKnopf(QWidget *eltern, const QString &name, const QString &text)
{
    auto *b = new TqvBitBtn(eltern);
    b->setObjectName(name);
    b->setText(text);
    return b;
}

} // namespace qdsupport::intern
