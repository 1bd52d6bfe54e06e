#pragma once
// Widgets of the pane: the shell's split view, shape and gradient, and the controls the
// builder lays out (stacks, grid rows, button bars, the switch, pictures, lists).
#include "ui/qvPaintPanel.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QVector>
#include <QWidget>
#include <cstdint>
#include <functional>

class QRadioButton;

// A panel at the right edge that opens to OpenedWidth and collapses to nothing; its right
// edge stays where it is.
class TSplitView : public QWidget
{
    Q_OBJECT
public:
    explicit TSplitView(QWidget *parent = nullptr);

    int32_t OpenedWidth = 0;
    bool UseAnimation = false;
    int32_t AnimationDelay = 1;
    int32_t AnimationStep = 100;
    uint32_t Farbe = 0;

    bool Opened() const { return m_opened; }
    void Open();
    void Close();

protected:
    void paintEvent(QPaintEvent *e) override;
    // Children are aligned left: they take the split view's height.
    void resizeEvent(QResizeEvent *e) override;

private:
    bool m_opened = false;
};

class TRechtsShape : public QWidget
{
    Q_OBJECT
public:
    explicit TRechtsShape(QWidget *parent = nullptr);

    bool BrushSolid = true;
    uint32_t BrushColor = 0xFFFFFF;
    bool PenVisible = true;
    uint32_t PenColor = 0;
    bool Abgerundet = false;

protected:
    void paintEvent(QPaintEvent *e) override;
};

class TRechtsVerlauf : public QWidget
{
    Q_OBJECT
public:
    explicit TRechtsVerlauf(QWidget *parent = nullptr);

    uint32_t StartFarbe = 0xFF0000; // blue
    uint32_t EndFarbe = 0;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// --- Controls the pane's builder lays out

class QBoxLayout;
class QGridLayout;
class QListWidget;
class QVBoxLayout;

// A panel that stacks its controls in one column (or row) in the order they were added.
class TStackPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TStackPanel(QWidget *parent = nullptr, bool horizontal = false);

    bool Horizontal() const { return m_horizontal; }
    // Adds the control at the end unless it is there already; the control becomes a child.
    void AddControl(QWidget *w);
    bool HatControl(QWidget *w) const;

private:
    QBoxLayout *m_layout = nullptr;
    bool m_horizontal = false;
};

// A one-row grid whose columns are given in percent or in pixels.
class TGridZeilePanel : public QWidget
{
    Q_OBJECT
public:
    explicit TGridZeilePanel(QWidget *parent = nullptr);

    struct Spalte
    {
        bool absolut = false;
        int32_t wert = 0;
    };
    void LeereSpalten();
    int32_t AddSpalteProzent(int32_t prozent);
    int32_t AddSpalteAbsolut(int32_t breite);
    int32_t AddZeile();
    const QVector<Spalte> &Spalten() const { return m_spalten; }
    int32_t Zeilen() const { return m_zeilen; }
    // Places w in the next free cell (column by column, then row by row).
    void Platziere(QWidget *w);
    QWidget *Zelle(int32_t zeile, int32_t spalte) const;

private:
    QGridLayout *m_grid = nullptr;
    QVector<Spalte> m_spalten;
    int32_t m_zeilen = 0;
    int32_t m_belegt = 0;
};

class TGridCheckPanel : public TGridZeilePanel
{
    Q_OBJECT
public:
    using TGridZeilePanel::TGridZeilePanel;
};

// Button bars of groups and chapters; the hover handlers recognise them by class.
class TGruppeBtnPanel : public TqvPaintPanel
{
    Q_OBJECT
public:
    using TqvPaintPanel::TqvPaintPanel;
};

class TKapitelBtnPanel : public TqvPaintPanel
{
    Q_OBJECT
public:
    using TqvPaintPanel::TqvPaintPanel;
};

class TKapitelPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TKapitelPanel(QWidget *parent = nullptr);
};

class TVarLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
};

// A painted on/off switch with a state text beside it.
class TToggleSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit TToggleSwitch(QWidget *parent = nullptr);

    int32_t ThumbWidth = 20;
    int32_t SwitchWidth = 37;
    int32_t SwitchHeight = 20;
    QString StateCaptionOff = QStringLiteral("Aus");
    QString StateCaptionOn = QStringLiteral("Ein");
    // The state text right of the switch (the platform's right-justified switch), else left.
    bool TextRechts = true;
    uint32_t FarbeAn = 0xD77800;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// Pictures: by name from the pane's picture collection, a plain picture, an SVG picture.
class TVirtualImage : public QLabel
{
    Q_OBJECT
public:
    explicit TVirtualImage(QWidget *parent = nullptr);
    QString ImageName;
    int32_t ImageWidth = 0;
    int32_t ImageHeight = 0;
    void SetImageName(const QString &name);
};

class TImage : public QLabel
{
    Q_OBJECT
public:
    explicit TImage(QWidget *parent = nullptr);
    bool Stretch = false;
    bool Proportional = false;
    bool Center = false;
    bool AutoSize = false;
    void SetBild(const QImage &bild);
    const QImage &Bild() const { return m_bild; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QImage m_bild;
};

class TSVGImage : public QWidget
{
    Q_OBJECT
public:
    explicit TSVGImage(QWidget *parent = nullptr);
    QByteArray Daten; // SVG text; empty draws nothing
    QSize NatuerlicheGroesse() const;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// A group of option buttons laid out in Columns columns.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget *parent = nullptr);
    int32_t Columns() const { return m_columns; }
    void SetColumns(int32_t n);
    void SetItems(const QStringList &items);
    int32_t ItemIndex() const;
    void SetItemIndex(int32_t i);
    int32_t Count() const { return int32_t(m_knoepfe.size()); }

signals:
    void geklickt();

private:
    void ordne();
    int32_t m_columns = 1;
    QGridLayout *m_grid = nullptr;
    QList<QRadioButton *> m_knoepfe;
};

// Collapsible category panels, each with its own list.
class TCategoryPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TCategoryPanel(QWidget *parent = nullptr);
    bool Collapsed = true;
    QString Caption;
    QListWidget *Liste() const { return m_liste; }
    void SetListe(QListWidget *l);

private:
    QListWidget *m_liste = nullptr;
};

class TCategoryPanelGroup : public QWidget
{
    Q_OBJECT
public:
    explicit TCategoryPanelGroup(QWidget *parent = nullptr);
    TCategoryPanel *NeuesPanel();
    QList<TCategoryPanel *> Panels() const;
};

// The miniature of the QSO window's areas.
class TFensteraufteilungPanel : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// A list whose items are drawn from a template widget.
class TControlList : public QWidget
{
    Q_OBJECT
public:
    explicit TControlList(QWidget *parent = nullptr);
    QWidget *Vorlage() const { return m_vorlage; }
    int32_t ItemHeight = 50;
    int32_t ItemCount = 0;
    uint32_t ItemColor = 0xFFFFFF;
    uint32_t HotColor = 0, FocusedColor = 0, SelectedColor = 0;
    // Fills the template for item index before it is drawn.
    std::function<void(int32_t index)> OnBeforeDrawItem;
    // A click on item index; the list's "ItemIndex" holds it during the call.
    std::function<void(int32_t index)> OnItemClick;

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QWidget *m_vorlage = nullptr;
};

// The text of a painted panel: its "Caption" property, else a framed panel's caption.
QString panelText(const QWidget *w);
