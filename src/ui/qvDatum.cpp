/*
 * Edits a date, or a time once SetZeitStattDatum was called, as plain text with two step arrows
 * and a popup holding a calendar or a time picker. Arrows and popup read the text with GetValue,
 * convert it through oDates and write the result back with SetValue, so the text is the value they
 * share. The popup's frame starts as a child of the edit but moves to an ancestor with enough room
 * before it is shown.
 */
#include "ui/qvDatum.h"

#include "base/oDates.h"
#include "ui/qvBilder.h"
#include "ui/qvBitBtn.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTimeEdit>

namespace {

// A time written "hh:mm" (or "hh:mm:ss"); -1 when the text holds none.
int32_t leseZeit(const QString &t)
{
    // The pattern checks only the shape: "99:99" passes here and is left for ValidTime to judge.
    static const QRegularExpression form(QStringLiteral("^\\s*\\d{1,2}:\\d{2}(:\\d{2})?\\s*$"));
    if (!form.match(t).hasMatch())
        return -1;
    const QStringList teile = t.trimmed().split(QLatin1Char(':'));
    // Without seconds value(2) yields an empty string, which toInt reads as 0: "7:05" becomes 7 *
    // 3600 + 5 * 60 = 25500.
    const int h = teile.value(0).toInt(), m = teile.value(1).toInt(), s = teile.value(2).toInt();
    if (!oDates().ValidTime(h, m, s))
        return -1;
    return h * 3600 + m * 60 + s;
}

} // namespace

// --- Up-down

TqvUpDown::TqvUpDown(QWidget *parent) : QWidget(parent)
{
    // A click on the arrows leaves the keyboard focus where it is, so stepping does not take it
    // from the edit.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void TqvUpDown::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette &pal = palette();
    const int mitte = height() / 2;
    // The lower half takes the odd pixel: a height of 19 splits into 9 and 10.
    const QRect oben(0, 0, width(), mitte), unten(0, mitte, width(), height() - mitte);
    p.fillRect(oben, m_gedrueckt == 1 ? pal.color(QPalette::Mid) : pal.color(QPalette::Button));
    p.fillRect(unten, m_gedrueckt == -1 ? pal.color(QPalette::Mid) : pal.color(QPalette::Button));
    p.setPen(pal.color(QPalette::Mid));
    p.drawLine(0, mitte, width(), mitte);
    p.setPen(Qt::NoPen);
    p.setBrush(isEnabled() ? pal.color(QPalette::ButtonText) : pal.color(QPalette::Mid));
    const qreal cx = width() / 2.0, b = qMin(width(), mitte) * 0.3;
    QPainterPath auf, ab;
    auf.moveTo(cx - b, mitte / 2.0 + b / 2);
    auf.lineTo(cx + b, mitte / 2.0 + b / 2);
    auf.lineTo(cx, mitte / 2.0 - b / 2);
    auf.closeSubpath();
    const qreal ub = mitte + (height() - mitte) / 2.0;
    ab.moveTo(cx - b, ub - b / 2);
    ab.lineTo(cx + b, ub - b / 2);
    ab.lineTo(cx, ub + b / 2);
    ab.closeSubpath();
    p.drawPath(auf);
    p.drawPath(ab);
}

void TqvUpDown::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // 1 stands for the upper half, -1 for the lower and 0 for none; paintEvent darkens the pressed
    // half by it.
    m_gedrueckt = e->position().y() < height() / 2 ? 1 : -1;
    update();
    if (m_gedrueckt == 1) {
        // Only Position stops at its limits; the signal goes out regardless, and the date edit
        // steps from its own text.
        if (Position < Max)
            ++Position;
        emit hoch();
    } else {
        if (Position > Min)
            --Position;
        emit runter();
    }
}

void TqvUpDown::mouseReleaseEvent(QMouseEvent *)
{
    m_gedrueckt = 0;
    update();
}

// --- Date edit

