#pragma once
// The placeholder list box of both editor layouts: field entries to drag onto the sheet (or
// to pick and click onto it), with the group headings drawn apart.
#include <QListWidget>
#include <QStringList>
#include <cstdint>

class QMimeData;

namespace qdlabel {

class TPlatzhalterListe : public QListWidget
{
public:
    explicit TPlatzhalterListe(QWidget *parent);

    // The state owner's entries (caption padded to 100 characters, then the field position).
    void setzeEintraege(const QStringList &eintraege);
    QStringList eintraege() const { return eintraege_; }
    // The shown text of an entry: its caption, trimmed, without dots.
    static QString anzeige(const QString &eintrag);
    static bool istUeberschrift(const QString &eintrag);
    // The list row a drag from the list carries, or -1.
    static int32_t abgelegteZeile(const QMimeData *daten);

protected:
    QMimeData *mimeData(const QList<QListWidgetItem *> &items) const override;

private:
    QStringList eintraege_;
};

} // namespace qdlabel
