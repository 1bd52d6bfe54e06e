// The imports of the QSL-manager lists: MGR.DBF into the first list, the fixed-column text
// file into the second. Each replaces its list in one transaction, so a cancel or a failure
// keeps the former content.
#include "ui/FortschrittWin.h"
#include "base/DateiOhneLink.h"
#include "base/ProtSS.h"
#include "base/Sprache.h"
#include "base/Dateidialoge.h"
#include "base/oMessages.h"
#include "browse/DBGrid.h"
#include "data/dbBase_SqLite.h"
#include "data/dbMeldung.h"
#include "data/sqlitedb.h"
#include "lists/DatenQSLM.h"
#include "lists/ListenIntern.h"
#include "platform/codepage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <exception>

using namespace qdlistenintern;

namespace {

const QString kDatenimport = QStringLiteral("Datenimport");

// Reports to the caller's progress method; nothing without one.
struct Melder
{
    const PFortschrittDatenListeForm &f;
    bool abbruch = false;
    void operator()(enumDatenListeFormFortschritt m, int32_t pos)
    {
        if (f)
            f(m, pos, qdlists::kImportGesamt, abbruch);
    }
};

// The table's connection; throws when the list has no SQLite table.
qdsql::Connection &verbindung(TdbQSLM &t)
{
    TdbTreiber *tr = t.getDB();
    qdsql::Connection *c = tr && tr->SqLiteTreiber ? tr->SqLiteTreiber->getConnection() : nullptr;
    if (!c || !c->isOpen())
        throw std::runtime_error("Die QSL-Manager-Liste ist nicht geöffnet.");
    return *c;
}

// The cause of a failed import in German words: the disk's as the table layer or the engine
// told it, else the import's own text; the engine's text goes to the protocol.
QString fehlerGrund(qddata::DbMeldungenHalten &meldungen, const QString &text, bool vonDerDatenbank)
{
    QString grund = meldungen.grund();
    if (grund.isEmpty() && !qdsql::erklaerungIn(text).isEmpty())
        grund = Sprachtext(qdsql::erklaerungIn(text));
    if (vonDerDatenbank && !text.isEmpty())
        Protokoll(QStringLiteral("QSL-Manager-Import: ") + text);
    meldungen.verwerfen();
    if (!grund.isEmpty())
        return grund + QLatin1Char('.');
    if (vonDerDatenbank || text.isEmpty())
        return Sprachtext(QStringLiteral("Die Datenbank meldet einen Schreibfehler."));
    return text;
}

// The work of both imports: the table emptied and refilled inside one transaction. leseSatz
// reads the next record into the table object's work copy; it answers false at the end, and
// sets speichern false for a record that is skipped.
template <class Lesen>
TQSLMImportErgebnis importiere(enumQSLM typ, bool mitCache, const PFortschrittDatenListeForm &f,
                               Lesen leseSatz)
{
    TQSLMImportErgebnis e;
    e.geoeffnet = true;
    Melder melde{f};
    melde(eDatenListeFormFInit, 0);
    QApplication::processEvents();
    // The table layer's messages are held: a failure is told once, by the caller.
    qddata::DbMeldungenHalten meldungen;
    try {
        TdbQSLM t(typ, eTreiberSQLite);
        qdsql::Transaction tx(verbindung(t));
        if (!t.LeereTabelle(false))
            throw std::runtime_error("Die bisherigen Einträge konnten nicht entfernt werden.");
        if (mitCache)
            t.StartCache(false);
        while (!melde.abbruch) {
            t.Clear();
            bool speichern = true;
            if (!leseSatz(t, speichern))
                break;
            ++e.gelesen;
            if (!speichern)
                ++e.uebersprungen;
            else if (t.Add(eDBAddFast))
                ++e.eingelesen;
            else if (!meldungen.grund().isEmpty())
                // the disk, not the record: nothing of the import is stored
                throw std::runtime_error(std::string());
            else
                ++e.uebersprungen;
            melde(eDatenListeFormFProgress, e.gelesen);
        }
        if (mitCache)
            t.EndCache(true);
        if (melde.abbruch) {
            e.abgebrochen = true;
            tx.rollback();
        } else {
            tx.commit();
        }
        meldungen.weitergeben();
    } catch (const qdsql::DbError &ex) {
        e.fehler = true;
        e.fehlertext = fehlerGrund(meldungen, QString::fromUtf8(ex.what()), true);
    } catch (const std::exception &ex) {
        e.fehler = true;
        e.fehlertext = fehlerGrund(meldungen, QString::fromUtf8(ex.what()), false);
    }
    if (e.fehler) {
        // The list is shown again from the table as it was; what that reading meets on a disk
        // still failing follows from the same cause, which the caller tells once.
        auto still = dbGridMeldung().scoped(
            [](DBGridMeldungArt, const QString &, const QString &, const QString &) {});
        melde(eDatenListeFormFEnd, qdlists::kImportGesamt);
    } else {
        melde(eDatenListeFormFEnd, qdlists::kImportGesamt);
    }
    return e;
}

QString feld(const QByteArray &satz, int von, int laenge)
{
    return qdplatform::ansiToUnicode(satz.mid(von, laenge)).trimmed();
}

// A line of the text file: UTF-8 when it is valid UTF-8, else Windows-1252.
QString zeileDekodiert(const QByteArray &z)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString s = utf8.decode(z);
    return utf8.hasError() ? qdplatform::ansiToUnicode(z) : s;
}

} // namespace

