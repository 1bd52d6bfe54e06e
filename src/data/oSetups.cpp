/*
 * Keeps the program's settings in memory, supplies their defaults and answers questions that need
 * more than one field, such as background colour, own call sign and web domain. Construction sets
 * the loose colour fields and then resets the sections through the Reset methods, which do not
 * touch the own call sign. That call sign has two sources, the family program and the typed own
 * data, and a flag decides which one fills GlobCall_. The theme tones derive from the colour
 * scheme stored in Layout, so InitThemenFarben has to run again after the scheme changes. Other
 * modules reach the object through oSetups between startSetups and stopSetups.
 */
#include "data/oSetups.h"

#include "base/Dienst.h"
#include "base/FileBaseSS.h"
#include "base/oStrings.h"

#include <algorithm>
#include <cmath>
#include <memory>

ToSetups *oSetups = nullptr;

namespace {

// The colour with its HSL lightness multiplied by faktor (hue, saturation and lightness
// each 0 to 1). Stands in for the layout engine's shade function until that exists.
ColorRef schattenHSL(ColorRef col, float faktor)
{
    const float r = float(col & 0xFF) / 255.0f;
    const float g = float((col >> 8) & 0xFF) / 255.0f;
    const float b = float((col >> 16) & 0xFF) / 255.0f;
    const float cmax = std::max(r, std::max(g, b));
    const float cmin = std::min(r, std::min(g, b));
    float h = 0.0f, s = 0.0f;
    float l = (cmax + cmin) * 0.5f;
    // Equal channels mean grey: hue and saturation stay 0, and the divisions by d are skipped
    // because d would be 0.
    if (cmax != cmin) {
        const float d = cmax - cmin;
        s = l < 0.5f ? d / (cmax + cmin) : d / (2.0f - cmax - cmin);
        if (r == cmax)
            h = (g - b) / d;
        else if (g == cmax)
            h = 2.0f + (b - r) / d;
        else
            h = 4.0f + (r - g) / d;
        h /= 6.0f;
        // With red as the largest channel and blue above green the hue comes out negative; adding
        // 1 moves it back into 0 to 1.
        if (h < 0.0f)
            h += 1.0f;
    }
    // The limit turns light colours white instead of letting a channel overflow: grey 0xC0 times
    // 1.6 would be 307, which ends as 255.
    l = std::clamp(l * faktor, 0.0f, 1.0f);

    auto kanal = [](float v) { return ColorRef(std::clamp(std::lround(255.0f * v), 0L, 255L)); };
    if (s == 0.0f) {
        const ColorRef v = kanal(l);
        return v | (v << 8) | (v << 16);
    }
    const float m2 = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
    const float m1 = 2.0f * l - m2;
    auto farbton = [&](float hue) {
        // The callers add or subtract a third, so the hue can leave 0 to 1; removing the whole
        // part wraps it round the colour circle, e.g. -0.2 becomes 0.8.
        hue -= std::floor(hue);
        float v;
        if (6.0f * hue < 1.0f)
            v = m1 + (m2 - m1) * hue * 6.0f;
        else if (2.0f * hue < 1.0f)
            v = m2;
        else if (3.0f * hue < 2.0f)
            v = m1 + (m2 - m1) * (2.0f / 3.0f - hue) * 6.0f;
        else
            v = m1;
        return kanal(v);
    };
    const ColorRef nr = farbton(h + 1.0f / 3.0f);
    const ColorRef ng = farbton(h);
    const ColorRef nb = farbton(h - 1.0f / 3.0f);
    return nr | (ng << 8) | (nb << 16);
}

} // namespace

ToSetups::ToSetups()
{
    // The file service protects the data folders of whichever settings are current.
    qdbase::einstellungsOrdner().set([]() -> std::optional<QStringList> {
        // No value means that there are no settings, which differs from a list with empty folder
        // names. The callback captures nothing and reads oSetups when it is called, so it does not
        // depend on this particular object.
        if (!oSetups)
            return std::nullopt;
        return QStringList{oSetups->Dirs.DirDaten, oSetups->Extern.Programme.QardistoPfadDaten};
    });
    clHintergrund_gc = 0x02D0F0FF;
    clHintergrundQD5_gc = 0xAAAAAA;
    _GlobDOKDXCC = QStringLiteral("DL");
    colorListviewKarten_gc = 0x800180;
    colorListViewEtiketten_gc = 0x408000;
    colorListViewEmail_gc = 0xFE7B43;
    globBrowColorvx5_gc = 0xE9E9E9;
    ResetSetupAllg();
}

