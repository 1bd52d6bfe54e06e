#pragma once
// A modal choice of a few large picture buttons, each with its text beside it, and the
// backup choice "Datensicherung" built on it.
#include "ui/qvForm.h"

#include <QString>
#include <cstdint>

class QFrame;
class QLabel;
class TqvBitBtn;
class TAuswahlMitSchalternTemplateForm;
enum class TqvBitBtnKind : int32_t;
namespace qdbackup {
class KlickLabel;
}

// The controller of the choice: a subclass adds the choices and acts on the answer.
class TAuswahlMitSchalternTemplateCtrl
{
public:
    TAuswahlMitSchalternTemplateCtrl();
    virtual ~TAuswahlMitSchalternTemplateCtrl();
    TAuswahlMitSchalternTemplateCtrl(const TAuswahlMitSchalternTemplateCtrl &) = delete;
    TAuswahlMitSchalternTemplateCtrl &operator=(const TAuswahlMitSchalternTemplateCtrl &) = delete;

    QWidget *aowner = nullptr;
    QString caption1;
    QString caption2;
    int32_t helpcontext = 0;
    int32_t allbtnheight = 0;                         // design pixels of a choice row
    TAuswahlMitSchalternTemplateForm *Form = nullptr; // while the window exists

    void Init(QWidget *aowner, const QString &caption1, const QString &caption2,
              int32_t helpcontext, int32_t allbtnheight);

    virtual void InitDatenRec(int32_t &antwort);
    virtual void EntferneDatenRec(int32_t &antwort);
    virtual void DatenSpeichern();
    // The number of the chosen choice, or -1 when the dialog was cancelled or failed.
    virtual int32_t Execute();
    virtual void AddButtons();
};

class TAuswahlMitSchalternTemplateForm : public TqvForm
{
    Q_OBJECT
public:
    // Stores the values, then builds the window owned by aowner.
    TAuswahlMitSchalternTemplateForm(QWidget *aowner, TAuswahlMitSchalternTemplateCtrl *Ctrl,
                                     const QString &caption1, const QString &caption2,
                                     int32_t helpcontext, int32_t allbtnheight);
    ~TAuswahlMitSchalternTemplateForm() override;

    QString caption1;
    QString caption2;
    int32_t helpcontext_ = 0;
    int32_t allbtnheight = 0;
    TAuswahlMitSchalternTemplateCtrl *Ctrl = nullptr;

    QFrame *panelCaptions = nullptr;
    QFrame *panelCaption1 = nullptr;
    QFrame *panelCaption2 = nullptr;
    QLabel *lCaption1 = nullptr;
    QLabel *lCaption2 = nullptr;
    QWidget *panelAllgemein = nullptr;
    QFrame *panelUnten = nullptr;
    TqvBitBtn *btnHilfe = nullptr;
    TqvBitBtn *btnAbbrechen = nullptr;

    // One choice row: a picture button carrying result and its text beside it, optionally
    // with a link under the text that closes the dialog with linkresult.
    void AddSchalter(int32_t result, TqvBitBtnKind Kind, const QString &caption, int32_t btnheight,
                     const QString &Linktext, int32_t linkresult, bool enabled,
                     const QString &ImageNameBunt, const QString &ImageNameNacht);
    void AddText(const QString &text);
    void AddLink(const QString &Linktext, int32_t linkresult);
    // Lets the controller add its choices and sizes the window to them.
    void DatenInForm();
    void DatenAusForm() {}

    void btnHilfeClick();
    // Bold and underlined: the label under the pointer, and the text of the button under it.
    void panelAllgemeinMouseMove(QWidget *unter);
    void tlonclick(qdbackup::KlickLabel *label);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void FormShow() override;

private:
    void beobachte(QWidget *w);
    void absatzMessen(QLabel *label);
    void groesseSetzen();
    int32_t s(int32_t v) { return Wert2ScreenX(v, false, eFontFaktorNo); }
};

// The choice "Datensicherung": backup, restore, or restore of autobackup files, each through
// the backup and restore wizard.
class TBackrestWahlCtrl : public TAuswahlMitSchalternTemplateCtrl
{
public:
    static constexpr int32_t kBackup = 101;
    static constexpr int32_t kRestore = 102;
    static constexpr int32_t kAutorestore = 103;

    void Init(QWidget *aowner);
    void AddButtons() override;
    int32_t Execute() override;

private:
    void StarteBackup();
    void StarteRestore();
    void StarteAutorestore();
};
