#include "browse/qvSuchPanel.h"

#include "browse/qvBrow.h"

#include <cmath>

TqvSuchPanel::TqvSuchPanel(QWidget *aowner) : TqvPaintPanel(aowner)
{
    setObjectName(QStringLiteral("TqvSuchPanel"));
}

void TqvSuchPanel::InitSuche(const QString &etexthint_, QWidget *hauptpanel_, int heightprozent_,
                             std::function<void(QObject *)> DoOnBtnSuche_, int anzfrueher_,
                             int browid_, bool MitListe_, TqvBrow *brow)
{
    DoOnBtnSuche = std::move(DoOnBtnSuche_);
    anzfrueher = anzfrueher_;
    browid = browid_;
    heightprozent = heightprozent_;
    if (brow)
        brow->ExternSuchpanel = this;
    Brow = brow;
    etexthint = etexthint_;
    setToolTip(etexthint);
    hauptpanel = hauptpanel_;
    if (hauptpanel_)
        setFixedHeight(int(std::nearbyint(heightprozent * hauptpanel_->height() / 100.0)));
    MitListe = MitListe_;
}
