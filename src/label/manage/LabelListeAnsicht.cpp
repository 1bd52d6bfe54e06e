// The label list's widgets: the list view with thumbnails and the label tree.
#include "label/manage/LabelListeAnsicht.h"

#include "base/BaseHooks.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/LabelPanel.h"
#include "label/manage/LabelListeCtrl.h"
#include "projects/dbProject.h"
#include "projects/dbProjectTabelle.h"

#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QTreeWidget>

namespace {

// Thumbnail sizes of the two views.
const QSize kSymbolGroesse(96, 72);
const QSize kListeGroesse(48, 36);

} // namespace

namespace qdlabel {

bool UpdateListViewLabel(const QString &Aktgruppe, const QString &Aktname,
                         QListWidget *listviewlabel, bool ListViewnurKarten,
                         bool ListViewnurEtiketten, bool ListViewnurEmail)
{
    // isVisible() is also false while a parent widget is hidden, so a list on a page that is not
    // shown is not filled either, and the caller gets false.
    if (!listviewlabel || !listviewlabel->isVisible())
        return false;
    listviewlabel->setEnabled(false);
    listviewlabel->setVisible(false);
    listviewlabel->clear();
    const bool symbole = listviewlabel->viewMode() == QListView::IconMode;
    // An icon size set on the widget wins over the defaults. The size chosen here is written back
    // and is valid on the next refill, so it stays until someone sets another.
    const QSize groesse = listviewlabel->iconSize().isValid()
                              ? listviewlabel->iconSize()
                              : (symbole ? kSymbolGroesse : kListeGroesse);
    listviewlabel->setIconSize(groesse);
    const QColor farbe = listviewlabel->palette().color(QPalette::Base);
    QListWidgetItem *gewaehlt = nullptr;
    TQvLabelPanel panel;
    const std::vector<TLabelListeEintrag> eintraege =
        TLabelFkt::LabelListeEintraege(ListViewnurKarten, ListViewnurEtiketten, ListViewnurEmail);
    // Many items and thumbnails: no trace output while they are made.
    const bool anzeige = qdbase::SQLMonitorAnzeige()(false);
    // The call returned the former state of the monitor; it is handed back after the loop, so
    // output that was off before stays off.
    for (const TLabelListeEintrag &e : eintraege) {
        auto *item = new QListWidgetItem(e.Caption, listviewlabel);
        // A design that cannot be drawn keeps its item without a thumbnail.
        TdbProject zweit(eProjectLabel, 0, eTreiberSQLite);
        // Row number 0 is the main row of a design. The search runs on a table object made for
        // this entry, so no table of a caller is moved.
        if (zweit.FindeGruppeName(e.Gruppe, e.Name, 0)) {
            QImage bild;
            QRect ort;
            if (LabelBlattFkt().DrawLabel(panel, groesse, bild, ort, QRect(), nullptr, zweit, 96))
                item->setIcon(QIcon(
                    QPixmap::fromImage(TLabelFkt::Vorschaubild(bild, groesse, symbole, farbe))));
        }
        // The first match is only remembered here. It is selected after the list is visible and
        // enabled again, because a hidden or disabled widget cannot take the focus.
        if (!gewaehlt && e.Name == Aktname.trimmed() && e.Gruppe == Aktgruppe.trimmed())
            gewaehlt = item;
    }
    qdbase::SQLMonitorAnzeige()(anzeige);
    listviewlabel->setVisible(true);
    listviewlabel->setEnabled(true);
    if (!gewaehlt)
        return false;
    listviewlabel->setCurrentItem(gewaehlt);
    listviewlabel->setFocus();
    return true;
}

void UpdateLabels(QTreeWidget *labels, bool &labelupdate, bool nuremail)
{
    labelupdate = false;
    if (labels) {
        labels->clear();
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        QTreeWidgetItem *gruppe = nullptr;
        QString alteGruppe;
        for (bool ok = l.Erste(1, eDBLimitAll); ok; ok = l.Naechste(false, true)) {
            // A blank group ends the walk and is not just skipped: rows behind it do not reach the
            // tree.
            if (l.Gruppe().trimmed().isEmpty())
                break;
            // Continuation rows (number above 0) belong to a design that already has its node.
            if (l.lfdNummer() != 0 || (nuremail && l.EMailTyp() == kEMailKein))
                continue;
            // A group node is opened when the group differs from that of the last kept row, so the
            // rows must arrive sorted by group: A, A, B gives two nodes, A, B, A would give three.
            if (!gruppe || l.Gruppe() != alteGruppe) {
                alteGruppe = l.Gruppe();
                gruppe = new QTreeWidgetItem(labels, QStringList(alteGruppe.trimmed()));
            }
            TLLogbuch LL;
            l.getLL_(LL);
            // The log's kind as the label's details name it: the program, else the file kind.
            const QString art = TLabelListeCtrl::LogbuchArt(LL.Logbuchprogramm.str(),
                                                           LL.DateiTyp, l.ImportDatei());
            auto *k = new QTreeWidgetItem(
                gruppe, QStringList(TLabelFkt::LabelKnotenText(l.Name(), art, l.DatenName())));
            k->setToolTip(0, k->text(0).simplified());
        }
    }
    // Also set when there is no tree, so the flag does not stay false after the call.
    labelupdate = true;
}

void SetMarkePrim(const QString &g, const QString &n, QTreeWidget *labels)
{
    if (!labels || g.trimmed().isEmpty() || n.trimmed().isEmpty())
        return;
    for (QTreeWidgetItemIterator it(labels); *it; ++it) {
        QTreeWidgetItem *k = *it;
        QTreeWidgetItem *eltern = k->parent();
        // Group nodes have no parent and are passed over. The first 20 characters of a node's text
        // are compared as the name, so LabelKnotenText has to keep the name there. Upper and lower
        // case matter.
        if (eltern && k->text(0).left(20).trimmed() == n.trimmed() &&
            eltern->text(0).trimmed() == g.trimmed()) {
            labels->setCurrentItem(k);
            eltern->setExpanded(true);
            return;
        }
    }
}

void SetMarke(const QString &g, const QString &n, QTreeWidget *labels, TdbProject *dbLabel)
{
    qdbase::SQLMonitor(QStringLiteral("TLabelFkt.SetMarke in"));
    // With a blank group or name neither the table nor the tree is touched.
    if (dbLabel && !g.trimmed().isEmpty() && !n.trimmed().isEmpty()) {
        if (dbLabel->FindeGruppeName(g, n, 0)) {
            if (labels) {
                SetMarkePrim(g, n, labels);
                // Selecting the node sends the tree's change signal, and a handler may move
                // dbLabel. The second search puts it on g/n again.
                if (!dbLabel->FindeGruppeName(g, n, 0))
                    dbLabel->Clear();
            }
        } else {
            dbLabel->Clear();
        }
    }
    qdbase::SQLMonitor(QStringLiteral("TLabelFkt.SetMarke out"));
}

} // namespace qdlabel
