// Navigation of a built pane: group pages, back navigation, chapters, link gears, the
// last-added setters; opening by program, expert mode and size levels.
#include "rightpane/RechtsNavigation.h"
#include "rightpane/RechtsCtrl.h"
#include "rightpane/RechtsLayout.h"
#include "rightpane/RechtsIntern.h"
#include "rightpane/RechtsWidgets.h"
#include "ui/ScreenSS.h"

#include <QApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>

using namespace qdrechts::intern;

namespace {

// Appended to the caller text of three click handlers. Each builds that text once and passes it
// unchanged to sperreZeichnen and entsperreZeichnen, so both calls of a pair carry the same name.
const QString kNavSplitInner = QStringLiteral(" (Form_SplitViewRechtsInner)");

// True for a right-aligned picture or one named "Pfeil"; a null pointer gives false.
// KapitelSchalterOnClick uses it to leave such pictures as they are when it switches the others.
bool istAlRechts(const QWidget *w)
{
    return w && (w->property("Align").toString() == QLatin1String("alRight") ||
                 w->objectName() == QLatin1String("Pfeil"));
}

// Shows the wait cursor for the lifetime of the object, so every early return restores it. Qt
// keeps override cursors on a stack, so nested handlers (VerknuepfungOnClick, OeffneGruppeManuell,
// GruppenSchalterOnClick) each push and pop their own.
struct Sanduhr
{
    Sanduhr() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sanduhr() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time.
    Sanduhr(const Sanduhr &) = delete;
    Sanduhr &operator=(const Sanduhr &) = delete;
};

// Text of a caption before its first "(".
QString ohneKlammer(const QString &s)
{
    // "Abc (x)" becomes "Abc " with the blank kept; text without a bracket comes back whole.
    const int k = s.indexOf(QLatin1Char('('));
    return k < 0 ? s : s.left(k);
}

} // namespace

// --- Group pages

// Elements of the top area shown only with one group: visible exactly with marker index m.
void TRechtsNavigation::zeigeNurGruppe(int32_t marker)
{
    for (QWidget *x : p.bindungsControls(eRechtsCtrlEinstellungenOben)) {
        // A control's tag is its index in p.arr plus one. This holds throughout the navigation, so
        // the bound controls here need a tag of at least 1.
        const int32_t id = tagVon(x) - 1;
        TRechtsCtrlRec &r = p.arr[id];
        if (r.NurGruppe_ID <= 0)
            continue;
        // The IDs reaching this line are above 0, so a marker of -1 hides all these elements; the
        // main page uses that.
        const bool v = r.NurGruppe_ID == marker;
        const bool war = r.visible;
        x->setVisible(v);
        r.visible = v;
        // A picture gets its data only on the change from hidden to visible, which is why the old
        // flag is read before it is overwritten.
        if (v && !war && r.Feldtyp == eRechtsCtrlImage)
            p.DatenInForm(r.varpointer);
    }
}