void ToSetups::ResetLayout()
{
    // The fresh section also sets the scheme back to eFarbschemaStd, so InitThemenFarben must come
    // after it; in the other order its tones would be wiped.
    Layout = ToSetupLayout{};
    InitThemenFarben();
    Layout.UeberschriftColorKlassisch_gc = 0x00FFFF;
    Layout.HGColorEingFenster_gc = 0xFFFFFF;
    Layout.SchriftColor_gc = 0;
    Layout.HintergrundStd_gc = 0xFFFFFF;
    // 0 stands for "not chosen" in the contrast and night backgrounds; HintergrundColorModern_gc
    // then supplies its own default.
    Layout.HintergrundWin10_gc = 0;
    Layout.HintergrundNacht_gc = 0;
    Layout.MenueColor_gc = 0xFF0000;
    Layout.EingCaptionPanelColor_gc = 0x55BFFF;
    Layout.EingPanelColor_gc = 0xFFFFFF;
    Layout.EingSchriftColor_gc = 0;
    Layout.SchalterColor_gc = 0xAADFFF;
    Layout.ListenColor1_gc = 0xFFFFFF;
    Layout.ListenColor_gc = 0xFFFFFF;
    Layout.ListenSchriftColor_gc = 0;
    Layout.FontName = QStringLiteral("Segoe UI");
    Layout.FontSize = 9;
    Labels.meHGFarbe_gc = 0x02D0F0FF;
}

void ToSetups::ResetAllgExtern()
{
    Extern = ToSetupExtern{};
    Extern.Web.https_alle = true;
    Extern.Web.asynchron = true;
}

void ToSetups::ResetAllgLabel()
{
    Labels = ToSetupLabels{};
    Labels.meLineal = 255;
    Labels.meFadenkreuz = 255;
    Labels.MitAutoDSNummer = 255;
    Labels.RSTrErsetzung = 255;
}

void ToSetups::ResetAllgDirs()
{
    Dirs = ToSetupDirs{};
    Dirs.DirBackup = QStringLiteral("Backup/");
    Dirs.DirTemp = QStringLiteral("temp/");
    Dirs.DirUpdate = QStringLiteral("Update/");
    Dirs.AutobackupPfad = QStringLiteral("Backup/auto/");
    Dirs.DirEMailQSL = QStringLiteral("EMailQSL/");
    Dirs.DirEtc = QStringLiteral("etc/");
}

void ToSetups::ResetAllgQSL()
{
    QSL = ToSetupQSL{};
    // The first three of the five slots get defaults; slots 3 and 4 stay empty.
    QSL.QSLart[0] = QStringLiteral("Papier");
    QSL.QSLbestaetigt[0] = QLatin1Char('J');
    QSL.QSLversenden[0] = QLatin1Char('J');
    QSL.QSLgesendet[0] = QLatin1Char('S');
    QSL.QSLart[1] = QStringLiteral("LotW");
    QSL.QSLbestaetigt[1] = QLatin1Char('L');
    QSL.QSLgesendet[1] = QLatin1Char('L');
    QSL.QSLart[2] = QStringLiteral("EQSL");
    QSL.QSLbestaetigt[2] = QLatin1Char('E');
    QSL.QSLgesendet[2] = QLatin1Char('E');
    for (int i = 0; i < 3; ++i)
        QSL.QSLfarbe_gc[i] = 0x0220BCFF;
    QSL.BestaetigtZeichen = QStringLiteral("JjYyV");
    QSL.LastQSLsentDruck = QLatin1Char('S');
    QSL.QSLversendenDruck = QLatin1Char('J');
}

void ToSetups::ResetAllgWeitere()
{
    Weitere = ToSetupWeitere{};
    Weitere.GrossKlein = 4;
    Weitere.AnzNachkomma = 4;
    Weitere.DOK = QStringLiteral("DOK");
    Weitere.DOKLang = QStringLiteral("DOK/Gebiet1");
    Weitere.LDK = QStringLiteral("LDK");
    Weitere.LDKLang = QStringLiteral("LDK/Gebiet2");
    Weitere.letzteSuchbegriffe_anzeigen = true;
}

void ToSetups::ResetAllgEigDaten()
{
    // Writes the section directly and not through setEigDaten, so the own call sign in GlobCall_
    // keeps its value.
    EigDaten = ToSetupEigDaten{};
}

void ToSetups::ResetAllgBackup()
{
    Backup = ToSetupBackup{};
    Backup.Autobackup = true;
    Backup.nAutobackupFrage = true;
}

void ToSetups::ResetSetupAllg()
{
    ResetLayout();
    ResetAllgExtern();
    ResetAllgLabel();
    ResetAllgDirs();
    ResetAllgQSL();
    ResetAllgWeitere();
    ResetAllgEigDaten();
    ResetAllgBackup();
}

QString ToSetups::GetGlobCall(bool, bool unterstrich, TdbProject *) const
{
    const QString s = GlobCall_.trimmed();
    return unterstrich ? oStrings().Konvert2Filename(s) : s;
}

void ToSetups::SetGlobCallFamilie(const QString &call)
{
    GlobCall_ = call.trimmed();
    // A blank call sign releases the lock, and the next setEigDaten fills GlobCall_ from the typed
    // one again.
    m_globCallVonFamilie = !GlobCall_.isEmpty();
}

void ToSetups::setEigDaten(const ToSetupEigDaten &r)
{
    EigDaten = r;
    // The typed call sign is stored in EigDaten in either case; it becomes the own call sign only
    // while the family program has not supplied one.
    if (!m_globCallVonFamilie)
        GlobCall_ = r.VRufzeichen.trimmed();
}

