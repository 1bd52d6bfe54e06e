// The support centre's pages that work on the user's data: the database check, the list
// switches, the clean-up with its file selection and the hotline mail.
#include "support/SupportHauptWin.h"
#include "base/oMessages.h"

#include "base/oStrings.h"
#include "base/ssMeldung.h"
#include "data/SQLiteDriverListe.h"
#include "data/oSetups.h"
#include "platform/registry.h"
#include "support/SupportAufraeumen.h"
#include "support/SupportIntern.h"
#include "support/SupportPruefung.h"
#include "ui/TitelBand.h"
#include "web/WebSS.h"

#include <QApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>
#include <cerrno>

using namespace qdsupport;
using namespace qdsupport::intern;

namespace {

// One row of the switch list: the UTF-8 caption and the name of the stored value behind it. The
// value says the opposite of the tick: "1" stands for an unticked row, anything else for a ticked
// one.
struct Schalter
{
    const char *text;
    const char *wert;
};
// The list switches, read by the browse grids when they open their tables.
constexpr std::array<Schalter, 4> kSchalter = {{{"Logbücher", "ldwLog"},
                                                {"DIDAridida", "ldwQSLM"},
                                                {"Eigene Logs", "ldwEigLogs"},
                                                {"Gedruckt", "ldwGedruckt"}}};

// The link's text is also its state: lalleauswaehlenClick compares it with kAlleAuswaehlen to
// decide what the click does. The two texts must therefore differ, and the label must be set from
// these constants only.
const QString kAlleAuswaehlen = QStringLiteral("alle auswählen");
const QString kAuswahlEntfernen = QStringLiteral("Auswahl entfernen");
// Data roles in column 0 of a tree node: its selection state and the index of its record in
// m_eintraege. The index holds only as long as the tree and that vector are filled and emptied
// together.
constexpr int kRolleZustand = Qt::UserRole;
constexpr int kRolleEintrag = Qt::UserRole + 1;

// The folder settings of this run; their defaults when no settings object exists.
ToSetupDirs aktuelleOrdner()
{
    // Handed out as a copy, so each caller works with the settings as they are at the time of its
    // call and cannot change them by accident.
    if (oSetups)
        return *oSetups->getDirs();
    ToSetupDirs d;
    d.DirBackup = QStringLiteral("Backup/");
    d.DirTemp = QStringLiteral("temp/");
    d.DirUpdate = QStringLiteral("Update/");
    return d;
}

// The four state pictures: a box, ticked when selected; folders on a yellow ground.
QIcon zustandsBild(int32_t zustand)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const bool ordner = zustand == eOrdnerAusgewaehlt || zustand == eOrdnerNichtAusgewaehlt;
    const bool an = zustand == eOrdnerAusgewaehlt || zustand == eDateiAusgewaehlt;
    g.setPen(QColor(0x60, 0x60, 0x60));
    g.setBrush(ordner ? QColor(0xf5, 0xd7, 0x6e) : QColor(Qt::white));
    // The half-pixel offset puts the one-pixel outline exactly on whole pixels; at whole
    // coordinates, antialiasing would smear it over two.
    g.drawRect(QRectF(1.5, 1.5, 12, 12));
    if (an) {
        g.setPen(QPen(QColor(0x1a, 0x7f, 0x1a), 2));
        g.drawPolyline(QPolygonF({QPointF(4, 8), QPointF(6.5, 11), QPointF(11.5, 4.5)}));
    }
    return QIcon(p);
}

} // namespace

// ---------------------------------------------------------------- pages

