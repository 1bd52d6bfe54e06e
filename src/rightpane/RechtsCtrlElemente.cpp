// Element list of the pane: the add operations, items of check lists and edit grids, the
// snapshot and the group registry.
#include "rightpane/RechtsCtrl.h"
#include "rightpane/RechtsIntern.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMargins>
#include <QRect>

using namespace qdrechts::intern;

namespace {

// Pads to two characters but doesn't cut: 7 gives " 7", 12 gives "12", 123 stays "123".
// AddStdKapitel and AddStdGruppe rely on this width, so that in their Zusatz the hint text starts
// at index 3 for type numbers from 0 to 99.
QString zahl2(int32_t n)
{
    return QString::number(n).rightJustified(2, QLatin1Char(' '));
}

// Drops all quotes, not just an outer pair, because findeCheckListItem cuts at the opening quote
// of the next item and so passes pieces like B" that have only the closing one.
QString ohneAnfuehrung(QString s)
{
    return s.remove(QLatin1Char('"'));
}

// Packs position, size and margins into one Zusatz string in the fixed order left, top, width,
// height, then margins left, top, right, bottom. A 100 by 50 rectangle at 0,0 with margins 1, 2,
// 3, 4 becomes "0;0;100;50;1;2;3;4".
QString grenzen(const QRect &b, const QMargins &m)
{
    return QStringList{QString::number(b.left()),  QString::number(b.top()),
                       QString::number(b.width()), QString::number(b.height()),
                       QString::number(m.left()),  QString::number(m.top()),
                       QString::number(m.right()), QString::number(m.bottom())}
        .join(QLatin1Char(';'));
}

} // namespace

// Appends one record and stamps it with the current group depth of its position wo. The AddStd
// members that create records end up here, so the depth count and the splitting of group captions
// are kept in this one place. varpointer is stored as a bare address, so the variable has to
// outlive the record.
void TRechtsCtrlInterface::Add(enumRechtsCtrlWo wo, void *varpointer, enumRechtsCtrlType vartype,
                               int32_t maxlaenge, enumRechtsCtrlFeldTyp Feldtyp,
                               const QString &Caption, enumRechtsCtrlFeldAttribut Feldattribut,
                               enumRechtsCtrlLayout Layout, bool enabled, bool visible,
                               const TNotifyEvent &OnExit, const TNotifyEvent &OnChange,
                               const TNotifyEvent &OnClick, const QString &Zusatz)
{
    // Index 0 is a placeholder, so real elements get ids from 1 and GetLastID can use 0 for "no
    // element".
    if (arr.isEmpty())
        arr.append(TRechtsCtrlRec());
    TRechtsCtrlRec r;
    r.wo = wo;
    r.varpointer = varpointer;
    r.vartype = vartype;
    r.maxlaenge = maxlaenge;
    r.Feldtyp = Feldtyp;
    r.Caption = Caption;
    r.Feldattribut = Feldattribut;
    r.Layout = Layout;
    r.enabled = enabled;
    r.visible = visible;
    r.OnExit = OnExit;
    r.OnChange = OnChange;
    r.OnClick = OnClick;
    r.Zusatz = Zusatz;
    // Each position counts its own depth, shifted by one. An end record therefore has to carry the
    // same wo as the group it closes, or the wrong counter goes down.
    const int k = int(wo) + 1;
    if (Feldattribut == eRechtsCtrlGruppe) {
        // Raised before the record is stamped, so a group record already has the depth of its own
        // content: from depth 0 the group gets 1, and a group nested inside it gets 2.
        ++aktEbene[size_t(k)];
        // Group records arrive as "state,short caption". Only the first comma splits, so "zu,Band,
        // Mode" gives the Zusatz "zu" and the CaptionKurz "Band, Mode". Without a comma, Zusatz
        // stays whole and CaptionKurz is not set.
        const qsizetype komma = Zusatz.indexOf(QLatin1Char(','));
        if (komma >= 0) {
            r.Zusatz = Zusatz.left(komma);
            r.CaptionKurz = Zusatz.mid(komma + 1);
        }
    }
    r.Ebene = aktEbene[size_t(k)];
    // Lowered only after the stamp, so the end record still belongs to the group it closes and the
    // next element is back at the outer depth.
    if (Feldattribut == eRechtsCtrlEndGruppe)
        --aktEbene[size_t(k)];
    arr.append(std::move(r));
}

namespace {
// The fixed values of the AddStd members.
struct Std
{
    TRechtsCtrlInterface &p;
    // The handlers are positional in the order exit, change, click. A caller that has only a click
    // handler must pass two empty ones first, otherwise its handler lands in the wrong slot.
    void operator()(enumRechtsCtrlWo wo, void *var, enumRechtsCtrlType typ,
                    enumRechtsCtrlFeldTyp feld, const QString &caption,
                    enumRechtsCtrlFeldAttribut attr, const QString &zusatz,
                    const TNotifyEvent &exit = {}, const TNotifyEvent &change = {},
                    const TNotifyEvent &click = {})
    {
        p.Add(wo, var, typ, 0, feld, caption, attr, eRechtsCtrlLayoutStd, true, true, exit, change,
              click, zusatz);
    }
};
} // namespace

