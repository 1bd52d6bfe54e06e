/*
 * Turns a label's stock, card or e-mail type into measurements, lists labels and finds them again
 * from their captions, asks the user questions and sends commands to the main window.
 * GetEtikKarteInfo is the centre of the size lookup: it hands a stock or card key to etikette or
 * karte, both of which read the catalogue row through findeFormat, and it remembers the last
 * result. The main window and the dialogs are reached through replaceable callbacks, so the label
 * code does not call them directly. startLabelFkt creates the service and connects its callbacks;
 * stopLabelFkt disconnects callbacks first and ends the service last.
 */
#include "label/formats/LabelFkt.h"

#include "label/elements/QvDEtik.h"

#include "base/BaseHooks.h"
#include "base/Dienst.h"
#include "base/oMessages.h"
#include "base/Sprache.h"
#include "base/oStrings.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "label/elements/QvShape.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelEtikettenEingFkt.h"
#include "label/formats/MaskenOptionText.h"
#include "label/formats/dbEtikKarte.h"
#include "platform/windowmessages.h"
#include "label/druck/PrinterSS.h"
#include "projects/dbProject.h"
#include "projects/dbProjectSpalten.h"
#include "projects/dbProjectTabelle.h"
#include "projects/oProjecte.h"
#include "qso/dbQSO.h"

#include <QFile>
#include <QScopeGuard>
#include <exception>
#include <utility>

// Filled by startLabelFkt and given up by stopLabelFkt. Callbacks installed here test it for null,
// because they can be called while no service exists.
TLabelFkt *oLabelFkt = nullptr;

namespace {

// E-mail picture sizes, cm: one picture, two side by side, each normal and large.
constexpr double kEMailBreite = 14, kEMailHoehe = 9;
constexpr double kEMailBreiteGross = 13.6, kEMailHoeheGross = 10.2;
constexpr double kEMailZweiBreite = 28, kEMailZweiBreiteGross = 27.2;
constexpr uint8_t kEMailGroesseGross = 1;
// Width of a continuous sheet that names neither a sheet nor a label width.
constexpr double kEndlosStandardBreite = 21;

} // namespace

TLabelFkt::TLabelFkt()
{
    // The cells of a preview take the label's size from the label functions in service.
    qdlabel::EtikettenMass().set([](TdbProject *dbLabel, double &hoehe, double &breite) {
        // The label must not be null, as its e-mail type is read for the call. With a label given,
        // GetEtikKarteInfo takes the keys from it, so the two empty strings have no effect. On
        // failure hoehe and breite stay untouched.
        TEtikKarteInfo info{};
        if (!oLabelFkt || oLabelFkt->GetEtikKarteInfo(dbLabel, info, QString(), QString(),
                                                      dbLabel->EMailTyp()) != kEtikKarteGefunden)
            return false;
        hoehe = info.Hoehe;
        breite = info.Breite;
        return true;
    });
}
TLabelFkt::~TLabelFkt() = default;

bool TLabelFkt::Init_Dateien(bool)
{
    return oDatEtikKarte &&
           oDatEtikKarte->Open(kAlleEtikKarte, oDBFkt->DummyTreiber, eTreiberSQLite);
}

// The scratch tables are closed before their files are deleted, since an open file may refuse
// removal. The catalogue tables are closed last and do not depend on the temporary folder being
// known.
void TLabelFkt::Entferne_Dateien()
{
    // The scratch label tables of design loads leave their files in the temporary folder.
    if (oDatProject && oDBFkt)
        oDatProject->Close(projectBit(eProjectLabelTemp), true, oDBFkt->DummyTreiber,
                           eTreiberSQLite);
    const QString temp = oSetups ? oSetups->DirTemp() : QString();
    if (!temp.isEmpty()) {
        // Counts all missing .DAT files and is not reset by a hit, so the sweep ends at the
        // eleventh gap. With files 0001 to 0003 present, 0004 to 0014 are missing and the loop
        // stops after 14 instead of trying all 9999 names.
        int fehlend = 0;
        for (int n = 1; n <= 9999 && fehlend <= 10; ++n) {
            const QString basis = temp + QStringLiteral("QDLTMP%1").arg(n, 4, 10, QLatin1Char('0'));
            const QString dat = basis + QStringLiteral(".DAT");
            if (QFile::exists(dat))
                QFile::remove(dat);
            else
                ++fehlend;
            // Checked independently of the .DAT, so an index file left without its data file is
            // removed too.
            const QString ix = basis + QStringLiteral(".IX");
            if (QFile::exists(ix))
                QFile::remove(ix);
        }
    }
    if (oDatEtikKarte)
        oDatEtikKarte->Close(kAlleEtikKarte, true, oDBFkt->DummyTreiber, eTreiberSQLite);
}