// Opens the group page that belongs to a button, building it if needed, and falls back to the main
// page when the button leads to no group. The button's tag T is also the index of the group
// record, because that record follows the button's own: a button with tag 5 has record 4, its
// group is record 5, and the page carries tag 6.
void TRechtsNavigation::GruppenSchalterOnClick(QObject *Sender)
{
    trace(QStringLiteral("TRechtsCtrlBasis.GruppenSchalterOnClick in"));
    Sanduhr sanduhr;
    const QString caller =
        QStringLiteral("TRechtsCtrlBasis.GruppenSchalterOnClick") + kNavSplitInner;
    // The guard reads this by reference. A return before sperreZeichnen therefore passes false to
    // entsperreZeichnen, and a later one passes what the lock call returned.
    bool genommen = false;
    const auto aus = qScopeGuard([&] {
        p.entsperreZeichnen(genommen, caller);
        trace(QStringLiteral("TRechtsCtrlBasis.GruppenSchalterOnClick out"));
    });

    // A click on a part of the button (label, picture, arrow) counts as one on the button.
    auto *B = qobject_cast<QWidget *>(Sender);
    if (!B)
        return;
    // A label that is itself a group link counts as the button, so the search through its parents
    // is skipped for it.
    auto istLink = [this](QWidget *w) {
        const int32_t id = tagVon(w) - 1;
        return qobject_cast<QLabel *>(w) && id >= 0 && id < p.arr.size() &&
               p.arr[id].Feldattribut == eRechtsCtrlGruppeLink;
    };
    // Climbs until the first TGruppeBtnPanel; changing B ends the loop through start == B.
    // Reaching the container of the middle area stops the search, and B then stays the sender.
    if (!qobject_cast<TGruppeBtnPanel *>(B) && !istLink(B))
        for (QWidget *q = B->parentWidget(), *start = B; q && start == B; q = q->parentWidget()) {
            if (qobject_cast<TGruppeBtnPanel *>(q))
                B = q;
            else if (q == p.BereichsContainer(eRechtsCtrlEinstellungenMitte))
                break;
        }
    const int32_t T = tagVon(B);
    if (T < 0 || T >= p.arr.size())
        return;
    genommen = p.sperreZeichnen(caller);
    // A list of its own, so controls that Aufbau binds during the loop below are not visited by
    // it. That is why the page is searched in a fresh list after a later build.
    const QList<QWidget *> O = p.bindungsControls(eRechtsCtrlEinstellungenMitte);
    QWidget *oben = p.erstgruppe[eRechtsCtrlEinstellungenMitte];
    // Buttons and labels can carry a group record too; the page is the control with such a record
    // that is neither of them.
    auto istSeite = [this](QWidget *c) {
        const int32_t m = tagVon(c) - 1;
        return m >= 0 && m < p.arr.size() && p.arr[m].Feldattribut == eRechtsCtrlGruppe &&
               !qobject_cast<TGruppeBtnPanel *>(c) && !qobject_cast<QLabel *>(c);
    };
    // Taken as a copy, so the header is later filled from the record as it was before Aufbau ran.
    // T = 0 gives an empty record and istGruppe false, which leads to the main page.
    const TRechtsCtrlRec marker = T > 0 ? p.arr[T] : TRechtsCtrlRec{};
    const bool istGruppe = T > 0 && marker.Feldattribut == eRechtsCtrlGruppe;

    auto zeigeGruppe = [&](QWidget *C, bool aufbauen) {
        aktgruppencaption = marker.Caption;
        if (aufbauen) {
            // DatenAusForm before and DatenInForm after Aufbau is the fixed order around every
            // build in the navigation; keep the three together.
            p.DatenAusForm();
            p.Aufbau(T, nullptr, false);
            p.DatenInForm();
        }
        C->show();
        // One pixel more each way makes the size really change, since Qt sends no resize event for
        // an unchanged size. Layout comes afterwards and works on the shown page.
        C->resize(C->width() + 1, C->height() + 1);
        p.m_layout->Layout(T, nullptr);
        C->show();
    };
    auto findeSeite = [&](const QList<QWidget *> &liste) -> QWidget * {
        for (QWidget *C : liste)
            if (istGruppe && istSeite(C) && tagVon(C) - 1 == T)
                return C;
        return nullptr;
    };

    // The main page goes first and is shown again further down if no group page turns up.
    if (oben)
        oben->hide();
    QWidget *gezeigt = nullptr;
    for (QWidget *C : O) {
        if (!istSeite(C))
            continue;
        // The first page with the right tag is rebuilt and shown. All other pages are hidden,
        // including a second one with the same tag.
        if (istGruppe && tagVon(C) - 1 == T && !gezeigt) {
            gezeigt = C;
            zeigeGruppe(C, true);
        } else if (C != gezeigt)
            C->hide();
    }
    // The page does not exist yet, so it is built and then looked up in the new list. It is fresh
    // at this point, hence zeigeGruppe without another build.
    if (!gezeigt) {
        p.DatenAusForm();
        p.Aufbau(T, nullptr, false);
        p.DatenInForm();
        gezeigt = findeSeite(p.bindungsControls(eRechtsCtrlEinstellungenMitte));
        if (gezeigt)
            zeigeGruppe(gezeigt, false);
    }
    // No group page could be shown: back to the main page, with the plain heading, no way back and
    // the group-only elements of the top area hidden.
    if (!gezeigt) {
        trace(QStringLiteral("TRechtsCtrlBasis.GruppenSchalterOnClick not warlayout"));
        p.m_layout->Layout(T, nullptr);
        if (QWidget *o = p.erstgruppe[eRechtsCtrlEinstellungenMitte])
            o->show();
        aktgruppencaption.clear();
        SetHeaderZurueck(false, QString(), QString(), {});
        zieltagzurueck = 0;
        zeigeNurGruppe(-1);
        return;
    }

    // The main heading is the default target. The loop then walks back from T to the nearest group
    // one level up and names that instead: with the page's record at 12 on level 2 and groups at 3
    // (level 0) and 7 (level 1), it stops at 7.
    SetHeaderZurueck(true, marker.CaptionKurz, p.hauptUeberschriftKurz, marker.OnExit);
    for (int32_t i = T; i >= 0; --i)
        if (p.arr[i].Feldattribut == eRechtsCtrlGruppe && p.arr[i].Ebene == marker.Ebene - 1) {
            SetHeaderZurueck(true, marker.CaptionKurz, p.arr[i].CaptionKurz, marker.OnExit);
            break;
        }
    zeigeNurGruppe(T);
}

