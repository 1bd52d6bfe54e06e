#pragma once
// The template editor's state owner: the label being edited, its loading and saving, and the
// bridge between the main window and the editor's controller.
#include "shell/HauptWinDienste.h"

#include <QString>
#include <memory>

class QMenuBar;
class QWidget;
class TdbProject;

namespace qdlabel {

class TLabelMaskenEditorQD4Ctrl;
class TQvBlatt;

class TLabelMaskenEditorCtrl : public TMaskenEditorSchnittstelle
{
public:
    // aOwner: the window that shows the editor; dbLabel: the label row, which must outlive
    // the editor.
    TLabelMaskenEditorCtrl(QWidget *aOwner, TdbProject *dbLabel, bool oeffneLeer,
                           bool VonLabelListe);
    ~TLabelMaskenEditorCtrl() override;

    // ---- the main window's view
    QWidget *Hauptpanel() override;
    bool ME_aktiv() const override;
    void Sichern(bool mitFrage) override;
    void ErstelleImage(const QString &datei, QPoint screenPos) override;
    void ShowVorlageHinweis() override;
    QMenuBar *Hauptmenue();

    // The outline takes the design's stock or card geometry; false when that format is not
    // in the database.
    bool setWerteAndPaintLabelBlatt(TQvBlatt &blatt);
    // Name, size line and whether a card or a label stock is set.
    void getKarteEtikCaption(QString &name, QString &groesse, bool &karte, bool &etikette);
    void getAktKarteEtikName(QString &karte, QString &etikette, uint8_t &eMailTyp) const;
    void getAktLogbuchLabelName(QString &logbuch, QString &name) const;
    QString GetEditorCaption() const;
    // Loads the design onto the editor's sheet.
    void LoadLabel();
    void SetGeaendertVermerk(bool b);

    QWidget *aOwner = nullptr;
    QWidget *vonForm = nullptr;
    TdbProject *dbLabel = nullptr;
    bool oeffneLeer = false;
    bool VonLabelListe = false;
    bool LabelGeladen = false;
    std::unique_ptr<TLabelMaskenEditorQD4Ctrl> QD4Ctrl;
};

} // namespace qdlabel
