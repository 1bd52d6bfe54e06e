/*
 * Moves the program settings between one fixed-layout database record and the section objects held
 * by oSetups. Lesesetups loads the record as raw bytes, spreads it over copies of the sections and
 * puts the copies back; SchreibeSetups loads it again, overlays the current values and writes it.
 * Both go through the same tables of member pointers and offsets, which keeps reading and writing
 * in step. Two static variables carry the printer choice from loading to saving: the label printer
 * is selected late, and the printer current before it is put back on saving. What depends on other
 * parts of the program, such as printers and labels, is reached through replaceable seams.
 */
#include "data/SetupQd.h"
#include "base/ssMeldung.h"

#include "base/BaseHooks.h"
#include "base/Farben.h"
#include "base/ProtSS.h"
#include "base/Sprache.h"
#include "base/oMessages.h"
#include "data/dbMeldung.h"
#include "data/dbSetup.h"
#include "data/oSetups.h"
#include "data/oVerzeichnisse.h"
#include "platform/codepage.h"

#include <array>
#include <vector>
#include <cstring>

namespace O = SetupQdOffset;

namespace qddata {

namespace {

// No printer until the print service installs its choice.
class KeinDrucker : public DruckerAuswahl
{
public:
    // With no service installed, SetDruckerBeiStart remembers -1 and SchreibeSetups hands it back
    // to a setter that ignores it.
    int getAktPrinterNr() override { return -1; }
    void setAktPrinterNr(int) override {}
    QString getAktPrinterName() override { return QString(); }
    void setAktPrinterName(const QString &) override {}
};

} // namespace

// The explicit return type keeps the answer a reference to the one static object; a deduced type
// would be a KeinDrucker by value.
qdbase::Seam<DruckerAuswahl &()> druckerAuswahl([]() -> DruckerAuswahl & {
    static KeinDrucker d;
    return d;
});
// The main window's label list is not built yet: it always shows large icons.
qdbase::Seam<void(void (*)())> druckerStartSchritt;
qdbase::Seam<bool()> labelListeGrosseSymbole([] { return true; });
// Has a default that does nothing, so Lesesetups can call it untested. The seams declared without
// a default are tested before they are called.
qdbase::Seam<void()> setzeLabelListeGrosseSymbole([] {});
qdbase::Seam<QString()> aktLabelName;
qdbase::Seam<void(const QString &, const QString &)> setzeAktLabel;

} // namespace qddata

