// The panel's search field: its colours, keys, delay and the repositioning it starts.
#include "browse/qvBrow.h"

#include "base/oMessages.h"
#include "base/oStrings.h"
#include "ui/qvForm.h"
#include "browse/BrowseIntern.h"
#include "browse/qvBrowIntern.h"
#include "browse/KBrowserDb.h"
#include "browse/qvBrowSelect.h"
#include "browse/qvBrowStringGrid.h"
#include "data/oSetups.h"
#include "data/dbbase.h"
#include "base/ProgrammFkt.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"
#include "ui/qvBitBtn.h"
#include "ui/qvEdit.h"
#include "ui/qvKleinControls.h"
#include "ui/qvMenu.h"
#include "ui/ScreenSS.h"
#include "ui/Layout.h"
#include "ui/Winskal.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDropEvent>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmapCache>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QTableWidget>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>

using namespace qdbrowseintern;
using namespace qdbrowintern;

// Trims from both ends each character with a code up to that of the space, so tabs, line breaks
// and other control characters go too; those inside the text stay. A tab, "AB 1" and a line break
// give "AB 1". For a text of nothing but such characters a runs up to b and the result is empty.
QString TqvBrow::brFS(const QString &s)
{
    int a = 0, b = int(s.size());
    while (a < b && s[a].unicode() <= ' ')
        ++a;
    while (b > a && s[b - 1].unicode() <= ' ')
        --b;
    return s.mid(a, b - a);
}

namespace {

constexpr int kSuchVerzoegerungMs = 700;
constexpr int kSuchSofortMs = 10;
constexpr int kSuchKurzZeichen = 4; // texts up to this length wait for more typing

// Key codes that stay with the search field when typed without a modifier.
bool bleibtImSuchfeld(uint16_t k)
{
    return k == 0x2E || (k >= 0x30 && k <= 0x39) || (k >= 0x41 && k <= 0x5A) ||
           (k >= 0x61 && k <= 0x7A);
}

} // namespace

void TqvBrow::SuchfeldMouseDown()
{
    // With the whole text selected, the next character typed replaces it.
    eSuchFeld->selectAll();
}

void TqvBrow::SuchfeldFarbeAktiv()
{
    if (oLayoutBasis().Farbschema() != eFarbschemaNachtVX7 || !oSetups)
        return;
    const QColor c = alsFarbe(oSetups->HintergrundColor_gc());
    shapesucheklein->Brush = c;
    shapesucheklein->update();
    QPalette pal = eSuchFeld->palette();
    pal.setColor(QPalette::Base, c);
    eSuchFeld->setPalette(pal);
}

void TqvBrow::SuchfeldFarbeNormal()
{
    if (oLayoutBasis().Farbschema() != eFarbschemaNachtVX7)
        return;
    // While the field has the focus it keeps the colour SuchfeldFarbeAktiv gave it.
    if (eSuchFeld->hasFocus() || !GetSkalForm())
        return;
    const QColor c = alsFarbe(oLayoutBasis().ColorSwitch_gc(0xFFFFFF, QStringLiteral("Panel"),
                                                            QStringLiteral("Hintergrund")));
    shapesucheklein->Brush = c;
    shapesucheklein->update();
    QPalette pal = eSuchFeld->palette();
    pal.setColor(QPalette::Base, c);
    eSuchFeld->setPalette(pal);
}

// True means the key is used up: KeyDown gets Key by reference and has set it to 0. On false the
// key is still the search field's to handle.
bool TqvBrow::SuchfeldKeyDown(uint16_t &Key, Qt::KeyboardModifiers Shift)
{
    // Other modifier bits, such as the keypad's, are masked out, so a digit from the keypad still
    // counts as typed without a modifier.
    const Qt::KeyboardModifiers m =
        Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (m == Qt::NoModifier && bleibtImSuchfeld(Key))
        return false;
    KeyDown(Key, Shift);
    return Key == 0;
}