// The start setting decides first: 1 answers yes and 2 answers no, both without a dialog. Any
// other value, or missing setups, opens the label list with the given label's key. An exception
// from the dialog is logged and counts as no.
bool TLabelFkt::LabelOKFrage(TdbProject *dbLabel)
{
    qdbase::SQLMonitor(QStringLiteral("TLabelFkt.LabelOKFrage in"));
    bool ok = false;
    const uint8_t abfrage = oSetups ? oSetups->getLabels()->MEAbfrageBeiStart : 0;
    if (abfrage == 1) {
        ok = true;
    } else if (abfrage != 2) {
        // The dialog takes the key by reference, so it needs a variable; whatever it writes back
        // is dropped here.
        QString key = dbLabel ? qdlabel::LabelKey(dbLabel->Gruppe(), dbLabel->Name()) : QString();
        try {
            ok = qdlabel::LabelListeDialog()(eLabelListeTypOKFrage, key, false);
        } catch (const std::exception &e) {
            qdbase::SQLMonitor(QStringLiteral("TLabelFkt.LabelOKFrage Abbruch: ") +
                               QString::fromLocal8Bit(e.what()));
            ok = false;
        }
    }
    qdbase::SQLMonitor(QStringLiteral("TLabelFkt.LabelOKFrage out"));
    return ok;
}

// An element is required, a label is not: the cast yields null for a null label or one that is not
// a TdbProject, and MaskenOptionText is called with that null. Exceptions end here as an empty
// text, so the caller sees no difference between a failure and an option without text.
QString TLabelFkt::GetMaskenOption(TdbProjectBase *dbLabel, qdlabel::TQvShape *aElement,
                                   uint8_t was)
{
    if (!aElement)
        return QString();
    try {
        return qdlabel::MaskenOptionText(dynamic_cast<TdbProject *>(dbLabel), *aElement, was);
    } catch (const std::exception &e) {
        qdbase::SQLMonitor(QStringLiteral("TLabelFkt.GetMaskenOption Fehler: ") +
                           QString::fromLocal8Bit(e.what()));
        return QString();
    }
}

// A current label whose name is blank counts as none, so callers need not check the name
// themselves.
bool TLabelFkt::HatAktLabel()
{
    if (!oProjecte || !oProjecte->hatAktLabel())
        return false;
    TdbProject *akt = oProjecte->getAktLabel();
    return akt && !akt->Name().trimmed().isEmpty();
}

// The three filters add up: with nurKarten and nurEtiketten both set, a label must carry a card
// key and a stock key to be listed. With none set, no format is demanded.
std::vector<TLabelListeEintrag> TLabelFkt::LabelListeEintraege(bool nurKarten, bool nurEtiketten,
                                                               bool nurEmail)
{
    qdbase::SQLMonitor(QStringLiteral("TLabelFkt.UpdateListViewLabel in"));
    std::vector<TLabelListeEintrag> r;
    TdbProject l(eProjectLabel, 0, eTreiberSQLite);
    const QString leer = Sprachtext(QStringLiteral("leer"));
    for (bool ok = l.Erste(1, eDBLimitAll); ok; ok = l.Naechste(false, true)) {
        // A blank group ends the whole listing, while the conditions below only skip the single
        // row.
        if (l.Gruppe().trimmed().isEmpty())
            break;
        const QString name = l.Name();
        // The translated word for an empty entry excludes a label wherever it occurs in the name,
        // not just when it is the whole name.
        if (name.contains(leer) || l.lfdNummer() != 0 || name.trimmed().isEmpty() ||
            l.nichtanzeigen())
            continue;
        if ((nurEmail && l.EMailTyp() == kEMailKein) || (nurKarten && l._Karte().isEmpty()) ||
            (nurEtiketten && l._Etikette().isEmpty()))
            continue;
        // the caption names an own data file by its name, not by its table's
        r.push_back({l.Gruppe().trimmed(), name.trimmed(), l.ImportDatei(),
                     ListviewCaption(name, l.Gruppe(), l.DatenName()), l._Etikette(), l._Karte(),
                     l.EMailTyp()});
    }
    qdbase::SQLMonitor(QStringLiteral("TLabelFkt.UpdateListViewLabel out"));
    return r;
}