// Shows the page whose tag is in zieltagzurueck and hides the other group pages. It works with
// pages already built and calls neither Aufbau nor Layout itself.
void TRechtsNavigation::zurueckNavigieren(QObject *Sender)
{
    const QString caller = QStringLiteral(
        "TRechtsCtrlBasis.GruppenSchalterZurueckOnClick (Form_ScrollboxRechtsEinstellungenInner)");
    // With MinLayout set the lock is not even requested, and the guard then passes false.
    const bool genommen = !p.m_layout->MinLayout && p.sperreZeichnen(caller);
    const auto aus = qScopeGuard([&] { p.entsperreZeichnen(genommen, caller); });
    // The handler of the page being left must run before the header is reset, because
    // SetHeaderZurueck replaces it. Z is read afterwards, so a target changed by the handler takes
    // effect.
    if (HeaderOnZurueck)
        HeaderOnZurueck(Sender);

    const int32_t Z = zieltagzurueck;
    TRechtsCtrlRec R;
    bool gezeigt = false;
    if (Z == 0) {
        if (QWidget *o = p.erstgruppe[eRechtsCtrlEinstellungenMitte]) {
            o->show();
            gezeigt = true;
        }
        zieltagzurueck = 0;
    }
    for (QWidget *C : p.bindungsControls(eRechtsCtrlEinstellungenMitte)) {
        const int32_t m = tagVon(C) - 1;
        if (qobject_cast<TGruppeBtnPanel *>(C) || qobject_cast<QLabel *>(C) ||
            p.arr[m].Feldattribut != eRechtsCtrlGruppe)
            continue;
        if (tagVon(C) == Z && !gezeigt) {
            C->show();
            gezeigt = true;
            R = p.arr[m];
            // The next step back is the group noted for this page's level and area. The bounds
            // match the 10 by 7 table: a level of 12 would read row 9.
            zieltagzurueck =
                altigruppe[size_t(qBound(0, R.Ebene, 9))][size_t(qBound(0, int32_t(R.wo), 6))];
        } else if (tagVon(C) != Z)
            C->hide();
    }

    // Starts from the main page's header; a group target overwrites it below.
    aktgruppencaption.clear();
    SetHeaderZurueck(false, QString(), QString(), {});
    if (Z > 0 && Z - 1 < p.arr.size()) {
        // Even if no page with this tag was found, the header is filled from the target's record.
        if (!gezeigt)
            R = p.arr[Z - 1];
        // The page returned to is that group's own page.
        aktgruppencaption = R.Caption;
        SetHeaderZurueck(true, R.CaptionKurz, p.hauptUeberschriftKurz, R.OnExit);
        // Z may equal the size of p.arr when the target is the last record, so the start index is
        // capped. As when opening, the nearest preceding group one level up gives the hint its
        // name.
        for (int32_t i = qMin<int32_t>(Z, int32_t(p.arr.size()) - 1); i >= 0; --i)
            if (p.arr[i].Feldattribut == eRechtsCtrlGruppe && p.arr[i].Ebene + 1 == R.Ebene) {
                SetHeaderZurueck(true, R.CaptionKurz, p.arr[i].CaptionKurz, R.OnExit);
                break;
            }
    }
    // Same marker index as when the group was opened from its button.
    zeigeNurGruppe(Z > 0 ? Z - 1 : -1);
}