TqvDatum::TqvDatum(QWidget *parent) : TqvEdit(parent)
{
    setDataType(dtString);
    setMaxLength(10);
    m_enterExit = true;
    m_changeClick = true;

    UpDown = new TqvUpDown(this);
    UpDown->setObjectName(QStringLiteral("UpDown"));
    UpDown->setFixedWidth(14);
    // PfeilHochFrueher is read at each click, so changing it later still turns the direction of
    // the arrows.
    connect(UpDown, &TqvUpDown::hoch, this, [this] { Schritt(PfeilHochFrueher ? -1 : 1); });
    connect(UpDown, &TqvUpDown::runter, this, [this] { Schritt(PfeilHochFrueher ? 1 : -1); });

    btn = new TqvBitBtn(this);
    btn->setObjectName(QStringLiteral("btn"));
    btn->setIcon(qdui::bild(QStringLiteral("QVBDATUM")));
    btn->setFixedWidth(20);
    btn->setFlat(true);
    btn->setFocusPolicy(Qt::NoFocus);
    btn->setCursor(Qt::PointingHandCursor);
    connect(btn, &QPushButton::clicked, this, &TqvDatum::KalenderUmschalten);

    CalBG = new QFrame(this);
    CalBG->setObjectName(QStringLiteral("CalBG"));
    CalBG->setFrameShape(QFrame::Box);
    CalBG->setLineWidth(1);
    CalBG->setAutoFillBackground(true);
    CalBG->hide();
    // The destructor deletes the frame through m_popup, since platziereKalender can take it out of
    // this widget's children.
    m_popup = CalBG;

    Calendar = new QCalendarWidget(CalBG);
    Calendar->setObjectName(QStringLiteral("Calendar"));
    Calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendar->setFirstDayOfWeek(Qt::Monday);
    QPalette pal = Calendar->palette();
    pal.setColor(QPalette::Base, QColor(0xF4, 0xF4, 0xF4));
    Calendar->setPalette(pal);
    Calendar->hide();
    connect(Calendar, &QCalendarWidget::activated, this, &TqvDatum::uebernimmDatum);
    Calendar->installEventFilter(this);
    // Key presses go to whichever inner widget has the focus, so each one needs the filter for
    // Escape to close the popup.
    for (QWidget *w : Calendar->findChildren<QWidget *>())
        w->installEventFilter(this);

    ZeitPicker = new QTimeEdit(CalBG);
    ZeitPicker->setObjectName(QStringLiteral("ZeitPicker"));
    ZeitPicker->setDisplayFormat(QStringLiteral("HH:mm"));
    ZeitPicker->hide();
    connect(ZeitPicker, &QTimeEdit::editingFinished, this, &TqvDatum::uebernimmZeit);
    ZeitPicker->installEventFilter(this);

    resize(20 + 14 + 75, 23);
    ordneAn();
}

TqvDatum::~TqvDatum()
{
    // The popup may stand on another widget, which may have freed it already.
    delete m_popup.data();
}

void TqvDatum::ordneAn()
{
    TqvEdit::ordneAn();
    if (!btn || !UpDown)
        return;
    const int h = height() - 4;
    btn->setGeometry(width() - btn->width() - 4, 0, btn->width(), h);
    UpDown->setGeometry(btn->x() - UpDown->width(), 0, UpDown->width(), h);
    QMargins m = textMargins();
    // The right margin keeps the text clear of the arrows and the button. At width 109 the button
    // starts at 85 and the arrows at 71, giving a margin of 38, or 24 once the arrows are hidden.
    m.setRight(width() - (UpDown->isHidden() ? btn->x() : UpDown->x()));
    setTextMargins(m);
}

// Moves the value by one minute or one day; text that can't be read counts as now or today, and
// the step is applied to that.
void TqvDatum::Schritt(int richtung)
{
    QString t;
    GetValue(t);
    const ToDates &d = oDates();
    if (ZeitStattDatum) {
        int32_t zeit = leseZeit(t);
        if (zeit < 0)
            zeit = d.CurrentTime();
        // Seconds are dropped and the day wraps round. One minute before 00:00 gives -60, and
        // adding a day before the second remainder turns it into 23:59.
        zeit = ((zeit / 60 + richtung) * 60 % qddates::SecondsInDay + qddates::SecondsInDay) %
               qddates::SecondsInDay;
        SetValue(d.TimeToTimeString(zeit, ZeitBild));
        return;
    }
    int32_t tag = d.DateStringToDate(t, DatumsBild);
    if (tag == qddates::BadDate)
        tag = d.Today();
    tag += richtung;
    // A step past either end of the date range leaves the text as it was.
    if (tag < 0 || tag > qddates::MaxDate)
        return;
    SetValue(d.DateToDateString(tag, DatumsBild));
}

bool TqvDatum::KalenderOderZeitpickerSichtbar() const
{
    return CalBG->isVisible() && (Calendar->isVisible() || ZeitPicker->isVisible());
}

void TqvDatum::HideKalenderOderZeitpicker()
{
    Calendar->hide();
    ZeitPicker->hide();
    CalBG->hide();
}

void TqvDatum::KalenderUmschalten()
{
    QWidget *inhalt = ZeitStattDatum ? static_cast<QWidget *>(ZeitPicker) : Calendar;
    // isHidden() asks for the content's own flag, so the second click on the button closes what
    // the first one opened.
    if (!inhalt->isHidden()) {
        HideKalenderOderZeitpicker();
        return;
    }
    if (ZeitStattDatum) {
        QString t;
        GetValue(t);
        int32_t zeit = leseZeit(t);
        if (zeit < 0)
            zeit = oDates().CurrentTime();
        ZeitPicker->setTime(QTime(zeit / 3600, zeit / 60 % 60));
    } else {
        QString t;
        GetValue(t);
        int32_t tag = oDates().DateStringToDate(t, DatumsBild);
        if (tag == qddates::BadDate)
            tag = oDates().Today();
        int dd = 0, mm = 0, yy = 0;
        oDates().DateToDMY(tag, dd, mm, yy);
        Calendar->setSelectedDate(QDate(yy, mm, dd));
    }
    inhalt->show();
    // Placing comes before CalBG->show() because setParent() hides a widget that it moves to a new
    // parent.
    platziereKalender();
    CalBG->show();
    CalBG->raise();
    erstaufruf = false;
}

