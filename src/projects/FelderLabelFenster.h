/*
 * Ties accessor names to byte places inside the stored project records. A list row pairs a getter
 * and setter with one FeldDef, whose offset slots stand for the record shapes (project,
 * evaluation, label, note, input file), -1 marking a shape without that field. Expanding a list
 * with a different X gives another table from the same offsets. The offsets are a stored layout: a
 * Text of width n takes n + 1 bytes, as _Etikette, width 30 at 40, runs up to _Karte at 71. In
 * QDLF_LISTEN the lists lie 52 and 104 bytes apart, the sizes of TarrByteMaxDBBlock and
 * TarrSmallIntMaxDBBlock.
 */
#pragma once
// Label, evaluation, window and log-entry settings of project rows: the types their accessors
// use and the field lists from which FelderLabelFenster.inc generates the accessors.
//
// A list entry is X(form, getter, setter, def): form names the accessor shape (see
// FelderLabelFenster.inc), def is a qdprojects::FeldDef expression built with the QDLF_DEF
// family below. The lists are plain macros, expanded inside the row class (accessors), in
// FelderLabelFenster.cpp and in tests.
#include <array>
#include <cstdint>

// E-mail kinds of a label (EMailTyp).
enum : uint8_t { kEMailKein = 0, kEMailNurText = 1, kEMailRueckseite = 2, kEMailZweiBilder = 3 };

// Entry layouts of the logbook program's QSO entry window.
enum enumLELayoutMode : uint8_t {
    // The values 0, 1 and 2 follow the order of the offset columns in QDLF_MODUS_FELDER (Std,
    // Papier, XPress), so keep the numbering and the columns in the same order. For
    // LEAnzeigeUnten2 the standard layout has its byte at 12236, the paper layout at 14271 and the
    // XPress layout at 14272. Swapping two enumerators or two columns would make one layout show
    // the stored choice of another.
    eLELayoutStd = 0,
    // The Papier place of a setting cannot be computed from its Std place. LEAnzeigeUnten1 has
    // them at 4836 and 14268, which is 9432 bytes apart, while externauto has them at 14128 and
    // 14265, only 137 apart. Each row therefore has to name its three offsets in full. The
    // splitter arrays of QDLF_SPLITTER differ from this: they have one offset each and a key text,
    // with no column per layout.
    eLELayoutPapier = 1,
    // In each row of QDLF_MODUS_FELDER the XPress byte directly follows the Papier byte, as 14268
    // and 14269 for LEAnzeigeUnten1. A value therefore has exactly one byte, whether its form is
    // PANE, FLAG or BYTE, and a wider type would make the Papier value run into the XPress one.
    // Only LEFenstereng has its Std byte next to them as well, at 14629 before 14630 and 14631.
    eLELayoutXPress = 2,
};

// Panes of the entry window.
enum enumLEFenster : uint8_t {
    // This value covers two cases: a pane position that was left empty, and a stored byte that
    // Byte2LEFenster cannot match to a pane. Code that receives efNone cannot tell them apart and
    // has to look at the raw byte if the difference matters.
    efNone = 0,
    // The five PANE rows of QDLF_MODUS_FELDER hold one of these values for each layout:
    // LEAnzeigeUnten1 to 3 and LEAnzeigerechts1 and 2. With three layouts that makes 15 record
    // bytes, each independent of the others. Nothing in the lists stops the same pane from being
    // stored in two positions, so code that needs distinct panes has to check this itself.
    efEingabe = 1,
    efLog = 2,
    efRunde = 3,
    efWeitere = 4,
    efCluster = 5,
    efStat = 6,
    efSat = 7,
    efKarte = 8,
    efQuickCheck = 9,
    efSchnelleingabe = 10,
    // The two browser panes have values of their own, so a stored choice also records which of the
    // two was meant. Merging them into one value would lose that.
    efWebBrowserHaupt1 = 11,
    // The highest value in use. The underlying type is fixed to uint8_t, so the language lets a
    // cast turn a byte such as 200 into this enum although no enumerator has that value; go
    // through Byte2LEFenster to get a named pane. A new pane should take a fresh number here and
    // be added to both conversion functions, since a byte that the reader does not know comes back
    // as efNone.
    efWebBrowserHaupt2 = 12,
};

using TarrByteMaxDBBlock = std::array<uint8_t, 52>;
using TarrSmallIntMaxDBBlock = std::array<int16_t, 52>;
using TLabelBlock = std::array<uint8_t, 60000>;

