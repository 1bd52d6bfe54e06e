/*
 * Pins down what a newly constructed ToSetups holds in each of its sections, then how its reset,
 * set, colour and call sign methods change or read those sections. The default tests read through
 * the getters, which hand out pointers into the object. The later ones often write the public
 * sections directly and then call the method under test. Nearly all work on local objects and so
 * share no state. The last one goes through the global oSetups pointer, needs it null on entry and
 * leaves it null again.
 */
#include "data/oSetups.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <cstring>

namespace osetups_test {

namespace {

TEST(Setups, ObjektFelderNachKonstruktion)
{
    ToSetups s;
    // The value has 02 above its 24 colour bits, so the comparison covers all 32 bits. The same
    // number turns up as meHGFarbe_gc once ResetLayout has run by itself.
    EXPECT_EQ(s.clHintergrund_gc, 0x02D0F0FFu);
    EXPECT_EQ(s.clHintergrundQD5_gc, 0xAAAAAAu);
    EXPECT_EQ(s._GlobDOKDXCC, QStringLiteral("DL"));
    EXPECT_TRUE(s.GlobCall_.isEmpty());
    EXPECT_EQ(s.colorListviewKarten_gc, 0x800180u);
    EXPECT_EQ(s.colorListViewEtiketten_gc, 0x408000u);
    EXPECT_EQ(s.colorListViewEmail_gc, 0xFE7B43u);
    EXPECT_EQ(s.globBrowColorvx5_gc, 0xE9E9E9u);
    // The general part starts as not initialised with id 0. ResetSetupAllg leaves both fields
    // alone, so construction is what gives them these values.
    EXPECT_FALSE(s.SetupAllg.initialisiert);
    EXPECT_EQ(s.SetupAllg.setupid, 0);
}

TEST(Setups, LayoutDefaults)
{
    ToSetups s;
    const ToSetupLayout &l = *s.getLayout();
    EXPECT_EQ(l.UeberschriftColorKlassisch_gc, 0x00FFFFu);
    EXPECT_EQ(l.HGColorEingFenster_gc, 0xFFFFFFu);
    EXPECT_EQ(l.SchriftColor_gc, 0u);
    EXPECT_EQ(l.HintergrundStd_gc, 0xFFFFFFu);
    EXPECT_EQ(l.HintergrundWin10_gc, 0u);
    EXPECT_EQ(l.HintergrundNacht_gc, 0u);
    EXPECT_EQ(l.MenueColor_gc, 0xFF0000u);
    EXPECT_EQ(l.EingCaptionPanelColor_gc, 0x55BFFFu);
    EXPECT_EQ(l.EingPanelColor_gc, 0xFFFFFFu);
    EXPECT_EQ(l.EingSchriftColor_gc, 0u);
    EXPECT_EQ(l.SchalterColor_gc, 0xAADFFFu);
    EXPECT_EQ(l.ListenColor1_gc, 0xFFFFFFu);
    EXPECT_EQ(l.ListenColor_gc, 0xFFFFFFu);
    EXPECT_EQ(l.ListenSchriftColor_gc, 0u);
    // A braced list in a range for needs one element type, so this works without casts only while
    // all seven window fields are int32_t.
    for (int32_t v : {l.HauptWinTopNormal, l.HauptWinLeftNormal, l.HauptWinTopMax,
                      l.HauptWinLeftMax, l.HauptWinState, l.HauptWinWidth, l.HauptWinHeight})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(l.FontName, QStringLiteral("Segoe UI"));
    EXPECT_EQ(l.FontSize, 9);
    EXPECT_FALSE(l.Blinde);
    EXPECT_FALSE(l.MitSpaltenColorLog);
    EXPECT_EQ(l.zeilenabstandAltUndLog, 0);
    EXPECT_FALSE(l.zeilenabstandGrossAllg);
    EXPECT_FALSE(l.MitSpaltenColorAllg);
    EXPECT_EQ(l.SpaltenColor_, 0u);
    EXPECT_EQ(l.FarbschemaIntern, eFarbschemaStd);
    EXPECT_FALSE(l.AllFontnameEig);
    EXPECT_EQ(l.Schnellstartleiste, 0);
    EXPECT_FALSE(l.BrowUebernahmeMax);
    // Theme colours: the base, then its HSL lightness times 1.3 and 1.6.
    EXPECT_EQ(l.ColorQSO, (std::array<ColorRef, 3>{0x00BAF0, 0x39D2FF, 0x81E3FF}));
    // Traced for 0x0094F2: the channels 0 and 242 give lightness 121 of 255 at full saturation.
    // Times 1.3 that is 157.3, so the highest channel becomes 255 and the lowest 2 * 157.3 - 255 =
    // 59.6, rounded to 0x3C. The middle channel keeps its relative place between them and lands on
    // 0xB3.
    EXPECT_EQ(l.ColorQSL, (std::array<ColorRef, 3>{0x0094F2, 0x3CB3FF, 0x84CFFF}));
    // A grey has no saturation, so the factor acts on each channel directly: 140 * 1.3 = 182
    // (0xB6) and 140 * 1.6 = 224 (0xE0).
    EXPECT_EQ(l.ColorWeitere, (std::array<ColorRef, 3>{0x8C8C8C, 0xB6B6B6, 0xE0E0E0}));
}

TEST(Setups, ExternDefaults)
{
    ToSetups s;
    const ToSetupExtern &e = *s.getExtern();
    // The loop runs over the array itself, so an entry added to EinCB is held to the same empty
    // defaults without a change here.
    for (const ToSetupExternEinCallBook &cb : e.Callbook.EinCB) {
        EXPECT_TRUE(cb.Pfad.isEmpty() && cb.Name.isEmpty() && cb.User.isEmpty() && cb.PW.isEmpty());
        EXPECT_FALSE(cb.Parse || cb.Web || cb.scroll);
        EXPECT_EQ(cb.HeuteWeb, 0);
    }
    EXPECT_FALSE(e.Callbook.alteversion);
    EXPECT_FALSE(e.Callbook.optimierung);
    // Of the web flags checked here these two start as true. DomainHTTPS depends on https_alle:
    // with it off, the https form is refused even when the caller asks for it.
    EXPECT_TRUE(e.Web.https_alle);
    EXPECT_TRUE(e.Web.asynchron);
    EXPECT_FALSE(e.Web.webabfragen);
    EXPECT_FALSE(e.Web.Edge);
    EXPECT_TRUE(e.Programme.QardistoPfadProg.isEmpty());
    EXPECT_TRUE(e.Programme.QardistoPfadDaten.isEmpty());
    EXPECT_TRUE(e.Programme.OvadexPfadProg.isEmpty());
    EXPECT_TRUE(e.Programme.OvadexPfadDaten.isEmpty());
    EXPECT_FALSE(e.Programme.NutzeQardisto);
}

TEST(Setups, LabelDefaults)
{
    ToSetups s;
    const ToSetupLabels &b = *s.getLabels();
    // These four are numbers, not bools, and start at 255. A comparison with 1 would fail for
    // them.
    EXPECT_EQ(b.meLineal, 255);
    EXPECT_EQ(b.meFadenkreuz, 255);
    EXPECT_EQ(b.MitAutoDSNummer, 255);
    EXPECT_EQ(b.RSTrErsetzung, 255);
    // The label section is cleared after the layout reset, so the designer background is 0.
    EXPECT_EQ(b.meHGFarbe_gc, 0u);
    EXPECT_FALSE(b.MitUndo || b.Grad90);
    // The casts give the list one element type, whatever integer type each field has; without a
    // common type the range for could not deduce its list.
    for (int v : {int(b.Ausricht_alt),      int(b.VersatzH_alt), int(b.VersatzV_alt),
                  int(b.meMaximized),       int(b.meLeft),       int(b.meTop),
                  int(b.meHeight),          int(b.meWidth),      int(b.meGitter),
                  int(b.meSZeile),          int(b.meEFenster),   int(b.meGitterA),
                  int(b.MEAbfrageBeiStart), int(b.meAusrLinks),  int(b.meAusrHZentriert),
                  int(b.meAusrRechts),      int(b.meAusrOben),   int(b.meAusrVZentriert),
                  int(b.meAusrUnten),       int(b.meDruckrand)})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(b.meGitterW, 0.0);
    EXPECT_TRUE(b.druckername.isEmpty());
}

TEST(Setups, OrdnerDefaults)
{
    ToSetups s;
    const ToSetupDirs &d = *s.getDirs();
    // The preset folders are relative and end in a slash, so a file name can be appended directly.
    EXPECT_EQ(d.DirBackup, QStringLiteral("Backup/"));
    EXPECT_EQ(d.DirTemp, QStringLiteral("temp/"));
    EXPECT_EQ(d.DirUpdate, QStringLiteral("Update/"));
    EXPECT_EQ(d.AutobackupPfad, QStringLiteral("Backup/auto/"));
    EXPECT_EQ(d.DirEMailQSL, QStringLiteral("EMailQSL/"));
    EXPECT_EQ(d.DirEtc, QStringLiteral("etc/"));
    // These folders have no built-in default and stay empty until something sets them. The list
    // holds pointers so that the strings themselves are not copied.
    for (const QString *leer : {&d.DirDaten, &d.DirEinstellungen, &d.DirLogbuch, &d.DirStatistik,
                                &d.DirDiplom, &d.DirImport})
        EXPECT_TRUE(leer->isEmpty());
    // The short accessors on the settings object must agree with the fields of the section, for a
    // preset folder as well as for an empty one.
    EXPECT_EQ(s.DirTemp(), QStringLiteral("temp/"));
    EXPECT_TRUE(s.DirDaten().isEmpty());
}

TEST(Setups, QSLDefaults)
{
    ToSetups s;
    const ToSetupQSL &q = *s.getQSL();
    // The five arrays run in parallel: index i means the same kind of QSL in each. Slots 3 and 4
    // have no name, no marks and colour 0.
    const QString art[5] = {
        QStringLiteral("Papier"), QStringLiteral("LotW"), QStringLiteral("EQSL"), {}, {}};
    const char best[5] = {'J', 'L', 'E', 0, 0};
    // Only slot 0 starts with a mark for sending, while slots 0 to 2 all have marks for confirmed
    // and sent.
    const char vers[5] = {'J', 0, 0, 0, 0};
    const char ges[5] = {'S', 'L', 'E', 0, 0};
    const ColorRef farbe[5] = {0x0220BCFF, 0x0220BCFF, 0x0220BCFF, 0, 0};
    for (int i = 0; i < 5; ++i) {
        // The checks below share their lines for all five slots, so the trace is what tells which
        // index failed.
        SCOPED_TRACE(i);
        EXPECT_EQ(q.QSLart[i], art[i]);
        // A 0 in the table becomes the null character, which is how an unset mark is held, not as
        // a blank or the digit '0'.
        EXPECT_EQ(q.QSLbestaetigt[i], QChar(best[i]));
        EXPECT_EQ(q.QSLversenden[i], QChar(vers[i]));
        EXPECT_EQ(q.QSLgesendet[i], QChar(ges[i]));
        EXPECT_EQ(q.QSLfarbe_gc[i], farbe[i]);
    }
    EXPECT_EQ(q.BestaetigtZeichen, QStringLiteral("JjYyV"));
    EXPECT_EQ(q.LastQSLsentDruck, QLatin1Char('S'));
    EXPECT_EQ(q.QSLversendenDruck, QLatin1Char('J'));
    EXPECT_TRUE(q.sQSLversendenDruck.isEmpty());
    EXPECT_FALSE(q.QSLVorschlag);
}

TEST(Setups, WeitereDefaults)
{
    ToSetups s;
    const ToSetupWeitere &w = *s.getWeitere();
    // Both getters must return the same address, so a change made through one is seen through the
    // other.
    EXPECT_EQ(s.getWeitereP(), &w);
    EXPECT_EQ(w.GrossKlein, 4);
    EXPECT_EQ(w.AnzNachkomma, 4);
    EXPECT_EQ(w.DOK, QStringLiteral("DOK"));
    EXPECT_EQ(w.DOKLang, QStringLiteral("DOK/Gebiet1"));
    EXPECT_EQ(w.LDK, QStringLiteral("LDK"));
    EXPECT_EQ(w.LDKLang, QStringLiteral("LDK/Gebiet2"));
    // The comparison is bytewise over the whole record, so leftover characters in the condition
    // text would show even if its length byte were 0.
    const PHListE leer{};
    for (const auto *liste : {&w.AuswahlQSOEintraegeNur, &w.AuswahlQSOEintraegeNicht})
        for (const PHListE &r : *liste)
            EXPECT_EQ(std::memcmp(&r, &leer, sizeof(PHListE)), 0);
    // The OR is 0 only if every operand is 0, so one check covers all the fields. A failure shows
    // the combined bits, not the field: 0 | 4 | 0 gives 4.
    EXPECT_EQ(w.Upd.UpdLetztUpd_ | w.Upd.UpdLetztUpdBeta | w.Upd.UpdLetztVorlagen |
                  w.Upd.UpdLetztPrefix | w.Upd.UpdLetztHilfe | w.Upd.UpdExeNeuGroesse,
              0);
    EXPECT_EQ(w.Upd.UpdDownloadUpd | w.Upd.UpdDownloadVorlagen | w.Upd.UpdDownloadPrefix |
                  w.Upd.UpdDownloadHilfe | w.Upd.UpdMonat,
              0);
    EXPECT_FALSE(w.Upd.ReleaseInfoGross || w.Upd.GleichUebersicht || w.Upd.KeinNeustart);
    EXPECT_FALSE(w.UpdatebereitInfo);
    EXPECT_EQ(w.DatenschutzNr, 0);
    EXPECT_EQ(w.BandgrenzenIARU, 0);
    EXPECT_FALSE(w.letzteSuchbegriffe_speichern);
    // Showing the last search terms starts switched on although saving them starts switched off,
    // so the two flags must not be treated as one.
    EXPECT_TRUE(w.letzteSuchbegriffe_anzeigen);
    EXPECT_FALSE(w.callfett);
    for (bool b : w.Rechts_Expertenmodus)
        EXPECT_FALSE(b);
    EXPECT_EQ(w.Rechts_MinMax, 0);
}

TEST(Setups, EigeneDatenLeerUndBackupDefaults)
{
    ToSetups s;
    const ToSetupEigDaten &e = *s.getEigDaten();
    for (const QString *t :
         {&e.EigLoc,     &e.Name_,      &e.VRufzeichen, &e.VName,      &e.VStrasse,
          &e.VOrt,       &e.VLand,      &e.VDOK,        &e.VWAZ,       &e.VITU,
          &e.VEMail,     &e.Vwww,       &e.VDIDAridida, &e.VExCall1,   &e.VExCall2,
          &e.VExCall3,   &e.VExCall4,   &e.VMitglied1,  &e.VMitglied2, &e.VMitglied3,
          &e.VMitglied4, &e.VMitglied5, &e.VStation1,   &e.VStation2,  &e.VStation3})
        EXPECT_TRUE(t->isEmpty());

    const ToSetupBackup &b = *s.getBackup();
    // Automatic backup and its question start switched on, in contrast to the three flags checked
    // next and the ten scheduled slots, which are all zero.
    EXPECT_TRUE(b.Autobackup);
    EXPECT_TRUE(b.nAutobackupFrage);
    EXPECT_FALSE(b.BackupautoPacken || b.Autobackhinweis_Wochentage ||
                 b.BackupautoUnterverzeichnis);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(b.BackupZeitsteuerungLDate[i], 0);
        EXPECT_EQ(b.BackupPacken[i] | b.BackupUnterverzeichnis[i] |
                      b.BackupVerzeichnisseloeschen[i] | b.BackupZeitsteuerung[i],
                  0);
    }
}

// ResetLayout also reaches outside its own section: it sets the designer background in Labels.
// After construction that field is 0 instead, so a caller that resets the layout alone changes a
// label setting too.
TEST(Setups, ResetLayoutAlleinSetztDesignerHintergrund)
{
    ToSetups s;
    s.Layout.FontName = QStringLiteral("Arial");
    s.Layout.MenueColor_gc = 1;
    s.ResetLayout();
    EXPECT_EQ(s.Layout.FontName, QStringLiteral("Segoe UI"));
    EXPECT_EQ(s.Layout.MenueColor_gc, 0xFF0000u);
    EXPECT_EQ(s.Labels.meHGFarbe_gc, 0x02D0F0FFu);
}

TEST(Setups, ResetSetupAllgLaesstAllgemeinenTeil)
{
    ToSetups s;
    // Both values differ from the constructed ones (false and 0), so their survival cannot be
    // confused with a reset to the defaults.
    s.SetupAllg.initialisiert = true;
    s.SetupAllg.setupid = 7;
    s.QSL.QSLart[0] = QStringLiteral("X");
    s.Backup.Autobackup = false;
    s.ResetSetupAllg();
    EXPECT_TRUE(s.SetupAllg.initialisiert);
    EXPECT_EQ(s.SetupAllg.setupid, 7);
    EXPECT_EQ(s.QSL.QSLart[0], QStringLiteral("Papier"));
    EXPECT_TRUE(s.Backup.Autobackup);
}

TEST(Setups, NachtschemaVX7HatFesteThemenFarben)
{
    ToSetups s;
    // InitThemenFarben picks the colours by FarbschemaIntern, so the scheme has to be set before
    // the call.
    s.Layout.FarbschemaIntern = eFarbschemaNachtVX7;
    s.InitThemenFarben();
    EXPECT_EQ(s.Layout.ColorQSO, (std::array<ColorRef, 3>{0x00CCFF, 0x48DEFD, 0x73EDFD}));
    EXPECT_EQ(s.Layout.ColorQSL, (std::array<ColorRef, 3>{0x0088FF, 0x41ACFD, 0x75CDFC}));
    // Here the triple is fixed and not derived: the lightness factors would have turned 0x8C8C8C
    // into 0xB6B6B6 and 0xE0E0E0, but all three entries stay equal.
    EXPECT_EQ(s.Layout.ColorWeitere, (std::array<ColorRef, 3>{0x8C8C8C, 0x8C8C8C, 0x8C8C8C}));
}

TEST(Setups, SetErsetztAbschnittAlsKopie)
{
    ToSetups s;
    ToSetupLayout l = *s.getLayout();
    l.FontName = QStringLiteral("Arial");
    s.setLayout(l);
    // These edits come after setLayout. If the object kept a reference to l, "Courier New" and 20
    // would show up below.
    l.FontName = QStringLiteral("Courier New");
    l.FontSize = 20;
    EXPECT_EQ(s.getLayout()->FontName, QStringLiteral("Arial"));
    EXPECT_EQ(s.getLayout()->FontSize, 9);
}

TEST(Setups, Hintergrundfarbe)
{
    ToSetups s;
    EXPECT_EQ(s.HintergrundColor_gc(0), 0xFFFFFFu);
    s.Layout.HintergrundStd_gc = 0;
    // A stored 0 counts as no choice and reads as white, so this method does not return black for
    // it.
    EXPECT_EQ(s.HintergrundColor_gc(0), 0xFFFFFFu);
    s.Layout.HintergrundStd_gc = 0x123456;
    s.Layout.FarbschemaIntern = eFarbschemaNachtVX5; // the classic path ignores the scheme
    EXPECT_EQ(s.HintergrundColor_gc(0), 0x123456u);

    // Setting stores by the active scheme.
    struct Fall
    {
        enumFarbschema schema;
        // A pointer to member lets the table name the field that each scheme must write; it is
        // applied to a different object in each round.
        ColorRef ToSetupLayout::*feld;
    } faelle[] = {{eFarbschemaStd, &ToSetupLayout::HintergrundStd_gc},
                  {eFarbschemaBuntVX7, &ToSetupLayout::HintergrundStd_gc},
                  {eFarbschemaNachtVX5, &ToSetupLayout::HintergrundNacht_gc},
                  {eFarbschemaNachtVX7, &ToSetupLayout::HintergrundNacht_gc},
                  {eFarbschemaKontrastVX5, &ToSetupLayout::HintergrundWin10_gc},
                  {eFarbschemaKontrastVX7, &ToSetupLayout::HintergrundWin10_gc}};
    for (const Fall &f : faelle) {
        // A new object for each case keeps a colour stored by an earlier one from satisfying the
        // check.
        ToSetups t;
        t.Layout.FarbschemaIntern = f.schema;
        t.SetHintergrundColor_gc(0xABCDEF);
        EXPECT_EQ(t.Layout.*f.feld, 0xABCDEFu) << int(f.schema);
    }
}

TEST(Setups, HintergrundfarbeDerModernenGeneration)
{
    ToSetups s;
    // This is a built-in colour: the stored HintergrundStd_gc is 0xFFFFFF at this point and is not
    // what comes back. The night and contrast fields are still 0, so those schemes give built-in
    // colours too.
    EXPECT_EQ(s.HintergrundColorModern_gc(eFarbschemaBuntVX5), 0xBEBDBBu);
    EXPECT_EQ(s.HintergrundColorModern_gc(eFarbschemaKontrastVX7), 0xD57500u);
    EXPECT_EQ(s.HintergrundColorModern_gc(eFarbschemaNachtVX5), 0x181103u);
    EXPECT_EQ(s.HintergrundColorModern_gc(eFarbschemaNachtVX7), 0x281C1Cu);
    // 0x181103 is the built-in colour of the VX5 night scheme. Found in the field, it does not
    // count as the user's choice, so VX7 still answers with its own 0x281C1C. Another value, such
    // as 0x010203 below, does win.
    s.Layout.HintergrundNacht_gc = 0x181103;
    EXPECT_EQ(s.HintergrundColorModern_gc(eFarbschemaNachtVX7), 0x281C1Cu);
    s.Layout.HintergrundNacht_gc = 0x010203;
    s.Layout.HintergrundWin10_gc = 0x040506;
    EXPECT_EQ(s.HintergrundColorModern_gc(eFarbschemaNachtVX7), 0x010203u);
    EXPECT_EQ(s.HintergrundColorModern_gc(eFarbschemaKontrastVX5), 0x040506u);
    s.Layout.FarbschemaIntern = eFarbschemaKontrastVX7;
    // Argument 0 means the active scheme, here the contrast one, so the stored contrast colour is
    // returned.
    EXPECT_EQ(s.HintergrundColorModern_gc(0), 0x040506u);
}

TEST(Setups, RufzeichenUndSchalter)
{
    ToSetups s;
    s.GlobCall_ = QStringLiteral("  DL1ABC/P  ");
    EXPECT_EQ(s.GetGlobCall(false, false), QStringLiteral("DL1ABC/P"));
    // With the second argument true the call can serve as part of a file name: '/', '\' and ':'
    // each become '_'. The outer blanks are removed in either form.
    EXPECT_EQ(s.GetGlobCall(true, true), QStringLiteral("DL1ABC_P"));
    s.GlobCall_ = QStringLiteral("A\\B:C");
    EXPECT_EQ(s.GetGlobCall(false, true), QStringLiteral("A_B_C"));
    // These switches stay off whether the call is empty, plain or has a suffix.
    for (const char *call : {"", "DL1ABC", "DK0XYZ/MM"}) {
        s.GlobCall_ = QString::fromLatin1(call);
        EXPECT_FALSE(s.VX7Erlaubt());
        EXPECT_FALSE(s.preloadserlaubt());
        EXPECT_FALSE(s.preloadschecked());
        EXPECT_FALSE(s.keinflackern());
    }
    // With this setting both functions return the text as typed, including mixed case.
    s.Weitere.GrossKlein = 1;
    EXPECT_EQ(s.FuncGrossKlein(QStringLiteral("dl1Abc")), QStringLiteral("dl1Abc"));
    EXPECT_EQ(s.FuncGrossKleinPrim(QStringLiteral("xY"), 3), QStringLiteral("xY"));
}

TEST(Setups, DomainNachHttpsSchalter)
{
    ToSetups s;
    EXPECT_TRUE(s.DomainHTTPS(true).startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(s.DomainHTTPS(false).startsWith(QStringLiteral("http://")));
    s.Extern.Web.https_alle = false;
    // https_alle overrides the arguments: once it is off, even a call with both set to true gets
    // the http form.
    EXPECT_TRUE(s.DomainHTTPS(true, true).startsWith(QStringLiteral("http://")));
    // The domain comes without a trailing slash, so whoever appends a path has to supply the
    // separator.
    EXPECT_FALSE(s.DomainHTTPS(true).endsWith(QLatin1Char('/')));
}

// ControlweicheFuerVX7 accepts a pointer to this local type, so it works by member names and not
// by a base class. The names eSuchFeld and GetDBControl must therefore match what it uses.
struct BrowAttrappe
{
    QWidget *eSuchFeld = nullptr;
    QWidget *grid = nullptr;
    QWidget *GetDBControl() const { return grid; }
};

TEST(Setups, ControlweicheWaehltSuchfeldAusserImBlindenmodus)
{
    // QWidget objects can be constructed only once a QApplication exists.
    QWidget such, grid;
    BrowAttrappe b{&such, &grid};
    ToSetups s;
    EXPECT_EQ(s.ControlweicheFuerVX7(&b), &such);
    s.Layout.Blinde = true;
    EXPECT_EQ(s.ControlweicheFuerVX7(&b), &grid);
}

TEST(Setups, ModulStartUndStop)
{
    // An object left over from elsewhere would make the rest meaningless, so the test stops here.
    // The second ASSERT guards the dereference that follows it.
    ASSERT_EQ(oSetups, nullptr);
    qddata::startSetups();
    ASSERT_NE(oSetups, nullptr);
    EXPECT_EQ(oSetups->getLayout()->FontSize, 9);
    qddata::stopSetups();
    // Stopping must also clear the pointer, so that later null checks work and the module can be
    // started again.
    EXPECT_EQ(oSetups, nullptr);
}

} // namespace

} // namespace osetups_test
