// The label settings pane of the newer layout: filling from the settings, storing what the
// pane's controls change, the grid switch, numbers that are no numbers, the background colour
// and the family logbook folder with the QRZ account.
#include "label/manage/LabelRechtsCtrl.h"
#include "rightpane/RechtsCtrl.h"
#include "rightpane/rechtstest.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace labelrechts_test {

using qdrechtstest::MitSetups;

// Host form of the pane. It passes two calls on to the controller: describe the elements, and
// store the values. With ctrl null both do nothing, as in the test without a pane, which calls the
// controller directly.
class Form : public TqvForm
{
public:
    TLabelControlRechtsCtrl *ctrl = nullptr;
    void DoFormInitRechtsCtrl() override
    {
        if (ctrl)
            ctrl->EinstellungenRechts();
    }
    void DoFormSpeichereRechtsCtrl(bool b) override
    {
        if (ctrl)
            ctrl->SpeichereRechts(b);
    }
};

// Puts the pane on the form by hand, with the layout switch answered yes. Settings that a test
// needs at the start must be set before bauen, which fills the pane from them; afterwards the test
// works the controls or the controller's RechtsRec and looks at oSetups for what was stored.
class LabelRechts : public testing::Test
{
protected:
    LabelRechts() : an(qdrechts::LayoutErlaubt().scoped([] { return true; }))
    {
        form.resize(1200, 900);
        form.RechtsCtrl_ = std::make_unique<TRechtsCtrlInterface>(&form);
        pane = static_cast<TRechtsCtrlInterface *>(form.RechtsCtrl_.get());
        pane->Show(false, false);
        form.ctrl = &ctrl;
    }

    // Describes the pane and builds every group page and chapter.
    void bauen()
    {
        // The order matters: the elements are described first, then the call with -1 comes before
        // the group pages, these before the chapters, and last the values go into the controls
        // that now exist. control can find a widget once this has run.
        ctrl.EinstellungenRechts();
        pane->Aufbau(-1, nullptr, false);
        for (int32_t i = 0; i < pane->arr.size(); ++i)
            if (pane->arr[i].Feldattribut == eRechtsCtrlGruppe)
                pane->Aufbau(i, nullptr, false);
        // findChildren returns a finished list, so widgets added while a chapter is built do not
        // disturb the loop. The class is matched by its name, which needs no declaration of
        // TKapitelPanel here.
        for (QWidget *k : pane->Form_SplitViewRechtsInner->findChildren<QWidget *>())
            if (k->inherits("TKapitelPanel"))
                pane->Aufbau(0, k, false);
        pane->DatenInForm();
        QApplication::processEvents();
    }
    template <class T> T *control(void *var)
    {
        // Finds the widget of type T that is bound to this address, so a test names a field of
        // RechtsRec instead of a widget. With no match it reports a failure and returns null,
        // which callers must assert before use.
        for (T *w : form.findChildren<T *>())
            if (pane->GetVarPointer(w) == var)
                return w;
        ADD_FAILURE() << "no control bound to the variable";
        return nullptr;
    }
    // The element bound to var is shown (its control is not hidden).
    bool sichtbar(void *var)
    {
        // Reads the flag in the element list and not the widget, so it works while the form is
        // hidden. A variable bound to no element also gives false, so a test of hiding should
        // first see the element as shown.
        for (const TRechtsCtrlRec &r : pane->arr)
            if (r.varpointer == var)
                return r.visible;
        return false;
    }
    QStringList captions() const
    {
        QStringList c;
        for (const TRechtsCtrlRec &r : pane->arr)
            if (!r.Caption.isEmpty())
                c << r.Caption;
        return c;
    }

    // The member order matters: settings and layout switch come first because the form and its
    // pane are set up under them, and ctrl follows form because it takes its address.
    MitSetups setups;
    qdbase::Seam<bool()>::Scoped an;
    Form form;
    TRechtsCtrlInterface *pane = nullptr;
    TLabelControlRechtsCtrl ctrl{&form};
    QStringList hinweise;
    qdbase::Seam<void(const QString &, const QString &, const QString &)>::Scoped hinweis =
        qdrechts::Hinweis().scoped([this](const QString &, const QString &u, const QString &t) {
            hinweise << u + QLatin1Char('|') + t;
        });
};

