#pragma once
// The program's single-line edit: knows the type of its value and formats numbers with a
// picture mask, can show zeros slashed, keeps a list of earlier entries, and carries an
// optional document button, execute button and placeholder text.
#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QLabel;
class TqvBitBtn;
class TqvForm;

namespace qdui {
// Makes a plain edit a field of whole numbers from min to max: a comma, point or letter is
// refused, and the refusal is told beside the field. The field then keeps the text it had
// before the refused key until the user edits, clicks or leaves it.
void ganzzahlFeld(QLineEdit *e, int min, int max);
// The whole number of such a field, or false when it holds none in its range.
bool ganzzahlWert(const QLineEdit *e, int &wert);
} // namespace qdui

enum qveditdatatype : uint8_t {
    dtString = 0,
    dtInteger = 1,
    dtWord = 2,
    dtByte = 3,
    dtChar = 4,
    dtLongint = 5,
    dtReal = 6,
    dtSingle = 7,
    dtDouble = 8,
    dtExtended = 9,
};

enum TEditCharCase : uint8_t {
    ecNormal = 0,
    ecUpperCase = 1,
    ecLowerCase = 2,
};

// Method-pointer event of the edits (sender: the control that fired it).
using TNotifyEvent = std::function<void(QObject *sender)>;

// The combo box of earlier entries; tells when its list closes.
class TqvAuswahlBox : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void hidePopup() override;
signals:
    void listeGeschlossen();
};

class TqvEdit : public QLineEdit
{
    Q_OBJECT
public:
    // Entries the choice list keeps.
    static constexpr int MaxAuswahl = 20;

    explicit TqvEdit(QWidget *parent = nullptr);
    ~TqvEdit() override;

    qveditdatatype DataType() const { return FDataType; }
    // Number types accept only the characters their reading understands when typed.
    void setDataType(qveditdatatype t);
    QString PictureMask() const { return FPictureMask; }
    // Every "9" of the mask is kept as "#"; at most 255 characters.
    void setPictureMask(const QString &mask);
    int32_t Tag2() const { return FTag2; }
    void setTag2(int32_t t) { FTag2 = t; }
    TEditCharCase CharCase() const { return m_charCase; }
    void setCharCase(TEditCharCase c);

    // --- Writing. The string and character forms work on the text whatever the data
    // type; the typed forms write the value as the type DataType names.
    void SetValue(const QString &s);
    void SetValue(QChar c);
    void SetValue(uint8_t b);
    void SetValue(uint16_t w);
    void SetValue(int32_t l);
    void SetValue(float s);
    void SetValue(double d);
    void SetValue(long double e);

    // --- Reading; every form answers 0.
    uint16_t GetValue(QString &s, int maxLaenge); // a short string of that maximum length
    uint16_t GetValue(QString &s);
    uint16_t GetValue(QChar &c);
    uint16_t GetValueX(QString &s);
    uint16_t GetValueX(QChar &c);
    uint16_t GetValueX(uint8_t &b);
    uint16_t GetValueX(uint16_t &w);
    uint16_t GetValueX(int32_t &l);
    uint16_t GetValueX(float &s);
    uint16_t GetValueX(double &d);
    uint16_t GetValueX(long double &e);

    // A decimal text as the edits read it: "," separates the fraction, "." is read as the
    // decimal point when no "," is present; anything else that is not a number gives 0.
    static long double LeseDezimal(const QString &text);

    // --- Choice list of earlier entries (newest first).
    void AddAuswahl(const QString &s);
    void ClearAuswahl();
    void LoadAuswahl(const QString &datei, int dropdowncount, bool sorted);
    void SaveAuswahl(const QString &datei);
    void LoadAuswahlListe_(const QString &s);
    void SaveAuswahlListe(bool automatisch, QString &s);
    QStringList Auswahl() const;
    TqvAuswahlBox *auswahlBox() const { return auswahlbox; }

    // --- Buttons at the right edge and the placeholder.
    void ShowBtnDoc(bool vis);
    void ShowBtnExecute(bool vis, bool executeextern, TNotifyEvent onexecute,
                        TEditCharCase acharcase);
    void showLabelHint(bool v, const QString &caption, TqvForm *labelhintform);
    void AktualisiereLabelHint();

    // The address or document the execute button opens for a text (empty: nothing).
    static QString ExecuteZiel(const QString &text);
    // Opens it with the desktop: web and mail addresses and existing documents only.
    // Shows a message and answers false when that is not possible.
    static bool OeffneZiel(const QString &ziel);

    void KorrekturDatumEingabe();
    void KorrekturZeitEingabe();
    void InitEnterExit();

    virtual void eonenter(QObject *sender);
    virtual void eonexit(QObject *sender);
    void eonchange(QObject *sender);
    void eonclick(QObject *sender);

    // Double click on the edit (and the fetch action of the fetch edit).
    TNotifyEvent OnDblClick;

    TqvBitBtn *btnauswahlbox = nullptr;
    TqvBitBtn *btndoc = nullptr;
    TqvBitBtn *btnexecute = nullptr;
    QLabel *labelhint_ = nullptr;
    bool labelhintvisible = false;
    bool MitNull = false;
    bool LeerErlaubt = false;
    bool OhneEditMargins = false;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void changeEvent(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

    // The layout of the buttons and the placeholder (the edit's resize handler).
    virtual void ordneAn();
    // Enter and exit handlers are installed (the form layout does it for every edit).
    bool m_enterExit = false;
    // Change and click handlers are installed.
    bool m_changeClick = false;

private:
    void schreibeTyp(long double wert);
    long double leseTyp() const;
    QString textOhneStrichNull() const;
    void aktualisiereAuswahlBtn();
    void zeigeAuswahlListe();
    void aktiviereStandardHandler();
    void setzeRandRechts();
    void oeffneDokumentDlg();
    void fuehreAus();

    qveditdatatype FDataType = dtString;
    QString FPictureMask;
    int32_t FTag2 = 0;
    long double altextended = 0;
    double altdouble = 0;
    bool start = false;
    TqvAuswahlBox *auswahlbox = nullptr;
    TqvForm *Labelhintform = nullptr;
    TEditCharCase m_charCase = ecNormal;
    bool m_executeExtern = false;
    TNotifyEvent m_onexecute;
};

// A short edit with a fetch button; the button and Alt+Down fire OnDblClick, in which the
// form fetches a value.
class TqvHole : public TqvEdit
{
    Q_OBJECT
public:
    explicit TqvHole(QWidget *parent = nullptr);

    TqvBitBtn *btn = nullptr;

protected:
    void ordneAn() override;
    void keyPressEvent(QKeyEvent *e) override;
    void changeEvent(QEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
};
