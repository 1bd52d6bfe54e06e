#pragma once
// The dialog forms of the message facade: question, notice, error, error with an info place
// and warning, each (but the info error and the notice not on top) with a twin for screen
// readers whose heading and text take the keyboard focus.
#include "ui/qvForm.h"
#include "ui/BtnBilder.h"
#include "ui/qvBitBtn.h"

#include <QByteArray>

class QCheckBox;
class QLabel;
class TqvBevelLinie;
class TqvPanel;
class TJaNeinFrageWinCtrl;
class THinweisWinCtrl;
class TFehlerWinCtrl;
class TFehlerInfoWinCtrl;
class TAchtungWinCtrl;

struct TJaNeinFrageWinRec
{
    QString caption_text;
    QString ueberschrift_text;
    QString frage_text;
    bool vorgabe = false;      // the default answer is yes
    bool mitAbbrechen = false; // a third button "Abbrechen" leads back to the asking form
};

struct THinweisWinRec
{
    QString caption_text;
    QString ueberschrift_text;
    QString hinweis_text;
    bool weiter = false;        // continue button instead of close
    bool check_visible = false; // show the check box
    bool check_checked = false; // read back: the box was ticked
};

struct TFehlerWinRec
{
    QString hinweis_text;
};

struct TFehlerInfoWinRec
{
    QString hinweis_text;
    QString btnInfo_text;
    QString Infoziel_text;
};

struct TAchtungWinRec
{
    QString ueberschrift_text;
    QString hinweis_text;
};

// Common layout of the dialog forms and their size rule.
class MessageDialogForm : public TqvForm
{
    Q_OBJECT
public:
    // A design length and the font-factor kind it is converted with.
    struct Laenge
    {
        int32_t wert;
        enumFontFaktor art;
    };
    struct GroessenRegel
    {
        Laenge rand, mindestbreite;
        bool ueberschriftZaehlt;
        Laenge schwelle, umbruchbreite, zeilenhoehe, zusatzhoehe;
    };
    static GroessenRegel regelNormal();
    static GroessenRegel regelFehlerInfo();
    static GroessenRegel regelBlindeFrageHinweis();
    static GroessenRegel regelBlindeFehler();
    static GroessenRegel regelBlindeAchtung();

    TqvPanel *Panel1 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr; // heading
    QLabel *Label2 = nullptr; // message
    TqvPanel *Panel2 = nullptr;
    TqvBevelLinie *Bevel1 = nullptr;

    // Line breaks counted by the size rule (CR LF, CR or LF each count once).
    static int32_t zeilenumbrueche(const QString &text);

protected:
    struct Entwurf
    {
        QString caption;
        QString ueberschrift;
        MeldungsSymbol symbol;
        QSize symbolGroesse;
        QSize client;
        bool immerOben;
        bool blinde;
        GroessenRegel regel;
    };
    explicit MessageDialogForm(const Entwurf &e);

    // The classic styling; the newer layout's styling for the normal forms behind its switch.
    void wendeLayoutAn(bool normaleForm);
    TqvBitBtn *neuerKnopf(const QString &name, TqvBitBtnKind kind, int32_t breite);
    void setzeUeberschrift(const QString &s);
    // Sets the message and sizes the form by the form's rule; a twin, whose rule leaves the
    // heading out, still gets at least the width the heading needs.
    void setzeMeldung(const QString &text);
    // Steps 2, 4 and 5 of the rule once more from the message label's current size; the
    // heading is not counted, but the form never gets narrower than the heading needs.
    void groesseErneut();
    // Places the buttons whenever the button row changes its size.
    virtual void ordneKnoepfe();
    // Centres one button in the row.
    void zentriere(TqvBitBtn *b);
    // The screen-reader twin starts on the heading, the other forms on the given button.
    void setzeStartFokus(QWidget *knopf);
    // Width the row needs beyond the rule (a visible check box); 0 when none.
    virtual int32_t zeilenMindestbreite() { return 0; }
    int32_t s(Laenge l) { return Wert2ScreenX(l.wert, false, l.art); }
    int32_t u(int32_t v) { return Wert2ScreenX(v, false, eFontFaktorUndef); }

    bool m_blinde;
    GroessenRegel m_regel;
    MeldungsSymbol m_symbol;
    // The form's only button, kept centred in the row; none when the form places its own.
    TqvBitBtn *m_einzelKnopf = nullptr;

private:
    void schritt2bis5(bool mitUeberschrift, bool ueberschriftSichern);
    void setzeMeldungsHoehe(int32_t h);
    QString m_meldung;
};