// Adds no record. The short caption falls back to the full one and is what AddStdEndGruppe names
// as the target when an outermost group closes, so it has to be set before that group is ended.
void TRechtsCtrlInterface::AddStdHeader(const QString &Caption, const QString &captionkurz)
{
    hauptUeberschrift = Caption;
    hauptUeberschriftKurz = captionkurz.isEmpty() ? Caption : captionkurz;
}

void TRechtsCtrlInterface::AddStdLabel(const QString &Caption, enumRechtsCtrlWo wo)
{
    Std{*this}(wo, nullptr, eRechtsCtrlString, eRechtsCtrlLabel, Caption, eRechtsCtrlStd, {});
}

void TRechtsCtrlInterface::AddStdUeberschrift(const QString &Caption, bool farbig,
                                              enumRechtsCtrlWo wo)
{
    // The heading is an ordinary label record told apart by its Feldattribut; the colour wish
    // travels as "1" in Zusatz.
    Std{*this}(wo, nullptr, eRechtsCtrlString, eRechtsCtrlLabel, Caption, eRechtsCtrlUeberschrift,
               farbig ? QStringLiteral("1") : QString());
}

void TRechtsCtrlInterface::AddStdBedeutend(const QString &Caption, enumRechtsCtrlWo wo)
{
    Std{*this}(wo, nullptr, eRechtsCtrlString, eRechtsCtrlLabel, Caption, eRechtsCtrlBedeutend, {});
}

void TRechtsCtrlInterface::AddStdAnmerkung(const QString &Caption, enumRechtsCtrlWo wo)
{
    Std{*this}(wo, nullptr, eRechtsCtrlString, eRechtsCtrlLabel, Caption, eRechtsCtrlAnmerkung, {});
}

void TRechtsCtrlInterface::AddStdSwitch(const QString &caption, bool *varboolean,
                                        const TNotifyEvent &OnClick, enumRechtsCtrlWo wo, bool fett)
{
    Std{*this}(wo, varboolean, eRechtsCtrlBoolean, eRechtsCtrlLabelSwitch, caption, eRechtsCtrlStd,
               fett ? QStringLiteral("b") : QString(), {}, {}, OnClick);
}

void TRechtsCtrlInterface::AddStdMemo(QString *varstring, const QString &Dateiname,
                                      const TNotifyEvent &OnExit, int32_t anzahlZeilen,
                                      enumRechtsCtrlWo wo)
{
    // The file name takes the place of the caption. A line count goes into Zusatz only when
    // positive: 5 gives "5", while 0 or a negative number leaves it empty.
    Std{*this}(wo, varstring, eRechtsCtrlString, eRechtsCtrlMemo, Dateiname, eRechtsCtrlStd,
               anzahlZeilen > 0 ? QString::number(anzahlZeilen) : QString(), OnExit);
}

void TRechtsCtrlInterface::AddStdRadioButton(const QString &caption, bool *varboolean,
                                             const TNotifyEvent &OnClick, enumRechtsCtrlWo wo)
{
    Std{*this}(wo, varboolean, eRechtsCtrlBoolean, eRechtsCtrlRadiobutton, caption, eRechtsCtrlStd,
               {}, {}, {}, OnClick);
}

void TRechtsCtrlInterface::AddStdCheckbox(const QString &caption, bool *varboolean,
                                          const TNotifyEvent &OnClick, bool Liste,
                                          enumRechtsCtrlWo wo, int32_t NurGruppe_ID)
{
    Std{*this}(wo, varboolean, eRechtsCtrlBoolean, eRechtsCtrlCheckbox, caption, eRechtsCtrlStd,
               Liste ? QStringLiteral("Liste") : QString(), {}, {}, OnClick);
    // Add has no parameter for this field, so it is set on the record just appended. Nothing may
    // be added between the two statements.
    arr.last().NurGruppe_ID = NurGruppe_ID;
}

void TRechtsCtrlInterface::AddStdCheckbox3(const QString &caption, uint8_t *varbyte,
                                           const TNotifyEvent &OnClick, bool Liste,
                                           enumRechtsCtrlWo wo)
{
    // Same Feldtyp as the two-state check box; only vartype tells that varpointer points to a byte
    // and not to a bool. Code that reads or writes the variable has to look at vartype first.
    Std{*this}(wo, varbyte, eRechtsCtrlbyte, eRechtsCtrlCheckbox, caption, eRechtsCtrlStd,
               Liste ? QStringLiteral("Liste") : QString(), {}, {}, OnClick);
}

void TRechtsCtrlInterface::AddStdLabelCheckbox(const QString &lcaption, const QString &ccaption,
                                               bool *varboolean, const TNotifyEvent &OnClick,
                                               enumRechtsCtrlWo wo)
{
    // Two texts share one record: the box text is in Caption and the label text in Zusatz.
    Std{*this}(wo, varboolean, eRechtsCtrlBoolean, eRechtsCtrlLabelCheckbox, ccaption,
               eRechtsCtrlStd, lcaption, {}, {}, OnClick);
}