void Tschauptwin::baueSpezialSeite()
{
    // The page must already have a QVBoxLayout, since seiteMitAbsaetzen fetches that layout and
    // adds the paragraphs to it instead of creating one.
    QVBoxLayout *lay = seiteMitAbsaetzen(
        tabifd, {{QStringLiteral("lSpezialText"),
                  QStringLiteral("Die Datenbanken sind auf maximale Performance eingestellt. "
                                 "Sollte es zu Fehlverhalten kommen, kann hier nachjustiert "
                                 "werden. Fragen Sie am besten aber vorher die Hotline.")},
                 {QStringLiteral("lSpezialHinweis"),
                  QStringLiteral("Rufen Sie bei Fehlern im Programm immer zuerst die "
                                 "Datenüberprüfung auf."),
                  true}});
    lay->addSpacing(8);
    lay->addWidget(neuesLabel(tabifd, QStringLiteral("lHighPerformance"),
                              QStringLiteral("High Performance"), true));
    checklistldw = new QListWidget(tabifd);
    checklistldw->setObjectName(QStringLiteral("checklistldw"));
    // The row number in the list is the index into kSchalter. ReadPerformanceFlags and
    // WritePerformanceFlags rely on this, so sorting the list or inserting other rows would tie
    // ticks to the wrong values.
    for (const Schalter &s : kSchalter) {
        auto *item = new QListWidgetItem(QString::fromUtf8(s.text), checklistldw);
        // Without the selectable flag a row can be ticked but not highlighted.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    // The height is reckoned for four rows of 20 pixels plus 6 for the frame, 86 in all. It does
    // not follow the size of kSchalter, so a further switch needs a larger number here.
    checklistldw->setFixedSize(220, 4 * 20 + 6);
    lay->addWidget(checklistldw);
    lay->addStretch(1);
}

void Tschauptwin::baueReparaturSeite()
{
    QVBoxLayout *lay = seiteMitAbsaetzen(
        tabreparatur, {{QStringLiteral("lReparaturText1"),
                        QStringLiteral("Durch Betätigung der folgenden Schalter werden die "
                                       "Datendateien überprüft."),
                        true},
                       {QStringLiteral("lReparaturText2"),
                        QStringLiteral("Ist eine Datenbank defekt, dann kann sie über die "
                                       "Datensicherung wiederhergestellt werden.")}});
    btnloescheindexalle = neuerKnopf(tabreparatur, QStringLiteral("btnloescheindexalle"),
                                     QStringLiteral("alle Datenbanken überprüfen"));
    btnloescheindexalle->setMinimumWidth(200);
    lay->addWidget(btnloescheindexalle, 0, Qt::AlignLeft);
    lgefundenloescheindexdaten =
        neuesLabel(tabreparatur, QStringLiteral("lgefundenloescheindexdaten"), QString());
    lgefundenloescheindexdaten->setAlignment(Qt::AlignHCenter);
    lay->addWidget(lgefundenloescheindexdaten);
    Memo1 = new QPlainTextEdit(tabreparatur);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // The stretch factor gives the message list all the height the other widgets leave over.
    lay->addWidget(Memo1, 1);
    connect(btnloescheindexalle, &QPushButton::clicked, this,
            &Tschauptwin::btnloescheindexalleClick);
}

void Tschauptwin::baueAufraeumSeite()
{
    QVBoxLayout *lay = seiteMitAbsaetzen(
        tabaufraeumen, {{QStringLiteral("lAufraeumText"),
                         QStringLiteral("Durch die Arbeit mit Qardisto sammeln sich viele "
                                        "Dateien an, die eventuell nicht mehr benötigt werden. "
                                        "Diese können hier gelöscht werden.")}});
    auto *grid = new QGridLayout;
    grid->setColumnStretch(0, 1);
    // One clean-up row. The pointer to the label member lets the loop below create the four count
    // labels and store each in its own member, where btndateiauswahlzurueckClick later writes the
    // sums.
    struct Zeile
    {
        const char *text, *name, *loeschen;
        enumAufrZeile zeile;
        QLabel **anzahl;
    };
    const Zeile zeilen[] = {
        {"Backupdateien", "backup", "ausgewählte Backupdateien löschen", enumAufrZeile::Backup,
         &lanzbackup},
        {"Temp-Verzeichnis", "temp", "ausgewählte temporäre Dateien löschen", enumAufrZeile::Temp,
         &lanztemp},
        {"Updatedateien", "update", "ausgewählte Updatedateien löschen", enumAufrZeile::Update,
         &lanzupdate},
        {"alle Dateien", "alle", "alle ausgewählten Dateien löschen", enumAufrZeile::Alle,
         &lanzalle},
    };
    int r = 0;
    for (const Zeile &z : zeilen) {
        const QString name = QString::fromLatin1(z.name);
        const bool alle = z.zeile == enumAufrZeile::Alle;
        grid->addWidget(neuesLabel(tabaufraeumen, QStringLiteral("lzeile") + name,
                                   QString::fromUtf8(z.text), alle),
                        r, 0);
        auto *auswahl = neuerKnopf(tabaufraeumen, QStringLiteral("btnauswahl") + name,
                                   QStringLiteral("Auswahl"));
        auto *loeschen = neuerKnopf(tabaufraeumen, QStringLiteral("btnloesche") + name,
                                    QString::fromUtf8(z.loeschen));
        grid->addWidget(auswahl, r, 1);
        grid->addWidget(loeschen, r, 2);
        *z.anzahl = neuesLabel(tabaufraeumen, QStringLiteral("lanz") + name, QString());
        grid->addWidget(*z.anzahl, r + 1, 0, 1, 3);
        // The lambdas need their own copy: z refers to an array that is gone when this method
        // returns, while the buttons live on. The folders themselves are worked out at each click,
        // so changed folder settings take effect without rebuilding the page.
        const enumAufrZeile zeile = z.zeile;
        connect(auswahl, &QPushButton::clicked, this,
                [this, zeile] { ZeigeDateien(AufraeumOrdner(zeile)); });
        connect(loeschen, &QPushButton::clicked, this,
                [this, zeile] { LoescheAuswahl(AufraeumOrdner(zeile)); });
        // Each entry takes two grid rows, the buttons and below them the count across all three
        // columns. The second entry, for example, has its buttons in row 2 and its count in row 3.
        r += 2;
    }
    lay->addLayout(grid);
    lay->addStretch(1);
}

void Tschauptwin::baueDatAnzeigeSeite()
{
    QVBoxLayout *lay = seiteMitAbsaetzen(
        tabdatanzeige,
        {{QStringLiteral("lDatAnzeigeText1"),
          QStringLiteral("Wählen Sie die Dateien, die gelöscht werden sollen und betätigen dann "
                         "die Schaltfläche \"zurück\".")},
         {QStringLiteral("lDatAnzeigeText2"),
          QStringLiteral("Durch Mausklick auf eine Gruppe wird die gesamte Gruppe gelöscht. "
                         "Einzelne Dateien werden ebenfalls mit Mausklick ausgewählt.")}});
    auto *zeile = new QHBoxLayout;
    btndateiauswahlzurueck = neuerKnopf(tabdatanzeige, QStringLiteral("btndateiauswahlzurueck"),
                                        QStringLiteral("zurück"));
    zeile->addWidget(btndateiauswahlzurueck);
    zeile->addStretch(1);
    lalleauswaehlen =
        neuesLabel(tabdatanzeige, QStringLiteral("lalleauswaehlen"), kAuswahlEntfernen);
    lalleauswaehlen->setWordWrap(false);
    lalleauswaehlen->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline"));
    lalleauswaehlen->setCursor(Qt::PointingHandCursor);
    // A label has no clicked signal, so its mouse events are led through the window's eventFilter.
    lalleauswaehlen->installEventFilter(this);
    zeile->addWidget(lalleauswaehlen, 0, Qt::AlignRight | Qt::AlignBottom);
    lay->addLayout(zeile);
    lay->addSpacing(16);
    paneldatanzeige = new QWidget(tabdatanzeige);
    paneldatanzeige->setObjectName(QStringLiteral("paneldatanzeige"));
    auto *pl = new QVBoxLayout(paneldatanzeige);
    pl->setContentsMargins(0, 0, 0, 0);
    TreeViewbackup = new QTreeWidget(paneldatanzeige);
    TreeViewbackup->setObjectName(QStringLiteral("TreeViewbackup"));
    TreeViewbackup->setHeaderHidden(true);
    // The groups cannot be folded by the user, so every file that would be deleted stays in view
    // once ZeigeDateien has expanded the tree.
    TreeViewbackup->setRootIsDecorated(false);
    TreeViewbackup->setItemsExpandable(false);
    TreeViewbackup->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pl->addWidget(TreeViewbackup);
    lay->addWidget(paneldatanzeige);
    lay->addStretch(1);
    // The page's own events, its size changes among them, pass through the window's eventFilter as
    // well.
    tabdatanzeige->installEventFilter(this);
    connect(btndateiauswahlzurueck, &QPushButton::clicked, this,
            &Tschauptwin::btndateiauswahlzurueckClick);
    // TreeViewbackupClick takes its node from currentItem, so the clicked item is made current
    // first. Moving through the tree with the arrow keys sends no itemClicked and therefore
    // changes no selection.
    connect(TreeViewbackup, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        TreeViewbackup->setCurrentItem(item);
        TreeViewbackupClick();
    });
}

