#pragma once
// Shared pieces of the right-hand pane tests: own settings for the test's time, finding built
// controls by their element's tag, declaring a plain element.
#include "data/oSetups.h"
#include "rightpane/RechtsCtrl.h"
#include "rightpane/RechtsLayout.h"
#include "rightpane/RechtsNavigation.h"

#include <QVariant>
#include <QWidget>
#include <memory>

namespace qdrechtstest {

struct MitSetups
{
    std::unique_ptr<ToSetups> setups = std::make_unique<ToSetups>();
    ToSetups *vorher = oSetups;
    MitSetups() { oSetups = setups.get(); }
    ~MitSetups() { oSetups = vorher; }
};

// The built control of type T whose "Tag" is tag, or nullptr.
template <class T> T *mitTag(const TRechtsCtrlInterface &pane, int tag)
{
    for (T *w : pane.Form_SplitViewRechtsInner->findChildren<T *>())
        if (w->property("Tag").toInt() == tag)
            return w;
    return nullptr;
}

// Declares a plain element in the middle settings area; answers its id.
inline int32_t element(TRechtsCtrlInterface &pane, void *var, enumRechtsCtrlType typ,
                       enumRechtsCtrlFeldTyp feld, const QString &caption,
                       const QString &zusatz = QString())
{
    pane.Add(eRechtsCtrlEinstellungenMitte, var, typ, 0, feld, caption, eRechtsCtrlStd,
             eRechtsCtrlLayoutStd, true, true, {}, {}, {}, zusatz);
    return pane.GetLastID();
}

} // namespace qdrechtstest
