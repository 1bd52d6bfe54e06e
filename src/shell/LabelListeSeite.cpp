/*
 * Shows the label designs as icons, filtered by medium, and makes the label clicked there the
 * current one. An item carries no key of its own: its caption is taken apart again into name and
 * group to find the label. A selection in the list and WaehleKategorieLabel both move through
 * wechsleLabel, which opens the print list of the label being left before the move and decides
 * afterwards whether to empty it. Filter changes go through resettblistview, which redraws the
 * buttons and updates the window. labelListeSeite creates the page once per window, and the page
 * works on state of that window such as qsoliste, LabelMaskeneditorCtrl and ServerMode.
 */
#include "shell/LabelListeSeite.h"

#include "base/Sprache.h"
#include "base/oMessages.h"
#include "data/dbMeldung.h"
#include "data/oSetups.h"
#include "label/formats/LabelFkt.h"
#include "projects/dbProject.h"
#include "projects/dbProjectSpalten.h"
#include "projects/oProjecte.h"
#include "qso/dbQSO.h"
#include "shell/HauptWin.h"
#include "base/ProgrammFkt.h"
#include "shell/ShellIntern.h"

#include "ui/qvMenu.h"
#include <QColor>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

using namespace qdshellintern;

namespace {

// Settings colours are stored blue-green-red.
QColor farbe(uint32_t c)
{
    // Red sits in the lowest byte: 0x0000FF gives pure red, and 0xFF8000 gives red 0, green 128,
    // blue 255.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Gives the stored colour value of a medium, to be passed through farbe. Without loaded settings,
// or for a label with no medium, the answer is 0, which farbe turns into black.
uint32_t kategorieFarbe(enumLabelKategorie k)
{
    if (!oSetups)
        return 0;
    switch (k) {
    case enumLabelKategorie::Karte:
        return oSetups->colorListviewKarten_gc;
    case enumLabelKategorie::Etikette:
        return oSetups->colorListViewEtiketten_gc;
    case enumLabelKategorie::EMail:
        return oSetups->colorListViewEmail_gc;
    case enumLabelKategorie::Keine:
        break;
    }
    return 0;
}

// A thumbnail in the category's colour.
QIcon vorschau(enumLabelKategorie k, int kante)
{
    // Width to height is 4:3, as in the list's icon size: an edge of 64 gives 64 by 48 pixels.
    QPixmap pm(kante, kante * 3 / 4);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(farbe(kategorieFarbe(k)));
    p.setBrush(Qt::white);
    // The outline drawn by a one pixel pen reaches one pixel beyond the rectangle's width and
    // height, hence -2 at the far sides. At 64 by 48 it covers columns 1 to 62 and rows 1 to 46,
    // which leaves a transparent pixel around it.
    p.drawRect(pm.rect().adjusted(1, 1, -2, -2));
    p.fillRect(QRect(4, 4, pm.width() / 3, pm.height() - 8), farbe(kategorieFarbe(k)));
    return QIcon(pm);
}

// The print list of a label in its own row object, so it stays bound to that label while
// the current label moves on.
class TDrucklisteQSO : public TDruckliste
{
public:
    // Looks the label up again by group, name and number in a row object of its own. When it is
    // not found, qso stays null and Leeren answers false.
    explicit TDrucklisteQSO(TdbProject &label)
    {
        eigen = std::make_unique<TdbProject>(eProjectLabel, 0, eTreiberSQLite);
        if (eigen->FindeGruppeName(label.Gruppe(), label.Name(), label.lfdNummer()))
            qso =
                std::make_unique<TdbQSO>(eigen.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, false);
    }
    bool Leeren() override { return qso && qso->LeereTabelle(true); }

private:
    // qso is built on the raw pointer of eigen, so eigen has to be declared first: members are
    // destroyed in reverse order, and the row object then outlives the print list using it.
    std::unique_ptr<TdbProject> eigen;
    std::unique_ptr<TdbQSO> qso;
};

// The number of the print list table a label names; labels of older data share number 0.
uint32_t drucklistenNummer(TdbProject &label)
{
    // 0 also stands for a label whose log data getLL_ cannot deliver, so such labels compare as
    // sharing one print list in wechsleLabel.
    TLLogbuch LL;
    return label.getLL_(LL) ? LL.QSOTabelle : 0;
}

} // namespace

// Tells a label's medium by the first field that is filled. A label with both an Etikette and a
// Karte counts as Etikette, and the e-mail type matters only when both texts are empty.
// UpdateListView repeats this order for its list entries, so the two must stay alike.
enumLabelKategorie labelKategorie(TdbProject &label)
{
    // The same order the label module reads a label's medium in.
    if (!label._Etikette().isEmpty())
        return enumLabelKategorie::Etikette;
    if (!label._Karte().isEmpty())
        return enumLabelKategorie::Karte;
    if (label.EMailTyp() != 0)
        return enumLabelKategorie::EMail;
    return enumLabelKategorie::Keine;
}

// Hands out by reference the one function object through which wechsleLabel opens the print list
// of the label being left. It is built on the first call. Its default gives null for a null label,
// and the caller has to be ready for a null list.
qdbase::Seam<std::unique_ptr<TDruckliste>(TdbProject *)> &TLabelListeSeite::OeffneDruckliste()
{
    static qdbase::Seam<std::unique_ptr<TDruckliste>(TdbProject *)> s(
        [](TdbProject *label) -> std::unique_ptr<TDruckliste> {
            if (!label)
                return nullptr;
            return std::make_unique<TDrucklisteQSO>(*label);
        });
    return s;
}

// Builds the toolbar, the category strip, the list, its context menu and the footer. The signals
// are connected here, and the closing zeigeFilter brings buttons and strip in line with the filter
// flags. The list itself stays empty until UpdateListView runs.
TLabelListeSeite::TLabelListeSeite(THauptWin &w, QWidget *parent) : QWidget(parent), w(w)
{
    setObjectName(QStringLiteral("panellistview"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    auto *oben = benannt<QWidget>("panellistviewoben", this);
    auto *obenLay = new QVBoxLayout(oben);
    obenLay->setContentsMargins(0, 0, 0, 0);
    obenLay->setSpacing(0);
    ToolBarListview = benannt<QToolBar>("ToolBarListview", oben);
    ToolBarListview->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // A click on a checkable button toggles it by itself, so clicking the chosen category would
    // uncheck it. The handlers therefore end in zeigeFilter, which sets the three checks from the
    // flags again.
    auto knopf = [this](const char *name, const char *caption) {
        auto *b = new QToolButton(ToolBarListview);
        b->setObjectName(QLatin1String(name));
        b->setText(Sprachtext(caption));
        b->setCheckable(true);
        ToolBarListview->addWidget(b);
        return b;
    };
    tbListviewKarten = knopf("tbListviewKarten", "Karten");
    tbListviewEtiketten = knopf("tbListviewEtiketten", "Etiketten");
    tbListviewEmail = knopf("tbListviewEmail", "Email");
    connect(tbListviewKarten, &QToolButton::clicked, this,
            [this] { resettblistview(true, false, false); });
    connect(tbListviewEtiketten, &QToolButton::clicked, this,
            [this] { resettblistview(false, true, false); });
    connect(tbListviewEmail, &QToolButton::clicked, this,
            [this] { resettblistview(false, false, true); });
    obenLay->addWidget(ToolBarListview);
    panelFarbeKategorie = benannt<QLabel>("panelFarbeKategorie", oben);
    panelFarbeKategorie->setAlignment(Qt::AlignCenter);
    // Without the filled background the category colour that zeigeFilter puts into the palette
    // would not show.
    panelFarbeKategorie->setAutoFillBackground(true);
    obenLay->addWidget(panelFarbeKategorie);
    lWahlHinweis = benannt<QLabel>("lWahlHinweis", oben);
    lWahlHinweis->setText(
        Sprachtext("Klicken Sie auf das Label, das im Maskeneditor bearbeitet werden soll."));
    lWahlHinweis->setWordWrap(true);
    lWahlHinweis->setContentsMargins(6, 4, 6, 4);
    lWahlHinweis->hide();
    obenLay->addWidget(lWahlHinweis);
    lay->addWidget(oben);

    ListViewLabel = benannt<QListWidget>("ListViewLabel", this);
    ListViewLabel->setViewMode(QListView::IconMode);
    ListViewLabel->setFlow(QListView::LeftToRight);
    ListViewLabel->setWrapping(true);
    ListViewLabel->setResizeMode(QListView::Adjust);
    ListViewLabel->setIconSize(QSize(64, 48));
    ListViewLabel->setWordWrap(true);
    // The list never scrolls sideways.
    ListViewLabel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListViewLabel->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ListViewLabel->setContextMenuPolicy(Qt::CustomContextMenu);
    // Clearing and refilling the list also changes the current item. m_fuellt keeps UpdateListView
    // from switching labels that way, and neu is null when no item is current any more.
    connect(ListViewLabel, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *neu, QListWidgetItem *) {
                if (!m_fuellt && neu)
                    ListViewLabelSelectItem(neu);
            });
    // The current item changes on the mouse press and the click comes with the release, so the
    // label has already been switched when ListViewLabelClick runs.
    connect(ListViewLabel, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *) { ListViewLabelClick(true); });
    connect(ListViewLabel, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *) { MenueLabelExtrasServerClick(); });
    lay->addWidget(ListViewLabel, 1);