namespace {

using Satz = std::array<uint8_t, sizeof(TSetupQd)>;
using Satz2 = std::vector<uint8_t>;

// The printer that was current before the label printer was selected.
int druckerVorStart = -1;
// The label printer is still to be selected (on the first use of the printer choice).
bool druckerBeiStartFaellig = false;

// Copies byte by byte because a field may lie at an offset unsuitable for direct access as T. The
// offset is not checked: ofs plus the size of T must stay within the record, and T must have the
// width of the stored field.
template <class T> T lese(const Satz &s, int ofs)
{
    T v;
    std::memcpy(&v, s.data() + ofs, sizeof v);
    return v;
}

template <class T> void schreibe(Satz &s, int ofs, T v)
{
    std::memcpy(s.data() + ofs, &v, sizeof v);
}

bool flag(const Satz &s, int ofs)
{
    // Any value other than 0 counts as set, so a stored 1 is read as true and written back as 255
    // by setzeFlag.
    return s[size_t(ofs)] != 0;
}

void setzeFlag(Satz &s, int ofs, bool b)
{
    s[size_t(ofs)] = b ? 255 : 0;
}

// A short string of width n; the bytes behind the text keep what they held.
QByteArray kurzBytes(const Satz &s, int ofs, int n)
{
    // The first byte is the length and the text follows, so a field takes n + 1 bytes. The limit
    // keeps a damaged length inside the field: 200 in a field of width 14 yields 14 bytes.
    const int len = std::min<int>(s[size_t(ofs)], n);
    return QByteArray(reinterpret_cast<const char *>(s.data() + ofs + 1), len);
}

QString kurz(const Satz &s, int ofs, int n)
{
    return qdplatform::ansiToUnicode(kurzBytes(s, ofs, n));
}

void setzeKurzBytes(Satz &s, int ofs, int n, const QByteArray &b)
{
    // Longer text is cut to n without notice. The length has to fit its one byte, so n may be 255
    // at most.
    const int len = int(std::min<qsizetype>(b.size(), n));
    s[size_t(ofs)] = uint8_t(len);
    if (len > 0)
        std::memcpy(s.data() + ofs + 1, b.constData(), size_t(len));
}

void setzeKurz(Satz &s, int ofs, int n, const QString &t)
{
    // Encodes first and cuts afterwards, so n counts bytes of the ANSI code page and not
    // characters of t.
    setzeKurzBytes(s, ofs, n, qdplatform::unicodeToAnsi(t));
}

// A single 8-bit character maps by its byte value.
QChar zeichen(const Satz &s, int ofs)
{
    return QChar(ushort(s[size_t(ofs)]));
}

void setzeZeichen(Satz &s, int ofs, QChar c)
{
    // A character above 0xFF has no byte value of its own and becomes a question mark. The euro
    // sign, U+20AC, is lost here, as this path does not use the code page.
    s[size_t(ofs)] = c.unicode() <= 0xFF ? uint8_t(c.unicode()) : uint8_t('?');
}

// Opens VEMPSETP and puts its first record into satz; an empty table gets an all-zero record.
// Without the table satz is all zero and the answer is false.
bool ladeSatz(TdbSetup &tab, Satz &satz)
{
    // Zeroed before anything can fail, so each early return leaves a defined record.
    satz.fill(0);
    if (!tab.getDB())
        return false;
    // On an empty table a cleared record is added at once, so that SchreibeSetups has a record to
    // change.
    if (!tab.Erste(1, eDBLimit1)) {
        tab.Clear();
        if (!tab.Add())
            return false;
    }
    const TSetupQd r = tab.getRecQD();
    std::memcpy(satz.data(), &r, sizeof r);
    return true;
}

// One text of the personal section: the member that holds it, the offset of its length byte and
// its width without that byte.
struct Eigenbereich
{
    QString ToSetupEigDaten::*feld;
    int ofs;
    int breite;
};

// Numbered texts lie one behind the other, each taking its width plus the length byte: the VExCall
// fields are 15 bytes apart, VMitglied 21 and VStation 26.
const Eigenbereich eigeneTexte[] = {
    {&ToSetupEigDaten::VRufzeichen, O::VRufzeichen, 14},
    {&ToSetupEigDaten::VName, O::VName, 50},
    {&ToSetupEigDaten::VStrasse, O::VStrasse, 50},
    {&ToSetupEigDaten::VOrt, O::VOrt, 50},
    {&ToSetupEigDaten::VLand, O::VLand, 50},
    {&ToSetupEigDaten::VDOK, O::VDOK, 10},
    {&ToSetupEigDaten::EigLoc, O::EigLocator, 6},
    {&ToSetupEigDaten::VWAZ, O::VWAZ, 2},
    {&ToSetupEigDaten::VITU, O::VITU, 2},
    {&ToSetupEigDaten::VEMail, O::VEMail, 50},
    {&ToSetupEigDaten::Vwww, O::Vwww, 100},
    {&ToSetupEigDaten::VDIDAridida, O::VDIDAridida, 14},
    {&ToSetupEigDaten::VExCall1, O::VExCall1, 14},
    {&ToSetupEigDaten::VExCall2, O::VExCall1 + 15, 14},
    {&ToSetupEigDaten::VExCall3, O::VExCall1 + 30, 14},
    {&ToSetupEigDaten::VExCall4, O::VExCall1 + 45, 14},
    {&ToSetupEigDaten::VMitglied1, O::VMitglied1, 20},
    {&ToSetupEigDaten::VMitglied2, O::VMitglied1 + 21, 20},
    {&ToSetupEigDaten::VMitglied3, O::VMitglied1 + 42, 20},
    {&ToSetupEigDaten::VMitglied4, O::VMitglied1 + 63, 20},
    {&ToSetupEigDaten::VMitglied5, O::VMitglied1 + 84, 20},
    {&ToSetupEigDaten::VStation1, O::VStation1, 25},
    {&ToSetupEigDaten::VStation2, O::VStation1 + 26, 25},
    {&ToSetupEigDaten::VStation3, O::VStation1 + 52, 25},
};

// A field of a settings section and its offset in the record.
template <class K, class T> struct FeldAn
{
    // T is also the type read from or written to the record where the loops use it, so it has to
    // match the stored width.
    T K::*feld;
    int ofs;
};

// The label section's bytes that are copied as they are.
using LabelByte = FeldAn<ToSetupLabels, uint8_t>;

// Lesesetups and SchreibeSetups both walk this list, so one new row covers both directions.
const LabelByte labelBytes[] = {
    {&ToSetupLabels::meMaximized, O::meMaximized},
    {&ToSetupLabels::meGitter, O::meGitter},
    {&ToSetupLabels::meLineal, O::meLineal},
    {&ToSetupLabels::meFadenkreuz, O::meFadenkreuz},
    {&ToSetupLabels::meSZeile, O::meSZeile},
    {&ToSetupLabels::meEFenster, O::meEFenster},
    {&ToSetupLabels::meGitterA, O::meGitterA},
    {&ToSetupLabels::meAusrLinks, O::meAusrLinks},
    {&ToSetupLabels::meAusrHZentriert, O::meAusrHZentriert},
    {&ToSetupLabels::meAusrRechts, O::meAusrRechts},
    {&ToSetupLabels::meAusrOben, O::meAusrOben},
    {&ToSetupLabels::meAusrVZentriert, O::meAusrVZentriert},
    {&ToSetupLabels::meAusrUnten, O::meAusrUnten},
    {&ToSetupLabels::Ausricht_alt, O::ausricht_alt},
    {&ToSetupLabels::meDruckrand, O::meDruckrand},
    {&ToSetupLabels::MEAbfrageBeiStart, O::MEAbfrageBeiStart},
};

using LabelInt16 = FeldAn<ToSetupLabels, int16_t>;

const LabelInt16 labelInt16[] = {
    {&ToSetupLabels::meLeft, O::meLeft},
    {&ToSetupLabels::meTop, O::meTop},
    {&ToSetupLabels::meHeight, O::meHeight},
    {&ToSetupLabels::meWidth, O::meWidth},
};

// Window geometry of the layout section, stored as 16-bit values.
struct Fenster16
{
    int32_t ToSetupLayout::*feld;
    int ofs;
    // Matters for reading only: the bits 0xFFFF become 65535 when set and -1 when not. Writing
    // stores the same 16 bits either way.
    bool ohneVorzeichen;
};

const Fenster16 fenster16[] = {
    {&ToSetupLayout::HauptWinLeftNormal, O::hwLeftNormal, false},
    {&ToSetupLayout::HauptWinTopNormal, O::hwTopNormal, false},
    {&ToSetupLayout::HauptWinHeight, O::hwHeight, false},
    {&ToSetupLayout::HauptWinWidth, O::hwWidth, false},
    {&ToSetupLayout::HauptWinState, O::Hwstate, true},
    {&ToSetupLayout::HauptWinTopMax, O::HauptWinTopMax, false},
    {&ToSetupLayout::HauptWinLeftMax, O::HauptWinLeftMax, false},
};

using UpdZahl = FeldAn<ToSetupWeitereUpd, int32_t>;

const UpdZahl updZahlen[] = {
    {&ToSetupWeitereUpd::UpdLetztUpd_, O::UpdLetztUpd_},
    {&ToSetupWeitereUpd::UpdLetztVorlagen, O::UpdLetztVorlagen},
    {&ToSetupWeitereUpd::UpdLetztPrefix, O::UpdLetztPrefix},
    {&ToSetupWeitereUpd::UpdLetztHilfe, O::UpdLetztHilfe},
    {&ToSetupWeitereUpd::UpdLetztUpdBeta, O::UpdLetztUpdBeta},
    {&ToSetupWeitereUpd::UpdExeNeuGroesse, O::Update_Exeneugroesse},
};

using UpdFlag = FeldAn<ToSetupWeitereUpd, bool>;

// Read as any non-zero byte and written as 0 or 255, unlike labelBytes, whose values pass
// unchanged.
const UpdFlag updFlags[] = {
    {&ToSetupWeitereUpd::KeinNeustart, O::Update_KeinNeustart},
    {&ToSetupWeitereUpd::GleichUebersicht, O::Update_GleichUebersicht},
    {&ToSetupWeitereUpd::ReleaseInfoGross, O::Update_ReleaseInfoGross},
};

// Right-hand pane flags: record byte and flag number.
const std::pair<int, int> rechtsFlags[] = {
    {O::Rechts_ExpertenmodusUpdate, 12},
    {O::Rechts_ExpertenmodusHaupt, 4},
    {O::Rechts_ExpertenmodusSonst, 1},
    {O::Rechts_ExpertenmodusLabel, 15},
};

// Selection rows 1-4: field numbers, operators and conditions of 20 characters.
void leseAuswahl(const Satz &s, std::array<PHListE, 4> &liste, int feld, int op, int wert)
{
    for (int i = 0; i < 4; ++i) {
        PHListE &e = liste[size_t(i)];
        e.FeldNr = s[size_t(feld + i)];
        e.opNr = s[size_t(op + i)];
        // Each condition takes 21 bytes, so the third row starts at wert + 42.
        const QByteArray b = kurzBytes(s, wert + 21 * i, 20);
        // bedingung is a short string as well, with its length in front. The bytes pass without
        // code page conversion, so they go back to the record unchanged.
        e.bedingung[0] = uint8_t(b.size());
        std::memcpy(e.bedingung + 1, b.constData(), size_t(b.size()));
    }
}

void schreibeAuswahl(Satz &s, const std::array<PHListE, 4> &liste, int feld, int op, int wert)
{
    for (int i = 0; i < 4; ++i) {
        const PHListE &e = liste[size_t(i)];
        s[size_t(feld + i)] = e.FeldNr;
        s[size_t(op + i)] = e.opNr;
        // bedingung[0] has to be the true length, since that many bytes are copied before
        // setzeKurzBytes cuts them to 20.
        setzeKurzBytes(s, wert + 21 * i, 20,
                       QByteArray(reinterpret_cast<const char *>(e.bedingung + 1), e.bedingung[0]));
    }
}

// The current label as group padded or cut to 10 and name padded or cut to 20.
QString labelName()
{
    // With no label list installed the name is empty, and SchreibeSetups then stores an empty one.
    return qddata::aktLabelName ? qddata::aktLabelName() : QString();
}

} // namespace