// Switches the header between the plain heading and a clickable way back. The label, the arrow and
// the panel may each be missing. The handler is stored in both modes, so an empty one removes that
// of the previous page.
void TRechtsNavigation::SetHeaderZurueck(bool zurueck, const QString &caption,
                                            const QString &ziel, const TNotifyEvent &handler)
{
    QLabel *L = p.Form_PanelRechtsEinstellungenHeader_L;
    TqvVirtButton *pfeil = p.Form_PanelRechtsEinstellungenHeader_VirtButton;
    QWidget *P = p.Form_PanelRechtsEinstellungenHeader_P;
    // The property lets the filter be installed once per label; otherwise each page change would
    // add another one and a single click would go back several times. The filter checks
    // KlickZurueck at click time, so it can stay installed on the main page.
    if (L && !L->property("ZurueckVerdrahtet").toBool()) {
        L->setProperty("ZurueckVerdrahtet", true);
        L->installEventFilter(
            new EreignisFilter(L, QEvent::MouseButtonRelease, [this, L](QObject *o) {
                if (L->property("KlickZurueck").toBool() && p.GruppenSchalterZurueckOnClick)
                    p.GruppenSchalterZurueckOnClick(o);
            }));
    }
    if (!zurueck) {
        if (pfeil)
            pfeil->hide();
        if (L) {
            L->setToolTip(QString());
            L->setCursor(Qt::ArrowCursor);
            L->setProperty("KlickZurueck", false);
            L->setText(p.hauptUeberschrift);
        }
    } else if (P && !P->children().isEmpty()) {
        const QString hinweis = QStringLiteral("zurück zu ") + ziel;
        if (pfeil) {
            pfeil->show();
            pfeil->SetHint(hinweis);
        }
        if (L) {
            L->setText(caption);
            L->setToolTip(hinweis);
            L->setCursor(Qt::PointingHandCursor);
            L->setProperty("KlickZurueck", true);
        }
    }
    // Visibility depends on the main heading even while a group's caption is shown: a pane without
    // a main heading has no header on its group pages either.
    if (P)
        P->setVisible(!p.hauptUeberschrift.isEmpty());
    // Applied to whichever text was just set, the main heading or the group's caption.
    if (L && L->text().contains(QLatin1Char('(')))
        L->setText(ohneKlammer(L->text()));
    HeaderOnZurueck = handler;
}

// --- Chapters