namespace qdlists {

void QSLMTextZeile(const QString &zeile, QString &rufz, QString &manager)
{
    rufz = zeile.left(12).trimmed();
    manager = zeile.mid(12, 255).trimmed();
}

TQSLMImportErgebnis ImportiereMgrDbf(const QString &datei,
                                     const PFortschrittDatenListeForm &fortschritt)
{
    QFile f;
    if (qdbase::oeffneNurDatei(datei, f) != qdbase::Lesen::Ok)
        return {};
    if (f.size() < kMgrStart) {
        // Not even the header: no manager list; the former content stays.
        TQSLMImportErgebnis e;
        e.geoeffnet = e.fehler = true;
        e.fehlertext = Sprachtext(QStringLiteral("Die Datei ist keine gültige Managerliste "
                                                 "(zu kurz)."));
        return e;
    }
    f.seek(kMgrStart);
    return importiere(eQSLMListe1, true, fortschritt, [&](TdbQSLM &t, bool &speichern) {
        if (f.atEnd())
            return false;
        const QByteArray satz = f.read(kMgrSatz);
        if (satz.isEmpty())
            return false;
        // Only a whole record with a blank deletion mark is valid; the end mark of the file
        // and a record cut off by the end of the file are none.
        speichern = satz.size() == kMgrSatz && satz.at(0) == ' ';
        if (speichern) {
            t.SetRufz(feld(satz, 2, 12));
            t.SetManager(feld(satz, 14, 10));
            t.SetHinweis(feld(satz, 24, 15));
        }
        return true;
    });
}

TQSLMImportErgebnis ImportiereQSLMText(const QString &datei,
                                       const PFortschrittDatenListeForm &fortschritt)
{
    QFile f;
    if (qdbase::oeffneNurDatei(datei, f) != qdbase::Lesen::Ok)
        return {};
    return importiere(eQSLMListe2, false, fortschritt, [&](TdbQSLM &t, bool &) {
        if (f.atEnd())
            return false;
        // a line holds a call and a manager: what lies beyond a few kilobytes is skipped, so
        // that a line without an end never fills the memory
        constexpr qint64 kZeileHoechstens = 4096;
        QByteArray z = f.readLine(kZeileHoechstens);
        if (!z.endsWith('\n'))
            while (!f.atEnd() && !f.readLine(kZeileHoechstens).endsWith('\n')) {
            }
        while (z.endsWith('\n') || z.endsWith('\r'))
            z.chop(1);
        QString rufz, manager;
        QSLMTextZeile(zeileDekodiert(z), rufz, manager);
        t.SetRufz(rufz);
        t.SetManager(manager);
        return true;
    });
}

} // namespace qdlists

// ---------------------------------------------------------------- with the dialogs

