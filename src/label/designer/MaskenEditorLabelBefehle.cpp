// The editor's commands on the label as a whole: emptying the sheet, saving, opening another
// label, new label, save under another name, print preview, templates and the shrinking of a
// window for small screens.
#include "ui/FortschrittWin.h"
#include "base/ssMeldung.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/MaskenEditorForm.h"
#include "label/designer/LabelPlatzhalterZuordnung.h"
#include "label/designer/MaskenEditorQD3Ctrl.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/elements/QvBlatt.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/LogbuchStand.h"
#include "qso/dbQSO.h"
#include "platform/windowmessages.h"
#include "projects/FelderLogStatTypen.h"
#include "projects/ProjectRecords.h"
#include "projects/dbProjectTabelle.h"
#include "qso/LogbuchQd.h"
#include "base/Sprache.h"
#include "data/dbMeldung.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QThread>
#include <QToolButton>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace qdlabel {

namespace {

// How a child is shrunk: geometry (or only its position), font capped, children too.
struct Verkleinerung
{
    bool nurPosition = false;
    bool schrift = false;
    bool kinder = false;
};

bool verkleinerungVon(QWidget *w, Verkleinerung &v)
{
    if (qobject_cast<QGroupBox *>(w) ||
        (qobject_cast<QFrame *>(w) && !qobject_cast<QLabel *>(w) && !qobject_cast<QTextEdit *>(w) &&
         !qobject_cast<QPlainTextEdit *>(w))) {
        v = {false, true, true};
        return true;
    }
    if (qobject_cast<QToolButton *>(w)) {
        v = {false, false, false};
        return true;
    }
    if (auto *l = qobject_cast<QLabel *>(w)) {
        // A label that shows a picture is the image control.
        v = l->pixmap().isNull() ? Verkleinerung{true, true, false}
                                 : Verkleinerung{false, false, false};
        return true;
    }
    if (qobject_cast<QLineEdit *>(w) || qobject_cast<QTextEdit *>(w) ||
        qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QComboBox *>(w) ||
        qobject_cast<QAbstractButton *>(w)) {
        v = {false, true, false};
        return true;
    }
    return false;
}

void verkleinere(QWidget *c, double faktor)
{
    for (QObject *o : c->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        Verkleinerung v;
        if (!w || w->isWindow() || !verkleinerungVon(w, v))
            continue;
        const QRect g = w->geometry();
        if (v.nurPosition)
            w->move(int(g.left() * faktor), int(g.top() * faktor));
        else
            w->setGeometry(int(g.left() * faktor), int(g.top() * faktor), int(g.width() * faktor),
                           int(g.height() * faktor));
        if (v.schrift && w->font().pointSizeF() > 8) {
            QFont f = w->font();
            f.setPointSizeF(8);
            w->setFont(f);
        }
        if (v.kinder)
            verkleinere(w, faktor);
    }
}

} // namespace

bool findeLabel(TdbProject &db, const QString &key)
{
    return db.FindeGruppeName(key.left(10).trimmed(), key.mid(10).trimmed(), 0);
}

void TLabelMaskenEditorCtrl::LeereBlatt()
{
    TQvBlatt *blatt = Blattcontainer();
    if (!blatt)
        return;
    // Underlay, outline, guide lines and grips are the sheet's own; the list holds the design.
    blatt->BeendeDrehung();
    LoescheMarkierung();
    SetObjekt(nullptr);
    blatt->alVerknuepfung = nullptr;
    blatt->Elemente.Clear();
}

void TLabelMaskenEditorCtrl::SpeicherLabel(TQvBlatt &)
{
    auto fw =
        TFortschrittWinCtrl::Init(qApp ? qApp->activeWindow() : nullptr, QString(),
                                  QStringLiteral("Sichere Label..."), 30, false, false, false);
    if (fw)
        fw->Execute();
    Sichern(false);
    bool abbruch = false;
    for (int32_t i = 10; fw && i <= 30; ++i) {
        fw->UpdateAnzeige(QString(), i, abbruch, 0);
        QThread::msleep(1);
    }
}

void TLabelMaskenEditorCtrl::LabelOeffnen(TQvBlatt &)
{
    if (!dbLabel || !Sichern(true))
        return;
    const QString g = dbLabel->Gruppe(), n = dbLabel->Name();
    QString key = LabelKey(g, n);
    if (LabelListeDialog()(eLabelListeTypHolen, key, false) && findeLabel(*dbLabel, key)) {
        Layout().LabelNeuLaden();
        return;
    }
    dbLabel->FindeGruppeName(g, n, 0);
    zeigeGespeichertWennVerworfen();
}

void TLabelMaskenEditorCtrl::NeuesLabel()
{
    if (!dbLabel || !Sichern(true))
        return;
    const QString g = dbLabel->Gruppe().left(10), n = dbLabel->Name().left(20);
    QString key = LabelKey(g, n);
    if (LabelListeDialog()(eLabelListeTypNeu, key, false) && findeLabel(*dbLabel, key)) {
        Layout().LabelNeuLaden();
        return;
    }
    dbLabel->FindeGruppeName(g, n, 0);
    zeigeGespeichertWennVerworfen();
}