void TRechtsCtrlInterface::AddStdCheckListBox(const QString &elemente, QString *varstring,
                                              const TNotifyEvent &OnClick, int32_t spalten,
                                              enumRechtsCtrlWo wo)
{
    // The column count picks the control: 2 or more gives a ChecklistBox, 1 or less a
    // ChecklistGrid. istCheckList accepts both, so the item functions work the same either way.
    // The item list is kept in Caption and the count as text in Zusatz.
    Std{*this}(wo, varstring, eRechtsCtrlString,
               spalten > 1 ? eRechtsCtrlChecklistBox : eRechtsCtrlChecklistGrid, elemente,
               eRechtsCtrlStd, QString::number(spalten), {}, {}, OnClick);
}

void TRechtsCtrlInterface::AddStdListBox(const QString &elemente, QString *varstring,
                                         const TNotifyEvent &OnClick, int32_t spalten,
                                         enumRechtsCtrlWo wo)
{
    Std{*this}(wo, varstring, eRechtsCtrlString, eRechtsCtrlListBox, elemente, eRechtsCtrlStd,
               QString::number(spalten), {}, {}, OnClick);
}

void TRechtsCtrlInterface::AddStdEditgrid(const TNotifyEvent &OnClick, int32_t spalten,
                                          enumRechtsCtrlWo wo)
{
    // Nothing is bound here and the caption starts empty. AddStdEditgridItem later fills the names
    // into Caption and the values into varts of the same record.
    Std{*this}(wo, nullptr, eRechtsCtrlString, eRechtsCtrlEditgrid, QString(), eRechtsCtrlStd,
               QString::number(spalten), {}, {}, OnClick);
}

void TRechtsCtrlInterface::AddStdRadiogroup(const QString &caption, int32_t *varinteger,
                                            const TNotifyEvent &OnClick, const QString &elemente,
                                            int32_t spalten, enumRechtsCtrlFeldAttribut attr,
                                            enumRechtsCtrlWo wo)
{
    // Caption is taken by the label, so the choices and the column count share Zusatz with "##"
    // between them: "Ja,Nein" with 2 columns becomes "Ja,Nein##2". The choices themselves should
    // therefore not contain "##".
    Std{*this}(wo, varinteger, eRechtsCtrlInteger, eRechtsCtrlLabelRadiogroup, caption, attr,
               elemente + QStringLiteral("##") + QString::number(spalten), {}, {}, OnClick);
}

void TRechtsCtrlInterface::AddStdRadiogroupKlassisch(const QString &caption, int32_t *varinteger,
                                                     const TNotifyEvent &OnClick,
                                                     const QString &elemente, int32_t spalten,
                                                     enumRechtsCtrlFeldAttribut attr,
                                                     enumRechtsCtrlWo wo)
{
    Std{*this}(wo, varinteger, eRechtsCtrlInteger, eRechtsCtrlRadiogroup, caption, attr,
               elemente + QStringLiteral("##") + QString::number(spalten), {}, {}, OnClick);
}

void TRechtsCtrlInterface::AddStdAbsatz(bool hervorheben, enumRechtsCtrlWo wo)
{
    // The highlight is decided when the record is added, not when it is drawn. In night mode it is
    // dropped, so a change of nacht() shows only after the list is filled again.
    Std{*this}(wo, nullptr, eRechtsCtrlString, eRechtsCtrlPanel, QString(), eRechtsCtrlAbsatz,
               hervorheben && !nacht() ? QStringLiteral("1") : QString());
}

void TRechtsCtrlInterface::AddStdAbsatzEx(const QString &Ueberschrift, const QString &Anmerkung,
                                          enumRechtsCtrlWo)
{
    // The order of the calls is the order in the list: plain separator, coloured heading,
    // highlighted separator, and the note last if there is one.
    AddStdAbsatz(false, eRechtsCtrlEinstellungenMitte);
    AddStdUeberschrift(Ueberschrift, true, eRechtsCtrlEinstellungenMitte);
    AddStdAbsatz(true, eRechtsCtrlEinstellungenMitte);
    if (!Anmerkung.isEmpty())
        AddStdAnmerkung(Anmerkung, eRechtsCtrlEinstellungenMitte);
}

void TRechtsCtrlInterface::AddStdDatum(const QString &caption, QString *varstring,
                                       const TNotifyEvent &OnExit, enumRechtsCtrlWo wo)
{
    Std{*this}(wo, varstring, eRechtsCtrlString, eRechtsCtrlLabelDatum, caption, eRechtsCtrlStd, {},
               OnExit);
}

void TRechtsCtrlInterface::AddStdEdit(const QString &caption, QString *varstring,
                                      const TNotifyEvent &OnExit, bool gross, bool fett,
                                      enumRechtsCtrlWo wo)
{
    // The exit handler of an edit runs on every change.
    Std{*this}(wo, varstring, eRechtsCtrlString, gross ? eRechtsCtrlEdit : eRechtsCtrlLabelEdit,
               caption, eRechtsCtrlStd, fett ? QStringLiteral("b") : QString(), {}, OnExit);
}

void TRechtsCtrlInterface::AddStdSuche(const QString &caption, QString *varstring,
                                       const TNotifyEvent &OnChange, enumRechtsCtrlWo wo)
{
    // The handler goes into the change slot, as AddStdEdit does with its own, and the exit slot
    // stays empty.
    Std{*this}(wo, varstring, eRechtsCtrlString, eRechtsCtrlSucheEdit, caption, eRechtsCtrlStd, {},
               {}, OnChange);
}

