#pragma once
// The label list's widgets filled from the label table: the list view with thumbnails and
// the tree of designs grouped by label group.
#include <QString>

class QListWidget;
class QTreeWidget;
class TdbProject;

namespace qdlabel {

// Refills the list with the captions and thumbnails of the designs (filters as in
// LabelListeEintraege); true when Aktgruppe/Aktname was found and selected. A hidden list is
// left alone. The list is hidden and disabled while it fills.
bool UpdateListViewLabel(const QString &Aktgruppe, const QString &Aktname,
                         QListWidget *listviewlabel, bool ListViewnurKarten,
                         bool ListViewnurEtiketten, bool ListViewnurEmail);
// The tree of designs grouped by label group; labelupdate is false while it fills.
void UpdateLabels(QTreeWidget *labels, bool &labelupdate, bool nuremail);
// Selects the node of g/n and expands its group.
void SetMarkePrim(const QString &g, const QString &n, QTreeWidget *labels);
// Positions dbLabel on g/n (cleared when missing) and selects its node.
void SetMarke(const QString &g, const QString &n, QTreeWidget *labels, TdbProject *dbLabel);

} // namespace qdlabel
