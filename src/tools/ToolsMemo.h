#pragma once
// The notes dialog: edits a list of lines or the text of a file; prints it, saves it under a
// new name and sends it by e-mail.
#include "base/Seam.h"
#include "ui/qvForm.h"
#include "tools/ToolsFkt.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QTextEdit;
class TqvBitBtn;

struct TToolsMemoCtrlRec
{
    QString caption_s;
    std::unique_ptr<QStringList> lines;
    QString text_s;
    bool Drucken_en = false;
    bool Speichern_en = false;
    bool EMail_en = false;
    QString Dateiname_s;
    QString hinweistext;
};

class TToolsMemoForm;

class TToolsMemoCtrl
{
public:
    TToolsMemoCtrl();
    ~TToolsMemoCtrl();

    void Init(QWidget *aowner, const QString &caption, const QStringList *lines,
              const QString &text, const QString &Dateiname, bool MitSpeichern, bool MitDrucken,
              bool MitEMail, const QString &EMailAdresse, PPosition Position,
              const QString &hinweistext);
    // True on OK; Lines and Text then hold the dialog's content.
    bool Execute();

    // OK: writes the lines back to Dateiname when one is set.
    void SpeichereDatei(const QStringList &lines);
    void SpeichereAlsDatei(const QStringList &lines, const QString &defaultName);
    void SendeAlsEMail(const QStringList &lines, const QString &defaultName);
    void Drucke(QTextEdit *rich, const QString &jobtitel);

    QWidget *aowner = nullptr;
    QString caption;
    bool MitSpeichern = false;
    bool MitDrucken = false;
    bool MitEMail = false;
    QString EMailAdresse;
    QString Dateiname;
    PPosition Position = nullptr;
    std::unique_ptr<QStringList> TSSpeichern;
    QString hinweistext;
    QStringList Lines;
    QString Text;
    QString speicherDateiname;

private:
    // Writes TSSpeichern to the file and frees it; false when writing failed.
    bool schreibeSpeichern(const QString &datei, bool freigeben);
};

class TToolsMemoForm : public TqvForm
{
    Q_OBJECT
public:
    TToolsMemoForm(TToolsMemoCtrl &ctrl, QWidget *owner = nullptr);

    void DatenInForm(const TToolsMemoCtrlRec &r);
    void DatenAusForm(TToolsMemoCtrlRec &r) const;
    // The lines of the box that is shown.
    QStringList sichtbareZeilen() const;

    QLabel *lHinweis = nullptr;
    QPlainTextEdit *Memo = nullptr;
    QTextEdit *RichEdit = nullptr;
    TqvBitBtn *btnDrucken = nullptr;
    TqvBitBtn *btnSpeichern = nullptr;
    TqvBitBtn *btnEMail = nullptr;
    TqvBitBtn *btnOK = nullptr;
    TqvBitBtn *btnAbbrechen = nullptr;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void btnDruckenClick();
    void zeigePopup(const QPoint &pos);

    TToolsMemoCtrl &m_ctrl;
};

class TToolsMemoFkt
{
public:
    void SendeEMailMitAnhang(const QString &Dateiname, const QString &EMailAdresse,
                             bool Ordneroffen);
    void SendeEMailEinfach(const QString &Dateiname, const QString &EMailAdresse, bool Ordneroffen);
    // The printer dialog and, when confirmed, the box printed under that title.
    void Drucke(QTextEdit *rich, const QString &datname);

    // The save dialog (question, folder, name, filter, extension); empty when cancelled.
    using SpeicherDialog = QString(const QString &, const QString &, const QString &,
                                   const QString &, const QString &);
    qdbase::Seam<SpeicherDialog> speicherDialog;
    // The printer dialog and the print of the box; tests replace it.
    qdbase::Seam<void(QTextEdit *, const QString &)> drucken;

    TToolsMemoFkt();

private:
    // The frame of both ways of sending: the attachment path, the asked address and the folder
    // step, then senden(pfad, adresse) unless the user cancelled; the working folder stays.
    void versende(const QString &Dateiname, const QString &EMailAdresse, bool Ordneroffen,
                  const std::function<void(const QString &pfad, const QString &adresse)> &senden);
};

TToolsMemoFkt &oToolsMemoFkt();