void Tschauptwin::baueEmailSeite()
{
    auto *lay = qobject_cast<QVBoxLayout *>(tabemail->layout());
    auto *form = new QGridLayout;
    eRufzeichen = new QLineEdit(tabemail);
    eRufzeichen->setObjectName(QStringLiteral("eRufzeichen"));
    eRufzeichen->setMaximumWidth(160);
    eBetreff = new QLineEdit(tabemail);
    eBetreff->setObjectName(QStringLiteral("eBetreff"));
    mText = new QPlainTextEdit(tabemail);
    mText->setObjectName(QStringLiteral("mText"));
    form->addWidget(
        neuesLabel(tabemail, QStringLiteral("lRufzeichen"), QStringLiteral("Rufzeichen")), 0, 0);
    form->addWidget(eRufzeichen, 0, 1);
    form->addWidget(neuesLabel(tabemail, QStringLiteral("lBetreff"), QStringLiteral("Betreff")), 1,
                    0);
    form->addWidget(eBetreff, 1, 1);
    form->addWidget(neuesLabel(tabemail, QStringLiteral("lText"), QStringLiteral("Text")), 2, 0,
                    Qt::AlignTop);
    form->addWidget(mText, 2, 1);
    form->setColumnStretch(1, 1);
    lay->addLayout(form, 1);
    btnemailsenden = neuerKnopf(tabemail, QStringLiteral("btnemailsenden"),
                                QStringLiteral("EMail an die Hotline abschicken"));
    lay->addWidget(btnemailsenden, 0, Qt::AlignLeft);
    lay->addWidget(neuesLabel(tabemail, QStringLiteral("lEmailHinweis"),
                              QStringLiteral("Bei einigen EMail-Programmen müssen diese "
                                             "geschlossen werden, bevor die EMail verschickt "
                                             "werden kann.")));
    // textEdited reports typing only, while textChanged below also reports text set by the
    // program. Filling mText from code would thus mark the mail as open and bring up the question
    // on closing.
    connect(eBetreff, &QLineEdit::textEdited, this, [this] { m_mailOffen = true; });
    connect(mText, &QPlainTextEdit::textChanged, this, [this] { m_mailOffen = true; });
    connect(eRufzeichen, &QLineEdit::textEdited, this, [this](const QString &t) {
        // setText puts the cursor at the end, so without restoring it a letter typed in the middle
        // would throw the user out of place. The call does not start this handler again, because
        // textEdited is not sent for text set by the program.
        const int pos = eRufzeichen->cursorPosition();
        eRufzeichen->setText(t.toUpper());
        eRufzeichen->setCursorPosition(pos);
    });
    connect(btnemailsenden, &QPushButton::clicked, this, &Tschauptwin::btnemailsendenClick);
}

