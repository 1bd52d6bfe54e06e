#pragma once
// An item row of the update manager windows: its labels and its tick box.
class QCheckBox;
class QLabel;

namespace qdweb {

struct TUpdZeile
{
    QLabel *caption = nullptr;
    QLabel *letzt = nullptr;
    QLabel *akt = nullptr;
    QLabel *size = nullptr;
    QCheckBox *box = nullptr;
};

} // namespace qdweb