// Overlays the extra record onto the caller's copies L and X; nothing reaches oSetups until the
// caller puts them back. GlobListenFaktor is the exception, as it is changed directly. Many fields
// keep their present value when the record holds nothing usable, so L and X have to be filled
// beforehand.
void qddata::uebernehmeFamilienZusatz(const TSetupVxZus &r, ToSetupLayout &L, ToSetupExtern &X)
{
    namespace Z = SetupVxZusOffset;
    Satz2 s(sizeof r);
    std::memcpy(s.data(), &r, sizeof r);
    auto text = [&](int ofs, int n) {
        // Limits the length as kurzBytes does, so a damaged length byte cannot read past the
        // field.
        const int len = std::min<int>(s[size_t(ofs)], n);
        return qdplatform::ansiToUnicode(reinterpret_cast<const char *>(s.data() + ofs + 1), len);
    };
    auto zahl = [&](int ofs) {
        int32_t v;
        std::memcpy(&v, s.data() + ofs, 4);
        return v;
    };
    const QString schema = text(Z::Farbschema, 30);
    static const std::pair<const char *, enumFarbschema> schemata[] = {
        {"NachtVX7", eFarbschemaNachtVX7},       {"NachtVX5", eFarbschemaNachtVX5},
        {"Nacht", eFarbschemaNachtVX7},          {"KontrastVX7", eFarbschemaKontrastVX7},
        {"KontrastVX5", eFarbschemaKontrastVX5}, {"Windows10", eFarbschemaKontrastVX7}};
    // Only an exact name sets the scheme; an unknown or empty one leaves FarbschemaIntern as the
    // caller set it.
    for (const auto &[name, nr] : schemata)
        if (schema == QLatin1String(name))
            L.FarbschemaIntern = nr;
    L.HintergrundWin10_gc = uint32_t(zahl(Z::HintergrundWin10));
    L.HintergrundNacht_gc = uint32_t(zahl(Z::HintergrundNacht));
    // The stored values 0 and 1 change places: 0 gives 1 and 1 gives 0, while 2 and 3 stay. A
    // stored 0 leaves GlobListenFaktor alone, and a value above 3 changes neither.
    switch (s[Z::zeilenabstand]) {
    case 0:
        L.zeilenabstandAltUndLog = 1;
        break;
    case 1:
        L.zeilenabstandAltUndLog = 0;
        GlobListenFaktor = 1.25;
        break;
    case 2:
        L.zeilenabstandAltUndLog = 2;
        GlobListenFaktor = 1.7;
        break;
    case 3:
        L.zeilenabstandAltUndLog = 3;
        GlobListenFaktor = 2.2;
        break;
    default:
        break;
    }
    // Stored negated, so a zero byte switches the setting on.
    L.zeilenabstandGrossAllg = s[Z::nzeilenabstandGrossAllg] == 0;
    // Zero means no colour was stored. The value is compared as signed, so one with the top bit
    // set is passed over too.
    if (zahl(Z::spaltencolor) > 0)
        L.SpaltenColor_ = uint32_t(zahl(Z::spaltencolor));
    L.MitSpaltenColorAllg = s[Z::nSpaltenHervorhebenAllg] == 0;
    L.MitSpaltenColorLog = s[Z::SpaltenHervorhebenLog] != 0;
    const QString font = text(Z::AllFontName, 100);
    if (!font.isEmpty())
        L.FontName = font;
    L.AllFontnameEig = s[Z::AllFontNameEig] != 0;
    // Without the flag for an own font the name just read is replaced, so the stored font counts
    // only together with AllFontNameEig.
    if (!L.AllFontnameEig)
        L.FontName = QStringLiteral("Segoe UI");
    if (s[Z::AllFontSize] != 0)
        L.FontSize = s[Z::AllFontSize];
    // The list counts from 0, so CallbookName2 belongs to cb[1].
    auto &cb = X.Callbook.EinCB;
    const QString cb2 = text(Z::CallbookName2, 10);
    const QString cb3 = text(Z::CallbookName3, 10);
    if (!cb2.isEmpty())
        cb[1].Name = cb2;
    if (!cb3.isEmpty())
        cb[2].Name = cb3;
    // Unlike the second and third names, these two are taken even when empty and so can clear an
    // entry.
    cb[3].Name = text(Z::CallbookName4, 10);
    cb[4].Name = text(Z::CallbookName5, 10);
    cb[2].User = text(Z::qrzcom_user, 20);
    // The password is stored in two fields of 20 and 10 bytes and joined here.
    cb[2].PW = text(Z::qrzcom_pw1, 20) + text(Z::qrzcom_pw2, 10);
}

