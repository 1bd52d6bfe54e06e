#pragma once
// The widget that shows the designer's sheet: it paints the sheet and forwards its mouse
// events and the events of its two scroll bars ("BHorzScrollBar", "BVertScrollBar") to it.
// Only QWidget's name is declared here, so including it brings in no widget header.
#include <memory>

class QWidget;

namespace qdlabel {

class TQvBlatt;

// The sheet must outlive the widget.
std::unique_ptr<QWidget> ErzeugeBlattAnsicht(TQvBlatt &blatt, QWidget *parent = nullptr);

} // namespace qdlabel
