#pragma once
// What the call-sign look-ups use of a browser panel: the pending step, the address shown and
// the page operations on browser 1. A panel offers it through TWebDBBrowAdapter.
#include "web/Webbrowclick.h"

#include <QString>
#include <cstdint>

class TWebDBBrow
{
public:
    // Result of SetElementTextI and ClickElementI.
    static constexpr uint8_t SeiteErledigt = 0;
    static constexpr uint8_t SeiteKeineForms = 1;
    static constexpr uint8_t SeiteFormLeer = 2;
    static constexpr uint8_t SeiteNichtGefunden = 3;

    virtual ~TWebDBBrow() = default;

    virtual enumWebbrowclick getWebbrowclick() const = 0;
    virtual void setWebbrowclick(enumWebbrowclick w) = 0;
    // The panel's last NavigateTo went to a QRZ page.
    virtual bool istQRZcom() const = 0;
    virtual void setErmittleEMail(bool b) = 0;
    // Browser 1 exists.
    virtual bool hatBrowser() const = 0;
    // The address of the page shown in browser 1.
    virtual QString aktuelleAdresse() const = 0;
    virtual void NavigateTo(const QString &pfad) = 0;

    virtual int anzFormsI() = 0;
    virtual bool FindeElementI(uint8_t FormNr, const QString &ElementName) = 0;
    virtual uint8_t SetElementTextI(uint8_t FormNr, const QString &ElementName,
                                    const QString &aText, bool direkt, bool mittest) = 0;
    virtual uint8_t ClickElementI(uint8_t FormNr, const QString &ElementName, bool mitTest,
                                  bool forceclick) = 0;
    virtual bool ClickElementByIDI(const QString &atag, const QString &id) = 0;
    virtual QString getInnerHTMLI(const QString &atag, const QString &id) = 0;
    virtual bool deaktiviereScript(const QString &src) = 0;
    // Saves the page's source into a file.
    virtual void SaveAsHTML(const QString &FileName) = 0;
    virtual void ScrollBy(int dx, int dy) = 0;
};

// The look-up view of a panel class W that has the page operations and the look-up state
// (webbrowclick, istqrzcom, ermittleemail) under their own names.
template <class W> class TWebDBBrowAdapter final : public TWebDBBrow
{
public:
    explicit TWebDBBrowAdapter(W &w) : w_(w) {}

    enumWebbrowclick getWebbrowclick() const override { return w_.webbrowclick; }
    void setWebbrowclick(enumWebbrowclick w) override { w_.webbrowclick = w; }
    bool istQRZcom() const override { return w_.istqrzcom; }
    void setErmittleEMail(bool b) override { w_.ermittleemail = b; }
    bool hatBrowser() const override { return w_.getWebbrowser1I() != nullptr; }
    QString aktuelleAdresse() const override { return w_.getActiveURL(); }
    void NavigateTo(const QString &pfad) override { w_.NavigateTo(pfad); }
    int anzFormsI() override { return w_.anzFormsI(); }
    bool FindeElementI(uint8_t FormNr, const QString &ElementName) override
    {
        return w_.FindeElementI(FormNr, ElementName);
    }
    uint8_t SetElementTextI(uint8_t FormNr, const QString &ElementName, const QString &aText,
                            bool direkt, bool mittest) override
    {
        return uint8_t(w_.SetElementTextI(FormNr, ElementName, aText, direkt, mittest));
    }
    uint8_t ClickElementI(uint8_t FormNr, const QString &ElementName, bool mitTest,
                          bool forceclick) override
    {
        return uint8_t(w_.ClickElementI(FormNr, ElementName, mitTest, forceclick));
    }
    bool ClickElementByIDI(const QString &atag, const QString &id) override
    {
        return w_.ClickElementByIDI(atag, id);
    }
    QString getInnerHTMLI(const QString &atag, const QString &id) override
    {
        return w_.getInnerHTMLI(atag, id);
    }
    bool deaktiviereScript(const QString &src) override { return w_.deaktiviereScript(src); }
    void SaveAsHTML(const QString &FileName) override
    {
        QString f = FileName;
        w_.SaveAsHTML(f);
    }
    void ScrollBy(int dx, int dy) override { w_.ScrollBy(dx, dy); }

private:
    W &w_;
};
