#pragma once
// The previews of the label list and the label check: the design of a label at the shape of
// its format inside an underlay, and the sketch of a label sheet, an e-mail picture or a card.
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

class TdbProject;

namespace qdlabel {

class TQvContainer;
class TQvLabelPanel;

// The underlay ("LabelUntergrund") with the design panel ("LabelBlatt") centred in it.
class TLabelListeVorschau : public QWidget
{
public:
    explicit TLabelListeVorschau(QWidget *parent);
    ~TLabelListeVorschau() override;

    // Sizes the panel for the format (stock key, card key, e-mail kind) and, with entwurf,
    // loads the design of dbLabel's current row onto it. max100: never larger than the
    // label's real size on the screen. The panel is hidden when the format has no size.
    void LabelFormatChange(TdbProject *dbLabel, const QString &etikette, const QString &karte,
                           uint8_t email, bool entwurf, bool max100);
    // The container holding the design that is shown.
    TQvContainer &Blatt();
    QWidget *LabelBlatt() const { return m_blatt; }
    // Number of elements of the design shown.
    int32_t AnzahlElemente() const;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void anordnen();

    std::unique_ptr<TQvLabelPanel> m_panel;
    QWidget *m_blatt = nullptr;
    TdbProject *m_db = nullptr;
    QString m_etikette, m_karte;
    uint8_t m_email = 0;
    bool m_entwurf = false;
    bool m_max100 = false;
};

// The sketch of a label sheet or e-mail picture (blatt) or of a card, drawn at its
// proportions inside the widget.
class TLabelListeSkizze : public QWidget
{
public:
    TLabelListeSkizze(QWidget *parent, bool blatt);
    void setFormat(const QString &etikette, const QString &karte, uint8_t email);
    // Whether the format has a size to draw.
    bool hatFormat() const;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    bool m_blattArt;
    QString m_etikette, m_karte;
    uint8_t m_email = 0;
};

} // namespace qdlabel