    popuplistview = benannt<QMenu>("popuplistview", this);
    popuplistview->addAction(Sprachtext("Info"), this, [this] { menueLabelInfoClick(); });
    popuplistview->addSeparator();
    popuplistview->addAction(Sprachtext("Bearbeiten"), this,
                             [this] { menueLabelBearbeitenClick(); });
    popuplistview->addAction(Sprachtext("Drucken"), this, [this] { menueLabeldruckenClick(); });
    popuplistview->addSeparator();
    popuplistview->addAction(Sprachtext("Löschen"), this, [this] { menueLabelLoeschenClick(); });
    qvOwnerDraw(popuplistview, TqvMenueStil::Art::Popup, &w);
    // The menu's commands work on a chosen item, so a click on the empty area opens nothing.
    connect(ListViewLabel, &QWidget::customContextMenuRequested, this, [this](QPoint pos) {
        if (ListViewLabel->itemAt(pos))
            popuplistview->popup(ListViewLabel->viewport()->mapToGlobal(pos));
    });

    // The footer stays at height 0; its controls are reached through the window.
    panelfusslabelliste = benannt<QWidget>("panelfusslabelliste", this);
    auto *fuss = new QHBoxLayout(panelfusslabelliste);
    fuss->setContentsMargins(0, 0, 0, 0);
    lservermode = benannt<QLabel>("lservermode", panelfusslabelliste);
    btnservermode =
        benannt<QPushButton>("btnservermode", Sprachtext("Servermode"), panelfusslabelliste);
    btnservermode->setEnabled(false);
    connect(btnservermode, &QPushButton::clicked, this, [this] { MenueLabelExtrasServerClick(); });
    fuss->addWidget(lservermode);
    fuss->addWidget(btnservermode);
    panelfusslabelliste->setFixedHeight(0);
    lay->addWidget(panelfusslabelliste);

