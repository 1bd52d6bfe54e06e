/*
 * Keeps tickable list rows and the marked lines behind them in step by index. zeigeZeilen stores
 * the lines and splits each into tick and text; angehakteZeilen goes back from ticked rows to the
 * stored lines. The two links set every row alike, and ohneHakenWeiter lets a derived window ask
 * before it closes without a tick.
 */
#include "print/QSOHakenForm.h"

#include "base/oMessages.h"
#include "ui/qvBitBtn.h"

#include <QLineEdit>
#include <QListWidget>

void TQSOHakenForm::lalleauswaehlenClick()
{
    setzeAlle(true);
}

void TQSOHakenForm::lalleabwaehlenClick()
{
    setzeAlle(false);
}

TQSOHakenForm::Knoepfe TQSOHakenForm::baueKnoepfe(const char *hilfe, const char *ok,
                                                  const char *abbruch, const QString &abbruchText)
{
    Knoepfe k;
    k.hilfe = TqvBitBtn::neu(this, QLatin1String(hilfe), TqvBitBtnKind::bkHelp);
    k.ok = TqvBitBtn::neu(this, QLatin1String(ok), TqvBitBtnKind::bkOK, QStringLiteral("&OK"));
    k.ok->setModalResult(mrNone);
    k.abbruch = TqvBitBtn::neu(this, QLatin1String(abbruch), TqvBitBtnKind::bkCancel, abbruchText);
    k.abbruch->setModalResult(mrCancel);
    return k;
}

bool TQSOHakenForm::endeteMitOK()
{
    return ShowTransparentModal() == mrOk;
}

void TQSOHakenForm::setzeAlle(bool an)
{
    for (int i = 0; i < liste->count(); ++i)
        liste->item(i)->setCheckState(an ? Qt::Checked : Qt::Unchecked);
}

void TQSOHakenForm::zeigeZeilen(const QStringList &zeilen)
{
    zeilen_ = zeilen;
    liste->clear();
    for (const QString &z : zeilen) {
        // The mark never reaches the screen: "+abc" becomes a ticked "abc", "-abc" an unticked
        // one. Whatever the first character is, it is cut off, so an unmarked line would lose a
        // letter.
        auto *it = new QListWidgetItem(z.mid(1), liste);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(z.startsWith(QLatin1Char('+')) ? Qt::Checked : Qt::Unchecked);
    }
}

QStringList TQSOHakenForm::angehakteZeilen() const
{
    // Row i must still belong to zeilen_[i]; sorting or removing rows in the widget would return
    // the wrong lines.
    QStringList r;
    for (int i = 0; i < liste->count() && i < zeilen_.size(); ++i)
        if (liste->item(i)->checkState() == Qt::Checked)
            r << zeilen_[i].mid(1);
    return r;
}

QString TQSOHakenForm::esetzenText(QChar c)
{
    return c.isNull() ? QString() : QString(c);
}

void TQSOHakenForm::esetzenAus(QChar &c) const
{
    if (!esetzen->text().isEmpty())
        c = esetzen->text().at(0);
}

bool TQSOHakenForm::ohneHakenWeiter(const QString &titel, const QString &text) const
{
    for (int i = 0; i < liste->count(); ++i)
        if (liste->item(i)->checkState() == Qt::Checked)
            return true;
    // Yes means the user wants to tick first, so the answer is inverted: yes gives false.
    return !oMessages().qvJaNeinFrage(titel, QStringLiteral("Keine Bestätigung?"), text, true);
}
