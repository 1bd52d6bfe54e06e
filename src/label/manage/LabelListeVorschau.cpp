/*
 * Shows a label's design at the shape of its format and draws small sketches of sheets, e-mail
 * pictures and cards. LabelFormatChange stores the request and anordnen carries it out: it empties
 * the panel, asks for the geometry, sizes panel and widget alike and then loads the design; a
 * resize takes the same path. The child widget paints the very panel that the loader fills. A
 * sketch keeps only its keys and looks the format up again when it paints.
 */
#include "label/manage/LabelListeVorschau.h"

#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/LabelPanel.h"
#include "label/formats/LabelVorschau.h"
#include "projects/dbProjectTabelle.h"
#include "data/oSetups.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"

#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

namespace qdlabel {

namespace listevorschau {

// The panel that paints the elements of the design at the panel's pixels per millimetre.
class TBlattFlaeche : public QWidget
{
public:
    TBlattFlaeche(QWidget *parent, TQvLabelPanel &panel) : QWidget(parent), m_panel(panel) {}

    bool falz = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // Drawn in list order, so a later element covers an earlier one; the centre line and the
        // frame come last and stay on top.
        for (int32_t i = 0; i < m_panel.Elemente.Count(); ++i)
            if (m_panel.Elemente.At(i)->Visible)
                m_panel.Elemente.At(i)->ZeichneBild(p);
        if (falz) {
            p.setPen(QPen(QColor(128, 128, 128), 2));
            p.drawLine(width() / 2, 0, width() / 2, height());
        }
        p.setPen(QColor(128, 128, 128));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    // Owned by the parent preview. Its m_panel is destroyed before Qt deletes the child widgets,
    // so a destructor here must not use the reference.
    TQvLabelPanel &m_panel;
};

// A key that trims to nothing stands for no choice yet.
QString schluessel(const QString &k)
{
    // A key with content keeps its padding, and the callers need only test isEmpty.
    return k.trimmed().isEmpty() ? QString() : k;
}

} // namespace listevorschau

TLabelListeVorschau::TLabelListeVorschau(QWidget *parent)
    : QWidget(parent), m_panel(std::make_unique<TQvLabelPanel>())
{
    setObjectName(QStringLiteral("LabelUntergrund"));
    auto *b = new listevorschau::TBlattFlaeche(this, *m_panel);
    b->setObjectName(QStringLiteral("LabelBlatt"));
    // Hidden until anordnen finds a usable size; resizeEvent relies on this to skip a preview that
    // has no format yet.
    b->hide();
    m_blatt = b;
}

TLabelListeVorschau::~TLabelListeVorschau()
{
    m_panel->Elemente.Clear();
}

TQvContainer &TLabelListeVorschau::Blatt()
{
    return *m_panel;
}

int32_t TLabelListeVorschau::AnzahlElemente() const
{
    return m_panel->Elemente.Count();
}

void TLabelListeVorschau::LabelFormatChange(TdbProject *dbLabel, const QString &etikette,
                                            const QString &karte, uint8_t email, bool entwurf,
                                            bool max100)
{
    m_db = dbLabel;
    m_etikette = listevorschau::schluessel(etikette);
    m_karte = listevorschau::schluessel(karte);
    // The e-mail kind counts only when both keys are empty: with a label key set and email 2,
    // m_email becomes 0.
    m_email = m_etikette.isEmpty() && m_karte.isEmpty() ? email : 0;
    m_entwurf = entwurf;
    m_max100 = max100;
    anordnen();
}

void TLabelListeVorschau::anordnen()
{
    // Emptied before the tests, so a format without a size leaves no elements of the earlier
    // design behind.
    m_panel->Elemente.Clear();
    TVorschauGroesse g;
    const bool format = (!m_etikette.isEmpty() || !m_karte.isEmpty() || m_email != 0) &&
                        ResizeUndZeichne_LabelvorschaupanelUndUntergrund(
                            nullptr, m_etikette, m_karte, m_email, 0, 0, m_max100 ? width() : 0,
                            m_max100 ? height() : 0, logicalDpiX(), size(), g);
    if (!format || g.panel.width() <= 0 || g.panel.height() <= 0) {
        m_blatt->hide();
        return;
    }
    QRect r = g.panel;
    // An underlay 400 wide with a panel 300 wide gives x = 50.
    if (m_max100)
        // The underlay keeps its full size; the panel stands in its middle.
        r.moveTopLeft(QPoint((width() - r.width()) / 2, (height() - r.height()) / 2));
    m_panel->Width = r.width();
    m_panel->Height = r.height();
    m_panel->dpix = g.dpix;
    static_cast<listevorschau::TBlattFlaeche *>(m_blatt)->falz = !g.falz.isNull();
    m_blatt->setGeometry(r);
    // Without a design to load, the empty sheet is still shown. A resize reads m_db again, so the
    // object must live as long as the preview uses it, and its current row at that moment counts.
    if (m_entwurf && m_db && !m_db->Name().trimmed().isEmpty())
        LabelBlattFkt().LoadLabel(*m_panel, nullptr, *m_db, false);
    m_blatt->show();
    m_blatt->update();
}

void TLabelListeVorschau::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (e->oldSize() != e->size() && !m_blatt->isHidden())
        anordnen();
}