bool TDatenQSLMFkt::importMitDialogen(const QString &hinweisVorher, bool frageZuerst,
                                      const QString &fehlerOeffnen)
{
    const QString frage = QStringLiteral("Daten neu einlesen?");
    if (frageZuerst && !oMessages().qvJaNeinFrage(QString(), QString(), frage, true))
        return false;
    oMessages().qvHinweis(QString(), kDatenimport, hinweisVorher, false);
    if (!frageZuerst && !oMessages().qvJaNeinFrage(QString(), QString(), frage, true))
        return false;
    QString ordner, name;
    // The first list reads a dBase table, the second a text list.
    const QString datei = oFileShell().HoleDateinameDlg(
        QString(), QString(), Typ == eQSLMListe1 ? qddateifilter::DBase : qddateifilter::Text,
        QString(), ordner, name);
    if (datei.isEmpty())
        return true;
    // only a regular file: a pipe or device would hold the import for good
    if (!qdbase::istNurDatei(datei)) {
        oMessages().qvFehler(fehlerOeffnen);
        return true;
    }
    // a file that is mostly holes holds no list; reading it would take its size in memory
    if (qdbase::istMeistLoecher(datei)) {
        oMessages().qvFehler(QStringLiteral("Die Datei „%1“ ist beschädigt: von ihren %2 MB ist "
                                            "fast nichts beschrieben. Die bisherigen Daten "
                                            "bleiben erhalten.")
                                 .arg(QDir::toNativeSeparators(datei))
                                 .arg((QFileInfo(datei).size() + (1 << 20) - 1) >> 20));
        return true;
    }

    // Without the list window's progress method the import shows its own window.
    PFortschrittDatenListeForm fortschritt = OnFortschritt;
    std::unique_ptr<TFortschrittWinCtrl> fenster;
    if (!fortschritt) {
        fenster = TFortschrittWinCtrl::Init(nullptr, QString(),
                                            QStringLiteral("Lese QSL-Manager-Daten ein"),
                                            qdlists::kImportGesamt, true, false, false);
        fenster->Execute();
        fortschritt = [&fenster](enumDatenListeFormFortschritt m, int32_t pos, int32_t,
                                 bool &abbruch) {
            if (m == eDatenListeFormFProgress && pos % 500 == 0 && fenster)
                fenster->UpdateAnzeige(QString(), pos, abbruch, 0);
        };
    }
    const TQSLMImportErgebnis e = Typ == eQSLMListe1
                                      ? qdlists::ImportiereMgrDbf(datei, fortschritt)
                                      : qdlists::ImportiereQSLMText(datei, fortschritt);
    fenster.reset();

    if (!e.geoeffnet) {
        oMessages().qvFehler(fehlerOeffnen);
    } else if (e.fehler) {
        oMessages().qvFehler(QStringLiteral("Der Import ist fehlgeschlagen: %1\nDie bisherigen "
                                            "Daten bleiben erhalten.")
                                 .arg(e.fehlertext));
    } else if (e.abgebrochen) {
        oMessages().qvHinweis(QString(), kDatenimport,
                              QStringLiteral("Der Import wurde abgebrochen. Die bisherigen Daten "
                                             "bleiben erhalten."),
                              false);
    } else if (e.gelesen > 0) {
        const QString eintraege = e.eingelesen == 1
                                      ? QStringLiteral("1 Eintrag")
                                      : QStringLiteral("%1 Einträge").arg(e.eingelesen);
        oMessages().qvHinweis(QString(), kDatenimport,
                              QStringLiteral("Daten erfolgreich eingelesen\n\n%1 "
                                             "eingelesen, %2 übersprungen.")
                                  .arg(eintraege)
                                  .arg(e.uebersprungen),
                              false);
    }
    return true;
}

bool TDatenQSLMFkt::Import()
{
    return importMitDialogen(
        QStringLiteral("Bitte wählen Sie im folgenden Dialog die Datei MGR.DBF aus. Sie liegt "
                       "meist im Ordner DATA des Programms, das die erste QSL-Manager-Liste "
                       "liefert."),
        true, QStringLiteral("Kann Datei MGR.DBF nicht öffnen!"));
}

bool TDatenQSLMonFkt::Import()
{
    return importMitDialogen(
        QStringLiteral("Bitte wählen Sie im folgenden Dialog die Textdatei mit den Daten der "
                       "zweiten QSL-Manager-Liste aus.\n\nBenutzen Sie diese Funktion nicht, "
                       "wenn die Daten von der Download-Seite des Herstellers stammen."),
        false, QStringLiteral("Kann Datei nicht öffnen!"));
}
