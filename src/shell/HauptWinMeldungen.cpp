// The main window's private window messages, dropped files and main menu.
#include "base/Sprache.h"
#include "platform/codepage.h"
#include "platform/windowmessages.h"
#include "shell/HauptWin.h"
#include "shell/ProgrammFkt.h"
#include "ui/LayoutBasis.h"

#include <QApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QUrl>
#include <functional>

namespace qm = qdplatform::qdmsg;

namespace {

// The progress bar runs from 0 to this value.
constexpr int kFortschrittMax = 10000;

QString st(const char *s)
{
    return Sprachtext(QString::fromUtf8(s));
}

} // namespace

bool THauptWin::event(QEvent *e)
{
    if (e->type() == qdplatform::WindowMessageEvent::eventType()) {
        auto *m = static_cast<qdplatform::WindowMessageEvent *>(e);
        m->result = WndMessage(m->msg, m->wParam, m->lParam);
        return true;
    }
    return TqvForm::event(e);
}

qintptr THauptWin::WndMessage(int msg, qintptr wParam, qintptr lParam)
{
    switch (msg) {
    case qm::Maskeneditor:
        m_dienste->OeffneMaskeneditor(*this, lParam != 1, lParam == 1);
        break;
    case qm::Startseite:
        if (hideall(true))
            AktualisiereRechtsCtrl();
        break;
    case qm::DruckeSeite:
        m_dienste->OeffneDruckseite(*this);
        break;
    case qm::SchliesseHauptfenster:
        hideall(false);
        Close();
        break;
    case qm::Fortschritt:
        zeigeFortschritt(wParam, lParam);
        break;
    case qm::StartfensterZu:
        break; // serves the newer layout only
    case qm::LabelAssistent:
        hideall(true);
        m_dienste->LabelErstellen(*this, enumLabelErstellen::Assistent, false);
        break;
    case qm::NeuFertigstellen:
        WMNeuFertigstellen(lParam == 1);
        break;
    case qm::LabelNeu:
        m_dienste->LabelErstellen(*this, enumLabelErstellen::Neu, lParam == 1);
        break;
    case qm::LabelAendern:
        hideall(true);
        m_dienste->LabelErstellen(*this, enumLabelErstellen::Aendern, false);
        break;
    case qm::LabelListe:
        m_dienste->ZeigeLabelListe(*this);
        break;
    default:
        return 0;
    }
    return 0;
}

void THauptWin::zeigeFortschritt(qintptr wParam, qintptr lParam)
{
    switch (wParam) {
    case 1: {
        // lParam: a length byte followed by that many 8-bit characters.
        QString text;
        if (lParam) {
            const auto *p = reinterpret_cast<const unsigned char *>(lParam);
            text = qdplatform::ansiToUnicode(reinterpret_cast<const char *>(p + 1), p[0]);
        }
        eFortschrittlabel->setText(text);
        eFortschrittlabel->show();
        eFortschritt->setRange(0, kFortschrittMax);
        eFortschritt->setValue(0);
        eFortschritt->show();
        eFortschrittlabel->repaint();
        lhersteller->hide();
        break;
    }
    case 2:
        eFortschritt->setValue(int(lParam));
        eFortschritt->repaint();
        break;
    case 3:
        eFortschrittlabel->clear();
        eFortschrittlabel->hide();
        eFortschritt->hide();
        break;
    default:
        break;
    }
}