TLabelListeSkizze::TLabelListeSkizze(QWidget *parent, bool blatt)
    : QWidget(parent), m_blattArt(blatt)
{
}

void TLabelListeSkizze::setFormat(const QString &etikette, const QString &karte, uint8_t email)
{
    m_etikette = listevorschau::schluessel(etikette);
    m_karte = listevorschau::schluessel(karte);
    m_email = email;
    update();
}

bool TLabelListeSkizze::hatFormat() const
{
    if (!oLabelFkt)
        return false;
    TEtikKarteInfo info{};
    const uint8_t r =
        m_blattArt ? oLabelFkt->GetEtikKarteInfo(nullptr, info, m_etikette, QString(), m_email)
                   : oLabelFkt->GetEtikKarteInfo(nullptr, info, QString(), m_karte, 0);
    return r == kEtikKarteGefunden && info.BlattBreite > 0 && info.BlattHoehe > 0;
}

void TLabelListeSkizze::paintEvent(QPaintEvent *)
{
    if (!oLabelFkt || (m_blattArt ? m_etikette.isEmpty() && m_email == 0 : m_karte.isEmpty()))
        return;
    TEtikKarteInfo info{};
    const uint8_t r =
        m_blattArt ? oLabelFkt->GetEtikKarteInfo(nullptr, info, m_etikette, QString(), m_email)
                   : oLabelFkt->GetEtikKarteInfo(nullptr, info, QString(), m_karte, 0);
    if (r != kEtikKarteGefunden || info.BlattBreite <= 0 || info.BlattHoehe <= 0)
        return;
    TBlattImUntergrund lage;
    if (!BlattImUntergrund(info, size(), m_blattArt, lage))
        return;
    const bool nacht = oLayoutBasis().Farbschema() == eFarbschemaNachtVX7;
    const QColor grund = ToGrafik::ZuQColor(oSetups ? oSetups->clHintergrundQD5_gc : 0xAAAAAA);
    const QColor flaeche = nacht ? QColor(221, 221, 221) : QColor(Qt::white);
    QPainter p(this);
    p.translate(lage.panel.topLeft());
    if (m_blattArt) {
        // The sheet panel in the settings' colour, the sheet one pixel inside it.
        p.fillRect(QRect(QPoint(0, 0), lage.panel.size()), grund);
        // Adds to the first translation: lage.box is taken relative to the panel's corner.
        p.translate(lage.box.topLeft());
        TBlattZeichnung z;
        z.nacht = nacht;
        z.untergrund = grund;
        ZeichneEtikettenblattOderEMailAufPaintbox(p, lage.box.size(), m_etikette, m_email, z);
        return;
    }
    // The card: white panel, a shadow at (5, 5) and the framed face at (1, 1).
    const int w = lage.panel.width(), h = lage.panel.height();
    // With w = 105 and h = 75 the shadow covers x 5 to 104 and the face x 1 to 100, which leaves a
    // shadow strip 4 pixels wide on the right. drawRect adds a pixel to its size, so w - 6 frames
    // the face exactly.
    p.fillRect(QRect(0, 0, w, h), flaeche);
    p.fillRect(QRect(5, 5, w - 5, h - 5), grund);
    p.fillRect(QRect(1, 1, w - 5, h - 5), flaeche);
    p.setPen(QColor(Qt::black));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(1, 1, w - 6, h - 6));
}

} // namespace qdlabel