class TJaNeinFrageFormBase : public MessageDialogForm
{
    Q_OBJECT
public:
    TJaNeinFrageWinCtrl *Ctrl = nullptr;
    TqvBitBtn *BitBtnJa = nullptr;
    TqvBitBtn *BitBtnNein = nullptr;
    TqvBitBtn *BitBtnAbbrechen = nullptr;
    void DatenInForm(const TJaNeinFrageWinRec &rec);

protected:
    explicit TJaNeinFrageFormBase(bool blinde);
    void ordneKnoepfe() override;
};

class TJaNeinFrageForm : public TJaNeinFrageFormBase
{
    Q_OBJECT
public:
    TJaNeinFrageForm();

protected:
    void FormShow() override;
    void FormKeyDown(QKeyEvent *e) override;
};

class TJaNeinFrageFormBlinde : public TJaNeinFrageFormBase
{
    Q_OBJECT
public:
    TJaNeinFrageFormBlinde();
};

class THinweisFormBase : public MessageDialogForm
{
    Q_OBJECT
public:
    THinweisWinCtrl *Ctrl = nullptr;
    TqvBitBtn *BitBtnSchliessen = nullptr; // kind bkClose, or bkWeiter
    QCheckBox *ccheck = nullptr;
    void DatenInForm(const THinweisWinRec &rec);
    void DatenAusForm(THinweisWinRec &rec) const;

protected:
    THinweisFormBase(bool blinde, bool immerOben, bool mitEscape);
    void ordneKnoepfe() override;
    int32_t zeilenMindestbreite() override;
    void FormKeyDown(QKeyEvent *e) override;

private:
    bool m_mitEscape;
};

class THinweisForm : public THinweisFormBase
{
    Q_OBJECT
public:
    THinweisForm();
};

class THinweisFormBlinde : public THinweisFormBase
{
    Q_OBJECT
public:
    THinweisFormBlinde();
};

class THinweisFormNichtOnTop : public THinweisFormBase
{
    Q_OBJECT
public:
    THinweisFormNichtOnTop();
};

class TFehlerFormBase : public MessageDialogForm
{
    Q_OBJECT
public:
    TFehlerWinCtrl *Ctrl = nullptr;
    TqvBitBtn *BitBtnAbbrechen = nullptr;
    void DatenInForm(const TFehlerWinRec &rec);

protected:
    explicit TFehlerFormBase(bool blinde);
};

class TFehlerForm : public TFehlerFormBase
{
    Q_OBJECT
public:
    TFehlerForm();
};

class TFehlerFormBlinde : public TFehlerFormBase
{
    Q_OBJECT
public:
    TFehlerFormBlinde();
};

class TFehlerInfoForm : public MessageDialogForm
{
    Q_OBJECT
public:
    TFehlerInfoForm();
    TFehlerInfoWinCtrl *Ctrl = nullptr;
    TqvBitBtn *BitBtnAbbrechen = nullptr;
    TqvBitBtn *BitBtnInfo = nullptr;
    QByteArray Infoziel; // the info place, Windows-1252
    void DatenInForm(const TFehlerInfoWinRec &rec);

protected:
    void ordneKnoepfe() override;
    // Both buttons side by side need more room than the rule's minimum width.
    int32_t zeilenMindestbreite() override;
};

class TAchtungFormBase : public MessageDialogForm
{
    Q_OBJECT
public:
    TAchtungWinCtrl *Ctrl = nullptr;
    TqvBitBtn *BitBtnWeiter = nullptr;
    void DatenInForm(const TAchtungWinRec &rec);

protected:
    explicit TAchtungFormBase(bool blinde);
    void FormKeyDown(QKeyEvent *e) override;
};

class TAchtungForm : public TAchtungFormBase
{
    Q_OBJECT
public:
    TAchtungForm();
};

class TAchtungFormBlinde : public TAchtungFormBase
{
    Q_OBJECT
public:
    TAchtungFormBlinde();
};

// The standard yes/no confirmation box at a given screen position.
class StandardConfirmForm : public TqvForm
{
    Q_OBJECT
public:
    StandardConfirmForm(const QString &text, int32_t x, int32_t y);
    TqvBitBtn *BitBtnJa = nullptr;
    TqvBitBtn *BitBtnNein = nullptr;
};
