/*
 * Makes, fills and reads back the controls that label dialogs share, and guards two actions that
 * can fail. Controls are created under a parent the caller supplies, so Qt's ownership deletes
 * them and the returned pointers are borrowed. The stock and card labels double as storage: the
 * key put into the tool tip on showing is what a later read returns. A failure ends as the answer
 * false, with either a line in the SQL monitor or one message to the user.
 */
#include "label/manage/LabelFormTeile.h"
#include "base/ssMeldung.h"

#include "base/ProgrammFkt.h"
#include "base/Sprache.h"
#include "base/oMessages.h"
#include "data/dbMeldung.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/dbEtikKarte.h"
#include "label/manage/LabelListeCtrl.h"
#include "projects/FelderLabelFenster.h"
#include "ui/Layout.h"
#include "ui/TextLabel.h"
#include "ui/qvBitBtn.h"

#include <QFrame>
#include <QRadioButton>
#include <QTreeWidget>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <exception>

namespace qdlabel {

// The focus widget is read in the initialiser list, before AusForm runs, so whatever that call
// does to the focus cannot change what is remembered.
TFormInaktiv::TFormInaktiv(QWidget *form) : m_form(form), m_akt(form->focusWidget())
{
    oLayout().AusForm(m_form);
}

// Restoring in the destructor also covers a sub-dialog that ends in an exception or an early
// return. The form must outlive this object.
TFormInaktiv::~TFormInaktiv()
{
    oLayout().InForm(m_form, m_akt);
}

void zeigeEtiketteKarte(const TLabelListeRec &R, QLabel *etikette, QLabel *karte,
                        QString (*anzeige)(const QString &key))
{
    const QString e = anzeige(R.letikette_text_), k = anzeige(R.lKarte_text_);
    // The raw key is kept in the tool tip because the text has been through anzeige and the
    // translation and cannot be turned back into a key.
    etikette->setToolTip(R.letikette_text_);
    etikette->setText(oLabelFkt ? oLabelFkt->UebersetzeEtiketten(e) : e);
    karte->setToolTip(R.lKarte_text_);
    karte->setText(oLabelFkt ? oLabelFkt->UebersetzeKarten(k) : k);
}

// Works on labels filled by zeigeEtiketteKarte before; a label without a tool tip gives an empty
// key.
void leseEtiketteKarte(TLabelListeRec &R, const QLabel *etikette, const QLabel *karte)
{
    R.letikette_text_ = etikette->toolTip();
    R.lKarte_text_ = karte->toolTip();
}

QString ohneLeerraum(const QString &key)
{
    return key.simplified();
}

bool ohneAbbruch(const char *wo, const std::function<bool()> &lauf)
{
    // Exceptions derived from std::exception become false; others still pass through. False alone
    // therefore does not tell a cancel from a fault, only the monitor line does.
    try {
        return lauf();
    } catch (const std::exception &e) {
        TProgrammFkt::SQLMonitor(QString::fromLatin1(wo) + QStringLiteral(" Abbruch: ") +
                                 QString::fromLocal8Bit(e.what()));
        return false;
    }
}

bool LoescheAltenNamen(TdbEtikKarte &t, const QString &gruppe, const QString &alt,
                       const QString &neu, const QString &was)
{
    QString grund;
    {
        // The table layer's own message becomes the cause of the one message below.
        qddata::DbMeldungenHalten meldungen;
        const bool da = t.FindeGruppeName(gruppe, alt);
        // An entry that was found must be deleted; one not found counts as gone only when the
        // search left no message. A search that failed with a message goes on to the error below.
        if (da ? t.Loesche() : meldungen.erste().isEmpty()) {
            meldungen.weitergeben();
            return true;
        }
        // The cause is copied out before the held messages are dropped and their holder ends with
        // this block.
        grund = meldungen.grund();
        meldungen.verwerfen();
    }
    // One arg call with three values replaces the markers in a single pass, so a name that itself
    // contains %1 stays as typed.
    QString text = Sprachtext(QStringLiteral("%1 wurde als „%2“ gespeichert, der Eintrag unter dem "
                                             "bisherigen Namen „%3“ konnte aber nicht gelöscht "
                                             "werden"))
                       .arg(was, neu, alt);
    // The cause stands inside the sentence, so the full stop and the hint about the group follow
    // as a second text.
    text += qdbase::grundInKlammern(grund);
    text += Sprachtext(QStringLiteral(". Beide stehen jetzt in der Gruppe „%1“.")).arg(gruppe);
    oMessages().qvFehler(text);
    return false;
}

TqvBitBtn *bitKnopf(QWidget *parent, const char *name, TqvBitBtnKind kind, const QString &text)
{
    auto *b = new TqvBitBtn(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setQvKind(kind);
    b->setText(text);
    return b;
}

void alsSchliessen(TqvBitBtn *abbruch, TqvBitBtn *uebernehmen, int32_t modalResult, bool escape)
{
    abbruch->setQvKind(TqvBitBtnKind::bkClose);
    abbruch->setText(Sprachtext(QStringLiteral("&Schließen")));
    abbruch->setModalResult(modalResult);
    // With escape false the button's cancel setting stays as it was; it is not switched off.
    if (escape)
        abbruch->setCancel(true);
    uebernehmen->hide();
}

QTreeWidget *baumOhneKopf(QWidget *parent, const char *name, int spalten)
{
    auto *t = new QTreeWidget(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setHeaderHidden(true);
    t->setColumnCount(spalten);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return t;
}

// Tests the second level only, group by group from the top: a group without entries cannot match,
// and deeper levels are not visited.
QTreeWidgetItem *findeEintrag(const QTreeWidget *baum, const TEintragTest &passt)
{
    for (int i = 0; i < baum->topLevelItemCount(); ++i) {
        QTreeWidgetItem *g = baum->topLevelItem(i);
        for (int k = 0; k < g->childCount(); ++k)
            if (passt(g->text(0), g->child(k)->text(0)))
                return g->child(k);
    }
    return nullptr;
}

QVBoxLayout *stapel(QWidget *w, int links, int oben, int rechts, int unten)
{
    // With a null w the layout has no parent, so the caller has to add it to another layout.
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(links, oben, rechts, unten);
    l->setSpacing(0);
    return l;
}

// Both parts are appended at the current end of haupt, so the call belongs after the dialog's
// other content.
QHBoxLayout *baueKnopfzeile(QWidget *form, QVBoxLayout *haupt, const char *name, int links,
                            int oben, int rechts, int unten)
{
    auto *linie = new QFrame(form);
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Sunken);
    haupt->addWidget(linie);
    auto *panel = new QWidget(form);
    panel->setObjectName(QString::fromLatin1(name));
    auto *l = new QHBoxLayout(panel);
    l->setContentsMargins(links, oben, rechts, unten);
    haupt->addWidget(panel);
    return l;
}

TUeberschriften baueUeberschriften(QVBoxLayout *kl, const QString &titel, const QString &untertitel,
                                   double groesse)
{
    // The labels take their parent from the column, so kl should already belong to a widget.
    QWidget *kopf = kl->parentWidget();
    TUeberschriften u;
    u.titel = new QLabel(titel, kopf);
    u.titel->setObjectName(QStringLiteral("lCaption1"));
    qvKopfSchrift(u.titel, groesse);
    u.untertitel = new QLabel(untertitel, kopf);
    u.untertitel->setObjectName(QStringLiteral("lCaption2"));
    kl->addWidget(u.titel);
    kl->addWidget(u.untertitel);
    return u;
}

// A value outside the three kinds leaves the buttons in their present state.
void waehleEMailArt(uint8_t emailtyp, QRadioButton *text, QRadioButton *einBild,
                    QRadioButton *zweiBilder)
{
    if (emailtyp == kEMailNurText)
        text->setChecked(true);
    else if (emailtyp == kEMailRueckseite)
        einBild->setChecked(true);
    else if (emailtyp == kEMailZweiBilder)
        zweiBilder->setChecked(true);
}

TVx7Rahmen baueVx7Rahmen(QWidget *form, const QString &titel)
{
    TVx7Rahmen r;
    auto *haupt = new QVBoxLayout(form);
    haupt->setContentsMargins(0, 0, 0, 0);
    r.pForm = new QWidget(form);
    r.pForm->setObjectName(QStringLiteral("pForm"));
    haupt->addWidget(r.pForm);
    r.formLayout = new QVBoxLayout(r.pForm);
    r.formLayout->setContentsMargins(0, 0, 0, 0);

    r.panelPendrovaTitel = new QWidget(r.pForm);
    r.panelPendrovaTitel->setObjectName(QStringLiteral("panelPendrovaTitel"));
    r.lTitel = new QLabel(titel, r.panelPendrovaTitel);
    QFont tf = r.lTitel->font();
    // Scales the size the label's font already has: 10 points become 15.
    tf.setPointSizeF(tf.pointSizeF() * 1.5);
    r.lTitel->setFont(tf);
    (new QHBoxLayout(r.panelPendrovaTitel))->addWidget(r.lTitel);
    r.formLayout->addWidget(r.panelPendrovaTitel);

    r.panelAllgemein = new QWidget(r.pForm);
    r.panelAllgemein->setObjectName(QStringLiteral("panelAllgemein"));
    // The stretch of 1 gives the spare height to the body, not to the title band.
    r.formLayout->addWidget(r.panelAllgemein, 1);
    r.zeile = new QHBoxLayout(r.panelAllgemein);
    return r;
}

} // namespace qdlabel