void TRechtsNavigation::KapitelSchalterOnClick(QObject *Sender)
{
    // Opens or closes a chapter. Both directions restyle the button and its pictures, but only
    // opening builds, lays out and scrolls. The guard clears this flag on every way out, so it is
    // true exactly while the handler runs.
    inKapitelSchalterOnClick = true;
    Sanduhr sanduhr;
    const QString caller =
        QStringLiteral("TRechtsCtrlBasis.KapitelSchalterOnClick") + kNavSplitInner;
    bool genommen = false;
    const auto aus = qScopeGuard([&] {
        p.entsperreZeichnen(genommen, caller);
        inKapitelSchalterOnClick = false;
    });

    // A click on a part of the button (label, picture, arrow) counts as one on the button.
    auto *B = qobject_cast<QWidget *>(Sender);
    if (!B)
        return;
    // Climbs to the enclosing chapter button but not beyond the chapter panel; if none is found, B
    // stays the sender.
    if (!qobject_cast<TKapitelBtnPanel *>(B))
        for (QWidget *q = B->parentWidget(); q && !qobject_cast<TKapitelPanel *>(q);
             q = q->parentWidget())
            if (qobject_cast<TKapitelBtnPanel *>(q)) {
                B = q;
                break;
            }
    // Here k is the index of the button's own record, and the chapter's record lies just before
    // it. A button with tag 8 gives k = 7, chapter record 6 and a chapter panel with tag 7. k = 0
    // is refused because there would be no record before it.
    const int32_t k = tagVon(B) - 1;
    if (k < 1 || k >= p.arr.size() || p.arr[k - 1].Feldattribut != eRechtsCtrlKapitel)
        return;
    const int32_t bereich = qBound(0, int32_t(p.arr[k].wo), 6);
    QWidget *P = nullptr;
    for (QWidget *c : p.bindungsControls(bereich))
        if (tagVon(c) == k && qobject_cast<TKapitelPanel *>(c)) {
            P = c;
            break;
        }
    if (!P)
        return;
    genommen = p.sperreZeichnen(caller);
    // A reference into p.arr, so writing Zusatz changes the stored state that decides what the
    // next click does.
    TRechtsCtrlRec &kap = p.arr[k - 1];
    QWidget *S = P->findChild<TStackPanel *>(QString(), Qt::FindDirectChildrenOnly);
    auto *kb = qobject_cast<TKapitelBtnPanel *>(B);
    // Whatever is not "auf" counts as closed, an empty Zusatz included, so the first click opens.
    const bool oeffnen = kap.Zusatz != QLatin1String("auf");
    // Recolours just those labels whose text still has the colour passed in; labels with a colour
    // of their own keep it. It copies the button's text colour, so it has to run after the
    // button's palette is set.
    auto labelFarbe = [&](uint32_t wenn) {
        if (!kb || nacht())
            return;
        for (QLabel *l : kb->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            l->setProperty("StyleName", QStringLiteral("Windows"));
            if (ToGrafik::VonQColor(l->palette().color(QPalette::WindowText)) == wenn) {
                QPalette pal = l->palette();
                pal.setColor(QPalette::WindowText, kb->palette().color(QPalette::WindowText));
                l->setPalette(pal);
            }
        }
    };
    if (oeffnen) {
        kap.Zusatz = QStringLiteral("auf");
        if (S) {
            S->show();
            S->move(S->x(), 1000);
        }
        if (kb) {
            kb->SetMuster(ePaintPListItemAktiv);
            kb->SetListItemAktivFarbe(eFarbNrAktiv, false);
            QPalette pal = kb->palette();
            pal.setColor(QPalette::WindowText,
                       ToGrafik::ZuQColor(farbe(0, "Menu", "ItemHighlightText")));
            kb->setPalette(pal);
        }
        labelFarbe(clBlack);
    } else {
        kap.Zusatz = QStringLiteral("zu");
        if (S)
            S->hide();
        if (kb) {
            // The closing branch leads to no Layout call below, so the button takes its parent's
            // width here.
            if (kb->parentWidget())
                kb->resize(kb->parentWidget()->width(), kb->height());
            kb->SetListItemAktivFarbe(p.farbnr, false);
            QPalette pal = kb->palette();
            // The text colour is derived from the button's background, which is read after
            // SetListItemAktivFarbe.
            pal.setColor(QPalette::WindowText,
                       ToGrafik::ZuQColor(ToGrafik::GetColorSchwarzWeiss_gc(
                           ToGrafik::VonQColor(kb->palette().color(QPalette::Window)))));
            kb->setPalette(pal);
        }
        labelFarbe(clWhite);
    }

    // In the bottom area the two arrow pictures are swapped.
    const bool unten = p.arr[k].wo == eRechtsCtrlEinstellungenUnten;
    for (QObject *o : B->children()) {
        if (auto *vb = qobject_cast<TqvVirtButton *>(o)) {
            QString bild;
            if (oeffnen)
                bild = unten ? QStringLiteral("pfeil_nav_unten_dgrau")
                             : QStringLiteral("pfeil_nav_oben_dgrau");
            else if (p.arr[k].Zusatz.startsWith(QLatin1Char('E'))) {
                // The one or two characters after the "E" are read as an element type: "E5" and
                // "E5 " both give 5. Text that is no number gives 0.
                const int32_t nr = p.arr[k].Zusatz.mid(1, 2).trimmed().toInt();
                bild = nr == eRechtsCtrlCheckbox || nr == eRechtsCtrlSwitch
                           ? QStringLiteral("Zahnrad_hellgrau")
                           : QStringLiteral("Zahnrad_mittelgrau");
            } else
                bild = unten ? QStringLiteral("pfeil_nav_oben_dgrau")
                             : QStringLiteral("pfeil_nav_unten_dgrau");
            // The scale is worked out on a base of 10 and divided again, so a scaled value of 15
            // gives a factor of 1.5. Without an owner form the base stays 10.
            vb->SetImageName(
                bild,
                p.WertSkal(p.ownerform ? p.ownerform->Wert2ScreenX(10, false, eFontFaktorUndef) : 10) /
                    10.0);
        } else if (auto *vi = qobject_cast<TVirtualImage *>(o)) {
            if (!istAlRechts(vi))
                vi->SetImageName(oeffnen ? kap.Imagename_aktiv : kap.Imagename_inaktiv);
        } else if (auto *svg = qobject_cast<TSVGImage *>(o)) {
            if (!istAlRechts(svg))
                p.SVGBildGroesse(svg);
        }
    }

    if (k - 1 == p.ID_KapitelBtn_Zuletztbesucht && !oeffnen)
        p.ZeigeLetzteEinstellungen(false, false);

    if (oeffnen) {
        QWidget *box = p.BereichsContainer(eRechtsCtrlEinstellungenMitte);
        const bool imMitte = bereich == eRechtsCtrlEinstellungenMitte;
        auto istSeite = [this](QWidget *c) {
            const int32_t m = tagVon(c) - 1;
            return m >= 0 && m < p.arr.size() && p.arr[m].Feldattribut == eRechtsCtrlGruppe &&
                   !qobject_cast<TGruppeBtnPanel *>(c) && !qobject_cast<QLabel *>(c);
        };
        // Remembers which middle page is visible before the build, as a position in the list.
        // isVisibleTo asks relative to the box, so the answer does not depend on the box itself
        // being on screen. With no visible page, -1 remains and every page is hidden afterwards.
        int32_t g = -1;
        if (!imMitte) {
            const QList<QWidget *> seiten = p.bindungsControls(eRechtsCtrlEinstellungenMitte);
            for (int32_t n = 0; n < seiten.size(); ++n)
                if (istSeite(seiten[n]) && seiten[n]->isVisibleTo(box))
                    g = n;
        }
        p.DatenAusForm();
        // Saved and put back around Aufbau so that opening a chapter does not alter the way back.
        const int32_t ziel = zieltagzurueck;
        p.Aufbau(0, P, false);
        zieltagzurueck = ziel;
        p.DatenInForm();
        p.m_layout->Layout(0, P);
        // The group page that holds the chapter.
        QWidget *seiteVonP = P->parentWidget() ? P->parentWidget()->parentWidget() : nullptr;
        for (QWidget *c : p.bindungsControls(bereich))
            if (istSeite(c) && c != seiteVonP)
                c->hide();
        if (!imMitte) {
            const QList<QWidget *> seiten = p.bindungsControls(eRechtsCtrlEinstellungenMitte);
            // Comparing positions relies on Aufbau leaving the pages already bound in their old
            // places in the list.
            for (int32_t n = 0; n < seiten.size(); ++n)
                if (istSeite(seiten[n]))
                    seiten[n]->setVisible(n == g);
        } else if (p.Form_ScrollboxRechtsEinstellungenBox) {
            // Scrolls the chapter's top edge to the top of the box. This has to follow Layout,
            // which settles the position. If the box has no content widget, P is mapped to itself
            // and the value is 0.
            p.Form_ScrollboxRechtsEinstellungenBox->verticalScrollBar()->setValue(
                P->mapTo(p.Form_ScrollboxRechtsEinstellungenBox->widget()
                             ? p.Form_ScrollboxRechtsEinstellungenBox->widget()
                             : P,
                         QPoint(0, 0))
                    .y());
        }
    }
}

