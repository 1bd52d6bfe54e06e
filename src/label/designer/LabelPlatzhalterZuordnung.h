#pragma once
// The dialog "Platzhalterzuordnung": the user pairs the old placeholder fields with the fields
// of the label's new data file by dragging them from the "bisher" list onto the "neu" list.
#include "base/Seam.h"
#include "ui/qvForm.h"

#include <QStringList>
#include <memory>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace qdlabel {

// The modal result of "Änderungen rückgängig": the dialog is shown again.
inline constexpr int32_t kZuordnungNochmal = 4;

struct TLabelPlatzhalterZuordnungRec
{
    QStringList altliste;
    QStringList neuliste;
};

class TLabelPlatzhalterZuordnungForm;

class TLabelPlatzhalterZuordnungCtrl
{
public:
    TLabelPlatzhalterZuordnungCtrl(QWidget *aowner, const QStringList &altliste,
                                   const QStringList &neuliste);
    ~TLabelPlatzhalterZuordnungCtrl();
    // True when the user ended with OK; Ergebnis then holds the new list with the drops.
    bool Execute();

    QWidget *aowner = nullptr;
    QStringList altliste;
    QStringList neuliste;
    QStringList Ergebnis;
};

class TLabelPlatzhalterZuordnungForm : public TqvForm
{
public:
    TLabelPlatzhalterZuordnungForm(QWidget *aowner, TLabelPlatzhalterZuordnungCtrl *Ctrl);
    void DatenInForm(const TLabelPlatzhalterZuordnungRec &R);
    void DatenAusForm(TLabelPlatzhalterZuordnungRec &R) const;

    // The selected old entry dropped at a point of Listneu; nothing beside the entries.
    void ListneuDragDrop(QPoint pos);
    // Assigns every old entry whose field name (before "[") equals a new field that has no
    // assignment yet, as if it had been dropped there.
    void VorbelegeGleicheNamen();
    // Gives the old entries assigned to a new entry back to Listalt (double click).
    void ZuordnungAufheben(QListWidgetItem *ziel);
    // Field names of the old entries still unassigned.
    QStringList NichtZugeordnet() const;
    void btnendevx3Click();
    void btnabbruchvx3Click();

    QListWidget *Listalt = nullptr;
    QListWidget *Listneu = nullptr;
    QPushButton *btnendevx4 = nullptr, *btnabbruchvx4 = nullptr, *btnZurueck = nullptr;
    TLabelPlatzhalterZuordnungCtrl *Ctrl = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    // Cancel's question while old entries are left: true when the user goes on assigning.
    bool weiterZuordnen();
    // Item data: the entry's text as given (both lists) and, in Listneu, the old entries
    // dropped on it.
    static constexpr int kFeldText = Qt::UserRole;
    static constexpr int kZugeordnet = Qt::UserRole + 1;
    QListWidgetItem *eintrag(QListWidget *liste, const QString &roh);
    void Zuordnen(QListWidgetItem *ziel, QListWidgetItem *quelle);
};

// The facade's re-mapping (PlatzhalterzuordnungDialog): shows the dialog for alt and neu; on
// OK alt takes the result list.
bool ZeigePlatzhalterzuordnung(QStringList &alt, const QStringList &neu);

// While this lives, a cancel of the dialog puts the whole logbook change back (the designer's
// change waits for the save): the cancel questions say so instead of "all placeholders go".
class TAbbruchNimmtZurueck
{
public:
    TAbbruchNimmtZurueck();
    ~TAbbruchNimmtZurueck();
    TAbbruchNimmtZurueck(const TAbbruchNimmtZurueck &) = delete;
    TAbbruchNimmtZurueck &operator=(const TAbbruchNimmtZurueck &) = delete;
};

} // namespace qdlabel
