// Navigation of a built pane: group pages, back navigation, chapters, link gears, the
// last-added setters; opening by program, expert mode and size levels.
#include "rightpane/RechtsCtrl.h"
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

// Shows one group page of the middle area at a time, opens and closes chapters, and lets code
// outside the pane open a group or change the pane's state. A widget's tag is its index in arr
// plus 1, and a group or chapter button stands directly before its marker record, so the handlers
// get from a clicked widget to its marker by tag arithmetic. Link gears, expert mode and opening
// by program end in OeffneGruppeManuell, which hands the button it finds to
// GruppenSchalterOnClick. That method and zurueckNavigieren keep page visibility,
// aktgruppencaption, zieltagzurueck and the header in step. Builds run in the order DatenAusForm,
// Aufbau, DatenInForm.
const QString kNavSplitInner = QStringLiteral(" (Form_SplitViewRechtsInner)");

// Recognises a widget by its dynamic "Align" property or by its object name; null gives false.
// KapitelSchalterOnClick uses it to leave such images alone when a chapter changes state.
bool istAlRechts(const QWidget *w)
{
    return w && (w->property("Align").toString() == QLatin1String("alRight") ||
                 w->objectName() == QLatin1String("Pfeil"));
}

// Holds the wait cursor for the length of a scope. Qt stacks override cursors, so nesting is fine:
// a click on a link gear runs through VerknuepfungOnClick, OeffneGruppeManuell and
// GruppenSchalterOnClick and stacks three of them, and the normal cursor returns with the
// outermost one.
struct Sanduhr
{
    Sanduhr() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sanduhr() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time for a single set, so copying is ruled out.
    Sanduhr(const Sanduhr &) = delete;
    Sanduhr &operator=(const Sanduhr &) = delete;
};

// Text of a caption before its first "(".
QString ohneKlammer(const QString &s)
{
    const int k = s.indexOf(QLatin1Char('('));
    // A blank before the bracket stays: "Farben (alle)" has its bracket at index 7 and gives
    // "Farben " with the trailing blank.
    return k < 0 ? s : s.left(k);
}

} // namespace

// Maps a handler name to a method and calls it with o, which may be null for the names in the
// table. The result says whether the name was known, so a caller can look elsewhere on false.
bool TRechtsCtrlInterface::rufeNavHandler(const QString &handler, QObject *o)
{
    using Fn = void (TRechtsCtrlInterface::*)(QObject *);
    static const std::pair<const char *, Fn> tabelle[] = {
        {"GruppenSchalterOnClick", &TRechtsCtrlInterface::GruppenSchalterOnClick},
        {"KapitelSchalterOnClick", &TRechtsCtrlInterface::KapitelSchalterOnClick},
        {"VerknuepfungOnClick", &TRechtsCtrlInterface::VerknuepfungOnClick},
        {"SchriftKleinerOnClick", &TRechtsCtrlInterface::SchriftKleinerOnClick},
        {"InternLinkOnMouseEnter", &TRechtsCtrlInterface::InternLinkOnMouseEnter},
        {"InternLinkOnMouseLeave", &TRechtsCtrlInterface::InternLinkOnMouseLeave},
        {"InfoSymbolOnMouseLeave", &TRechtsCtrlInterface::InfoSymbolOnMouseLeave},
        {"SchriftGroesserOnClick", &TRechtsCtrlInterface::SchriftGroesserOnClick},
        {"MinMaxClick", &TRechtsCtrlInterface::MinMaxClick},
        {"CheckboxExpertenClick", &TRechtsCtrlInterface::CheckboxExpertenClick},
        {"SucheOnChange", &TRechtsCtrlInterface::SucheOnChange},
        {"SucheOnEnter", &TRechtsCtrlInterface::SucheOnEnter},
        {"LetzteEinstellungenZeigenOnClick",
         &TRechtsCtrlInterface::LetzteEinstellungenZeigenOnClick},
        {"ZuletztBesuchtOnClick", &TRechtsCtrlInterface::ZuletztBesuchtOnClick},
        {"SuchergebnisOnClick", &TRechtsCtrlInterface::SuchergebnisOnClick},
        {"FarbfeldOnClick", &TRechtsCtrlInterface::FarbfeldOnClick},
        {"SchriftfeldOnClick", &TRechtsCtrlInterface::SchriftfeldOnClick},
        {"BereichOnMouseEnter", &TRechtsCtrlInterface::BereichOnMouseEnter},
        {"LinksMenueOnAuswahl", &TRechtsCtrlInterface::LinksMenueOnAuswahl},
        {"InfoGrossOnClick", &TRechtsCtrlInterface::InfoGrossOnClick},
    };
    for (const auto &[name, fn] : tabelle)
        if (handler == QLatin1String(name)) {
            (this->*fn)(o);
            return true;
        }
    // This handler takes two numbers instead of an object, so it does not fit the table's
    // signature. The numbers come from dynamic properties of o; a property that is not set reads
    // as 0.
    if (handler == QLatin1String("ControlListBeforeDrawItem") && o) {
        ControlListBeforeDrawItem(o->property("Liste").toInt(), o->property("ItemIndex").toInt());
        return true;
    }
    return false;
}

