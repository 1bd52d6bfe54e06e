#pragma once
#include <QPoint>
#include <QString>

class QKeyEvent;
class QWidget;

// The template editor while it is embedded in the main window.
class TMaskenEditorSchnittstelle
{
public:
    virtual ~TMaskenEditorSchnittstelle() = default;
    virtual QWidget *Hauptpanel() = 0;
    virtual bool ME_aktiv() const = 0;
    // Stores the design, with mitFrage after asking; false while the editor must stay open (the
    // user went back, or the design could not be stored).
    virtual bool Sichern(bool mitFrage) = 0;
    // Places a picture element from a file at a screen position.
    virtual void ErstelleImage(const QString &datei, QPoint screenPos) = 0;
    virtual void ShowVorlageHinweis() = 0;
    // Keys handed on by the main window while the editor is embedded.
    virtual void FormKeyDown(QKeyEvent *) {}
    virtual void FormKeyUp(QKeyEvent *) {}
    virtual void FormKeyPress(QKeyEvent *) {}
};
