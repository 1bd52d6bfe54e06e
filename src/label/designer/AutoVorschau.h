#pragma once
// The editor's automatic preview: the design with one QSO of the print list, painted from a
// preview panel at the label format's proportions. Other screens show a design the same way.
#include <QWidget>
#include <memory>

namespace qdlabel {

class TQvLabelPanel;

class TAutoVorschau : public QWidget
{
public:
    // nurAnzeige: a panel that only shows (no preview-panel behaviour of the editor's).
    explicit TAutoVorschau(QWidget *parent, bool nurAnzeige = false);
    ~TAutoVorschau() override;
    TQvLabelPanel &Panel() { return *panel_; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    std::unique_ptr<TQvLabelPanel> panel_;
};

} // namespace qdlabel