// ---------------------------------------------------------------- database check

void Tschauptwin::btnloescheindexalleClick()
{
    btnloescheindexdatenClick();
}

void Tschauptwin::btnloescheindexdatenClick()
{
    // The progress lets the window repaint; a second check does not start meanwhile.
    if (m_pruefungLaeuft)
        return;
    // Must be set before the first PruefungFortschritt, which runs the event loop in the middle of
    // the check. Between here and the reset at the end there must be no early return, or no
    // further check could be started in this window.
    m_pruefungLaeuft = true;
    if (DatenDir.isEmpty()) {
        PruefungFortschritt(QStringLiteral("Der Datenordner wurde nicht gefunden."));
    } else {
        // PruefeDatenbank returns nothing, so a missing or damaged database does not keep the
        // following ones from being checked.
        for (const enumTreiberTabelleGruppe slot : kPruefSlots)
            PruefeDatenbank(slot);
    }
    lgefundenloescheindexdaten->setText(QStringLiteral("beendet"));
    m_pruefungLaeuft = false;
}

// Checks one database and sweeps it only when the check found it sound. Every outcome ends in a
// line in Memo1; the label above shows the step in progress. For a damaged file the single faults
// come first, through the callback, and the closing "nicht ok" follows them.
void Tschauptwin::PruefeDatenbank(enumTreiberTabelleGruppe slot)
{
    const QString pfad = PruefDateiPfad(slot, DatenDir, aktuelleOrdner());
    const QString status = QStringLiteral("Überprüfung ") + ToSQLiteDriverListe::GetDateiName(slot);
    lgefundenloescheindexdaten->setText(status);
    // Painted at once, because the check blocks the event loop and an ordinary update would show
    // the text only afterwards.
    lgefundenloescheindexdaten->repaint();
    TDBPruefung pruefung;
    // CheckOnly and Sweep report through the same callback, so their messages appear in Memo1 in
    // the order in which they arise.
    pruefung.fortschritt = [this](const QString &m) { PruefungFortschritt(m); };
    switch (pruefung.CheckOnly(pfad)) {
    case enumDBPruefung::Fehlt:
        PruefungFortschritt(status + QStringLiteral(" nicht gefunden (") + pfad + QLatin1Char(')'));
        return;
    case enumDBPruefung::NichtGeprueft:
        PruefungFortschritt(status + QStringLiteral(" konnte nicht geprüft werden"));
        return;
    case enumDBPruefung::NichtOk:
        PruefungFortschritt(status + QStringLiteral(" nicht ok"));
        return;
    case enumDBPruefung::Ok:
        break;
    }
    // The result of the check is written before the sweep starts. A VACUUM that fails adds its own
    // message and leaves the "ok" standing, since that line speaks of the integrity check alone.
    PruefungFortschritt(status + QStringLiteral(" ok"));
    lgefundenloescheindexdaten->setText(status + QStringLiteral(" ok, Bereinigung..."));
    lgefundenloescheindexdaten->repaint();
    pruefung.Sweep(pfad);
}