// --- Link gear, colour and font fields, last-added setters

void TRechtsNavigation::VerknuepfungOnClick(QObject *Sender)
{
    // Finds the element a gear belongs to and opens the group linked in its record. An element
    // with no linked group does nothing.
    Sanduhr sanduhr;
    const QString caller = QStringLiteral("TRechtsCtrlBasis.VerknuepfungOnClick") + kNavSplitInner;
    const bool genommen = p.sperreZeichnen(caller);
    const auto aus = qScopeGuard([&] { p.entsperreZeichnen(genommen, caller); });
    auto *s = qobject_cast<QWidget *>(Sender);
    QWidget *L = nullptr;
    if (!s)
        return;
    // L becomes the panel around the gear: the button's parent, or the grandparent for a picture
    // or label inside the button. TVirtualImage is itself a QLabel, hence the second cast: a
    // picture outside a button uses its parent, a plain label there gives nothing.
    if (qobject_cast<TqvVirtButton *>(s) && s->parentWidget())
        L = s->parentWidget();
    else if (qobject_cast<TVirtualImage *>(s) || (qobject_cast<QLabel *>(s))) {
        QWidget *eltern = s->parentWidget();
        if (eltern && qobject_cast<TqvVirtButton *>(eltern))
            L = eltern->parentWidget();
        else if (qobject_cast<TVirtualImage *>(s))
            L = eltern;
    } else if (qobject_cast<TqvPaintPanel *>(s))
        L = s;
    if (!L || !L->parentWidget())
        return;
    // The row carries the element's tag.
    QWidget *zeile = L->parentWidget();
    // A row without a tag gives -1, and the panel's own tag is tried instead.
    int32_t id = tagVon(zeile) - 1;
    if (id < 0)
        id = tagVon(L) - 1;
    if (id < 0 || id >= p.arr.size())
        return;
    if (p.arr[id].MitGruppenschalter_ID > 0)
        OeffneGruppeManuell(p.arr[id].MitGruppenschalter_ID);
}

