#pragma once
// The choice between the sub-entities of a prefix ("Auswahl DXCC").
#include "ui/qvForm.h"
#include "base/qvstring.h"
#include "prefix/dbPrefix.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class QLabel;
class QLineEdit;
class TqvBitBtn;
class TqvPanel;

// One entry of the choice.
struct PrefArrayEl
{
    int32_t Nr = 0;
    qvstring<50> dxcc;
    qvstring<50> Country;
    qvstring<50> waz;
    qvstring<50> itu;
    qvstring<50> Bemerk;
};
using PrefArray = std::array<PrefArrayEl, 30>;

class TPrefAuswahl : public TqvForm
{
    Q_OBJECT
public:
    static constexpr int kMaxEintraege = 30;
    // Text appended to the remark of an entry that is not valid on the QSO's day.
    static constexpr const char *kGeloescht = "  (deleted)";

    TPrefAuswahl(const QString &aPref, const QString &aCall, const QString &aName,
                 const QString &aQTH, const QString &aDXCC, int32_t aDatum);
    ~TPrefAuswahl() override;

    TqvPanel *Panel1 = nullptr;
    QLabel *ltext1 = nullptr;
    QLabel *lQSO1 = nullptr;
    QLabel *lQSO2 = nullptr;
    QLabel *ltext3 = nullptr;
    TqvPanel *ptab = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label3 = nullptr;
    TqvBitBtn *btnEndevx4 = nullptr;
    TqvBitBtn *btnabbruchvx4 = nullptr;

    PrefArray PA{};
    TqvPanel *ptab2 = nullptr;
    QString pref, call, pname, qth;
    int32_t datum = 0;
    // Slot 1 the header row, slots 2 to 30 the entry rows (index 0 unused).
    std::array<TqvPanel *, kMaxEintraege + 1> panelUG{};
    std::unique_ptr<TdbPrefix> ErgebnisPref;

    // Slot of the marked row; 0 when none is marked.
    int markierterSlot() const;
    // Marks the row of the widget (a row panel or one of its labels).
    void MarkiereZeile(QObject *sender);
    // Marks the row and, for an entry row, chooses its entry.
    void WaehleZeile(QObject *sender);
    void btnEndevx3Click();
    void Edit1KeyDown(int key);

protected:
    void FormKeyDown(QKeyEvent *e) override;
    void FormShow() override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void FormCreate();
    void FormResize();
    void BaueTabelle();
    TqvPanel *neueZeile(int n, int tag);
    // Walks the entries of pref; f gets the entry number (from 1) and the dated record and
    // answers whether to go on.
    template <class F> void walkEintraege(F &&f);
    int32_t s(int32_t x) { return Wert2ScreenX(x, false, eFontFaktorUndef); }
    static TqvPanel *zeileVon(QObject *sender);

    int m_h = 0;
};

namespace qdui {
// Installs the choice behind qdprefix::prefixAuswahl.
void installierePrefixAuswahl();
} // namespace qdui