// Stored byte of a pane choice and back (bytes without a pane read as efNone).
uint8_t LEFenster2byte(enumLEFenster f);
// Reading and writing back is not neutral for unknown content. A byte without a pane becomes
// efNone here, and storing that result through LEFenster2byte writes the byte of efNone, so the
// old content is gone. Code that only wants to carry a record along should copy the bytes and
// leave this pair out of it. The two functions have to stay inverse to each other for each named
// pane, or a saved window arrangement would come back changed.
enumLEFenster Byte2LEFenster(uint8_t b);

// --- Field definitions
#define QDLF_DEF(oP, oA, oL, oN, oE, A, br, arten, neg)                                            \
    (qdprojects::FeldDef{.ofsProject = (oP),                                                       \
                         .ofsAuswertung = (oA),                                                    \
                         .ofsLabel = (oL),                                                         \
                         .ofsNotiz = (oN),                                                         \
                         .ofsEingabe = (oE),                                                       \
                         .art = qdprojects::FeldArt::A,                                            \
                         .breite = (br),                                                           \
                         .lesen = (arten),                                                         \
                         .schreiben = (arten),                                                     \
                         .negiert = (neg)})
// Label kinds 3-7 (TRecLabel).
#define QDLF_LABEL(o, A, br) QDLF_DEF(-1, -1, o, -1, -1, A, br, qdprojects::kLabelArten, false)
// Evaluation kind 2 (TAuswertung).
#define QDLF_AUSW(o, A, br) QDLF_DEF(-1, o, -1, -1, -1, A, br, qdprojects::kAuswertungArt, false)
// Project kinds 0 and 12 (TRecProject); QDLF_PROJN for a negated flag.
#define QDLF_PROJ(o, A, br) QDLF_DEF(o, -1, -1, -1, -1, A, br, qdprojects::kProjectArten, false)
// No width argument, because a flag has none and the definition passes 0. The last argument of
// QDLF_DEF is what differs from QDLF_PROJ: it marks the stored flag as the opposite of what the
// accessor deals in. LEScaleFelder, LEScaleListe and LEScaleAndere at 14387 to 14389 use this
// form, but LEScaleSpeichern, directly behind them at 14390, is a plain QDLF_PROJ flag. Code that
// looks at the raw bytes must therefore treat the fourth one differently, and moving a field
// between the two macros would invert the settings already stored.
#define QDLF_PROJN(o, A) QDLF_DEF(o, -1, -1, -1, -1, A, 0, qdprojects::kProjectArten, true)
// Project kind 0 only.
#define QDLF_PROJ0(o, A) QDLF_DEF(o, -1, -1, -1, -1, A, 0, projectBit(eProjectProject), false)
// A field of the log settings block at offset x of the block: project kinds 0 and 12,
// evaluation, label kind 3 only, input file.
#define QDLF_LL(x, A, br)                                                                          \
    QDLF_DEF(29 + (x), 505 + (x), 102 + (x), -1, 29 + (x), A, br,                                  \
             enumsetProject(qdprojects::kProjectArten | qdprojects::kAuswertungArt |               \
                            projectBit(eProjectLabel) | qdprojects::kEingabeArt),                  \
             false)