// The form "name [Gruppe:group] Log:file" is read back by FindeLabelAusListviewCaption, so
// brackets and marker must change in both places together.
QString TLabelFkt::ListviewCaption(const QString &name, const QString &gruppe,
                                   const QString &importDatei)
{
    QString datei = importDatei;
    // Keeps the end of a long name, where the file name stands: 40 characters become "..." plus
    // the last 27, 30 in all. Spaces are removed afterwards, so the result can be shorter.
    if (datei.size() > 28)
        datei = QStringLiteral("...") + datei.right(27);
    datei.remove(QLatin1Char(' '));
    return name.trimmed() + QStringLiteral(" [") + Sprachtext(QStringLiteral("Gruppe")) +
           QLatin1Char(':') + gruppe.trimmed() + QStringLiteral("] Log:") + datei;
}

// Undoes ListviewCaption: "QSL 1 [Gruppe:QSL] Log:x" gives the name "QSL 1" and the group "QSL".
// The name ends at the first opening bracket, and a caption without one is refused. If the closing
// bracket is missing, the rest of the text is taken as the group.
bool TLabelFkt::FindeLabelAusListviewCaption(const QString &caption, TdbProject *dbLabel)
{
    if (!dbLabel)
        return false;
    const int auf = caption.indexOf(QLatin1Char('['));
    if (auf < 0)
        return false;
    const int zu = caption.indexOf(QLatin1Char(']'), auf + 1);
    const QString name = caption.left(auf).trimmed();
    QString gruppe = (zu < 0 ? caption.mid(auf + 1) : caption.mid(auf + 1, zu - auf - 1)).trimmed();
    // The marker is translated like the one in the caption, so both must use the same program
    // language. Without the marker the whole bracket content serves as the group.
    const QString marke = Sprachtext(QStringLiteral("Gruppe")) + QLatin1Char(':');
    const int m = gruppe.indexOf(marke);
    if (m >= 0)
        gruppe = gruppe.mid(m + marke.size()).trimmed();
    return dbLabel->FindeGruppeName(gruppe, name, 0);
}

namespace {

// The program a label's log comes from; for an own data file (whose name the program field
// holds) the kind of data.
QString logbuchArt(TdbProject &label)
{
    if (label.DateiTyp() == qdprojects::kDateiTypEigeneDaten)
        return Sprachtext(QStringLiteral("Eigene Datendatei"));
    return label.LogbuchProgramm();
}

// The label becomes the current label of the program.
void machAktuell(TdbProject *dbLabel)
{
    // Does nothing without a label or without the project service, so the calls below may pass
    // null and still send their message.
    if (dbLabel && oProjecte)
        oProjecte->setAktLabel(dbLabel->Gruppe(), dbLabel->Name());
}

} // namespace

void TLabelFkt::AufrufNeu(bool VonLabelListe)
{
    qdlabel::HauptWinMeldung()(qdplatform::qdmsg::LabelNeu, VonLabelListe ? 1 : 0);
}

void TLabelFkt::AufrufAssi()
{
    qdlabel::HauptWinMeldung()(qdplatform::qdmsg::LabelAssistent, 0);
}

void TLabelFkt::AufrufStartseite()
{
    qdlabel::HauptWinMeldung()(qdplatform::qdmsg::Startseite, 0);
}

void TLabelFkt::AufrufLabelListe(TdbProject *dbLabel)
{
    // The message carries no label, so the label has to be made current before it is sent.
    machAktuell(dbLabel);
    qdlabel::HauptWinMeldung()(qdplatform::qdmsg::LabelListe, 0);
}

