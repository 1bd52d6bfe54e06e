// The program's look of a browse panel.
#include "browse/BrowserVx4.h"

#include "base/BaseHooks.h"
#include "ui/qvForm.h"
#include "browse/qvBrow.h"
#include "ui/LayoutBasis.h"
#include "ui/qvBitBtn.h"
#include "ui/qvEdit.h"
#include "ui/qvMenu.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <functional>

namespace {

// Runs a function when its widget is clicked.
class KlickFilter : public QObject
{
public:
    // The parent owns the filter, so it lives as long as the panel and needs no delete.
    KlickFilter(QObject *parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Reacts to the release of any mouse button. The event is passed on, so the widget still
        // handles it itself.
        if (e->type() == QEvent::MouseButtonRelease)
            f_();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> f_;
};

// An owner-drawn popup menu of the panel.
QMenu *popupMenue(TqvBrow *brow, const char *name, TqvForm *form)
{
    // The panel owns the menu, which therefore outlives the buttons' use of it.
    auto *m = new QMenu(brow);
    m->setObjectName(QString::fromLatin1(name));
    qvOwnerDraw(m, TqvMenueStil::Art::PopupAllg, form);
    return m;
}

QFont layoutSchrift(TqvBrow *brow)
{
    QFont f(qdui::FontName());
    TqvForm *form = brow->GetSkalForm();
    // The form's scale is applied when there is a form; without one the plain layout size is used.
    const int pt =
        form ? form->Wert2ScreenX(qdui::FontSize(), true, eFontFaktorUndef) : qdui::FontSize();
    // Qt rejects point sizes of zero or less, so such a result leaves the default size.
    if (pt > 0)
        f.setPointSize(pt);
    return f;
}

void BrowserVx4Prim(TqvBrow *brow, bool mitKey);

} // namespace

void BrowserVx4(TqvBrow *brow)
{
    BrowserVx4Prim(brow, true);
}

void BrowserVx4ohneKey(TqvBrow *brow)
{
    BrowserVx4Prim(brow, false);
    // Repeats the font reset that the shared part has already made near its start. The null test
    // is needed again because the shared part just returns for a null panel.
    if (brow)
        brow->GridSetFontSettingsX(QString(), 0, 0);
}

namespace {

// May run more than once for a panel: menus and buttons are created only while their pointers are
// empty, and the click filter is guarded by a property. Otherwise entries would double and a click
// would count twice.
void BrowserVx4Prim(TqvBrow *brow, bool mitKey)
{
    if (!brow)
        return;
    brow->vx5layout = oLayoutBasis().layoutVx5();

    // Grids without lines.
    for (BrowEngine *e :
         {static_cast<BrowEngine *>(brow->BrowStringGridCtrl.get()), brow->BrowDBGridCtrl.get()})
        if (e)
            if (auto *tv = qobject_cast<QTableView *>(e->DBControl))
                tv->setShowGrid(false);

    brow->CaptionPanel->setBevel(TqvPanel::Bevel::None);
    brow->GridSetDefaultdrawing(false);
    brow->GridSetFontSettingsX(QString(), 0, 0);
    // The cast gives the list one element type. An engine, or its control, may be missing, so both
    // are tested.
    for (BrowEngine *e : {static_cast<BrowEngine *>(brow->BrowStringGridCtrl.get()),
                          brow->BrowDBGridCtrl.get(), brow->BrowDBListeCtrl.get()})
        if (e && e->DBControl)
            e->DBControl->setFont(e->DBControl->font()); // its own font from now on
    // An empty font removes the button's own setting, so it follows its parent's font again. This
    // runs before the sort button is created and given the layout font.
    for (TqvBitBtn *b : brow->findChildren<TqvBitBtn *>())
        b->setFont(QFont());

    const QFont schrift = layoutSchrift(brow);
    brow->eSuchFeld->setFont(schrift);
    brow->comboboxSortList->setFont(schrift);
    brow->SortLabel->setFont(schrift);
    // The ampersand makes the "o" a shortcut; the buddy set further down sends it to the sort
    // button.
    brow->SortLabel->setText(QStringLiteral("S&ortierung:"));

    TqvForm *form = brow->GetSkalForm();
    if (!brow->SortlistMenu) {
        brow->SortlistMenu = popupMenue(brow, "SortlistMenu", form);
        // The menu is filled from the combo box, so the box must already hold its entries.
        for (int i = 0; i < brow->comboboxSortList->count(); ++i) {
            const QString s = brow->comboboxSortList->itemText(i);
            const int auf = s.indexOf(QLatin1Char('('));
            // In a grouped list an entry such as "Name (Ort)" is split into "Name" and "Ort". When
            // the closing bracket is missing, length -1 takes the rest of the text.
            if (auf >= 0 && brow->SortListIstGruppiert) {
                const int zu = s.indexOf(QLatin1Char(')'), auf + 1);
                brow->SortlistItemsadd2(s.left(auf).trimmed(),
                                        s.mid(auf + 1, zu < 0 ? -1 : zu - auf - 1));
            } else {
                brow->SortlistItemsadd2(s, QString());
            }
        }
    }
    if (!brow->btnSortListNeu) {
        brow->btnSortListNeu = new TqvBitBtn(brow->FooterPanel);
        brow->btnSortListNeu->setObjectName(QStringLiteral("btnSortListNeu"));
        brow->btnSortListNeu->setFont(schrift);
        brow->btnSortListNeu->setQvMenue(brow->SortlistMenu);
        brow->btnSortListNeu->qvKeinWordbreak = true;
        brow->btnSortListNeu->resize(brow->comboboxSortList->width(),
                                     brow->h(26));
    }
    brow->SortLabel->setBuddy(brow->btnSortListNeu);

    if (mitKey) {
        // Searches the sort list for the entry whose key number is the current one, by trying the
        // indexes 0 to 100. The first match is selected; without a match the selection stays. The
        // key bounds l and h are not used.
        for (int i = 0; i <= 100; ++i) {
            // Raised around this one call, because the search merely asks for the key number.
            brow->SortList2KeyOhneAction = true;
            TBrowKeyStr l, h;
            const int key = brow->SortList2Key(i, l, h);
            brow->SortList2KeyOhneAction = false;
            if (key == brow->GetCurrentKeyNr()) {
                brow->SetSortlistItemIndex(i);
                break;
            }
        }
    }

    if (!brow->AnsichtMenu) {
        brow->AnsichtMenu = popupMenue(brow, "AnsichtMenu", form);
        for (int i = 0; i < brow->comboBoxAnsicht->count(); ++i) {
            const QString s = brow->comboBoxAnsicht->itemText(i);
            auto *a = new QAction(s, brow->AnsichtMenu);
            a->setCheckable(true);
            a->setChecked(i == brow->comboBoxAnsicht->currentIndex());
            // Entries 10, 20 and so on get the mark; entry 0 is left out so the menu does not
            // begin with a break.
            if (i > 0 && i % 10 == 0)
                a->setProperty("BarBreak", true);
            // The text is captured by value because s ends with the loop pass. With the panel as
            // context the connection ends when the panel goes.
            QObject::connect(a, &QAction::triggered, brow,
                             [brow, s] { emit brow->ansichtGewaehlt(s); });
            brow->AnsichtMenu->addAction(a);
        }
    }
    if (!brow->btnAnsichtNeu) {
        brow->btnAnsichtNeu = new TqvBitBtn(brow->FooterPanel);
        brow->btnAnsichtNeu->setObjectName(QStringLiteral("btnAnsichtNeu"));
        brow->btnAnsichtNeu->setFont(schrift);
        brow->btnAnsichtNeu->setQvMenue(brow->AnsichtMenu);
        brow->btnAnsichtNeu->setText(QStringLiteral("Ansicht"));
        brow->btnAnsichtNeu->qvKeinWordbreak = true;
        // Starts hidden; the call below shows the button when there is more than one view to
        // choose from.
        brow->btnAnsichtNeu->hide();
    }
    brow->SetAnsichtVisible(brow->AnsichtItemsCount() > 1);

    const int kopf = brow->h(24);
    for (BrowEngine *e :
         {static_cast<BrowEngine *>(brow->BrowStringGridCtrl.get()), brow->BrowDBGridCtrl.get()}) {
        if (!e)
            continue;
        auto *tv = qobject_cast<QTableView *>(e->DBControl);
        // The header height is set for the string grid alone, and only when it differs.
        if (tv && e == brow->BrowStringGridCtrl.get() && tv->horizontalHeader()->height() != kopf)
            tv->horizontalHeader()->setFixedHeight(kopf);
        if (auto *fr = qobject_cast<QFrame *>(e->DBControl))
            fr->setFrameShape(QFrame::NoFrame);
    }
    brow->GridUntergrund->setBevel(TqvPanel::Bevel::Lowered);

    brow->footerpanelheight = brow->h(38);
    brow->footerpanelobrand = brow->h(6);

    brow->ImageSortierung_alt->setPixmap(
        TqvBrow::Bild(QStringLiteral("SORTIERUNGVX4"), QSize(16, 16)).pixmap(16, 16));
    brow->ImageSortierung_alt->adjustSize();
    brow->ImageSortierung_alt->show();
    brow->btnSortListNeu->show();
    // The property remembers that the filter is in place. One filter object serves both the
    // picture and the label.
    if (!brow->ImageSortierung_alt->property("KlickGesetzt").toBool()) {
        brow->ImageSortierung_alt->setProperty("KlickGesetzt", true);
        auto *k = new KlickFilter(brow, [brow] { brow->SortListNeuOnClick(); });
        brow->ImageSortierung_alt->installEventFilter(k);
        brow->SortLabel->installEventFilter(k);
    }
    // The box is hidden but still in use: its entries feed the sort menu and its width the sort
    // button.
    brow->comboboxSortList->hide();
    brow->ImageSchnellsuche_alt->setPixmap(
        TqvBrow::Bild(QStringLiteral("SCHNELLSUCHEVX42"), QSize(16, 16)).pixmap(16, 16));
    brow->ImageSchnellsuche_alt->adjustSize();

    // Takes back the lowered edge set above when the contrast layout is on.
    if (oLayoutBasis().Kontrast())
        brow->GridUntergrund->setBevel(TqvPanel::Bevel::None);

    // Comes after the heights, fonts and visible parts have been set, so the layout is worked out
    // once from the final values.
    brow->ResizePrim();
    if (brow->getBrowTyp() == eBrowTypStringgrid)
        brow->Wechsle_Sortierung(true);
}

} // namespace