// Opens a group by acting as a click on its button. GruppeID is the index of the button's record,
// so ID 4 finds tag 5, from which GruppenSchalterOnClick takes group record 5.
void TRechtsNavigation::OeffneGruppeManuell(int32_t GruppeID)
{
    trace(QStringLiteral("RechtsCtrl OeffneGruppeManuell in"));
    Sanduhr sanduhr;
    const QString caller =
        QStringLiteral("RechtsCtrl OeffneGruppeManuell Form_SplitViewRechtsInner");
    const bool genommen = p.sperreZeichnen(caller);
    const auto aus = qScopeGuard([&] {
        p.entsperreZeichnen(genommen, caller);
        trace(QStringLiteral("RechtsCtrl OeffneGruppeManuell out"));
    });
    auto suche = [&]() -> QWidget * {
        // -1 stands for the main page's container.
        if (GruppeID == -1)
            return p.erstgruppe[eRechtsCtrlEinstellungenMitte];
        for (QWidget *c : p.bindungsControls(eRechtsCtrlEinstellungenMitte))
            if (tagVon(c) == GruppeID + 1)
                return c;
        return nullptr;
    };
    if (QWidget *c = suche()) {
        GruppenSchalterOnClick(c);
        return;
    }
    // The button is not built yet, so the pane is built with -1 and searched again. If the button
    // is still missing, at least the areas are laid out.
    p.DatenAusForm();
    p.Aufbau(-1, nullptr, true);
    p.DatenInForm();
    if (QWidget *c = suche())
        GruppenSchalterOnClick(c);
    else
        p.m_layout->Layout(-1, nullptr);
}

// The top is relative to the control's parent. An unknown ID also gives 0, which a caller cannot
// tell from an element at the very top.
int32_t TRechtsNavigation::GetElementTop(int32_t ID) const
{
    for (QWidget *c : p.bindungsControls(eRechtsCtrlEinstellungenMitte))
        if (tagVon(c) == ID + 1)
            return c->y();
    return 0;
}

void TRechtsNavigation::ScrollElementTop(int32_t ID)
{
    if (!p.Form_ScrollboxRechtsEinstellungenBox)
        return;
    for (QWidget *c : p.bindungsControls(eRechtsCtrlEinstellungenMitte))
        if (tagVon(c) == ID + 1) {
            // The scroll bar limits the value to its range, so an element near the end may stop
            // below the top edge. An unknown ID leaves the position alone.
            p.Form_ScrollboxRechtsEinstellungenBox->verticalScrollBar()->setValue(c->y());
            return;
        }
}