// --- Plain fields
// Label rows; the three numbers also of project rows; the note reference also of evaluations.
#define QDLF_LABEL_FELDER(X)                                                                       \
    X(TEXT, Gruppe, setGruppe, QDLF_LABEL(8, Text, 10))                                            \
    X(TEXT, _Etikette, set_Etikette, QDLF_LABEL(40, Text, 30))                                     \
    X(TEXT, _Karte, set_Karte, QDLF_LABEL(71, Text, 30))                                           \
    X(INT, LBlockgroesse, setLBlockgroesse,                                                        \
      QDLF_DEF(3102, -1, 3175, -1, -1, Integer, 0,                                                 \
               enumsetProject(qdprojects::kProjectArten | qdprojects::kLabelArten), false))        \
    X(INT, DSAnzahl, setDSAnzahl,                                                                  \
      QDLF_DEF(3106, -1, 3179, -1, -1, Integer, 0,                                                 \
               enumsetProject(qdprojects::kProjectArten | qdprojects::kLabelArten), false))        \
    X(INT, lfdNummer, setlfdNummer,                                                                \
      QDLF_DEF(3110, -1, 3183, -1, -1, Integer, 0,                                                 \
               enumsetProject(qdprojects::kProjectArten | qdprojects::kLabelArten), false))        \
    X(BYTE, ausricht, setausricht, QDLF_LABEL(3187, Byte, 0))                                      \
    X(BOOL, BestaetigungJeder, setBestaetigungJeder, QDLF_LABEL(3188, ByteBool, 0))                \
    X(BOOL, druckorient, setdruckorient, QDLF_LABEL(3189, ByteBool, 0))                            \
    X(SMALL, druckqualitaet, setdruckqualitaet, QDLF_LABEL(3190, SmallInt, 0))                     \
    X(SMALL, papiergroesse, setpapiergroesse, QDLF_LABEL(3192, SmallInt, 0))                       \
    X(REAL, vhoehe, setvhoehe, QDLF_LABEL(3194, Double, 0))                                        \
    X(REAL, vbreite, setvbreite, QDLF_LABEL(3202, Double, 0))                                      \
    X(INT, RefNotiz, setRefNotiz,                                                                  \
      QDLF_DEF(-1, 220, 3210, -1, -1, Integer, 0,                                                  \
               enumsetProject(qdprojects::kAuswertungArt | qdprojects::kLabelArten), false))       \
    X(SMALL, schacht, setschacht, QDLF_LABEL(3216, SmallInt, 0))                                   \
    X(BOOL, benutzerformat, setbenutzerformat, QDLF_LABEL(3234, ByteBool, 0))                      \
    X(BOOL, nqd3kompatibel, setnqd3kompatibel, QDLF_LABEL(3235, ByteBool, 0))                      \
    X(BOOL, BestaetigungErster, setBestaetigungErster, QDLF_LABEL(3236, ByteBool, 0))              \
    X(BOOL, nichtanzeigen, setnichtanzeigen, QDLF_LABEL(3237, ByteBool, 0))                        \
    X(SMALL, yresolution, setyresolution, QDLF_LABEL(3238, SmallInt, 0))                           \
    X(BOOL, einedruckdatei, seteinedruckdatei, QDLF_LABEL(3240, ByteBool, 0))                      \
    X(BYTE, EMailTyp, setEMailTyp, QDLF_LABEL(3241, Byte, 0))                                      \
    X(BYTE, EMailBildgroesse, setEMailBildgroesse, QDLF_LABEL(3242, Byte, 0))                      \
    X(BYTE, EMailBildtyp, setEMailBildtyp, QDLF_LABEL(3243, Byte, 0))                              \
    X(BYTE, EMailBildqualitaet, setEMailBildqualitaet, QDLF_LABEL(3244, Byte, 0))                  \
    X(TEXT, EMailBetreff, setEMailBetreff, QDLF_LABEL(3245, Text, 30))                             \
    X(BYTE, EMailFeld, setEMailFeld, QDLF_LABEL(3276, Byte, 0))                                    \
    X(BYTE, nEMailSpeichern, setnEMailSpeichern, QDLF_LABEL(3277, Byte, 0))                        \
    X(BYTE, nEMailAbfrage, setnEMailAbfrage, QDLF_LABEL(3278, Byte, 0))                            \
    X(BYTE, nEMailDialog, setnEMailDialog, QDLF_LABEL(3279, Byte, 0))                              \
    X(BYTE, EMailspeichernkeineMail, setEMailspeichernkeineMail, QDLF_LABEL(3280, Byte, 0))        \
    X(BYTE, EMailgroesse, setEMailGroesse, QDLF_LABEL(3281, Byte, 0))                              \
    X(SHORT, VersatzH, SetVersatzH, QDLF_LABEL(3297, ShortInt, 0))                                 \
    X(SHORT, VersatzV, SetVersatzV, QDLF_LABEL(3298, ShortInt, 0))                                 \
    X(BYTE, EMailOrdner, setEMailOrdner, QDLF_LABEL(3300, Byte, 0))

