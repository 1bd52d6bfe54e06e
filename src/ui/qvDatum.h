#pragma once
// The date edit: an up-down that steps by one day and a button that opens a month calendar
// below the edit (above it when there is no room). It can be switched to a time edit.
#include "ui/qvEdit.h"

#include <QPointer>

class QCalendarWidget;
class QFrame;
class QTimeEdit;

// Two arrow halves beside an edit: the upper one steps up, the lower one down.
class TqvUpDown : public QWidget
{
    Q_OBJECT
public:
    explicit TqvUpDown(QWidget *parent = nullptr);

    // Position and range as the platform up-down keeps them.
    int32_t Position = 15000;
    int32_t Min = 0;
    int32_t Max = 32767;

    void klickeHoch() { emit hoch(); }
    void klickeRunter() { emit runter(); }

signals:
    void hoch();
    void runter();

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    int m_gedrueckt = 0; // 1 upper, -1 lower half
};

class TqvDatum : public TqvEdit
{
    Q_OBJECT
public:
    static inline const QString DatumsBild = QStringLiteral("dd.mm.yyyy");
    static inline const QString ZeitBild = QStringLiteral("hh:mm");

    explicit TqvDatum(QWidget *parent = nullptr);
    ~TqvDatum() override;

    TqvUpDown *UpDown = nullptr;
    TqvBitBtn *btn = nullptr;      // the calendar button
    bool PfeilHochFrueher = false; // the up arrow goes back in time
    QFrame *CalBG = nullptr;       // the popup panel holding calendar and time picker

    void HideKalenderOderZeitpicker();
    bool KalenderOderZeitpickerSichtbar() const;
    QCalendarWidget *GetKalender() const { return Calendar; }
    QTimeEdit *GetZeitPicker() const { return ZeitPicker; }
    void SetZeitStattDatum();
    bool istZeitStattDatum() const { return ZeitStattDatum; }
    void HideUpDown();

    // One step of the up-down: +1 or -1 day (minute in time mode).
    void Schritt(int richtung);
    // Opens or closes the popup, as the calendar button does.
    void KalenderUmschalten();

    void eonenter(QObject *sender) override;
    void eonexit(QObject *sender) override;

protected:
    void ordneAn() override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void changeEvent(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

    QCalendarWidget *Calendar = nullptr;
    QTimeEdit *ZeitPicker = nullptr;

private:
    void platziereKalender();
    void uebernimmDatum();
    void uebernimmZeit();

    bool erstaufruf = true;
    QWidget *calbgparent = nullptr; // a fixed parent for the popup; nothing sets it
    bool ZeitStattDatum = false;
    QPointer<QFrame> m_popup; // CalBG, for freeing it wherever it stands
};