void TRechtsCtrlInterface::AddStdSchalter(const QString &caption, const TNotifyEvent &OnClick,
                                          bool gross, enumRechtsCtrlWo wo)
{
    Std{*this}(wo, nullptr, eRechtsCtrlBoolean, eRechtsCtrlBtn, caption, eRechtsCtrlStd,
               gross ? QStringLiteral("1") : QString(), {}, {}, OnClick);
}

void TRechtsCtrlInterface::AddStdInternLink(const QString &caption, const TNotifyEvent &OnClick,
                                            const QString &s, enumRechtsCtrlWo wo)
{
    Std{*this}(wo, nullptr, eRechtsCtrlBoolean, eRechtsCtrlLabel, caption, eRechtsCtrlInternLink, s,
               {}, {}, OnClick);
}

void TRechtsCtrlInterface::AddStdKapitel(const QString &caption, bool Einstellungen,
                                         const QString &Zusatzfeldhint,
                                         enumRechtsCtrlFeldTyp Zusatzfeld, bool *varZusatzfeld,
                                         const TNotifyEvent &OnClick, enumRechtsCtrlWo wo, bool auf,
                                         const QString &eindeutige_ueberschrift)
{
    // A chapter is two neighbouring records, first the chapter with its open state and then its
    // button. GetLastID depends on this adjacency. The first record takes the unique heading if
    // one is given, so chapters whose buttons share a caption can still be told apart.
    Std{*this}(wo, nullptr, eRechtsCtrlString, eRechtsCtrlPanel,
               eindeutige_ueberschrift.isEmpty() ? caption : eindeutige_ueberschrift,
               eRechtsCtrlKapitel, auf ? QStringLiteral("auf") : QStringLiteral("zu"));
    // Zusatz has fixed columns: the settings mark at index 0, the type number of the extra field
    // at 1 and 2, the hint from 3 on. With Einstellungen set, type 5 and the hint "Hilfe" it reads
    // "E 5Hilfe".
    Std{*this}(wo, varZusatzfeld, eRechtsCtrlBoolean, eRechtsCtrlPanel, caption,
               eRechtsCtrlKapitelBtn,
               (Einstellungen ? QStringLiteral("E") : QStringLiteral("-")) +
                   zahl2(int32_t(Zusatzfeld)) + Zusatzfeldhint,
               {}, {}, OnClick);
}

void TRechtsCtrlInterface::AddStdKapitelEx(const QString &ueberschrift, const QString &anmerkung,
                                           const QString &caption, bool Einstellungen,
                                           const QString &Zusatzfeldhint,
                                           enumRechtsCtrlFeldTyp Zusatzfeld, bool *varZusatzfeld,
                                           const TNotifyEvent &OnClick, enumRechtsCtrlWo wo,
                                           bool auf)
{
    // The separator is added once if either text is present, and not at all when both are empty,
    // so a bare chapter gets no gap above it.
    if (!ueberschrift.isEmpty() || !anmerkung.isEmpty())
        AddStdAbsatz(false, eRechtsCtrlEinstellungenMitte);
    if (!ueberschrift.isEmpty())
        AddStdUeberschrift(ueberschrift, true, eRechtsCtrlEinstellungenMitte);
    if (!anmerkung.isEmpty())
        AddStdAnmerkung(anmerkung, eRechtsCtrlEinstellungenMitte);
    // The heading doubles as the unique name of the chapter. If it is empty, AddStdKapitel falls
    // back to the caption.
    AddStdKapitel(caption, Einstellungen, Zusatzfeldhint, Zusatzfeld, varZusatzfeld, OnClick, wo,
                  auf, ueberschrift);
}

void TRechtsCtrlInterface::AddStdGruppe(const QString &caption, const QString &captionkurz,
                                        bool fett, const TNotifyEvent &OnZurueck,
                                        const QString &Zusatzfeldhint,
                                        enumRechtsCtrlFeldTyp Zusatzfeld, bool *varZusatzfeld,
                                        const TNotifyEvent &OnClick)
{
    const QString kurz = captionkurz.isEmpty() ? caption : captionkurz;
    // The button has to come before the group record: it is stamped with the outer depth and so
    // stays outside the group, while the next record opens the new depth. Its Zusatz has the same
    // columns as a chapter button, with "1" for bold at index 0.
    Std{*this}(eRechtsCtrlEinstellungenMitte, varZusatzfeld, eRechtsCtrlBoolean, eRechtsCtrlPanel,
               caption, eRechtsCtrlGruppeBtn,
               (fett ? QStringLiteral("1") : QStringLiteral("-")) + zahl2(int32_t(Zusatzfeld)) +
                   Zusatzfeldhint,
               {}, {}, OnClick);
    // Add splits this text again into the state "zu" and the short caption. OnZurueck sits in the
    // exit slot of the group record, not on the button.
    Std{*this}(eRechtsCtrlEinstellungenMitte, nullptr, eRechtsCtrlString, eRechtsCtrlPanel, caption,
               eRechtsCtrlGruppe, QStringLiteral("zu,") + kurz, OnZurueck);
}

