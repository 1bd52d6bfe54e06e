#pragma once
// The input-form editor of own data files: text labels and input fields placed on a sheet,
// moved by dragging or with the arrow keys, sized with eight grips, typed into and saved.
#include "ui/qvForm.h"
#include "lists/EigDaten.h"

#include <QLabel>
#include <QList>

class QPushButton;
class TqvEdit;
class TEingabeEditor;

// A grip of the marked element; its number 1 to 8 is its tag.
class TQvEEcke : public QWidget
{
public:
    TQvEEcke(QWidget *blatt, QWidget *owner, int nr);
    int nr() const { return Nr; }
    QWidget *owner() const { return Owner; }
    void updateShape();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QWidget *Owner;
    int Nr;
    int startdragx = 0, startdragy = 0;
};

// The sheet; its elements are its direct children in component order.
class TqvEingBlatt : public QWidget
{
public:
    TqvEingBlatt(TEingabeEditor *editor, QWidget *parent);
    // The elements in component order (text labels and input fields).
    QList<QWidget *> elemente() const;
    QWidget *Aktelement() const;
    void markiere(QWidget *el);
    void updateEcken();
    void entferneEcken();
    QList<TQvEEcke *> ecken() const;
    // Frees an element and its grips.
    void entferne(QWidget *el);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    TEingabeEditor *editor;
    QWidget *markiert = nullptr;
    QPoint startDrag;
    bool ziehen = false;
    bool gezogen = false; // the mouse passed the drag distance since the press
};

class TEingabeEditor : public TqvForm
{
public:
    explicit TEingabeEditor(QWidget *owner);
    ~TEingabeEditor() override;

    // Fills name and sheet from file nr.
    void Ladeeingabe(int32_t nr);
    // Places an element at (x, y) by EingabeModus; answers it (none in mode 0).
    QWidget *platziere(int x, int y);
    void btnOKClick();
    // The sheet's elements as they would be saved.
    QList<qdlists::TEingabeElement> elemente() const;

    bool NeuModus = true;
    uint8_t EingabeModus = 0;
    int32_t DateiNr = 0;

    TqvEingBlatt *blatt = nullptr;
    QPushButton *btnText = nullptr;
    QPushButton *btnFeld = nullptr;
    TqvEdit *eName = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnAbbruch = nullptr;
    QPushButton *btnHilfe = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    // Name and elements as loaded; leaving with others asks first.
    QString geladenerName;
    QList<qdlists::TEingabeElement> geladen;
    bool geaendert() const;
    // True when the editor may close without saving; asks when something changed.
    bool verlassenOhneOK();
};

namespace qdlists {
// Runs the editor for a new file (nr 0) or file nr; true when it saved.
bool ZeigeEingabeEditor(QWidget *owner, bool neu, int32_t nr);
} // namespace qdlists