// Stores the search text in suchfelds and leaves the search to the timer, so that a burst of
// typing ends in one search.
void TqvBrow::SuchfeldChange()
{
    if (!PBrowser || Suchfelddontchange)
        return;
    const QString t = SuchFeld2KeyStr();
    const bool zeile =
        checkboxSuchfeldSQL && checkboxSuchfeldSQL->isChecked() && checkboxSuchfeldSQL->isVisible();
    if (t.isEmpty() && zeile)
        return;
    suchfelds = t;
    const bool jahrSichtbar = comboboxSuchfeldJahr && comboboxSuchfeldJahr->isVisible();
    if (suchfelds == eSuchFeld->text() && !suchfelds.isEmpty() && jahrSichtbar)
        return;
    // With no text typed, the year shown is searched for. t stays empty, which gives the short
    // delay below.
    if (cSuchfeldJahrVisible && jahrSichtbar && t.isEmpty())
        suchfelds = comboboxSuchfeldJahr->currentText();
    if (!suchfeldtimer) {
        suchfeldtimer = new QTimer(this);
        suchfeldtimer->setObjectName(QStringLiteral("suchfeldtimer"));
        suchfeldtimer->setInterval(kSuchVerzoegerungMs);
        connect(suchfeldtimer, &QTimer::timeout, this, [this] { suchfeldtimerTimer(); });
    }
    // Each change starts the wait afresh.
    suchfeldtimer->stop();
    // Four characters wait 700 ms for more typing; five, or an empty field, start the search after
    // 10 ms.
    suchfeldtimer->setInterval(t.isEmpty() || t.size() > kSuchKurzZeichen ? kSuchSofortMs
                                                                          : kSuchVerzoegerungMs);
    suchfeldtimer->start();
}

void TqvBrow::suchfeldtimerTimer()
{
    // The timer repeats by default; without the stop the same search would run again at each
    // interval.
    if (suchfeldtimer)
        suchfeldtimer->stop();
    SuchfeldChangePrim(suchfelds);
}

void TqvBrow::cSuchfeldJahrOnChange()
{
    if (!cSuchfeldJahrVisible)
        return;
    // A search still waiting would otherwise run a second time after this one.
    if (suchfeldtimer)
        suchfeldtimer->stop();
    suchfelds = comboboxSuchfeldJahr->currentText();
    SuchfeldChangePrim(suchfelds);
}

void TqvBrow::checkboxSuchfeldSQLClick()
{
    if (suchfeldtimer)
        suchfeldtimer->stop();
    // Searching by position sets no key limits itself, so those left by an earlier range search
    // are replaced here.
    if (checkboxSuchfeldSQL->isChecked())
        SetLowHighKey(TBrowKeyStr(), TBrowKeyStr());
    SuchfeldChangePrim(suchfelds);
}

// Searches in one of two ways: it moves to the record that fits the text, or, for SQLite without
// the checkbox in effect, narrows the table to a key range and shows its start.
void TqvBrow::SuchfeldChangePrim(const QString &ss)
{
    TdbTreiber *tr = TabellenTreiber();
    if (!tr)
        return;
    const int k = GetCurrentKeyNr();
    const bool zeile =
        checkboxSuchfeldSQL && checkboxSuchfeldSQL->isChecked() && checkboxSuchfeldSQL->isVisible();
    if (BrowTreiberTyp != eTreiberSQLite || zeile) {
        const bool isam = BrowTreiberTyp == eTreiberIsam;
        auto suche = [&] {
            return tr->trSearch(k, ss, eDBLimit1, eDBSearchCheckedAlle, QString());
        };
        bool gefunden = suche();
        if (gefunden) {
            // Only as much of the key as was typed is compared: "MEI" against "MEIER" compares
            // "MEI" and stays, against "MUELLER" it compares "MUE" and steps back one record.
            // Outside Isam, spaces and case don't count.
            QString key = tr->trBuildkeywithnumber(k).left(int(ss.size()));
            QString such = ss;
            if (!isam) {
                key = key.remove(QLatin1Char(' ')).toUpper();
                such = such.remove(QLatin1Char(' ')).toUpper();
            }
            // The found record does not begin with the text: stand on the one before it.
            if (key != such && !tr->trVorige(k))
                gefunden = suche();
        }
        // Without a hit the screen stays as it is.
        if (!gefunden)
            return;
        if (!isam)
            SetAndUpdateBrowserEx(tr->trBuildkeywithnumber(k), tr->trGetWorkRefNr(), eBrowRefExakt,
                                  false);
        else
            SetAndUpdateBrowserEx(tr->trBuildkeywithnumber(k), 0, eBrowRefExakt, true);
        return;
    }
    // A handler that returns true has dealt with the text itself; key limits and screen are then
    // left alone here.
    if (OnSuchFeldChange && OnSuchFeldChange(ss))
        return;
    TBrowKeyStr low, high;
    const bool zahl = ss.isEmpty() || oStrings().IstZahl(ss, false);
    // A number on a numeric key is matched whole: "12" sets both limits to "12", so 120 is not
    // shown. An empty text makes both limits empty.
    if ((tr->SqLiteTreiber && tr->SqLiteTreiber->KeyIstNr(k) && zahl) || ss.isEmpty()) {
        low = high = ss;
    } else {
        // Every key that begins with the text, whatever letters follow it.
        low = ss;
        high = KBrPraefixBis(ss);
    }
    // The limits must be set before the update, which goes to the first record.
    SetLowHighKey(low, high);
    SetAndUpdateBrowser(0, eBrowRefErste, true);
}