// --- Group pages

// Elements of the top area shown only with one group: visible exactly with marker index m.
void TRechtsCtrlInterface::zeigeNurGruppe(int32_t marker)
{
    for (QWidget *x : bindungsControls(eRechtsCtrlEinstellungenOben)) {
        const int32_t id = tagVon(x) - 1;
        TRechtsCtrlRec &r = arr[id];
        // Zero or less means the element is not tied to a group, so its visibility stays
        // untouched. That leaves marker index 0 unusable for such a tie.
        if (r.NurGruppe_ID <= 0)
            continue;
        const bool v = r.NurGruppe_ID == marker;
        const bool war = r.visible;
        x->setVisible(v);
        r.visible = v;
        // An image gets its data only on the change from hidden to visible, which is why the old
        // state is read before it is overwritten. One that was already showing is not loaded
        // again.
        if (v && !war && r.Feldtyp == eRechtsCtrlImage)
            DatenInForm(r.varpointer);
    }
}

// Opens the group whose button was clicked, building its page if needed, and falls back to the
// main page when no group page belongs to the sender. OeffneGruppeManuell also calls it directly
// with a widget it has looked up.
void TRechtsCtrlInterface::GruppenSchalterOnClick(QObject *Sender)
{
    trace(QStringLiteral("TRechtsCtrlBasis.GruppenSchalterOnClick in"));
    Sanduhr sanduhr;
    const QString caller =
        QStringLiteral("TRechtsCtrlBasis.GruppenSchalterOnClick") + kNavSplitInner;
    bool genommen = false;
    // Set up before the first return, so that early exits are covered too. It captures genommen by
    // reference and therefore sees the value sperreZeichnen assigns later; until then it passes
    // false.
    const auto aus = qScopeGuard([&] {
        entsperreZeichnen(genommen, caller);
        trace(QStringLiteral("TRechtsCtrlBasis.GruppenSchalterOnClick out"));
    });

    // A click on a part of the button counts as a click on the button.
    // A click on a part of the button (label, picture, arrow) counts as one on the button.
    auto *B = qobject_cast<QWidget *>(Sender);
    if (!B)
        return;
    // A group link is a label that acts as the button itself. Without this test the climb below
    // would look for a button panel around it.
    auto istLink = [this](QWidget *w) {
        const int32_t id = tagVon(w) - 1;
        return qobject_cast<QLabel *>(w) && id >= 0 && id < arr.size() &&
               arr[id].Feldattribut == eRechtsCtrlGruppeLink;
    };
    if (!qobject_cast<TGruppeBtnPanel *>(B) && !istLink(B))
        for (QWidget *p = B->parentWidget(), *start = B; p && start == B; p = p->parentWidget()) {
            if (qobject_cast<TGruppeBtnPanel *>(p))
                B = p;
            else if (p == BereichsContainer(eRechtsCtrlEinstellungenMitte))
                break;
        }
    // The button's tag is its own index plus 1, which is the index of the marker that follows it.
    // Example: the button at arr[11] has tag 12, its marker is arr[12], and the page of that group
    // has tag 13.
    const int32_t T = tagVon(B);
    if (T < 0 || T >= arr.size())
        return;
    genommen = sperreZeichnen(caller);
    // This list dates from before any build. Pages created by Aufbau are looked up in a freshly
    // fetched list further down.
    const QList<QWidget *> O = bindungsControls(eRechtsCtrlEinstellungenMitte);
    QWidget *oben = erstgruppe[eRechtsCtrlEinstellungenMitte];
    // Buttons and link labels can carry tags too, so the marker's attribute alone is not enough to
    // tell a page; both widget types are excluded.
    auto istSeite = [this](QWidget *c) {
        const int32_t m = tagVon(c) - 1;
        return m >= 0 && m < arr.size() && arr[m].Feldattribut == eRechtsCtrlGruppe &&
               !qobject_cast<TGruppeBtnPanel *>(c) && !qobject_cast<QLabel *>(c);
    };
    // Taken as a copy, so caption, level and OnExit stay as they were at the click, whatever
    // Aufbau does to arr. T 0 yields an empty record and can never match a page, which leads to
    // the main page.
    const TRechtsCtrlRec marker = T > 0 ? arr[T] : TRechtsCtrlRec{};
    const bool istGruppe = T > 0 && marker.Feldattribut == eRechtsCtrlGruppe;

    // aufbauen is false when the caller has just built the group, which avoids a second build. The
    // caption is stored here because CheckboxExpertenClick uses it to find the open group again
    // after a refresh.
    auto zeigeGruppe = [&](QWidget *C, bool aufbauen) {
        aktgruppencaption = marker.Caption;
        if (aufbauen) {
            DatenAusForm();
            Aufbau(T, nullptr, false);
            DatenInForm();
        }
        C->show();
        // One pixel more in each direction is a real size change; Qt sends no resize event when
        // the size stays the same.
        C->resize(C->width() + 1, C->height() + 1);
        Layout(T, nullptr);
        C->show();
    };
    auto findeSeite = [&](const QList<QWidget *> &liste) -> QWidget * {
        for (QWidget *C : liste)
            if (istGruppe && istSeite(C) && tagVon(C) - 1 == T)
                return C;
        return nullptr;
    };

    if (oben)
        oben->hide();
    QWidget *gezeigt = nullptr;
    for (QWidget *C : O) {
        if (!istSeite(C))
            continue;
        // Only the first page with the matching tag is shown; a further one with the same tag is
        // hidden like the pages of other groups.
        if (istGruppe && tagVon(C) - 1 == T && !gezeigt) {
            gezeigt = C;
            zeigeGruppe(C, true);
        } else if (C != gezeigt)
            C->hide();
    }
    // Reached when the group has no page yet, and also when T does not denote a group. In the
    // second case the search after the build finds nothing either, and the main page follows.
    if (!gezeigt) {
        DatenAusForm();
        Aufbau(T, nullptr, false);
        DatenInForm();
        gezeigt = findeSeite(bindungsControls(eRechtsCtrlEinstellungenMitte));
        if (gezeigt)
            zeigeGruppe(gezeigt, false);
    }
    // Back to the main page: caption and back target are cleared and the header loses its back
    // function. Marker -1 hides each element tied to a group, since those ties are greater than 0.
    if (!gezeigt) {
        trace(QStringLiteral("TRechtsCtrlBasis.GruppenSchalterOnClick not warlayout"));
        Layout(T, nullptr);
        if (QWidget *o = erstgruppe[eRechtsCtrlEinstellungenMitte])
            o->show();
        aktgruppencaption.clear();
        SetHeaderZurueck(false, QString(), QString(), {});
        zieltagzurueck = 0;
        zeigeNurGruppe(-1);
        return;
    }

    // The main heading is the default back target. The loop below replaces it when a parent group
    // exists.
    SetHeaderZurueck(true, marker.CaptionKurz, hauptUeberschriftKurz, marker.OnExit);
    // Walking backwards from the marker finds the nearest group one level up. For a marker with
    // Ebene 2 that is the closest preceding group with Ebene 1.
    for (int32_t i = T; i >= 0; --i)
        if (arr[i].Feldattribut == eRechtsCtrlGruppe && arr[i].Ebene == marker.Ebene - 1) {
            SetHeaderZurueck(true, marker.CaptionKurz, arr[i].CaptionKurz, marker.OnExit);
            break;
        }
    zeigeNurGruppe(T);
}

