#pragma once
// The printer page a sheet is printed on.
#include "label/druck/Length.h"

namespace qdlabel {

// Paper size, printable area and the margins around it.
struct TPapierSeite
{
    Length PaperWidth, PaperHeight, PrintableWidth, PrintableHeight;
    Length LeftMargin, TopMargin, RightMargin, BottomMargin;
};

} // namespace qdlabel