    zeigeFilter();
}

QString TLabelListeSeite::LabelCaption(const QString &name, const QString &gruppe,
                                       const QString &importDatei)
{
    return TLabelFkt::ListviewCaption(name, gruppe, importDatei);
}

// Splits a list caption into name and group, and leaves both outputs untouched when it answers
// false. The name matches as short as possible but grows until the rest fits up to the end: "A [B]
// [Gruppe: C] Log:x" first tries name "A", fails on what follows "[B]", and ends with name "A [B]"
// and group "C".
bool TLabelListeSeite::ZerlegeCaption(const QString &caption, QString &name, QString &gruppe)
{
    // "Name [Gruppe:Gruppe] Log:Datei", "Name [Gruppe] (Datei)" or "Name [Gruppe]"; the name
    // may hold brackets itself.
    static const QRegularExpression re(QStringLiteral(
        "^(.*?)\\s*\\[\\s*(?:Gruppe:\\s*)?([^\\]]*)\\](?:\\s*Log:.*|\\s*\\(.*\\))?\\s*$"));
    const QRegularExpressionMatch m = re.match(caption);
    if (!m.hasMatch())
        return false;
    name = m.captured(1).trimmed();
    gruppe = m.captured(2).trimmed();
    return true;
}

// Makes the label named by a caption the current one. It does so directly, without the print list
// handling of wechsleLabel. Note the order of the arguments: setAktLabel takes the group before
// the name.
bool TLabelListeSeite::FindeLabelAusListviewCaption(const QString &caption)
{
    QString name, gruppe;
    if (!oProjecte || !ZerlegeCaption(caption, name, gruppe))
        return false;
    return oProjecte->setAktLabel(gruppe, name);
}