void TLabelFkt::AufrufAendern(TdbProject *dbLabel)
{
    machAktuell(dbLabel);
    qdlabel::HauptWinMeldung()(qdplatform::qdmsg::LabelAendern, 0);
}

void TLabelFkt::AufrufMaskeneditor2(TdbProject *dbLabel, bool nachneu, bool VonLabelliste)
{
    // When finishing a new label the current label is left as it is and dbLabel is not used.
    if (!nachneu)
        machAktuell(dbLabel);
    qdlabel::HauptWinMeldung()(nachneu ? qdplatform::qdmsg::NeuFertigstellen
                                       : qdplatform::qdmsg::Maskeneditor,
                               VonLabelliste ? 1 : 0);
}

void TLabelFkt::LabelInfo(TdbProject *dbLabel)
{
    if (!dbLabel)
        return;
    // Later assignments win: a stock key replaces the card key, and an e-mail type replaces both.
    // Without any of them the line stays empty.
    QString format = dbLabel->_Karte();
    if (!dbLabel->_Etikette().isEmpty())
        format = dbLabel->_Etikette();
    if (dbLabel->EMailTyp() != kEMailKein)
        format = Sprachtext(QStringLiteral("Label für Email"));
    QString groesse;
    TEtikKarteInfo info{};
    // The e-mail argument can be 0 because the label supplies its own type. If no format is found,
    // groesse stays empty and the message ends with a blank line.
    if (GetEtikKarteInfo(dbLabel, info, QString(), QString(), 0) == kEtikKarteGefunden) {
        // For stocks the single label's size is shown, for cards and e-mail pictures the sheet
        // size. A normal single e-mail picture reads "Format: 9,0 x 14,0 cm", height first.
        const bool etikette =
            info.Herkunft == kHerkunftEtikette || info.Herkunft == kHerkunftEtiketteEig;
        const auto zahl = [](double v) {
            return QString::number(v, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
        };
        groesse = Sprachtext(QStringLiteral("Format")) + QStringLiteral(": ") +
                  zahl(etikette ? info.Hoehe : info.BlattHoehe) + QStringLiteral(" x ") +
                  zahl(etikette ? info.Breite : info.BlattBreite) + QStringLiteral(" cm");
    }
    const QString text =
        Sprachtext(QStringLiteral("Name")) + QStringLiteral(": ") + dbLabel->Name() +
        QLatin1Char('\n') + Sprachtext(QStringLiteral("Logbuch")) + QStringLiteral(": ") +
        dbLabel->DatenName() + QStringLiteral(" (") + logbuchArt(*dbLabel) +
        QStringLiteral(" )") + QLatin1Char('\n') + format + QLatin1Char('\n') + groesse;
    qdlabel::LabelMeldung()(Sprachtext(QStringLiteral("Informationen zum Label")), text);
}

namespace qdlabel {

qdbase::Seam<void(int, long long)> &HauptWinMeldung()
{
    // Created on first use, so it is ready whatever the start order. The default discards the
    // message until a receiver is installed.
    static qdbase::Seam<void(int, long long)> seam([](int, long long) {});
    return seam;
}

qdbase::Seam<bool(enumLabelListeTyp, QString &, bool)> &LabelListeDialog()
{
    // Without an installed dialog the answer is false, which LabelOKFrage passes on as no.
    static qdbase::Seam<bool(enumLabelListeTyp, QString &, bool)> seam(
        [](enumLabelListeTyp, QString &, bool) { return false; });
    return seam;
}

qdbase::Seam<void()> &EingebetteteLabelListenEntfernen()
{
    static qdbase::Seam<void()> seam([] {});
    return seam;
}

namespace {

// Caption and heading of the question being asked; the seam carries only the question.
struct FrageKopf
{
    QString caption = QStringLiteral("Label");
    QString ueberschrift;
};

// Shared by the two LabelFrage functions: the one with four parameters sets it, and the default
// callback reads it when it is called.
FrageKopf &frageKopf()
{
    static FrageKopf k;
    return k;
}

} // namespace

qdbase::Seam<bool(const QString &, bool)> &LabelFrage()
{
    // A replacement callback receives only the question and the default answer, not the caption
    // and heading.
    static qdbase::Seam<bool(const QString &, bool)> seam([](const QString &frage, bool ja) {
        return oMessages().qvJaNeinFrage(frageKopf().caption, frageKopf().ueberschrift, frage,
                                         ja);
    });
    return seam;
}

bool LabelFrage(const QString &caption, const QString &ueberschrift, const QString &frage,
                bool standardJa)
{
    // The previous heading is put back when the function is left, also by an exception. A question
    // asked while another is open therefore does not leave its caption behind for the outer one.
    const FrageKopf alt = std::exchange(frageKopf(), FrageKopf{caption, ueberschrift});
    const auto zurueck = qScopeGuard([&] { frageKopf() = alt; });
    return LabelFrage()(frage, standardJa);
}

// True means that the caller may go on and choose another logbook. An empty list, or one whose
// table is not available, gives true without asking.
bool DrucklisteLeerenFrage(TdbProject &label)
{
    int32_t eintraege = 0;
    {
        // The inner block ends the access to the print list before the question appears, so the
        // table object does not live on while the user decides.
        TdbQSO liste(&label, eLbQSO, eDBFlushNein, eTreiberSQLite, true);
        if (liste.getDB())
            eintraege = liste.Zaehle(QString(), QStringLiteral("*"));
    }
    if (eintraege <= 0)
        return true;
    return LabelFrage(QString(), QString(),
                      Sprachtext(eintraege == 1
                                     ? QStringLiteral("Die Druckliste dieses Labels enthält 1 "
                                                      "Eintrag. Mit einem anderen Logbuch wird "
                                                      "sie geleert.\nTrotzdem ein anderes "
                                                      "Logbuch auswählen?")
                                     : QStringLiteral("Die Druckliste dieses Labels enthält %1 "
                                                      "Einträge. Mit einem anderen Logbuch wird "
                                                      "sie geleert.\nTrotzdem ein anderes "
                                                      "Logbuch auswählen?"))
                          .arg(eintraege),
                      false);
}

// Both parts have a fixed width, which lets istEigeneGruppe take the group back from the front of
// the key. Keys must be built here, not by joining the texts.
QString LabelKey(const QString &gruppe, const QString &name)
{
    return oStrings().PadCut(gruppe, kEtikKarteGruppeLaenge, true) +
           oStrings().PadCut(name, 20, true);
}

const char *const kFormatAuswahl[6] = {
    "QSL-Karte 9 x 14 cm", "andere Kartenformate",  "Etiketten",
    "Email (nur Text)",    "Email (nur Rückseite)", "Email (zwei Bilder [Vorder-/Rückseite])"};

QString StandardKarteKey()
{
    return LabelKey(QStringLiteral("QSL"), QStringLiteral("QSL 1"));
}

QString StandardEtiketteKey()
{
    return LabelKey(QStringLiteral("Zweckform"), QStringLiteral("Zweckform 3490"));
}

QString EigeneGruppe()
{
    return Sprachtext(QStringLiteral("Eigene"));
}

// Accepts the translated and the German group name, so a key stored with "Eigene" is still
// recognised under another program language.
bool istEigeneGruppe(const QString &key)
{
    const QString g = key.left(kEtikKarteGruppeLaenge);
    return g == oStrings().PadCut(EigeneGruppe(), kEtikKarteGruppeLaenge, true) ||
           g == oStrings().PadCut(QStringLiteral("Eigene"), kEtikKarteGruppeLaenge, true);
}

void startLabelFkt()
{
    // The service exists before the callbacks that use it are installed.
    qdbase::starteDienst(oLabelFkt);
    startLabelBlattFkt();
    installiereHauptWinMeldung();
    MaskenOptionAnzeige().set([](TdbProjectBase *dbLabel, TQvShape &e, uint8_t was) {
        return oLabelFkt ? oLabelFkt->GetMaskenOption(dbLabel, &e, was) : QString();
    });
}

void stopLabelFkt()
{
    // Embedded label lists go first, while the service and its callbacks are still there. The
    // callbacks are then detached before oLabelFkt ends, so that none of them reaches a service
    // being taken down.
    EingebetteteLabelListenEntfernen()();
    MaskenOptionAnzeige().set(nullptr);
    HauptWinMeldung().set([](int, long long) {});
    stopLabelBlattFkt();
    qdbase::stoppeDienst(oLabelFkt);
}

} // namespace qdlabel

namespace {

// The row of a stock or card key, in the own table for the own group; its origin and sheet in
// Info. None when the key is not there.
std::unique_ptr<TdbEtikKarte> findeFormat(const QString &key, bool karte, TEtikKarteInfo &Info)
{
    // The group in the key selects the table, karte selects the kind. A stock key of the own group
    // is looked up in eLabelEtikettenEig and reported as kHerkunftEtiketteEig; the other tables
    // are not tried when it is missing.
    const bool eigen = qdlabel::istEigeneGruppe(key);
    const enumEtikKarte tabelle = karte ? (eigen ? eLabelKartenEig : eLabelKarten)
                                        : (eigen ? eLabelEtikettenEig : eLabelEtiketten);
    auto t =
        std::make_unique<TdbEtikKarte>(tabelle, eTreiberSQLite, TdbEtikKarte::Lesen::NurGefuellt);
    if (!t->FindeGruppeName(key))
        return nullptr;
    // Info is written only after a hit. The sheet size is the stored one, which etikette may still
    // replace.
    Info.Herkunft = karte ? (eigen ? kHerkunftKarteEig : kHerkunftKarte)
                          : (eigen ? kHerkunftEtiketteEig : kHerkunftEtikette);
    Info.FormatBlatt = t->FormatBlatt();
    Info.BlattBreite = t->BlattBreite();
    Info.BlattHoehe = t->BlattHoehe();
    return t;
}

} // namespace

// Reads the stock row and then completes it in order: first the label distances, then the sheet
// size, which for continuous paper is calculated from those distances.
uint8_t TLabelFkt::etikette(const QString &key, TEtikKarteInfo &Info)
{
    const auto gefunden = findeFormat(key, false, Info);
    if (!gefunden)
        return kEtikKarteFehlt;
    const TdbEtikKarte &t = *gefunden;
    Info.Breite = t.Breite();
    Info.Hoehe = t.Hoehe();
    Info.AnzZeilen = t.AnzVert();
    Info.AnzSpalten = t.AnzHoriz();
    Info.lRand = t.lRand();
    Info.oRand = t.oRand();
    Info.HAbstand = t.hAbstand();
    Info.VAbstand = t.vAbstand();
    Info.IDM = t.IDM();
    Info.ADM = t.ADM();
    // The distances run from the start of one label to the start of the next, so they cannot be
    // smaller than the label. A width of 7 with a stored distance of 0 gives 7, and labels then
    // touch without overlapping.
    if (Info.Breite > Info.HAbstand)
        Info.HAbstand = Info.Breite;
    if (Info.Hoehe > Info.VAbstand)
        Info.VAbstand = Info.Hoehe;

    double b = 0, h = 0;
    // For the fixed formats the standard size replaces whatever the row holds. An index handled by
    // none of the branches keeps the stored sheet size.
    if (FesteBlattGroesse(Info.FormatBlatt, b, h)) {
        Info.BlattBreite = b;
        Info.BlattHoehe = h;
    } else if (Info.FormatBlatt == kBlattEndlos) {
        // A stored width is kept. Otherwise it follows from the columns: with label width 7,
        // distance 7.2 and left margin 0.5, one column gives 7 + 1 = 8 and three give 2 * 7.2 + 7
        // + 1 = 22.4. A column count of 0 becomes 1 and adds no margin.
        if (Info.BlattBreite == 0) {
            Info.BlattBreite = Info.Breite != 0 ? Info.Breite : kEndlosStandardBreite;
            if (Info.AnzSpalten == 0)
                Info.AnzSpalten = 1;
            else if (Info.AnzSpalten == 1)
                Info.BlattBreite += 2 * Info.lRand;
            else
                Info.BlattBreite =
                    (Info.AnzSpalten - 1) * Info.HAbstand + Info.Breite + 2 * Info.lRand;
        }
        // Continuous paper is treated as sheets of one row, so the sheet is as high as one
        // vertical distance. This relies on VAbstand having been raised to at least the label
        // height above.
        Info.AnzZeilen = 1;
        Info.BlattHoehe = Info.AnzZeilen * Info.VAbstand;
    } else if (Info.FormatBlatt == kBlattEtikettendrucker) {
        // On a label printer each label is its own sheet, so the sheet size is the label size.
        Info.BlattBreite = Info.Breite;
        Info.BlattHoehe = Info.Hoehe;
    }
    return kEtikKarteGefunden;
}

// A card fills its sheet: one row, one column, and the card takes the stored sheet size. Only Info
// is needed, so the row object is released straight away.
uint8_t TLabelFkt::karte(const QString &key, TEtikKarteInfo &Info)
{
    if (!findeFormat(key, true, Info))
        return kEtikKarteFehlt;
    Info.AnzZeilen = Info.AnzSpalten = 1;
    Info.Breite = Info.BlattBreite;
    Info.Hoehe = Info.BlattHoehe;
    return kEtikKarteGefunden;
}

// A label, when given, overrides all three format arguments. A stock key goes before a card key,
// and the e-mail type counts only when both keys are empty. Info is always overwritten, and it is
// empty unless the result is kEtikKarteGefunden.
uint8_t TLabelFkt::GetEtikKarteInfo(TdbProject *dbLabel, TEtikKarteInfo &Info,
                                    const QString &etikette_, const QString &karte_, uint8_t email)
{
    QString etik = etikette_, kart = karte_;
    uint8_t groesse = 0;
    // The picture size comes only from a label; a call without one gets the normal e-mail size.
    if (dbLabel) {
        etik = dbLabel->_Etikette();
        kart = dbLabel->_Karte();
        email = dbLabel->EMailTyp();
        groesse = dbLabel->EMailgroesse();
    }
    Info = TEtikKarteInfo{};
    const bool cacheErlaubt = oSetups && oSetups->VX7Erlaubt();
    // The key alone decides a hit, and a failed lookup is repeated from memory as well. A card key
    // is compared only when there is no stock key, matching the precedence below. E-mail formats
    // have no key and are worked out each time.
    if (cacheErlaubt && ((!etik.isEmpty() && etik == altInfoEtikette) ||
                         (etik.isEmpty() && !kart.isEmpty() && kart == altInfoKarte))) {
        Info = altInfo;
        return altinforesult;
    }

    uint8_t r = kEtikKarteKeinFormat;
    if (!etik.isEmpty()) {
        r = etikette(etik, Info);
        // One remembered key is set and the other cleared, so altInfo belongs to exactly one of
        // them. Leaving the old card key in place would return this stock's sizes for that card.
        altInfoEtikette = etik;
        altInfoKarte.clear();
    } else if (!kart.isEmpty()) {
        r = karte(kart, Info);
        altInfoKarte = kart;
        altInfoEtikette.clear();
    } else if (email != kEMailKein) {
        // Two pictures side by side are twice as wide and equally high: large gives 27.2 x 10.2
        // instead of 13.6 x 10.2. Every other e-mail type uses the width of a single picture.
        const bool gross = groesse == kEMailGroesseGross;
        Info.Herkunft = kHerkunftEMail;
        Info.AnzSpalten = Info.AnzZeilen = 1;
        if (email == kEMailZweiBilder)
            Info.BlattBreite = gross ? kEMailZweiBreiteGross : kEMailZweiBreite;
        else
            Info.BlattBreite = gross ? kEMailBreiteGross : kEMailBreite;
        Info.BlattHoehe = gross ? kEMailHoeheGross : kEMailHoehe;
        Info.Breite = Info.BlattBreite;
        Info.Hoehe = Info.BlattHoehe;
        r = kEtikKarteGefunden;
        altInfoEtikette.clear();
        altInfoKarte.clear();
    } else {
        // Both keys are empty in this branch, so nothing remembered can match the next call.
        altInfoKarte = kart;
        altInfoEtikette.clear();
    }
    if (r != kEtikKarteGefunden)
        Info = TEtikKarteInfo{};
    // Stored after the reset above, so a remembered failure also returns an empty Info together
    // with its result code.
    altInfo = Info;
    altinforesult = r;
    return r;
}