void TRechtsCtrlInterface::AddStdGruppeLink(const QString &caption, const QString &captionkurz,
                                            bool auf, const TNotifyEvent &OnClick)
{
    const QString kurz = captionkurz.isEmpty() ? caption : captionkurz;
    // As in AddStdGruppe, the entry point is added before the group and keeps the outer depth, but
    // here it is a label with the click handler, and the group record gets no exit handler.
    Std{*this}(eRechtsCtrlEinstellungenMitte, nullptr, eRechtsCtrlString, eRechtsCtrlLabel, caption,
               eRechtsCtrlGruppeLink, {}, {}, {}, OnClick);
    Std{*this}(eRechtsCtrlEinstellungenMitte, nullptr, eRechtsCtrlString, eRechtsCtrlPanel, caption,
               eRechtsCtrlGruppe, (auf ? QStringLiteral("auf,") : QStringLiteral("zu,")) + kurz);
}

// Closes the innermost open group with a separator, a link back to the parent and the end record.
// Each group opened by AddStdGruppe or AddStdGruppeLink needs one such call, or later elements
// keep the deeper level.
void TRechtsCtrlInterface::AddStdEndGruppe()
{
    // Besides the gap, this guarantees that arr.last() is a record of the middle settings position
    // at the current depth, which the next lines read.
    AddStdAbsatz(false, eRechtsCtrlEinstellungenMitte);
    QString ziel = hauptUeberschriftKurz;
    const int32_t ebene = arr.last().Ebene - 1;
    // Searches backwards for the nearest group one level up. With group A at depth 1 and B inside
    // it at 2, closing B looks for depth 1 and finds A. Closing A looks for depth 0, which no
    // properly opened group has, so the main heading stays the target.
    for (qsizetype i = arr.size() - 1; i >= 0; --i)
        if (arr[i].Feldattribut == eRechtsCtrlGruppe && arr[i].Ebene == ebene) {
            ziel = arr[i].CaptionKurz;
            break;
        }
    AddStdInternLink(
        QStringLiteral("zurück zu ") + ziel,
        [this](QObject *sender) {
            // The handler is looked up at the moment of the click, so it may be set or replaced
            // after the list was built; with none set, the link does nothing.
            if (GruppenSchalterZurueckOnClick)
                GruppenSchalterZurueckOnClick(sender);
        },
        QStringLiteral("Abstand"), eRechtsCtrlEinstellungenMitte);
    // Has to be the last record, because Add lowers the depth after it. Added earlier, it would
    // put the link outside the group.
    Std{*this}(eRechtsCtrlEinstellungenMitte, nullptr, eRechtsCtrlString, eRechtsCtrlPanel,
               QString(), eRechtsCtrlEndGruppe, {});
}

void TRechtsCtrlInterface::AddLogSpalteneinstellung(const QString &salle, QString *sneu,
                                                    bool PanelGroup, const TNotifyEvent &OnChange,
                                                    const TNotifyEvent &OnReset1,
                                                    const TNotifyEvent &OnReset2)
{
    Std{*this}(eRechtsCtrlEinstellungenMitte, sneu, eRechtsCtrlString, eRechtsCtrlDoppelListBox,
               salle, eRechtsCtrlStd, PanelGroup ? QStringLiteral("1") : QString(), {}, OnChange);
    // Empties the right-hand list after asking; the bound string follows on DatenAusForm.
    AddStdInternLink(QStringLiteral("rechte Liste leeren"),
                     rufe(QStringLiteral("RechteListeLeerenOnClick")), QStringLiteral("rechts"),
                     eRechtsCtrlEinstellungenMitte);
    // Each reset link appears only if the caller passed a handler for it.
    if (OnReset1)
        AddStdInternLink(QStringLiteral("auf Standardeinstellung zurücksetzen"), OnReset1,
                         QStringLiteral("rechts"), eRechtsCtrlEinstellungenMitte);
    if (OnReset2)
        AddStdInternLink(QStringLiteral("auf bisherige Einstellung zurücksetzen"), OnReset2,
                         QStringLiteral("rechts"), eRechtsCtrlEinstellungenMitte);
}

void TRechtsCtrlInterface::AddStdFarbfeld(const QString &caption, uint32_t *varcolor,
                                          const TNotifyEvent &OnClick, enumRechtsCtrlWo wo)
{
    Std{*this}(wo, varcolor, eRechtsCtrlColor, eRechtsCtrlFarbfeld, caption, eRechtsCtrlStd, {}, {},
               {}, OnClick);
}

void TRechtsCtrlInterface::AddStdSchriftfeld(const QString &caption, QString *varstring,
                                             bool MitFarbe, const TNotifyEvent &OnClick,
                                             enumRechtsCtrlWo wo)
{
    // Zusatz is a run of keywords without a separator: "MitFarbeMitPlusMinus" with colour,
    // "MitPlusMinus" without.
    Std{*this}(wo, varstring, eRechtsCtrlString, eRechtsCtrlSchriftfeld, caption, eRechtsCtrlStd,
               (MitFarbe ? QStringLiteral("MitFarbe") : QString()) + QStringLiteral("MitPlusMinus"),
               {}, {}, OnClick);
}