// Rebuilds the list from the current filter flags, marks the current label if it is among the
// entries and then refreshes the print page. It does not change the current label, and its answer
// is false in every case.
bool TLabelListeSeite::UpdateListView(bool mitDatenauswahl)
{
    trace(QStringLiteral("THauptWin.updateListView in (mitDatenauswahl") +
          (mitDatenauswahl ? QStringLiteral("ja") : QStringLiteral("nein")) + QLatin1Char(')'));
    // Must be set before clear, which already reports a change of the current item, and stay set
    // until setCurrentItem below is done.
    m_fuellt = true;
    ListViewLabel->clear();
    TdbProject *akt = oProjecte ? oProjecte->getAktLabel() : nullptr;
    QListWidgetItem *gewaehlt = nullptr;
    if (oProjecte) {
        // The label module chooses the designs; the page shows each by its medium.
        for (const TLabelListeEintrag &e : TLabelFkt::LabelListeEintraege(
                 ListViewnurKarten, ListViewnurEtiketten, ListViewnurEmail)) {
            const enumLabelKategorie k = !e.Etikette.isEmpty() ? enumLabelKategorie::Etikette
                                         : !e.Karte.isEmpty()  ? enumLabelKategorie::Karte
                                         : e.EMailTyp != 0     ? enumLabelKategorie::EMail
                                                               : enumLabelKategorie::Keine;
            // The design itself; the category's block when it cannot be drawn.
            const int kante = ListViewLabel->iconSize().width();
            const QImage entwurf =
                TLabelFkt::Entwurfsbild(e.Gruppe, e.Name, QSize(kante, kante * 3 / 4),
                                        ListViewLabel->palette().color(QPalette::Base));
            auto *item = new QListWidgetItem(entwurf.isNull() ? vorschau(k, kante)
                                                              : QIcon(QPixmap::fromImage(entwurf)),
                                             e.Caption, ListViewLabel);
            // The first entry with the same group and name is marked. The label's own fields are
            // trimmed for the comparison, so padding in the table does not prevent a match.
            if (akt && !gewaehlt && e.Gruppe == akt->Gruppe().trimmed() &&
                e.Name == akt->Name().trimmed())
                gewaehlt = item;
        }
    }
    // If the filter hides the current label, no item is marked, though the label stays current.
    if (gewaehlt)
        ListViewLabel->setCurrentItem(gewaehlt);
    m_fuellt = false;
    // No selection event refreshed the window.
    w.dienste().DruckseiteAktualisieren(w, mitDatenauswahl);
    if (gewaehlt)
        ListViewLabel->scrollToItem(gewaehlt, QAbstractItemView::PositionAtTop);
    trace(QStringLiteral("THauptWin.updateListView out"));
    return false;
}

// Switches to the label of an item. The caption may be captured by reference because wechsleLabel
// runs the move before it returns.
void TLabelListeSeite::ListViewLabelSelectItem(QListWidgetItem *item)
{
    if (!item || !oProjecte)
        return;
    const QString caption = item->text();
    wechsleLabel([&caption] { FindeLabelAusListviewCaption(caption); });
}

