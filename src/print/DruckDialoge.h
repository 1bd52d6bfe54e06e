#pragma once
// The windows the print service and the print run open: printer set-up, print dialog, the
// printer choice, the question after a page, the preview and the list of printed QSOs.

namespace qdprint {

// Puts them into the seams of the print service and the run (at start).
void installiereDruckDialoge();

} // namespace qdprint