// Evaluation rows, the shortcuts into the log settings block and the input file's flag.
#define QDLF_AUSW_FELDER(X)                                                                        \
    X(INT, RefFilterOrig, setRefFilterOrig, QDLF_AUSW(210, Integer, 0))                            \
    X(INT, RefLBProject, setRefLBProject, QDLF_AUSW(214, Integer, 0))                              \
    X(CHAR, Mark, setMark, QDLF_AUSW(218, AnsiChar, 0))                                            \
    X(CHAR, Kennz, setKennz, QDLF_AUSW(219, AnsiChar, 0))                                          \
    X(CHAR, FilterEig, setFilterEig, QDLF_AUSW(224, AnsiChar, 0))                                  \
    X(INT, VorauswahlAnzahl, setVorauswahlAnzahl, QDLF_AUSW(485, Integer, 0))                      \
    X(INT, AuswahlAnzahl, setAuswahlAnzahl, QDLF_AUSW(489, Integer, 0))                            \
    X(INT, EingereichtAnzahl, setEingereichtAnzahl, QDLF_AUSW(493, Integer, 0))                    \
    X(INT, BestaetigtAnzahl, setBestaetigtAnzahl, QDLF_AUSW(497, Integer, 0))                      \
    X(INT, GesperrtAnzahl, setGesperrtAnzahl, QDLF_AUSW(501, Integer, 0))                          \
    X(BYTE, VorauswahlAktSchluessel, setVorauswahlAktSchluessel, QDLF_AUSW(9578, Byte, 0))         \
    X(BYTE, AuswahlAktSchluessel, setAuswahlAktSchluessel, QDLF_AUSW(9579, Byte, 0))               \
    X(BYTE, EingereichtAktSchluessel, setEingereichtAktSchluessel, QDLF_AUSW(9580, Byte, 0))       \
    X(BYTE, BestaetigtAktSchluessel, setBestaetigtAktSchluessel, QDLF_AUSW(9581, Byte, 0))         \
    X(BYTE, GesperrtAktSchluessel, setGesperrtAktSchluessel, QDLF_AUSW(9582, Byte, 0))             \
    X(BOOL, checkQSOLE_schnell, setcheckQSOLE_schnell, QDLF_AUSW(10361, ByteBool, 0))              \
    X(BYTE, Ergebnis, setErgebnis, QDLF_AUSW(10362, Byte, 0))                                      \
    X(TEXT, DName, setDName, QDLF_AUSW(10363, Text, 100))                                          \
    X(TEXT, DMName, setDMName, QDLF_AUSW(10464, Text, 100))                                        \
    X(TEXT, DMStrasse, setDMStrasse, QDLF_AUSW(10565, Text, 100))                                  \
    X(TEXT, DMOrt, setDMOrt, QDLF_AUSW(10666, Text, 100))                                          \
    X(ROHBOOL, DLinien, setDLinien, QDLF_AUSW(10767, Boolean, 0))                                  \
    X(ROHBOOL, DSchriftart, setDSchriftart, QDLF_AUSW(10768, Boolean, 0))                          \
    X(ROHBOOL, DGCR, setDGCR, QDLF_AUSW(10769, Boolean, 0))                                        \
    X(BYTE, DBereich, setDBereich, QDLF_AUSW(10770, Byte, 0))                                      \
    X(INT, DBereichVon, setDBereichVon, QDLF_AUSW(10771, Integer, 0))                              \
    X(INT, DBereichBis, setDBereichBis, QDLF_AUSW(10775, Integer, 0))                              \
    X(BOOL, checkQSOLE_voll, setcheckQSOLE_voll, QDLF_AUSW(12107, ByteBool, 0))                    \
    X(GETTEXT, ImportDatei, -, QDLF_LL(0, Text, 255))                                              \
    X(GETBYTE, DateiTyp, -, QDLF_LL(1984, Byte, 0))                                                \
    X(GETTEXT, LogbuchProgramm, -, QDLF_LL(2104, Text, 20))                                        \
    X(INT, QSOAnzahl, setQSOAnzahl, QDLF_LL(2125, Integer, 0))                                     \
    X(INT, LogbuchAnzahl, setLogbuchAnzahl, QDLF_LL(2129, Integer, 0))                             \
    X(BOOL, AutoCheck, setAutoCheck,                                                               \
      QDLF_DEF(-1, -1, -1, -1, 3102, ByteBool, 0, qdprojects::kEingabeArt, false))