void THauptWin::WMNeuFertigstellen(bool vonListe)
{
    TProgrammFkt::SQLMonitor(QStringLiteral("THauptWin.WMNeuFertigstellen in"));
    hideall(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_dienste->VorlageErstellen(*this);
    LabelMaskeneditorCtrl.reset();
    m_dienste->OeffneMaskeneditor(*this, false, vonListe);
    if (LabelMaskeneditorCtrl)
        LabelMaskeneditorCtrl->ShowVorlageHinweis();
    QApplication::restoreOverrideCursor();
    TProgrammFkt::SQLMonitor(QStringLiteral("THauptWin.WMNeuFertigstellen out"));
}

void THauptWin::dragEnterEvent(QDragEnterEvent *e)
{
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void THauptWin::dropEvent(QDropEvent *e)
{
    QStringList dateien;
    for (const QUrl &u : e->mimeData()->urls())
        if (u.isLocalFile())
            dateien << u.toLocalFile();
    if (WMDropFiles(dateien, QCursor::pos()))
        e->acceptProposedAction();
}

bool THauptWin::WMDropFiles(const QStringList &dateien, QPoint screenPos)
{
    if (!LabelMaskeneditorCtrl || !LabelMaskeneditorCtrl->ME_aktiv() || dateien.isEmpty())
        return false;
    // Only the first dropped file is placed.
    LabelMaskeneditorCtrl->ErstelleImage(dateien.first(), screenPos);
    return true;
}

// ---------------------------------------------------------------- main menu

void THauptWin::InitHauptMenue()
{
    TProgrammFkt::SQLMonitor(QStringLiteral("THauptWin.InitHauptmenue in"));
    if (!hauptmenue_) {
        hauptmenue_ = new QMenuBar(this);
        hauptmenue_->setObjectName(QStringLiteral("hauptmenue_"));
        layout()->setMenuBar(hauptmenue_);
    }
    // A merged screen menu is not the window's to free.
    for (QAction *a : std::as_const(m_gemergt))
        hauptmenue_->removeAction(a);
    m_gemergt.clear();
    hauptmenue_->clear();
    hauptmenuitemstartseite_ = hauptmenue_->addAction(st("Startseite"));
    hauptmenuitemstartseite_->setObjectName(QStringLiteral("Startseite"));
    connect(hauptmenuitemstartseite_, &QAction::triggered, this, [this] { hideall(true); });
    hauptmenuitemstartseite_->setVisible(oLayoutBasis().Farbschema() != 1);
    hauptmenuitemstartseite_->setEnabled(false);

    struct Eintrag
    {
        int ebene;
        const char *caption;
        const char *onclick;
    };
    static const Eintrag tabelle[] = {
        {0, "    Label", nullptr},
        {1, "Neu (Assistent)", "MenueLabelLabelNeuClick"},
        {1, "Bearbeiten (Maskeneditor)", "MenueLabelLabelBearbeitenClick"},
        {1, "Drucken", "MenueDatenauswahlClick"},
        {1, "Label-Liste", "MenueLabelLabelListeClick"},
        {1, "-", nullptr},
        {1, "Beenden", "MenueBeendenClick"},
        {0, "    Daten", nullptr},
        {1, "Vorlagen", "MenueLabelDatenVorlagenClick"},
        {1, "Etiketten-Formate", "MenueLabelDatenEtikettenClick"},
        {1, "Karten-Formate", "MenueLabelDatenKartenClick"},
        {1, "QSL-Manager (Liste 1)", "MenueLabelDatenQSLMClick"},
        {1, "QSL-Manager (Liste 2)", "MenueLabelDatenQSLMONClick"},
        {1, "Eigene Datendateien", "MenueLabelDatenEigeneClick"},
        {1, "Gedruckte Datensätze", "MenueLabelDatenGedrucktClick"},
        {1, "Symbolbibliotheken", "MenueLabelDatenSymboleClick"},
        {0, "    Extras", nullptr},
        {1, "Programm-Optionen", "MenueLabelExtrasEinstellungenClick"},
        {1, "Datensicherung", "MenueLabelExtrasDatensicherungClick"},
        {1, "Online-Update", "MenueLabelExtrasUpdateverwaltungClick"},
        {1, "Import aus älteren Versionen", "MenueLabelExtrasImportClick"},
        {1, "Import aus OVADEX", "MenueLabelExtrasImportVXClick"},
        {1, "Supportcenter", "menueExtrasSupportcenterClick"},
        {1, "Datenschutz", "MenueExtrasDatenschutzClick"},
        {1, "Etiketten bestellen", "MenueExtrasEtikettenBestellenClick"},
        {0, "    Hilfe", nullptr},
        {1, "Inhalt", "MenueHilfeInhaltClick"},
        {1, "Einführung", "MenueHilfeEinfuehrungClick"},
        {1, "Erste Schritte", "MenueHilfeSchritteClick"},
        {1, "Hotline", "MenueHilfeBestellungenClick"},
        {1, "Info", "MenueHilfeInfoClick"},
    };
    QMenu *oben = nullptr;
    QAction *letztes = nullptr;
    for (const Eintrag &e : tabelle) {
        const QString caption = e.ebene == 0 ? st(e.caption) : st(e.caption).trimmed();
        const QString handler = e.onclick ? QString::fromLatin1(e.onclick) : QString();
        if (e.ebene == 0) {
            oben = hauptmenue_->addMenu(caption);
            letztes = nullptr;
            continue;
        }
        if (!oben)
            continue;
        if (e.ebene == 2 && letztes) {
            QMenu *unter = letztes->menu();
            if (!unter) {
                unter = new QMenu(caption, oben);
                letztes->setMenu(unter);
            }
            QAction *a = unter->addAction(caption);
            a->setObjectName(handler);
            if (!handler.isEmpty())
                connect(a, &QAction::triggered, this, [this, handler] { Befehl(handler); });
            continue;
        }
        if (caption == QLatin1String("-")) {
            oben->addSeparator();
            continue;
        }
        QAction *a = oben->addAction(caption);
        a->setObjectName(caption);
        a->setData(handler);
        if (!handler.isEmpty())
            connect(a, &QAction::triggered, this, [this, handler] { Befehl(handler); });
        letztes = a;
    }
    TProgrammFkt::SQLMonitor(QStringLiteral("THauptWin.InitHauptmenue out"));
}

void THauptWin::EnableHauptmenueItemStartseite(bool b)
{
    if (hauptmenuitemstartseite_)
        hauptmenuitemstartseite_->setEnabled(b);
}

bool THauptWin::hauptmenuitemstartseiteenabled() const
{
    return hauptmenuitemstartseite_ && hauptmenuitemstartseite_->isEnabled();
}