// Goes back to the page whose tag is in zieltagzurueck, with 0 standing for the main page. Pages
// are only shown and hidden here, not built.
void TRechtsCtrlInterface::zurueckNavigieren(QObject *Sender)
{
    const QString caller = QStringLiteral(
        "TRechtsCtrlBasis.GruppenSchalterZurueckOnClick (Form_ScrollboxRechtsEinstellungenInner)");
    // With MinLayout set no drawing lock is requested, and the guard then passes false on release.
    const bool genommen = !MinLayout && sperreZeichnen(caller);
    const auto aus = qScopeGuard([&] { entsperreZeichnen(genommen, caller); });
    // Must run before the header is set again: SetHeaderZurueck overwrites this handler, which is
    // the OnExit of the group being left.
    if (HeaderOnZurueck)
        HeaderOnZurueck(Sender);

    // Read after the handler, so a target that the handler changes still counts.
    const int32_t Z = zieltagzurueck;
    TRechtsCtrlRec R;
    bool gezeigt = false;
    if (Z == 0) {
        if (QWidget *o = erstgruppe[eRechtsCtrlEinstellungenMitte]) {
            o->show();
            gezeigt = true;
        }
        zieltagzurueck = 0;
    }
    for (QWidget *C : bindungsControls(eRechtsCtrlEinstellungenMitte)) {
        const int32_t m = tagVon(C) - 1;
        if (qobject_cast<TGruppeBtnPanel *>(C) || qobject_cast<QLabel *>(C) ||
            arr[m].Feldattribut != eRechtsCtrlGruppe)
            continue;
        if (tagVon(C) == Z && !gezeigt) {
            C->show();
            gezeigt = true;
            R = arr[m];
            // The next step back comes from the table entry for the level and area of the page now
            // shown, for example altigruppe[2][1] for Ebene 2 in area 1. Both indices are clamped
            // to the bounds 0 to 9 and 0 to 6.
            zieltagzurueck =
                altigruppe[size_t(qBound(0, R.Ebene, 9))][size_t(qBound(0, int32_t(R.wo), 6))];
        } else if (tagVon(C) != Z)
            C->hide();
    }

    aktgruppencaption.clear();
    SetHeaderZurueck(false, QString(), QString(), {});
    if (Z > 0 && Z - 1 < arr.size()) {
        // No page widget with this tag was shown, so the header data come straight from the
        // marker. Z is a tag, hence the index Z - 1.
        if (!gezeigt)
            R = arr[Z - 1];
        // The page returned to is that group's own page.
        aktgruppencaption = R.Caption;
        SetHeaderZurueck(true, R.CaptionKurz, hauptUeberschriftKurz, R.OnExit);
        for (int32_t i = qMin<int32_t>(Z, int32_t(arr.size()) - 1); i >= 0; --i)
            if (arr[i].Feldattribut == eRechtsCtrlGruppe && arr[i].Ebene + 1 == R.Ebene) {
                SetHeaderZurueck(true, R.CaptionKurz, arr[i].CaptionKurz, R.OnExit);
                break;
            }
    }
    // Same marker index as when the group was opened from its button.
    zeigeNurGruppe(Z > 0 ? Z - 1 : -1);
}