// Runs a move of the current label given as bewege, with everything that has to happen around it.
// What is needed of the old label is read first, then comes the move, then the question about the
// print list, the refresh of the print page and last a single error message. Without a current
// label bewege is not called at all.
void TLabelListeSeite::wechsleLabel(const std::function<void()> &bewege)
{
    if (!oProjecte)
        return;
    TdbProject *akt = oProjecte->getAktLabel();
    if (!akt)
        return;
    trace(QStringLiteral("TLabelFkt.ListViewLabelSelectItem in"));
    // One click, one message: the table layer's are held back and the first cause is told.
    std::optional<qddata::DbMeldungenHalten> halten(std::in_place);
    oProjecte->nimmNichtGespeichert(); // what an earlier run left untold is not this click's
    // The SQL monitor display is switched off during the move; the former state is kept and put
    // back further down.
    const bool monitor = TProgrammFkt::SQLMonitorGetSetAnzeige(false);
    // File, type and list number are copied because the current label is another one after bewege.
    const QString altDatei = akt->ImportDatei();
    const uint8_t altTyp = akt->DateiTyp();
    const uint32_t altListe = drucklistenNummer(*akt);
    // Opened before the move, while akt still is the label being left; it stays bound to that
    // label afterwards.
    std::unique_ptr<TDruckliste> liste = OeffneDruckliste()(akt);
    bewege();
    const bool mitLabel = oProjecte->hatAktLabel();
    if (mitLabel && oSetups && oSetups->preloadserlaubt() && w.TimerInitDrucker)
        w.TimerInitDrucker->start();
    // Fetched again, since the pointer from before the move need not stand for the new label.
    akt = oProjecte->getAktLabel();
    // Each label keeps its own print list; only labels still sharing one print list table
    // (older data) hand a selection from one log to the other. With the template editor
    // embedded the print list is left alone, and so it is when no label is current now.
    if (!w.LabelMaskeneditorCtrl && mitLabel && akt && akt->ImportDatei() != altDatei &&
        drucklistenNummer(*akt) == altListe) {
        // Two labels sharing list 0 but tied to different logs end up here; with lists 7 and 9 the
        // selection is left alone. If the file type is the same, the user decides, and is asked
        // only when records are selected.
        if (akt->DateiTyp() == altTyp) {
            if (!w.qsoliste.isEmpty() &&
                oMessages().qvJaNeinFrage(
                    QString(), QString(),
                    Sprachtext(
                        "Das neu ausgewählte Label ist mit einem anderen Logbuch verbunden. Die "
                        "zum Druck ausgewählten Datensätze stammen nicht aus diesem Logbuch.") +
                        QStringLiteral("\n\n") + Sprachtext("Datenauswahl löschen?"),
                    true) &&
                liste)
                liste->Leeren();
        } else if (liste) {
            // With another file type the old selection is emptied without a question.
            liste->Leeren();
        }
    }
    // The separate row objects of the old list are released before the print page is refreshed.
    liste.reset();
    TProgrammFkt::SQLMonitorGetSetAnzeige(monitor);
    w.dienste().DruckseiteAktualisieren(w, true);
    // A text about unsaved changes takes precedence over the held table messages: either that text
    // is shown or the first held cause is passed on, so one move does not bring several boxes.
    const QString nichtGespeichert = oProjecte->nimmNichtGespeichert();
    if (nichtGespeichert.isEmpty()) {
        halten->ersteWeitergeben();
    } else {
        halten.reset();
        oMessages().qvFehler(nichtGespeichert);
    }
    trace(QStringLiteral("TLabelFkt.ListViewLabelSelectItem out"));
}