void TRechtsCtrlInterface::AddStdImage(void *varbitmap, const QRect &bounds,
                                       const QMargins &margins, enumRechtsCtrlWo wo,
                                       int32_t NurGruppe_ID, const TNotifyEvent &OnDatenInForm,
                                       int32_t)
{
    // OnDatenInForm is kept in the change slot of the record, since there is no slot of its own
    // for it. AddQSOFensteraufteilung does the same.
    Std{*this}(wo, varbitmap, eRechtsCtrlBitmap, eRechtsCtrlImage, QString(), eRechtsCtrlStd,
               grenzen(bounds, margins), {}, OnDatenInForm);
    arr.last().NurGruppe_ID = NurGruppe_ID;
}

void TRechtsCtrlInterface::AddStdVirtImage(const QString &imagename, const QRect &bounds,
                                           const QMargins &margins, enumRechtsCtrlWo wo,
                                           int32_t NurGruppe_ID)
{
    Std{*this}(wo, nullptr, eRechtsCtrlBitmap, eRechtsCtrlVirtImage, imagename, eRechtsCtrlStd,
               grenzen(bounds, margins));
    arr.last().NurGruppe_ID = NurGruppe_ID;
}

void TRechtsCtrlInterface::AddStdComboauswahl(const QString &caption, const QString &eintraege,
                                              int32_t *varinteger, const TNotifyEvent &OnChange,
                                              enumRechtsCtrlWo wo)
{
    Std{*this}(wo, varinteger, eRechtsCtrlInteger, eRechtsCtrlLabelComboauswahl, caption,
               eRechtsCtrlStd, eintraege, {}, OnChange);
}

void TRechtsCtrlInterface::AddStdComboauswahlBreit(const QString &caption, const QString &eintraege,
                                                   int32_t *varinteger,
                                                   const TNotifyEvent &OnChange,
                                                   enumRechtsCtrlWo wo)
{
    // The caption becomes a label record of its own and the combo box follows with an empty
    // caption. GetLastID called afterwards gives the id of the combo box, not of the label.
    AddStdLabel(caption, wo);
    Std{*this}(wo, varinteger, eRechtsCtrlInteger, eRechtsCtrlComboauswahl, QString(),
               eRechtsCtrlStd, eintraege, {}, OnChange);
}

void TRechtsCtrlInterface::AddStdListboxHochrunter(const QString &caption, QString *sneu,
                                                   const TNotifyEvent &OnChange)
{
    // The handler goes into the exit slot here, while AddStdChecklistboxHochrunter puts it into
    // the click slot. Code that fires these handlers has to know the difference.
    Std{*this}(eRechtsCtrlEinstellungenMitte, sneu, eRechtsCtrlString, eRechtsCtrlLabelListBox,
               caption, eRechtsCtrlStd, QStringLiteral("HR"), OnChange);
}

void TRechtsCtrlInterface::AddStdChecklistboxHochrunter(const QString &caption, QString *sneu,
                                                        const TNotifyEvent &OnChange)
{
    Std{*this}(eRechtsCtrlEinstellungenMitte, sneu, eRechtsCtrlString, eRechtsCtrlLabelChecklistBox,
               caption, eRechtsCtrlStd, QStringLiteral("HR"), {}, {}, OnChange);
}

void TRechtsCtrlInterface::AddQSOFensteraufteilung(const TNotifyEvent &onClick,
                                                   int32_t NurGruppe_ID, int32_t Zustand,
                                                   void *varbitmap,
                                                   const TNotifyEvent &OnDatenInForm)
{
    // The state is written with a trailing semicolon, so 3 becomes "3;".
    Std{*this}(eRechtsCtrlEinstellungenMitte, varbitmap, eRechtsCtrlBitmap,
               eRechtsCtrlQSOFensteraufteilung, QString(), eRechtsCtrlStd,
               QString::number(Zustand) + QLatin1Char(';'), {}, OnDatenInForm, onClick);
    arr.last().NurGruppe_ID = NurGruppe_ID;
}

void TRechtsCtrlInterface::AddStdControlList(QString *elemente, int32_t Nr,
                                             const TNotifyEvent &OnClick, enumRechtsCtrlWo wo)
{
    Std{*this}(wo, elemente, eRechtsCtrlString, eRechtsCtrlControlList, QString(), eRechtsCtrlStd,
               QString::number(Nr), {}, {}, OnClick);
}

// --- Items

bool TRechtsCtrlInterface::istCheckList(int32_t ID) const
{
    // The range test comes first because the other tests index arr. The pointer test matters as
    // well: the item functions cast varpointer to a QString and write through it without asking
    // again.
    return ID >= 0 && ID < arr.size() &&
           (arr[ID].Feldtyp == eRechtsCtrlChecklistBox ||
            arr[ID].Feldtyp == eRechtsCtrlChecklistGrid) &&
           arr[ID].varpointer;
}

