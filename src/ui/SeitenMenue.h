#pragma once
// The left page menu of a multi-page form: built plainly here, painted by the form layout
// (FormLayoutPages), then driven by clicks, pointer moves and the shown page.
#include <QList>
#include <QObject>
#include <QString>

class QTabWidget;
class QWidget;
class TqvForm;

class TSeitenMenue : public QObject
{
public:
    struct Eintrag
    {
        QString name, text; // object name of the entry, its caption
    };
    // A container (the menu) on f holding one group: its heading and an entry per page.
    TSeitenMenue(TqvForm *f, const QString &gruppe, const QList<Eintrag> &eintraege,
                 int breite);

    QWidget *container() const { return m_container; }
    // After the form's layout: tags the pages, routes the entries' events and shows the
    // active page's entry highlighted.
    void verbinden(QTabWidget *pages);
    // A page was shown: the menu follows.
    void seiteGezeigt();
    // What a user sees of entry i: its label, or the entry while it is the active one.
    QWidget *punkt(int i) const;
    int anzahl() const { return int(m_eintraege.size()); }
    // A new caption for entry i.
    void setzeText(int i, const QString &text);
    // Entry i goes; it loses its tag, and so does its page, which the keys then pass by.
    void verbergen(int i);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    TqvForm *m_form;
    QTabWidget *m_pages = nullptr;
    QWidget *m_container;
    QList<QWidget *> m_eintraege;
    QList<int> m_verborgen;
    bool m_gefaerbt = false;
};