// Switches the header between the plain main heading and a group caption with a way back. ziel
// only feeds the hint text; where the way leads is decided by zieltagzurueck.
void TRechtsCtrlInterface::SetHeaderZurueck(bool zurueck, const QString &caption,
                                            const QString &ziel, const TNotifyEvent &handler)
{
    QLabel *L = Form_PanelRechtsEinstellungenHeader_L;
    TqvVirtButton *pfeil = Form_PanelRechtsEinstellungenHeader_VirtButton;
    QWidget *P = Form_PanelRechtsEinstellungenHeader_P;
    // The property sits on the label itself, so repeated calls install just one filter, while a
    // newly created label is wired again.
    if (L && !L->property("ZurueckVerdrahtet").toBool()) {
        L->setProperty("ZurueckVerdrahtet", true);
        L->installEventFilter(
            new EreignisFilter(L, QEvent::MouseButtonRelease, [this, L](QObject *o) {
                // The filter stays installed in both states; this property decides at click time
                // whether the label reacts.
                if (L->property("KlickZurueck").toBool() && GruppenSchalterZurueckOnClick)
                    GruppenSchalterZurueckOnClick(o);
            }));
    }
    if (!zurueck) {
        if (pfeil)
            pfeil->hide();
        if (L) {
            L->setToolTip(QString());
            L->setCursor(Qt::ArrowCursor);
            L->setProperty("KlickZurueck", false);
            L->setText(hauptUeberschrift);
        }
    } else if (P && !P->children().isEmpty()) {
        // With an empty header panel this branch is skipped, so arrow and label keep their state,
        // while the panel's visibility and the handler are still updated.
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
    // The main heading alone decides whether the header shows, even when a group caption is to be
    // displayed.
    if (P)
        P->setVisible(!hauptUeberschrift.isEmpty());
    if (L && L->text().contains(QLatin1Char('(')))
        L->setText(ohneKlammer(L->text()));
    HeaderOnZurueck = handler;
}

// --- Chapters

void TRechtsCtrlInterface::KapitelSchalterOnClick(QObject *Sender)
{
    inKapitelSchalterOnClick = true;
    Sanduhr sanduhr;
    const QString caller =
        QStringLiteral("TRechtsCtrlBasis.KapitelSchalterOnClick") + kNavSplitInner;
    bool genommen = false;
    // Resets the flag on every way out, including the early returns below.
    const auto aus = qScopeGuard([&] {
        entsperreZeichnen(genommen, caller);
        inKapitelSchalterOnClick = false;
    });

    // A click on a part of the button (label, picture, arrow) counts as one on the button.
    auto *B = qobject_cast<QWidget *>(Sender);
    if (!B)
        return;
    if (!qobject_cast<TKapitelBtnPanel *>(B))
        for (QWidget *p = B->parentWidget(); p && !qobject_cast<TKapitelPanel *>(p);
             p = p->parentWidget())
            if (qobject_cast<TKapitelBtnPanel *>(p)) {
                B = p;
                break;
            }
    // Here k is the index of the button and arr[k - 1] the chapter marker before it; the chapter
    // panel carries the marker's tag, which is k. Example: a button with tag 8 gives k = 7, marker
    // arr[6] and a panel with tag 7. Below 1 there is no record in front of the button.
    const int32_t k = tagVon(B) - 1;
    if (k < 1 || k >= arr.size() || arr[k - 1].Feldattribut != eRechtsCtrlKapitel)
        return;
    const int32_t bereich = qBound(0, int32_t(arr[k].wo), 6);
    QWidget *P = nullptr;
    for (QWidget *c : bindungsControls(bereich))
        if (tagVon(c) == k && qobject_cast<TKapitelPanel *>(c)) {
            P = c;
            break;
        }
    if (!P)
        return;
    genommen = sperreZeichnen(caller);
    // A reference into arr, so the new state is stored in the array. Its last use lies before
    // Aufbau, and it should stay that way, because a build that changed the array could invalidate
    // it.
    TRechtsCtrlRec &kap = arr[k - 1];
    QWidget *S = P->findChild<TStackPanel *>(QString(), Qt::FindDirectChildrenOnly);
    auto *kb = qobject_cast<TKapitelBtnPanel *>(B);
    // Anything other than "auf", including an empty text, counts as closed, so the first click on
    // a fresh chapter opens it.
    const bool oeffnen = kap.Zusatz != QLatin1String("auf");
    // Recolours only labels that have exactly the expected colour, so labels with a colour of
    // their own keep it. It takes the new colour from the button's palette and therefore has to be
    // called after that palette is set. In night mode it does nothing.
    auto labelFarbe = [&](uint32_t wenn) {
        if (!kb || nacht())
            return;
        for (QLabel *l : kb->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            l->setProperty("StyleName", QStringLiteral("Windows"));
            if (ToGrafik::VonQColor(l->palette().color(QPalette::WindowText)) == wenn) {
                QPalette p = l->palette();
                p.setColor(QPalette::WindowText, kb->palette().color(QPalette::WindowText));
                l->setPalette(p);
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
            QPalette p = kb->palette();
            p.setColor(QPalette::WindowText,
                       ToGrafik::ZuQColor(farbe(0, "Menu", "ItemHighlightText")));
            kb->setPalette(p);
        }
        labelFarbe(clBlack);
    } else {
        kap.Zusatz = QStringLiteral("zu");
        if (S)
            S->hide();
        if (kb) {
            if (kb->parentWidget())
                kb->resize(kb->parentWidget()->width(), kb->height());
            kb->SetListItemAktivFarbe(farbnr, false);
            QPalette p = kb->palette();
            p.setColor(QPalette::WindowText,
                       ToGrafik::ZuQColor(ToGrafik::GetColorSchwarzWeiss_gc(
                           ToGrafik::VonQColor(kb->palette().color(QPalette::Window)))));
            kb->setPalette(p);
        }
        labelFarbe(clWhite);
    }

    // In the bottom area the arrows are mirrored: an open chapter there shows the downward arrow,
    // elsewhere the upward one.
    const bool unten = arr[k].wo == eRechtsCtrlEinstellungenUnten;
    for (QObject *o : B->children()) {
        if (auto *vb = qobject_cast<TqvVirtButton *>(o)) {
            QString bild;
            if (oeffnen)
                bild = unten ? QStringLiteral("pfeil_nav_unten_dgrau")
                             : QStringLiteral("pfeil_nav_oben_dgrau");
            else if (arr[k].Zusatz.startsWith(QLatin1Char('E'))) {
                // Up to two characters after the "E" are the field type: "E7" gives 7 and "E12"
                // gives 12. Text that is no number gives 0. This is the button's Zusatz, not the
                // marker's, which holds "auf" or "zu".
                const int32_t nr = arr[k].Zusatz.mid(1, 2).trimmed().toInt();
                bild = nr == eRechtsCtrlCheckbox || nr == eRechtsCtrlSwitch
                           ? QStringLiteral("Zahnrad_hellgrau")
                           : QStringLiteral("Zahnrad_mittelgrau");
            } else
                bild = unten ? QStringLiteral("pfeil_nav_oben_dgrau")
                             : QStringLiteral("pfeil_nav_unten_dgrau");
            // Scaling the value 10 and dividing by 10.0 keeps one decimal of the factor: a scaled
            // value of 15 is passed on as 1.5.
            vb->SetImageName(
                bild,
                WertSkal(ownerform ? ownerform->Wert2ScreenX(10, false, eFontFaktorUndef) : 10) /
                    10.0);
        } else if (auto *vi = qobject_cast<TVirtualImage *>(o)) {
            if (!istAlRechts(vi))
                vi->SetImageName(oeffnen ? kap.Imagename_aktiv : kap.Imagename_inaktiv);
        } else if (auto *svg = qobject_cast<TSVGImage *>(o)) {
            if (!istAlRechts(svg))
                SVGBildGroesse(svg);
        }
    }

    if (k - 1 == ID_KapitelBtn_Zuletztbesucht && !oeffnen)
        ZeigeLetzteEinstellungen(false, false);

    if (oeffnen) {
        QWidget *box = BereichsContainer(eRechtsCtrlEinstellungenMitte);
        const bool imMitte = bereich == eRechtsCtrlEinstellungenMitte;
        auto istSeite = [this](QWidget *c) {
            const int32_t m = tagVon(c) - 1;
            return m >= 0 && m < arr.size() && arr[m].Feldattribut == eRechtsCtrlGruppe &&
                   !qobject_cast<TGruppeBtnPanel *>(c) && !qobject_cast<QLabel *>(c);
        };
        // For a chapter outside the middle area, remembers which middle page was showing before
        // the build. isVisibleTo asks relative to the container, so the answer holds even while
        // the container itself is hidden.
        int32_t g = -1;
        if (!imMitte) {
            const QList<QWidget *> seiten = bindungsControls(eRechtsCtrlEinstellungenMitte);
            for (int32_t n = 0; n < seiten.size(); ++n)
                if (istSeite(seiten[n]) && seiten[n]->isVisibleTo(box))
                    g = n;
        }
        DatenAusForm();
        // Saved and written back around the build, so opening a chapter leaves the way back as it
        // was.
        const int32_t ziel = zieltagzurueck;
        Aufbau(0, P, false);
        zieltagzurueck = ziel;
        DatenInForm();
        Layout(0, P);
        // The group page that holds the chapter.
        QWidget *seiteVonP = P->parentWidget() ? P->parentWidget()->parentWidget() : nullptr;
        for (QWidget *c : bindungsControls(bereich))
            if (istSeite(c) && c != seiteVonP)
                c->hide();
        if (!imMitte) {
            const QList<QWidget *> seiten = bindungsControls(eRechtsCtrlEinstellungenMitte);
            // The page is found again by its position in the list, which relies on the build
            // keeping the order of the middle pages. With g still -1 they are all hidden, as none
            // was showing before.
            for (int32_t n = 0; n < seiten.size(); ++n)
                if (istSeite(seiten[n]))
                    seiten[n]->setVisible(n == g);
        } else if (Form_ScrollboxRechtsEinstellungenBox) {
            // The chapter can be nested inside a page, so its position is mapped to the scrolled
            // content instead of taken relative to its direct parent.
            Form_ScrollboxRechtsEinstellungenBox->verticalScrollBar()->setValue(
                P->mapTo(Form_ScrollboxRechtsEinstellungenBox->widget()
                             ? Form_ScrollboxRechtsEinstellungenBox->widget()
                             : P,
                         QPoint(0, 0))
                    .y());
        }
    }
}

// --- Link gear, colour and font fields, last-added setters

void TRechtsCtrlInterface::VerknuepfungOnClick(QObject *Sender)
{
    Sanduhr sanduhr;
    const QString caller = QStringLiteral("TRechtsCtrlBasis.VerknuepfungOnClick") + kNavSplitInner;
    const bool genommen = sperreZeichnen(caller);
    const auto aus = qScopeGuard([&] { entsperreZeichnen(genommen, caller); });
    auto *s = qobject_cast<QWidget *>(Sender);
    QWidget *L = nullptr;
    if (!s)
        return;
    // The click can land on the gear button, on a picture or label inside it, on a picture
    // standing alone or on the panel itself. Each case is reduced to the panel L; a label outside
    // a gear button leads nowhere.
    if (qobject_cast<TqvVirtButton *>(s) && s->parentWidget())
        L = s->parentWidget();
    else if (qobject_cast<TVirtualImage *>(s) || (qobject_cast<QLabel *>(s))) {
        QWidget *p = s->parentWidget();
        if (p && qobject_cast<TqvVirtButton *>(p))
            L = p->parentWidget();
        else if (qobject_cast<TVirtualImage *>(s))
            L = p;
    } else if (qobject_cast<TqvPaintPanel *>(s))
        L = s;
    if (!L || !L->parentWidget())
        return;
    // The row carries the element's tag.
    QWidget *zeile = L->parentWidget();
    int32_t id = tagVon(zeile) - 1;
    // A row without a tag gives -1, and the panel's own tag is tried instead.
    if (id < 0)
        id = tagVon(L) - 1;
    if (id < 0 || id >= arr.size())
        return;
    if (arr[id].MitGruppenschalter_ID > 0)
        OeffneGruppeManuell(arr[id].MitGruppenschalter_ID);
}

// Sets the target that VerknuepfungOnClick opens. GruppenID is the index of the group's button,
// not of its marker, because OeffneGruppeManuell searches for the tag GruppenID + 1. An Element
// out of range is ignored.
void TRechtsCtrlInterface::AddGruppenSchalter(int32_t Element, int32_t GruppenID)
{
    if (Element >= 0 && Element < arr.size())
        arr[Element].MitGruppenschalter_ID = GruppenID;
}

// Like the other setters of this kind it changes the record at GetLastID, so it has to be called
// before the next element is added. It touches only the record, not a widget.
void TRechtsCtrlInterface::SetLastAddVisible(bool v)
{
    const int32_t id = GetLastID();
    if (id >= 0 && id < arr.size())
        arr[id].visible = v;
}

void TRechtsCtrlInterface::SetLastAddEnabled(bool e)
{
    const int32_t id = GetLastID();
    if (id >= 0 && id < arr.size())
        arr[id].enabled = e;
}

void TRechtsCtrlInterface::SetLastAddInfo(const QString &s)
{
    const int32_t id = GetLastID();
    if (id >= 0 && id < arr.size())
        arr[id].Infotext = s;
}

// KapitelSchalterOnClick shows aktiv for an open chapter and inaktiv for a closed one when these
// names are in the chapter's marker.
void TRechtsCtrlInterface::SetLastAddImage(const QString &aktiv, const QString &inaktiv)
{
    const int32_t id = GetLastID();
    if (id >= 0 && id < arr.size()) {
        arr[id].Imagename_aktiv = aktiv;
        arr[id].Imagename_inaktiv = inaktiv;
    }
}

// The sample panel of the font field bound to Sender's variable gets one point more or less.
void TRechtsCtrlInterface::schriftSchritt(QObject *Sender, int32_t schritt)
{
    void *var = GetVarPointer(Sender);
    if (!var || !ownerform)
        return;
    for (int32_t b = 0; b < 7; ++b)
        for (QWidget *w : bindungsControls(b)) {
            const TRechtsCtrlRec &r = arr[tagVon(w) - 1];
            if (r.varpointer != var || r.Feldtyp != eRechtsCtrlSchriftfeld ||
                !qobject_cast<TqvPaintPanel *>(w) ||
                w->property("Caption").toString() != QLatin1String("Beispieltext"))
                continue;
            QFont f = w->font();
            // The step is made in unscaled units and converted back, so it grows with the screen
            // scale. With a factor of 2, a font of 20 becomes 10, then 11, and is set as 22. The
            // result never falls below 1, as Qt requires a point size above 0.
            const int32_t design = ownerform->Screen2WertX(f.pointSize(), true, eFontFaktorUndef);
            f.setPointSize(
                qMax(1, ownerform->Wert2ScreenX(design + schritt, true, eFontFaktorUndef)));
            w->setFont(f);
            // Called after the new font is set, with the sample panel as sender, so the handler
            // can read the size from it. The search ends at the first matching panel.
            if (r.OnClick)
                r.OnClick(w);
            return;
        }
}

void TRechtsCtrlInterface::SchriftKleinerOnClick(QObject *Sender)
{
    schriftSchritt(Sender, -1);
}

void TRechtsCtrlInterface::SchriftGroesserOnClick(QObject *Sender)
{
    schriftSchritt(Sender, 1);
}

void TRechtsCtrlInterface::InternLinkOnMouseEnter(QObject *Sender)
{
    if (auto *l = qobject_cast<QLabel *>(Sender)) {
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
    }
}

void TRechtsCtrlInterface::InternLinkOnMouseLeave(QObject *Sender)
{
    if (auto *l = qobject_cast<QLabel *>(Sender)) {
        QFont f = l->font();
        f.setUnderline(false);
        l->setFont(f);
    }
}

void TRechtsCtrlInterface::InfoSymbolOnMouseLeave(QObject *)
{
    if (Form_PanelInfoTextHint)
        Form_PanelInfoTextHint->hide();
}

void TRechtsCtrlInterface::BtnZeigeStruktur(QObject *)
{
    Struktur(Form_SplitViewRechts ? static_cast<QWidget *>(Form_SplitViewRechts) : nullptr);
}

void TRechtsCtrlInterface::ZeigeStruktur(QWidget *hauptcontrol)
{
    Struktur(hauptcontrol);
}

// --- Opening by program, expert mode, size levels

void TRechtsCtrlInterface::ManuellEinAus(bool mitlayout)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto zurueck = qScopeGuard([this] {
        MinLayout = false;
        QApplication::restoreOverrideCursor();
    });
    MinLayout = !mitlayout;
    BtnRechtsEinAusClick();
}

// Opens a group by the index of its button; -1 stands for the main page. If the widget is not
// there yet, the pane is built once and searched again, and if that fails too, only the layout is
// run.
void TRechtsCtrlInterface::OeffneGruppeManuell(int32_t GruppeID)
{
    trace(QStringLiteral("RechtsCtrl OeffneGruppeManuell in"));
    Sanduhr sanduhr;
    const QString caller =
        QStringLiteral("RechtsCtrl OeffneGruppeManuell Form_SplitViewRechtsInner");
    const bool genommen = sperreZeichnen(caller);
    const auto aus = qScopeGuard([&] {
        entsperreZeichnen(genommen, caller);
        trace(QStringLiteral("RechtsCtrl OeffneGruppeManuell out"));
    });
    auto suche = [&]() -> QWidget * {
        if (GruppeID == -1)
            return erstgruppe[eRechtsCtrlEinstellungenMitte];
        for (QWidget *c : bindungsControls(eRechtsCtrlEinstellungenMitte))
            if (tagVon(c) == GruppeID + 1)
                return c;
        return nullptr;
    };
    if (QWidget *c = suche()) {
        GruppenSchalterOnClick(c);
        return;
    }
    DatenAusForm();
    Aufbau(-1, nullptr, true);
    DatenInForm();
    if (QWidget *c = suche())
        GruppenSchalterOnClick(c);
    else
        Layout(-1, nullptr);
}

void TRechtsCtrlInterface::MinMaxClick(QObject *Sender)
{
    int32_t n = -1;
    // Slots 1 to 4 of tlMinMax stand for the levels 0 to 3. An unknown or null sender leaves n at
    // -1 and ends the method.
    for (size_t i = 1; i <= 4; ++i)
        if (Sender && tlMinMax[i] == Sender)
            n = int32_t(i) - 1;
    if (n < 0 || n == istMinMax)
        return;
    if (n == 3 && !istHauptSkalForm())
        return;
    // Closing happens while istMinMax still holds the old level. The new level is stored before
    // BtnRechtsEinAusClick, so that call already works with it.
    Schliessen(true);
    istMinMax = uint8_t(n);
    if (oSetups) {
        ToSetupWeitere w = *oSetups->getWeitere();
        w.Rechts_MinMax = uint8_t(n);
        oSetups->setWeitere(w);
    }
    BtnRechtsEinAusClick();
}

void TRechtsCtrlInterface::CheckboxExpertenClick(QObject *Sender)
{
    auto *schalter = qobject_cast<QAbstractButton *>(Sender);
    // The array has usable places 0 to 20; any other index saves nothing, but the refresh below
    // still runs. A sender that is no button is stored as off.
    if (ExpertenmodusIndex >= 0 && ExpertenmodusIndex <= 20 && oSetups) {
        ToSetupWeitere w = *oSetups->getWeitere();
        w.Rechts_Expertenmodus[size_t(ExpertenmodusIndex)] = schalter && schalter->isChecked();
        oSetups->setWeitere(w);
    }
    if (Aktualisierengesperrt)
        return;
    const QString caller = QStringLiteral("TRechtsCtrlBasis.CheckboxExpertenClick");
    // The lock is requested only for the main form, and the guard releases it only if it was
    // really obtained.
    const bool haupt = istHauptSkalForm() && oScreenSS().LockHauptWin(caller);
    const auto aus = qScopeGuard([&] {
        if (haupt)
            oScreenSS().UnlockHauptwin(caller);
    });
    // Kept by caption because the refresh may clear aktgruppencaption and shift the indices in
    // arr.
    const QString gruppe = aktgruppencaption;
    Aktualisieren(false, false, false);
    if (gruppe.isEmpty())
        return;
    int32_t treffer = -1, anzahl = 0;
    for (int32_t i = 0; i < arr.size(); ++i)
        if (arr[i].Feldattribut == eRechtsCtrlGruppe && arr[i].Caption == gruppe) {
            treffer = i;
            ++anzahl;
        }
    // With two groups of the same caption the right one is unknown, so none is reopened. treffer
    // is the marker's index and its button stands one place before: marker 12 calls for group 11,
    // whose button has tag 12.
    if (anzahl == 1)
        OeffneGruppeManuell(treffer - 1);
}

// Climbs from c to the pane; the pane itself counts as contained, and a null c gives false. The
// climb ends at a window border, so a control in a separate window does not count even if that
// window has a parent inside the pane.
bool TRechtsCtrlInterface::EnthaeltControl(QWidget *f, QWidget *c) const
{
    if (!f || f != ownerform || !Form_SplitViewRechts)
        return false;
    for (QWidget *w = c; w; w = w->parentWidget()) {
        if (w == Form_SplitViewRechts)
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

// The position is relative to the widget's parent. 0 can mean the very top as well as an element
// not found in the middle area.
int32_t TRechtsCtrlInterface::GetElementTop(int32_t ID) const
{
    for (QWidget *c : bindungsControls(eRechtsCtrlEinstellungenMitte))
        if (tagVon(c) == ID + 1)
            return c->y();
    return 0;
}

void TRechtsCtrlInterface::ScrollElementTop(int32_t ID)
{
    if (!Form_ScrollboxRechtsEinstellungenBox)
        return;
    for (QWidget *c : bindungsControls(eRechtsCtrlEinstellungenMitte))
        if (tagVon(c) == ID + 1) {
            // The scroll bar limits the value to its own range, so an element near the end may not
            // reach the top edge.
            Form_ScrollboxRechtsEinstellungenBox->verticalScrollBar()->setValue(c->y());
            return;
        }
}

// Turns the area values 0 to 6 into the numbers 1 to 7. A value outside falls back to 1: 7 would
// give 8 and so returns 1, the same as area 0.
int32_t TRechtsCtrlInterface::WoNr(enumRechtsCtrlWo wo)
{
    const int32_t n = int32_t(wo) + 1;
    return n >= 1 && n <= 7 ? n : 1;
}