// Appends one item to four parallel lists: the quoted caption, the mark in the bound string, and
// the enabled and visible flags. Items A (checked) and B (unchecked) give the caption "A","B" and
// the marks 10. The bound string must hold one mark per existing item beforehand, so for an empty
// list it must start empty, or captions and marks no longer line up.
void TRechtsCtrlInterface::AddStdCheckListBoxItem(int32_t ID, const QString &caption, bool checked,
                                                  bool enabled, bool visible)
{
    if (!istCheckList(ID))
        return;
    TRechtsCtrlRec &r = arr[ID];
    if (!r.Caption.isEmpty())
        r.Caption += QLatin1Char(',');
    r.Caption += QLatin1Char('"') + caption + QLatin1Char('"');
    *static_cast<QString *>(r.varpointer) += checked ? QLatin1Char('1') : QLatin1Char('0');
    r.itemenabled += enabled ? QLatin1Char('1') : QLatin1Char('0');
    r.itemvisible += visible ? QLatin1Char('1') : QLatin1Char('0');
}

// Returns the position counted from 1, or 0 if the caption is not found; of duplicates the first
// wins. It doesn't check ID, so callers ask istCheckList first.
int32_t TRechtsCtrlInterface::findeCheckListItem(int32_t ID, const QString &caption) const
{
    const TRechtsCtrlRec &r = arr[ID];
    const QString &marken = *static_cast<const QString *>(r.varpointer);
    QString rest = r.Caption;
    const QString paar = QStringLiteral(",\"");
    // Bounded by the number of marks, so a hit always has a mark at i - 1 and callers can index
    // without a further test.
    for (int32_t i = 1; i <= marken.size(); ++i) {
        QString item;
        // Cuts at a comma followed by a quote, so commas inside a caption survive: "A","B, C" is
        // cut into A and B, C. Every item after the first has to be quoted for this to work.
        const qsizetype p = rest.indexOf(paar);
        if (p >= 0) {
            item = ohneAnfuehrung(rest.left(p));
            rest = rest.mid(p + paar.size());
        } else {
            item = ohneAnfuehrung(rest);
        }
        if (item == caption)
            return i;
    }
    return 0;
}

void TRechtsCtrlInterface::UpdateStdCheckListBoxItemChecked(int32_t ID, const QString &caption,
                                                            bool wert)
{
    if (!istCheckList(ID))
        return;
    const int32_t i = findeCheckListItem(ID, caption);
    // An unknown caption changes nothing and triggers no redraw.
    if (i <= 0)
        return;
    (*static_cast<QString *>(arr[ID].varpointer))[i - 1] =
        wert ? QLatin1Char('1') : QLatin1Char('0');
    // The list shows the new mark, so that reading the controls back does not undo it.
    UpdateElement(arr[ID].varpointer);
}

void TRechtsCtrlInterface::UpdateStdCheckListBoxItemCaption(int32_t ID, const QString &altcaption,
                                                            const QString &neucaption)
{
    // An empty search text would match at every position and scatter the new caption through the
    // whole list. The marks are left alone, because renaming doesn't move items.
    if (!istCheckList(ID) || altcaption.isEmpty())
        return;
    arr[ID].Caption.replace(altcaption, neucaption, Qt::CaseSensitive);
    UpdateElement(arr[ID].varpointer);
}

void TRechtsCtrlInterface::GetStdCheckListBoxItemChecked(int32_t ID, const QString &caption,
                                                         bool &wert) const
{
    if (!istCheckList(ID))
        return;
    const int32_t i = findeCheckListItem(ID, caption);
    // If the id or the caption doesn't fit, wert keeps what the caller put in, so it has to be
    // initialised there.
    if (i > 0)
        wert = (*static_cast<const QString *>(arr[ID].varpointer))[i - 1] == QLatin1Char('1');
}

bool TRechtsCtrlInterface::GetStdCheckListBoxItem(int32_t ID, const QString &caption) const
{
    // This start value is the answer for an unknown id or caption, so a result of false doesn't
    // tell "unchecked" from "not found".
    bool wert = false;
    GetStdCheckListBoxItemChecked(ID, caption, wert);
    return wert;
}

void TRechtsCtrlInterface::AddStdEditgridItem(int32_t ID, const QString &caption,
                                              const QString &wert)
{
    if (ID < 0 || ID >= arr.size() || arr[ID].Feldtyp != eRechtsCtrlEditgrid)
        return;
    TRechtsCtrlRec &r = arr[ID];
    // The value list is created with the first item. From then on names in Caption and values in
    // varts grow together, and the shared position is the only link between them.
    if (!r.varts)
        r.varts.emplace();
    if (!r.Caption.isEmpty())
        r.Caption += QLatin1Char(',');
    r.Caption += QLatin1Char('"') + caption + QLatin1Char('"');
    r.varts->append(wert);
}

void TRechtsCtrlInterface::GetStdEditgridItem(int32_t ID, const QString &caption,
                                              QString &wert) const
{
    if (ID < 0 || ID >= arr.size() || arr[ID].Feldtyp != eRechtsCtrlEditgrid)
        return;
    const TRechtsCtrlRec &r = arr[ID];
    // The position of the name in the split caption is the position of its value. Without a match,
    // or without a value at that position, wert stays unchanged.
    const qsizetype i = kommaText(r.Caption).indexOf(caption);
    if (i >= 0 && r.varts && i < r.varts->size())
        wert = r.varts->at(i);
}

