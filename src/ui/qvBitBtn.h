#pragma once
// The program's button: its kind sets caption, glyph, modal result and the default and
// cancel flags.
#include <QPushButton>
#include <cstdint>

enum class TqvBitBtnKind
{
    bkCustom,
    bkYes,
    bkNo,
    bkClose,
    bkCancel,
    bkWeiter,
    bkGAmpelgelb,
};

class TqvBitBtn : public QPushButton
{
    Q_OBJECT
public:
    explicit TqvBitBtn(QWidget *parent = nullptr);

    TqvBitBtnKind qvKind() const { return m_kind; }
    // Replaces caption and glyph; bkCancel keeps a caption given before.
    void setQvKind(TqvBitBtnKind kind);

    int32_t ModalResult() const { return m_modalResult; }
    void setModalResult(int32_t r) { m_modalResult = r; }
    // Escape presses the visible cancel button of a form; Enter its default button.
    bool Cancel() const { return m_cancel; }
    void setCancel(bool c) { m_cancel = c; }

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void beiKlick();

    TqvBitBtnKind m_kind = TqvBitBtnKind::bkCustom;
    int32_t m_modalResult = 0;
    bool m_cancel = false;
};
