#pragma once
// The form of the column setup: all fields on the left, the chosen list's columns on the right.
#include "ui/qvForm.h"

class QComboBox;
class QListWidget;
class QPushButton;
struct TAuswahlQSOListensetupRec;

class TAuswahlQSOListensetupFormVx4 : public TqvForm
{
    Q_OBJECT
public:
    explicit TAuswahlQSOListensetupFormVx4(QWidget *owner);

    void DatenInForm(const TAuswahlQSOListensetupRec &R);
    void DatenAusForm(TAuswahlQSOListensetupRec &R);

    // Appends the selected entry of the left list to the visible right list (the print list's
    // when none is chosen), when it is a field entry.
    void Uebernehmen();
    // A drop on the visible right list, taken only when a list is chosen: from that list its
    // current entry moves to row zeile (-1: to the end), from the left list Uebernehmen.
    void Ablegen(bool ausRechterListe, int zeile);
    void Loeschen();
    void AlleLoeschen();
    // Moves entry von of the visible right list to position nach (-1: to the end).
    void Verschieben(int von, int nach);
    // The right list shown: 0 logbook list, 1 print list, -1 none chosen.
    int gewaehlt() const;

    QComboBox *cbListe = nullptr;
    QListWidget *ListeLinks = nullptr;
    QListWidget *ListeRechtsLB = nullptr;
    QListWidget *ListeRechtsQSO = nullptr;
    QListWidget *ListeRechtsLeer = nullptr;
    QPushButton *btnPfeil = nullptr;
    QPushButton *btnLoeschen = nullptr;
    QPushButton *btnAlleLoeschen = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnAbbrechen = nullptr;
    QPushButton *btnHilfe = nullptr;

protected:
    void FormShow() override;
    // The columns set in either target list differ from when the form was shown.
    bool verlassenVerwirftEingaben() override;

private:
    void listeGewaehlt(int i);
    QListWidget *sichtbareRechts() const;
    QStringList spalten() const;

    QStringList m_spaltenGezeigt;
};