// Handles what follows a click once the label is switched; the parameter is not used. While a
// label is being chosen for the template editor, the click opens the editor. With the editor
// already embedded, the list makes room for it.
void TLabelListeSeite::ListViewLabelClick(bool)
{
    trace(QStringLiteral("THauptwin.ListViewLabelClick in"));
    if (m_wahlFuerMaskeneditor && !w.LabelMaskeneditorCtrl && TLabelFkt::HatAktLabel()) {
        // The label chosen for the editor; it has been asked about already.
        w.imgbearbeitenlogo_pngClick(false, true);
        trace(QStringLiteral("THauptwin.ListViewLabelClick out"));
        return;
    }
    if (w.LabelMaskeneditorCtrl) {
        w.setVisibleP(this, false);
        if (w.StatusPanel)
            w.StatusPanel->hide();
        if (QListWidgetItem *i = ListViewLabel->currentItem())
            ListViewLabel->scrollToItem(i);
    }
    TdbProject *akt = oProjecte ? oProjecte->getAktLabel() : nullptr;
    // The server mode exists for labels with own data, so the button becomes usable and red with
    // such a label.
    if (akt && akt->DateiTyp() == qdprojects::kDateiTypEigeneDaten) {
        btnservermode->setEnabled(true);
        btnservermode->setStyleSheet(QStringLiteral("color: red"));
    }
    trace(QStringLiteral("THauptwin.ListViewLabelClick out"));
}

// Sets the filter and updates the window. With three times false the former filter stays and only
// the display is renewed, so a call cannot leave the list without a category.
void TLabelListeSeite::resettblistview(bool karten, bool etiketten, bool email)
{
    trace(QStringLiteral("THauptwin.resettblistview in"));
    if (karten || etiketten || email) {
        ListViewnurKarten = karten;
        ListViewnurEtiketten = etiketten;
        ListViewnurEmail = email;
    }
    zeigeFilter();
    w.UpdateAll(false);
    trace(QStringLiteral("THauptwin.resettblistview out"));
}

// Replaces the text buttons by pictures of the window's image lists. While those lists have no
// size yet, the buttons keep their captions.
void TLabelListeSeite::ErstelleToolbarBilder()
{
    if (w.ImageListHauptLV.Width() <= 0 || w.ImageListHauptLV.Height() <= 0)
        return;
    w.ErstelleToolbarListview(ToolBarListview, w.ImageListHauptLV, w.ImageListHauptHotLV, true);
    const QSize groesse(w.ImageListHauptLV.Width(), w.ImageListHauptLV.Height());
    // The order has to match the pictures in the image lists: 0 Karten, 1 Etiketten, 2 Email. If
    // one of the lists is shorter, the remaining buttons keep what they have.
    QToolButton *const knoepfe[] = {tbListviewKarten, tbListviewEtiketten, tbListviewEmail};
    for (int i = 0; i < 3; ++i) {
        if (i >= w.ImageListHauptLV.bilder().size() || i >= w.ImageListHauptHotLV.bilder().size())
            break;
        // The chosen category and the one under the mouse show the full colour.
        const QPixmap normal = QPixmap::fromImage(w.ImageListHauptLV.bilder()[i]);
        const QPixmap hot = QPixmap::fromImage(w.ImageListHauptHotLV.bilder()[i]);
        QIcon ic;
        ic.addPixmap(normal, QIcon::Normal, QIcon::Off);
        ic.addPixmap(hot, QIcon::Normal, QIcon::On);
        ic.addPixmap(hot, QIcon::Active, QIcon::Off);
        ic.addPixmap(hot, QIcon::Active, QIcon::On);
        knoepfe[i]->setIcon(ic);
        knoepfe[i]->setIconSize(groesse);
        knoepfe[i]->setToolButtonStyle(Qt::ToolButtonIconOnly);
        knoepfe[i]->setAutoRaise(true);
    }
    ToolBarListview->setIconSize(groesse);
    ToolBarListview->setFixedHeight(groesse.height() + 4);
}

// Brings buttons, caption and colour strip in line with the three filter flags, without touching
// the flags or the list. If no flag is set, the strip shows KARTEN while no button is checked.
void TLabelListeSeite::zeigeFilter()
{
    tbListviewKarten->setChecked(ListViewnurKarten);
    tbListviewEtiketten->setChecked(ListViewnurEtiketten);
    tbListviewEmail->setChecked(ListViewnurEmail);
    const enumLabelKategorie k = ListViewnurEtiketten ? enumLabelKategorie::Etikette
                                 : ListViewnurEmail   ? enumLabelKategorie::EMail
                                                      : enumLabelKategorie::Karte;
    panelFarbeKategorie->setText(k == enumLabelKategorie::Etikette ? Sprachtext("ETIKETTEN")
                                 : k == enumLabelKategorie::EMail  ? Sprachtext("E-MAIL")
                                                                   : Sprachtext("KARTEN"));
    QPalette pal = panelFarbeKategorie->palette();
    pal.setColor(QPalette::Window, farbe(kategorieFarbe(k)));
    pal.setColor(QPalette::WindowText, Qt::white);
    panelFarbeKategorie->setPalette(pal);
}

