#pragma once
// The windows the lower folders put up: questions and notices, a plain message box, the
// progress window and whether a modal window can be answered at all. The ui folder installs
// them at start (qdui::installiereDialogDienste); unset, nothing is shown, a question answers
// "no" and a notice goes to the error output.
#include "base/Seam.h"

#include <QString>
#include <cstdint>
#include <memory>

class QWidget;

namespace qdbase {

// A progress display of a long operation.
class TFortschrittAnzeige
{
public:
    virtual ~TFortschrittAnzeige() = default;
    // Reports progress; the cancel flag turns true after a click on "Abbrechen". A new
    // maximum above 0 replaces the old one.
    virtual void UpdateAnzeige(const QString &zeile, int32_t pos, bool &abbruch,
                               int32_t neuMax) = 0;
};

struct TDialogDienste
{
    // The message windows of oMessages().
    Seam<bool(const QString &caption, const QString &ueberschrift, const QString &frage,
              bool vorgabe)>
        jaNeinFrage;
    Seam<bool(const QString &frage, int32_t x, int32_t y)> jaNeinFragePos;
    // A notice, modal; weiter shows "Weiter", check the "do not show again" box. True when
    // that box was ticked.
    Seam<bool(const QString &caption, const QString &ueberschrift, const QString &hinweis,
              bool weiter, bool check)>
        hinweis;
    Seam<void(const QString &ueberschrift, const QString &hinweis)> achtung;
    Seam<void(const QString &fehler)> fehler;
    Seam<void(const QString &fehler, const QString &titelinfo, const QString &infoort)>
        fehlerInfo;
    // The plain message box of the platform.
    Seam<void(const QString &text)> einfacheMeldung;
    // Opens the progress window (shown at once); nullptr when none can be shown.
    Seam<std::unique_ptr<TFortschrittAnzeige>(QWidget *owner, const QString &caption,
                                              const QString &zeile, int32_t max,
                                              bool mitAbbruch)>
        fortschritt;
    // Whether a modal window gets an answer: a window on a display, or a test's answering
    // hook. Without either a modal question would wait for ever.
    Seam<bool()> modalBeantwortbar;
    // The window that has the keyboard focus, as owner of a dialog.
    Seam<QWidget *()> aktivesFenster;
};

TDialogDienste &dialogDienste();

// The text for the error output when no window can show it.
void meldeOhneFenster(const QString &text);

} // namespace qdbase
