#pragma once
// One print, e-mail or preview run of a label: the job from the print page goes through the
// checks of the label, the page renderer lays out and paints the pages, and they go to the
// printer (or PDF file), to the preview or to the e-mail step; after printing the result list
// decides what counts as sent. The screens it opens are seams the print screens install.
#include "base/Seam.h"
#include "label/formats/DruckAuftrag.h"
#include "label/formats/SeitenRenderer.h"
#include "qso/QSOSchluessel.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>

class TdbProject;

namespace qdprint {

// The job as the print page starts it: the label's question for table prints, then the run
// (LabelDruckLauf). False when it did not run or failed; a failure has been reported through
// the label module's error message.
bool LabelDruckLaufAusfuehren(const TLabelDruckAuftrag &a);

// The run: print, e-mail or preview of the job; a negative sort index runs as 0.
bool DruckeLabel(const TLabelDruckAuftrag &a);
// What an e-mail run that stopped at a card tells besides the cause: how many of the cards
// went (nurBilder: their pictures were kept, no mail) and that the rest stay in the print list.
QString MailAbbruchText(int32_t gesendet, int32_t karten, bool nurBilder);
// The label's print settings name a paper of their own (a size or a user format).
bool NenntPapier(TdbProject &dbLabel);
// The run as LabelDruckLaufAusfuehren and the server print start it (DruckeLabel); tests
// replace it.
qdbase::Seam<bool(const TLabelDruckAuftrag &a)> &LabelDruckLauf();

// Shows the pages of a preview run. Unset, no preview is shown.
qdbase::Seam<void(TSeitenRenderer &r)> &DruckVorschauZeigen();

// Offers the printer or PDF file for printing dbLabel and sets the print service to it; false
// when the user cancelled. Unset, the print service's output is kept.
qdbase::Seam<bool(TdbProject &dbLabel)> &DruckerWahl();

// The question window after a page that a run puts into FrageDruckwiederholung while that is
// unset. Unset, the run goes on without asking.
qdbase::Seam<uint8_t(bool letzteSeite, const QString &frage)> &DruckwiederholungFenster();

// The list of the printed QSOs after a print run: sortierung the print order, bisZumEnde
// whether the run went to its end, gesendet the keys that start ticked. Answers the lines that
// failed, empty when none. Unset, nothing is marked.
qdbase::Seam<QStringList(TdbProject &dbLabel, enumSchluessel sortierung, bool bisZumEnde,
                         const QSet<QString> &gesendet)> &
DruckErgebnisListe();

} // namespace qdprint