bool EigeneAngabenFehlen()
{
    // One filled field is enough for false; blanks alone count as empty. oSetups must exist.
    const ToSetupEigDaten &E = *oSetups->getEigDaten();
    return E.VRufzeichen.trimmed().isEmpty() && E.VName.trimmed().isEmpty();
}

void HinweisEigeneAngaben()
{
    oMessages().qvHinweis(
        QString(), QString(),
        QStringLiteral("Tragen Sie unter <Extras - Programm-Optionen> Ihre persönlichen Angaben "
                       "ein, damit das Programm automatisch Label-Vorlagen erstellen kann."),
        false);
}

// Fills the sections from the settings record, then adds the related program's extra record where
// that is allowed and found. The changes are made on copies, which keeps values the record does
// not hold. Only X and D go back early, because the folder search in between works on oSetups.
// With mitHinweis the user is told when both call sign and name are empty.
void Lesesetups(bool mitHinweis)
{
    qdbase::SQLMonitor(QStringLiteral("Lesesetups in"));
    ToSetupWeitere W = *oSetups->getWeitere();
    ToSetupLayout L = *oSetups->getLayout();
    ToSetupEigDaten E = *oSetups->getEigDaten();
    ToSetupQSL Q = *oSetups->getQSL();
    ToSetupExtern X = *oSetups->getExtern();
    ToSetupLabels Lb = *oSetups->getLabels();
    ToSetupBackup B = *oSetups->getBackup();
    ToSetupDirs D = *oSetups->getDirs();

    Satz s;
    {
        // The block ends the table's life before the folder search and the second table. The
        // answer of ladeSatz is not needed: without a table s is all zero, and loading goes on
        // with empty texts and cleared flags.
        TdbSetup tab(eSetupQd, eTreiberSQLite);
        ladeSatz(tab, s);
    }

    // Group and name are passed with the blanks they were padded with.
    const QString label = kurz(s, O::LabelName, 30);
    if (qddata::setzeAktLabel)
        qddata::setzeAktLabel(label.mid(0, 10), label.mid(10, 20));

    const ColorRef hg = lese<uint32_t>(s, O::HGColor);
    const ColorRef schrift = lese<uint32_t>(s, O::SchriftColor);
    const ColorRef ueber = lese<uint32_t>(s, O::UeberschriftColor);
    const ColorRef listen = lese<uint32_t>(s, O::ListenColor);
    const ColorRef listenSchrift = lese<uint32_t>(s, O::ListenSchriftColor);
    // The five colours are taken together or not at all. A fresh record is all zero and would turn
    // everything black, so it leaves the present colours; once one is non-zero, a zero among the
    // others does mean black.
    if (hg || schrift || ueber || listen || listenSchrift) {
        L.HGColorEingFenster_gc = hg;
        L.SchriftColor_gc = schrift;
        L.UeberschriftColorKlassisch_gc = ueber;
        L.ListenColor_gc = listen;
        L.ListenSchriftColor_gc = listenSchrift;
    }

    qddata::setzeLabelListeGrosseSymbole();

    for (const LabelByte &f : labelBytes)
        Lb.*f.feld = s[size_t(f.ofs)];
    for (const LabelInt16 &f : labelInt16)
        Lb.*f.feld = lese<int16_t>(s, f.ofs);
    Lb.meGitterW = lese<double>(s, O::meGitterW);
    Lb.druckername = kurz(s, O::druckername, 100);
    Lb.VersatzH_alt = lese<int32_t>(s, O::VersatzH_alt);
    Lb.VersatzV_alt = lese<int32_t>(s, O::VersatzV_alt);
    Lb.meHGFarbe_gc = lese<uint32_t>(s, O::meHGFarbe);
    // Flags stored negated make an all-zero record mean switched on, here undo, and further down
    // the automatic number and the replacement.
    Lb.MitUndo = !flag(s, O::ohneundo);
    Lb.Grad90 = flag(s, O::druck90grad);
    // The section holds a byte here, not a bool, and gets 0 or 255.
    Lb.MitAutoDSNummer = flag(s, O::nMitAutoDSNummer) ? 0 : 255;
    Lb.RSTrErsetzung = flag(s, O::nLabelRSTrErsetzung) ? 0 : 255;

    for (const Eigenbereich &f : eigeneTexte)
        E.*f.feld = kurz(s, f.ofs, f.breite);
    // Name_ has no row in eigeneTexte, so it is derived from VName on loading and not stored.
    E.Name_ = E.VName;

    for (int i = 0; i < 4; ++i) {
        B.BackupZeitsteuerung[size_t(i)] = s[size_t(O::backupZeitsteuerung + i)];
        B.BackupPacken[size_t(i)] = s[size_t(O::backupPacken + i)];
        // The dates take four bytes each while the neighbouring values take one, so the fourth
        // date lies at offset + 12.
        B.BackupZeitsteuerungLDate[size_t(i)] =
            lese<int32_t>(s, O::backupZeitsteuerungLDate + 4 * i);
        B.BackupVerzeichnisseloeschen[size_t(i)] = s[size_t(O::backupVerzeichnisseloeschen + i)];
    }
    // The fourth packing byte is read twice: as it is into BackupPacken[3] and as a flag here.
    B.BackupautoPacken = flag(s, O::backupPacken + 3);

    X.Programme.OvadexPfadProg = kurz(s, O::pfadvx, 255);
    // Set to the standard first, because only the extra record further down can name another
    // scheme.
    L.FarbschemaIntern = eFarbschemaStd;
    // Has to come before the search, so that oSetups already holds the new program path.
    oSetups->setExtern(X);

    if (!X.Programme.OvadexPfadProg.isEmpty() && oVerzeichnisse) {
        oVerzeichnisse->GetOvadexPfadDaten(X.Programme.OvadexPfadProg, QString());
        // Fetches the data path from oSetups into X; otherwise the setExtern near the end would
        // overwrite it with the older copy.
        X.Programme.OvadexPfadDaten = oSetups->getExtern()->Programme.OvadexPfadDaten;
        if (oVerzeichnisse->InitExtern()) {
            // Read again after InitExtern, so that the setDirs near the end puts back these
            // folders and not the copy taken at the start.
            D = *oSetups->getDirs();
            oVerzeichnisse->FindeFamilienOrdner(D.DirEinstellungen, D.DirLogbuch, D.DirStatistik);
            oSetups->setDirs(D);
        }
    }
    if (oSetups->VX7Erlaubt() && !X.Programme.OvadexPfadProg.isEmpty() && oVerzeichnisse &&
        oVerzeichnisse->InitExtern()) {
        oVerzeichnisse->EntferneExtern();
        TdbSetup zus(eSetupVxZus, eTreiberSQLite);
        // An empty table leaves L and X as the main record filled them.
        if (zus.Erste(1, eDBLimit1))
            qddata::uebernehmeFamilienZusatz(zus.getRecVXZus(), L, X);
    }

    X.Web.https_alle = !flag(s, O::nhttps_alle);
    for (const Fenster16 &f : fenster16)
        L.*f.feld =
            f.ohneVorzeichen ? int32_t(lese<uint16_t>(s, f.ofs)) : int32_t(lese<int16_t>(s, f.ofs));
    // A zero byte means nothing was stored, so the present character stays; the same holds for
    // QSLversenden.
    if (s[O::LastQSLsentDruck] != 0)
        Q.LastQSLsentDruck = zeichen(s, O::LastQSLsentDruck);
    if (s[O::QSLversenden] != 0)
        Q.QSLversenden[0] = zeichen(s, O::QSLversenden);
    Q.sQSLversendenDruck = kurz(s, O::sQSLversendenDruck, 20);
    Q.QSLVorschlag = !flag(s, O::nQSLVorschlag);
    leseAuswahl(s, W.AuswahlQSOEintraegeNur, O::auswFeldnur1, O::auswOpnur1, O::auswWertnur1);
    leseAuswahl(s, W.AuswahlQSOEintraegeNicht, O::auswFeldnicht1, O::auswOpnicht1,
                O::auswWertnicht1);
    for (const UpdZahl &f : updZahlen)
        W.Upd.*f.feld = lese<int32_t>(s, f.ofs);
    for (const UpdFlag &f : updFlags)
        W.Upd.*f.feld = flag(s, f.ofs);
    W.UpdatebereitInfo = flag(s, O::updatebereitinfo);
    W.DatenschutzNr = lese<int16_t>(s, O::DatenschutzNr);
    // The flag numbers are scattered, so each record byte is paired with its index in
    // Rechts_Expertenmodus.
    for (const auto &[ofs, nr] : rechtsFlags)
        W.Rechts_Expertenmodus[size_t(nr)] = flag(s, ofs);
    W.Rechts_MinMax = s[O::Rechts_MinMax];

    // Tests the copy E, since oSetups still holds the old personal data and EigeneAngabenFehlen
    // would judge by that.
    if (mitHinweis && E.VRufzeichen.trimmed().isEmpty() && E.VName.trimmed().isEmpty())
        HinweisEigeneAngaben();

    const bool weiss = L.HGColorEingFenster_gc == 0xFFFFFF;
    const float prozent = oSetups->VX7Erlaubt() ? (weiss ? -15.0f : 5.0f) : 30.0f;
    // With VX7Erlaubt, white is changed by -15 percent and any other background by 5. Without it
    // the figure is 30, and white is first exchanged for a fixed colour.
    GlobPanelFarbe = ToFarben::GetColorProzent_gc(
        weiss && !oSetups->VX7Erlaubt() ? 0x02F7D2C0u : L.HGColorEingFenster_gc, prozent);

    if (SprachFlag > 1)
        SprachFlag = 1;

    // The sections must be in place before the printer step, because SetDruckerBeiStart reads the
    // printer name from oSetups.
    oSetups->setWeitere(W);
    oSetups->setLayout(L);
    oSetups->setEigDaten(E);
    oSetups->setExtern(X);
    oSetups->setQSL(Q);
    oSetups->setLabels(Lb);
    oSetups->setBackup(B);
    oSetups->setDirs(D);

    // Set before the callback is handed over, so that the selection also works if the seam calls
    // it at once. Without a seam it stays due until DruckerBeiStartNachholen is called.
    druckerBeiStartFaellig = true;
    if (qddata::druckerStartSchritt)
        qddata::druckerStartSchritt(DruckerBeiStartNachholen);
    qdbase::SQLMonitor(QStringLiteral("Lesesetups out"));
}

