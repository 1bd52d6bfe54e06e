/*
 * Runs a label job from the print page up to the list of sent QSOs. LabelDruckLaufAusfuehren
 * checks the label, asks the question about table prints and starts the run through the
 * LabelDruckLauf seam, which holds DruckeLabel by default. DruckeLabel settles the output on the
 * shared printer service, has TSeitenRenderer lay out the pages, and either shows them or sends
 * them through DruckeSeiten. File and page size must be on the service before the renderer builds.
 * The pages that went out decide which QSO keys start ticked in the result list.
 */
#include "label/formats/LabelDruckLauf.h"

#include "base/BaseHooks.h"
#include "base/Sprache.h"
#include "data/oSetups.h"
#include "label/druck/PrintSS.h"
#include "label/elements/QvDEtik.h"
#include "label/formats/DrucklisteAbgleich.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelFkt.h"
#include "projects/dbProjectSpalten.h"
#include "projects/dbProjectTabelle.h"
#include "projects/oProjecte.h"
#include "qso/LogbuchQd.h"
#include "qso/dbQSO.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <set>

namespace qdprint {

namespace {

// Programs for which the table question also accepts sort index 3, not only index 1. The
// comparison is exact, so plain OVADEX is not among them and is tested separately.
bool familienProgramm(const QString &prog)
{
    return prog == QLatin1String("OVADEX3") || prog == QLatin1String("OVADEX4") ||
           prog == QLatin1String("OVADEX5") || prog == QLatin1String("OVADEX6");
}

} // namespace

// DruckeLabel gives a PDF file the card's or stock sheet's size only when this answers false.
bool NenntPapier(TdbProject &dbLabel)
{
    // Print quality 0 decides alone: whatever paper is stored beside it is not looked at.
    if (dbLabel.druckqualitaet() == 0)
        return false;
    // A user format needs both sides: 21 by 0 names no paper, and the paper size number is not
    // consulted as a substitute.
    if (dbLabel.benutzerformat())
        return dbLabel.vbreite() > 0 && dbLabel.vhoehe() > 0;
    return dbLabel.papiergroesse() != 0;
}

// Builds one sentence in singular or plural for both halves. With 3 of 10 cards sent it names 3
// and 10, then the remaining 7.
QString MailAbbruchText(int32_t gesendet, int32_t karten, bool nurBilder)
{
    // Clamped, so that a count above the number of cards reads as nothing left instead of a
    // negative rest.
    const int32_t rest = std::max(0, karten - gesendet);
    if (gesendet <= 0)
        return Sprachtext(nurBilder ? QStringLiteral("Es wurde kein Bild gespeichert; alle Karten "
                                                     "bleiben in der Druckliste.")
                                    : QStringLiteral("Es wurde keine E-Mail versandt; alle "
                                                     "Karten bleiben in der Druckliste."));
    QString t = gesendet == 1
                    ? Sprachtext(nurBilder ? QStringLiteral("1 von %1 Karten wurde gespeichert "
                                                            "und wird als gesendet vorgeschlagen")
                                           : QStringLiteral("1 von %1 Karten wurde versandt und "
                                                            "wird als gesendet vorgeschlagen"))
                    : Sprachtext(nurBilder ? QStringLiteral("%1 von %2 Karten wurden gespeichert "
                                                            "und werden als gesendet "
                                                            "vorgeschlagen")
                                           : QStringLiteral("%1 von %2 Karten wurden versandt und "
                                                            "werden als gesendet vorgeschlagen"));
    // The singular text has the one placeholder %1 for the total. Passing gesendet there as well
    // would print it in the place of the total.
    t = gesendet == 1 ? t.arg(karten) : t.arg(gesendet).arg(karten);
    if (rest == 0)
        return t + QLatin1Char('.');
    // The closing arg belongs to the plural text only; the singular one has no placeholder to
    // fill.
    return t + QStringLiteral("; ") +
           (rest == 1 ? Sprachtext(nurBilder ? QStringLiteral("die übrige wurde nicht gespeichert "
                                                              "und bleibt in der Druckliste.")
                                             : QStringLiteral("die übrige wurde nicht versandt "
                                                              "und bleibt in der Druckliste."))
                      : Sprachtext(nurBilder ? QStringLiteral("die übrigen %1 wurden nicht "
                                                              "gespeichert und bleiben in der "
                                                              "Druckliste.")
                                             : QStringLiteral("die übrigen %1 wurden nicht "
                                                              "versandt und bleiben in der "
                                                              "Druckliste."))
                            .arg(rest));
}

// Each step that refuses returns before any page goes out. The QSOs offered as sent come from the
// finished or mailed pages, not from the print list.
bool DruckeLabel(const TLabelDruckAuftrag &a)
{
    if (!a.dbLabel)
        return false;
    TdbProject &dbLabel = *a.dbLabel;
    // Preview wins over the mail type: previewing an e-mail label is titled as a preview.
    const QString titel = Sprachtext(a.Vorschau                 ? QStringLiteral("Druckvorschau")
                                     : dbLabel.EMailTyp() != 0 ? QStringLiteral("E-Mail senden")
                                                               : QStringLiteral("Drucken"));
    // The cards show the logbook's present values, each QSO once; a failed match told its
    // cause and nothing is printed.
    if (!dbLabel.ImportDatei().isEmpty() && !DrucklisteAbgleichen(dbLabel).Fehler.isEmpty())
        return false;
    // A label bound to a log prints only selected QSOs: an empty print list starts no job.
    if (!a.Vorschau && !dbLabel.ImportDatei().isEmpty()) {
        TdbQSO liste(&dbLabel, eLbQSO, eDBFlushNein, eTreiberSQLite, true);
        // A list that cannot be opened is treated like an empty one; the test for the database has
        // to come before the count.
        if (!liste.getDB() || liste.Zaehle(QString(), QStringLiteral("*")) <= 0) {
            qdlabel::LabelMeldung()(titel, Sprachtext(QStringLiteral("Die Druckliste des Labels "
                                                                     "„%1“ ist leer: es sind "
                                                                     "keine QSOs zum Druck "
                                                                     "ausgewählt. Es wurde "
                                                                     "nichts gedruckt."))
                                               .arg(dbLabel.Name()));
            return false;
        }
    }
    // A printed design goes into the job's file, or asks for the printer or PDF file unless
    // the caller set the output.
    TPrinterSS &ps = oPrintSS().drucker;
    // Remembers that this run put a PDF file on the printer service. A file that the caller had
    // set before stays there after the run.
    bool dateiGewaehlt = false;
    if (!a.Vorschau && dbLabel.EMailTyp() == 0 && !a.Ausgabedatei.isEmpty()) {
        ps.setPdfDatei(a.Ausgabedatei);
        dateiGewaehlt = true;
    } else if (!a.Vorschau && dbLabel.EMailTyp() == 0 && !ps.ausgabeFestgelegt()) {
        // With no chooser installed the run goes on with the output the service already has.
        if (auto &wahl = DruckerWahl(); wahl && !wahl(dbLabel))
            return false;
        // Choosing a printer leaves the file name empty, and then there is nothing to take back.
        dateiGewaehlt = !ps.pdfDatei().isEmpty();
    }
    // Takes the job's file off the service on every return below, including the failing ones, so
    // that a later job does not inherit it.
    const struct DateiZurueck
    {
        TPrinterSS &ps;
        bool aktiv;
        ~DateiZurueck()
        {
            if (aktiv)
                ps.setPdfDatei(QString());
        }
    } dateiZurueck{ps, dateiGewaehlt};
    // A PDF file's pages are the paper the label's print settings name; without one, the
    // card or the label stock's sheet, so that the file shows what the preview showed.
    if (!a.Vorschau && dbLabel.EMailTyp() == 0 && !ps.pdfDatei().isEmpty() &&
        !NenntPapier(dbLabel)) {
        // The sheet size is in centimetres. When no stock or card is found the page size is left
        // untouched.
        TEtikKarteInfo info{};
        if (oLabelFkt && oLabelFkt->GetEtikKarteInfo(&dbLabel, info, QString(), QString(), 0) ==
                             kEtikKarteGefunden)
            ps.setPdfSeite(qdlabel::Length::fromCm(info.BlattBreite),
                           qdlabel::Length::fromCm(info.BlattHoehe));
    }
    // Printer data are read once for the whole job.
    auto &quelle = qdlabel::DruckerDaten();
    // Read before the seam is replaced in the next statement, since afterwards it answers with
    // this copy. An unset source gives default data.
    const qdlabel::TDruckerDaten daten = quelle ? quelle() : qdlabel::TDruckerDaten{};
    auto datenGuard = quelle.scoped([daten] { return daten; });

    TSeitenRenderer r;
    // The build can fail without having shown anything; its reason is in r.Fehler and is reported
    // here.
    if (!r.Baue(dbLabel, TLayoutParameter(a))) {
        qdlabel::LabelFehler()(titel, r.Fehler);
        return false;
    }
    // QSOs that were not found do not stop the run; the rest of the list is still printed or
    // shown.
    if (const qsizetype fehlend = r.Modell().Fehlend.size(); fehlend > 0)
        qdlabel::LabelMeldung()(
            titel, fehlend == 1 ? Sprachtext(QStringLiteral("1 QSO der Druckliste wurde nicht "
                                                            "gefunden und nicht gedruckt."))
                                : Sprachtext(QStringLiteral("%1 QSOs der Druckliste wurden nicht "
                                                            "gefunden und nicht gedruckt."))
                                      .arg(fehlend));
    // A preview ends here: no logbook is opened and nothing is offered as sent. The viewer
    // receives a reference to the local renderer, so it must be done with it when it returns.
    if (a.Vorschau) {
        if (auto &zeigen = DruckVorschauZeigen())
            zeigen(r);
        return true;
    }

    // Without the logbook nothing can be marked: print nothing.
    bool mitLogbuch = false;
    {
        // Opened only to learn whether it is there; the enclosing block closes it again before the
        // first page goes out.
        TdbQSO log(&dbLabel, eLbLog, eDBFlushNein, eTreiberSQLite, true);
        mitLogbuch = log.getDB() != nullptr;
        // Only a label bound to a log is refused. One without an import file prints on and skips
        // the result list later.
        if (!dbLabel.ImportDatei().isEmpty() && !mitLogbuch) {
            qdlabel::LabelFehler()(titel, Sprachtext(QStringLiteral("Das Logbuch des Labels "
                                                                     "„%1“ ist nicht "
                                                                     "verfügbar. Es wurde "
                                                                     "nichts gedruckt."))
                                               .arg(dbLabel.Name()));
            return false;
        }
    }

    TDruckLaufOptionen o(a);
    o.Seiten = r.seitenAnzahl();
    o.EMailTyp = dbLabel.EMailTyp();
    o.BestaetigungJeder = dbLabel.BestaetigungJeder();
    o.BestaetigungErster = dbLabel.BestaetigungErster();
    // Either a turned picture in the layout or the general setting is enough to force output as a
    // picture.
    o.BildErzwungen = r.HatGedrehtesBild() || (oSetups && oSetups->getLabels()->Grad90);
    o.TitelBasis =
        Sprachtext(dbLabel._Etikette().trimmed().isEmpty() ? QStringLiteral("Karte")
                                                           : QStringLiteral("Etikette")) +
        QLatin1Char(' ') + dbLabel.Name();
    const bool email = o.EMailTyp != 0;
    const uint8_t bildgroesse = dbLabel.EMailBildgroesse();
    // Picture size 0 gives 72 dpi, 1 gives 150, and any other value 300.
    const double mailDpi = bildgroesse == 0 ? 72 : bildgroesse == 1 ? 150 : 300;
    TRendererAusgabe ausgabe(r, dbLabel, email,
                               EMailBildGroesse(o.EMailTyp, dbLabel.EMailgroesse(), bildgroesse),
                               mailDpi);
    // Held outside the if statement so that the question stays installed until DruckeSeiten has
    // returned. A question that is already set is left in place.
    std::optional<qdbase::Seam<uint8_t(bool, const QString &)>::Scoped> frage;
    if (!FrageDruckwiederholung() && DruckwiederholungFenster())
        frage.emplace(FrageDruckwiederholung().scoped(
            [](bool letzte, const QString &t) { return DruckwiederholungFenster()(letzte, t); }));
    const TDruckLaufErgebnis e = DruckeSeiten(o, ausgabe);
    // The caller's start position moves on only when at least one page was finished; otherwise the
    // next run starts at the same label.
    if (a.Naechste && !e.Fertig.empty())
        *a.Naechste = {r.Modell().NaechsteSpalte, r.Modell().NaechsteZeile};
    // An e-mail run stopped at a card it could not write: one message says why, how many cards
    // went and that the rest did not; the cards that went start ticked.
    const bool mailGestoppt = email && ausgabe.MailGestoppt();
    if (mailGestoppt) {
        // The set counts a page once even if it was noted several times, so the message speaks of
        // cards and not of entries.
        const std::set<int32_t> seiten(ausgabe.Gemailt().begin(), ausgabe.Gemailt().end());
        qdlabel::LabelFehler()(titel, e.Fehler + QLatin1Char(' ') +
                                          MailAbbruchText(int32_t(seiten.size()), o.Seiten,
                                                          dbLabel.EMailspeichernkeineMail() != 0));
        // Nothing went out, so there is nothing to offer in the result list.
        if (seiten.empty())
            return false;
    } else if (!e.Fehler.isEmpty()) {
        // Output that could not be written is no print: nothing is offered as printed.
        // Nothing went out: nothing is marked, and the box says so.
        qdlabel::LabelFehler()(
            titel, e.Fertig.empty() && !e.Fehler.contains(QStringLiteral("kein QSO als gedruckt"))
                       ? e.Fehler + QLatin1Char(' ') +
                             Sprachtext(QStringLiteral("Es wurde kein QSO als gedruckt "
                                                       "vermerkt."))
                       : e.Fehler);
        // Pages finished before the failure still go on to the result list; only a run without any
        // ends here.
        if (e.Fertig.empty())
            return false;
    }

    // Only QSOs on pages that went out start ticked; for mails only those the e-mail step took.
    const QSet<QString> gesendet = r.AusgelegteKeys(email ? &ausgabe.Gemailt() : &e.Fertig);
    // Counts the keys on finished pages that no mail took: 10 laid out and 8 mailed gives 2. After
    // a stopped run the message above has already told this.
    if (email && !mailGestoppt) {
        const qsizetype ohne = r.AusgelegteKeys(&e.Fertig).subtract(gesendet).size();
        if (ohne > 0)
            qdlabel::LabelMeldung()(
                titel,
                ohne == 1
                    ? Sprachtext(QStringLiteral("Für 1 Karte wurde keine E-Mail versandt. Sie "
                                                "wird nicht als gesendet vorgeschlagen und bleibt "
                                                "in der Druckliste, solange Sie sie nicht "
                                                "anhaken."))
                    : Sprachtext(QStringLiteral("Für %1 Karten wurde keine E-Mail versandt. Sie "
                                                "werden nicht als gesendet vorgeschlagen und "
                                                "bleiben in der Druckliste, solange Sie sie nicht "
                                                "anhaken."))
                          .arg(ohne));
    }
    // Only a label without an import file can get here without a logbook, and it has nothing to
    // mark.
    if (!mitLogbuch)
        return true;
    // The log's file type is needed to turn the sort index into a key.
    TLLogbuch LL{};
    dbLabel.getLL_(LL);
    if (auto &liste = DruckErgebnisListe()) {
        // A stopped mail run is passed as one that reached its end; gesendet already holds only
        // the cards that went.
        const QStringList fehler =
            liste(dbLabel, SortierungAusIndex(std::max(0, a.SortIndex), LL.DateiTyp),
                  e.BisZumEnde || mailGestoppt, gesendet);
        if (!fehler.isEmpty())
            qdlabel::LabelMeldung()(QStringLiteral("Ergebnis des Drucks"),
                                    fehler.join(QLatin1Char('\n')));
    }
    // A page that failed has been reported; the run did not succeed.
    return e.Fehler.isEmpty();
}

// The static seam is created on the first call with DruckeLabel in it, so the run works before
// anything has been installed.
qdbase::Seam<bool(const TLabelDruckAuftrag &)> &LabelDruckLauf()
{
    static qdbase::Seam<bool(const TLabelDruckAuftrag &)> seam(DruckeLabel);
    return seam;
}

// This seam and the three below start empty; DruckeLabel tests each before use and continues
// without it.
qdbase::Seam<void(TSeitenRenderer &)> &DruckVorschauZeigen()
{
    static qdbase::Seam<void(TSeitenRenderer &)> seam;
    return seam;
}

qdbase::Seam<bool(TdbProject &)> &DruckerWahl()
{
    static qdbase::Seam<bool(TdbProject &)> seam;
    return seam;
}

qdbase::Seam<uint8_t(bool, const QString &)> &DruckwiederholungFenster()
{
    static qdbase::Seam<uint8_t(bool, const QString &)> seam;
    return seam;
}

qdbase::Seam<QStringList(TdbProject &, enumSchluessel, bool, const QSet<QString> &)> &
DruckErgebnisListe()
{
    static qdbase::Seam<QStringList(TdbProject &, enumSchluessel, bool, const QSet<QString> &)>
        seam;
    return seam;
}

bool LabelDruckLaufAusfuehren(const TLabelDruckAuftrag &a)
{
    TdbProject *l = a.dbLabel;
    // Refused without a message: there is no label to name in one.
    if (!l || l->Name().isEmpty())
        return false;
    // own data fields that came with records or fields added since the label was bound
    qdprojects::ergaenzeEigeneDatenRollen(*l);
    // Several QSOs on one card of a table need the print list sorted by call or DXCC.
    if (l->EMailTyp() == kEMailKein) {
        const QString prog = l->LogbuchProgramm();
        // OVADEX needs sort index 1, the numbered programs 1 or 3. Index 3 therefore asks for
        // OVADEX but not for OVADEX5.
        const bool tabelle = (prog == QLatin1String("OVADEX") && a.SortIndex != 1) ||
                             (familienProgramm(prog) && a.SortIndex != 1 && a.SortIndex != 3);
        // The question stands last in the condition, so it appears only when several QSOs really
        // can share a card. Answering yes means abort.
        if (tabelle && l->DSAnzahl() > 1 && a.AnzahlQSO > 1 && a.nureinlcqso.isEmpty() &&
            qdlabel::LabelFrage()(
                Sprachtext(QStringLiteral(
                    "Für Tabellendruck Sortierung nach Call oder DXCC notwendig! Abbruch?")),
                true))
            return false;
    }
    // Goes through the seam and not straight to DruckeLabel, so that a replacement takes effect
    // here too.
    return LabelDruckLauf()(a);
}

} // namespace qdprint