TEST_F(LabelRechts, FillsFromTheSettingsAndStoresWhatThePaneChanges)
{
    ToSetupLabels L = *oSetups->getLabels();
    L.meAusrRechts = 255;
    L.meAusrVZentriert = 255;
    L.meGitterW = 4.6;
    L.meGitter = 255;
    L.MEAbfrageBeiStart = 2;
    L.VersatzH_alt = -3;
    oSetups->setLabels(L);
    ToSetupEigDaten E = *oSetups->getEigDaten();
    E.VName = QStringLiteral("Erna");
    oSetups->setEigDaten(E);

    bauen();
    EXPECT_TRUE(ctrl.DatenInitialisiert);
    EXPECT_EQ(pane->hauptUeberschrift, QStringLiteral("Einstellungen für QSL-Druck"));
    const TLabelRechtsRec &R = ctrl.RechtsRec;
    // The alignment flags become one index for each direction: right gives 2, vertically centred
    // gives 1. The grid width 4.6 appears as the rounded whole number 5.
    EXPECT_EQ(R.hausricht_i, 2);
    EXPECT_EQ(R.vausricht_i, 1);
    EXPECT_EQ(R.gitterabstand_s, QStringLiteral("5"));
    EXPECT_EQ(R.start_i, 2);
    EXPECT_EQ(R.VersatzH_s, QStringLiteral("-3"));
    const QStringList c = captions();
    for (const char *t : {"Bearbeitung im Maskeneditor", "Persönliche Daten", "Gitterabstand",
                          "Station 3", "Ordner ändern", "Programmhilfe zum Thema"})
        EXPECT_TRUE(c.contains(QString::fromUtf8(t))) << t;

    // Typing into a pane field stores the settings at once, cut to the field's width.
    QLineEdit *name = control<QLineEdit>(&ctrl.RechtsRec.eVName_s);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Erna"));
    name->setText(QStringLiteral("Otto"));
    EXPECT_EQ(oSetups->getEigDaten()->VName, QStringLiteral("Otto"));
    QLineEdit *dok = control<QLineEdit>(&ctrl.RechtsRec.eDOK_s);
    ASSERT_NE(dok, nullptr);
    dok->setText(QStringLiteral("ABCDEFGHIJKLMN"));
    EXPECT_EQ(oSetups->getEigDaten()->VDOK, QStringLiteral("ABCDEFGHIJ"));

    if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR")) {
        form.show();
        pane->Show(true, true);
        for (int32_t i = 0; i < pane->arr.size(); ++i)
            if (pane->arr[i].Feldattribut == eRechtsCtrlGruppe) {
                pane->OeffneGruppeManuell(i);
                break;
            }
        QApplication::processEvents();
        form.grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                         QStringLiteral("/labelrechts_vx7.png"));
        form.hide();
    }

    QCheckBox *undo = control<QCheckBox>(&ctrl.RechtsRec.checkundo_b);
    ASSERT_NE(undo, nullptr);
    // Ticking this one box writes the alignment too, so the indexes 2 and 1 have to turn back into
    // the flags they came from, with the other flags checked here at 0.
    undo->click();
    EXPECT_TRUE(oSetups->getLabels()->MitUndo);
    // One alignment flag of each direction, written as 255.
    EXPECT_EQ(oSetups->getLabels()->meAusrRechts, 255);
    EXPECT_EQ(oSetups->getLabels()->meAusrLinks, 0);
    EXPECT_EQ(oSetups->getLabels()->meAusrHZentriert, 0);
    EXPECT_EQ(oSetups->getLabels()->meAusrVZentriert, 255);
    EXPECT_EQ(oSetups->getLabels()->meAusrOben, 0);
}