// Gives the caption of the row that is current in a list, whatever its mark, or the text of a
// check box. Other widgets and null give an empty string, as qobject_cast then yields null.
QString TRechtsCtrlInterface::GetCaptionCheckListBoxItemChecked(QWidget *c) const
{
    if (auto *liste = qobject_cast<QListWidget *>(c)) {
        // Tag holds the record id plus one. A widget without the property reads as 0 and so gives
        // -1, which the next test rejects along with the placeholder id 0.
        const int id = liste->property("Tag").toInt() - 1;
        if (id < 1 || id >= arr.size())
            return QString();
        const QStringList items = kommaText(arr[id].Caption);
        const int i = liste->currentRow();
        return i >= 0 && i < items.size() ? items[i] : QString();
    }
    if (auto *box = qobject_cast<QCheckBox *>(c))
        return box->text();
    return QString();
}

// --- Ids and list maintenance

int32_t TRechtsCtrlInterface::GetLastID() const
{
    if (arr.isEmpty())
        return 0;
    const int32_t last = int32_t(arr.size()) - 1;
    int32_t r = last;
    auto rolle = [this](int32_t i) {
        return i >= 0 ? arr[i].Feldattribut : eRechtsCtrlFeldAttributNone;
    };
    // With a group button at 7 and its group at 8 the result is 7. A group record without such a
    // partner in front keeps its own id.
    if (rolle(r) == eRechtsCtrlGruppe &&
        (rolle(r - 1) == eRechtsCtrlGruppeBtn || rolle(r - 1) == eRechtsCtrlGruppeLink))
        r = last - 1;
    // For chapters the first record is the chapter itself: with the chapter at 4 and its button at
    // 5 the result is 4. The two tests can't both step back, since the first leaves r on a group
    // button or link.
    if (rolle(r) == eRechtsCtrlKapitelBtn && rolle(r - 1) == eRechtsCtrlKapitel)
        r = last - 1;
    return r;
}

void TRechtsCtrlInterface::LeereElementliste(bool alt)
{
    QVector<TRechtsCtrlRec> &a = alt ? altarr : arr;
    a.clear();
    // The live list gets its placeholder back so that ids start at 1 again. The snapshot stays
    // really empty, so its size differs from that of a live list with a placeholder and
    // ElementlisteGeaendert reports a change.
    if (!alt)
        a.append(TRechtsCtrlRec());
}

void TRechtsCtrlInterface::KopiereElementliste()
{
    altarr = arr; // records copy their grid values
}

// Compares the live list with the snapshot taken by KopiereElementliste, record by record and in
// order. Bound variables count by address, not by content, so a changed value alone is no
// difference. Handlers, NurGruppe_ID, item flags and grid values are not compared either; a new
// field that should count must be added here.
bool TRechtsCtrlInterface::ElementlisteGeaendert() const
{
    if (arr.size() != altarr.size())
        return true;
    for (qsizetype i = 0; i < arr.size(); ++i) {
        const TRechtsCtrlRec &a = arr[i], &b = altarr[i];
        if (a.wo != b.wo || a.varpointer != b.varpointer || a.vartype != b.vartype ||
            a.maxlaenge != b.maxlaenge || a.Feldtyp != b.Feldtyp || a.Caption != b.Caption ||
            a.Layout != b.Layout || a.Feldattribut != b.Feldattribut || a.enabled != b.enabled ||
            a.visible != b.visible || a.Imagename_inaktiv != b.Imagename_inaktiv ||
            a.Zusatz != b.Zusatz)
            return true;
    }
    return false;
}

void TRechtsCtrlInterface::Clear()
{
    trace(QStringLiteral("RechtsCtrl.Clear in"));
    BaueEinstellungenRahmen();
    BaueHilfeRahmen();
    BaueInfosRahmen();
    // A group left open would otherwise shift the depth of everything added to the next list.
    aktEbene.fill(0);
    LeereElementliste(false);
    erstgruppe.fill(nullptr);
    // Emptied together with the list, so FindeGruppenPanel can't return a panel registered for
    // earlier contents. The snapshot in altarr is kept and can still be compared with the refilled
    // list.
    gruppenintern.fill(GruppenEintrag());
    trace(QStringLiteral("RechtsCtrl.Clear out"));
}

// Registers a panel in the first free slot of 1 to 100; slot 0 is not used. A panel already known
// keeps its first index and wo, and once all slots are taken a further one is not stored.
void TRechtsCtrlInterface::MerkeGruppenPanel(QWidget *control, int32_t index, int32_t wo)
{
    for (size_t i = 1; i <= 100; ++i) {
        GruppenEintrag &e = gruppenintern[i];
        if (e.control == control)
            return;
        // Stopping at the first free slot is enough for the duplicate test, because slots are
        // filled from the front and Clear empties them all at once.
        if (!e.control) {
            e.control = control;
            e.index = index;
            e.wo = wo;
            return;
        }
    }
}

// Both index and wo have to match. The result is null if no such panel was registered, so callers
// have to test it.
QWidget *TRechtsCtrlInterface::FindeGruppenPanel(int32_t index, int32_t wo) const
{
    for (size_t i = 1; i <= 100; ++i) {
        const GruppenEintrag &e = gruppenintern[i];
        if (e.control && e.index == index && e.wo == wo)
            return e.control;
    }
    return nullptr;
}