// Makes a label of the given medium current and sets the filter to that medium. A current label
// that already fits is kept. Without a label object, or with the template editor open, neither
// label nor filter changes.
void TLabelListeSeite::WaehleKategorieLabel(enumLabelKategorie k)
{
    if (k == enumLabelKategorie::Keine || !oProjecte)
        return;
    // An open template editor works on the current label: it keeps it until it closes.
    if (w.LabelMaskeneditorCtrl)
        return;
    TdbProject *akt = oProjecte->getAktLabel();
    if (!akt)
        return;
    if (!oProjecte->hatAktLabel() || labelKategorie(*akt) != k) {
        // The last label of that kind becomes current as a click on it makes it current: what
        // the label left had changed is written back, a failure is told once. Without such a
        // label none is current.
        wechsleLabel([k] {
            // The search runs in a row object of its own, so that the current label is not moved
            // along row by row. It goes from the last row backwards and stops at the first hit.
            TdbProject such(eProjectLabel, 0, eTreiberSQLite);
            for (bool ok = such.Letzte(1, eDBLimitAll); ok; ok = such.Vorige()) {
                if (labelKategorie(such) == k) {
                    oProjecte->setAktLabel(such.Gruppe(), such.Name());
                    return;
                }
            }
            oProjecte->leereAktLabel();
        });
    }
    // The filter follows even when no label of that medium was found; the list is then shown for
    // the medium without a current label.
    resettblistview(k == enumLabelKategorie::Karte, k == enumLabelKategorie::Etikette,
                    k == enumLabelKategorie::EMail);
}

// Prepares a menu command by making the chosen item's label current. An item can be current
// without being selected, so both are tested; on false the command does nothing.
bool TLabelListeSeite::selektiertesLabel()
{
    QListWidgetItem *i = ListViewLabel->currentItem();
    if (!i || !i->isSelected())
        return false;
    FindeLabelAusListviewCaption(i->text());
    return true;
}

void TLabelListeSeite::menueLabelInfoClick()
{
    if (selektiertesLabel())
        w.dienste().LabelInfo(w);
}

void TLabelListeSeite::menueLabelBearbeitenClick()
{
    if (!selektiertesLabel())
        return;
    // With an active editor the command acts like a selection and a click in the list, so the open
    // editor stays in use instead of being opened a second time.
    if (w.LabelMaskeneditorCtrl && w.LabelMaskeneditorCtrl->ME_aktiv()) {
        ListViewLabelSelectItem(ListViewLabel->currentItem());
        ListViewLabelClick(true);
        return;
    }
    // Chosen in the list: no label check.
    w.hideall(true);
    w.imgbearbeitenlogo_pngClick(false, true);
}

// Turns the choosing of a label for the editor on or off. Flag and hint line change together, so
// the hint shows exactly while a click would open the editor.
void TLabelListeSeite::setWahlFuerMaskeneditor(bool an)
{
    m_wahlFuerMaskeneditor = an;
    lWahlHinweis->setVisible(an);
}

// A spontaneous event comes from the window system, for example on minimizing, and leaves the
// choice pending. When the program itself hides the page, the choice ends, and a later click is an
// ordinary one again.
void TLabelListeSeite::hideEvent(QHideEvent *e)
{
    QWidget::hideEvent(e);
    if (!e->spontaneous())
        setWahlFuerMaskeneditor(false);
}