TEST_F(LabelRechts, UntickingTheGridHidesItsOptionsAndSaves)
{
    ToSetupLabels L = *oSetups->getLabels();
    L.meGitter = 255;
    oSetups->setLabels(L);
    bauen();
    EXPECT_TRUE(sichtbar(&ctrl.RechtsRec.eGitteraus_b));
    EXPECT_TRUE(sichtbar(&ctrl.RechtsRec.gitterabstand_s));
    QCheckBox *gitter = control<QCheckBox>(&ctrl.RechtsRec.eGitter_b);
    ASSERT_NE(gitter, nullptr);
    // The grid starts switched on, so the first click unticks it and the second ticks it again.
    // Both store without a further call, and on must come back as 255, not as 1.
    gitter->click();
    EXPECT_FALSE(sichtbar(&ctrl.RechtsRec.eGitteraus_b));
    EXPECT_FALSE(sichtbar(&ctrl.RechtsRec.gitterabstand_s));
    EXPECT_EQ(oSetups->getLabels()->meGitter, 0);
    gitter->click();
    EXPECT_TRUE(sichtbar(&ctrl.RechtsRec.gitterabstand_s));
    EXPECT_EQ(oSetups->getLabels()->meGitter, 255);
}

TEST_F(LabelRechts, NumbersThatAreNoNumbersKeepTheStoredValue)
{
    ToSetupLabels L = *oSetups->getLabels();
    L.VersatzH_alt = 2;
    L.VersatzV_alt = 1;
    L.meGitterW = 5;
    L.meHGFarbe_gc = 0;
    oSetups->setLabels(L);
    bauen();
    EXPECT_EQ(ctrl.RechtsRec.HGFarbe_tc, 0x02D0F0FFu);
    // The rows build on each other, since a refused text keeps what is stored. "abc", "1,5" and
    // "x" leave 2, 1 and 5. The second row stores -4, 7 without its blanks, and 8. In the third
    // the empty text keeps -4 and "2.5" keeps 8, while 9 is stored.
    const struct
    {
        QString h, v, gitter;
        int32_t hErwartet, vErwartet;
        double gitterErwartet;
    } faelle[] = {
        {QStringLiteral("abc"), QStringLiteral("1,5"), QStringLiteral("x"), 2, 1, 5},
        {QStringLiteral("-4"), QStringLiteral(" 7 "), QStringLiteral("8"), -4, 7, 8},
        {QString(), QStringLiteral("9"), QStringLiteral("2.5"), -4, 9, 8},
    };
    for (const auto &f : faelle) {
        ctrl.RechtsRec.VersatzH_s = f.h;
        ctrl.RechtsRec.VersatzV_s = f.v;
        ctrl.RechtsRec.gitterabstand_s = f.gitter;
        pane->DatenInForm();
        ctrl.SpeichereRechts(true);
        EXPECT_EQ(oSetups->getLabels()->VersatzH_alt, f.hErwartet) << qPrintable(f.h);
        EXPECT_EQ(oSetups->getLabels()->VersatzV_alt, f.vErwartet) << qPrintable(f.v);
        EXPECT_EQ(oSetups->getLabels()->meGitterW, f.gitterErwartet) << qPrintable(f.gitter);
    }
    // The shown stand-in colour goes back as 0; the old dark default shows as the stand-in.
    EXPECT_EQ(oSetups->getLabels()->meHGFarbe_gc, 0u);
    EXPECT_EQ(TLabelControlRechtsCtrl::HGFarbeAnzeige(0x003D2928), 0x02D0F0FFu);
    EXPECT_EQ(TLabelControlRechtsCtrl::HGFarbeSpeichern(0x00123456), 0x00123456u);
}

TEST_F(LabelRechts, NothingIsStoredBeforeTheFillOrWhileThePaneIsLocked)
{
    // Before the first fill RechtsRec does not yet hold the settings, so storing it would
    // overwrite them with values that were not read from there.
    ctrl.RechtsRec.eVName_s = QStringLiteral("Vorher");
    ctrl.SpeichereRechts(false);
    EXPECT_TRUE(oSetups->getEigDaten()->VName.isEmpty());
    bauen();
    ctrl.RechtsRec.eVName_s = QStringLiteral("Gesperrt");
    // The record is filled by now and differs from the settings, so the lock alone must keep the
    // new name from being stored.
    pane->gesperrt = true;
    ctrl.SpeichereRechts(false);
    pane->gesperrt = false;
    EXPECT_TRUE(oSetups->getEigDaten()->VName.isEmpty());
}

