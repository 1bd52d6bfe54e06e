// The label list view with thumbnails and the label tree of the label module.
#include "base/oStrings.h"
#include "base/BaseHooks.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/LabelPanel.h"
#include "projects/dbProject.h"

#include <algorithm>

#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>

namespace {

// Thumbnail sizes of the two views.
const QSize kSymbolGroesse(96, 72);
const QSize kListeGroesse(48, 36);

} // namespace

QImage TLabelFkt::Vorschaubild(const QImage &bild, const QSize &groesse, bool symbolAnsicht,
                               const QColor &hintergrund)
{
    const int W = std::max(groesse.width(), 1), H = std::max(groesse.height(), 1);
    QImage ziel(W, H, QImage::Format_RGB32);
    ziel.fill(hintergrund);
    if (bild.isNull() || bild.width() <= 0 || bild.height() <= 0)
        return ziel;
    const double s = std::max(double(bild.height()) / H, double(bild.width()) / W);
    const int w = std::max(int(bild.width() / s), 1);
    const int h = std::max(int(bild.height() / s), 1);
    const QRect r((W - w) / 2, symbolAnsicht ? (H - h) / 2 : 0, w, h);
    QPainter p(&ziel);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(r, bild);
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::black);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    return ziel;
}

QImage TLabelFkt::Entwurfsbild(const QString &gruppe, const QString &name, const QSize &groesse,
                               const QColor &hintergrund)
{
    if (groesse.width() <= 0 || groesse.height() <= 0)
        return {};
    // An own row object: the caller's current label stays where it is.
    TdbProject zeile(eProjectLabel, 0, eTreiberSQLite);
    if (!zeile.FindeGruppeName(gruppe.trimmed(), name.trimmed(), 0))
        return {};
    qdlabel::TQvLabelPanel panel;
    QImage bild;
    QRect ort;
    if (!qdlabel::LabelBlattFkt().DrawLabel(panel, groesse, bild, ort, QRect(), nullptr, zeile, 96))
        return {};
    return Vorschaubild(bild, groesse, true, hintergrund);
}

bool TLabelFkt::UpdateListViewLabel(const QString &Aktgruppe, const QString &Aktname,
                                    QListWidget *listviewlabel, bool ListViewnurKarten,
                                    bool ListViewnurEtiketten, bool ListViewnurEmail)
{
    if (!listviewlabel || !listviewlabel->isVisible())
        return false;
    listviewlabel->setEnabled(false);
    listviewlabel->setVisible(false);
    listviewlabel->clear();
    const bool symbole = listviewlabel->viewMode() == QListView::IconMode;
    const QSize groesse = listviewlabel->iconSize().isValid()
                              ? listviewlabel->iconSize()
                              : (symbole ? kSymbolGroesse : kListeGroesse);
    listviewlabel->setIconSize(groesse);
    const QColor farbe = listviewlabel->palette().color(QPalette::Base);
    QListWidgetItem *gewaehlt = nullptr;
    qdlabel::TQvLabelPanel panel;
    const std::vector<TLabelListeEintrag> eintraege =
        LabelListeEintraege(ListViewnurKarten, ListViewnurEtiketten, ListViewnurEmail);
    // Many items and thumbnails: no trace output while they are made.
    const bool anzeige = qdbase::SQLMonitorAnzeige()(false);
    for (const TLabelListeEintrag &e : eintraege) {
        auto *item = new QListWidgetItem(e.Caption, listviewlabel);
        // A design that cannot be drawn keeps its item without a thumbnail.
        TdbProject zweit(eProjectLabel, 0, eTreiberSQLite);
        if (zweit.FindeGruppeName(e.Gruppe, e.Name, 0)) {
            QImage bild;
            QRect ort;
            if (qdlabel::LabelBlattFkt().DrawLabel(panel, groesse, bild, ort, QRect(), nullptr,
                                                   zweit, 96))
                item->setIcon(
                    QIcon(QPixmap::fromImage(Vorschaubild(bild, groesse, symbole, farbe))));
        }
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

QString TLabelFkt::LabelKnotenText(const QString &name, const QString &programm,
                                   const QString &datei)
{
    return oStrings().PadCut(name, 21, true) + oStrings().PadCut(programm, 15, true) +
           QLatin1Char(' ') + datei;
}

void TLabelFkt::UpdateLabels(QTreeWidget *labels, bool &labelupdate, bool nuremail)
{
    labelupdate = false;
    if (labels) {
        labels->clear();
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        QTreeWidgetItem *gruppe = nullptr;
        QString alteGruppe;
        for (bool ok = l.Erste(1, eDBLimitAll); ok; ok = l.Naechste(false, true)) {
            if (l.Gruppe().trimmed().isEmpty())
                break;
            if (l.lfdNummer() != 0 || (nuremail && l.EMailTyp() == kEMailKein))
                continue;
            if (!gruppe || l.Gruppe() != alteGruppe) {
                alteGruppe = l.Gruppe();
                gruppe = new QTreeWidgetItem(labels, QStringList(alteGruppe.trimmed()));
            }
            TLLogbuch LL;
            l.getLL_(LL);
            new QTreeWidgetItem(gruppe, QStringList(LabelKnotenText(
                                            l.Name(), LL.Logbuchprogramm.str(), l.ImportDatei())));
        }
    }
    labelupdate = true;
}

void TLabelFkt::SetMarkePrim(const QString &g, const QString &n, QTreeWidget *labels)
{
    if (!labels || g.trimmed().isEmpty() || n.trimmed().isEmpty())
        return;
    for (QTreeWidgetItemIterator it(labels); *it; ++it) {
        QTreeWidgetItem *k = *it;
        QTreeWidgetItem *eltern = k->parent();
        if (eltern && k->text(0).left(20).trimmed() == n.trimmed() &&
            eltern->text(0).trimmed() == g.trimmed()) {
            labels->setCurrentItem(k);
            eltern->setExpanded(true);
            return;
        }
    }
}

void TLabelFkt::SetMarke(const QString &g, const QString &n, QTreeWidget *labels,
                         TdbProject *dbLabel)
{
    qdbase::SQLMonitor(QStringLiteral("TLabelFkt.SetMarke in"));
    if (dbLabel && !g.trimmed().isEmpty() && !n.trimmed().isEmpty()) {
        if (dbLabel->FindeGruppeName(g, n, 0)) {
            if (labels) {
                SetMarkePrim(g, n, labels);
                if (!dbLabel->FindeGruppeName(g, n, 0))
                    dbLabel->Clear();
            }
        } else {
            dbLabel->Clear();
        }
    }
    qdbase::SQLMonitor(QStringLiteral("TLabelFkt.SetMarke out"));
}
