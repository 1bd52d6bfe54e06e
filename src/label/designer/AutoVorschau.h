#pragma once
// The editor's automatic preview: the design with one QSO of the print list, painted from a
// preview panel at the label format's proportions.
#include <QWidget>
#include <memory>

namespace qdlabel {

class TQvLabelPanel;

class TAutoVorschau : public QWidget
{
public:
    explicit TAutoVorschau(QWidget *parent);
    ~TAutoVorschau() override;
    TQvLabelPanel &Panel() { return *panel_; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    std::unique_ptr<TQvLabelPanel> panel_;
};

} // namespace qdlabel
