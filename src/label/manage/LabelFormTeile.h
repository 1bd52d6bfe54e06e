#pragma once
// Building blocks the label forms share: the inactive look around a sub-dialog and its run, the
// frame of a page of the newer layout, and the makers of the controls that a form lists as a
// table.
#include <QString>

#include <cstdint>
#include <functional>

class QHBoxLayout;
class QLabel;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class QWidget;
class TdbEtikKarte;
class TqvBitBtn;
enum class TqvBitBtnKind : int32_t;
struct TLabelListeRec;

namespace qdlabel {

// The form in its inactive look while a sub-dialog runs; back, with the focus where it was,
// when this goes.
class TFormInaktiv
{
public:
    explicit TFormInaktiv(QWidget *form);
    ~TFormInaktiv();
    TFormInaktiv(const TFormInaktiv &) = delete;
    TFormInaktiv &operator=(const TFormInaktiv &) = delete;

private:
    QWidget *m_form;
    QWidget *m_akt;
};

// Runs lauf with a fault of the run taken as cancel (false), written to the SQL monitor as
// "<wo> Abbruch: <fault>".
bool ohneAbbruch(const char *wo, const std::function<bool()> &lauf);

// After an own stock or card was saved as neu onto another entry, deletes its entry under the
// old name gruppe/alt. When that entry stays, one message says so (was: "Das Kartenformat", ...)
// with the cause, and the answer is false. An entry no longer there counts as deleted.
bool LoescheAltenNamen(TdbEtikKarte &t, const QString &gruppe, const QString &alt,
                       const QString &neu, const QString &was);

// A picture button of kind kind with its object name and caption.
TqvBitBtn *bitKnopf(QWidget *parent, const char *name, TqvBitBtnKind kind, const QString &text);

// The picker's cancel button made the editor's "&Schließen", closing with modalResult (and on
// Escape when escape is set), and its "Übernehmen" hidden.
void alsSchliessen(TqvBitBtn *abbruch, TqvBitBtn *uebernehmen, int32_t modalResult, bool escape);

// The tree of groups and their entries named name: spalten columns, no header, not edited in
// place.
QTreeWidget *baumOhneKopf(QWidget *parent, const char *name, int spalten = 1);

using TEintragTest = std::function<bool(const QString &gruppe, const QString &eintrag)>;
// The first entry of such a tree for which passt(its group's text, its text) holds; nullptr
// when none does.
QTreeWidgetItem *findeEintrag(const QTreeWidget *baum, const TEintragTest &passt);

// A column without spacing, with the given margins, on w (none: for a parent layout).
QVBoxLayout *stapel(QWidget *w, int links = 0, int oben = 0, int rechts = 0, int unten = 0);

// The row of buttons under a classic dialog, below a sunken line: a panel named name at the
// foot of the form's layout haupt; its layout.
QHBoxLayout *baueKnopfzeile(QWidget *form, QVBoxLayout *haupt, const char *name, int links,
                            int oben, int rechts, int unten);

// The title "lCaption1" in the heading font (groesse times the size) and under it the sub-title
// "lCaption2", added to the column kl of a form's heading.
struct TUeberschriften
{
    QLabel *titel = nullptr;
    QLabel *untertitel = nullptr;
};
TUeberschriften baueUeberschriften(QVBoxLayout *kl, const QString &titel, const QString &untertitel,
                                   double groesse = 1.4);

// Checks the radio button of the e-mail kind (text, one picture, two pictures); none for
// another kind.
void waehleEMailArt(uint8_t emailtyp, QRadioButton *text, QRadioButton *einBild,
                    QRadioButton *zweiBilder);

// The stock and card of R in their labels: the key as tool tip, its shown form (anzeige)
// translated as text.
void zeigeEtiketteKarte(const TLabelListeRec &R, QLabel *etikette, QLabel *karte,
                        QString (*anzeige)(const QString &key));
// The stock and card keys back from their labels' tool tips into R.
void leseEtiketteKarte(TLabelListeRec &R, const QLabel *etikette, const QLabel *karte);
// A key's shown form in the classic forms: its blanks folded.
QString ohneLeerraum(const QString &key);

// The frame of a page of the newer layout: pForm fills the form; in it the title band and the
// page's body, whose row takes the page's columns.
struct TVx7Rahmen
{
    QWidget *pForm = nullptr;
    QVBoxLayout *formLayout = nullptr;
    QWidget *panelPendrovaTitel = nullptr;
    QLabel *lTitel = nullptr;
    QWidget *panelAllgemein = nullptr;
    QHBoxLayout *zeile = nullptr;
};
TVx7Rahmen baueVx7Rahmen(QWidget *form, const QString &titel);

// The maker of one control of a form's table: makes it under its parent and keeps it in the
// form's member.
using TFeldMacher = std::function<QWidget *(QWidget *parent)>;

// A control of kind W with its object name and, where the kind has one, its text.
template <class W> TFeldMacher feld(W *&ziel, const char *name, const QString &text = QString())
{
    return [&ziel, name, text](QWidget *parent) {
        ziel = new W(parent);
        ziel->setObjectName(QString::fromLatin1(name));
        if constexpr (requires { ziel->setText(text); })
            if (!text.isEmpty())
                ziel->setText(text);
        return static_cast<QWidget *>(ziel);
    };
}

} // namespace qdlabel