void TLabelMaskenEditorCtrl::zeigeGespeichertWennVerworfen()
{
    // "Nein" to the save question, then no other label: the discarded design goes too
    if (!std::exchange(verworfen_, false))
        return;
    LeereBlatt();
    Layout().LabelNeuLaden();
    AktElementInEigenschaften();
}

namespace {

// Stores the design on blatt with the row zeile as the new label g/n: its row, a note row of
// its own and every row of the design in one transaction, or nothing. False with the cause in
// grund.
bool speichereAlsNeuesLabel(TdbProject &label, TQvBlatt &blatt, const TRecLabel &zeile,
                            const QString *notiz, const QString &g, const QString &n,
                            QString &grund)
{
    return qddata::ganzOderGarNicht(
        label,
        [&](QString &ursache) {
            if (label.FindeGruppeName(g, n, 0)) {
                ursache = Sprachtext(QStringLiteral("der Name ist schon vergeben"));
                return false;
            }
            label.Clear();
            label.setRecLabel(zeile);
            label.setGruppe(g);
            label.setName(n);
            label.setlfdNummer(0);
            label.setRefNotiz(0);
            if (notiz && (label.setNotiz(*notiz, false) <= 0 || label.getNotiz() != *notiz))
                return false;
            // the editor's changed mark stays until the whole write is committed
            return label.Add() && LabelBlattFkt().SaveLabel(blatt, label, nullptr, &ursache);
        },
        grund, QStringLiteral("Label speichern unter: "));
}

} // namespace

void TLabelMaskenEditorCtrl::SpeichernUnter(TQvBlatt &)
{
    TQvBlatt *blatt = Blattcontainer();
    if (!dbLabel || !blatt)
        return;
    const QString g = dbLabel->Gruppe().left(10), n = dbLabel->Name().left(20);
    QString key = LabelKey(g, n);
    // the name typed for a save of this label that failed is offered again
    if (speichernUnterVersuch_.startsWith(key))
        key = speichernUnterVersuch_;
    if (!LabelListeDialog()(eLabelListeTypSpeichernUnter, key, false))
        return;
    const QString nG = key.left(10).trimmed(), nN = key.mid(10, 20).trimmed();
    speichernUnterVersuch_.clear();
    if (nG == g.trimmed() && nN == n.trimmed()) {
        // the same name: an ordinary save
        if (Sichern(false))
            Layout().LabelNeuLaden();
        return;
    }
    // The new label is the design as the editor shows it, with the row as edited (a logbook
    // change not saved yet included), stored whole or not at all.
    auto zeile = std::make_unique<TRecLabel>();
    dbLabel->getRecLabel(*zeile);
    std::optional<QString> notiz;
    if (dbLabel->RefNotiz() > 0)
        notiz = dbLabel->getNotiz();
    const bool gehalten = dbLabel->haeltAenderungenZurueck();
    dbLabel->halteAenderungenZurueck(false);
    QString grund;
    if (speichereAlsNeuesLabel(*dbLabel, *blatt, *zeile, notiz ? &*notiz : nullptr, nG, nN,
                               grund)) {
        // the old label stays as it was stored; the editor goes on with the new one
        LogbuchAenderungUebernehmen();
        dbLabel->FindeGruppeName(nG, nN, 0);
        Layout().LabelNeuLaden();
        return;
    }
    // Nothing stored: the editor stays on the label it showed, with the unsaved changes. A
    // read that fails in the aftermath stays silent: the message below is the command's one.
    {
        qddata::DbMeldungenHalten nachher;
        dbLabel->FindeGruppeName(g, n, 0);
        nachher.verwerfen();
    }
    dbLabel->setRecLabel(*zeile);
    dbLabel->halteAenderungenZurueck(gehalten);
    speichernUnterVersuch_ = LabelKey(g, n) + LabelKey(nG, nN);
    LabelMeldung()(Sprachtext(QStringLiteral("Label nicht gespeichert")),
                   Sprachtext(QStringLiteral("Das Label „%1/%2“ konnte nicht gespeichert werden "
                                             "(%3). Das Label „%4/%5“ bleibt mit Ihren "
                                             "Änderungen im Editor."))
                       .arg(nG, nN, qdbase::grundImSatz(grund), g.trimmed(), n.trimmed()));
}

void TLabelMaskenEditorCtrl::DruckVorschau(TQvBlatt &)
{
    // a design that could not be stored keeps the editor (the message said why)
    if (!Sichern(false))
        return;
    HauptWinMeldung()(qdplatform::qdmsg::DruckeSeite, 0);
}

void TLabelMaskenEditorCtrl::VerwirfLogbuchAenderung()
{
    const bool warGehalten = bool(logbuchVorher_);
    if (logbuchVorher_ && dbLabel) {
        dbLabel->halteAenderungenZurueck(false);
        stelleLogbuchStandWiederHer(*dbLabel, *logbuchVorher_);
    }
    logbuchVorher_.reset();
    gibLogbuchStandFrei(logbuchNeu_);
    // a format chosen before the change still waits for the save
    if (warGehalten)
        HalteOffeneAenderungen();
}

