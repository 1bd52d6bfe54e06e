#pragma once
// The text asked at print time: a small modal window with a preview of the design, an edit
// line with the element's text and the buttons "&OK" and "&nicht drucken".
#include "base/Seam.h"
#include "ui/qvForm.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QLabel;
class TdbProject;
class TdbProjectBase;
class TqvBitBtn;
class TqvEdit;
class TqvPanel;

namespace qdlabel {
class TQvContainer;
class TQvDEtik;
} // namespace qdlabel

struct TLabelDialogTextAbfrageCtrlRec
{
    QByteArray eText_text; // 8-bit text
};

class TLabelDialogTextAbfrageCtrl
{
public:
    static constexpr int32_t kHilfeKontext = 300010028;

    void Init(QWidget *aowner, const QByteArray &aText, TdbProjectBase *dbLabel);
    // Runs the dialog; true when confirmed with OK, aText then holds the new text.
    bool Execute();
    // Shows the design of dbLabel in the preview cell.
    void Vorschau(qdlabel::TQvDEtik &LabelBlatt, QWidget *LabelUntergrund);

    QWidget *aowner = nullptr;
    QByteArray aText;
    TdbProjectBase *dbLabel = nullptr;
};

// Loads the design of a label into a preview cell sized to the panel (ladeLabelVorschau
// unless a test replaces it); the preview stays empty without a label or panel.
using LabelVorschauFunc = void(qdlabel::TQvDEtik &zelle, QWidget *untergrund,
                               TdbProjectBase *dbLabel);
qdbase::Seam<LabelVorschauFunc> &LabelVorschauLader();
void ladeLabelVorschau(qdlabel::TQvDEtik &zelle, QWidget *untergrund, TdbProjectBase *dbLabel);

class TLabelDialogTextAbfrageForm : public TqvForm
{
    Q_OBJECT
public:
    TLabelDialogTextAbfrageForm(QWidget *aowner, TLabelDialogTextAbfrageCtrl &ctrl);
    ~TLabelDialogTextAbfrageForm() override;

    void DatenInForm(const TLabelDialogTextAbfrageCtrlRec &R);
    void DatenAusForm(TLabelDialogTextAbfrageCtrlRec &R) const;

    TqvEdit *eText = nullptr;
    QLabel *Label1 = nullptr;
    TqvPanel *Labeluntergrund = nullptr;
    std::unique_ptr<qdlabel::TQvDEtik> LabelBlatt;
    TqvBitBtn *btnHilfe = nullptr;
    TqvBitBtn *btnOK = nullptr;
    TqvBitBtn *btnAbbrechen = nullptr;

private:
    void FormCreate();
    void eTextKeyPress();

    TLabelDialogTextAbfrageCtrl &Ctrl;
};

namespace qdlabel {
// Makes the text elements ask their text through this dialog.
void InstalliereTextAbfrageDialog();
} // namespace qdlabel