// Stores the sections in the settings record and answers whether that succeeded. The record is
// loaded first and only the known fields are overlaid, so bytes that no field covers keep their
// content.
bool SchreibeSetups()
{
    qdbase::SQLMonitor(QStringLiteral("SchreibeSetups in"));
    // The table layer's messages are held back: a failed write is told once, with its cause.
    qddata::DbMeldungenHalten meldungen;
    auto tab = std::make_unique<TdbSetup>(eSetupQd, eTreiberSQLite);
    Satz s;
    // A failed load does not end the run: the printer is still put back below, and only the write
    // is left out.
    bool ok = ladeSatz(*tab, s);

    setzeKurz(s, O::LabelName, 30, labelName());

    // Nothing to put back while the label printer was never selected.
    if (!druckerBeiStartFaellig) {
        qddata::DruckerAuswahl &drucker = qddata::druckerAuswahl();
        drucker.setAktPrinterNr(druckerVorStart);
        // Asks for the number actually in force after the change, so a later save puts back the
        // printer that was really set.
        druckerVorStart = drucker.getAktPrinterNr();
    }

    s[O::listview] = qddata::labelListeGrosseSymbole() ? 0 : 1;

    const ToSetupLabels &Lb = *oSetups->getLabels();
    for (const LabelByte &f : labelBytes)
        s[size_t(f.ofs)] = Lb.*f.feld;
    for (const LabelInt16 &f : labelInt16)
        schreibe<int16_t>(s, f.ofs, Lb.*f.feld);
    schreibe<double>(s, O::meGitterW, Lb.meGitterW);
    setzeKurz(s, O::druckername, 100, Lb.druckername);
    schreibe<int32_t>(s, O::VersatzH_alt, Lb.VersatzH_alt);
    schreibe<int32_t>(s, O::VersatzV_alt, Lb.VersatzV_alt);
    schreibe<uint32_t>(s, O::meHGFarbe, Lb.meHGFarbe_gc);
    setzeFlag(s, O::ohneundo, !Lb.MitUndo);
    setzeFlag(s, O::druck90grad, Lb.Grad90);
    // Only 0 and non-zero survive storing: a value of 1 comes back from Lesesetups as 255.
    setzeFlag(s, O::nMitAutoDSNummer, Lb.MitAutoDSNummer == 0);
    setzeFlag(s, O::nLabelRSTrErsetzung, Lb.RSTrErsetzung == 0);

    const ToSetupEigDaten &E = *oSetups->getEigDaten();
    for (const Eigenbereich &f : eigeneTexte)
        setzeKurz(s, f.ofs, f.breite, E.*f.feld);

    const ToSetupBackup &B = *oSetups->getBackup();
    setzeFlag(s, O::backupPacken + 3, B.BackupautoPacken);
    for (int i = 0; i < 4; ++i) {
        s[size_t(O::backupZeitsteuerung + i)] = B.BackupZeitsteuerung[size_t(i)];
        s[size_t(O::backupPacken + i)] = B.BackupPacken[size_t(i)];
        schreibe<int32_t>(s, O::backupZeitsteuerungLDate + 4 * i,
                          B.BackupZeitsteuerungLDate[size_t(i)]);
        s[size_t(O::backupVerzeichnisseloeschen + i)] = B.BackupVerzeichnisseloeschen[size_t(i)];
    }

    const ToSetupExtern &X = *oSetups->getExtern();
    setzeKurz(s, O::pfadvx, 255, X.Programme.OvadexPfadProg);
    setzeFlag(s, O::nhttps_alle, !X.Web.https_alle);

    const ToSetupLayout &L = *oSetups->getLayout();
    // Keeps the low 16 bits: -8 is stored as 65528 and read back as -8 for a signed field. Larger
    // values lose their upper part, so 70000 becomes 4464.
    for (const Fenster16 &f : fenster16)
        schreibe<uint16_t>(s, f.ofs, uint16_t(L.*f.feld & 0xFFFF));

    const ToSetupQSL &Q = *oSetups->getQSL();
    // A null character is stored as byte 0, which Lesesetups takes as nothing stored.
    setzeZeichen(s, O::LastQSLsentDruck, Q.LastQSLsentDruck);
    setzeZeichen(s, O::QSLversenden, Q.QSLversenden[0]);
    setzeKurz(s, O::sQSLversendenDruck, 20, Q.sQSLversendenDruck);
    setzeFlag(s, O::nQSLVorschlag, !Q.QSLVorschlag);

    const ToSetupWeitere &W = *oSetups->getWeitere();
    schreibeAuswahl(s, W.AuswahlQSOEintraegeNur, O::auswFeldnur1, O::auswOpnur1, O::auswWertnur1);
    schreibeAuswahl(s, W.AuswahlQSOEintraegeNicht, O::auswFeldnicht1, O::auswOpnicht1,
                    O::auswWertnicht1);
    for (const UpdZahl &f : updZahlen)
        schreibe<int32_t>(s, f.ofs, W.Upd.*f.feld);
    for (const UpdFlag &f : updFlags)
        setzeFlag(s, f.ofs, W.Upd.*f.feld);
    setzeFlag(s, O::updatebereitinfo, W.UpdatebereitInfo);
    schreibe<uint16_t>(s, O::DatenschutzNr, uint16_t(W.DatenschutzNr & 0xFFFF));
    for (const auto &[ofs, nr] : rechtsFlags)
        setzeFlag(s, ofs, W.Rechts_Expertenmodus[size_t(nr)]);
    s[O::Rechts_MinMax] = W.Rechts_MinMax;

    if (ok) {
        TSetupQd r;
        std::memcpy(&r, s.data(), sizeof r);
        // The table object has to hold the overlaid record before Change writes it.
        tab->setRec(r);
        ok = tab->Change(eDBChangeStd);
    }
    // Frees the table before the user is told anything, while meldungen is still alive to hold
    // what the closing may report.
    tab.reset();
    // A lost write is reported once, with the cause the table layer named; within a larger
    // run whose messages are held, that run tells it.
    if (!ok && meldungen.aussenGehalten()) {
        Protokoll(QStringLiteral("SchreibeSetups: Einstellungen nicht gespeichert"));
        // If the table layer gave no message, a general one is raised, so that the outer run has
        // something to tell.
        if (meldungen.erste().isEmpty())
            qddata::zeigeDbMeldung(qddata::DbMeldungArt::Fehler,
                                   QStringLiteral("Die Programmeinstellungen konnten nicht "
                                                  "gespeichert werden."));
        meldungen.ersteWeitergeben();
    } else if (!ok) {
        Protokoll(QStringLiteral("SchreibeSetups: Einstellungen nicht gespeichert"));
        // The cause has to be fetched before verwerfen drops the held messages.
        const QString grund = meldungen.grund();
        meldungen.verwerfen();
        oMessages().qvHinweis(
            QStringLiteral("Einstellungen"), QStringLiteral("Einstellungen nicht gespeichert"),
            QStringLiteral("Die Programmeinstellungen konnten nicht in der "
                           "Einstellungsdatenbank gespeichert werden") +
                qdbase::grundInKlammern(grund) +
                QStringLiteral(". Änderungen seit dem Programmstart gehen beim Beenden verloren."),
            false);
    } else {
        // On success the held messages are passed on, so notices from the table layer are not
        // lost.
        meldungen.weitergeben();
    }
    qdbase::SQLMonitor(QStringLiteral("SchreibeSetups out"));
    return ok;
}

void DruckerBeiStartNachholen()
{
    // Can be called repeatedly: SetDruckerBeiStart clears the flag, so after each Lesesetups only
    // the first call selects the printer.
    if (druckerBeiStartFaellig && oSetups)
        SetDruckerBeiStart();
}

void SetDruckerBeiStart()
{
    qdbase::SQLMonitor(QStringLiteral("Setup SetDruckerBeiStart in"));
    // Cleared before the printer calls, so a DruckerBeiStartNachholen reached from within them
    // does nothing. The cleared flag also tells SchreibeSetups that there is a printer to put
    // back.
    druckerBeiStartFaellig = false;
    qddata::DruckerAuswahl &drucker = qddata::druckerAuswahl();
    // Must be read before the label printer is selected, or the label printer itself would be
    // remembered as the one to restore.
    druckerVorStart = drucker.getAktPrinterNr();
    drucker.setAktPrinterName(oSetups->getLabels()->druckername);
    qdbase::SQLMonitor(QStringLiteral("Setup SetDruckerBeiStart out"));
}
