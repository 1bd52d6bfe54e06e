/*
 * Describes one element of the pane as a plain record, with enumerations for its place, value
 * type, control kind, text role and layout. The owner form declares a list of these records, and
 * the builder picks a control by Feldtyp and refines texts and column counts by Feldattribut.
 * Erstellt marks a record whose turn in the build is over, and an unchanged list inherits these
 * marks by position, so the order of the records matters. The second record holds plain data for
 * the list of last settings and the search result.
 */
#pragma once
// Element record and enumerations of the right-hand pane.
#include "base/LayoutTypen.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

class QObject;

using TNotifyEvent = std::function<void(QObject *sender)>;

enum enumRechtsCtrlWo : int32_t {
    eRechtsCtrlEinstellungenOben,
    eRechtsCtrlEinstellungenMitte,
    eRechtsCtrlEinstellungenUnten,
    eRechtsCtrlHilfeOben,
    eRechtsCtrlHilfeUnten,
    eRechtsCtrlInfosOben,
    eRechtsCtrlInfosUnten,
};

enum enumRechtsCtrlType : int32_t {
    eRechtsCtrlbyte,
    eRechtsCtrlInteger,
    eRechtsCtrlLongint,
    eRechtsCtrlShortString,
    eRechtsCtrlString,
    eRechtsCtrlColor,
    eRechtsCtrlReal,
    eRechtsCtrlSingle,
    eRechtsCtrlDouble,
    eRechtsCtrlChar,
    eRechtsCtrlAnsiChar,
    eRechtsCtrlAnsistring,
    eRechtsCtrlBoolean,
    eRechtsCtrlBitmap,
};

// The ordinals are stored in the extra-field text of group and chapter buttons.
enum enumRechtsCtrlFeldTyp : int32_t {
    eRechtsCtrlFeldtypNone = 0,
    eRechtsCtrlCheckbox = 1,
    eRechtsCtrlChecklistBox = 2,
    eRechtsCtrlRadiobutton = 3,
    eRechtsCtrlRadiogroup = 4,
    eRechtsCtrlEdit = 5,
    eRechtsCtrlLabelEdit = 6,
    eRechtsCtrlMemo = 7,
    eRechtsCtrlLabel = 8,
    eRechtsCtrlSwitch = 9,
    eRechtsCtrlLabelSwitch = 10,
    eRechtsCtrlComboedit = 11,
    eRechtsCtrlLabelComboedit = 12,
    eRechtsCtrlComboauswahl = 13,
    eRechtsCtrlLabelComboauswahl = 14,
    eRechtsCtrlLabelCheckbox = 15,
    eRechtsCtrlDatum = 16,
    eRechtsCtrlLabelDatum = 17,
    eRechtsCtrlPanel = 18,
    eRechtsCtrlBtn = 19,
    eRechtsCtrlLink = 20,
    eRechtsCtrlFarbfeld = 21,
    eRechtsCtrlSchriftfeld = 22,
    eRechtsCtrlLabelChecklistBox = 23,
    eRechtsCtrlDoppelListBox = 24,
    eRechtsCtrlEditgrid = 25,
    eRechtsCtrlLabelListBox = 26,
    eRechtsCtrlChecklistGrid = 27,
    eRechtsCtrlLabelRadiogroup = 28,
    eRechtsCtrlImage = 29,
    eRechtsCtrlVirtImage = 30,
    eRechtsCtrlQSOFensteraufteilung = 31,
    eRechtsCtrlControlList = 32,
    eRechtsCtrlListBox = 33,
    eRechtsCtrlSucheEdit = 34,
};

// The two enumeration roles also reduce lists and radio groups to one column by default; the other
// values chiefly steer how a text label looks.
enum enumRechtsCtrlFeldAttribut : int32_t {
    eRechtsCtrlFeldAttributNone = 0,
    eRechtsCtrlGruppe = 1,
    eRechtsCtrlGruppeBtn = 2,
    eRechtsCtrlEndGruppe = 3,
    eRechtsCtrlKapitel = 4,
    eRechtsCtrlKapitelBtn = 5,
    eRechtsCtrlUeberschrift = 6,
    eRechtsCtrlInternLink = 7,
    eRechtsCtrlAbsatz = 8,
    eRechtsCtrlBedeutend = 9,
    eRechtsCtrlStd = 10,
    eRechtsCtrlAufzaehlungLinks = 11,
    eRechtsCtrlAufzaehlungRechts = 12,
    eRechtsCtrlAnmerkung = 13,
    eRechtsCtrlGruppeLink = 14,
};

enum enumRechtsCtrlLayout : int32_t {
    eRechtsCtrlLayoutStd,
    eRechtsCtrlLayout2,
    eRechtsCtrlLayout3,
    eRechtsCtrlLayout4,
};

// One element of the pane. Copies are deep (the grid values included).
struct TRechtsCtrlRec
{
    enumRechtsCtrlWo wo = eRechtsCtrlEinstellungenOben;
    // Copying the record copies this address, so both records refer to the same target.
    void *varpointer = nullptr;
    enumRechtsCtrlType vartype = eRechtsCtrlbyte;
    int32_t maxlaenge = 0;
    enumRechtsCtrlFeldTyp Feldtyp = eRechtsCtrlFeldtypNone;
    QString Caption;
    QString CaptionKurz;
    enumRechtsCtrlLayout Layout = eRechtsCtrlLayoutStd;
    enumRechtsCtrlFeldAttribut Feldattribut = eRechtsCtrlFeldAttributNone;
    bool enabled = false;
    bool visible = false;
    // Empty by default. Calling an empty std::function throws, so test it first.
    TNotifyEvent OnExit;
    TNotifyEvent OnChange;
    TNotifyEvent OnClick;
    // Its meaning depends on Feldtyp: a column count, "##3" for radio columns, "HR" for move
    // buttons, "b" for a bold caption, or a list separated by semicolons.
    QString Zusatz;
    QString Infotext;
    QString Imagename_inaktiv;
    QString Imagename_aktiv;
    int32_t Ebene = 0;
    bool Erstellt = false;
    // Above 0 the labelled row gets a gear button; with the default 0 a switch still gets its
    // extra gap of 10, which a negative value removes.
    int32_t MitGruppenschalter_ID = 0;
    std::optional<QStringList> varts; // values of an edit grid's rows
    QString itemenabled;              // "1"/"0" per check-list item
    QString itemvisible;
    int32_t NurGruppe_ID = 0;
    int32_t lastchecked = 0;
    bool nZusVisible = false;
};

// One entry of the last-settings list and of the search result.
struct TZuletztBesuchtRec
{
    int32_t ID = 0;
    QString anzeigecaption_alt;
    QString anzeigecaption1;
    QString anzeigecaption2;
    QString komplett;
    QString grkcaption;
    int32_t grknr = 0;
};