TEST_F(LabelRechts, FamilyProgramFolderHidesTheQrzAccount)
{
    ToSetupWeitere w = *oSetups->getWeitere();
    w.Rechts_Expertenmodus[14] = true;
    oSetups->setWeitere(w);
    ToSetupExtern x = *oSetups->getExtern();
    x.Callbook.EinCB[2].User = QStringLiteral("dl1abc");
    x.Callbook.EinCB[2].PW = QStringLiteral("geheim");
    oSetups->setExtern(x);
    bauen();
    EXPECT_TRUE(sichtbar(&ctrl.RechtsRec.qrzuser_s));
    EXPECT_TRUE(captions().contains(QStringLiteral("qrz.com-Passwort")));
    QLineEdit *pw = control<QLineEdit>(&ctrl.RechtsRec.qrzpw_s);
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(pw->echoMode(), QLineEdit::Password) << "the password is never shown";

    // Gives a fixed answer in place of the folder choice. wahl stays in scope to the end of the
    // test, so the second controller gets the same folder and finds nothing changed.
    auto wahl =
        qdlabel::OvadexProgrammWahl().scoped([](const QString &, const QString &, const QString &) {
            return QStringLiteral("/opt/vx/");
        });
    ctrl.OrdnerAendern();
    EXPECT_EQ(oSetups->getExtern()->Programme.OvadexPfadProg, QStringLiteral("/opt/vx/"));
    EXPECT_EQ(hinweise, QStringList{QStringLiteral("Ovadex-Pfad geändert|Starten Sie das Programm "
                                                   "neu, um diese neue Einstellung zu "
                                                   "aktivieren.")});
    // Both account fields were in the pane before, so false means hidden here. The change takes
    // effect at once, without building the pane again.
    EXPECT_FALSE(sichtbar(&ctrl.RechtsRec.qrzuser_s));
    EXPECT_FALSE(sichtbar(&ctrl.RechtsRec.qrzpw_s));
    EXPECT_EQ(pane->arr[ctrl.IDRec.ID_Label_VX].Caption, QStringLiteral("OVADEX.EXE :/opt/vx/"));

    // Built again with the folder set, the QRZ account starts hidden; the same folder again
    // brings no notice.
    TLabelControlRechtsCtrl zweiter(&form);
    // The list still holds elements bound to the first controller's record. It is emptied so that
    // the second controller describes its own from the start.
    pane->LeereElementliste(false);
    zweiter.EinstellungenRechts();
    for (const TRechtsCtrlRec &r : pane->arr) {
        if (r.varpointer == &zweiter.RechtsRec.qrzuser_s) {
            EXPECT_FALSE(r.visible);
        }
    }
    zweiter.OrdnerAendern();
    EXPECT_EQ(hinweise.size(), 1);
}

TEST(LabelRechtsOhnePane, WithoutTheNewerLayoutNoPaneIsBuilt)
{
    MitSetups setups;
    Form form;
    form.SetRechtsCtrlAktiv(); // the program's switch is off: no pane comes
    ASSERT_EQ(form.RechtsCtrl(), nullptr);
    // Counted before the controller exists, so widgets made by its constructor, by filling or by
    // storing would show as a higher number at the end.
    const int vorher = int(form.findChildren<QWidget *>().size());
    TLabelControlRechtsCtrl ctrl(&form);
    ctrl.EinstellungenRechts();
    // Filling and storing must both cope with a form that has no pane; DatenInitialisiert then
    // stays false.
    ctrl.SpeichereRechts(true);
    EXPECT_FALSE(ctrl.DatenInitialisiert);
    EXPECT_FALSE(ctrl.IstSichtbar());
    EXPECT_EQ(int(form.findChildren<QWidget *>().size()), vorher);
}

} // namespace labelrechts_test