// Adds one line and lets the window catch up during a long check. User input is held back
// meanwhile, so clicks and keys wait until the normal event loop runs again instead of acting in
// the middle of a check.
void Tschauptwin::PruefungFortschritt(const QString &meldung)
{
    Memo1->appendPlainText(meldung);
    Memo1->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// ---------------------------------------------------------------- list switches

void Tschauptwin::ReadPerformanceFlags()
{
    for (int i = 0; i < int(kSchalter.size()); ++i) {
        QString wert;
        oStrings().LeseRegistryString(qdplatform::Registry::QardistoKey,
                                      QString::fromLatin1(kSchalter[size_t(i)].wert), wert);
        // Only an exact "1" unticks a row. An empty value leaves it ticked, so a switch that has
        // never been stored counts as on.
        checklistldw->item(i)->setCheckState(wert == QLatin1String("1") ? Qt::Unchecked
                                                                        : Qt::Checked);
    }
}

// Writes only the switches whose stored value differs from the tick, and goes on after a failure
// so that the others are still stored. A repeated call therefore tries just those that are left.
bool Tschauptwin::WritePerformanceFlags()
{
    bool ok = true;
    int grund = 0;
    for (int i = 0; i < int(kSchalter.size()); ++i) {
        const QString name = QString::fromLatin1(kSchalter[size_t(i)].wert);
        QString wert;
        oStrings().LeseRegistryString(qdplatform::Registry::QardistoKey, name, wert);
        const bool an = checklistldw->item(i)->checkState() == Qt::Checked;
        // The two sides are opposites when nothing has changed. A stored "1" with no tick gives
        // true != false and is skipped; a stored "1" with a tick gives true != true, which is
        // false, and goes on to be written.
        if ((wert == QLatin1String("1")) != an)
            continue;
        // Cleared so that an error left by an earlier call is not reported as the cause.
        errno = 0;
        if (!oStrings().SchreibeRegistryString(qdplatform::Registry::QardistoKey, name,
                                               an ? QString() : QStringLiteral("1"), 0)) {
            // Has to stand before ok is set to false: this way the cause of the first failure is
            // kept and later ones do not overwrite it.
            if (ok)
                grund = errno;
            ok = false;
        }
    }
    if (!ok)
        melde(QStringLiteral("Nicht alle Schalter unter „Spezial“ wurden gespeichert."),
              qdbase::dateiFehlerGrund(grund) +
                  QStringLiteral(". Das Supportcenter bleibt geöffnet, damit Sie es erneut "
                                 "versuchen können."));
    return ok;
}

// ---------------------------------------------------------------- clean-up

QStringList Tschauptwin::AufraeumOrdner(enumAufrZeile zeile) const
{
    // Relative folder settings go below the data folder. Without a data folder they give empty
    // paths, which ZeigeDateien and LoescheAuswahlOrdner skip.
    const ToSetupDirs d = aktuelleOrdner();
    const QString backup = ordner.DatenDirPfad(d.DirBackup);
    const QString temp = ordner.DatenDirPfad(d.DirTemp);
    const QString update = ordner.DatenDirPfad(d.DirUpdate);
    switch (zeile) {
    case enumAufrZeile::Backup:
        return {backup};
    case enumAufrZeile::Temp:
        return {temp};
    case enumAufrZeile::Update:
        return {update};
    case enumAufrZeile::Alle:
        break;
    }
    // The import folder has no row of its own and is reached through "alle Dateien" only.
    return {backup, temp, update, ordner.DatenDirPfad(d.DirImport)};
}

int32_t Tschauptwin::Zustand(const QTreeWidgetItem *knoten)
{
    // A missing node and a node without a stored state both give 0.
    return knoten ? knoten->data(0, kRolleZustand).toInt() : 0;
}

// The one place where a state is stored, so that the stored number and the picture cannot drift
// apart.
void Tschauptwin::setzeZustand(QTreeWidgetItem *knoten, int32_t zustand)
{
    knoten->setData(0, kRolleZustand, zustand);
    knoten->setIcon(0, zustandsBild(zustand));
}

void Tschauptwin::setzeOrdnerNachDateien(QTreeWidgetItem *ordner)
{
    bool weitere = false;
    for (int i = 0; i < ordner->childCount(); ++i)
        weitere = weitere || Zustand(ordner->child(i)) == eDateiAusgewaehlt;
    setzeZustand(ordner, weitere ? eOrdnerAusgewaehlt : eOrdnerNichtAusgewaehlt);
}

// Fills the tree anew for the given folders and brings up its page. The earlier selection is lost,
// even that of other rows: choosing "Temp-Verzeichnis" after "Backupdateien" leaves only temporary
// files in the tree, and the backup count falls to 0 on return.
void Tschauptwin::ZeigeDateien(const QStringList &ordnerListe)
{
    TreeViewbackup->clear();
    // Emptied together with the tree, because the nodes hold indices into this vector.
    m_eintraege.clear();
    // LeseOrdner adds every file as selected, so the link has to start by offering to remove the
    // selection.
    lalleauswaehlen->setText(kAuswahlEntfernen);
    pages->setCurrentWidget(tabdatanzeige);
    QString letzter;
    for (const QString &o : ordnerListe) {
        // An empty folder setting makes DatenDirPfad return the data folder itself. It is left out
        // here so that the user's own data is not listed, already ticked, for deletion.
        if (o.isEmpty() || ordnerText(o) == ordnerText(DatenDir))
            continue;
        LeseOrdner(o, letzter);
    }
    TreeViewbackup->expandAll();
}

void Tschauptwin::LeseOrdner(const QString &o, QString &letzterOrdner)
{
    QTreeWidgetItem *ordnerKnoten = nullptr;
    for (const TSaveArray &e : LeseOrdnerEintraege(o)) {
        const int index = int(m_eintraege.size());
        m_eintraege.push_back(e);
        // A new group starts with the first entry of the call and whenever the folder changes.
        // Entries of one folder must therefore follow each other, or it would appear as several
        // groups. A folder without entries gets no group.
        if (e.verzeichnis != letzterOrdner || !ordnerKnoten) {
            ordnerKnoten = new QTreeWidgetItem(TreeViewbackup, QStringList{e.verzeichnis});
            // The group keeps the index of its first file; the files below it each have their own.
            ordnerKnoten->setData(0, kRolleEintrag, index);
            setzeZustand(ordnerKnoten, eOrdnerAusgewaehlt);
            letzterOrdner = e.verzeichnis;
        }
        auto *kind = new QTreeWidgetItem(ordnerKnoten,
                                         QStringList{e.dateiname + QStringLiteral(" (") +
                                                     MBText(e.groesse) + QStringLiteral(" MB)")});
        kind->setData(0, kRolleEintrag, index);
        setzeZustand(kind, eDateiAusgewaehlt);
    }
}

// Toggles the current node and keeps group and files in step. A click on a group carries its new
// state to all its files; a click on a file adjusts the group above it.
void Tschauptwin::TreeViewbackupClick()
{
    QTreeWidgetItem *k = TreeViewbackup->currentItem();
    if (!k)
        return;
    QTreeWidgetItem *eltern = k->parent();
    switch (Zustand(k)) {
    case eOrdnerAusgewaehlt:
    case eOrdnerNichtAusgewaehlt: {
        // A group counts as selected as soon as one file is. With one of three files ticked, a
        // click on the group therefore clears that file, and only the next click ticks all three.
        const bool an = Zustand(k) == eOrdnerNichtAusgewaehlt;
        setzeZustand(k, an ? eOrdnerAusgewaehlt : eOrdnerNichtAusgewaehlt);
        for (int i = 0; i < k->childCount(); ++i)
            setzeZustand(k->child(i), an ? eDateiAusgewaehlt : eDateiNichtAusgewaehlt);
        break;
    }
    case eDateiAusgewaehlt: {
        setzeZustand(k, eDateiNichtAusgewaehlt);
        // Other files may still be ticked, so the group has to be worked out from all of them.
        // When a file is ticked, the group is selected in any case and needs no search.
        if (eltern)
            setzeOrdnerNachDateien(eltern);
        break;
    }
    case eDateiNichtAusgewaehlt:
        setzeZustand(k, eDateiAusgewaehlt);
        if (eltern)
            setzeZustand(eltern, eOrdnerAusgewaehlt);
        break;
    default:
        break;
    }
}

void Tschauptwin::lalleauswaehlenClick()
{
    // The text names what this click will do and is then turned round for the next one. Clicks on
    // single nodes do not change it.
    const bool waehle = lalleauswaehlen->text() == kAlleAuswaehlen;
    lalleauswaehlen->setText(waehle ? kAuswahlEntfernen : kAlleAuswaehlen);
    for (int i = 0; i < TreeViewbackup->topLevelItemCount(); ++i) {
        QTreeWidgetItem *o = TreeViewbackup->topLevelItem(i);
        setzeZustand(o, waehle ? eOrdnerAusgewaehlt : eOrdnerNichtAusgewaehlt);
        for (int j = 0; j < o->childCount(); ++j)
            setzeZustand(o->child(j), waehle ? eDateiAusgewaehlt : eDateiNichtAusgewaehlt);
    }
}

// Returns to the clean-up page and recounts the ticked files from the tree for the four labels.
// LoescheAuswahl calls it too, so that the labels then show what is still selected.
void Tschauptwin::btndateiauswahlzurueckClick()
{
    pages->setCurrentWidget(tabaufraeumen);
    const ToSetupDirs d = aktuelleOrdner();
    const QString backup = ordner.DatenDirPfad(d.DirBackup);
    const QString import = ordner.DatenDirPfad(d.DirImport);
    const QString temp = ordner.DatenDirPfad(d.DirTemp);
    const QString update = ordner.DatenDirPfad(d.DirUpdate);
    struct Summe
    {
        int64_t anzahl = 0, bytes = 0;
    };
    Summe sBackup, sTemp, sUpdate, sAlle;
    for (int i = 0; i < TreeViewbackup->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *o = TreeViewbackup->topLevelItem(i);
        for (int j = 0; j < o->childCount(); ++j) {
            const QTreeWidgetItem *k = o->child(j);
            if (Zustand(k) != eDateiAusgewaehlt)
                continue;
            const TSaveArray &e = m_eintraege[size_t(k->data(0, kRolleEintrag).toInt())];
            bool gezaehlt = false;
            // Folders are matched by their exact text, including the closing "/". The import
            // folder has no sum of its own, hence the null pointer, but its files still count
            // towards the total.
            const std::pair<const QString &, Summe *> ziele[] = {
                {backup, &sBackup}, {import, nullptr}, {temp, &sTemp}, {update, &sUpdate}};
            for (const auto &[pfad, s] : ziele) {
                if (pfad.isEmpty() || e.verzeichnis != pfad)
                    continue;
                if (s) {
                    ++s->anzahl;
                    s->bytes += e.groesse;
                }
                gezaehlt = true;
            }
            // The total grows once per file, even if two settings name the same folder. With Temp
            // and Update alike, one file adds 1 to both rows and 1 to the total, so the total can
            // be less than the rows added up.
            if (gezaehlt) {
                ++sAlle.anzahl;
                sAlle.bytes += e.groesse;
            }
        }
    }
    auto text = [](const Summe &s) {
        return QString::number(s.anzahl) +
               (s.anzahl == 1 ? QStringLiteral(" Datei / ") : QStringLiteral(" Dateien / ")) +
               MBText(s.bytes) + QStringLiteral(" MB ausgewählt");
    };
    lanzbackup->setText(text(sBackup));
    lanzupdate->setText(text(sUpdate));
    lanztemp->setText(text(sTemp));
    lanzalle->setText(text(sAlle));
}

// Deletes the ticked files of one folder and appends each failure to the shared list; true when
// this call added none. Files of other folders in the tree stay ticked and untouched.
bool Tschauptwin::LoescheAuswahlOrdner(const QString &o, QStringList &fehlgeschlagen)
{
    if (o.isEmpty())
        return true;
    const QString pfad = ordnerText(o);
    // The list may already hold failures of earlier folders, so success is judged by its growth
    // and not by its being empty.
    const auto vorher = fehlgeschlagen.size();
    for (int i = 0; i < TreeViewbackup->topLevelItemCount(); ++i) {
        QTreeWidgetItem *ordnerKnoten = TreeViewbackup->topLevelItem(i);
        bool betroffen = false;
        for (int j = 0; j < ordnerKnoten->childCount(); ++j) {
            QTreeWidgetItem *k = ordnerKnoten->child(j);
            if (Zustand(k) != eDateiAusgewaehlt)
                continue;
            const TSaveArray &e = m_eintraege[size_t(k->data(0, kRolleEintrag).toInt())];
            if (e.verzeichnis != pfad)
                continue;
            betroffen = true;
            // What could not be deleted stays selected.
            QString grund;
            // The node stays in the tree, so the indices of the others remain valid. Clearing its
            // tick also keeps a folder that is named twice in the list from deleting the same file
            // a second time.
            if (LoescheEintrag(e, &grund))
                setzeZustand(k, eDateiNichtAusgewaehlt);
            else
                fehlgeschlagen << EintragPfad(e) + qdbase::grundInKlammern(grund);
        }
        if (betroffen)
            setzeOrdnerNachDateien(ordnerKnoten);
    }
    return fehlgeschlagen.size() == vorher;
}

// Works only on what the tree holds: before a selection has been shown there is nothing to delete.
// All folders are tried first, then the failures are reported together in one message.
void Tschauptwin::LoescheAuswahl(const QStringList &ordnerListe)
{
    QStringList fehlgeschlagen;
    for (const QString &o : ordnerListe)
        LoescheAuswahlOrdner(o, fehlgeschlagen);
    btndateiauswahlzurueckClick();
    // Painted now so that the new counts are already visible behind the message box.
    repaint();
    if (!fehlgeschlagen.isEmpty())
        meldung()(QStringLiteral("Nicht alle ausgewählten Dateien konnten gelöscht werden."),
                  fehlgeschlagen.join(QLatin1Char('\n')));
}

void Tschauptwin::paneldatanzeigeResize()
{
    // Leaves 200 pixels for the rest of the page but never goes below 60: a page 600 high gives
    // 400, one 250 high gives 60 instead of 50.
    paneldatanzeige->setFixedHeight(std::max(60, tabdatanzeige->height() - 200));
}

// ---------------------------------------------------------------- hotline mail

void Tschauptwin::btnemailsendenClick()
{
    // Line breaks of a mail text are CR LF.
    QString text = mText->toPlainText();
    // The breaks are first brought to a single LF and then widened. Without this step the CR and
    // the LF of one break would each become a break of their own, and an empty line would appear
    // after every line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (!oWebSS().SendMail(QStringLiteral("QD-Support: ") + eBetreff->text(), text, QString(),
                           QString(), kHotlineAdresse, kHotlineAdresse, QString(), QString(),
                           QString(), QString(), true, false)) {
        // m_mailOffen stays set, so closing the window still asks about the text that was not
        // handed over.
        meldung()(QStringLiteral("Das E-Mail-Programm konnte nicht gestartet werden."),
                  QStringLiteral("Schreiben Sie bitte an ") + kHotlineAdresse);
        return;
    }
    // Typing in the subject or the text afterwards sets it again.
    m_mailOffen = false;
}

bool Tschauptwin::darfSchliessen()
{
    // Deleting what was typed does not reset m_mailOffen, so blank fields are tested as well. A
    // call sign on its own is not worth a question.
    if (m_schliessenBestaetigt || !m_mailOffen ||
        (eBetreff->text().trimmed().isEmpty() && mText->toPlainText().trimmed().isEmpty()))
        return true;
    // The consent is remembered, so a further call while closing does not ask twice. A refusal
    // leaves it false, and the next attempt asks again.
    m_schliessenBestaetigt = oMessages().qvJaNeinFrage(
        QStringLiteral("Qardisto Supportcenter"), QStringLiteral("EMail an die Hotline"),
        QStringLiteral("Die EMail an die Hotline wurde noch nicht abgeschickt. Ihr Text geht "
                       "beim Beenden verloren.\n\nSupportcenter trotzdem beenden?"),
        false);
    return m_schliessenBestaetigt;
}