bool ToSetups::RufzeichenGueltig(const QString &call)
{
    const QString s = call.trimmed();
    if (s.size() < 3 || s.size() > 14)
        return false;
    // Letter and digit are counted over the whole call sign, not per part: "A1A/P" passes although
    // "P" has no digit, while "A1A/" fails on its empty last part.
    bool buchstabe = false, ziffer = false;
    for (const QString &teil : s.split(QLatin1Char('/'))) {
        if (teil.isEmpty())
            return false;
        for (const QChar c : teil) {
            const char16_t u = c.unicode();
            // The ranges are plain ASCII, so umlauts and the digits of other scripts are refused.
            if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
                buchstabe = true;
            else if (u >= '0' && u <= '9')
                ziffer = true;
            else
                return false;
        }
    }
    return buchstabe && ziffer;
}

QString ToSetups::FuncGrossKlein(const QString &s) const
{
    return FuncGrossKleinPrim(s, Weitere.GrossKlein);
}

QString ToSetups::FuncGrossKleinPrim(const QString &s, uint8_t) const
{
    return s;
}

ColorRef ToSetups::HintergrundColor_gc(int Farbschema) const
{
    if (VX7Erlaubt())
        return HintergrundColorModern_gc(Farbschema);
    // A stored 0 counts as not set and gives white, so black cannot be had as this background.
    return Layout.HintergrundStd_gc == 0 ? 0xFFFFFF : Layout.HintergrundStd_gc;
}

ColorRef ToSetups::HintergrundColorModern_gc(int Farbschema) const
{
    // 0 is both "the active scheme" and the value of eFarbschemaStd, so the standard scheme cannot
    // be asked for by number while another one is active.
    const int schema = Farbschema == 0 ? int(Layout.FarbschemaIntern) : Farbschema;
    ColorRef c = 0xBEBDBB;
    switch (schema) {
    case eFarbschemaKontrastVX5:
    case eFarbschemaKontrastVX7:
        c = Layout.HintergrundWin10_gc == 0 ? 0xD57500 : Layout.HintergrundWin10_gc;
        break;
    case eFarbschemaNachtVX5:
    case eFarbschemaNachtVX7:
        c = Layout.HintergrundNacht_gc;
        // The VX5 night default counts as "not chosen" too. Without that, a stored 0x181103 would
        // stay in force under VX7 instead of giving way to 0x281C1C.
        if (c == 0 || c == 0x181103)
            c = schema == eFarbschemaNachtVX7 ? 0x281C1C : 0x181103;
        break;
    default:
        break;
    }
    return c;
}

void ToSetups::SetHintergrundColor_gc(ColorRef c)
{
    // Each scheme group has its own background field, so a colour chosen under the night scheme
    // leaves those of the other schemes alone.
    ToSetupLayout l = Layout;
    switch (l.FarbschemaIntern) {
    case eFarbschemaKontrastVX5:
    case eFarbschemaKontrastVX7:
        l.HintergrundWin10_gc = c;
        break;
    case eFarbschemaNachtVX5:
    case eFarbschemaNachtVX7:
        l.HintergrundNacht_gc = c;
        break;
    default:
        l.HintergrundStd_gc = c;
        break;
    }
    setLayout(l);
}

void ToSetups::InitThemenFarben()
{
    if (Layout.FarbschemaIntern == eFarbschemaNachtVX7) {
        Layout.ColorQSO = {0x00CCFF, 0x48DEFD, 0x73EDFD};
        Layout.ColorQSL = {0x0088FF, 0x41ACFD, 0x75CDFC};
        Layout.ColorWeitere = {0x8C8C8C, 0x8C8C8C, 0x8C8C8C};
        return;
    }
    // The base colour and two lighter tones: 0x00BAF0 gives 0x39D2FF and 0x81E3FF, the grey
    // 0x8C8C8C gives 0xB6B6B6 and 0xE0E0E0.
    auto triple = [](ColorRef basis) {
        return std::array<ColorRef, 3>{basis, schattenHSL(basis, 1.3f), schattenHSL(basis, 1.6f)};
    };
    Layout.ColorQSO = triple(0x00BAF0);
    Layout.ColorQSL = triple(0x0094F2);
    Layout.ColorWeitere = triple(0x8C8C8C);
}

QString ToSetups::DomainHTTPS(bool https, bool) const
{
    // Both the caller's wish and the setting are needed for https; either one alone gives the
    // plain address.
    if (https && Extern.Web.https_alle)
        return QStringLiteral("https://www.qardisto.de");
    return QStringLiteral("http://www.qardisto.de");
}

bool ToSetups::VX7Erlaubt() const
{
    (void)GetGlobCall();
    return VX7Schalter;
}

namespace qddata {

void startSetups()
{
    qdbase::starteDienst(oSetups);
}

void stopSetups()
{
    qdbase::stoppeDienst(oSetups);
}

} // namespace qddata
