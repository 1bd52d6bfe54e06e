#pragma once
// The imports of label data from older installations: from versions 4 and 5 of this program
// and from the family's logbook program. Both copy the old ISAM files into the data folder;
// the table layer takes them over into the empty label table when the tables open again.
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

class THauptWin;

// What the imports ask of the main window and of the label tables.
class TImportUmgebung
{
public:
    virtual ~TImportUmgebung() = default;
    virtual void AusHauptform() = 0;
    virtual void InHauptform() = 0;
    // Closes the printed log and the label designs and releases the label module's files.
    virtual void SchliesseTabellen() = 0;
    // Opens them again (the label module with its browsers).
    virtual void OeffneTabellen() = 0;
    // The label designs the label table holds now.
    virtual int32_t AnzahlLabel() = 0;
    virtual void UpdateAll() = 0;
    // Replaces the label designs with those of the label file put into the data folder, in one
    // transaction while the tables are closed: all of them or, on false, none, the former
    // designs whole. grund gets the cause in plain German when one is known.
    virtual bool UebernimmLabel(QString &grund) = 0;
};

// The main window's own environment for the imports.
class THauptWinImportUmgebung : public TImportUmgebung
{
public:
    explicit THauptWinImportUmgebung(THauptWin &w) : m_w(w) {}
    void AusHauptform() override;
    void InHauptform() override;
    void SchliesseTabellen() override;
    void OeffneTabellen() override;
    int32_t AnzahlLabel() override;
    void UpdateAll() override;
    bool UebernimmLabel(QString &grund) override;

private:
    THauptWin &m_w;
};

// One file of an import: its name in the old folder (found without regard to case), the name
// it gets in the data folder, and whether the import fails without it.
struct TImportDatei
{
    QString quelle;
    QString ziel;
    bool pflicht = false;
    int32_t fortschritt = 0; // progress position after the file
    QString zeile;           // status line shown before it (empty: unchanged)
};

// Whether the label file copied by an import still lies in the data folder: the table layer
// moves it aside only when it took its labels over.
bool labelDateiLiegtNoch(const QString &datenOrdner);
// Removes the label file and its index copied into the data folder (after a refused takeover).
void entferneLabelDatei(const QString &datenOrdner);

// Copies the files from the old folder into the data folder. Every copy is made under a
// temporary name in the data folder and checked byte for byte against its source first; when a
// required file fails, the copying stops, nothing is put in place and the answer is false.
// Otherwise vorEinsetzen runs (false there also stops), then each checked copy replaces every file
// of its name in any case. fortschritt gets each file's status line and position. Before any
// copy a file that is mostly holes is refused (a required one stops the import) and the copies
// must fit into the data folder; grund, when given, gets such a cause in one sentence.
using ImportFortschritt = std::function<void(const QString &zeile, int32_t position)>;
bool kopiereImportDateien(const QString &alterOrdner, const QString &zielOrdner,
                          QList<TImportDatei> dateien, const ImportFortschritt &fortschritt,
                          const std::function<bool()> &vorEinsetzen, QString *grund = nullptr);

// The files of the import from an older version, in their order, as found in the old folder:
// the label tables, own formats, notes, own-data files and the printed log, then the own-data
// files QD000001 to QD001000 and the pictures that exist there.
QList<TImportDatei> importDateienAltversion(const QString &alterOrdner);

// Menu "Import aus älteren Versionen" and "Import aus OVADEX" of the main window. Each dims
// and restores the page itself.
void StarteImportAltversion(THauptWin &w);
void StarteImportOvadex(THauptWin &w);
// The same on a given environment.
void ImportAltversion(TImportUmgebung &u);
void ImportOvadex(TImportUmgebung &u);
