#pragma once
// The search line a list screen can place above its browse panel. It does not search by itself:
// it keeps the search term and calls the list screen back when a search is due.
#include "ui/qvPaintPanel.h"

#include <QPointer>
#include <QString>
#include <functional>

class TqvBrow;

class TqvSuchPanel : public TqvPaintPanel
{
    Q_OBJECT
public:
    // Becomes a child of aowner.
    explicit TqvSuchPanel(QWidget *aowner);

    // Binds the panel to the main panel it is laid out in and to the list it searches; may be
    // called again.
    void InitSuche(const QString &etexthint, QWidget *hauptpanel, int heightprozent,
                   std::function<void(QObject *)> DoOnBtnSuche, int anzfrueher, int browid,
                   bool MitListe, TqvBrow *brow);

    int anzfrueher = 0;
    int browid = 0;
    int heightprozent = 0;
    bool MitListe = false;
    QPointer<TqvBrow> Brow;
    QString etexthint;
    QString suchbegriff;
    QPointer<QWidget> hauptpanel;
    std::function<void(QObject *)> DoOnBtnSuche;
};
