#pragma once
// The progress window of long operations: a line of text, a bar, optionally a cancel button
// and a throughput graph.
#include "ui/qvForm.h"

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QTime>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QProgressBar;
namespace qdui {
class TBildBox;
}
class TqvBitBtn;
class TFortschrittWinCtrl;

struct TFortschrittWinRec
{
    QString caption_text;
    QString lFortschritt_caption;
    int32_t Fortschritt_max = 0;
    bool MitAbbruch = false;
    bool MitGrafik = false;
};

class TFortschrittWinForm : public TqvForm
{
    Q_OBJECT
public:
    explicit TFortschrittWinForm(QWidget *aowner = nullptr);

    TFortschrittWinCtrl *Ctrl = nullptr;
    bool Abbruchverlangt = false;
    bool mitgrafik = false;
    int32_t lastprogresspos = 0;
    uint16_t startzeith = 0, lastaktzeith = 0, lastaktzeit2h = 0;
    uint16_t startzeitm = 0, lastaktzeitm = 0, lastaktzeit2m = 0;
    uint16_t startzeits = 0, lastaktzeits = 0, lastaktzeit2s = 0;
    uint16_t startzeitu = 0, lastaktzeitu = 0, lastaktzeit2u = 0;
    int32_t imgx = 1;
    int32_t imgy = 0; // from the top edge
    double skaly = 0; // items per millisecond drawn at half the image height
    std::vector<QPointF> punkte32; // the graph's polygon

    QLabel *lfortschritt = nullptr;
    QProgressBar *fortschritt = nullptr;
    TqvBitBtn *Button1 = nullptr;
    qdui::TBildBox *Image1 = nullptr; // the graph, drawn at its size
    QLabel *Label1 = nullptr;

    void Init(QWidget *aowner, TFortschrittWinCtrl *ctrl);
    void DatenInForm(const TFortschrittWinRec &rec);
    // zeile: Windows-1252.
    void UpdateAnzeige(const QByteArray &zeile, int32_t Progresspos, int32_t Progressmax,
                       bool &Abbruch);
    void ResetAbbruch() { Abbruchverlangt = false; }

    // The time of day the graph reads; tests replace it.
    using Uhr = std::function<QTime()>;
    static void setUhr(Uhr uhr);

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void startpunkte();
    void zeichneRahmen(QPainter &p) const;
    void zeichneGrafik();
};

class TFortschrittWinCtrl
{
public:
    QWidget *aowner = nullptr;
    QString caption;
    QString Zeile;
    int32_t progressmax = 0;
    bool MitAbbruch = false;
    bool modal = false;
    bool MitGrafik = false;
    // The window; it frees itself when closed by other means, which clears this pointer.
    QPointer<TFortschrittWinForm> FortschrittWinForm;

    static std::unique_ptr<TFortschrittWinCtrl> Init(QWidget *aowner, const QString &Caption,
                                                     const QString &Zeile, int32_t Progressmax,
                                                     bool MitAbbruch, bool modal,
                                                     bool mitgrafik);
    ~TFortschrittWinCtrl();

    bool Execute();
    // Reports progress. The cancel flag turns true at the report after a click on
    // "Abbrechen" and stays so; a new maximum above 0 replaces the old one.
    void UpdateAnzeige(const QString &zeile, int32_t Progresspos, bool &Abbruch,
                       int32_t Neuprogressmax);
    void Bringtofront();
};
