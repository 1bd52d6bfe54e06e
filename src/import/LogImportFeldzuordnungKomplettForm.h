#pragma once
// The form of the complete field mapping: the list of unmapped columns and one read-only box
// per QSO field that takes a column dragged from the list.
#include "ui/qvForm.h"
#include "import/LogImportFeldzuordnungKomplett.h"

#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <functional>

class QLabel;
class QToolButton;
class TqvBitBtn;

// The list of unmapped columns; a drag carries the column name and the list it came from.
class TFeldListe : public QListWidget
{
    Q_OBJECT
public:
    explicit TFeldListe(QWidget *parent = nullptr);
    static const QString kMimeName;
    static const QString kMimeQuelle;

protected:
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QListWidgetItem *> &items) const override;
};

// One QSO field: the column number in Tag, the column name as text.
class TFeldBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit TFeldBox(QWidget *parent = nullptr);
    int32_t Tag = 0;
    std::function<bool(const QMimeData *)> AkzeptiertDrag;
    std::function<void(TFeldBox *, const QMimeData *)> OnDrop;
    std::function<void(TFeldBox *)> OnKlick;

protected:
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
};

class TLogImportFeldzuordnungKomplettForm : public TqvForm
{
    Q_OBJECT
public:
    TLogImportFeldzuordnungKomplettForm(TLogImportFeldzuordnungKomplettCtrl &ctrl,
                                        QWidget *owner = nullptr);

    void DatenInForm(const TLogImportFeldzuordnungKomplettCtrlRec &r);
    void DatenAusForm(TLogImportFeldzuordnungKomplettCtrlRec &r) const;
    void ZeigeNichtZugeordnet();
    // The two buttons of a box: Tag 1 clears it, Tag 2 is "Vorgabewert eintragen".
    void FeldKnopf(QToolButton *knopf, TFeldBox *box);
    void FeldLeeren(TFeldBox *box);
    // A column name dropped on a box: the box takes the first column of that name.
    void FeldDrop(TFeldBox *box, const QString &name);

    TFeldBox *box(const QString &name) const;

    TFeldListe *listefelder = nullptr;
    QLabel *lnichtzugeordnet = nullptr;
    QLabel *label10 = nullptr; // caption of eDOK
    QLabel *label48 = nullptr; // caption of eLDK
    QWidget *panelbuttons = nullptr;
    TqvBitBtn *btnOK = nullptr;
    TqvBitBtn *btnAbbrechen = nullptr;
    TqvBitBtn *btnImportAbbrechen = nullptr;
    TqvBitBtn *btnHilfe = nullptr;
    int32_t _submodenr = 0;

protected:
    // Escape and the window's close button ask before a changed mapping is dropped.
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void setzeFensterFarbe(TFeldBox *b);
    // True when the form may close without OK; a changed mapping asks first.
    bool verlassenOhneOK();

    TLogImportFeldzuordnungKomplettCtrl &m_ctrl;
    QList<TFeldBox *> m_boxen; // in the order of the record
    QStringList m_spalten;     // the file's column names
};
