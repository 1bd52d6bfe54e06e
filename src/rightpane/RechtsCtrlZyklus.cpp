// Refresh, preload and closing of the pane, the open/close button and the three tabs.
#include "rightpane/RechtsCtrl.h"
#include "rightpane/RechtsForm.h"
#include "rightpane/RechtsIntern.h"
#include "rightpane/RechtsNavigation.h"
#include "rightpane/RechtsWidgets.h"
#include "ui/ScreenSS.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

using namespace qdrechts::intern;

namespace qdrechts {
// The function-local static is created on the first call and returned by reference, so callers
// share one instance.
qdbase::Seam<void(QWidget *, const QString &)> &InfosNavigieren()
{
    // No page engine is linked in: the browser area keeps the address it was sent to.
    static qdbase::Seam<void(QWidget *, const QString &)> seam(
        [](QWidget *browser, const QString &adresse) {
            // The Infos tab passes its browser widget without checking it, so the null test has to
            // be here.
            if (browser)
                browser->setProperty("Adresse", adresse);
        });
    return seam;
}
} // namespace qdrechts

namespace {

const QString kSplitInner = QStringLiteral(" (Form_SplitViewRechtsInner)");

// Fills a widget with colour c and takes black or white text to suit it. Without
// autoFillBackground a child widget would not paint the new Window colour. Null is ignored, so
// callers can pass panes that do not exist yet.
void faerbe(QWidget *w, uint32_t c)
{
    if (!w)
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ToGrafik::ZuQColor(c));
    p.setColor(QPalette::WindowText, ToGrafik::ZuQColor(ToGrafik::GetColorSchwarzWeiss_gc(c)));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

// Returns true just for the call that really took the drawing lock. Callers hand this result to
// entsperreZeichnen, so a nested call gets false and cannot release the lock of the outer one.
bool TRechtsCtrlInterface::sperreZeichnen(const QString &caller)
{
    if (panelrechtslocked || !Form_SplitViewRechtsInner)
        return false;
    panelrechtslocked = oScreenSS().Lockwindow(Form_SplitViewRechtsInner, caller);
    return panelrechtslocked;
}

void TRechtsCtrlInterface::entsperreZeichnen(bool genommen, const QString &caller)
{
    if (!genommen)
        return;
    // The inner pane may have gone since the lock was taken; the flag is cleared in either case,
    // or later calls could no longer lock.
    if (Form_SplitViewRechtsInner)
        oScreenSS().Unlockwindow(Form_SplitViewRechtsInner, caller);
    panelrechtslocked = false;
}

// The owner form declares the elements anew; true when the list differs from the last build.
bool TRechtsCtrlInterface::fuelleElementliste()
{
    // The list and the level counters must be reset first, because the owner form declares its
    // elements from the beginning again.
    LeereElementliste(false);
    aktEbene.fill(0);
    ownerform->DoFormInitRechtsCtrl();
    return ElementlisteGeaendert();
}

// An unchanged list keeps the built flags of the last build.
void TRechtsCtrlInterface::uebernimmErstellt()
{
    // Matches by position, which holds only while the order is unchanged; the shorter list sets
    // the limit.
    for (qsizetype i = 0; i < arr.size() && i < altarr.size(); ++i)
        arr[i].Erstellt = altarr[i].Erstellt;
}

// Optionally saves the current values, declares the elements anew, then either rebuilds the
// controls or just refreshes their values. A changed list or erzwingen leads to the rebuild. The
// drawing lock is taken at the first step that needs it and kept to the end.
void TRechtsCtrlInterface::Aktualisieren(bool speichern, bool oeffnen, bool erzwingen)
{
    // inaufbau also blocks re-entry, for instance from a handler that runs during the build.
    if (gesperrt || inaufbau || !ownerform)
        return;
    trace(QStringLiteral("RechtsCtrl.Aktualisieren (speichern:") + jaNein(speichern) +
          QLatin1Char(')'));
    inaufbau = true;
    bool gesperrtHier = false;
    auto schlussSchritt = [this] {
        if (qobject_cast<QPushButton *>(czusatz.data()))
            BtnZusatzMouseLeave(czusatz);
        inaufbau = false;
    };
    // Runs however the call ends; the normal end dismisses it after its own steps.
    auto abschluss = qScopeGuard([&] {
        // Leaving early also drops a pending modal form, so it is not shown over a half-built
        // pane.
        m_modalFaellig = false;
        entsperreZeichnen(gesperrtHier, QStringLiteral("RechtsCtrl.Aktualisieren") + kSplitInner);
        schlussSchritt();
    });

    TSplitView *split = Form_SplitViewRechts;
    if (speichern) {
        // With the pane closed and no request to open it, only the preload is done. inaufbau must
        // be cleared before the call, since Preload returns at once while it is set.
        if (!oeffnen && (!split || !split->Opened())) {
            inaufbau = false;
            Preload();
            return;
        }
        if (split) {
            // The values are read from the controls before the owner form saves them.
            DatenAusForm();
            gesperrtHier =
                sperreZeichnen(QStringLiteral("RechtsCtrl.Aktualisieren 1") + kSplitInner);
            ownerform->DoFormSpeichereRechtsCtrl(true);
        }
    }
    if (erzwingen) {
        const uint32_t c = farbe(0x02F3F3F1, "Panel", "Hintergrund");
        faerbe(Form_SplitViewRechts, c);
        faerbe(Form_SplitViewRechtsInner, c);
        if (Form_SplitViewRechts)
            Form_SplitViewRechts->Farbe = c;
    }

    const bool geaendert = fuelleElementliste();
    if (geaendert || erzwingen)
        Clear();
    else
        uebernimmErstellt();

    // Counts as open when the caller asks for it, when the split view is opened or when the
    // external form is visible.
    bool offen = oeffnen;
    if (!offen && split)
        offen = split->Opened();
    if (!offen && (!split || !split->Opened()))
        offen = ExternForm && ExternForm->isVisible();
    Show(geaendert, offen);

    if (geaendert || erzwingen) {
        // Taking the lock twice would make sperreZeichnen return false and overwrite gesperrtHier,
        // and the lock would then stay on.
        if (!gesperrtHier)
            gesperrtHier =
                sperreZeichnen(QStringLiteral("RechtsCtrl.Aktualisieren 2") + kSplitInner);
        // The elements are declared again after Show, with the levels back at zero. Aufbau must
        // come before DatenInForm, which needs controls to write to.
        LeereElementliste(false);
        aktEbene.fill(0);
        ownerform->DoFormInitRechtsCtrl();
        Aufbau(-1, nullptr, false);
        KopiereElementliste();
        trace(QStringLiteral("TRechtsCtrlBasis.Aktualisieren geaendert vor Layout"));
        DatenInForm();
        Layout(-1, nullptr);
        trace(QStringLiteral("TRechtsCtrlBasis.Aktualisieren geaendert nach Layout"));
    } else {
        uebernimmErstellt();
        if (!gesperrtHier)
            gesperrtHier =
                sperreZeichnen(QStringLiteral("RechtsCtrl.Aktualisieren 3") + kSplitInner);
        DatenInForm();
        Layout(-1, nullptr);
        m_navigation->zieltagzurueck = 0;
        if (GruppenSchalterZurueckOnClick)
            GruppenSchalterZurueckOnClick(Form_PanelRechtsEinstellungenHeader);
    }
    // Qt sends no resize event for an unchanged size, so one extra pixel of width makes the
    // contents arrange themselves again.
    if (Form_SplitViewRechtsInner)
        Form_SplitViewRechtsInner->resize(Form_SplitViewRechtsInner->width() + 1,
                                          Form_SplitViewRechtsInner->height());
    if (erzwingen && Form_PanelBtnRechts) {
        // The text colour of the tab bar decides which set of tab pictures fits its background.
        const bool weiss =
            ToGrafik::VonQColor(Form_PanelBtnRechts->palette().color(QPalette::WindowText)) ==
            clWhite;
        for (QWidget *teil :
             Form_PanelBtnRechts->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            for (QLabel *bild : teil->findChildren<QLabel *>()) {
                const QString name = bild->property("ImageName").toString();
                for (const char *basis : {"rechtseinstellungen", "rechtshilfe", "rechtsinfos"}) {
                    const QString b = QString::fromLatin1(basis);
                    // Only these exact names are exchanged: with white text "rechtshilfe_dgrau"
                    // becomes "rechtshilfe_weiss", while a name with another ending keeps its
                    // picture.
                    if (name != b + QStringLiteral("_weiss") &&
                        name != b + QStringLiteral("_dgrau"))
                        continue;
                    const QString neu =
                        b + (weiss ? QStringLiteral("_weiss") : QStringLiteral("_dgrau"));
                    bild->setProperty("ImageName", neu);
                    const QPixmap px = qdui::RechtsBild()(neu);
                    if (!px.isNull())
                        bild->setPixmap(
                            px.scaled(s(30), s(31), Qt::KeepAspectRatio, Qt::SmoothTransformation));
                }
            }
        }
    }
    entsperreZeichnen(gesperrtHier, QStringLiteral("RechtsCtrl.Aktualisieren") + kSplitInner);
    gesperrtHier = false;
    trace(QStringLiteral("RechtsCtrl.Aktualisieren nach Dateninform"));
    // The closing steps run by hand from here. Without the dismissal the guard would repeat them
    // and clear m_modalFaellig too late to matter here.
    abschluss.dismiss();
    schlussSchritt();
    trace(QStringLiteral("RechtsCtrl.Aktualisieren out"));
    // Size level 2 shows its modal form only once the controls are built.
    if (std::exchange(m_modalFaellig, false))
        zeigeModal();
}

// Builds the controls ahead of time without opening the pane. Unlike Aktualisieren it writes no
// values into them and takes no drawing lock.
void TRechtsCtrlInterface::Preload()
{
    if (gesperrt || inaufbau || !ownerform)
        return;
    trace(QStringLiteral("RechtsCtrl.Preload in"));
    inaufbau = true;
    const auto aus = qScopeGuard([this] { inaufbau = false; });
    const bool geaendert = fuelleElementliste();
    if (geaendert)
        Clear();
    else
        uebernimmErstellt();
    Show(geaendert, false);
    if (geaendert) {
        // The result is ignored here: whether to rebuild was settled before Clear and Show.
        fuelleElementliste();
        Aufbau(-1, nullptr, false);
        KopiereElementliste();
        Layout(-1, nullptr);
    } else
        uebernimmErstellt();
    inaufbau = false;
    trace(QStringLiteral("RechtsCtrl.Preload out"));
}

// Without the split view the pane counts as closed, even if the external form is visible.
// Otherwise one of three signs is enough: an opened split view, a visible external form, or an
// inner pane seen in the main window.
bool TRechtsCtrlInterface::IstOffen() const
{
    if (!Form_SplitViewRechts)
        return false;
    if (Form_SplitViewRechts->Opened())
        return true;
    if (ExternForm && ExternForm->isVisible())
        return true;
    return Form_SplitViewRechtsInner && TProgrammFkt::GetHauptSkalForm() &&
           TProgrammFkt::SichtbarInHauptwin(Form_SplitViewRechtsInner);
}

void TRechtsCtrlInterface::Schliessen(bool mitspeichern)
{
    trace(QStringLiteral("RechtsCtrl.Schliessen in"));
    // The settings form of size level 2 is already gone when it was closed; its answer
    // alone decides whether the values are kept.
    const bool offen = IstOffen() || m_nachModal;
    if (offen) {
        // Hiding comes first, and the events it queues are handled before the values are read.
        // Other handlers can run inside processEvents.
        hide();
        QApplication::processEvents();
        if (mitspeichern)
            DatenAusForm();
        // The search text is emptied after reading and before saving, so the owner form saves with
        // an empty search field.
        Suchfeld.clear();
        UpdateElement(&Suchfeld);
        if (mitspeichern && ownerform)
            ownerform->DoFormSpeichereRechtsCtrl(true);
    }
    trace(QStringLiteral("RechtsCtrl.Schliessen out"));
}

void TRechtsCtrlInterface::BtnRechtsEinAusClick()
{
    trace(QStringLiteral("RechtsCtrl.BtnRechtsEinAusClick in"));
    if (IstOffen()) {
        Schliessen(true);
    } else {
        // Tells code running inside Aktualisieren that the button is opening the pane; the guard
        // resets it even if an exception passes through.
        opening = true;
        const auto aus = qScopeGuard([this] { opening = false; });
        Aktualisieren(false, true, false);
    }
    trace(QStringLiteral("RechtsCtrl.BtnRechtsEinAusClick out"));
}

void TRechtsCtrlInterface::VerteileTabSchalter()
{
    if (!Form_PanelBtnRechts)
        return;
    // Each direct child gets a fifth of the width, rounded down: 303 gives 60.
    const int32_t b = Form_PanelBtnRechts->width() / 5;
    for (QWidget *teil :
         Form_PanelBtnRechts->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        teil->setFixedWidth(b);
}

// The new page is shown before the others are hidden, so there is no moment without a page. With a
// null page the others are still hidden.
void TRechtsCtrlInterface::zeigeTabSeite(QWidget *seite)
{
    for (QWidget *p : {Form_PanelRechtsEinstellungen, Form_PanelRechtsHilfe, Form_PanelRechtsInfos})
        if (p && p == seite)
            p->setVisible(true);
    if (seite == Form_PanelRechtsEinstellungen && Form_SplitViewRechtsInner)
        Form_SplitViewRechtsInner->resize(Form_SplitViewRechtsInner->width() + 1,
                                          Form_SplitViewRechtsInner->height());
    for (QWidget *p : {Form_PanelRechtsEinstellungen, Form_PanelRechtsHilfe, Form_PanelRechtsInfos})
        if (p && p != seite)
            p->setVisible(false);
    Einfaerben();
}

void TRechtsCtrlInterface::BtnRechtsEinstellungenClick()
{
    trace(QStringLiteral("TRechtsCtrlBasis.BtnRechtsEinstellungenClick in"));
    const QString caller =
        QStringLiteral("TRechtsCtrlBasis.BtnRechtsEinstellungenClick") + kSplitInner;
    const bool genommen = sperreZeichnen(caller);
    // The guard releases the lock after the page change, and only if this call took it.
    const auto aus = qScopeGuard([&] { entsperreZeichnen(genommen, caller); });
    zeigeTabSeite(Form_PanelRechtsEinstellungen);
    trace(QStringLiteral("TRechtsCtrlBasis.BtnRechtsEinstellungenClick out"));
}

void TRechtsCtrlInterface::BtnRechtsHilfeClick()
{
    const bool genommen = sperreZeichnen(QString());
    const auto aus = qScopeGuard([&] { entsperreZeichnen(genommen, QString()); });
    zeigeTabSeite(Form_PanelRechtsHilfe);
}

void TRechtsCtrlInterface::BtnRechtsInfosClick()
{
    const bool genommen = sperreZeichnen(QString());
    const auto aus = qScopeGuard([&] { entsperreZeichnen(genommen, QString()); });
    zeigeTabSeite(Form_PanelRechtsInfos);
    // The page is loaded on the first visit only, until the flag is reset. Without a file the tab
    // shows a blank page and hides the enlarge button.
    if (!infodateiaufgerufen) {
        qdrechts::InfosNavigieren()(Form_qvWebbrowRechtsInfos, Infodatei.isEmpty()
                                                                   ? QStringLiteral("about:blank")
                                                                   : Infodatei);
        infodateiaufgerufen = true;
        if (Form_ButtonRechtsInfosGross)
            Form_ButtonRechtsInfosGross->setVisible(!Infodatei.isEmpty());
    }
}

bool TRechtsCtrlInterface::IstSichtbar() const
{
    // isHidden looks at the widget's own state, so this can be true while a parent is not shown;
    // IstOffen answers the stricter question.
    return Form_SplitViewRechtsInner && !Form_SplitViewRechtsInner->isHidden();
}
