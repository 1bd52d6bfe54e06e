// The main window's private window messages, dropped files and main menu.
#include "base/Sprache.h"
#include "platform/codepage.h"
#include "platform/windowmessages.h"
#include "shell/HauptWin.h"
#include "shell/ProgrammFkt.h"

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
    const bool startseiteAn = hauptmenuitemstartseiteenabled();
    if (!hauptmenue_) {
        hauptmenue_ = new QMenuBar(this);
        hauptmenue_->setObjectName(QStringLiteral("hauptmenue_"));
        layout()->setMenuBar(hauptmenue_);
    }
    hauptmenue_->clear();
    hauptmenuitemstartseite_ = hauptmenue_->addAction(st("Startseite"));
    hauptmenuitemstartseite_->setObjectName(QStringLiteral("Startseite"));
    connect(hauptmenuitemstartseite_, &QAction::triggered, this, [this] { hideall(true); });
    hauptmenuitemstartseite_->setEnabled(false);
    Q_UNUSED(startseiteAn);

    struct Eintrag
    {
        int ebene;
        const char *caption;
        std::function<void()> onclick;
    };
    const Eintrag tabelle[] = {
        {0, "    Label", {}},
        {1, "Neu (Assistent)",
         [this] { m_dienste->LabelErstellen(*this, enumLabelErstellen::Assistent, false); }},
        {1, "Bearbeiten (Maskeneditor)",
         [this] { m_dienste->OeffneMaskeneditor(*this, true, false); }},
        {1, "Drucken", [this] { m_dienste->OeffneDruckseite(*this); }},
        {1, "Label-Liste", [this] { m_dienste->ZeigeLabelListe(*this); }},
        {1, "-", {}},
        {1, "Beenden",
         [this] {
             keineCloseFrage = true;
             Close();
         }},
        {0, "    Daten", {}},
        {1, "Vorlagen", {}},
        {1, "Etiketten-Formate", {}},
        {1, "Karten-Formate", {}},
        {1, "QSL-Manager (Liste 1)", {}},
        {1, "QSL-Manager (Liste 2)", {}},
        {1, "Eigene Datendateien", {}},
        {1, "Gedruckte Datensätze", {}},
        {1, "Symbolbibliotheken", {}},
        {0, "    Extras", {}},
        {1, "Programm-Optionen", {}},
        {1, "Datensicherung", {}},
        {1, "Online-Update", {}},
        {1, "Import aus älteren Versionen", {}},
        {1, "Import aus OVADEX", {}},
        {1, "Supportcenter", {}},
        {1, "Datenschutz", [this] { m_dienste->Datenschutz(false); }},
        {1, "Etiketten bestellen", {}},
        {0, "    Hilfe", {}},
        {1, "Inhalt", {}},
        {1, "Einführung", {}},
        {1, "Erste Schritte", {}},
        {1, "Hotline", {}},
        {1, "Info", {}},
    };
    QMenu *oben = nullptr;
    for (const Eintrag &e : tabelle) {
        const QString caption = e.ebene == 0 ? st(e.caption) : st(e.caption).trimmed();
        if (e.ebene == 0) {
            oben = hauptmenue_->addMenu(caption);
            continue;
        }
        if (!oben)
            continue;
        if (caption == QLatin1String("-")) {
            oben->addSeparator();
            continue;
        }
        QAction *a = oben->addAction(caption);
        a->setObjectName(caption);
        if (e.onclick)
            connect(a, &QAction::triggered, this, e.onclick);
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
