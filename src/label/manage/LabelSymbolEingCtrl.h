#pragma once
// The symbol library "Auswahl Symbol": browsing the library (edit) or picking a symbol for
// the designer.
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;
class TdbProject;
class TdbSymbol;

namespace qdlabel {

class TQvBlatt;
class TQvSymbol;
class TLabelSymbolEingFormVX4;

// A symbol key: the group cut or filled with blanks to 10 characters, the name to 20.
QString SymbolKey(const QString &gruppe, const QString &name);
// Group and name of a key (trimmed).
QString SymbolKeyGruppe(const QString &key);
QString SymbolKeyName(const QString &key);

class TLabelSymbolEingCtrl
{
public:
    // edit: the library is only shown; otherwise a symbol is picked. blatt is kept, not read.
    TLabelSymbolEingCtrl(QWidget *aowner, bool edit, TQvBlatt *blatt, TdbProject *dbLabel);
    ~TLabelSymbolEingCtrl();
    TLabelSymbolEingCtrl(const TLabelSymbolEingCtrl &) = delete;
    TLabelSymbolEingCtrl &operator=(const TLabelSymbolEingCtrl &) = delete;

    // Runs the dialog; true when a symbol was chosen (its key then in UebSymbol).
    bool Execute();
    void ErstelleForm(bool gross);
    void DestroyForm();
    // The list lines: "G;" and the group at each change of group, "N;" and the name filled
    // to 21 characters for every symbol, in the table's key order.
    void ErstelleListe(QStringList &TS);
    // Whether the table holds the symbol.
    bool CheckSymbol(const QString &G, const QString &N);
    // Loads the symbol's elements into sy; false when the symbol is missing or unreadable.
    bool LadeSymbol(const QString &g, const QString &n, TQvSymbol &sy);
    // Deletes the symbol (G, N); G and N then name the first symbol of the table (empty when
    // none is left). False when it was not deleted.
    bool LoescheSymbol(QString &G, QString &N);

    std::unique_ptr<TdbSymbol> dbSymbol;
    QWidget *aowner = nullptr;
    bool edit = false;
    TQvBlatt *blatt = nullptr;
    TdbProject *dbLabel = nullptr;
    std::unique_ptr<TLabelSymbolEingFormVX4> LabelSymbolEingForm;
    QString UebSymbol;
    bool aktiv = false;
};

} // namespace qdlabel