// Puts the popup below the edit if it fits there, otherwise above it and to the side, in the
// coordinates of the chosen host.
void TqvDatum::platziereKalender()
{
    QWidget *ziel = calbgparent ? calbgparent : parentWidget();
    if (!ziel)
        return;
    QWidget *inhalt = ZeitStattDatum ? static_cast<QWidget *>(ZeitPicker) : Calendar;
    const QSize s =
        ZeitStattDatum ? QSize(inhalt->sizeHint().width(), height()) : inhalt->sizeHint();
    // A parent lower than the calendar lends the popup to its own parent, up to six levels.
    for (int i = 0; i < 6 && ziel->height() < s.height() && ziel->parentWidget(); ++i)
        ziel = ziel->parentWidget();
    if (CalBG->parentWidget() != ziel)
        CalBG->setParent(ziel);
    // mapTo() needs an ancestor of this widget, so calbgparent must be one when it is set.
    const QPoint unten = mapTo(ziel, QPoint(0, height()));
    int links = unten.x(), oben = unten.y();
    // The two extra pixels leave room for the one-pixel frame on each side; the content therefore
    // starts at 1, 1.
    const int b = s.width() + 2, h = s.height() + 2;
    if (oben + h > ziel->height()) {
        // With the edit's lower edge at 200, its height 23 and a popup height of 150 in a host 300
        // high, 350 is too low and the top becomes 27. The popup then ends at 177, the edit's
        // upper edge. It moves right by the edit's width, or to one width left of the edit if it
        // would stick out, and negative positions become 0.
        oben = oben - height() - h;
        links += width();
        if (links + b > ziel->width())
            links -= 2 * width();
        if (oben < 0)
            oben = 0;
        if (links < 0)
            links = 0;
    }
    CalBG->setGeometry(links, oben, b, h);
    inhalt->setGeometry(1, 1, s.width(), s.height());
}

void TqvDatum::uebernimmDatum()
{
    const QDate d = Calendar->selectedDate();
    SetValue(oDates().DMYtoDateString(DatumsBild, d.day(), d.month(), d.year()));
    HideKalenderOderZeitpicker();
}

void TqvDatum::uebernimmZeit()
{
    // editingFinished also comes when the picker loses the focus; one that is already hidden must
    // not write its time over the text.
    if (!ZeitStattDatum || ZeitPicker->isHidden())
        return;
    const QTime t = ZeitPicker->time();
    SetValue(oDates().TimeToTimeString(
        oDates().HMStoTime(uint8_t(t.hour()), uint8_t(t.minute()), 0), ZeitBild));
    HideKalenderOderZeitpicker();
}

void TqvDatum::SetZeitStattDatum()
{
    ZeitStattDatum = true;
    // An open calendar has to go, as the button now toggles the time picker instead.
    HideKalenderOderZeitpicker();
}

void TqvDatum::HideUpDown()
{
    UpDown->hide();
    // The text gets the room of the arrows only when the margins are worked out again.
    ordneAn();
}

void TqvDatum::eonenter(QObject *sender)
{
    TqvEdit::eonenter(sender);
    HideKalenderOderZeitpicker();
}

void TqvDatum::eonexit(QObject *sender)
{
    TqvEdit::eonexit(sender);
    QString t;
    // The text is read after the base handler has run, so completion works on whatever that left
    // behind.
    GetValue(t);
    // A time edit completes its text as a time.
    SetValue(ZeitStattDatum ? oDates().VervollstaendigeUhrzeit(t)
                            : oDates().VervollstaendigeDatum(t));
    btn->update();
    UpDown->update();
}

void TqvDatum::keyPressEvent(QKeyEvent *e)
{
    // Escape is used up only while the popup is open; the next one reaches the base class.
    if (e->key() == Qt::Key_Escape && KalenderOderZeitpickerSichtbar()) {
        HideKalenderOderZeitpicker();
        e->accept();
        return;
    }
    TqvEdit::keyPressEvent(e);
}

void TqvDatum::mousePressEvent(QMouseEvent *e)
{
    // A click into the text closes the popup, while one on the button goes to that child and
    // toggles it.
    HideKalenderOderZeitpicker();
    TqvEdit::mousePressEvent(e);
}

void TqvDatum::changeEvent(QEvent *e)
{
    TqvEdit::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) {
        if (btn)
            btn->setEnabled(isEnabled());
        if (UpDown)
            UpDown->setEnabled(isEnabled());
    }
}

bool TqvDatum::eventFilter(QObject *o, QEvent *e)
{
    // Keys meant for auswahlBox() skip this check and are left to the base filter.
    if (e->type() == QEvent::KeyPress && o != auswahlBox()) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Escape && KalenderOderZeitpickerSichtbar()) {
            HideKalenderOderZeitpicker();
            return true;
        }
    }
    // A double click on the picker takes its time over at once, without waiting for
    // editingFinished.
    if (o == ZeitPicker && e->type() == QEvent::MouseButtonDblClick) {
        uebernimmZeit();
        return true;
    }
    return TqvEdit::eventFilter(o, e);
}
