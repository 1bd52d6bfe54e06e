#pragma once
// The label list page of the main window: every label design as a list item, filtered by
// category; selecting an item makes that label current. Its panel also docks at the left of
// the print page and of the own-data page.
#include "base/Seam.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;
class TdbProject;
class THauptWin;

// The category of a label design.
enum class enumLabelKategorie : uint8_t { Keine, Karte, Etikette, EMail };
enumLabelKategorie labelKategorie(TdbProject &label);

// The print list of a label, opened before the current label changes.
class TDruckliste
{
public:
    virtual ~TDruckliste() = default;
    virtual bool Leeren() = 0;
};

class TLabelListeSeite : public QWidget
{
    Q_OBJECT
public:
    explicit TLabelListeSeite(THauptWin &w, QWidget *parent = nullptr);

    // The item caption of a label, and the way back to the current label.
    static QString LabelCaption(const QString &name, const QString &gruppe,
                                const QString &importDatei);
    static bool ZerlegeCaption(const QString &caption, QString &name, QString &gruppe);
    static bool FindeLabelAusListviewCaption(const QString &caption);

    // Refills the list; false when no item was selected through the list.
    bool UpdateListView(bool mitDatenauswahl);
    void ListViewLabelSelectItem(QListWidgetItem *item);
    void ListViewLabelClick(bool mitSender);
    void resettblistview(bool karten, bool etiketten, bool email);
    // The category choice after a pop-up command of that category.
    void WaehleKategorieLabel(enumLabelKategorie k);
    // The filter buttons as coloured pictures of the window's list-view image lists.
    void ErstelleToolbarBilder();

    void menueLabelInfoClick();
    void menueLabelBearbeitenClick();
    void menueLabeldruckenClick();
    void menueLabelLoeschenClick();
    void MenueLabelExtrasServerClick();

    // The list stands for the choice of the label to edit: a click opens the template editor
    // on it, and a line above the list says so. Ends when the page is hidden.
    void setWahlFuerMaskeneditor(bool an);
    bool WahlFuerMaskeneditor() const { return m_wahlFuerMaskeneditor; }

    bool ListViewnurKarten = true;
    bool ListViewnurEtiketten = false;
    bool ListViewnurEmail = false;

    QToolBar *ToolBarListview = nullptr;
    QToolButton *tbListviewKarten = nullptr;
    QToolButton *tbListviewEtiketten = nullptr;
    QToolButton *tbListviewEmail = nullptr;
    QLabel *panelFarbeKategorie = nullptr;
    QLabel *lWahlHinweis = nullptr;
    QListWidget *ListViewLabel = nullptr;
    QWidget *panelfusslabelliste = nullptr;
    QLabel *lservermode = nullptr;
    QPushButton *btnservermode = nullptr;
    QMenu *popuplistview = nullptr;

    // Opens the print list of a label.
    static qdbase::Seam<std::unique_ptr<TDruckliste>(TdbProject *)> &OeffneDruckliste();

protected:
    void hideEvent(QHideEvent *e) override;

private:
    // Makes the selected item's label current; false without a selection.
    bool selektiertesLabel();
    // The current label changes through bewege as a click in the list changes it: one message
    // for a failed write-back, the print list handed on or emptied, the pages refreshed.
    void wechsleLabel(const std::function<void()> &bewege);
    // The filter buttons and the colour strip from the stored filter.
    void zeigeFilter();
    THauptWin &w;
    bool m_fuellt = false;
    bool m_wahlFuerMaskeneditor = false;
};

// The label list page of the window, made on first use.
TLabelListeSeite *labelListeSeite(THauptWin &w);
