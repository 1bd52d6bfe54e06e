#pragma once
// The label dialogs as the program's start-up wires them, for a test that walks a designer
// command through the real label-list dialogs.
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/elements/QvImage.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/LabelVorlageAnpassung.h"

#include <functional>

namespace qdtest {

// The label-list dialogs as the program's start-up installs them; every other seam the
// start-up sets comes back as it was.
inline std::function<bool(enumLabelListeTyp, QString &, bool)> programmListeDialog()
{
    auto p = qdlabel::PlatzhalterzuordnungDialog().set({});
    auto b = qdlabel::BildDateiWahl().set({});
    auto l = qdlabel::LabelListeDialog().set({});
    auto k = qdlabel::KatalogWahl().set({});
    auto s = qdlabel::SymbolWahl().set({});
    auto v = qdlabel::VorlagenWahl().set({});
    qdlabel::installiereLabelDialoge();
    auto programm = qdlabel::LabelListeDialog().set(std::move(l));
    qdlabel::PlatzhalterzuordnungDialog().set(std::move(p));
    qdlabel::BildDateiWahl().set(std::move(b));
    qdlabel::KatalogWahl().set(std::move(k));
    qdlabel::SymbolWahl().set(std::move(s));
    qdlabel::VorlagenWahl().set(std::move(v));
    return programm;
}

} // namespace qdtest