// Window and log-entry settings of project rows.
#define QDLF_FENSTER_FELDER(X)                                                                     \
    X(INT, stabposx, setStabposx, QDLF_PROJ(3146, Integer, 0))                                     \
    X(INT, stabposy, setStabposy, QDLF_PROJ(3150, Integer, 0))                                     \
    X(INT, stab2posx, setStab2posx, QDLF_PROJ(3154, Integer, 0))                                   \
    X(INT, stab2posy, setStab2posy, QDLF_PROJ(3158, Integer, 0))                                   \
    X(BYTE, stab2page, setStab2page, QDLF_PROJ(3162, Byte, 0))                                     \
    X(INT, stab3posx, setStab3posx, QDLF_PROJ(3163, Integer, 0))                                   \
    X(INT, stab3posy, setStab3posy, QDLF_PROJ(3167, Integer, 0))                                   \
    X(BOOL, QSOFelderFavoritenTexthint, setQSOFelderFavoritenTexthint, QDLF_PROJ0(4777, ByteBool)) \
    X(BOOL, QSOFelderFavoritenInfoUnten, setQSOFelderFavoritenInfounten,                           \
      QDLF_PROJ0(4781, ByteBool))                                                                  \
    X(BYTE, LEbtnKlein, setLEbtnKlein, QDLF_PROJ(4838, Byte, 0))                                   \
    X(BOOL, abgleichnachimport, setAbgleichnachimport, QDLF_PROJ(4877, ByteBool, 0))               \
    X(TEXT, andereLogVorgabe, setAndereLogVorgabe, QDLF_PROJ(11198, Text, 30))                     \
    X(INT, weitDatenleft, setWeitDatenleft, QDLF_PROJ(11433, Integer, 0))                          \
    X(INT, weitDatentop, setWeitDatentop, QDLF_PROJ(11437, Integer, 0))                            \
    X(INT, letop, setLETop, QDLF_PROJ(12471, Integer, 0))                                          \
    X(INT, leleft, setLELeft, QDLF_PROJ(12475, Integer, 0))                                        \
    X(INT, leletztelfdnr, setleLetztelfdnr, QDLF_PROJ(12482, Integer, 0))                          \
    X(BOOL, splittervh_rechts, setSplittervh_rechts, QDLF_PROJ(12837, ByteBool, 0))                \
    X(INT, lewidth, setLEWidth, QDLF_PROJ(14189, Integer, 0))                                      \
    X(TEXT, letzteletempremarks, setLetzteletempremarks, QDLF_PROJ(14292, Text, 20))               \
    X(BOOL, LEScaleFelder, setLEScaleFelder, QDLF_PROJN(14387, ByteBool))                          \
    X(BOOL, LEScaleListe, setLEScaleListe, QDLF_PROJN(14388, ByteBool))                            \
    X(BOOL, LEScaleAndere, setLEScaleAndere, QDLF_PROJN(14389, ByteBool))                          \
    X(BOOL, LEScaleSpeichern, setLEScaleSpeichern, QDLF_PROJ(14390, ByteBool, 0))

// --- One value per entry layout: X(form, getter, setter, Std, Papier, XPress offsets)
#define QDLF_MODUS_FELDER(X)                                                                       \
    X(PANE, LEAnzeigeUnten1, setLEAnzeigeUnten1, 4836, 14268, 14269)                               \
    X(PANE, LEAnzeigeUnten2, setLEAnzeigeUnten2, 12236, 14271, 14272)                              \
    X(PANE, LEAnzeigeUnten3, setLEAnzeigeUnten3, 12715, 14274, 14275)                              \
    X(PANE, LEAnzeigerechts1, setLEAnzeigerechts1, 12237, 14277, 14278)                            \
    X(PANE, LEAnzeigerechts2, setLEAnzeigerechts2, 12716, 14280, 14281)                            \
    X(FLAG, splittervh_unten, setSplittervh_unten, 12438, 14283, 14284)                            \
    X(FLAG, LEEingabeunten, setLEEingabeunten, 14262, 14286, 14287)                                \
    X(FLAG, LEFenstereng, setLEFenstereng, 14629, 14630, 14631)                                    \
    X(BYTE, externauto, setexternauto, 14128, 14265, 14266)                                        \
    X(BYTE, externclusternichtschliessen, setexternclusternichtschliessen, 14260, 14289, 14290)

// --- Splitter arrays of 20 positions: X(getter, setter, offset, key text)
#define QDLF_SPLITTER(X)                                                                           \
    X(getSplitterrechts1, setsplitterrechts1, 12238, "sr1")                                        \
    X(getsplitterunten1, setsplitterunten1, 12278, "su1")                                          \
    X(getsplitterunten2, setsplitterunten2, 12318, "su2")                                          \
    X(getsplitteruntenv1, setsplitteruntenv1, 12358, "suv1")                                       \
    X(getsplitteruntenv2, setsplitteruntenv2, 12398, "suv2")                                       \
    X(getSplitterrechts2, setsplitterrechts2, 12717, "sr2")                                        \
    X(getsplitterunten3, setsplitterunten3, 12757, "su3")                                          \
    X(getsplitteruntenv3, setsplitteruntenv3, 12797, "suv3")                                       \
    X(getSplitterrechtsv1, setsplitterrechtsv1, 12838, "srv1")                                     \
    X(getSplitterrechtsv2, setsplitterrechtsv2, 12878, "srv2")

// --- The five QSO lists of an evaluation: X(list, column order offset, column widths offset)
#define QDLF_LISTEN(X)                                                                             \
    X(Vorauswahl, 225, 9583)                                                                       \
    X(Auswahl, 277, 9687)                                                                          \
    X(Eingereicht, 329, 9791)                                                                      \
    X(Bestaetigt, 381, 9895)                                                                       \
    X(Gesperrt, 433, 9999)
