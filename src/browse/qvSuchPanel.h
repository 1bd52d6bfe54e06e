#pragma once
// The search line a list screen can place above its browse panel. It does not search by itself:
// it keeps the search term, calls the list screen back when a search is due, remembers the last
// terms of each list and builds SQL conditions over the term.
#include "ui/qvPaintPanel.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QTimer;
class QToolButton;
class TqvBitBtn;
class TqvBrow;
class TqvBrowShape;
class TqvEdit;
class TqvForm;

class TqvSuchPanel : public TqvPaintPanel
{
    Q_OBJECT
public:
    // History labels: the caption and up to ten entries.
    static constexpr int kMaxFrueher = 10;

    // Becomes a child of aowner.
    explicit TqvSuchPanel(QWidget *aowner);
    ~TqvSuchPanel() override;

    // Binds the panel to the main panel it is laid out in and to the list it searches; may be
    // called again (controls, timers and labels are reused).
    void InitSuche(const QString &etexthint, QWidget *hauptpanel, int heightprozent,
                   std::function<void(QObject *)> DoOnBtnSuche, int anzfrueher, int browid,
                   bool MitListe, TqvBrow *brow);

    QString GetEingabe() const;
    // Sets the field's text, which runs the typing handling.
    void SetEingabe(const QString &s);
    // The search action without a sender.
    void DoSuche();
    // A key an owner forwards: the suggestion list's handling, then the field's.
    void OnSucheKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);

    // Conditions over the term teilbegriff (empty: suchbegriff), upper-cased, with a second
    // variant when umlauts are spelt out. Feld must be a plain column name; any other text
    // gives a condition that holds for no row.
    QString SQL_BeginntMit(const QString &Feld, const QString &teilbegriff) const;
    QString SQL_Enthaelt(const QString &Feld, const QString &teilbegriff) const;
    QString SQL_Gleich(const QString &Feld, const QString &teilbegriff) const;
    static QString SQL_NichtLeer(const QString &Feld);

    // "nur " + s as the check box's caption; an empty s hides the check box.
    void SetCheckboxNurCaption(const QString &s);
    bool Checkboxnur_checked() const;
    // Follows the browse panel's maximised state.
    void AnpassungMaxMin();
    // Closes an open suggestion list or clears an active search; true when it did something.
    bool CloseSuche();
    bool HatFocus() const;
    void VisibleUndFocus(bool v);
    void ResetLetzteSucheSichtbar();
    void setOnEditEnter(TNotifyEvent e) { OnEditEnter = std::move(e); }

    // The stored history of the list (newest first), without empty entries.
    QStringList LeseLetzteSuche() const;

    // --- Handlers (public so that owners and tests can drive them).
    void OnesucheChange();
    void DoOnTimersuche();
    void DoOnTimerlFrueher();
    void OnbtnsucheClick(QObject *Sender);
    void OnbtnresetClick();
    void OnesucheKeyDown(QObject *Sender, int &Key);
    void OnListboxSucheKeyDown(int &Key);
    void OnlistboxsucheMouseDown();
    void OnlistboxsucheClick();
    void OnlistboxsucheDblClick();
    void OnlfrueherClick(QLabel *l);
    void OnCheckBoxNurClick();
    void OnesucheEnter();
    void OnesucheExit();
    void OnesucheMouseEnter();
    void OnesucheMouseLeave();
    void AktualisiereLetzteSuche();
    void OnSuchpanelResize();
    void OnpaneleingabeResize();

    // --- Fields.
    TqvBrowShape *shaperahmen = nullptr;
    QToolButton *imgsuche = nullptr;
    QToolButton *btnreset = nullptr;
    QWidget *tssuche = nullptr;
    TqvEdit *esuche = nullptr;
    TqvBitBtn *btnsuche = nullptr;
    bool sucheoffen = false;
    bool listboxsuche_clickvonmaus = false;
    QListWidget *ListBoxSuche = nullptr;
    int anzfrueher = 0;
    std::array<QLabel *, kMaxFrueher + 1> lfrueher{};
    int browid = 0;
    int heightprozent = 0;
    bool MitListe = false;
    QTimer *timersuche = nullptr;
    QPointer<TqvBrow> Brow;
    QLabel *lnur = nullptr;
    QWidget *pnur = nullptr;
    QString etexthint;
    QTimer *TimerlFrueher = nullptr;
    bool minimiert = false;
    bool inOnSuchpanelResize = false;
    TNotifyEvent OnEditEnter;
    std::function<void(QObject *)> DoOnBtnSuche;
    TqvPaintPanel *paneleingabe = nullptr;
    QString suchbegriff;
    QStringList tsallebegriffe; // sorted, case-insensitive, no duplicates
    QCheckBox *CheckBoxNur = nullptr;
    QPointer<QWidget> hauptpanel;

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    TqvForm *GetSuchForm() const;
    int S(int v) const;
    int SH(int v) const;
    int SW(int v) const;
    bool historieUnten() const;
    void leereListe();
    void zeigeSpeicher(const QStringList &l);
    QString registryName() const;
    QString term(const QString &teilbegriff) const;
    // The condition on the term and, when spelling out its umlauts changes it, on that
    // spelling too, joined by OR; no row for a field that is no column name.
    QString fuerBeideSchreibweisen(const QString &Feld, const QString &teilbegriff,
                                   const std::function<QString(const QString &)> &bedingung) const;
};

namespace qdsuche {
// The term with every umlaut and sharp s spelt out ("Ä" -> "AE", "ß" -> "SS", ...).
QString umlauteAusgeschrieben(const QString &t);
// The upper bound (exclusive) of the texts that begin with t: t followed by U+10FFFF.
QString praefixGrenze(const QString &t);
// Whether s is a plain column name (letters, digits and "_", not starting with a digit).
bool istSpaltenname(const QString &s);
} // namespace qdsuche