void TLabelListeSeite::menueLabeldruckenClick()
{
    if (!selektiertesLabel())
        return;
    // If the print page is already showing, the label is switched beside it; otherwise the other
    // pages are hidden first and the print page is opened.
    if (w.dienste().DruckseiteSichtbar(w)) {
        ListViewLabelSelectItem(ListViewLabel->currentItem());
        ListViewLabelClick(true);
        return;
    }
    w.hideall(true);
    w.imgdruckenlogoClick();
}

// Deletes the chosen label after a question. Each early exit passes the held table messages on, so
// a failed choice of the label is still told.
void TLabelListeSeite::menueLabelLoeschenClick()
{
    // A failing disk fails the choice of the label and its deletion alike: the command tells
    // it once, with its cause.
    qddata::DbMeldungenHalten meldungen;
    if (!selektiertesLabel() || !oProjecte)
        return meldungen.weitergeben();
    TdbProject *akt = oProjecte->getAktLabel();
    if (!akt)
        return meldungen.weitergeben();
    if (!oMessages().qvJaNeinFrage(Sprachtext("Label"), Sprachtext("Label löschen"),
                                   akt->Name() + QStringLiteral(": ") +
                                       Sprachtext("Soll das Label gelöscht werden ?"),
                                   false))
        return meldungen.weitergeben();
    // With all its rows, and its log table and print list unless a copy still names them.
    QString grund;
    if (!TLabelFkt::LoescheLabel(*akt, akt->Gruppe(), akt->Name(), &grund)) {
        // The deletion's own cause comes first, and the held messages supply one only if it gave
        // none. They are then discarded, because the text shown below already carries the cause.
        if (grund.isEmpty())
            grund = meldungen.grund();
        meldungen.verwerfen();
        oMessages().qvFehler(TLabelFkt::NichtGeloeschtText(akt->Name(), grund));
        return;
    }
    meldungen.weitergeben();
    // The deleted row must not stay in the current label object: it moves to the first label
    // found, or is cleared when the table is empty. The list is rebuilt after that so that it can
    // mark the new label.
    if (!akt->Erste(1, eDBLimit1))
        akt->Clear();
    UpdateListView(false);
}

// Switches the server mode: in mode 2 it is ended, otherwise it is started for a label with own
// data and lasts as long as the entry form runs.
void TLabelListeSeite::MenueLabelExtrasServerClick()
{
    if (w.ServerMode == 2) {
        w.SetServerMode(false);
        return;
    }
    TdbProject *akt = oProjecte ? oProjecte->getAktLabel() : nullptr;
    if (!akt || akt->DateiTyp() != qdprojects::kDateiTypEigeneDaten)
        return;
    // The window state is noted before the server mode begins and put back after the form, before
    // the mode is ended.
    const Qt::WindowStates zustand = w.windowState();
    w.qsoliste.clear();
    w.SetServerMode(true);
    try {
        w.dienste().EigDatenServerEingabe(w);
    } catch (...) {
        // The entry form's errors end the server mode like its close does.
    }
    w.setWindowState(zustand);
    w.SetServerMode(false);
}

// Gives the window's list page and creates it on the first call, hidden and as a child of
// tabbilder, which also deletes it. The window's pointers are set here, so later calls find the
// same page; the toolbar pictures are made once at this point.
TLabelListeSeite *labelListeSeite(THauptWin &w)
{
    if (auto *s = qobject_cast<TLabelListeSeite *>(w.panellistview))
        return s;
    auto *s = new TLabelListeSeite(w, w.tabbilder);
    s->hide();
    w.panellistview = s;
    w.ToolBarListview = s->ToolBarListview;
    s->ErstelleToolbarBilder();
    return s;
}

void THauptWin::ZeigeLabelListeSeite()
{
    TLabelListeSeite *liste = labelListeSeite(*this);
    hideall(false);
    // setFixedWidth sets the lower and the upper limit alike. Lifting the lower one afterwards
    // removes a fixed width given earlier, and the layout may choose the width freely.
    liste->setFixedWidth(QWIDGETSIZE_MAX);
    liste->setMinimumWidth(0);
    setVisibleP(liste, true);
    // Filled after it is shown, so that the list reflects the present labels each time the page
    // opens.
    liste->UpdateListView(false);
}