void TLabelMaskenEditorCtrl::LogbuchAenderungUebernehmen()
{
    const bool warGehalten = bool(logbuchVorher_);
    gibLogbuchStandFrei(logbuchVorher_);
    logbuchNeu_.reset();
    if (warGehalten)
        HalteOffeneAenderungen();
}

bool TLabelMaskenEditorCtrl::LogbuchAendern(TQvBlatt &blatt, QString &logName)
{
    QString name;
    getAktLogbuchLabelName(logName, name);
    if (!oLabelFkt || !dbLabel)
        return false;
    // Nothing is stored before the user finished, neither by the count of the print list nor
    // by the run: the row's buffer as it is now, a format chosen before included.
    dbLabel->halteAenderungenZurueck(true);
    std::shared_ptr<TLogbuchStand> vorher = logbuchStand(*dbLabel);
    HalteOffeneAenderungen();
    if (!DrucklisteLeerenFrage(*dbLabel))
        return false;
    // The placeholders follow the fields of the new logbook; some may go, so nothing stays
    // marked.
    LoescheMarkierung();
    blatt.DemarkiereAlle();
    SetObjekt(nullptr);
    blatt.alVerknuepfung = nullptr;
    // An open placeholder list holds the old logbook's fields: it is built anew afterwards.
    const bool liste = Platzhalter_getVisible();
    Layout().imFenster([](TMaskenEditorFenster &f) { f.SetPlatzhalterliste_items({}); });
    if (liste)
        Platzhalter_setVisible(false);
    // The run and the re-mapping keep the row in its buffer; the save stores it.
    dbLabel->halteAenderungenZurueck(true);
    bool gebunden = false, abgebrochen = false;
    {
        const TAbbruchNimmtZurueck zurueck;
        oLabelFkt->LogbuchZuordnung(dbLabel, blatt, &gebunden, &abgebrochen);
    }
    if (!gebunden || abgebrochen) {
        // cancelled: the label, its design and its print list as they were
        if (abgebrochen || !gleicherLogbuchStand(*dbLabel, *vorher))
            stelleLogbuchStandWiederHer(*dbLabel, *vorher);
        gebunden = false;
    } else {
        // the new tables stay held until the change is saved or put back
        std::shared_ptr<TLogbuchStand> neu = logbuchStand(*dbLabel);
        if (!logbuchVorher_) {
            logbuchVorher_ = vorher;
        } else {
            // a change on top of one not saved: its tables are no longer needed
            vorher.reset();
            gibLogbuchStandFrei(logbuchNeu_);
        }
        logbuchNeu_ = neu;
        AktElementInEigenschaften();
        SaveUndo();
        // a change waiting for the save is marked like an edit of the design
        SetGeaendertVermerk(true);
    }
    // held while a change waits for the save
    HalteOffeneAenderungen();
    if (liste) {
        QStringList eintraege;
        PlatzhalterEingabe(eintraege);
        Layout().imFenster([&](TMaskenEditorFenster &f) { f.SetPlatzhalterliste_items(eintraege); });
    }
    getAktLogbuchLabelName(logName, name);
    return gebunden;
}

void TLabelMaskenEditorCtrl::InitialisiereDrucker()
{
    if (oLabelFkt)
        oLabelFkt->InitialisiereDrucker(false, dbLabel);
}

void TLabelMaskenEditorCtrl::VorlageEinfuegen()
{
    TQvBlatt *blatt = Blattcontainer();
    if (!blatt)
        return;
    // With the label's QSOs the picker offers its sample view.
    std::unique_ptr<TdbQSO> qso;
    if (dbLabel)
        qso = std::make_unique<TdbQSO>(dbLabel, eLbQSO, eDBFlushNein, eTreiberSQLite, false);
    LabelBlattFkt().GetVorlage(*blatt, qso && qso->getDB() ? qso.get() : nullptr);
}

void TLabelMaskenEditorCtrl::FuegeVorlageEinWennLeer()
{
    TQvBlatt *blatt = Blattcontainer();
    if (!ME_aktiv() || !blatt)
        return;
    // Every element of the sheet is a shape or a picture: any element counts.
    if (blatt->Elemente.Count() == 0)
        VorlageEinfuegen();
}

void TLabelMaskenEditorCtrl::setzeumaufklein(QWidget *c, double faktor,
                                             int32_t panelrechtsbegrenzungleft)
{
    if (!c)
        return;
    QWidget *editor = QD4Ctrl   ? static_cast<QWidget *>(QD4Ctrl->GetEditor())
                      : QD3Ctrl ? static_cast<QWidget *>(QD3Ctrl->GetEditor())
                                : nullptr;
    if (c == editor && panelrechtsbegrenzungleft > 0) {
        const QScreen *s = c->screen();
        const int32_t breite = s ? s->geometry().width() : c->width();
        faktor = double(breite - 57) / panelrechtsbegrenzungleft;
    }
    if (faktor <= 0)
        return;
    verkleinere(c, faktor);
}

} // namespace qdlabel
